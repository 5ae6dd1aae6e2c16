// mActions, the categorize engine's share: the work on one item of a
// categorize run (its new categories, the category actions' outcome, the
// undo and conversation records) and the reopening of an item from its
// wrapper's identifiers.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "categories/ItemWrap.h"
#include "categories/mCatActions.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy::mActions {

// oItem when it already holds an item; else the item of sEntryID in the
// store of sStoreID. A failure counts in the tally and answers false.
bool GetItem(outlook::ItemPtr& oItem, const outlook::NameSpacePtr& olNameSpace, const std::string& sEntryID,
             const std::string& sStoreID, ErrorTally& tally);

// The steps of an item's run before its save: the new categories written
// when they differ from the old ones (and, only when the write succeeded,
// remembered for sConversation and recorded for undo under the item's ids),
// then the follow-up flag and the importance of the category actions. Each
// step first opens the item again through reopen. bChanged tells whether
// the item needs saving (a category change always does); bError a failed
// write. False when the run of this item ends here (a failed write or
// reopen); failures of the flag and importance steps are reported under
// sMethod and the steps go on.
bool WriteCategoriesAndActions(outlook::ItemPtr& oItem, ItemWrap& oItemWrap, const std::string& sItemCategoriesOld,
                               const std::string& sItemCategoriesNew, typAction& oAction,
                               const std::string& sConversation, const std::string& sEntryID,
                               const std::string& sStoreID, ErrorTally& tally, bool& bChanged, bool& bError,
                               const std::function<bool()>& reopen, std::string_view sMethod);

// The category actions' steps that follow an item's save: its read state
// (or the run's mark as read), a task and an appointment for the first item
// of a run (lItemNumber 1), and last the move. Each step first opens the
// item again through reopen; false ends the steps. A failed read-state
// change is reported under sMethod and the steps go on.
void ApplyActionsAfterSave(outlook::ItemPtr& oItem, ItemWrap& oItemWrap, const typAction& oAction, bool bMarkAsRead,
                           std::int32_t lItemNumber, const std::function<bool()>& reopen, std::string_view sMethod);

// The normal form (mQueries::RemoveRepeats, which depends on the text alone)
// of a new category list, remembered per distinct text: the items of a run
// mostly come out with one of a few lists. The answer holds until the next
// call.
const std::string& TidyList(const std::string& sList);
// An item's new category list before the category actions: its old list
// (sOld, "," separated) replaced by (bReplace), extended by or, with bRemove,
// reduced by sPicked, in normal form (TidyList). Depends on its four inputs
// alone and is remembered per old list while the other three stay as they
// are: the items of a run mostly have one of a few lists. The answer holds
// until the next call.
const std::string& NewCategoryList(const std::string& sOld, const std::string& sPicked, bool bReplace, bool bRemove);

// One item of a run: the wrapper's categories replaced (bReplace), extended
// or reduced (bRemove) by sDerazozadeCategories, then the category actions
// of the trigger lActionSetting (0: the categories remembered for the item's
// conversation, with the trigger 2; sDerazozadeCategories receives them).
// The item is reopened into oItem only when something changes; its undo and
// conversation records are written, then flag, importance, save, read
// status, the first item's task and appointment, and last the move. A
// failure of the item itself counts in the tally; any other failure is
// recorded and passed on.
void TagItem(ItemWrap& oItemWrap, outlook::ItemPtr& oItem, const outlook::NameSpacePtr& olNameSpace,
             std::string& sDerazozadeCategories, bool bReplace, bool bRemove, std::int32_t lActionSetting,
             const std::string& sFolderName, bool bMarkAsRead, ErrorTally& tally, std::int32_t lItemNumber);

// Categorizes the items selected in the main window: sDerazozadeCategories
// added, replacing the items' own (bReplace) or removed (bRemove), then the
// category actions of lActionSetting (2 Menu, 8 Paste, 1024 Manual; 0: each
// item gets the categories remembered for its conversation). Above 50
// selected rows or 150 items the progress window shows (bProgressBar then
// True) and the main window is disabled meanwhile. One undo step; the undo
// and redo controls refreshed; one summary of the items that failed. An
// unreadable selection raises ERR_APP_MESSAGE, no items or the user's cancel
// ERR_CANCEL; other failures are recorded and passed on.
void TagItems(const outlook::ExplorerPtr& olExplorer, std::string& sDerazozadeCategories, bool bReplace, bool bRemove,
              std::int32_t lActionSetting, bool& bProgressBar);

// TagItems with the modifier keys held now: Ctrl removes sCategories, Shift
// replaces the items' own when the option ShiftReplace is on and adds
// otherwise, a plain pick does the opposite of Shift. Adding or removing no
// categories (a group without any, a "Blank" recent entry) changes nothing,
// so no run is made. Answers whether the pick was made without Ctrl.
bool TagItemsByModifierKeys(const outlook::ExplorerPtr& olExplorer, std::string sCategories,
                            std::int32_t lActionSetting, bool& bProgressBar);

// The categories of the toolbar's visible category boxes (a group box adds
// its group's categories), in their normal form; stored as the window's
// recent categorization when not empty. Failures are recorded and passed on.
std::string CreateCategoryString(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar);

// The one summary of a run's failed items: the time of the failure in the
// settings ("Errors" ErrorCatTime, saved at once), then the prompt
// "Categorization Error" with the count and the latest Outlook error. A
// prompt already open is left open; the summary is shown once it closed.
// Nothing after the add-in let Outlook go. lErrLine, sErrMethod and sSource only go
// into its own error record.
void HandleCatError(std::int32_t lItemCount, const std::string& sErrorCount, std::int32_t lErrNumber,
                    const std::string& sErrDescription, std::int32_t lErrLine, const std::string& sErrMethod,
                    const std::string& sSource);
// HandleCatError with the tally of a run, when it counts failed items.
void ReportCatErrors(std::int32_t lItemCount, const ErrorTally& tally, const std::string& sSource);
// The summary text of HandleCatError.
std::string CatErrorMessage(std::int32_t lItemCount, const std::string& sErrorCount, std::int32_t lErrNumber,
                            const std::string& sErrDescription);

}  // namespace qy::mActions
