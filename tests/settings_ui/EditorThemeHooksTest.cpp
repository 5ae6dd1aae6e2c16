// The Category Editor's docking host with the theme manager answering the
// editor's hooks: it takes the manager's Office font.
#include <gtest/gtest.h>

#include "core/Process.h"
#include "editor/EditorHooks.h"
#include "editor/mCategoriesEditor.h"
#include "platform/codejock/DockingPane.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

class EditorThemeHooksTest : public CoreTest {};

TEST_F(EditorThemeHooksTest, ADockingHostTakesTheThemeManagersOfficeFont) {
  G().glOfficeTheme = 11;
  hooks::editor::InstallFromSettingsUi();
  codejock::DockingPane dock;
  mCategories::SetDockTheme(dock);
  EXPECT_EQ(dock.VisualTheme(), 10);
  EXPECT_EQ(dock.PanelPaintManager().Font.Name, "Segoe UI") << "the theme manager's Office font";
  EXPECT_EQ(dock.PaintManager().CaptionFontName, "Segoe UI");
}

}  // namespace
}  // namespace qy::test
