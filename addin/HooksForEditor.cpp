// The main windows' answer to the editor's hooks (editor/EditorHooks.h):
// the Category Editor form a wrapper holds.
#include <memory>

#include "addin/ExplWrap.h"
#include "editor/EditorHooks.h"

namespace qy::hooks::editor {

void InstallFromAddIn() {
  Registered().categoryEditorOf = [](const MainWindowPtr& oExplWrap) {
    return std::static_pointer_cast<ExplWrap>(oExplWrap)->frmCategories();
  };
}

}  // namespace qy::hooks::editor
