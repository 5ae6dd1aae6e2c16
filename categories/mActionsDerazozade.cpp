#include "categories/mActionsDerazozade.h"

#include <deque>
#include <functional>

#include "addin/explorer/mSinkExplQueries.h"
#include "categories/ProgressRun.h"
#include "categories/mCatActions.h"
#include "categories/mOutlookCategories.h"
#include "categories/mQueries.h"
#include "categories/mSpecialDocs.h"
#include "categories/mToolsItems.h"
#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/ItemKinds.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/TextMemo.h"
#include "core/Vb.h"
#include "core/frmMessage.h"
#include "core/mFiles.h"
#include "core/mSettings.h"
#include "core/mShared.h"
#include "core/mTools.h"
#include "core/qyTimer.h"
#include "platform/Machine.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Item.h"
#include "platform/outlook/NameSpace.h"
#include "platform/win/Windows.h"

namespace qy::mActions {
namespace {

constexpr std::size_t kTidiedLimit = 256;

// The lists TidyList gave, by the text it was given.
struct TidiedLists {
  TextMemo<std::string> tidied{kTidiedLimit};
};

// The lists NewCategoryList gave, by old list, for the picked list and the
// two switches they were made with.
struct NewLists {
  bool bMade = false;
  std::string sPicked;
  bool bReplace = false;
  bool bRemove = false;
  TextMemo<std::string> byOld{kTidiedLimit};
};

// The old and new category lists of the item being tagged, their room kept
// from item to item of a run, so that giving them an item's lists
// allocates nothing. A tagging that starts while another one is under way
// (from an event of its save) uses lists of its own.
struct ItemListsRoom {
  std::string sOld;
  std::string sNew;
  bool bInUse = false;
};

// The room of ItemListsRoom while it is free, else lists of the step's own.
class ItemLists {
public:
  ItemLists() : room_(P().State<ItemListsRoom>()), bShared_(!room_.bInUse) {
    if (bShared_) room_.bInUse = true;
  }
  ~ItemLists() {
    if (bShared_) room_.bInUse = false;
  }
  ItemLists(const ItemLists&) = delete;
  ItemLists& operator=(const ItemLists&) = delete;
  std::string& Old() { return bShared_ ? room_.sOld : sOld_; }
  std::string& New() { return bShared_ ? room_.sNew : sNew_; }

private:
  ItemListsRoom& room_;
  const bool bShared_;
  std::string sOld_;
  std::string sNew_;
};

constexpr const char* kCrLf = "\r\n";

// Summaries that came while another prompt was open, shown once it closed.
struct CatSummaryState {
  std::deque<std::string> pending;
  std::shared_ptr<qyTimer> timer;
  platform::Connection tick;
};

CatSummaryState& Summaries() {
  return P().State<CatSummaryState>();
}

void ShowSummary(const std::string& sMessage) {
  const std::shared_ptr<frmMessage> m = frmMessage::Instance();
  m->Title("Categorization Error");
  m->Message(sMessage);
  m->RemindCaption("");
  m->MsgStyle(1);
  m->hWndOwner(0);
  m->cmdOkDefault(true);
  m->MsgType(4);
  m->Show(forms::vbModal);
  m->Unload();
}

// Looks every 100 ms whether the prompt has closed, then shows the waiting
// summaries one after the other.
void WaitForThePrompt() {
  CatSummaryState& s = Summaries();
  if (!s.timer) {
    s.timer = qyTimer::Create();
    s.tick = s.timer->Timer.Connect([] {
      TopLevel({"mActions.CatSummaryTimer_Timer"}, [&] {
        CatSummaryState& state = Summaries();
        if (frmMessage::Instance()->Loaded()) return;
        state.timer->Enabled(false);
        while (!state.pending.empty() && !frmMessage::Instance()->Loaded()) {
          const std::string sMessage = state.pending.front();
          state.pending.pop_front();
          ShowSummary(sMessage);
        }
        if (!state.pending.empty()) state.timer->Enabled(true);
      });
    });
    s.timer->Interval(100);
  }
  s.timer->Enabled(true);
}

}  // namespace

bool GetItem(outlook::ItemPtr& oItem, const outlook::NameSpacePtr& olNameSpace, const std::string& sEntryID,
             const std::string& sStoreID, ErrorTally& tally) {
  if (oItem) return true;
  return TallyErrors([&] { oItem = olNameSpace->GetItemFromID(sEntryID, sStoreID); },
                     [&](const PendingError& error) { tally.Count(error, "mActions.GetItem"); });
}

bool WriteCategoriesAndActions(outlook::ItemPtr& oItem, ItemWrap& oItemWrap, const std::string& sItemCategoriesOld,
                               const std::string& sItemCategoriesNew, typAction& oAction,
                               const std::string& sConversation, const std::string& sEntryID,
                               const std::string& sStoreID, ErrorTally& tally, bool& bChanged, bool& bError,
                               const std::function<bool()>& reopen, std::string_view sMethod) {
  // The categories: written, remembered for the conversation and recorded
  // for undo. A write that failed leaves the conversation memory and the
  // undo step alone.
  if (sItemCategoriesNew != sItemCategoriesOld) {
    if (!reopen()) return false;
    oItemWrap.Derazozade(oItem, sItemCategoriesNew, tally, bError);
    if (!bError) {
      mSpecialDocs::SaveConversation(oItem, sConversation, sItemCategoriesNew, oItemWrap.ItemType());
      bChanged = true;
      mSpecialDocs::SaveExplorerUndo(nullptr, sItemCategoriesOld, sEntryID, sStoreID);
    }
  }
  if (bError) return false;

  // The follow-up flag; a category change is saved whatever the flag step
  // reports, so that a written change is never lost.
  if (oAction.ChangesFlag()) {
    if (!reopen()) return false;
    std::int32_t lItemType = oItemWrap.ItemType();
    if (mCatActions::SetFlagStatus(oItem, oAction.FlagStatus, oAction.FlagDays, oAction.FlagText, std::string(sMethod),
                                   lItemType))
      bChanged = true;
  }
  if (oAction.Importance != 3 && oItemWrap.ItemType() != itemkinds::kDocument) {
    if (!reopen()) return false;
    ContinueOnError([&] { oItem->Importance(oAction.Importance); }, ERR_SAVE_ONLY, sMethod, "Err.Number,Erl,Importance",
                    [&](const PendingError& failure) {
                      return Values{failure.number, failure.line, oAction.Importance};
                    });
    bChanged = true;
  }
  return true;
}

void ApplyActionsAfterSave(outlook::ItemPtr& oItem, ItemWrap& oItemWrap, const typAction& oAction, bool bMarkAsRead,
                           std::int32_t lItemNumber, const std::function<bool()>& reopen, std::string_view sMethod) {
  if (oItemWrap.ItemType() != itemkinds::kDocument) {
    bool bUnRead = false;
    bool bSetRead = false;
    if (oAction.ReadStatus == 0) {
      bSetRead = bMarkAsRead && oItemWrap.UnRead();
    } else if (oAction.ReadStatus == 2 || oAction.ReadStatus == 3) {
      bSetRead = true;
      bUnRead = oAction.ReadStatus == 3;
    }
    if (bSetRead) {
      if (!reopen()) return;
      ContinueOnError([&] { oItem->UnRead(bUnRead); }, ERR_SAVE_ONLY, sMethod, "Err.Number,Erl,ReadStatus",
                      [&](const PendingError& failure) {
                        return Values{failure.number, failure.line, oAction.ReadStatus};
                      });
    }
  }
  // Only the first item of a run makes a task or an appointment.
  if (lItemNumber == 1) {
    if (oAction.CreateTask != 0) {
      if (!reopen()) return;
      mCatActions::CreateTask(oItem, oAction.CreateTask);
    }
    if (oAction.CreateAppt != 0) {
      if (!reopen()) return;
      mCatActions::CreateAppt(oItem, oAction.CreateAppt);
    }
  }
  // The move comes last.
  if (!oAction.FolderID.empty()) {
    if (!reopen()) return;
    mCatActions::MoveToFolder(oItem, oAction.FolderID, false);
  }
}

const std::string& TidyList(const std::string& sList) {
  return P().State<TidiedLists>().tidied.Get(sList, [&] {
    bool bAllRepeats = false;
    return mQueries::RemoveRepeats(sList, bAllRepeats);
  });
}

const std::string& NewCategoryList(const std::string& sOld, const std::string& sPicked, bool bReplace, bool bRemove) {
  NewLists& lists = P().State<NewLists>();
  if (!lists.bMade || lists.sPicked != sPicked || lists.bReplace != bReplace || lists.bRemove != bRemove) {
    lists.byOld.Clear();
    lists.sPicked = sPicked;
    lists.bReplace = bReplace;
    lists.bRemove = bRemove;
    lists.bMade = true;
  }
  return lists.byOld.Get(sOld, [&] {
    std::string sNew;
    if (!bReplace) sNew = sOld;
    if (bRemove && !sPicked.empty()) {
      sNew = mQueries::RemoveCategories(sNew, sPicked);
    } else if (!sPicked.empty()) {
      sNew += ", ";
      sNew += sPicked;
    }
    return TidyList(sNew);
  });
}

void TagItem(ItemWrap& oItemWrap, outlook::ItemPtr& oItem, const outlook::NameSpacePtr& olNameSpace,
             std::string& sDerazozadeCategories, bool bReplace, bool bRemove, std::int32_t lActionSetting,
             const std::string& sFolderName, bool bMarkAsRead, ErrorTally& tally, std::int32_t lItemNumber) {
  ItemLists lists;
  // The old list is the wrapper's own unless its separators must become
  // commas first (in the room for it).
  std::string& sCommaCategories = lists.Old();
  const std::string* pItemCategoriesOld = &sCommaCategories;
  std::string& sItemCategoriesNew = lists.New();
  sCommaCategories.clear();
  sItemCategoriesNew.clear();
  // The wrapper keeps these while the item is worked on.
  const std::string& sConversation = oItemWrap.Conversation();
  const std::string& sEntryID = oItemWrap.EntryID();
  const std::string& sStoreID = oItemWrap.StoreID();
  typAction oAction;
  bool bError = false;
  bool bChanged = false;
  PassOn({"mActions.TagItem(oItemWrap,oItem,olNameSpace,sDerazozadeCategories,bReplace,bRemove,lActionSetting,"
          "sFolderName,bMarkAsRead,lCatErrorCount,lErrNumber,sErrDescription,lErrLine,sErrMethod,lItemNumber)",
          [&] {
            return Values{Variant::Object("ItemWrap", true),
                          Variant::Object("Object", static_cast<bool>(oItem)),
                          Variant::Object("NameSpace", static_cast<bool>(olNameSpace)),
                          sDerazozadeCategories,
                          bReplace,
                          bRemove,
                          lActionSetting,
                          sFolderName,
                          bMarkAsRead,
                          tally.lCatErrorCount,
                          tally.lErrNumber,
                          tally.sErrDescription,
                          tally.lErrLine,
                          tally.sErrMethod,
                          lItemNumber};
          },
          "sItemCategoriesOld,sItemCategoriesNew,sConversation,sEntryID,sStoreID,bError,bChanged,ReadStatus,"
          "CreateTask,CreateAppt,Importance,FlagStatus,FlagDays,FlagText,FolderID",
          [&] {
            return Values{*pItemCategoriesOld,
                          sItemCategoriesNew,
                          sConversation,
                          sEntryID,
                          sStoreID,
                          bError,
                          bChanged,
                          oAction.ReadStatus,
                          oAction.CreateTask,
                          oAction.CreateAppt,
                          oAction.Importance,
                          oAction.FlagStatus,
                          oAction.FlagDays,
                          oAction.FlagText,
                          oAction.FolderID};
          }},
         [&] {
           // The line is made only when it is written: every item of a run passes.
           HuntERR31::Trace("mActions.TagItem ItemNumber: ", lItemNumber);
           oItem.reset();
           const std::string& sWrapCategories = oItemWrap.Categories();
           const auto reopen = [&] { return GetItem(oItem, olNameSpace, sEntryID, sStoreID, tally); };

           // The categories remembered for the item's conversation, with
           // the category actions of a menu pick.
           if (lActionSetting == 0) {
             sDerazozadeCategories = mSpecialDocs::GetCategoriesBySubject(sConversation);
             lActionSetting = 2;
           }
           pItemCategoriesOld = &mOutlookCategories::FromOutlook(sWrapCategories, sCommaCategories);
           const std::string& sItemCategoriesOld = *pItemCategoriesOld;
           sItemCategoriesNew = NewCategoryList(sItemCategoriesOld, sDerazozadeCategories, bReplace, bRemove);
           mCatActions::ApplyCatActions(lActionSetting, sItemCategoriesOld, sItemCategoriesNew, oAction, sFolderName,
                                        lItemNumber, nullptr);

           if (!WriteCategoriesAndActions(oItem, oItemWrap, sItemCategoriesOld, sItemCategoriesNew, oAction,
                                          sConversation, sEntryID, sStoreID, tally, bChanged, bError, std::cref(reopen),
                                          "mActions.TagItem"))
             return;
           if (bChanged) mTools::SaveOutlookItem(oItem, tally, bError);
           if (bError) return;

           // The read status comes after the save and is not saved again.
           ApplyActionsAfterSave(oItem, oItemWrap, oAction, bMarkAsRead, lItemNumber, std::cref(reopen),
                                 "mActions.TagItem");
         });
}

std::string CreateCategoryString(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar) {
  std::string sDerazozadeString, sCriteria;
  std::int32_t lComboType = 0;
  return PassOn(
      {"mActions.CreateCategoryString(olExplorer,olComboBar)",
       [&] {
         return Values{Variant::Object("Explorer", olExplorer != nullptr),
                       Variant::Object("CommandBar", olComboBar != nullptr)};
       },
       "sDerazozadeString,ComboType,sCriteria",
       [&] {
         return Values{sDerazozadeString, lComboType, sCriteria};
       }},
      [&] {
        if (!olComboBar) HuntERR31::RaiseObjectNotSet();
        const office::CommandBarControlsPtr olControls = olComboBar->Controls();
        const std::int32_t lCount = olControls->Count();
        for (std::int32_t i = 1; i <= lCount; ++i) {
          const office::CommandBarControlPtr oControl = olControls->Item(i);
          if (oControl->Type() != office::msoControlComboBox || !oControl->Visible()) continue;
          lComboType = oControl->HelpContextId();
          if (lComboType != 0) continue;
          sCriteria = hooks::Menus().GetExplCombo(oControl->Tag())->Criteria();
          if (sCriteria == "#Group.Menu.Item#") {
            sDerazozadeString += ", " + hooks::Query().BuildGroupString(
                                            olComboBar, std::static_pointer_cast<office::CommandBarComboBox>(oControl));
          } else {
            sDerazozadeString += ", " + sCriteria;
          }
        }
        bool bAllRepeats = false;
        sDerazozadeString = mQueries::RemoveRepeats(sDerazozadeString, bAllRepeats);
        hooks::Menus().SaveRecentCategorization(sDerazozadeString, olExplorer, "mActions.CreateCategoryString");
        return sDerazozadeString;
      });
}

void TagItems(const outlook::ExplorerPtr& olExplorer, std::string& sDerazozadeCategories, bool bReplace, bool bRemove,
              std::int32_t lActionSetting, bool& bProgressBar) {
  outlook::NameSpacePtr olNameSpace;
  std::string sFolderName;
  bool bMarkAsRead = false;
  std::int32_t lSelectionCount = 0;
  std::int32_t lItemCount = 0;
  std::int32_t lItemNumber = 0;
  std::string sCaption;
  std::string sCancelMsg;
  ProgressRun progress;
  ErrorTally tally;
  Globals& g = G();
  platform::Windows& w = P().machine().windows();
  Handled(
      {"mActions.TagItems(olExplorer,sDerazozadeCategories,bReplace,bRemove,lActionSetting,bProgressBar)",
       [&] {
         return Values{Variant::Object("Explorer", static_cast<bool>(olExplorer)),
                       sDerazozadeCategories,
                       bReplace,
                       bRemove,
                       lActionSetting,
                       bProgressBar};
       },
       "lSelectionCount,lItemCount,lItemNumber,sCaption,sCancelMsg,sFolderName,bMarkAsRead,gbProgressBar,hWnd",
       [&] {
         return Values{lSelectionCount, lItemCount,      lItemNumber,
                       sCaption,        sCancelMsg,      sFolderName,
                       bMarkAsRead,     g.gbProgressBar, vb::Hex(static_cast<std::int32_t>(progress.hWnd()))};
       }},
      [&] {
        HuntERR31::Trace("mActions.TagItems");
        mainwin::ValidateExplorerSelection(
            olExplorer, std::string("Items cannot be categorized in the current Outlook view.") + kCrLf +
                            "Please switch to a view where items can be categorized and try again.");
        olNameSpace = g.golApp->GetNamespace("MAPI");
        sFolderName = mainwin::ExplFolderName(olExplorer);
        bMarkAsRead = mSettings::GetXMLSettingFlag("Options", "MarkAsRead", false);

        lItemCount = mTools::GetItemCount(olExplorer->Selection(), lSelectionCount);
        HuntERR31::Check(lItemCount != 0, ERR_CANCEL, "Canceled due to no items were selected");

        if (lSelectionCount > 50 || lItemCount > 150) {
          bProgressBar = true;
          sCancelMsg = bRemove                  ? "Do you want to cancel removing categories?"
                       : lActionSetting == 1024 ? "Do you want to cancel applying the actions?"
                                                : "Do you want to cancel categorizing the selection?";
          progress.Open(olExplorer, "Preparing selected items...", "mActions.TagItems", true);
        }

        mTools::CleanItems colItems = mTools::GetCleanItemsCollection(olExplorer, sCancelMsg, lItemCount, tally);
        lItemCount = colItems.Count();
        // Items that failed while being collected are still summed up.
        if (tally.lCatErrorCount == 0)
          HuntERR31::Check(lItemCount != 0, ERR_CANCEL, "Canceled due to no items were selected");

        if (bProgressBar) {
          lItemNumber = 0;
          sCaption = bRemove                  ? "Removing categories for selected items..."
                     : lActionSetting == 1024 ? "Applying actions to selected items..."
                                              : "Categorizing selected items...";
          mShared::SaveRegSetting("Progress Bar", "Caption", sCaption);
          w.DoEvents();
        } else if (lSelectionCount > 10) {
          w.DoEvents();
        }

        mSpecialDocs::CreateExplorerUndoElement();
        const mSpecialDocs::ConversationRun conversationRun;
        const mCatActions::ActionsRun actionsRun;
        for (ItemWrap& oItemWrap : colItems) {
          ++lItemNumber;
          progress.Update(olExplorer, sCancelMsg, lItemNumber, lItemCount);
          outlook::ItemPtr oItem;
          TagItem(oItemWrap, oItem, olNameSpace, sDerazozadeCategories, bReplace, bRemove, lActionSetting, sFolderName,
                  bMarkAsRead, tally, lItemNumber);
        }

        if (bProgressBar) {
          ProgressRun::CloseWindow();
          progress.Release();
          w.DoEvents();
          olExplorer->Activate();
        }
        mSpecialDocs::EnableUndoRedoButtons();
        ReportCatErrors(lItemCount, tally, "mActions.TagItems");
      },
      ErrSteps<void>{.cleanUp = [&](Failure&) { progress.Release(); }, .flags = EA_DEFAULT});
}

void ReportCatErrors(std::int32_t lItemCount, const ErrorTally& tally, const std::string& sSource) {
  if (tally.lCatErrorCount > 0)
    HandleCatError(lItemCount, std::to_string(tally.lCatErrorCount), tally.lErrNumber, tally.sErrDescription,
                   tally.lErrLine, tally.sErrMethod, sSource);
}

std::string CatErrorMessage(std::int32_t lItemCount, const std::string& sErrorCount, std::int32_t lErrNumber,
                            const std::string& sErrDescription) {
  std::string sMessage;
  if (lItemCount == 1) {
    sMessage =
        "Unfortunately the selected Outlook item could not be categorized because Outlook generated an error when "
        "attempting to save the item.";
  } else if (sErrorCount == "1") {
    sMessage = "Unfortunately " + sErrorCount +
               " item could not be categorized because Outlook generated an error when attempting to save the item.";
  } else {
    sMessage = "Unfortunately " + sErrorCount +
               " items could not be categorized because Outlook generated an error when attempting to save the items.";
  }
  sMessage += std::string("  The Outlook error description is listed below.") + kCrLf + kCrLf +
              "Outlook Error Description:  \"" + sErrDescription + "\"";
  if (lErrNumber == static_cast<std::int32_t>(0x319BFEF7u) || lErrNumber == static_cast<std::int32_t>(0x80040109u)) {
    sMessage += std::string(kCrLf) + kCrLf +
                "This specific error is sometimes caused by another Outlook add-in that modifies Outlook items "
                "without closing the items properly.";
  } else if (sErrDescription == "The item is not a valid Outlook item.") {
    sMessage += std::string(kCrLf) + kCrLf +
                "Note: This error is sometimes caused by a corrupted Outlook PST file.  If this is the case, then "
                "running ScanOST or ScanPST may fix the error.";
  }
  return sMessage;
}

void HandleCatError(std::int32_t lItemCount, const std::string& sErrorCount, std::int32_t lErrNumber,
                    const std::string& sErrDescription, std::int32_t lErrLine, const std::string& sErrMethod,
                    const std::string& sSource) {
  PassOn({"mActions.HandleCatError(lItemCount,sErrorCount,lErrNumber,sErrDescription,lErrLine,sErrMethod,sSource)",
          [&] { return Values{lItemCount, sErrorCount, lErrNumber, sErrDescription, lErrLine, sErrMethod, sSource}; }},
         [&] {
           if (!G().golApp) {
             HuntERR31::ClearPending();
             return;
           }
           mSettings::SaveXMLSetting("Errors", "ErrorCatTime", Variant(vb::Now()));
           std::filesystem::path settings = G().gsSettingsFileName;
           mFiles::SaveIndentedDoc(G().goSettingsDoc, settings, true, false);

           const std::string sMessage = CatErrorMessage(lItemCount, sErrorCount, lErrNumber, sErrDescription);
           // Another prompt is open: it stays, and this summary waits for it
           // to close.
           if (frmMessage::Instance()->Loaded()) {
             Summaries().pending.push_back(sMessage);
             WaitForThePrompt();
             return;
           }
           ShowSummary(sMessage);
         });
}

bool TagItemsByModifierKeys(const outlook::ExplorerPtr& olExplorer, std::string sCategories,
                            std::int32_t lActionSetting, bool& bProgressBar) {
  platform::Windows& windows = P().machine().windows();
  const bool bShiftReplace = G().gbShiftReplace;
  const bool bCtrl = windows.GetAsyncKeyState(platform::VK_CONTROL) < 0;
  const bool bReplace = !bCtrl && (windows.GetAsyncKeyState(platform::VK_SHIFT) < 0 ? bShiftReplace : !bShiftReplace);
  // The conversation-memory run (0) has no categories of its own.
  if (sCategories.empty() && lActionSetting != 0 && !bReplace) return !bCtrl;
  TagItems(olExplorer, sCategories, bReplace, bCtrl, lActionSetting, bProgressBar);
  return !bCtrl;
}

}  // namespace qy::mActions
