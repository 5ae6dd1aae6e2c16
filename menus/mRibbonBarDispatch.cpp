// The ribbon's click dispatch: every button, toggle button and dynamic-menu
// entry of the add-in hands its control here; a main window's click (or an
// item context menu's, which acts on the main window showing the selection)
// runs the row of the command table (menus/Commands.h) its tag names.
#include <string>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "menus/Commands.h"
#include "menus/RibbonXml.h"
#include "menus/mRibbonBar.h"
#include "menus/mRibbonBarInspDispatch.h"
#include "platform/outlook/Explorer.h"

namespace qy::mRibbonBar {
namespace {

using HuntERR31::Trace;
using xml::ControlArg;

}  // namespace

void RibbonControlReturn(const office::IRibbonControlPtr& Ctrl) {
  PassOn({"mRibbonBar.RibbonControlReturn(Ctrl)", [&] { return Values{ControlArg(Ctrl)}; }}, [&] {
    if (!Ctrl) HuntERR31::RaiseObjectNotSet();
    const office::ObjectRef oContext = Ctrl->Context();
    switch (oContext.Kind()) {
      case office::ObjectKind::Explorer:
        ExplRibbonControlReturn(oContext.As<outlook::Explorer>(), Ctrl);
        return;
      case office::ObjectKind::Selection:
        ExplRibbonControlReturn(oContext.As<outlook::Selection>()->Parent(), Ctrl);
        return;
      case office::ObjectKind::Inspector:
        InspRibbonControlReturn(Ctrl);
        return;
      default:
        break;
    }
    // Recorded only: nothing is done for a window of another kind.
    TopLevel({"mRibbonBar.RibbonControlReturn(Ctrl)", [&] { return Values{ControlArg(Ctrl)}; }}, [&] {
      const std::string sType = oContext.IsNothing() ? "Nothing" : oContext.TypeName();
      HuntERR31::Check(false, ERR_SAVE_ONLY, "Invalid Ctrl.Context of type " + sType);
    });
  });
}

void ParseExplCtrlID(const office::IRibbonControlPtr& Ctrl, std::string& sCtrlID, std::string& sAction,
                     std::string& sSendKeys) {
  PassOn({"mRibbonBar.ParseExplCtrlID(Ctrl,sCtrlID,sAction,sSendKeys)",
          [&] {
            return Values{ControlArg(Ctrl), sCtrlID, sAction, sSendKeys};
          }},
         [&] {
           std::string sId = Ctrl->Id();
           const std::size_t lKeys = sId.find('.');
           if (lKeys == std::string::npos) Raise(VBERR_INVALID_CALL, "Invalid procedure call or argument");
           const std::string sKeys = sId.substr(0, lKeys);
           sId = text::Replace(sId, sKeys + ".", "");
           const std::size_t lMenu = sId.find('.');
           if (lMenu == std::string::npos) Raise(VBERR_INVALID_CALL, "Invalid procedure call or argument");
           sAction = sId.substr(0, lMenu);
           sCtrlID = text::Replace(sId, sAction + ".", "");
           sSendKeys = sKeys == "NoSendKeys" ? sKeys : "%" + sKeys;
         });
}

void ExplRibbonControlReturn(const outlook::ExplorerPtr& olExplorer, const office::IRibbonControlPtr& Ctrl) {
  commands::Click c;
  c.olExplorer = olExplorer;
  c.RibbonCtrl = Ctrl;
  PassOn({"mRibbonBar.ExplRibbonControlReturn(olExplorer,Ctrl)",
          [&] {
            return Values{Variant::Object("Explorer", olExplorer != nullptr), ControlArg(Ctrl)};
          },
          "sCtrlID,sCriteria, sAction,sSendKeys,bProgressBar",
          [&] {
            return Values{c.sCtrlID, c.sCriteria, c.sAction, c.sSendKeys, c.bProgressBar};
          }},
         [&] {
           Trace("mRibbonBar.ExplRibbonControlReturn");
           commands::Dispatch(commands::kRibbon, Ctrl->Tag(), c);
         });
}

}  // namespace qy::mRibbonBar
