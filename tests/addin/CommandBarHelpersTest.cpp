// The command-bar helpers of the add-in's windows: one icon size down every
// bar and popup, context popups copied from the menu bar, and the Menu
// Builder's column ticks.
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

class CommandBarHelpersTest : public AddInTest {
protected:
  // A window's bars: the menu bar holds the popup 1032 (1001 and the
  // submenu 1040, which holds 1002 and the submenu 1050 with 1003), the
  // empty popup 1081 and the plain command 2000; the toolbar holds the split
  // button 1071 (dropping down 1004), the popup 1130 and the command 3000.
  void Build(codejock::CommandBars& bars) {
    bars.AddBar("Menu Bar", {1032, 1081, 2000});
    bars.AddBar("Standard", {1071, 1130, 3000});
    bars.SetPopup(1032, {1001, 1040});
    bars.SetPopup(1040, {1002, 1050});
    bars.SetPopup(1050, {1003});
    bars.SetPopup(1081, {});
    bars.SetPopup(1130, {1132});
    bars.SetSplitPopup(2, 1071, {1004});
    for (std::int32_t id : {1001, 1002, 1003, 1004, 2000, 3000}) bars.AddAction(id, "Command", "Test");
  }
  void Screen(int dpi) {
    auto cfg = machine->config();
    cfg.screenLogPixelsX = cfg.screenLogPixelsY = dpi;
    machine->SetConfig(cfg);
  }
  static std::int32_t Width(const codejock::CommandBar& bar, std::int32_t id) {
    const auto it = bar.ControlIconSizes.find(id);
    return it == bar.ControlIconSizes.end() ? 0 : it->second.first;
  }
};

TEST_F(CommandBarHelpersTest, OneIconSizeReachesTheOptionsEveryBarAndEveryControlAtAnyDepth) {
  codejock::CommandBars bars;
  Build(bars);
  CBar::SetCommandBarsIconSize(bars, 24);
  EXPECT_EQ(bars.Options().IconWidth, 24);
  EXPECT_EQ(bars.Options().IconHeight, 24);
  EXPECT_EQ(bars.Options().LargeIconWidth, 32) << "large icons are not the bars' size";
  for (std::int32_t i = 1; i <= 2; ++i) {
    EXPECT_EQ(bars.Bar(i).IconWidth, 24) << i;
    for (std::int32_t id : bars.Bar(i).Controls) EXPECT_EQ(Width(bars.Bar(i), id), 24) << id;
  }
  // Three levels of popups, each sub-menu and each of its controls.
  for (std::int32_t popup : {1032, 1040, 1050, 1081, 1130}) {
    const codejock::CommandBar& sub = *bars.PopupBar(popup);
    EXPECT_EQ(sub.IconWidth, 24) << popup;
    for (std::int32_t id : sub.Controls) EXPECT_EQ(Width(sub, id), 24) << popup << "/" << id;
  }
  EXPECT_EQ(bars.ControlIconSize(*bars.PopupBar(1050), 1003), std::make_pair(24, 24));
  // The split button's drop-down is a sub-menu too; a plain command has none.
  EXPECT_EQ(bars.ControlType(bars.Bar(2), 1071), codejock::xtpControlSplitButtonPopup);
  EXPECT_EQ(bars.SubMenu(bars.Bar(2), 1071)->IconWidth, 24);
  EXPECT_EQ(Width(*bars.SubMenu(bars.Bar(2), 1071), 1004), 24);
  EXPECT_EQ(bars.ControlType(bars.Bar(2), 3000), codejock::xtpControlButton);
  EXPECT_EQ(bars.SubMenu(bars.Bar(2), 3000), nullptr);
}

TEST_F(CommandBarHelpersTest, AContextPopupIsAFreshCopyOfTheMenuBarsPopupInHalfTheFormIconSize) {
  struct Case {
    int dpi;
    std::int32_t size;
  };
  for (const Case c : {Case{96, 16}, Case{120, 20}, Case{144, 24}, Case{240, 32}}) {
    Screen(c.dpi);
    codejock::CommandBars bars;
    Build(bars);
    std::vector<std::int32_t> executed;
    bars.Execute = [&](std::int32_t id) { executed.push_back(id); };
    CBar::ShowContextPopup(bars, 1032);
    CBar::ShowContextPopup(bars, 1032);
    ASSERT_EQ(bars.ShownPopups().size(), 2u) << c.dpi;
    const codejock::CommandBar& shown = *bars.ShownPopups().back();
    EXPECT_NE(bars.ShownPopups().front(), bars.ShownPopups().back()) << "each right-click its own popup bar";
    EXPECT_EQ(shown.Title, "Popup");
    EXPECT_EQ(shown.Position, codejock::xtpBarPopup);
    EXPECT_THAT(shown.Controls, ElementsAre(1001, 1040)) << "copies of the popup's controls";
    EXPECT_EQ(shown.IconWidth, c.size) << c.dpi;
    EXPECT_EQ(shown.IconHeight, c.size) << c.dpi;
    EXPECT_EQ(bars.Count(), 2) << "the popup bar is none of the window's bars";
    EXPECT_EQ(bars.PopupBar(1032)->IconWidth, 0) << "the menu bar's popup stays untouched";
    EXPECT_EQ(bars.IconSize(), 16);
    // A pick in the popup reaches the window's command handler under the
    // copied id; the copied submenu opens the same entries.
    EXPECT_TRUE(bars.UserExecute(shown.Controls[0]));
    EXPECT_THAT(executed, ElementsAre(1001));
    EXPECT_THAT(bars.PopupControls(shown.Controls[1]), ElementsAre(1002, 1050));
  }
}

TEST_F(CommandBarHelpersTest, AnEmptyPopupIsShownAndAMissingOneIsOnlyLogged) {
  codejock::CommandBars bars;
  Build(bars);
  CBar::ShowContextPopup(bars, 1081);
  ASSERT_EQ(bars.ShownPopups().size(), 1u);
  EXPECT_TRUE(bars.ShownPopups()[0]->Controls.empty());
  EXPECT_EQ(bars.ShownPopups()[0]->IconWidth, 0) << "the size is set after each copy, so never here";

  // Only the menu bar is searched.
  try {
    CBar::ShowContextPopup(bars, 1130);
    ADD_FAILURE() << "an id the menu bar does not hold fails";
  } catch (const PendingError& e) {
    EXPECT_EQ(e.number, ERR_SAVE_ONLY);
    EXPECT_THAT(e.description, ::testing::HasSubstr("The context menu was not found"));
  }
  // A command without a sub-menu fails when the sub-menu is asked for.
  try {
    CBar::ShowContextPopup(bars, 2000);
    ADD_FAILURE() << "a plain command has no sub-menu to copy";
  } catch (const PendingError& e) {
    EXPECT_EQ(e.number, 91);
  }
  EXPECT_EQ(bars.ShownPopups().size(), 1u) << "nothing more shown";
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
