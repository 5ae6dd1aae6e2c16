// The click wrappers of the item windows' toolbars: InspButton and
// WordButton (their common base and the toolbar look-ups are menus/ButtonWrapper.h).
#include "addin/InspButton.h"
#include "addin/InspWrap.h"
#include "addin/WordButton.h"
#include "addin/mInspectorBar.h"
#include "addin/mSinkInsp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "menus/ButtonWrapper.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Inspector.h"

namespace qy {

using namespace buttons;
using HuntERR31::RaiseObjectNotSet;

// --- InspButton -----------------------------------------------------------------

void InspButton::m_objButton_Click(const office::CommandBarButtonPtr& Ctrl, bool& CancelDefault) {
  // Both lambdas capture these by reference: the body fills them, and the lambda that lists the
  // locals reads whatever has been filled in by the time it runs.
  std::string sCtrlCaption, sCtrlTag;
  TopLevel({"InspButton.m_objButton_Click(Ctrl,CancelDefault)",
            [&] {
              return Values{ButtonValue(Ctrl), CancelDefault};
            },
            "sCtrlCaption,sCtrlTag",
            [&] {
              return Values{sCtrlCaption, sCtrlTag};
            }},
           [&] {
             NoteCtrl(Ctrl, sCtrlCaption, sCtrlTag);
             // The bar is needed twice: BarWindow looks up the Inspector from it, and the
             // dispatcher receives it next to the clicked control.
             const office::CommandBarPtr bar = AppTitleBar(Ctrl);
             mInspectorBar::InspectorControlReturn(BarWindow<outlook::Inspector>(bar, office::ObjectKind::Inspector),
                                                   bar, Ctrl);
           });
}

// --- WordButton -----------------------------------------------------------------

void WordButton::m_objButton_Click(const office::CommandBarButtonPtr& Ctrl, bool& CancelDefault) {
  // GetWordInspWrap receives sInspWrapKey by name and the toolbar name is built from it further
  // down, so the look-up has to come first.
  std::string sInspWrapKey, sCtrlCaption, sCtrlTag;
  TopLevel({"WordButton.m_objButton_Click(Ctrl,CancelDefault)",
            [&] {
              return Values{ButtonValue(Ctrl), CancelDefault};
            },
            "sInspWrapKey,sCtrlCaption,sCtrlTag",
            [&] {
              return Values{sInspWrapKey, sCtrlCaption, sCtrlTag};
            }},
           [&] {
             NoteCtrl(Ctrl, sCtrlCaption, sCtrlTag);
             const std::string& gsAppTitle = G().gsAppTitle;
             // Up to the Word toolbar: its name begins with gsAppTitle.
             const office::CommandBarPtr bar = BarOfCtrl(Ctrl, [&](const std::string& sName) {
               // A prefix test, not an equality test, because more can follow the title: with
               // gsAppTitle "Abc", a bar "Abc.7" matches on its first three characters.
               return text::Left(sName, text::Len(gsAppTitle)) == gsAppTitle;
             });
             std::shared_ptr<InspWrap> objInspWrap = mSinkInsp::GetWordInspWrap(bar, sInspWrapKey);
             outlook::InspectorPtr olInspector = objInspWrap->Inspector();
             // Stops the click here, before WordEditor is called through an empty pointer.
             if (!olInspector) RaiseObjectNotSet();
             // The toolbar of that window's mail document.
             office::CommandBarPtr olComboBar;
             word::DocumentPtr oWordDoc = AsWordDocument(olInspector->WordEditor());
             // The name is the title, a dot and the wrapper's key, such as "Abc.7". A failed
             // look-up is swallowed and leaves olComboBar empty, so the click then ends without
             // dispatching anything.
             IgnoreErrors([&] { olComboBar = oWordDoc->CommandBars()->Item(gsAppTitle + "." + sInspWrapKey); });
             // The dispatcher gets the bar looked up in the document, not the one reached by
             // climbing from the control.
             if (olComboBar) mInspectorBar::InspectorControlReturn(olInspector, olComboBar, Ctrl);
           });
}

}  // namespace qy
