// The command bars of a form: the keys while an edit box of the bars has the
// focus, the key bindings, the edit box's notifications, the bars shown and
// hidden and the client area they leave.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codejock/CommandBars.h"

namespace qy::codejock {
namespace {

using ::testing::ElementsAre;

class CommandBarsTest : public ::testing::Test {
protected:
  void SetUp() override {
    bars.AddAction(1, "Tools", "Menu Bar");
    bars.AddAction(10, "Save", "Tools");
    bars.AddAction(20, "Filter", "Filter Bar");
    bars.SetPopup(1, {10});
    bars.AddBar("Menu Bar", {1});
    bars.AddBar("Standard", {10});
    bars.AddBar("Filter Bar", {20});
    bars.KeyBindings() = {{8, 'S', 10}};
    bars.Execute = [this](std::int32_t id) { executed.push_back(id); };
    bars.ControlNotify = [this](std::int32_t id, std::int32_t) { notified.push_back(bars.Action(id)->Text()); };
    bars.CommandBarKeyDown = [this](std::int32_t bar, std::int32_t& key, std::int32_t) {
      keyBars.push_back(bar);
      if (consume) key = 0;
    };
    bars.ToolBarVisibleChanged = [this](std::int32_t bar) { changedBars.push_back(bar); };
    bars.Resize = [this](std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
      areas.push_back({l, t, r, b});
    };
  }

  CommandBars bars;
  std::vector<std::int32_t> executed;
  std::vector<std::string> notified;
  std::vector<std::int32_t> keyBars;
  std::vector<std::int32_t> changedBars;
  std::vector<std::vector<std::int32_t>> areas;
  bool consume = false;
};

TEST_F(CommandBarsTest, KeysReachTheBarsOnlyWhileAnEditBoxHasTheFocusAndBindingsRunWhatIsLeft) {
  // No box has the focus: the binding runs, the bars hear nothing.
  EXPECT_EQ(bars.UserKeyDown('S', 2), 0);
  EXPECT_THAT(executed, ElementsAre(10));
  EXPECT_TRUE(keyBars.empty());
  // The box has the focus: its bar hears the key; a consumed key runs
  // nothing, a key left runs its binding; a key without binding goes on.
  bars.FocusEdit(20);
  consume = true;
  EXPECT_EQ(bars.UserKeyDown('S', 2), 0);
  EXPECT_THAT(executed, ElementsAre(10));
  consume = false;
  EXPECT_EQ(bars.UserKeyDown('S', 2), 0);
  EXPECT_EQ(bars.UserKeyDown('S', 6), 'S');
  EXPECT_THAT(executed, ElementsAre(10, 10));
  EXPECT_THAT(keyBars, ElementsAre(3, 3, 3));
  EXPECT_EQ(bars.BarOf(10), 1) << "the Tools menu holds it first";
}

TEST_F(CommandBarsTest, TypingNotifiesEachCharacterAndGivesTheBoxTheFocus) {
  bars.UserType(20, "aé");
  EXPECT_EQ(bars.FocusedEdit(), 20);
  EXPECT_THAT(notified, ElementsAre("a", "aé"));
  bars.ChangeEditText(20, "");
  EXPECT_THAT(notified, ElementsAre("a", "aé", ""));
}

TEST_F(CommandBarsTest, BackspaceLeftByTheBarsTakesTheFocusedBoxsLastCharacterAway) {
  constexpr std::int32_t kBackspace = 8;
  // No box has the focus: nothing takes the key.
  EXPECT_EQ(bars.UserKeyDown(kBackspace, 0), kBackspace);
  bars.UserType(20, "Bué");
  EXPECT_EQ(bars.UserKeyDown(kBackspace, 0), 0);
  EXPECT_EQ(bars.Action(20)->Text(), "Bu") << "a character of several bytes goes whole";
  // A key the bar's handler consumed never reaches the box.
  consume = true;
  EXPECT_EQ(bars.UserKeyDown(kBackspace, 0), 0);
  EXPECT_EQ(bars.Action(20)->Text(), "Bu");
  consume = false;
  bars.UserKeyDown(kBackspace, 0);
  bars.UserKeyDown(kBackspace, 0);
  EXPECT_EQ(bars.UserKeyDown(kBackspace, 0), 0) << "an empty box takes the key and stays empty";
  EXPECT_THAT(notified, ElementsAre("B", "Bu", "Bué", "Bu", "B", ""));
}

TEST_F(CommandBarsTest, ABarShownOrHiddenIsReportedOnceAndTheAreaFollows) {
  bars.RecalcLayout(200, 300);
  bars.ShowBar(2, false);
  bars.ShowBar(2, false);
  bars.GetStatusBar().Visible(false);
  bars.ShowBar(1, false);
  EXPECT_THAT(changedBars, ElementsAre(2, 1));
  ASSERT_EQ(areas.size(), 3u);
  EXPECT_THAT(areas[0], ElementsAre(0, 22 + 26 + 26, 200, 300 - 22));
  EXPECT_THAT(areas[1], ElementsAre(0, 22 + 26, 200, 300 - 22));
  EXPECT_THAT(areas[2], ElementsAre(0, 26, 200, 300));
}

// A control that begins a group shows a separator before it, unless it is
// the first control; a copy keeps the group, a shown popup shows it, and
// Reset puts back the designed groups.
TEST_F(CommandBarsTest, AGroupBeginsWithASeparatorThatCopiesAndResetKeep) {
  bars.AddAction(11, "Open", "Tools");
  bars.AddAction(12, "Close", "Tools");
  CommandBar& standard = bars.Bar(2);
  standard.Controls = {10, 11, 12};
  standard.BeginGroup(10, true);
  standard.BeginGroup(12, true);
  standard.DesignedControls = standard.Controls;
  standard.DesignedBeginGroups = standard.BeginGroups;
  std::vector<bool> separators;
  for (std::size_t i = 0; i < standard.Controls.size(); ++i) separators.push_back(standard.SeparatorBefore(i));
  EXPECT_THAT(separators, ElementsAre(false, false, true)) << "the first control shows none";

  const std::shared_ptr<CommandBar> popup = bars.AddPopupBar("Popup");
  for (const std::int32_t id : standard.Controls) popup->AddCopy(standard, id);
  popup->ShowPopup();
  const CommandBar& shown = *bars.ShownPopups().back();
  EXPECT_FALSE(shown.BeginGroup(11));
  EXPECT_TRUE(shown.SeparatorBefore(2));

  standard.BeginGroup(12, false);
  standard.BeginGroup(11, true);
  standard.Reset();
  EXPECT_TRUE(standard.BeginGroup(12));
  EXPECT_FALSE(standard.BeginGroup(11));
}

}  // namespace
TEST_F(CommandBarsTest, AShownMenuStaysOpenUntilAnEnabledPickOrAClickAway) {
  bars.AddAction(11, "Open", "Tools");
  bars.Action(11)->Enabled(false);
  EXPECT_FALSE(bars.MenuOpen());
  const std::shared_ptr<CommandBar> popup = bars.AddPopupBar("Popup");
  popup->AddCopy(bars.Bar(2), 10);
  popup->Controls.push_back(11);
  popup->ShowPopup();
  EXPECT_TRUE(bars.MenuOpen());
  EXPECT_FALSE(bars.UserExecute(11));
  EXPECT_TRUE(bars.MenuOpen()) << "a greyed entry leaves the menu open";
  EXPECT_TRUE(bars.UserExecute(10));
  EXPECT_FALSE(bars.MenuOpen());
  EXPECT_THAT(executed, ElementsAre(10));
  popup->ShowPopup();
  bars.UserDismissMenu();
  EXPECT_FALSE(bars.MenuOpen());
}

}  // namespace qy::codejock
