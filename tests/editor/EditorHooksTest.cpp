// The editor's calls to the folders above it while none of them has
// registered its answers (a process without the connected add-in): the
// calls that need an object of theirs fail as its absence does, the others
// give the neutral answer, and the editor's theming keeps the looks it has.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/Process.h"
#include "editor/EditorHooks.h"
#include "editor/mCategoriesEditor.h"
#include "platform/codejock/DockingPane.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

class EditorHooksTest : public CoreTest {};

struct FailingCall {
  const char* name;
  std::function<void()> call;
  std::int32_t number;
  const char* description;
};

TEST_F(EditorHooksTest, CallsThatNeedAnObjectOfAHigherFolderFailWithoutIt) {
  const FailingCall cases[] = {
      {"the Menu Builder window", [] { hooks::editor::MenuBuilder().Report(); }, 91, "Object variable"},
      {"the Clipboard pane", [] { hooks::editor::MenuBuilder().Clipboard(); }, 91, "Object variable"},
      {"a wrapper's Category Editor", [] { hooks::editor::AddIn().CategoryEditorOf(nullptr); }, ERR_SAVE_ONLY,
       "Explorer Wrap was not found."},
  };
  for (const FailingCall& c : cases) {
    const PendingError e = RaisedBy(c.call);
    EXPECT_EQ(e.number, c.number) << c.name;
    EXPECT_THAT(e.description, HasSubstr(c.description)) << c.name;
  }
}

TEST_F(EditorHooksTest, OtherCallsGiveTheNeutralAnswerWithoutTheirFolder) {
  EXPECT_FALSE(hooks::editor::MenuBuilder().Exists()) << "no Menu Builder window was made";
  EXPECT_EQ(hooks::editor::MenuBuilder().GetIdleText(), "");
  EXPECT_EQ(hooks::editor::Settings().OfficeFont(), nullptr) << "no Office font is built";
  using hooks::editor::SettingsView;
  for (const auto& color : {&SettingsView::ThemesSelectedRowBackColor, &SettingsView::ThemesHighlightBackColor,
                            &SettingsView::ThemesHighlightForeColor})
    EXPECT_EQ((hooks::editor::Settings().*color)(), -1) << "-1 leaves the grid its default colour";
  EXPECT_EQ(hooks::editor::Settings().SuiteControlsOffice2007Images(1151), "") << "the library's built-in look";
  EXPECT_EQ(hooks::editor::Settings().CommandBarsOffice2007Images(1149), "");

  bool bTaskPane = true;
  EXPECT_FALSE(hooks::editor::Settings().GetLayoutDocksElement(nullptr, true, bTaskPane))
      << "there is no layouts document";
  EXPECT_FALSE(bTaskPane) << "as for a window whose scope cannot be read: no task pane layout is loaded";
  EXPECT_FALSE(hooks::editor::Settings().GetLayoutDockElement(nullptr, 1));
}

TEST_F(EditorHooksTest, ADockingHostKeepsItsFontsWithoutTheThemeManager) {
  G().glOfficeTheme = 11;
  codejock::DockingPane dock;
  mCategories::SetDockTheme(dock);
  EXPECT_EQ(dock.VisualTheme(), 10) << "the Office 2007 look is still applied";
  EXPECT_EQ(dock.PaintManager().CaptionFontWeight, 1000);
  EXPECT_EQ(dock.PanelPaintManager().Font, forms::Font{}) << "the panels keep their font";
  EXPECT_EQ(dock.PaintManager().CaptionFontName, "MS Sans Serif") << "the captions keep their font";
}

}  // namespace
}  // namespace qy::test
