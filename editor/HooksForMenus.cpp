// The Category Editor's answer to the toolbars, menus and ribbon (see
// menus/MenusHooks.h): a main window's editor opened from a menu entry.
#include "editor/mCategoriesEditor.h"
#include "menus/MenusHooks.h"

namespace qy::hooks::menus {

void InstallFromEditor() {
  Registered().loadCategoryEditor = [](const outlook::ExplorerPtr& olExplorer, bool bForceLoad) {
    mCategories::LoadCategoryEditor(olExplorer, bForceLoad);
  };
}

}  // namespace qy::hooks::menus
