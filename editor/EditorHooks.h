// What the Category Editor and the grids' shared editing ask of the areas
// above the editor, one view per area, each answered by its area's one
// answer, which the add-in registers when it connects; until then (the
// editor's own tests) the views' own bodies answer.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/AddInHooks.h"
#include "core/MainWindows.h"
#include "core/Views.h"
#include "menus/MenusHooks.h"
#include "platform/codejock/CommandBars.h"
#include "platform/codejock/ReportControl.h"
#include "platform/forms/Form.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy {
class frmCategories;
}  // namespace qy

namespace qy::hooks::editor {

// The Menu Builder (builder/), with what menus, categories and core ask of
// it. Not registered: none exists; its window and pane fail as objects not
// set (91), the rest does nothing, idle text "", no changes and not sorting.
class MenuBuilderView : public menus::MenuBuilderView {
public:
  // Its tree is being sorted (gbReportSorting); mClipboard's row operations,
  // mEditor.LoadEditor.
  virtual bool Sorting() { return false; }
  virtual void CleanItems(codejock::ReportRecords&, std::int32_t, std::int32_t) {}
  virtual void FocusActiveReport() {}
  virtual void LoadEditor() {}
};

// The layout dialog (frmLayouts) of settings_ui/, with what the folders below
// ask of the area. Not registered: no layout dialog.
class SettingsView : public hooks::menus::SettingsUiView {
public:
  // frmLayouts.Explorer: the main window the layout dialog will show.
  virtual void LayoutsExplorer(const outlook::ExplorerPtr&) {}
};

// The main windows' wrappers (addin/), with what menus asks of the add-in.
// Not registered: a wrapper's Category Editor is not found ("Explorer Wrap
// was not found.", ERR_SAVE_ONLY).
class AddInView : public menus::AddInView {
public:
  // ExplWrap.frmCategories, made on first use.
  virtual std::shared_ptr<frmCategories> CategoryEditorOf(const MainWindowPtr&) {
    Raise(ERR_SAVE_ONLY, "Explorer Wrap was not found.");
  }
};

inline MenuBuilderView& MenuBuilder() {
  return views::Of<MenuBuilderView>();
}
inline SettingsView& Settings() {
  return views::Of<SettingsView>();
}
inline AddInView& AddIn() {
  return views::Of<AddInView>();
}

}  // namespace qy::hooks::editor
