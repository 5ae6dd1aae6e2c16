// The two object-model roads of the Category Editor's read: the item scan,
// which merges the categories of the selected items one by one (in two
// short timed slices first when there are many, to find selections too slow
// to read), and the folder-table read, which takes the category column of
// every row of the current folder's table in one call. Both yield to the
// message loop while they work and stop quietly when the window's
// selection changes meanwhile; the wrapper then reads again.
#include <algorithm>
#include <string>
#include <unordered_set>

#include "categories/mOutlookCategories.h"
#include "categories/mToolsItems.h"
#include "core/HuntERR31.h"
#include "core/MainWindows.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/mTools.h"
#include "editor/frmCategories.h"
#include "platform/Machine.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/Item.h"
#include "platform/outlook/Table.h"
#include "platform/win/Windows.h"

namespace qy {
namespace {

// Selections above this many items are first read in two timed slices.
constexpr std::int32_t kSliceThreshold = 100;
constexpr double kSliceSeconds = 0.2;
// No estimate when at most this many items are left after the first slice.
constexpr std::int32_t kSmallRest = 50;
// Give up in favour of the folder table when the rest would take longer than
// this at the first slice's rate, or at the mean rate of both slices.
constexpr double kForwardLimitSeconds = 5;
constexpr double kMeanLimitSeconds = 4;
// Show the progress when the rest would take longer than this.
constexpr double kProgressSeconds = 1.2;
constexpr double kYieldSeconds = 0.5;
constexpr double kFirstTableYieldSeconds = 1;
constexpr std::int32_t kTableProgressRows = 5000;

constexpr const char* kSelectionChanged = "The Explorer selection changed";

}  // namespace

std::uint64_t frmCategories::Ticks() const {
  return P().machine().clock().TickCount();
}

double frmCategories::SecondsSince(std::uint64_t lStartTicks) const {
  return static_cast<double>(Ticks() - lStartTicks) / 1000.0;
}

void frmCategories::CheckScanSelection(const outlook::SelectionPtr& olScanSelection,
                                       std::uint64_t lSelectionGeneration) {
  HuntERR31::Check(molSelection_ == olScanSelection && mlSelectionGeneration_ == lSelectionGeneration, ERR_CANCEL,
                   kSelectionChanged);
  const outlook::ExplorerPtr olExplorer = Explorer();
  HuntERR31::Check(olExplorer != nullptr, ERR_CANCEL, kSelectionChanged);
  HuntERR31::Check(olScanSelection->Count() == olExplorer->Selection()->Count(), ERR_CANCEL, kSelectionChanged);
}

std::int32_t frmCategories::CheckReadCategoriesError(std::int32_t lNumber) {
  std::int32_t lResult = ERR_CANCEL;
  IgnoreErrors([&] {
    const outlook::ExplorerPtr olExplorer = Explorer();
    if (!olExplorer) return;
    const outlook::SelectionPtr olCurrent = olExplorer->Selection();
    if (!olCurrent || !molSelection_) return;
    if (lNumber == ERR_CANCEL) {
      RestartReadCategoriesTimer();
      return;
    }
    lResult = ERR_SAVE_ONLY;
  });
  return lResult;
}

void frmCategories::RestartReadCategoriesTimer() {
  IgnoreErrors([&] {
    if (const MainWindowPtr oExplWrap = mExplWrap_.lock()) oExplWrap->ActivateReadCategoriesTimer();
  });
}

bool frmCategories::AddReadableItemCategories(const outlook::ItemPtr& oItem, bool bFirstRow) {
  bool bRead = false;
  PassOn({"frmCategories.AddItemCategoriesToList(oItem,bFirstRow)",
          [&] {
            return Values{Variant::Object("Item", oItem != nullptr), bFirstRow};
          }},
         [&] {
           std::string sCategories;
           IgnoreErrors([&] {
             sCategories = oItem->Categories();
             bRead = true;
           });
           if (!bRead) return;
           sCategories = mOutlookCategories::FromOutlook(sCategories);
           AddCategoriesToList(sCategories, bFirstRow);
         });
  return bRead;
}

void frmCategories::ReadItemCategories(bool& bLoadCategories, const std::string& sSource) {
  bool bFirstRow = true;
  std::string sCategory;
  std::string sCategories;
  std::int32_t lSelectionCount = 0;
  std::int32_t lItemCount = 0;
  std::int32_t lFirstItemIndex = 1;
  std::int32_t lIndex = 0;
  bool bProgressPane = false;
  double sngLastTime = 0;
  double sngOneSecondItemCount = 0;
  Handled(
      {"frmCategories.ReadItemCategories(bLoadCategories,sSource)",
       [&] {
         return Values{bLoadCategories, sSource};
       },
       "bFirstRow,sCategory,sCategories,lSelectionCount,lItemCount,lFirstItemIndex,lIndex,bProgressPane,sngLastTime,"
       "sngOneSecondItemCount,mbLargeSelection,mlCategoryDialogErrorCount,mbCategoryDialogError",
       [&] {
         return Values{bFirstRow,
                       sCategory,
                       sCategories,
                       lSelectionCount,
                       lItemCount,
                       lFirstItemIndex,
                       lIndex,
                       bProgressPane,
                       sngLastTime,
                       sngOneSecondItemCount,
                       mbLargeSelection_,
                       mlCategoryDialogErrorCount_,
                       mbCategoryDialogError_};
       }},
      [&] {
        HuntERR31::Trace("frmCategories.ReadItemCategories ID:", msExplWrapKey_);
        listCategories.Clear();
        listCheckedCategories.Clear();
        mlListGeneration_.reset();
        if (!mbLargeSelection_) {
          if (!molSelection_) HuntERR31::RaiseObjectNotSet();
          const outlook::SelectionPtr olSelection = molSelection_;
          const std::uint64_t lSelectionGeneration = mlSelectionGeneration_;
          const std::vector<outlook::ItemPtr> colItems = mTools::GetItemsCollection(olSelection, lSelectionCount);
          lItemCount = static_cast<std::int32_t>(colItems.size());
          HuntERR31::Check(lItemCount > 0, ERR_CANCEL, "Canceled due to no items were selected");
          // The start of the running slice or the last yield, in ticks and,
          // for the error record, in seconds.
          std::uint64_t lNoted = 0;
          auto noteTime = [&] {
            lNoted = Ticks();
            sngLastTime = static_cast<double>(lNoted) / 1000.0;
          };
          // The first item whose categories can be read starts the merge: an
          // unreadable one before it leaves the others' names as they are.
          auto merge = [&](std::int32_t lItem) {
            if (AddReadableItemCategories(colItems[static_cast<std::size_t>(lItem - 1)], bFirstRow)) bFirstRow = false;
          };
          bool bFullPass = true;
          bool bTooSlow = false;
          if (lItemCount > kSliceThreshold) {
            // From the first item on, for a fifth of a second.
            noteTime();
            for (lIndex = 1;; ++lIndex) {
              merge(lIndex);
              if (lIndex == lItemCount || SecondsSince(lNoted) > kSliceSeconds) break;
            }
            double dSeconds = SecondsSince(lNoted);
            lFirstItemIndex = lIndex + 1;
            if (lFirstItemIndex < lItemCount - kSmallRest) {
              sngOneSecondItemCount = static_cast<double>(lIndex) / dSeconds;
              if (kForwardLimitSeconds * sngOneSecondItemCount < lItemCount - lFirstItemIndex + 1) {
                bTooSlow = true;
              } else {
                // From the last item back, for a fifth of a second.
                noteTime();
                for (lIndex = lItemCount;; --lIndex) {
                  merge(lIndex);
                  if (lIndex == lFirstItemIndex || SecondsSince(lNoted) > kSliceSeconds) break;
                }
                dSeconds = SecondsSince(lNoted);
                if (lIndex == lFirstItemIndex) {
                  bFullPass = false;
                } else {
                  const double dBackwardRate = static_cast<double>(lItemCount - lIndex + 1) / dSeconds;
                  lItemCount = lIndex - 1;
                  sngOneSecondItemCount = (sngOneSecondItemCount + dBackwardRate) / 2;
                  const std::int32_t lLeft = lItemCount - lFirstItemIndex + 1;
                  if (kMeanLimitSeconds * sngOneSecondItemCount < lLeft) {
                    bTooSlow = true;
                  } else if (kProgressSeconds * sngOneSecondItemCount < lLeft) {
                    bProgressPane = true;
                    InitStatusProgressBar("Scanning");
                  }
                }
              }
            }
          }
          if (bTooSlow) {
            mbLargeSelection_ = true;
          } else {
            if (bFullPass) {
              noteTime();
              for (lIndex = lFirstItemIndex; lIndex <= lItemCount; ++lIndex) {
                merge(lIndex);
                if (bProgressPane) mTools::UpdateProgressPane(ProgressBar, lIndex, lItemCount);
                if (SecondsSince(lNoted) > kYieldSeconds) {
                  Win().DoEvents();
                  CheckScanSelection(olSelection, lSelectionGeneration);
                  noteTime();
                }
              }
            }
            for (int i = 0; i < listCheckedCategories.ListCount(); ++i)
              AddCategoryToList(listCheckedCategories.List(i), kCategoryChecked);
            NoteListRead();
            if (bProgressPane && !bLoadCategories) UpdateIdleText();
          }
        }
        ReadMasterCategories();
        if (G().glOutlookVersion >= 12 && mbLargeSelection_) ReadTableCategories(bLoadCategories);
      },
      {.cleanUp = [&](Failure& failure) { failure.error.number = CheckReadCategoriesError(failure.error.number); },
       .after =
           [&] {
             bLoadCategories = false;
             if (bProgressPane) IgnoreErrors([&] { UpdateIdleText(); });
           }});
}

void frmCategories::ReadTableCategories(bool& bLoadCategories) {
  bool bFirstRow = true;
  std::int32_t lIndex = 0;
  std::string sCategory;
  std::string sCategories;
  bool bProgressPane = false;
  std::int32_t lProgressStep = 0;
  std::int32_t lTotalProgressSteps = 0;
  double sngLastTime = 0;
  double sngDoEventsTime = 0;
  Handled({"frmCategories.ReadTableCategories(bLoadCategories)", [&] { return Values{bLoadCategories}; },
           "bFirstRow,lIndex,sCategory,sCategories,bProgressPane,lProgressStep,lTotalProgressSteps,sngLastTime,"
           "sngDoEventsTime",
           [&] {
             return Values{bFirstRow,           lIndex,      sCategory,      sCategories, bProgressPane, lProgressStep,
                           lTotalProgressSteps, sngLastTime, sngDoEventsTime};
           }},
          [&] {
            HuntERR31::Trace("frmCategories.ReadTableCategories ID:", msExplWrapKey_);
            if (!molSelection_) HuntERR31::RaiseObjectNotSet();
            const outlook::SelectionPtr olSelection = molSelection_;
            const std::uint64_t lSelectionGeneration = mlSelectionGeneration_;
            Win().DoEvents();
            CheckScanSelection(olSelection, lSelectionGeneration);
            listCategories.Clear();
            listCheckedCategories.Clear();
            mlListGeneration_.reset();
            outlook::FolderPtr olFolder = olSelection->Parent()->CurrentFolder();
            std::shared_ptr<outlook::Table> olTable = olFolder->GetTable();
            const std::int32_t lRowCount = olTable->GetRowCount();
            if (lRowCount == 0) return;
            // The category column alone: the folder's default columns would
            // only make every row longer to fetch.
            const outlook::ColumnsPtr olColumns = olTable->Columns();
            olColumns->RemoveAll();
            olColumns->Add("Categories");
            lIndex = olColumns->Count() - 1;
            const outlook::TableArray vRows = olTable->GetArray(lRowCount);
            const std::int32_t lLastRow = static_cast<std::int32_t>(vRows.size()) - 1;
            lTotalProgressSteps = std::max(lLastRow, 1);
            if (lTotalProgressSteps > kTableProgressRows) {
              bProgressPane = true;
              InitStatusProgressBar("Scanning");
            }
            sngDoEventsTime = kFirstTableYieldSeconds;
            // A text merged once after the first row changes nothing when it
            // is merged again: the names every row has are among its names,
            // and its other names are in the list already. Rows mostly repeat
            // a few texts. Forgotten whenever messages have run.
            std::unordered_set<std::string> colMerged;
            std::uint64_t lNoted = Ticks();
            sngLastTime = static_cast<double>(lNoted) / 1000.0;
            for (lProgressStep = 0; lProgressStep <= lLastRow; ++lProgressStep) {
              const outlook::TableValue& vCell =
                  vRows[static_cast<std::size_t>(lProgressStep)][static_cast<std::size_t>(lIndex)];
              const std::string* psText = std::get_if<std::string>(&vCell);
              sCategories = psText ? *psText : std::string();
              sCategories = mOutlookCategories::FromOutlook(sCategories);
              if (bFirstRow) {
                AddCategoriesToList(sCategories, true);
              } else if (!colMerged.contains(sCategories)) {
                AddCategoriesToList(sCategories, false);
                colMerged.insert(sCategories);
              }
              if (bProgressPane) mTools::UpdateProgressPane(ProgressBar, lProgressStep, lTotalProgressSteps);
              if (SecondsSince(lNoted) > sngDoEventsTime) {
                sngDoEventsTime = kYieldSeconds;
                Win().DoEvents();
                CheckScanSelection(olSelection, lSelectionGeneration);
                colMerged.clear();
                lNoted = Ticks();
                sngLastTime = static_cast<double>(lNoted) / 1000.0;
              }
              bFirstRow = false;
            }
            for (int i = 0; i < listCheckedCategories.ListCount(); ++i)
              AddCategoryToList(listCheckedCategories.List(i), kCategoryChecked);
            NoteListRead();
            if (bProgressPane && !bLoadCategories) UpdateIdleText();
          },
          {.cleanUp = [&](Failure& failure) { failure.error.number = CheckReadCategoriesError(failure.error.number); },
           .after =
               [&] {
                 bLoadCategories = false;
                 if (bProgressPane) IgnoreErrors([&] { UpdateIdleText(); });
               }});
}

}  // namespace qy
