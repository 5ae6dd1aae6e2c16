// The ribbon's click dispatch in item windows: a click of the add-in's
// group in an open item runs the row of the command table (menus/Commands.h)
// its tag names; the categorizing of the one item the window shows.
#include "menus/mRibbonBarInspDispatch.h"

#include <cstdint>
#include <memory>
#include <string>

#include "categories/mActionsDerazozade.h"
#include "categories/mCatActions.h"
#include "categories/mOutlookCategories.h"
#include "categories/mQueries.h"
#include "categories/mSpecialDocs.h"
#include "categories/mToolsItems.h"
#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "menus/Commands.h"
#include "menus/RibbonXml.h"
#include "menus/mComboDoc.h"
#include "menus/mRibbonBar.h"
#include "platform/Machine.h"
#include "platform/outlook/Inspector.h"
#include "platform/outlook/Item.h"
#include "platform/win/Windows.h"

namespace qy::mRibbonBar {
namespace {

using HuntERR31::Trace;
using xml::ControlArg;

// Triggers of the category actions.
constexpr std::int32_t kTriggerManual = mCatActions::kActionManual;

// MAPI: the item was changed or deleted meanwhile; its save is let go.

constexpr const char* kRecentCategorizationsPath = "/ComboBars/Categorizations/Recent/Categorization";

platform::Windows& Win() {
  return P().machine().windows();
}

bool KeyHeld(int vk) {
  return Win().GetAsyncKeyState(vk) < 0;
}

outlook::ItemPtr CurrentItemOf(const outlook::InspectorPtr& olInspector) {
  if (!olInspector) HuntERR31::RaiseObjectNotSet();
  return olInspector->CurrentItem();
}

}  // namespace

void ParseInspCtrlID(const office::IRibbonControlPtr& Ctrl, std::string& sCtrlID, std::string& sSendKeys) {
  PassOn({"mRibbonBar.ParseInspCtrlID(Ctrl,sCtrlID,sSendKeys)",
          [&] {
            return Values{ControlArg(Ctrl), sCtrlID, sSendKeys};
          }},
         [&] {
           if (!Ctrl) HuntERR31::RaiseObjectNotSet();
           const std::string sId = Ctrl->Id();
           const std::size_t lKeys = sId.find('.');
           if (lKeys == std::string::npos) Raise(VBERR_INVALID_CALL, "Invalid procedure call or argument");
           const std::string sKeys = sId.substr(0, lKeys);
           sCtrlID = text::Replace(sId, sKeys + ".", "");
           sSendKeys = "%" + sKeys;
         });
}

void InspRibbonControlReturn(const office::IRibbonControlPtr& Ctrl) {
  commands::Click c;
  c.RibbonCtrl = Ctrl;
  PassOn({"mRibbonBar.InspRibbonControlReturn(Ctrl)", [&] { return Values{ControlArg(Ctrl)}; },
          "sCategories,sCtrlID,sSendKeys",
          [&] {
            return Values{c.sCriteria, c.sCtrlID, c.sSendKeys};
          }},
         [&] {
           Trace("mRibbonBar.InspRibbonControlReturn");
           if (!Ctrl) HuntERR31::RaiseObjectNotSet();
           const office::ObjectRef oContext = Ctrl->Context();
           if (oContext.Kind() != office::ObjectKind::Inspector) HuntERR31::RaiseObjectNotSet();
           c.olInspector = oContext.As<outlook::Inspector>();
           commands::Dispatch(commands::kItemRibbon, Ctrl->Tag(), c);
         });
}

void DerazozadeCurrentItem(const outlook::InspectorPtr& olInspector, std::string& sCategories,
                           std::int32_t lActionSetting) {
  outlook::ItemPtr oItem;
  std::string sOldCategories;
  bool bSaveMark = false;
  bool bChanged = false;
  typAction oAction;
  Handled(
      {"mRibbonBar.DerazozadeCurrentItem(olInspector,sCategories,lActionSetting)",
       [&] {
         return Values{Variant::Object("Inspector", olInspector != nullptr), sCategories, lActionSetting};
       },
       "sOldCategories,bSaveMark,bChanged",
       [&] {
         return Values{sOldCategories, bSaveMark, bChanged};
       },
       ERR_SAVE_ONLY},
      [&] {
        Trace("mRibbonBar.DerazozadeCurrentItem");
        oItem = CurrentItemOf(olInspector);
        if (!oItem) return;
        IgnoreErrors([&] {
          bSaveMark = oItem->Saved();
          if (bSaveMark) bSaveMark = oItem->Sent();
        });
        sOldCategories = mOutlookCategories::FromOutlook(oItem->Categories());

        if (lActionSetting == kTriggerManual) {
          sCategories = sOldCategories;
        } else {
          const bool bCtrl = KeyHeld(platform::VK_CONTROL);
          const bool bShift = !bCtrl && KeyHeld(platform::VK_SHIFT);
          const bool bShiftReplace = G().gbShiftReplace;
          const bool bReplace = !bCtrl && (bShift ? bShiftReplace : !bShiftReplace);
          // Adding or removing no categories leaves the item as it is.
          if (sCategories.empty() && !bReplace) {
            sCategories = sOldCategories;
            return;
          }
          if (bCtrl) {
            sCategories = mQueries::RemoveCategories(sOldCategories, sCategories);
          } else if (!bReplace) {
            sCategories = sOldCategories + ", " + sCategories;
          }
          bool bAllRepeats = false;
          sCategories = mQueries::RemoveRepeats(sCategories, bAllRepeats);
        }

        mCatActions::ApplyCatActions(lActionSetting, sOldCategories, sCategories, oAction, "", 1, oItem);

        if (sCategories != sOldCategories) {
          PendingError writeFailure;
          bChanged = ContinueOnError([&] { oItem->Categories(mOutlookCategories::ForOutlook(sCategories)); },
                                     ERR_SAVE_ONLY, "mRibbonBar.DerazozadeCurrentItem", "Err.Number,Erl,sCategories",
                                     [&](const PendingError& f) {
                                       writeFailure = f;
                                       return Values{f.number, f.line, sCategories};
                                     });
          if (!bChanged) {
            // The user sees that the item kept its categories.
            mActions::HandleCatError(1, "1", writeFailure.number, writeFailure.description, writeFailure.line,
                                     "DerazozadeCurrentItem", "mRibbonBar.DerazozadeCurrentItem");
            return;
          }
          if (!sCategories.empty())
            mComboDoc::SaveRecentCategorization(sCategories, nullptr, "mRibbonBar.DerazozadeCurrentItem");
        }
        if (bChanged && G().gbTaglocityInstalled) hooks::AddIn().TagInspectorItem(sCategories, olInspector->Caption());

        const std::int32_t lClass = oItem->Class();
        if (lClass == outlook::olMail) {
          if (oAction.ReadStatus == 2) oItem->UnRead(false);
          if (oAction.ReadStatus == 3) oItem->UnRead(true);
        }
        if (oAction.ChangesFlag()) {
          std::int32_t lItemType = 0;
          if (mCatActions::SetFlagStatus(oItem, oAction.FlagStatus, oAction.FlagDays, oAction.FlagText,
                                         "mRibbonBar.DerazozadeCurrentItem", lItemType))
            bChanged = true;
        }
        if (oAction.Importance != 3 && lClass != outlook::olNote) {
          ContinueOnError([&] { oItem->Importance(oAction.Importance); }, ERR_SAVE_ONLY,
                          "mRibbonBar.DerazozadeCurrentItem", "Err.Number,Erl,Importance",
                          [&](const PendingError& f) {
                            return Values{f.number, f.line, oAction.Importance};
                          });
          bChanged = true;
        }
        if (bSaveMark && bChanged) mTools::SaveItemRecorded(oItem, "mRibbonBar.DerazozadeCurrentItem");
        mSpecialDocs::SaveConversation(oItem, mSpecialDocs::kMissing, mSpecialDocs::kMissing, 0);
        if (oAction.CreateTask != 0) mCatActions::CreateTask(oItem, oAction.CreateTask);
        if (oAction.CreateAppt != 0) mCatActions::CreateAppt(oItem, oAction.CreateAppt);
        if (!oAction.FolderID.empty()) mCatActions::MoveToFolder(oItem, oAction.FolderID, true);
      },
      ErrSteps<void>{});
}

}  // namespace qy::mRibbonBar
