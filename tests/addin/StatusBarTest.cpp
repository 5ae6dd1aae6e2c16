// The status bars of the add-in's grid windows: the panes a rebuild makes,
// and the progress and caption panes of a long operation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "builder/frmReport.h"
#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "menus/CBar.h"
#include "platform/codejock/CommandBars.h"
#include "tests/addin/dsrAddInTestFixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

class StatusBarTest : public AddInTest {
protected:
  // The bar reads the Menu Builder's status-bar progress through its view.
  void SetUp() override {
    AddInTest::SetUp();
    hooks::InstallFromBuilder();
  }
  codejock::StatusBar bar;
};

TEST_F(StatusBarTest, AMenuBuilderRebuildDuringAnOperationShowsTheProgressWithAnEmptyCaption) {
  MB().gbStatusProgressBar = true;
  G().gsMenusFileName = (AppFolder() / "Menus" / "Work Menus.xml").string();
  CBar::CreateStatusBar(bar, 0x1234, "12 Items, 3 Levels", true);
  ASSERT_NE(bar.FindPane(301), nullptr);
  EXPECT_TRUE(bar.FindPane(301)->Visible);
  EXPECT_EQ(bar.FindPane(301)->Text, "");
  EXPECT_TRUE(bar.FindPane(103)->Visible);
  EXPECT_EQ(bar.FindPane(103)->Handle, 0x1234u);
  EXPECT_EQ(bar.FindPane(103)->Width, 97);
  EXPECT_EQ(bar.FindPane(300)->Text, "Work Menus.xml");
  for (const std::int32_t id : {59137, 59138, 59139}) EXPECT_NE(bar.FindPane(id), nullptr) << id;
  EXPECT_EQ(bar.IdleText(), "12 Items, 3 Levels");
  // The Category Editor's bar keeps both hidden and has no file pane.
  CBar::CreateStatusBar(bar, 0x1234, "4 Categories", false);
  EXPECT_FALSE(bar.FindPane(301)->Visible);
  EXPECT_FALSE(bar.FindPane(103)->Visible);
  EXPECT_EQ(bar.FindPane(300), nullptr);
  EXPECT_EQ(bar.PaneCount(), 3);
}

TEST_F(StatusBarTest, AnOperationShowsItsProgressOnceAndItsLatestCaption) {
  MB().gbStatusProgressBar = false;
  CBar::CreateStatusBar(bar, 0x1234, "idle", true);
  bool shown = false;
  for (const char* caption : {"Loading", "Sorting", "Reloading Menus"}) CBar::SetStatusProgressBar(bar, shown, caption);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(bar.FindPane(103)->Visible);
  EXPECT_TRUE(bar.FindPane(301)->Visible);
  EXPECT_EQ(bar.FindPane(301)->Text, "Reloading Menus");
  CBar::HideStatusProgressBar(bar, "13 Items, 3 Levels", shown);
  EXPECT_FALSE(shown);
  EXPECT_FALSE(bar.FindPane(103)->Visible);
  EXPECT_FALSE(bar.FindPane(301)->Visible);
  EXPECT_EQ(bar.IdleText(), "13 Items, 3 Levels");
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(StatusBarTest, ABarWithoutProgressPanesOnlyKeepsTheFlagAndHidingLogsTheMissingPane) {
  codejock::StatusBar empty;
  bool shown = false;
  CBar::SetStatusProgressBar(empty, shown, "Loading");
  EXPECT_TRUE(shown);
  EXPECT_EQ(empty.PaneCount(), 0);
  EXPECT_NO_THROW(CBar::HideStatusProgressBar(empty, "idle", shown));
  EXPECT_FALSE(shown);
  EXPECT_EQ(empty.IdleText(), "idle");
  EXPECT_THAT(ErrorLog(), HasSubstr("Error Method: CBar.HideStatusProgressBar"));
}

// Each pane's style and theme flag, by window and by the Menu Builder's
// command-bar look (glStatusPaneFlag: 1 with the older looks, 0 with the
// others): the idle pane stretches in both windows, the caption pane only in
// the Category Editor's, and the file-name and indicator panes follow the look.
TEST_F(StatusBarTest, PanesStretchAndTakeTheThemeFlagByWindowAndLook) {
  struct Case {
    bool menuBuilder;
    std::int32_t mode;
    std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t>> panes;  // id, style, theme flag
  };
  constexpr std::int32_t kStretch = codejock::SBPS_STRETCH;
  const Case cases[] = {
      {true, 1, {{0, kStretch, 0}, {301, 0, 1}, {103, 0, 0}, {300, 0, 1}, {59137, 0, 1}, {59138, 0, 1}, {59139, 0, 1}}},
      {true, 0, {{0, kStretch, 0}, {301, 0, 1}, {103, 0, 0}, {300, 0, 0}, {59137, 0, 0}, {59138, 0, 0}, {59139, 0, 0}}},
      {false, 1, {{0, kStretch, 0}, {301, kStretch, 0}, {103, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.menuBuilder ? "Menu Builder" : "Category Editor") + " mode " + std::to_string(c.mode));
    G().glStatusPaneFlag = c.mode;
    CBar::CreateStatusBar(bar, 0x1234, "idle", c.menuBuilder);
    std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t>> panes;
    for (std::int32_t i = 0; i < bar.PaneCount(); ++i)
      panes.emplace_back(bar.PaneAt(i)->Id, bar.PaneAt(i)->Style, bar.PaneAt(i)->ThemeFlag);
    EXPECT_EQ(panes, c.panes);
  }
}

// The Menu Builder's file-name pane needs the Menu Builder: without its
// window there is no pane to write, and the failure goes to the caller.
TEST_F(StatusBarTest, TheFileNamePaneWithoutTheMenuBuilderFailsTowardsTheCaller) {
  try {
    CBar::SetStatusFileNamePane();
    ADD_FAILURE() << "no Menu Builder window, no pane";
  } catch (const PendingError& e) {
    EXPECT_EQ(e.number, 91);
    EXPECT_THAT(e.description, HasSubstr("CBar.SetStatusFileNamePane"));
  }
}

}  // namespace
}  // namespace qy::test
