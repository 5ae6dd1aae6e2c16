// What the categories folder asks of the folders above it: the Menu Builder
// (builder/), the shared grid editing and choice lists (editor/), the
// toolbar's combo boxes, the recent lists and the ribbon (menus/), the theme
// manager (settings_ui/) and the add-in's registries of new items and item
// windows (addin/). Each call goes through a hook that the higher folder
// fills in when the add-in connects (InstallFrom<Folder>, called by the
// add-in's InstallCoreHooks); the hooks live in the process state, so a fresh
// process (a folder's own tests) starts with none. Every function below says
// what it does while its hook is not set.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/AddInHooks.h"
#include "platform/codejock/CommandBars.h"
#include "platform/codejock/DockingPane.h"
#include "platform/codejock/ReportControl.h"
#include "platform/forms/Form.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy {
class qyAddItem;
}  // namespace qy

namespace qy::hooks::categories {

struct Hooks {
  // --- The queries (query/) -------------------------------------------------------------
  // mQueries.BuildGroupString.
  std::function<std::string(const office::CommandBarPtr&, const office::CommandBarComboBoxPtr&)> buildGroupString;
  // mQueries.ReApplySearch.
  std::function<void(const outlook::ExplorerPtr&)> reApplySearch;

  // --- The Menu Builder (builder/) -----------------------------------------------
  // frmReport.Exists: whether the Menu Builder window has its instance.
  std::function<bool()> menuBuilderExists;
  // frmReport: the Menu Builder window, its one instance (made on first use).
  std::function<forms::Form&()> menuBuilder;
  // frmReport.Report: the Menu Builder's tree.
  std::function<codejock::ReportControl&()> menuBuilderTree;
  // frmReport.ScrollBarVert: the tree's separate scroll bar.
  std::function<forms::Control&()> menuBuilderScrollBar;
  // frmReport.CommandBars: the Menu Builder's commands.
  std::function<codejock::CommandBars&()> menuBuilderCommands;
  // frmReport.DockingPaneManager: the Editor and Clipboard panes.
  std::function<codejock::DockingPane&()> menuBuilderPanes;
  // frmReport.ShowCatActions.
  std::function<void()> showCatActionsOverMenuBuilder;
  // frmReport.SaveChanges(bVerifyMenuLevels).
  std::function<bool(bool)> saveMenuBuilderChanges;
  // frmReport.IdleText = sText.
  std::function<void(const std::string&)> menuBuilderIdleText;
  // The Menu Builder's state: MB.goEditMenuRootPopup = Nothing,
  // MB.gbJump = False.
  std::function<void()> clearMenuBuilderJump;
  // frmClipboard.Clipboard: the Clipboard pane's grid.
  std::function<codejock::ReportControl&()> clipboardGrid;
  // frmClipboard.RefreshIcons.
  std::function<void()> refreshClipboardIcons;
  // frmClipboard.EnableClipboardButtons.
  std::function<void()> enableClipboardButtons;
  // mReport.NewMenuRecord.
  std::function<codejock::ReportRecordPtr(codejock::ReportRecords&, std::int32_t)> newMenuRecord;
  // mReport.AssignIcons.
  std::function<void(const codejock::ReportRecordPtr&, std::int32_t)> assignIcons;
  // mReport.CountRecords.
  std::function<void(const codejock::ReportRecord&, std::int32_t&, std::int32_t&, std::int32_t)> countRecords;
  // mReport.GetIdleText.
  std::function<std::string()> menuBuilderCountsText;
  // mClipboard.DeleteReportSelection.
  std::function<bool(codejock::ReportControl&)> deleteReportSelection;

  // --- The shared grid editing (editor/) ------------------------------------------
  // mConstraints.CategoryConstraints.
  std::function<codejock::ReportConstraintsPtr()> categoryConstraints;
  // mConstraints.InsertConstraint.
  std::function<void(const std::string&, codejock::ReportConstraints&, std::int32_t)> insertConstraint;
  // mConstraints.CopyConstraints.
  std::function<void(codejock::ReportConstraints&, const codejock::ReportConstraints&)> copyConstraints;
  // mEvents.UpdateScrollbar.
  std::function<void(codejock::ReportControl&, forms::Control&)> updateScrollbar;
  // mEvents.GetButtonRC.
  std::function<void(const codejock::ReportInplaceButton&, codejock::ReportControl&, std::int32_t&, std::int32_t&)>
      getButtonRC;

  // --- The toolbar, the recent lists and the ribbon (menus/) ------------------------
  // mSinkCombo.GetExplCombo(sID).Criteria.
  std::function<std::string(const std::string&)> explComboCriteria;
  // mSinkCombo.AddExplorerComboBox.
  std::function<void(std::string, std::string, std::string, const std::string&, std::int32_t,
                     const outlook::ExplorerPtr&, const office::CommandBarPtr&, const std::string&, std::optional<bool>,
                     std::optional<bool>, std::string&, std::int32_t)>
      addExplorerComboBox;
  // mComboDoc.SaveRecentCategorization.
  std::function<void(const std::string&, const outlook::ExplorerPtr&, const std::string&)> saveRecentCategorization;
  // mExplorerBar.ApplyExplorerBar.
  std::function<void(const outlook::ExplorerPtr&, const office::CommandBarPtr&, std::int32_t)> applyExplorerBar;
  // mExplorerBar.AddInstantSearchString.
  std::function<void(const outlook::ExplorerPtr&, std::string&, std::int32_t, bool)> addInstantSearchString;
  // mExplorerBar.AddTaglocitySearchString.
  std::function<void(const outlook::ExplorerPtr&, std::string&, std::int32_t, bool)> addTaglocitySearchString;
  // mRibbonBar.BuildRibbonQueryString.
  std::function<std::string(const std::string&, const std::string&, const std::string&, std::int32_t, std::int32_t)>
      buildRibbonQueryString;
  // mRibbonBar.InvalidateRibbons.
  std::function<void(const std::string&, std::int32_t)> invalidateRibbons;
  // CBar.SetCommandBarsIconSize.
  std::function<void(codejock::CommandBars&, std::int32_t)> setCommandBarsIconSize;
  // CBar.ShowContextPopup.
  std::function<void(codejock::CommandBars&, std::int32_t)> showContextPopup;

  // --- The theme manager (settings_ui/) ---------------------------------------------
  // mThemes.UpdateCATheme.
  std::function<void()> updateCATheme;

  // --- The add-in's registries (addin/) ---------------------------------------------
  // mEvents.AddItemEvent (the pending new items).
  std::function<void(const outlook::ItemPtr&, std::int32_t)> addItemEvent;
  // mEvents.KillAddItemEvent.
  std::function<void(const std::string&, const std::shared_ptr<qyAddItem>&)> killAddItemEvent;
  // mSinkInsp.ParentName (the item windows).
  std::function<std::string(const outlook::ItemPtr&)> parentName;
  // mSinkInsp.SaveClose: the mark held while the add-in's own save closes an
  // item window, set (true) and taken away again (false), one pair a mark.
  std::function<void(bool)> saveClose;
};

// The hooks of the running process.
Hooks& Registered();

// What each higher folder answers, filled in by a file of that folder
// (<folder>/HooksForCategories.cpp); the add-in calls them when it connects,
// bottom-up.
void InstallFromQuery();
void InstallFromMenus();
void InstallFromEditor();
void InstallFromBuilder();
void InstallFromSettingsUi();
void InstallFromAddIn();

// --- The queries -----------------------------------------------------------------------
// The query of a group box on the toolbar (", " + each leaf's criteria for a
// category box). Not registered: "" (the group adds nothing).
std::string BuildGroupString(const office::CommandBarPtr& olComboBar, const office::CommandBarComboBoxPtr& oComboBox);
// Outlook 2007: the main window's search runs again over the changed view.
// Not registered: nothing runs.
void ReApplySearch(const outlook::ExplorerPtr& olExplorer);

// --- The Menu Builder ------------------------------------------------------------------
// Not registered, there is no Menu Builder: it has no instance, a use of its
// window or of one of its parts fails with 91 (Object variable not set), and
// each of the others does nothing or answers the neutral value it names.

// Whether the Menu Builder window has its instance. Not registered: false.
bool MenuBuilderExists();
// The Menu Builder window (made on first use), its tree, the tree's scroll
// bar, its command set and its docking panes. Not registered: 91.
forms::Form& MenuBuilder();
codejock::ReportControl& MenuBuilderTree();
forms::Control& MenuBuilderScrollBar();
codejock::CommandBars& MenuBuilderCommands();
codejock::DockingPane& MenuBuilderPanes();
// The Category Actions window shown again over the Menu Builder a moment
// later. Not registered: nothing.
void ShowCatActionsOverMenuBuilder();
// Saves the tree and rebuilds the menus; false when the user declined. Not
// registered: nothing is saved, false.
bool SaveMenuBuilderChanges(bool bVerifyMenuLevels);
// Shows the status bar's idle text. Not registered: nothing.
void MenuBuilderIdleText(const std::string& sText);
// The Menu Builder re-opens no toolbar menu when it closes. Not registered:
// nothing.
void ClearMenuBuilderJump();
// The Clipboard pane's grid. Not registered: 91.
codejock::ReportControl& ClipboardGrid();
// The Clipboard rows' icons drawn again; the paste commands updated. Not
// registered: nothing.
void RefreshClipboardIcons();
void EnableClipboardButtons();
// A new row of the nine menu columns appended to xRecords (or inserted at
// lIndex when it is 0 or more). Not registered: 91, no row of the Menu
// Builder's kind can be made.
codejock::ReportRecordPtr NewMenuRecord(codejock::ReportRecords& xRecords, std::int32_t lIndex = -1);
// The row's Item and Type icons from its type and children. Not registered:
// nothing.
void AssignIcons(const codejock::ReportRecordPtr& xRecord, std::int32_t lngChildCount);
// Adds the rows below xRecord to lRecordCount and raises lMenuLevels to the
// deepest level. Not registered: both counts stay.
void CountRecords(const codejock::ReportRecord& xRecord, std::int32_t& lRecordCount, std::int32_t& lMenuLevels,
                  std::int32_t lDepth);
// The status bar's idle text with the tree's counts. Not registered: "".
std::string MenuBuilderCountsText();
// Deletes the selected rows of a grid of rows (with their children); false
// when nothing was selected. Not registered: nothing is deleted, false.
bool DeleteReportSelection(codejock::ReportControl& xReport);

// --- The shared grid editing -----------------------------------------------------------
// The Menu Builder's shared category list. Not registered: nullptr, as before
// the Menu Builder's tree binds it.
codejock::ReportConstraintsPtr CategoryConstraints();
// Inserts sConstraint at the position iIndex (1 to Count + 1). Not
// registered: the list stays as it is.
void InsertConstraint(const std::string& sConstraint, codejock::ReportConstraints& Constraints, std::int32_t iIndex);
// Makes ToConstraints a copy of FromConstraints. Not registered: the list
// stays as it is.
void CopyConstraints(codejock::ReportConstraints& ToConstraints, const codejock::ReportConstraints& FromConstraints);
// Outlook 2013 and later: shows the grid's separate scroll bar exactly when
// its rows do not all fit. Not registered: the scroll bar stays as it is.
void UpdateScrollbar(codejock::ReportControl& xReport, forms::Control& xScrollBar);
// The row and column of a pressed in-place button. Not registered: lRow and
// lColumn stay as they are.
void GetButtonRC(const codejock::ReportInplaceButton& Button, codejock::ReportControl& xReport, std::int32_t& lRow,
                 std::int32_t& lColumn);

// --- The toolbar, the recent lists and the ribbon -------------------------------------
// The criteria of the toolbar combo box with this Tag. Not registered, there
// is no combo box: fails as a box missing from the registry does (ERR_GENERAL
// "Explorer ComboBox is missing from the collection.").
std::string ExplComboCriteria(const std::string& sID);
// A temporary combo box for one criterion on the main window's toolbar.
// Not registered: no box is added and sExplComboID stays as it is.
void AddExplorerComboBox(std::string sCaption, std::string sCriteria, std::string sNodeName,
                         const std::string& sMenuType, std::int32_t lComboType, const outlook::ExplorerPtr& olExplorer,
                         const office::CommandBarPtr& olComboBar, const std::string& sMenusFileName,
                         std::optional<bool> bExpand, std::optional<bool> bExtend, std::string& sExplComboID,
                         std::int32_t lListIndex);
// Keeps a categorization in the recent lists. Not registered: there are no
// recent lists, nothing is kept.
void SaveRecentCategorization(const std::string& sCategories, const outlook::ExplorerPtr& olExplorer,
                              const std::string& sSource);
// Applies the toolbar's boxes of the type (1 filter, 2 search). Not
// registered: nothing is applied.
void ApplyExplorerBar(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar,
                      std::int32_t ApplyComboType);
// Sends a query to the main window's Instant Search box, or to Taglocity's.
// Not registered: nothing is sent.
void AddInstantSearchString(const outlook::ExplorerPtr& olExplorer, std::string& sSearchString,
                            std::int32_t lRibbonItemDropDownIndex, bool bShiftKey);
void AddTaglocitySearchString(const outlook::ExplorerPtr& olExplorer, std::string& sSearchString,
                              std::int32_t lRibbonItemDropDownIndex, bool bShiftKey);
// The query text of one criterion for the search engine in use. Not
// registered: "".
std::string BuildRibbonQueryString(const std::string& sNodeName, const std::string& sCriteria,
                                   const std::string& sMenuType, std::int32_t lListIndex, std::int32_t lComboType);
// Asks Office to query ribbon controls again. Not registered: there is no
// ribbon kept, nothing to ask.
void InvalidateRibbons(const std::string& sControlID, std::int32_t lRibbonType);
// One icon size for the options, every bar and every control at any depth
// of a window's command bars. Not registered: the bars keep their sizes.
void SetCommandBarsIconSize(codejock::CommandBars& xCommandBars, std::int32_t lIconSize);
// Shows copies of the menu bar's popup lActionID as a context menu in half
// the form icon size (ERR_SAVE_ONLY "The context menu was not found" for an
// id the menu bar does not hold). Not registered: no context menu shows.
void ShowContextPopup(codejock::CommandBars& oCommandBars, std::int32_t lActionID);

// --- The theme manager -----------------------------------------------------------------
// Puts the Menu Builder's stored theme and font choices on the loaded
// Category Actions window. Not registered: the window keeps the look it was
// made with.
void UpdateCATheme();

// --- The add-in's registries -----------------------------------------------------------
// One arrival of a new item, held as a pending qyAddItem until its work is
// done. Not registered: there is no registry of arrivals; nothing happens.
void AddItemEvent(const outlook::ItemPtr& oItem, std::int32_t lActionSetting);
// A pending object's removal of itself from the registry. Not registered:
// no registry holds it; nothing to remove.
void KillAddItemEvent(const std::string& sAddItemEventKey, const std::shared_ptr<qyAddItem>& objAddItem);
// The name of the item's folder, or "". Not registered: "".
std::string ParentName(const outlook::ItemPtr& oItem);
// Marks, for as long as it is held, that the add-in's own save is closing an
// item window: the window's close-time work then records no undo step and no
// recent categorization. Held on the stack, a mark allocates nothing (every
// save of a long run makes one). Not registered: there are no item-window
// wrappers to tell; nothing is marked (Marked() is false).
class SaveCloseMark {
public:
  SaveCloseMark();
  ~SaveCloseMark();
  SaveCloseMark(const SaveCloseMark&) = delete;
  SaveCloseMark& operator=(const SaveCloseMark&) = delete;
  bool Marked() const { return bMarked_; }

private:
  bool bMarked_ = false;
};
SaveCloseMark MarkSaveClose();

}  // namespace qy::hooks::categories
