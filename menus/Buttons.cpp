// The click wrappers of the main windows' toolbars and menus (ExplButton)
// and of the item context menu (ContextButton), and what every click
// wrapper's handler uses to find its toolbar.
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "menus/ButtonWrapper.h"
#include "menus/ContextButton.h"
#include "menus/ExplButton.h"
#include "menus/mExplorerBar.h"
#include "menus/mRibbonBarContext.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"

namespace qy {

namespace buttons {

using HuntERR31::RaiseObjectNotSet;

office::CommandBarPtr BarAbove(const office::CommandBarPtr& bar) {
  if (!bar) RaiseObjectNotSet();
  const office::ObjectRef parent = bar->Parent();
  if (parent.IsNothing()) RaiseObjectNotSet();
  if (parent.TypeName() != "CommandBarPopup") throw outlook::NotSupported();
  office::CommandBarPtr above = parent.As<office::CommandBarPopup>()->Parent();
  if (!above) RaiseObjectNotSet();
  return above;
}

Variant ButtonValue(const office::CommandBarButtonPtr& Ctrl) {
  return Variant::Object("CommandBarButton", Ctrl != nullptr);
}

void NoteCtrl(const office::CommandBarButtonPtr& Ctrl, std::string& sCtrlCaption, std::string& sCtrlTag) {
  if (!Ctrl) RaiseObjectNotSet();
  sCtrlCaption = Ctrl->Caption();
  sCtrlTag = Ctrl->Tag();
}

office::CommandBarPtr AppTitleBar(const office::CommandBarButtonPtr& Ctrl) {
  return BarOfCtrl(Ctrl, [](const std::string& sName) { return sName == G().gsAppTitle; });
}

}  // namespace buttons

using namespace buttons;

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
