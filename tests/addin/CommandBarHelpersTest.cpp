// The command-bar helpers of the add-in's windows: context popups from the
// menu bar and the Menu Builder's column ticks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/mGraphics.h"
#include "menus/CBar.h"
#include "platform/codejock/CommandBars.h"
#include "platform/codejock/ReportControl.h"
#include "tests/addin/dsrAddInTestFixture.h"

namespace qy::test {
namespace {

using ::testing::ElementsAre;

class CommandBarHelpersTest : public AddInTest {};

TEST_F(CommandBarHelpersTest, AContextPopupIsTheMenuBarsPopupShownInHalfTheFormIconSize) {
  codejock::CommandBars bars;
  bars.AddBar("Menu Bar", {1032, 1081, 2000});
  bars.AddBar("Standard", {1130});
  bars.SetPopup(1032, {1001, 1002});
  bars.SetPopup(1081, {});
  bars.SetPopup(1130, {1132});
  CBar::ShowContextPopup(bars, 1032);
  CBar::ShowContextPopup(bars, 1081);  // an empty popup is still shown
  EXPECT_THAT(bars.ContextPopups(), ElementsAre(1032, 1081));
  EXPECT_EQ(bars.IconSize(), mGraphics::FormIconSize() / 2);

  // Only the menu bar is searched; a command without popup fails too.
  bars.IconSize(99);
  try {
    CBar::ShowContextPopup(bars, 1130);
    ADD_FAILURE() << "an id the menu bar does not hold fails";
  } catch (const PendingError& e) {
    EXPECT_EQ(e.number, ERR_SAVE_ONLY);
    EXPECT_THAT(e.description, ::testing::HasSubstr("The context menu was not found"));
  }
  EXPECT_THROW(CBar::ShowContextPopup(bars, 2000), PendingError);
  EXPECT_EQ(bars.ContextPopups().size(), 2u);
  EXPECT_EQ(bars.IconSize(), 99) << "nothing shown, nothing sized";
}

TEST_F(CommandBarHelpersTest, TheColumnCommandsFollowTheColumnsShown) {
  codejock::CommandBars builder;
  for (std::int32_t id = 1132; id <= 1136; ++id) builder.AddAction(id, "col", "Fields")->Checked(true);
  codejock::ReportColumns columns;
  for (std::int32_t i = 0; i <= 5; ++i) columns.Add(i, "c", 50);
  columns.Find(1)->Visible(false);
  columns.Find(4)->Visible(false);
  CBar::UpdateColumnsCheckedStatus(columns, builder);
  const bool expected[] = {false, true, true, false, true};
  for (std::int32_t n = 1; n <= 5; ++n) EXPECT_EQ(builder.Action(1131 + n)->Checked(), expected[n - 1]) << 1131 + n;
}

}  // namespace
}  // namespace qy::test
