// The Menu Builder's answers to the editor's hooks (editor/EditorHooks.h):
// its window and Clipboard pane, the row operations, the Editor pane's load
// and the tree's icons and idle text.
#include "builder/frmClipboard.h"
#include "builder/frmReport.h"
#include "builder/mClipboard.h"
#include "builder/mEditor.h"
#include "builder/mReport.h"
#include "editor/EditorHooks.h"

namespace qy::hooks::editor {

void InstallFromBuilder() {
  Hooks& hooks = Registered();
  hooks.menuBuilderExists = [] { return frmReport::Exists(); };
  hooks.menuBuilder = []() -> MenuBuilderWindow& { return frmReport::Instance(); };
  hooks.clipboardPane = []() -> MenuClipboardPane& { return frmClipboard::Instance(); };
  hooks.cleanItems = mClipboard::CleanItems;
  hooks.focusActiveReport = mClipboard::FocusActiveReport;
  hooks.loadEditor = mEditor::LoadEditor;
  hooks.assignIcons = mReport::AssignIcons;
  hooks.getIdleText = mReport::GetIdleText;
}

}  // namespace qy::hooks::editor
