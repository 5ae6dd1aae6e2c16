// The theme manager's answers to the categories folder (see
// categories/CategoriesHooks.h): what the Category Actions window is given
// for the Menu Builder's theme choices.
#include "categories/CategoriesHooks.h"
#include "settings_ui/mThemes.h"

namespace qy::hooks::categories {

void InstallFromSettingsUi() {
  Hooks& hooks = Registered();
  hooks.updateCATheme = mThemes::UpdateCATheme;
}

}  // namespace qy::hooks::categories
