// The ribbon's click dispatch in item windows: the Derazozade menu, the
// recent categorizations, copy and paste, the category-action commands and
// the help entries of the add-in's group in an open item.
#include "menus/mRibbonBarInspDispatch.h"

#include <cstdint>
#include <memory>
#include <string>

#include "categories/frmCatActOpt.h"
#include "categories/frmCatActions.h"
#include "categories/mActionsCopy.h"
#include "categories/mActionsDerazozade.h"
#include "categories/mCatActions.h"
#include "categories/mQueries.h"
#include "categories/mSpecialDocs.h"
#include "categories/mToolsItems.h"
#include "core/HuntERR31.h"
#include "core/MSendInput.h"
#include "core/MainWindows.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "core/mSettings.h"
#include "core/mSharedWindows.h"
#include "menus/MenuDoc.h"
#include "menus/MenusHooks.h"
#include "menus/RibbonXml.h"
#include "menus/mComboDoc.h"
#include "menus/mExplorerBar.h"
#include "menus/mRibbonBar.h"
#include "menus/mRibbonBarContext.h"
#include "platform/Machine.h"
#include "platform/outlook/Inspector.h"
#include "platform/outlook/Item.h"
#include "platform/win/Windows.h"

namespace qy::mRibbonBar {
namespace {

using HuntERR31::Trace;
using xml::ControlArg;

// Triggers of the category actions.
constexpr std::int32_t kTriggerInside = 16;
constexpr std::int32_t kTriggerPaste = mCatActions::kActionPaste;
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

// An occurrence (or exception) of a recurring appointment: its categories
// belong to the series.
void SeriesGuard(const outlook::InspectorPtr& olInspector) {
  const auto oAppt = std::dynamic_pointer_cast<outlook::AppointmentItem>(CurrentItemOf(olInspector));
  if (!oAppt) return;
  HuntERR31::Check(!oAppt->IsRecurring() || oAppt->RecurrenceState() == outlook::olApptMaster, ERR_APP_MESSAGE,
                   "You can only change categories by opening the series.");
}

// The n-th newest recent categorization of the global list; it becomes the
// newest again. No such entry cancels.
std::string RecentCategories(std::int32_t lIndex) {
  return ContextRecentCategories("Recent.RibbonCategorizations", lIndex, nullptr);
}

// The keytips that re-open the Derazozade menu go out only while the item
// window that was clicked is still the foreground window.
void ReopenMenu(const outlook::InspectorPtr& olInspector, const std::string& sSendKeys) {
  const platform::HWND hWnd = olInspector->Hwnd();
  if (hWnd == 0 || Win().GetForegroundWindow() != hWnd) return;
  MSendInput::MySendKeys(sSendKeys, 0);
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
  std::string sCategories, sCtrlID, sSendKeys;
  PassOn({"mRibbonBar.InspRibbonControlReturn(Ctrl)", [&] { return Values{ControlArg(Ctrl)}; },
          "sCategories,sCtrlID,sSendKeys",
          [&] {
            return Values{sCategories, sCtrlID, sSendKeys};
          }},
         [&] {
           Trace("mRibbonBar.InspRibbonControlReturn");
           if (!Ctrl) HuntERR31::RaiseObjectNotSet();
           const office::ObjectRef oContext = Ctrl->Context();
           if (oContext.Kind() != office::ObjectKind::Inspector) HuntERR31::RaiseObjectNotSet();
           const outlook::InspectorPtr olInspector = oContext.As<outlook::Inspector>();
           Globals& g = G();
           const std::string sTag = Ctrl->Tag();
           if (sTag == "AddPathToComboBar") {
             SeriesGuard(olInspector);
             ParseInspCtrlID(Ctrl, sCtrlID, sSendKeys);
             const pugi::xml_node oElement = mFiles::GetMenuElement(g.goGlobalDoc, sCtrlID);
             if (!oElement) HuntERR31::RaiseObjectNotSet();
             // A blank entry has shown its message: the pick ends here.
             if (!CategoriesFromMenu(sCategories, oElement, mShared::WindowObject(olInspector))) return;
             DerazozadeCurrentItem(olInspector, sCategories, kTriggerInside);
             if (!KeyHeld(platform::VK_CONTROL) && g.gbAutoExpandMenu) ReopenMenu(olInspector, sSendKeys);
           } else if (sTag == "About") {
             hooks::menus::ShowAbout();
           } else if (sTag == "Help") {
             // A viewer that cannot be started is recorded by the shell
             // helper only.
             mShared::ShellEx(Win().GetForegroundWindow(), "hh.exe",
                              (g.gsAppFolder / "Quillory.chm").string() + "::/html\\Outlook 2007 Items.htm", "", "open",
                              1, false);
           } else if (sTag == "Updates") {
             g.gbAutomaticUpdateCheck = false;
             hooks::menus::CheckForUpdates();
           } else if (sTag == "EditMenu") {
             ParseInspCtrlID(Ctrl, sCtrlID, sSendKeys);
             g.gsActionNode = sCtrlID;
             g.gsExpandedNodeName.clear();
             hooks::menus::ForgetMenuBuilderRootPopup();
             hooks::menus::ShowMenuBuilder(olInspector);
           } else if (sTag == "EditCatActions") {
             mainwin::AddIn().ShowCatActions();
           } else if (sTag == "ApplyCatActions") {
             sCategories.clear();
             DerazozadeCurrentItem(olInspector, sCategories, kTriggerManual);
           } else if (sTag == "DisableCatActions") {
             g.gbDisableCatActions = !g.gbDisableCatActions;
             mSettings::SaveXMLSetting("Options", "DisableCatActions", g.gbDisableCatActions);
             mainwin::AddIn().ResetCEDisableCatActions();
             InvalidateRibbons("grpQYActions.DisableCatActions", 16);
             if (g.glOutlookVersion > 12) {
               InvalidateRibbons("grpQYActions.DisableCatActions", 8);
               InvalidateRibbons("DisableCatActions.2", 1);
             } else {
               mExplorerBar::SetAllPopupButtonStates(1);
             }
           } else if (sTag == "SettingsCatActions") {
             // The dialog works on the rules of the window, loaded unseen
             // when it is not open.
             if (!frmCatActions::Loaded()) {
               frmCatActions::SilentLoad(true);
               frmCatActions::Load();
             }
             frmCatActOpt::ShowDefaultOnly();
             if (frmCatActions::Loaded()) frmCatActions::Unload();
           } else if (sTag == "ClearAllTags") {
             SeriesGuard(olInspector);
             const outlook::ItemPtr oItem = CurrentItemOf(olInspector);
             if (!oItem) return;
             // Left unsaved in the window: the user saves the item.
             IgnoreErrors([&] { oItem->Categories(""); });
             if (g.gbTaglocityInstalled) hooks::menus::TagInspectorItem("", olInspector->Caption());
           } else if (sTag == "RecentCategorizations") {
             SeriesGuard(olInspector);
             sCategories = RecentCategories(
                 static_cast<std::int32_t>(vb::Val(text::Replace(Ctrl->Id(), "RecentRibbonCategorizations", ""))));
             DerazozadeCurrentItem(olInspector, sCategories, kTriggerInside);
           } else if (sTag == "Configure") {
             hooks::menus::ShowOptions();
           } else if (sTag == "RibbonCopy") {
             mActions::CopyInspectorCategories(olInspector);
           } else if (sTag == "RibbonPaste") {
             SeriesGuard(olInspector);
             // Nothing copied: nothing to paste, whatever the keys say.
             sCategories = g.gsPasteCategories;
             if (sCategories.empty()) return;
             DerazozadeCurrentItem(olInspector, sCategories, kTriggerPaste);
           }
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
        sOldCategories = text::Replace(oItem->Categories(), ";", ",");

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
          bChanged = ContinueOnError([&] { oItem->Categories(sCategories); }, ERR_SAVE_ONLY,
                                     "mRibbonBar.DerazozadeCurrentItem", "Err.Number,Erl,sCategories",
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
        if (bChanged && G().gbTaglocityInstalled) hooks::menus::TagInspectorItem(sCategories, olInspector->Caption());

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
