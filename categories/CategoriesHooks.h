// What the categories folder asks of the areas above it: one view per area
// (core/Views.h), each answered by its area's one answer, which the add-in's
// InstallCoreHooks registers. Each view's own bodies are what happens while
// its area has not registered (a fresh process, a folder's own tests).
#pragma once
#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "core/AddInHooks.h"
#include "core/HuntERR31.h"
#include "core/Views.h"
#include "platform/codejock/CommandBars.h"
#include "platform/codejock/DockingPane.h"
#include "platform/codejock/ReportControl.h"
#include "platform/forms/Form.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy {
class qyAddItem;

// What the folders below the toolbar code use of the wrapper of one toolbar combo box (ExplCombo).
class QueryCombo {
public:
  virtual ~QueryCombo() = default;
  // The criteria ("Received.On.03/07/2012", a category string, ...), the menus file the entry came from
  // ("Standard", "Custom" or a path), the ComboBox element (null while no control is bound); Combo binds the
  // control (a bound one only has its element written again) and passes failures on.
  virtual const std::string& Criteria() const = 0;
  virtual void Criteria(const std::string& sCriteria) = 0;
  virtual const std::string& MenusFileName() const = 0;
  virtual pugi::xml_node ComboElement() const = 0;
  virtual void Combo(const office::CommandBarComboBoxPtr& objCombo) = 0;
};

using QueryComboPtr = std::shared_ptr<QueryCombo>;

}  // namespace qy

namespace qy::hooks::categories {

using codejock::ReportControl, codejock::ReportConstraints, codejock::ReportRecordPtr, office::CommandBarPtr;

// The query builders (query/). Not registered: a group box adds nothing.
class QueryView {
public:
  virtual ~QueryView() = default;
  // mQueries.BuildGroupString: ", " + each leaf's criteria for a category box.
  virtual std::string BuildGroupString(const CommandBarPtr&, const office::CommandBarComboBoxPtr&) { return ""; }
};

// The Menu Builder window (frmReport): the form (owner of the dialogs over
// it), its tree grid and scroll bar, its commands and panes, the Save
// command's action (nullptr without one), the status bar, the opening tick,
// the idle text, the focus; its Category Actions window, its save of the
// changes (false: declined).
class MenuBuilderWindow {
public:
  virtual ~MenuBuilderWindow() = default;
  virtual forms::Form& Window() = 0;
  virtual ReportControl& TreeGrid() = 0;
  virtual forms::Control& TreeScrollBar() = 0;
  virtual codejock::CommandBarActionPtr SaveAction() = 0;
  virtual forms::StatusBar& Status() = 0;
  virtual forms::Timer& ShowTick() = 0;
  virtual void IdleText(const std::string& sText) = 0;
  virtual void ReportHasFocus() = 0;
  virtual codejock::CommandBars& Commands() = 0;
  virtual codejock::DockingPane& Panes() = 0;
  virtual void ShowCatActions() = 0;
  virtual bool SaveChanges(bool bVerifyMenuLevels) = 0;
};

// The Menu Builder's Clipboard pane (frmClipboard): the form, its grid and
// scroll bar, the focus, the paste commands that follow its rows, its icons.
class MenuClipboardPane {
public:
  virtual ~MenuClipboardPane() = default;
  virtual forms::Form& Window() = 0;
  virtual ReportControl& ClipboardGrid() = 0;
  virtual forms::Control& ClipboardScrollBar() = 0;
  virtual void ClipboardHasFocus() = 0;
  virtual void EnableClipboardButtons() = 0;
  virtual void RefreshIcons() = 0;
};

// The Menu Builder (builder/), with what core asks of it. Not registered,
// there is none: no instance, a use of its window, pane, one of their parts
// or of a new row fails with 91 (Object variable not set), the others do
// nothing and answer false or "".
class MenuBuilderView : public core::MenuBuilderView {
public:
  // frmReport.Exists; the window and the Clipboard pane (frmClipboard), made
  // on first use.
  virtual bool Exists() { return false; }
  virtual MenuBuilderWindow& Report() { return views::NotSet<MenuBuilderWindow>(); }
  virtual MenuClipboardPane& Clipboard() { return views::NotSet<MenuClipboardPane>(); }
  // The tree's next row expansion marked as the code's own (gbSkipRowExpanded).
  virtual void SkipRowExpanded(bool /*bSkip*/) {}
  // mReport: a new row (appended, or at lIndex from 0), a row's icons, the
  // counts below a row (the counts stay), GetIdleText;
  // mClipboard.DeleteReportSelection (false: nothing selected).
  virtual ReportRecordPtr NewMenuRecord(codejock::ReportRecords&, std::int32_t = -1) {
    return views::NotSet<ReportRecordPtr>();
  }
  virtual void AssignIcons(const ReportRecordPtr&, std::int32_t /*lngChildCount*/) {}
  virtual void CountRecords(const codejock::ReportRecord&, std::int32_t&, std::int32_t&, std::int32_t /*lDepth*/) {}
  virtual std::string GetIdleText() { return ""; }
  virtual bool DeleteReportSelection(ReportControl&) { return false; }
};

// The shared grid editing (editor/). Not registered: no shared category list
// (nullptr, as before the Menu Builder's tree binds it); the lists, scroll
// bars and the row and column stay as they are.
class EditorView {
public:
  virtual ~EditorView() = default;
  // mConstraints: the Menu Builder's list, an entry inserted at iIndex (1 to
  // Count + 1), a list made a copy of another (to, from).
  virtual codejock::ReportConstraintsPtr CategoryConstraints() { return nullptr; }
  virtual void InsertConstraint(const std::string&, ReportConstraints&, std::int32_t /*iIndex*/) {}
  virtual void CopyConstraints(ReportConstraints&, const ReportConstraints&) {}
  // mEvents: the grid's separate scroll bar shown exactly when its rows do
  // not all fit (Outlook 2013 and later); a pressed in-place button's cell.
  virtual void UpdateScrollbar(ReportControl&, forms::Control&) {}
  virtual void GetButtonRC(const codejock::ReportInplaceButton&, ReportControl&, std::int32_t&, std::int32_t&) {}
};

// The toolbar, the recent lists and the ribbon (menus/). Not registered: a
// box's criteria fails as a box missing from the registry does; nothing is
// kept or asked of the ribbon, the bars keep their icon sizes, no context
// menu shows.
class MenusView {
public:
  virtual ~MenusView() = default;
  // mSinkCombo.GetExplCombo: the wrapper of the toolbar's box of a Tag; one without a wrapper fails as a missing one.
  virtual QueryComboPtr GetExplCombo(const std::string&) {
    Raise(ERR_GENERAL, "Explorer ComboBox is missing from the collection.");
  }
  // mComboDoc.SaveRecentCategorization, mRibbonBar.InvalidateRibbons.
  virtual void SaveRecentCategorization(const std::string&, const outlook::ExplorerPtr&, const std::string&) {}
  virtual void InvalidateRibbons(const std::string& /*sControlID*/, std::int32_t /*lRibbonType*/) {}
  // CBar: one icon size at any depth; a menu bar popup as a context menu.
  virtual void SetCommandBarsIconSize(codejock::CommandBars&, std::int32_t /*lIconSize*/) {}
  virtual void ShowContextPopup(codejock::CommandBars&, std::int32_t /*lActionID*/) {}
};

// The settings area (settings_ui/HooksForBuilder.cpp answers it and the views above that build on it): the Menu
// Builder's theme choices put on the Category Actions window (mThemesApply). Not registered: the window keeps the
// look it was made with.
class SettingsUiView {
public:
  virtual ~SettingsUiView() = default;
  virtual void UpdateCATheme() {}
};

// The add-in's registries of new items and item windows (addin/), with what
// core asks of the add-in. Not registered: no registry of arrivals (nothing
// to add or remove), no folder name (""), no item-window wrapper to tell (no
// mark is held).
class AddInView : public mainwin::AddInView {
public:
  // mEvents: an arrival held as a pending qyAddItem; its removal of itself.
  virtual void AddItemEvent(const outlook::ItemPtr&, std::int32_t /*lActionSetting*/) {}
  virtual void KillAddItemEvent(const std::string&, const std::shared_ptr<qyAddItem>&) {}
  // mSinkInsp.ParentName; the mark of the add-in's own save closing an item
  // window (true: held, to be released once).
  virtual std::string ParentName(const outlook::ItemPtr&) { return ""; }
  virtual bool HoldSaveClose() { return false; }
  virtual void ReleaseSaveClose() {}
};

// Marks, while held, that the add-in's own save is closing an item window:
// its close-time work then records no undo step and no recent
// categorization. Held on the stack, a mark allocates nothing.
class SaveCloseMark {
public:
  SaveCloseMark() : bMarked_(views::Of<AddInView>().HoldSaveClose()) {}
  ~SaveCloseMark() {
    if (bMarked_) views::Of<AddInView>().ReleaseSaveClose();
  }
  SaveCloseMark(const SaveCloseMark&) = delete;
  SaveCloseMark& operator=(const SaveCloseMark&) = delete;
  bool Marked() const { return bMarked_; }

private:
  bool bMarked_;
};

inline QueryView& Query() {
  return views::Of<QueryView>();
}
inline MenuBuilderView& MenuBuilder() {
  return views::Of<MenuBuilderView>();
}
inline EditorView& Editor() {
  return views::Of<EditorView>();
}
inline MenusView& Menus() {
  return views::Of<MenusView>();
}
inline SettingsUiView& SettingsUi() {
  return views::Of<SettingsUiView>();
}
inline AddInView& AddIn() {
  return views::Of<AddInView>();
}
inline SaveCloseMark MarkSaveClose() {
  return {};
}

}  // namespace qy::hooks::categories
