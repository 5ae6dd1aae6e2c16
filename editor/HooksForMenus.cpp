// The Category Editor's view for the toolbars, menus and ribbon
// (menus/MenusHooks.h): a main window's editor opened from a menu entry.
#include <memory>

#include "editor/mCategoriesEditor.h"
#include "menus/MenusHooks.h"

namespace qy::hooks::menus {
namespace {

class EditorForMenus : public EditorView {
public:
  void LoadCategoryEditor(const outlook::ExplorerPtr& e, bool b) override { mCategories::LoadCategoryEditor(e, b); }
};

}  // namespace

void InstallFromEditor() {
  views::Register<EditorView>(std::make_unique<EditorForMenus>());
}

}  // namespace qy::hooks::menus
