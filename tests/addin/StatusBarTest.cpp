// The status bars of the add-in's grid windows: the panes a rebuild makes,
// and the progress and caption panes of a long operation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/Process.h"
#include "menus/CBar.h"
#include "platform/codejock/CommandBars.h"
#include "tests/addin/dsrAddInTestFixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

class StatusBarTest : public AddInTest {
protected:
  codejock::StatusBar bar;
};

TEST_F(StatusBarTest, AMenuBuilderRebuildDuringAnOperationShowsTheProgressWithAnEmptyCaption) {
  G().gbStatusProgressBar = true;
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
  G().gbStatusProgressBar = false;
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

}  // namespace
}  // namespace qy::test
