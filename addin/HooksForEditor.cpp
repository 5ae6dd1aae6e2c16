// The main windows' answer to the editor (editor/EditorHooks.h).
#include <memory>

#include "addin/ExplWrap.h"
#include "editor/EditorHooks.h"

namespace qy::hooks::editor {
namespace {

class AddInForEditor : public AddInView {
  std::shared_ptr<frmCategories> CategoryEditorOf(const MainWindowPtr& oExplWrap) override {
    return std::static_pointer_cast<ExplWrap>(oExplWrap)->frmCategories();
  }
};

}  // namespace

void InstallFromAddIn() {
  views::Register<AddInView>(std::make_unique<AddInForEditor>());
}

}  // namespace qy::hooks::editor
