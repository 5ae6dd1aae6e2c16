#include "categories/mActionsFolders.h"

#include <algorithm>
#include <vector>

#include "addin/explorer/mSinkExplQueries.h"
#include "categories/ProgressRun.h"
#include "categories/mActionsDerazozade.h"
#include "categories/mActionsPickers.h"
#include "categories/mCatActions.h"
#include "categories/mOutlookCategories.h"
#include "categories/mQueries.h"
#include "categories/mSpecialDocs.h"
#include "categories/mToolsItems.h"
#include "core/HuntERR31.h"
#include "core/ItemKinds.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "core/mShared.h"
#include "core/mTools.h"
#include "platform/Machine.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/Item.h"
#include "platform/outlook/NameSpace.h"
#include "platform/win/Windows.h"

namespace qy::mActions {
namespace {

constexpr std::int32_t kYes = 6;
constexpr std::int32_t kNo = 7;

// The entry ids of the folder's items, read before any of them changes.
std::vector<std::string> ItemIDs(const outlook::FolderPtr& olFolder) {
  std::vector<std::string> ids;
  const outlook::ItemsPtr olItems = olFolder->Items();
  const std::int32_t lCount = olItems->Count();
  ids.reserve(static_cast<std::size_t>(lCount));
  for (std::int32_t i = 1; i <= lCount; ++i) {
    std::string sEntryID;
    IgnoreErrors([&] { sEntryID = olItems->Item(i)->EntryID(); });
    ids.push_back(sEntryID);
  }
  return ids;
}

// An occurrence or exception of a recurring series stands for its series.
void SeriesMaster(outlook::ItemPtr& olItem) {
  auto olAppt = std::dynamic_pointer_cast<outlook::AppointmentItem>(olItem);
  if (olAppt && olAppt->IsRecurring() && olAppt->RecurrenceState() != outlook::olApptMaster)
    if (outlook::ItemPtr olMaster = olAppt->Parent().Item()) olItem = olMaster;
}

}  // namespace

void TagFolders(const outlook::ExplorerPtr& olExplorer, const std::string& sDerazozadeCategories, bool bReplace,
                bool bRemove) {
  outlook::FolderPtr olFolder;
  bool bSubFolders = false;
  bool bExitSub = false;
  ProgressRun progress;
  ErrorTally tally;
  Handled(
      {"mActions.TagFolders(olExplorer,sDerazozadeCategories,bReplace,bRemove)",
       [&] {
         return Values{Variant::Object("Explorer", static_cast<bool>(olExplorer)), sDerazozadeCategories, bReplace,
                       bRemove};
       },
       "hWnd,bSubFolders,sDerazozadeCategories",
       [&] {
         return Values{vb::Hex(static_cast<std::int32_t>(progress.hWnd())), bSubFolders, sDerazozadeCategories};
       }},
      [&] {
        HuntERR31::Trace("mActions.TagFolders");
        SelectFolder(olFolder, olExplorer);
        if (!olFolder) return;
        mSpecialDocs::CreateExplorerUndoElement();
        bSubFolders = mTools::DialogBox("Include sub-folders?", 52, "Include sub-folders?", olExplorer) == kYes;
        progress.Open(olExplorer, "", "mActions.TagFolders", false);

        TagFolder(olExplorer, sDerazozadeCategories, bReplace, bRemove, olFolder, bSubFolders, bExitSub, tally);

        mSpecialDocs::EnableUndoRedoButtons();
        progress.EnableOwner();
        ProgressRun::CloseWindow();
        olExplorer->Activate();
        progress.Release();
        olFolder.reset();
        // One summary for the whole run; a cancelled run shows none.
        if (!bExitSub) ReportCatErrors(2, tally, "mActions.TagFolders");
      },
      ErrSteps<void>{.cleanUp = [&](Failure&) { progress.Release(); }, .flags = EA_DEFAULT});
}

void TagFolder(const outlook::ExplorerPtr& olExplorer, const std::string& sDerazozadeCategories, bool bReplace,
               bool bRemove, const outlook::FolderPtr& olFolder, bool bSubFolders, bool& bExitSub, ErrorTally& tally) {
  std::string sFolderName;
  std::string sItemCategoriesOld;
  std::string sItemCategoriesNew;
  typAction oAction;
  PassOn({"mActions.TagFolder(olExplorer,sDerazozadeCategories,bReplace,bRemove,olFolder,bSubFolders,bExitSub,"
          "lCatErrorCount,lErrNumber,sErrDescription,lErrLine,sErrMethod)",
          [&] {
            return Values{Variant::Object("Explorer", static_cast<bool>(olExplorer)),
                          sDerazozadeCategories,
                          bReplace,
                          bRemove,
                          Variant::Object("MAPIFolder", static_cast<bool>(olFolder)),
                          bSubFolders,
                          bExitSub,
                          tally.lCatErrorCount,
                          tally.lErrNumber,
                          tally.sErrDescription,
                          tally.lErrLine,
                          tally.sErrMethod};
          },
          "sItemCategoriesOld,sItemCategoriesNew,ReadStatus,CreateTask,CreateAppt,Importance,FlagStatus,FlagDays,"
          "FlagText,FolderID,sFolderName",
          [&] {
            return Values{sItemCategoriesOld, sItemCategoriesNew, oAction.ReadStatus, oAction.CreateTask,
                          oAction.CreateAppt, oAction.Importance, oAction.FlagStatus, oAction.FlagDays,
                          oAction.FlagText,   oAction.FolderID,   sFolderName};
          }},
         [&] {
           if (bExitSub || !olFolder) return;
           platform::Windows& w = P().machine().windows();
           // The main window's folder, whichever folder is walked.
           sFolderName = mainwin::ExplFolderName(olExplorer);
           const outlook::NameSpacePtr olNameSpace = G().golApp->GetNamespace("MAPI");
           const std::string sStoreID = olFolder->StoreID();
           const std::vector<std::string> ids = ItemIDs(olFolder);
           const auto lItemCount = static_cast<std::int32_t>(ids.size()) + 1;
           std::int32_t lCounter = 0;

           mShared::SaveRegSetting("Progress Bar", "Caption",
                                   (bRemove ? "Removing Categories for " : "Categorizing ") + olFolder->Name());
           mShared::SaveRegSetting("Progress Bar", "Value", 0);
           w.DoEvents();

           for (std::int32_t lItemNumber = 1; lItemNumber < lItemCount; ++lItemNumber) {
             if (vb::CBool(mShared::GetRegSetting("Progress Bar", "Cancel", false))) {
               const std::int32_t lAnswer =
                   mTools::DialogBox(bRemove ? "Do you want to cancel Removing Categories by Folder?"
                                             : "Do you want to cancel Categorizing by Folder?",
                                     52, "Cancel the Operation?", olExplorer);
               if (lAnswer == kYes) {
                 bExitSub = true;
                 return;
               }
               if (lAnswer == kNo) mShared::SaveRegSetting("Progress Bar", "Cancel", "False");
             }
             lCounter = std::min(lCounter + 1, lItemCount);
             mShared::SaveRegSetting("Progress Bar", "Value",
                                     static_cast<double>(lCounter) / static_cast<double>(lItemCount) * 100.0);
             w.DoEvents();

             // Taken by its id: an item that is gone meanwhile is passed over.
             const std::string& sEntryID = ids[static_cast<std::size_t>(lItemNumber - 1)];
             outlook::ItemPtr olItem;
             if (sEntryID.empty() || !IgnoreErrors([&] { olItem = olNameSpace->GetItemFromID(sEntryID, sStoreID); }) ||
                 !olItem)
               continue;
             std::int32_t lItemType = 0;
             if (!mTools::ValidOutlookItem(olItem, lItemType, "mActions.TagFolder")) continue;
             std::string sCategories;
             if (!IgnoreErrors([&] { sCategories = olItem->Categories(); })) continue;

             sItemCategoriesOld = mOutlookCategories::FromOutlook(sCategories);
             sItemCategoriesNew = bReplace ? std::string() : sItemCategoriesOld;
             if (bRemove && !sDerazozadeCategories.empty()) {
               sItemCategoriesNew = mQueries::RemoveCategories(sItemCategoriesNew, sDerazozadeCategories);
             } else {
               sItemCategoriesNew += ", " + sDerazozadeCategories;
             }
             bool bAllRepeats = false;
             sItemCategoriesNew = mQueries::RemoveRepeats(sItemCategoriesNew, bAllRepeats);
             mCatActions::ApplyCatActions(2, sItemCategoriesOld, sItemCategoriesNew, oAction, sFolderName, lItemNumber,
                                          nullptr);
             if (lItemType == itemkinds::kAppointment) SeriesMaster(olItem);

             mSpecialDocs::SaveExplorerUndo(olItem, mSpecialDocs::kNoCategoriesPassed, "", "");
             olItem->Categories(mOutlookCategories::ForOutlook(sItemCategoriesNew));
             if (oAction.ChangesFlag())
               mCatActions::SetFlagStatus(olItem, oAction.FlagStatus, oAction.FlagDays, oAction.FlagText,
                                          "mActions.TagFolder", lItemType);
             if (oAction.Importance != 3 && lItemType != itemkinds::kNote)
               ContinueOnError([&] { olItem->Importance(oAction.Importance); }, ERR_SAVE_ONLY, "mActions.TagFolder",
                               "Err.Number,Erl,Importance",
                               [&](const PendingError& failure) {
                                 return Values{failure.number, failure.line, oAction.Importance};
                               });
             // Every item is saved; the conversation memory follows only a
             // save that worked.
             bool bError = false;
             mTools::SaveOutlookItem(olItem, tally, bError);
             w.DoEvents();
             if (!bError) mSpecialDocs::SaveConversation(olItem, mSpecialDocs::kMissing, mSpecialDocs::kMissing, 0);

             if (lItemType != itemkinds::kNote && (oAction.ReadStatus == 2 || oAction.ReadStatus == 3))
               ContinueOnError([&] { olItem->UnRead(oAction.ReadStatus == 3); }, ERR_SAVE_ONLY, "mActions.TagFolder",
                               "Err.Number,Erl,ReadStatus",
                               [&](const PendingError& failure) {
                                 return Values{failure.number, failure.line, oAction.ReadStatus};
                               });
             // Only the first item of each folder makes a task or an
             // appointment.
             if (lItemNumber == 1) {
               if (oAction.CreateTask != 0) mCatActions::CreateTask(olItem, oAction.CreateTask);
               if (oAction.CreateAppt != 0) mCatActions::CreateAppt(olItem, oAction.CreateAppt);
             }
             // The move comes last.
             if (!oAction.FolderID.empty()) mCatActions::MoveToFolder(olItem, oAction.FolderID, false);
           }

           if (!bSubFolders) return;
           const outlook::FoldersPtr olFolders = olFolder->Folders();
           const std::int32_t lFolders = olFolders->Count();
           for (std::int32_t i = 1; i <= lFolders; ++i) {
             if (bExitSub) return;
             TagFolder(olExplorer, sDerazozadeCategories, bReplace, bRemove, olFolders->Item(i), bSubFolders, bExitSub,
                       tally);
           }
         });
}

}  // namespace qy::mActions
