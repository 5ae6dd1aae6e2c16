// The Category Editor's docking host takes the theme manager's look and its
// Office font.
#include <gtest/gtest.h>

#include "core/Process.h"
#include "editor/mCategoriesEditor.h"
#include "platform/codejock/DockingPane.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

class DockThemeTest : public CoreTest {};

TEST_F(DockThemeTest, ADockingHostTakesTheThemeManagersOfficeFont) {
  G().glOfficeTheme = 11;
  codejock::DockingPane dock;
  mCategories::SetDockTheme(dock);
  EXPECT_EQ(dock.VisualTheme(), 10);
  EXPECT_EQ(dock.PanelPaintManager().Font.Name, "Segoe UI") << "the theme manager's Office font";
  EXPECT_EQ(dock.PaintManager().CaptionFontName, "Segoe UI");
}

}  // namespace
}  // namespace qy::test
