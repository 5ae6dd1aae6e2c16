// The click wrappers of the add-in's command-bar buttons: their common base
// ButtonWrapper, ExplButton, InspButton, WordButton and ContextButton.
#include "addin/ContextButton.h"
#include "addin/ExplButton.h"
#include "addin/InspButton.h"
#include "addin/InspWrap.h"
#include "addin/WordButton.h"
#include "addin/mInspectorBar.h"
#include "addin/mSinkButton.h"
#include "addin/mSinkInsp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "menus/mExplorerBar.h"
#include "menus/mRibbonBarContext.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Inspector.h"

namespace qy {
namespace {

using HuntERR31::RaiseObjectNotSet;

// The bar above a popup's menu: the menu's parent is the popup control, and
// that control's parent is the bar that holds it.
office::CommandBarPtr BarAbove(const office::CommandBarPtr& bar) {
  if (!bar) RaiseObjectNotSet();
  const office::ObjectRef parent = bar->Parent();
  if (parent.IsNothing()) RaiseObjectNotSet();
  if (parent.TypeName() != "CommandBarPopup") throw outlook::NotSupported();
  office::CommandBarPtr above = parent.As<office::CommandBarPopup>()->Parent();
  if (!above) RaiseObjectNotSet();
  return above;
}

// The window that owns a toolbar (its collection's parent) as T.
template <class T>
std::shared_ptr<T> BarWindow(const office::CommandBarPtr& bar, office::ObjectKind kind) {
  const office::ObjectRef parent = bar->Parent();
  if (parent.IsNothing()) RaiseObjectNotSet();
  if (parent.Kind() != kind) Raise(VBERR_TYPE_MISMATCH, "Type mismatch");
  return parent.As<T>();
}

// Connects the control's Click to the wrapper for as long as the wrapper
// holds the connection; the wrapper is held while its handler runs, since a
// click may release the family the wrapper belongs to. Office raises the
// click on every button of the clicked one's Tag, in every window: only the
// wrapper that the registry names for the clicked control runs it.
template <class Wrapper>
platform::Connection ConnectClick(Wrapper& wrapper, const office::CommandBarButtonPtr& button) {
  if (!button) return {};
  std::weak_ptr<Wrapper> weak = wrapper.weak_from_this();
  std::weak_ptr<office::CommandBarButton> own = button;
  return button->Click.Connect([weak, own](office::CommandBarButtonPtr Ctrl, bool& CancelDefault) {
    auto self = weak.lock();
    if (!self || !mSinkButton::ActsOnClick(self.get(), own.lock(), Ctrl)) return;
    self->m_objButton_Click(Ctrl, CancelDefault);
  });
}

Variant ButtonValue(const office::CommandBarButtonPtr& Ctrl) {
  return Variant::Object("CommandBarButton", Ctrl != nullptr);
}

// The clicked control's caption and tag, noted for the error record.
void NoteCtrl(const office::CommandBarButtonPtr& Ctrl, std::string& sCtrlCaption, std::string& sCtrlTag) {
  if (!Ctrl) RaiseObjectNotSet();
  sCtrlCaption = Ctrl->Caption();
  sCtrlTag = Ctrl->Tag();
}

// From the clicked control up through its menus to the first bar whose name
// isTheBar accepts.
template <class Pred>
office::CommandBarPtr BarOfCtrl(const office::CommandBarButtonPtr& Ctrl, Pred isTheBar) {
  office::CommandBarPtr bar = Ctrl->Parent();
  if (!bar) RaiseObjectNotSet();
  while (!isTheBar(bar->Name())) bar = BarAbove(bar);
  return bar;
}

// The add-in's toolbar (named gsAppTitle) that holds the clicked control.
office::CommandBarPtr AppTitleBar(const office::CommandBarButtonPtr& Ctrl) {
  return BarOfCtrl(Ctrl, [](const std::string& sName) { return sName == G().gsAppTitle; });
}

}  // namespace

// --- ButtonWrapper --------------------------------------------------------------

template <class Self>
ButtonWrapper<Self>::~ButtonWrapper() {
  IgnoreErrors([&] {
    m_objButtonClick.Disconnect();
    m_objButton.reset();
  });
}

template <class Self>
void ButtonWrapper<Self>::Button(const office::CommandBarButtonPtr& NewButton) {
  m_objButtonClick.Disconnect();
  m_objButton = NewButton;
  m_objButtonClick = ConnectClick(static_cast<Self&>(*this), NewButton);
}

template class ButtonWrapper<ExplButton>;
template class ButtonWrapper<InspButton>;
template class ButtonWrapper<WordButton>;
template class ButtonWrapper<ContextButton>;

// --- ExplButton -----------------------------------------------------------------

void ExplButton::m_objButton_Click(const office::CommandBarButtonPtr& Ctrl, bool& CancelDefault) {
  std::string sCtrlCaption, sCtrlTag;
  TopLevel({"ExplButton.m_objButton_Click(Ctrl,CancelDefault)",
            [&] {
              return Values{ButtonValue(Ctrl), CancelDefault};
            },
            "sCtrlCaption, sCtrlTag,gsAppTitle",
            [&] {
              return Values{sCtrlCaption, sCtrlTag, G().gsAppTitle};
            }},
           [&] {
             NoteCtrl(Ctrl, sCtrlCaption, sCtrlTag);
             const office::CommandBarPtr bar = AppTitleBar(Ctrl);
             mExplorerBar::ExplorerControlReturn(BarWindow<outlook::Explorer>(bar, office::ObjectKind::Explorer), bar,
                                                 Ctrl);
           });
}

// --- InspButton -----------------------------------------------------------------

void InspButton::m_objButton_Click(const office::CommandBarButtonPtr& Ctrl, bool& CancelDefault) {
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
             const office::CommandBarPtr bar = AppTitleBar(Ctrl);
             mInspectorBar::InspectorControlReturn(BarWindow<outlook::Inspector>(bar, office::ObjectKind::Inspector),
                                                   bar, Ctrl);
           });
}

// --- WordButton -----------------------------------------------------------------

void WordButton::m_objButton_Click(const office::CommandBarButtonPtr& Ctrl, bool& CancelDefault) {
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
               return text::Left(sName, text::Len(gsAppTitle)) == gsAppTitle;
             });
             std::shared_ptr<InspWrap> objInspWrap = mSinkInsp::GetWordInspWrap(bar, sInspWrapKey);
             outlook::InspectorPtr olInspector = objInspWrap->Inspector();
             if (!olInspector) RaiseObjectNotSet();
             // The toolbar of that window's mail document.
             office::CommandBarPtr olComboBar;
             word::DocumentPtr oWordDoc = AsWordDocument(olInspector->WordEditor());
             IgnoreErrors([&] { olComboBar = oWordDoc->CommandBars()->Item(gsAppTitle + "." + sInspWrapKey); });
             if (olComboBar) mInspectorBar::InspectorControlReturn(olInspector, olComboBar, Ctrl);
           });
}

// --- ContextButton --------------------------------------------------------------

void ContextButton::m_objButton_Click(const office::CommandBarButtonPtr& Ctrl, bool& CancelDefault) {
  std::string sCtrlCaption, sCtrlTag;
  TopLevel({"ContextButton.m_objButton_Click(Ctrl,CancelDefault)",
            [&] {
              return Values{ButtonValue(Ctrl), CancelDefault};
            },
            "sCtrlCaption, sCtrlTag",
            [&] {
              return Values{sCtrlCaption, sCtrlTag};
            }},
           [&] {
             NoteCtrl(Ctrl, sCtrlCaption, sCtrlTag);
             outlook::ExplorerPtr olExplorer;
             IgnoreErrors([&] {
               if (G().golApp) olExplorer = G().golApp->ActiveExplorer();
             });
             if (!olExplorer) {
               // The main window that owns the context menu.
               const office::CommandBarPtr bar =
                   BarOfCtrl(Ctrl, [](const std::string& sName) { return sName == "Context Menu"; });
               const office::ObjectRef parent = bar->Parent();
               if (parent.Kind() == office::ObjectKind::Explorer) olExplorer = parent.As<outlook::Explorer>();
             }
             if (!olExplorer) Raise(ERR_APP_FIRST, "The Outlook Explorer was not found.");
             mRibbonBar::ContextControlReturn(olExplorer, Ctrl);
           });
}

}  // namespace qy
