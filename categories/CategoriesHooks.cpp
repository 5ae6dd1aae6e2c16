// The categories folder's hooks into the folders above it: each function
// calls what the higher folder registered, or does what its declaration says
// while nothing is registered.
#include "categories/CategoriesHooks.h"

#include "core/HuntERR31.h"
#include "core/Process.h"

namespace qy::hooks::categories {
namespace {

// A use of a part of a higher folder that is not there: the reference to it
// is not set.
template <class R>
R& Part(const std::function<R&()>& hook) {
  if (!hook) HuntERR31::RaiseObjectNotSet();
  return hook();
}

void Notify(const std::function<void()>& hook) {
  if (hook) hook();
}

}  // namespace

Hooks& Registered() {
  return P().State<Hooks>();
}

// --- The Menu Builder ----------------------------------------------------------------

bool MenuBuilderExists() {
  const auto& hook = Registered().menuBuilderExists;
  return hook && hook();
}

forms::Form& MenuBuilder() {
  return Part(Registered().menuBuilder);
}

codejock::ReportControl& MenuBuilderTree() {
  return Part(Registered().menuBuilderTree);
}

forms::Control& MenuBuilderScrollBar() {
  return Part(Registered().menuBuilderScrollBar);
}

codejock::CommandBars& MenuBuilderCommands() {
  return Part(Registered().menuBuilderCommands);
}

codejock::DockingPane& MenuBuilderPanes() {
  return Part(Registered().menuBuilderPanes);
}

void ShowCatActionsOverMenuBuilder() {
  Notify(Registered().showCatActionsOverMenuBuilder);
}

bool SaveMenuBuilderChanges(bool bVerifyMenuLevels) {
  const auto& hook = Registered().saveMenuBuilderChanges;
  return hook && hook(bVerifyMenuLevels);
}

void MenuBuilderIdleText(const std::string& sText) {
  const auto& hook = Registered().menuBuilderIdleText;
  if (hook) hook(sText);
}

void ClearMenuBuilderJump() {
  Notify(Registered().clearMenuBuilderJump);
}

codejock::ReportControl& ClipboardGrid() {
  return Part(Registered().clipboardGrid);
}

void RefreshClipboardIcons() {
  Notify(Registered().refreshClipboardIcons);
}

void EnableClipboardButtons() {
  Notify(Registered().enableClipboardButtons);
}

codejock::ReportRecordPtr NewMenuRecord(codejock::ReportRecords& xRecords, std::int32_t lIndex) {
  const auto& hook = Registered().newMenuRecord;
  if (!hook) HuntERR31::RaiseObjectNotSet();
  return hook(xRecords, lIndex);
}

void AssignIcons(const codejock::ReportRecordPtr& xRecord, std::int32_t lngChildCount) {
  const auto& hook = Registered().assignIcons;
  if (hook) hook(xRecord, lngChildCount);
}

void CountRecords(const codejock::ReportRecord& xRecord, std::int32_t& lRecordCount, std::int32_t& lMenuLevels,
                  std::int32_t lDepth) {
  const auto& hook = Registered().countRecords;
  if (hook) hook(xRecord, lRecordCount, lMenuLevels, lDepth);
}

std::string MenuBuilderCountsText() {
  const auto& hook = Registered().menuBuilderCountsText;
  return hook ? hook() : std::string();
}

bool DeleteReportSelection(codejock::ReportControl& xReport) {
  const auto& hook = Registered().deleteReportSelection;
  return hook && hook(xReport);
}

// --- The shared grid editing -----------------------------------------------------------

codejock::ReportConstraintsPtr CategoryConstraints() {
  const auto& hook = Registered().categoryConstraints;
  return hook ? hook() : nullptr;
}

void InsertConstraint(const std::string& sConstraint, codejock::ReportConstraints& Constraints, std::int32_t iIndex) {
  const auto& hook = Registered().insertConstraint;
  if (hook) hook(sConstraint, Constraints, iIndex);
}

void CopyConstraints(codejock::ReportConstraints& ToConstraints, const codejock::ReportConstraints& FromConstraints) {
  const auto& hook = Registered().copyConstraints;
  if (hook) hook(ToConstraints, FromConstraints);
}

void UpdateScrollbar(codejock::ReportControl& xReport, forms::Control& xScrollBar) {
  const auto& hook = Registered().updateScrollbar;
  if (hook) hook(xReport, xScrollBar);
}

void GetButtonRC(const codejock::ReportInplaceButton& Button, codejock::ReportControl& xReport, std::int32_t& lRow,
                 std::int32_t& lColumn) {
  const auto& hook = Registered().getButtonRC;
  if (hook) hook(Button, xReport, lRow, lColumn);
}

// --- The toolbar, the recent lists and the ribbon -------------------------------------

std::string ExplComboCriteria(const std::string& sID) {
  const auto& hook = Registered().explComboCriteria;
  if (!hook) Raise(ERR_GENERAL, "Explorer ComboBox is missing from the collection.");
  return hook(sID);
}

void AddExplorerComboBox(std::string sCaption, std::string sCriteria, std::string sNodeName,
                         const std::string& sMenuType, std::int32_t lComboType, const outlook::ExplorerPtr& olExplorer,
                         const office::CommandBarPtr& olComboBar, const std::string& sMenusFileName,
                         std::optional<bool> bExpand, std::optional<bool> bExtend, std::string& sExplComboID,
                         std::int32_t lListIndex) {
  const auto& hook = Registered().addExplorerComboBox;
  if (hook)
    hook(std::move(sCaption), std::move(sCriteria), std::move(sNodeName), sMenuType, lComboType, olExplorer, olComboBar,
         sMenusFileName, bExpand, bExtend, sExplComboID, lListIndex);
}

std::string BuildGroupString(const office::CommandBarPtr& olComboBar, const office::CommandBarComboBoxPtr& oComboBox) {
  const auto& hook = Registered().buildGroupString;
  return hook ? hook(olComboBar, oComboBox) : std::string();
}

void ReApplySearch(const outlook::ExplorerPtr& olExplorer) {
  const auto& hook = Registered().reApplySearch;
  if (hook) hook(olExplorer);
}

void SaveRecentCategorization(const std::string& sCategories, const outlook::ExplorerPtr& olExplorer,
                              const std::string& sSource) {
  const auto& hook = Registered().saveRecentCategorization;
  if (hook) hook(sCategories, olExplorer, sSource);
}

void ApplyExplorerBar(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar,
                      std::int32_t ApplyComboType) {
  const auto& hook = Registered().applyExplorerBar;
  if (hook) hook(olExplorer, olComboBar, ApplyComboType);
}

void AddInstantSearchString(const outlook::ExplorerPtr& olExplorer, std::string& sSearchString,
                            std::int32_t lRibbonItemDropDownIndex, bool bShiftKey) {
  const auto& hook = Registered().addInstantSearchString;
  if (hook) hook(olExplorer, sSearchString, lRibbonItemDropDownIndex, bShiftKey);
}

void AddTaglocitySearchString(const outlook::ExplorerPtr& olExplorer, std::string& sSearchString,
                              std::int32_t lRibbonItemDropDownIndex, bool bShiftKey) {
  const auto& hook = Registered().addTaglocitySearchString;
  if (hook) hook(olExplorer, sSearchString, lRibbonItemDropDownIndex, bShiftKey);
}

std::string BuildRibbonQueryString(const std::string& sNodeName, const std::string& sCriteria,
                                   const std::string& sMenuType, std::int32_t lListIndex, std::int32_t lComboType) {
  const auto& hook = Registered().buildRibbonQueryString;
  return hook ? hook(sNodeName, sCriteria, sMenuType, lListIndex, lComboType) : std::string();
}

void InvalidateRibbons(const std::string& sControlID, std::int32_t lRibbonType) {
  const auto& hook = Registered().invalidateRibbons;
  if (hook) hook(sControlID, lRibbonType);
}

void SetCommandBarsIconSize(codejock::CommandBars& xCommandBars, std::int32_t lIconSize) {
  const auto& hook = Registered().setCommandBarsIconSize;
  if (hook) hook(xCommandBars, lIconSize);
}

void ShowContextPopup(codejock::CommandBars& oCommandBars, std::int32_t lActionID) {
  const auto& hook = Registered().showContextPopup;
  if (hook) hook(oCommandBars, lActionID);
}

// --- The theme manager -----------------------------------------------------------------

void UpdateCATheme() {
  const auto& hook = Registered().updateCATheme;
  if (hook) hook();
}

// --- The add-in's registries -----------------------------------------------------------

void AddItemEvent(const outlook::ItemPtr& oItem, std::int32_t lActionSetting) {
  const auto& hook = Registered().addItemEvent;
  if (hook) hook(oItem, lActionSetting);
}

void KillAddItemEvent(const std::string& sAddItemEventKey, const std::shared_ptr<qyAddItem>& objAddItem) {
  const auto& hook = Registered().killAddItemEvent;
  if (hook) hook(sAddItemEventKey, objAddItem);
}

std::string ParentName(const outlook::ItemPtr& oItem) {
  const auto& hook = Registered().parentName;
  return hook ? hook(oItem) : std::string();
}

SaveCloseMark::SaveCloseMark() {
  const auto& hook = Registered().saveClose;
  if (!hook) return;
  hook(true);
  bMarked_ = true;
}

SaveCloseMark::~SaveCloseMark() {
  if (!bMarked_) return;
  // Taken away through the hook registered now: the hooks are replaced only
  // when the add-in connects anew.
  const auto& hook = Registered().saveClose;
  if (hook) hook(false);
}

SaveCloseMark MarkSaveClose() {
  return {};
}

}  // namespace qy::hooks::categories
