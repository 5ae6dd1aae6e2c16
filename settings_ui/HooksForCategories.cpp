// The theme manager's answer to the categories folder (categories/CategoriesHooks.h).
#include "categories/CategoriesHooks.h"
#include "settings_ui/mThemes.h"

namespace qy::hooks::categories {
namespace {

class SettingsUiForCategories : public SettingsUiView {
  void UpdateCATheme() override { mThemes::UpdateCATheme(); }
};

}  // namespace

void InstallFromSettingsUi() {
  views::Register<SettingsUiView>(std::make_unique<SettingsUiForCategories>());
}

}  // namespace qy::hooks::categories
