// What the folders ask of the areas above them: one view per area (query/,
// menus/, editor/, builder/, settings_ui/, addin/), handed out by its
// accessor (hooks::MenuBuilder(), ...). Each area answers its view with one
// object (<area>/CallsUpAnswer.cpp), registered when the add-in connects
// (hooks::InstallAll); the view's own bodies are what happens until then (a
// folder's own tests, a fresh process). scripts/measure-hooks --list names
// the folders that ask each member.
#pragma once
#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "core/HuntERR31.h"
#include "core/Views.h"
#include "platform/Fonts.h"
#include "platform/codejock/CommandBars.h"
#include "platform/codejock/DockingPane.h"
#include "platform/codejock/ReportControl.h"
#include "platform/forms/Form.h"
#include "platform/forms/Types.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/OutlookTypes.h"
#include "platform/win/Types.h"

namespace qy {
class frmCategories;
class qyAddItem;
class MainWindow;  // core/MainWindows.h
using MainWindowPtr = std::shared_ptr<MainWindow>;

// A font object: face name and size in points.
struct StdFont {
  std::string Name;
  float Size = 0;
};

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

namespace qy::hooks {

using codejock::ReportControl, codejock::ReportConstraints, codejock::ReportRecordPtr, codejock::ReportRecords;
using office::CommandBarPtr, outlook::ExplorerPtr, outlook::InspectorPtr, outlook::ItemPtr;

// The query builders. Not registered: a group box adds nothing.
class QueryView {
public:
  virtual ~QueryView() = default;
  // mQueries.BuildGroupString, ", " + each leaf's criteria for a category box.
  virtual std::string BuildGroupString(const CommandBarPtr&, const office::CommandBarComboBoxPtr&) { return ""; }
};

// The toolbars, the recent lists and the ribbon. Not registered: a box's
// wrapper fails as a box missing from the registry does; no combo boxes,
// stored sets, recent searches or menu documents; nothing is kept, added,
// applied or asked of the ribbon; the bars keep their icon sizes, no context
// menu shows.
class MenusView {
public:
  virtual ~MenusView() = default;
  // mSinkCombo.GetExplCombo, the wrapper of the toolbar's box of a Tag.
  virtual QueryComboPtr GetExplCombo(const std::string&) {
    Raise(ERR_GENERAL, "Explorer ComboBox is missing from the collection.");
  }
  // mComboDoc.SaveRecentCategorization, mRibbonBar.InvalidateRibbons; CBar: one icon size at any
  // depth, a menu bar popup as a context menu.
  virtual void SaveRecentCategorization(const std::string&, const ExplorerPtr&, const std::string&) {}
  virtual void InvalidateRibbons(const std::string& /*sControlID*/, std::int32_t /*lRibbonType*/) {}
  virtual void SetCommandBarsIconSize(codejock::CommandBars&, std::int32_t /*lIconSize*/) {}
  virtual void ShowContextPopup(codejock::CommandBars&, std::int32_t /*lActionID*/) {}
  // The toolbar's combo boxes (mSinkCombo): a box's width; a box of the query code's own (node
  // "Node.Custom", no menus file) handles its errors; sExplComboID stays while none is added.
  virtual void SetComboWidth(const office::CommandBarComboBoxPtr&) {}
  virtual void AddExplorerComboBox(std::string /*sCaption*/, std::string /*sCriteria*/,
                                   const std::string& /*sMenuType*/, std::int32_t, const ExplorerPtr&,
                                   const CommandBarPtr&, std::string& /*sExplComboID*/, std::int32_t /*lListIndex*/) {}
  // The toolbar's sets (mExplorerBar) of a type (1 the view's filter, 2 the search): store them, store and
  // apply them, restore the scope's sets (bSearchCombosAdded: search boxes came back).
  virtual void SaveExplorerBar(const ExplorerPtr&, const CommandBarPtr&, std::int32_t) {}
  virtual void ApplyExplorerBar(const ExplorerPtr&, const CommandBarPtr&, std::int32_t) {}
  virtual void GetExplorerBar(const ExplorerPtr&, const CommandBarPtr&, std::int32_t, bool& bSearchCombosAdded) {
    bSearchCombosAdded = false;
  }
  // mComboDoc.SaveRecentSearch, a text sent to a search engine kept as a recent search (never fails); the
  // menu documents (mComboDoc.GetMenuDoc, mFiles.GetMenuElement), null while there are none.
  virtual void SaveRecentSearch(const std::string& /*sSearchString*/, const std::string& /*sSource*/) {}
  virtual XmlDocPtr GetMenuDoc(std::string) { return nullptr; }
  virtual pugi::xml_node GetMenuElement(const XmlDocPtr&, const std::string&) { return {}; }
};

// The Category Editor and the shared grid editing. Not registered: no shared
// category list (nullptr, as before the Menu Builder's tree binds it); the
// lists, scroll bars and the row and column stay as they are; no editor to
// open.
class EditorView {
public:
  virtual ~EditorView() = default;
  // mConstraints, the Menu Builder's list, an entry inserted at iIndex (1 to Count + 1), a list made a
  // copy of another (to, from); mEvents, the grid's separate scroll bar shown exactly when its rows do not all fit
  // (Outlook 2013 and later), a pressed in-place button's cell.
  virtual codejock::ReportConstraintsPtr CategoryConstraints() { return nullptr; }
  virtual void InsertConstraint(const std::string&, ReportConstraints&, std::int32_t /*iIndex*/) {}
  virtual void CopyConstraints(ReportConstraints&, const ReportConstraints&) {}
  virtual void UpdateScrollbar(ReportControl&, forms::Control&) {}
  virtual void GetButtonRC(const codejock::ReportInplaceButton&, ReportControl&, std::int32_t&, std::int32_t&) {}
  // mCategories.LoadCategoryEditor, opens or refreshes a main window's editor; failures pass on.
  virtual void LoadCategoryEditor(const ExplorerPtr&, bool /*bForceLoad*/) {}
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

// The Menu Builder (frmReport, mReport, mClipboard). Not registered, there is
// none: not loaded, loading, closing, sorting or changed; no window (0,
// nullptr), file or idle text (""); a use of its window, pane, one of their
// parts or of a new row fails with 91 (Object variable not set); naming or
// saving a new menus file fails and says so; the rest does nothing.
class MenuBuilderView {
public:
  virtual ~MenuBuilderView() = default;
  // Its flags (gbReportLoaded, gbReportLoading, gbReportClosing, gbChanges,
  // gbStatusProgressBar, gbReportSorting) and the writes of them the folders below make; the next row expansion
  // of the tree marked as the code's own (gbSkipRowExpanded).
  virtual bool Loaded() { return false; }
  virtual bool Loading() { return false; }
  virtual bool Closing() { return false; }
  virtual void EndClosing() {}
  virtual bool Changed() { return false; }
  virtual void MarkChanged() {}
  virtual bool StatusProgress() { return false; }
  virtual bool Sorting() { return false; }
  virtual void SkipRowExpanded(bool /*bSkip*/) {}
  // While it is loaded: frmReport.Enabled := True and its handle (0: none), its list of good files, the
  // menus file names, its Save command enabled, its panes laid out; a new menus file, its free name as
  // gsMenusFileName (mFiles.CreateNewFileName), then mReport.SaveReport (gbNewMenusFile: the generated entries).
  virtual platform::HWND EnableWindow() { return 0; }
  virtual std::string LastGoodReportLoadFileName() { return ""; }
  virtual void RemoveLastGoodReportLoadFileName(const std::string& /*sFileName*/) {}
  virtual std::string CurrentComboBarMenusFileName() { return ""; }
  virtual std::string MenusReloadingFileName() { return ""; }
  virtual void EnableSave() {}
  virtual void LayoutPanes() {}
  virtual void CreateNewFileName() {
    HuntERR31::Check(false, ERR_GENERAL, "A new menu file cannot be created: the Menu Builder is not available.");
  }
  virtual void SaveReport(bool /*bUpdateOldDoc*/) {
    HuntERR31::Check(false, ERR_GENERAL, "A new menu file cannot be created: the Menu Builder is not available.");
  }
  // frmReport.Exists; the window and the Clipboard pane, made on first use; mReport, a new row
  // (appended, or at lIndex from 0), a row's icons, the counts below a row (the counts stay), GetIdleText;
  // mClipboard.DeleteReportSelection (false: nothing selected).
  virtual bool Exists() { return false; }
  virtual MenuBuilderWindow& Report() { return views::NotSet<MenuBuilderWindow>(); }
  virtual MenuClipboardPane& Clipboard() { return views::NotSet<MenuClipboardPane>(); }
  virtual ReportRecordPtr NewMenuRecord(ReportRecords&, std::int32_t = -1) { return views::NotSet<ReportRecordPtr>(); }
  virtual void AssignIcons(const ReportRecordPtr&, std::int32_t /*lngChildCount*/) {}
  virtual void CountRecords(const codejock::ReportRecord&, std::int32_t&, std::int32_t&, std::int32_t /*lDepth*/) {}
  virtual std::string GetIdleText() { return ""; }
  virtual bool DeleteReportSelection(ReportControl&) { return false; }
  // The window's progress bar, its hWnd while visible and its status bar, while the window exists.
  virtual void Progress(double) {}
  virtual platform::HWND VisibleWindow() { return 0; }
  virtual codejock::StatusBar* StatusBar() { return nullptr; }
  // mClipboard's row operations, mEditor.LoadEditor.
  virtual void CleanItems(ReportRecords&, std::int32_t, std::int32_t) {}
  virtual void FocusActiveReport() {}
  virtual void LoadEditor() {}
};

// The settings windows and the theme choices put on whole windows
// (mThemesApply). Not registered: nothing is shown, the windows keep the
// look they were made with and the choices what they hold.
class SettingsUiView {
public:
  virtual ~SettingsUiView() = default;
  // The Menu Builder's theme choices put on the Category Actions window.
  virtual void UpdateCATheme() {}
  // The options dialog (shown modal; disabled during a menu build started from it), the about box, the
  // layout dialog and a new update check; the main window the layout dialog will show (frmLayouts.Explorer).
  virtual void ShowOptions() {}
  virtual void DisableOptions() {}
  virtual void ShowAbout() {}
  virtual void ShowLayouts(const ExplorerPtr&) {}
  virtual void CheckForUpdates() {}
  virtual void LayoutsExplorer(const ExplorerPtr&) {}
  // The theme choices put on the Menu Builder, its stored choices.
  virtual void UpdateMBThemes(const std::string& /*sSource*/, std::int32_t /*lPopupID*/) {}
  virtual void GetMBThemeSettings() {}
};

// The families of the add-in's button wrappers: the main-window toolbar's
// fixed buttons (one wrapper per Tag, never released as a family), and the
// menu families, numbered and released as a whole before the menu is built again.
enum class ButtonFamily {
  ExplorerBar,
  Derazozade,
  Filter,
  Search,
  Context,
  Inspector,
  WordMail,
  RecentTag,
  RecentFilter,
  RecentSearch,
  RecentExplCat,
  RecentInspCat,
  RecentWordCat,
};

// The add-in: its hidden form (frmHidden), Outlook's application object, the
// main windows' wrappers (mSinkExpl), the registries of new items, item
// windows and button wrappers, the item windows' toolbars. Not registered:
// the machine's message font, no theme, icon or Outlook; no wrapper (finding
// one, or a window's Category Editor, fails as for a key that is not found);
// nothing to notify or open; no registry of arrivals, no folder name, no
// save-close mark held; a control stays without a wrapper (a click on it
// reaches nothing), no item-window toolbar, the combo boxes measure in the
// hidden label's own font.
class AddInView {
public:
  virtual ~AddInView() = default;
  // The Windows message font, the suite controls' theme (5: Aero), a system icon from the check-box images;
  // a new "Outlook.Application", as a program creates it.
  virtual forms::Font WindowsFont() {
    const platform::FontFace face = platform::MessageFontFace(P().machine().config());
    return forms::Font{face.name, face.points};
  }
  virtual std::int32_t SuiteControlsTheme() { return 0; }
  virtual forms::PicturePtr MessageIcon(std::int32_t /*lIconId*/, std::int32_t /*lSize*/) { return nullptr; }
  virtual outlook::ApplicationPtr CreateOutlookApplication() { return nullptr; }
  // The wrapper of a window, toolbar or key (mSinkExpl.GetExplWrap); all wrappers in list order;
  // ExplWrap.frmCategories, made on first use.
  virtual MainWindowPtr GetExplWrap(ExplorerPtr& /*olExplorer*/, CommandBarPtr& /*olComboBar*/,
                                    std::string& /*sExplWrapKey*/, bool /*bFirstWrap*/) {
    Raise(ERR_SAVE_ONLY, "Explorer Wrap was not found.");
  }
  virtual std::vector<MainWindowPtr> ExplWraps() { return {}; }
  virtual std::shared_ptr<frmCategories> CategoryEditorOf(const MainWindowPtr&) {
    Raise(ERR_SAVE_ONLY, "Explorer Wrap was not found.");
  }
  // Notifications to every main window; the hidden form's deferred windows (Category Actions, layouts,
  // custom search) and every window's search again.
  virtual void RefreshColorIcons(const std::string& /*sSource*/, bool /*bReloadMenuBuilder*/, bool /*bRedrawExplorers*/,
                                 bool /*bReloadMenus*/, bool /*bReloadCategoryEditors*/, bool& /*bIconChanges*/) {}
  virtual void ReloadCEMasterCategories() {}
  virtual void ReloadCEConstraints() {}
  virtual void ResetCEDisableCatActions() {}
  virtual void EnableUndoRedoButtons() {}
  virtual void ShowCatActions() {}
  virtual void ShowViewLayouts() {}
  virtual void ShowMySearch() {}
  virtual void ReApplyAllSearches() {}
  // mEvents, an arrival held as a pending qyAddItem and its removal of itself; mSinkInsp.ParentName;
  // the mark of the add-in's own save closing an item window (true: held, to be released once).
  virtual void AddItemEvent(const ItemPtr&, std::int32_t /*lActionSetting*/) {}
  virtual void KillAddItemEvent(const std::string&, const std::shared_ptr<qyAddItem>&) {}
  virtual std::string ParentName(const ItemPtr&) { return ""; }
  virtual bool HoldSaveClose() { return false; }
  virtual void ReleaseSaveClose() {}
  // The button wrappers' registry (mSinkButton), bind a control, release a menu family; whether the wrapper
  // of own hears the click of Ctrl (with no registry, each wrapper hears its own control); frmHidden.lblComboWidth
  // takes the text as its caption and answers its font.
  virtual void SinkButton(ButtonFamily, const office::CommandBarControlPtr&) {}
  virtual void ClearButtons(ButtonFamily) {}
  virtual bool ActsOnClick(const void* /*wrapper*/, const office::CommandBarButtonPtr& own,
                           const office::CommandBarButtonPtr& Ctrl) {
    return !Ctrl || Ctrl == own;
  }
  virtual forms::Font ComboWidthFont(const std::string&) { return {"Tahoma", 8.25}; }
  // The item windows' toolbars (mInspectorBar.GetCategories, mInspectorBar, mSinkInsp); new
  // wrappers for the Word e-mail windows after the menus were reloaded (Outlook 2003).
  virtual void AddInspectorCategoryBoxes(const InspectorPtr&, const CommandBarPtr&, const std::string& /*sCriteria*/,
                                         bool /*bLockComboBar*/) {}
  virtual void DerazozadeInspectorItem(const InspectorPtr&, const CommandBarPtr&, const ItemPtr&,
                                       std::string& /*sOriginalCategories*/) {}
  virtual CommandBarPtr WordComboBar(const InspectorPtr&) { return nullptr; }
  virtual void TagInspectorItem(const std::string& /*sCategories*/, const std::string& /*sCaption*/) {}
  virtual void ReloadInspectors() {}
};

inline QueryView& Query() {
  return views::Of<QueryView>();
}
inline MenusView& Menus() {
  return views::Of<MenusView>();
}
inline EditorView& Editor() {
  return views::Of<EditorView>();
}
inline MenuBuilderView& MenuBuilder() {
  return views::Of<MenuBuilderView>();
}
inline SettingsUiView& SettingsUi() {
  return views::Of<SettingsUiView>();
}
inline AddInView& AddIn() {
  return views::Of<AddInView>();
}

// Marks, while held, that the add-in's own save is closing an item window:
// its close-time work then records no undo step and no recent
// categorization. Held on the stack, a mark allocates nothing.
class SaveCloseMark {
public:
  SaveCloseMark() : bMarked_(AddIn().HoldSaveClose()) {}
  ~SaveCloseMark() {
    if (bMarked_) AddIn().ReleaseSaveClose();
  }
  SaveCloseMark(const SaveCloseMark&) = delete;
  SaveCloseMark& operator=(const SaveCloseMark&) = delete;
  bool Marked() const { return bMarked_; }

private:
  bool bMarked_;
};

// Each area's one answer registered as its view; InstallAll registers them all, bottom-up, when Outlook connects
// the add-in, and a test that drives a lower folder with some of the areas above it calls those it needs.
void InstallAll();
void InstallFromQuery();
void InstallFromMenus();
void InstallFromEditor();
void InstallFromBuilder();
void InstallFromSettingsUi();
void InstallFromAddIn();

}  // namespace qy::hooks
