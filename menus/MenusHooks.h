// What the toolbars, menus and ribbon ask of the areas above them: one view
// per area, each answered by its area's one answer, which the add-in
// registers when it connects. While an area is not registered (a
// process without the connected add-in, the folder's own tests) its view's
// own bodies answer: nothing is bound, shown or opened, and nothing fails.
#pragma once
#include <cstdint>
#include <string>

#include "categories/CategoriesHooks.h"
#include "core/HuntERR31.h"
#include "core/Views.h"
#include "platform/forms/Types.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/OutlookTypes.h"
#include "platform/win/Types.h"

namespace qy::codejock {
class StatusBar;
}  // namespace qy::codejock

namespace qy::hooks::menus {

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

// The add-in (addin/), with what categories asks of it. Not registered: a control stays without a wrapper (a click
// on it reaches nothing), no item-window toolbar is kept, and the combo boxes measure in the hidden label's own font.
class AddInView : public categories::AddInView {
public:
  // The button wrappers' registry (mSinkButton): bind a control, release a menu family.
  virtual void SinkButton(ButtonFamily, const office::CommandBarControlPtr&) {}
  virtual void ClearButtons(ButtonFamily) {}
  // Whether the wrapper of own hears the click of Ctrl (mSinkButton.ActsOnClick); with no registry, each wrapper
  // hears its own control.
  virtual bool ActsOnClick(const void* /*wrapper*/, const office::CommandBarButtonPtr& own,
                           const office::CommandBarButtonPtr& Ctrl) {
    return !Ctrl || Ctrl == own;
  }
  // frmHidden.lblComboWidth takes the text as its caption and answers its font.
  virtual forms::Font ComboWidthFont(const std::string&) { return {"Tahoma", 8.25}; }
  // The item windows' toolbars (mInspectorBar.GetCategories, mInspectorBar, mSinkInsp).
  virtual void AddInspectorCategoryBoxes(const outlook::InspectorPtr&, const office::CommandBarPtr&,
                                         const std::string& /*sCriteria*/, bool /*bLockComboBar*/) {}
  virtual void DerazozadeInspectorItem(const outlook::InspectorPtr&, const office::CommandBarPtr&,
                                       const outlook::ItemPtr&, std::string& /*sOriginalCategories*/) {}
  virtual office::CommandBarPtr WordComboBar(const outlook::InspectorPtr&) { return nullptr; }
  virtual void TagInspectorItem(const std::string& /*sCategories*/, const std::string& /*sCaption*/) {}
};

// The Menu Builder (builder/), with what categories and core ask of it. Not registered: there is no Menu Builder
// window (0, nullptr), no changes and no load in progress, nothing to end, and creating a new menus file fails and says
// so, as the load-error window's New File does.
class MenuBuilderView : public categories::MenuBuilderView {
public:
  // Its document has unsaved changes (gbChanges); its window is no longer closing (gbReportClosing := False); a long
  // run's progress shows in its status bar (gbStatusProgressBar).
  virtual bool Changed() { return false; }
  virtual void EndClosing() {}
  virtual bool StatusProgress() { return false; }
  // The window's progress bar, hWnd while visible and status bar, while the window exists.
  virtual void Progress(double) {}
  virtual platform::HWND VisibleWindow() { return 0; }
  virtual codejock::StatusBar* StatusBar() { return nullptr; }
};

// The settings windows (settings_ui/): the options dialog (shown modal; disabled during a menu build started
// from it), the about box, the layout dialog and a new update check, with what categories asks of the area.
// Not registered: nothing is shown.
class SettingsUiView : public hooks::categories::SettingsUiView {
public:
  virtual void ShowOptions() {}
  virtual void DisableOptions() {}
  virtual void ShowAbout() {}
  virtual void ShowLayouts(const outlook::ExplorerPtr&) {}
  virtual void CheckForUpdates() {}
};

inline AddInView& AddIn() {
  return views::Of<AddInView>();
}
inline MenuBuilderView& MenuBuilder() {
  return views::Of<MenuBuilderView>();
}
inline SettingsUiView& SettingsUi() {
  return views::Of<SettingsUiView>();
}

}  // namespace qy::hooks::menus
