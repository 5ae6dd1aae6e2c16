// The Category Editor's life beside its main window: what a load keeps of
// the user's bars, and what an unload gives back to Outlook and lets go.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Process.h"
#include "core/mSettings.h"
#include "editor/frmCategories.h"
#include "platform/codejock/DockingPane.h"
#include "platform/forms/Controls.h"
#include "platform/win/Windows.h"
#include "tests/addin/editor/ChecksFixture.h"

namespace qy::test {
namespace {

class EditorLifecycleTest : public ChecksTest {
protected:
  // Unloads the editor and loads it again into its pane.
  void ReloadEditor() {
    Editor().Unload();
    LoadEditorInPane(Wrap(), Explorer());
    ASSERT_TRUE(Editor().Loaded());
  }
  std::vector<std::int32_t>& FilterBarControls() { return Editor().CommandBars.Bar(3).Controls; }
};

// The Filter Bar is put back to its designed controls once, on the first
// load; after that the user's Filter Bar is kept, until the key asks again.
TEST_F(EditorLifecycleTest, TheFirstLoadResetsTheFilterBarAndLaterLoadsKeepTheUsersOne) {
  StartEditor(15);
  ASSERT_EQ(mSettings::GetXMLSettingText("Category Editor", "ResetFilterBarClearButton", "missing"), "False");
  const std::vector<std::int32_t> designed = FilterBarControls();
  ASSERT_GE(designed.size(), 2u);
  // The user takes the last control off the Filter Bar.
  FilterBarControls().pop_back();
  const std::vector<std::int32_t> users = FilterBarControls();
  ReloadEditor();
  EXPECT_EQ(FilterBarControls(), users) << "the saved layout holds the user's Filter Bar";

  mSettings::SaveXMLSetting("Category Editor", "ResetFilterBarClearButton", true);
  ReloadEditor();
  EXPECT_EQ(FilterBarControls(), designed);
  EXPECT_EQ(mSettings::GetXMLSettingText("Category Editor", "ResetFilterBarClearButton", "missing"), "False");
  EXPECT_EQ(Editor().CommandBars.Bar(3).EnableDocking, 79) << "flat, on Outlook 2013";

  // The empty box's hint stays when the filter is cleared, which sets the
  // box's tooltip and description.
  const codejock::CommandBarActionPtr filter = Editor().CommandBars.Action(CategoryEditorCommand::ID_FILTERBAR_FILTER);
  EXPECT_EQ(filter->EditHint(), "Filter Categories");
  Editor().CommandBars_Execute(CategoryEditorCommand::ID_FILTERBAR_CLEARFILTER);
  EXPECT_EQ(filter->DescriptionText(), "Enter Text to Filter List");
  EXPECT_EQ(filter->EditHint(), "Filter Categories");
}

// Outlook 2007: the pane slid out over the item list locks the list's
// painting; an unload meanwhile gives the list its painting back and the
// form holds nothing of the window any more.
TEST_F(EditorLifecycleTest, AnUnloadLetsTheLockedListPaintAgainAndLetsGoOfTheWindow) {
  StartEditor(12);
  SelectAndRead({"b"});
  const std::optional<mDockData::DockData> entry = Editor().DockData().Item(1);
  ASSERT_TRUE(entry.has_value());
  const platform::HWND hWndList = entry->hWndClient;
  ASSERT_NE(hWndList, 0);
  bool cancel = false;
  Editor().Dock_Action(1, codejock::PaneAction::Expanding, Editor().Dock[1].FindPane(1), {}, cancel);
  ASSERT_TRUE(Editor().ClientWindowLocked());
  ASSERT_FALSE(Win().Painting(hWndList).redrawOn);

  ASSERT_TRUE(Editor().Unload());
  EXPECT_TRUE(Win().Painting(hWndList).redrawOn) << "the list paints again";
  EXPECT_FALSE(Editor().ClientWindowLocked());
  EXPECT_EQ(Editor().DockData().Count(), 0u);
  EXPECT_EQ(Editor().Selection(), nullptr);
  EXPECT_TRUE(Editor().MasterCategories().empty());
  EXPECT_EQ(Editor().CategoryConstraints(), nullptr);
  EXPECT_EQ(ErrorLog(), "");

  // Loaded again, it starts from cleared flags.
  LoadEditorInPane(Wrap(), Explorer());
  ASSERT_TRUE(Editor().Loaded());
  EXPECT_FALSE(Editor().ClientWindowLocked());
  EXPECT_FALSE(Editor().NoDrag());
  EXPECT_GT(Editor().DockData().Count(), 0u);
}

// Ten commands show the icon of their Outlook version; each is one of the
// 27 the bars' image store holds.
TEST_P(EditorLifecycleTest, TheCommandsShowTheirVersionsIconsFromTheImageStore) {
  const std::int32_t version = GetParam();
  StartEditor(version);
  codejock::CommandBars& bars = Editor().CommandBars;
  ASSERT_NE(bars.Icons(), nullptr);
  EXPECT_EQ(bars.Icons()->IconCount(), 27);
  const int group = version == 11 || version == 12 ? 0 : (version == 14 ? 1 : 2);
  struct Case {
    std::int32_t command;
    std::int32_t icons[3];
  };
  const Case cases[] = {
      {2031, {2031, 2031, 2058}},    {2039, {2039, 2039, 2059}}, {2045, {2045, 2052, 2055}}, {2046, {2046, 2053, 2056}},
      {2047, {2047, 2054, 2057}},    {2044, {2044, 2065, 2064}}, {2034, {2034, 2034, 2060}}, {2023, {2023, 2023, 2061}},
      {57603, {57603, 57603, 2062}}, {1034, {1034, 2067, 2063}},
  };
  for (const Case& c : cases) {
    const std::int32_t icon = bars.Action(c.command)->IconId();
    EXPECT_EQ(icon, c.icons[group]) << c.command;
    EXPECT_NE(bars.Icons()->Icon(icon, bars.IconSize()), nullptr) << c.command << " shows icon " << icon;
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, EditorLifecycleTest, ::testing::Values(11, 12, 14, 15),
                         [](const ::testing::TestParamInfo<std::int32_t>& info) {
                           return "Outlook" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace qy::test
