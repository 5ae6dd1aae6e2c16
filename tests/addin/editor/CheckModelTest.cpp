// The user in the Category Editor's grid: the click cycle of the check boxes
// by mouse and Space, the hover images, the context menu, Enter, Tab and Esc,
// the row search by typed letters, and the keys of an in-place edit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/mGraphics.h"
#include "tests/addin/editor/ChecksFixture.h"
#include "tests/platform/codejock/ShownPopups.h"

namespace qy::test {
namespace {

using ::testing::ElementsAre;
namespace cmd = CategoryEditorCommand;

using CheckModelTest = ChecksTest;

TEST_P(CheckModelTest, ClicksOnTheCheckBoxFollowTheCycleOfTheValueAsRead) {
  StartEditor(GetParam());
  SelectAndRead({"br", "b"});  // Blue checked, Red mixed, Bonus unchecked
  struct Case {
    const char* name;
    std::vector<std::int32_t> values;  // as read, then after each click
  };
  for (const Case& c :
       {Case{"Red", {11, 10, 12, 11}}, Case{"Blue", {12, 10, 12, 10}}, Case{"Bonus", {10, 12, 10, 12}}}) {
    std::vector<std::int32_t> seen = {Check(c.name)};
    for (int i = 0; i < 3; ++i) {
      Click(c.name);
      seen.push_back(Check(c.name));
      EXPECT_EQ(CheckIcon(c.name), Check(c.name)) << c.name;
    }
    EXPECT_EQ(seen, c.values) << c.name;
  }
  EXPECT_TRUE(Editor().CommandBars.Action(cmd::ID_TOOLS_ADD_TO_OUTLOOK_CATEGORIES)->Enabled());

  // A left press on the name, on the header or below the last row cycles
  // nothing; a right press on the rows shows the Tools menu, on the header
  // nothing.
  const std::int32_t before = Check("Red");
  Click("Red", 2);
  const auto [x, y] = At("Red", 0);
  Grid().UserMouseDown(forms::vbLeftButton, 0, x, 5);
  Grid().UserMouseDown(forms::vbLeftButton, 0, x, y + 20 * Grid().RowHeight());
  EXPECT_EQ(Check("Red"), before);
  Grid().UserMouseDown(forms::vbRightButton, 0, x, 5);
  EXPECT_TRUE(Editor().CommandBars.ShownPopups().empty());
  Grid().UserMouseDown(forms::vbRightButton, 0, x, y);
  EXPECT_THAT(ShownPopupIds(Editor().CommandBars), ElementsAre(cmd::ID_CATEGORIES));
  EXPECT_EQ(Editor().CommandBars.ShownPopups().back()->IconWidth, mGraphics::FormIconSize() / 2)
      << "the menu in half the form icon size";
  EXPECT_EQ(Check("Red"), before);
  // Both buttons count as a left press.
  Grid().UserMouseDown(forms::vbLeftButton | forms::vbRightButton, 0, x, y);
  EXPECT_NE(Check("Red"), before);
  EXPECT_EQ(Editor().CommandBars.ShownPopups().size(), 1u);
}

TEST_P(CheckModelTest, HoverImagesFollowThePointerAndSurviveAClick) {
  StartEditor(GetParam());
  SelectAndRead({"b"});
  // Over the unchecked box of Bonus: 20; a click keeps the hover image.
  const auto [x, y] = At("Bonus", 0);
  Grid().UserMouseMove(0, 0, x, y);
  EXPECT_EQ(CheckIcon("Bonus"), 20);
  Grid().UserMouseDown(forms::vbLeftButton, 0, x, y);
  EXPECT_EQ(Check("Bonus"), 12);
  EXPECT_EQ(CheckIcon("Bonus"), 22);
  // Over the colour of Blue: its image + 100 and the tooltip; the box is
  // restored.
  const std::int32_t color = RowOf("Blue")->Record()->Item(2)->Icon();
  const auto [cx, cy] = At("Blue", 2);
  const std::int32_t redraws = Grid().RedrawCount();
  Grid().UserMouseMove(0, 0, cx, cy);
  EXPECT_EQ(CheckIcon("Bonus"), 12);
  EXPECT_EQ(RowOf("Blue")->Record()->Item(2)->Icon(), color + 100);
  EXPECT_EQ(RowOf("Blue")->Record()->Item(2)->Tooltip(), "Select Color");
  // Right of the image the cell is the hover cell without the hover image.
  const auto [rx, ry] = At("Blue", 2, false);
  Grid().UserMouseMove(0, 0, rx, ry);
  EXPECT_EQ(RowOf("Blue")->Record()->Item(2)->Icon(), color);
  EXPECT_EQ(RowOf("Blue")->Record()->Item(2)->Tooltip(), "");
  EXPECT_EQ(Grid().RedrawCount(), redraws + 2) << "every move redraws";
  // While the colour picker's overlay covers the form nothing changes.
  Editor().picOverlay.Visible(true);
  Grid().UserMouseMove(0, 0, cx, cy);
  EXPECT_EQ(RowOf("Blue")->Record()->Item(2)->Icon(), color);
  Editor().picOverlay.Visible(false);
}

TEST_P(CheckModelTest, SpaceCyclesEverySelectedRowAndModifiersOnlyClearTheTypedText) {
  StartEditor(GetParam());
  SelectAndRead({"br", "b"});  // Blue 12, Red 11, Bonus 10
  Grid().SelectOnly(RowOf("Blue"));
  RowOf("Red")->Selected(true);
  RowOf("Bonus")->Selected(true);
  Key(platform::VK_SPACE);
  EXPECT_EQ(Check("Blue"), 10);
  EXPECT_EQ(Check("Red"), 10);
  EXPECT_EQ(Check("Bonus"), 12);
  for (int shift : {forms::vbShiftMask, forms::vbCtrlMask, forms::vbAltMask}) {
    Key('R');
    EXPECT_EQ(Editor().TypedText(), "r");
    Key(platform::VK_SPACE, shift);
    EXPECT_EQ(Editor().TypedText(), "");
    EXPECT_EQ(Check("Blue"), 10);
    EXPECT_EQ(Check("Bonus"), 12);
  }
}

TEST_P(CheckModelTest, TypedLettersFindRowsByTheirFirstLetters) {
  StartEditor(GetParam());
  SelectAndRead({"b"});
  ASSERT_EQ(Grid().RowCount(), 3);
  const auto focused = [&] { return std::get<std::string>(Grid().FocusedRow()->Record()->Item(2)->Value()); };
  Key('B');
  EXPECT_EQ(focused(), "Blue");
  Advance(300);
  Key('B');
  EXPECT_EQ(focused(), "Bonus");
  Advance(300);
  Key('B');
  EXPECT_EQ(focused(), "Blue") << "after the last match the first again";
  Advance(1500);
  Key('R');
  EXPECT_EQ(focused(), "Red");
  Advance(1500);
  Key('B');
  Advance(200);
  Key('O');
  EXPECT_EQ(focused(), "Bonus");
  EXPECT_EQ(Editor().TypedText(), "bo");
  // A letter no name begins with clears the typed text and moves nothing.
  Advance(200);
  Key('X');
  EXPECT_EQ(Editor().TypedText(), "");
  EXPECT_EQ(focused(), "Bonus");
  // Arrows leave the typed text; Backspace's control character clears it.
  Advance(1500);
  Key('B');
  Key(platform::VK_DOWN);
  EXPECT_EQ(Editor().TypedText(), "b");
  Key(platform::VK_BACK);
  EXPECT_EQ(Editor().TypedText(), "");
}

TEST_P(CheckModelTest, TabGoesToTheFilterBoxAndEscClearsTheFilter) {
  StartEditor(GetParam());
  SelectAndRead({"b"});
  Key(platform::VK_TAB);
  EXPECT_EQ(Editor().CommandBars.FocusedEdit(), cmd::ID_FILTERBAR_FILTER);
  Key(platform::VK_TAB);
  EXPECT_EQ(Editor().CommandBars.FocusedEdit(), cmd::ID_FILTERBAR_FILTER);

  auto filter = Editor().CommandBars.Action(cmd::ID_FILTERBAR_FILTER);
  filter->Text("re");
  Grid().FilterText("re");
  Grid().Populate();
  ASSERT_EQ(Grid().RowCount(), 1);
  Key(platform::VK_ESCAPE);
  EXPECT_EQ(Grid().RowCount(), 3);
  EXPECT_EQ(filter->Text(), "");
  EXPECT_EQ(filter->TooltipText(), "Enter Text to Filter List");
  EXPECT_EQ(filter->DescriptionText(), "Enter Text to Filter List");

  // The separate scroll bar of Outlook 2013 and later follows the rows: all
  // three fit, so it goes.
  Editor().ScrollBarVert.Visible(true);
  filter->Text("re");
  Grid().FilterText("re");
  Grid().Populate();
  Key(platform::VK_ESCAPE);
  EXPECT_EQ(Editor().ScrollBarVert.Visible(), GetParam() < 15);
  // Esc with an empty filter still repopulates the grid.
  Grid().Records().RemoveAt(0);
  ASSERT_EQ(Grid().RowCount(), 3);
  Key(platform::VK_ESCAPE);
  EXPECT_EQ(Grid().RowCount(), 2);
}

TEST_P(CheckModelTest, EnterAppliesTheRowsButNotWhileANameIsEdited) {
  StartEditor(GetParam());
  SelectAndRead({"b"});
  Click("Red");
  // While a name is edited the keys belong to the edit control: Backspace,
  // Delete and Ctrl+Z change its text, and Enter only ends the edit.
  auto& name = *Grid().Columns().Find(2);
  name.Editable(true);
  Grid().EditItem(RowOf("Red"), Grid().Columns().Find(2));
  ASSERT_TRUE(Grid().EditedItem());
  Key(platform::VK_BACK);
  Key(platform::VK_BACK);
  EXPECT_EQ(Grid().EditText(), "R");
  Key('Z', forms::vbCtrlMask);
  EXPECT_EQ(Grid().EditText(), "Red") << "both Backspaces undone at once";
  Key('Z', forms::vbCtrlMask);
  EXPECT_EQ(Grid().EditText(), "R") << "and redone";
  Grid().UserChar("o");
  Grid().UserChar("w");
  EXPECT_EQ(Grid().EditText(), "Row");
  Key(platform::VK_LEFT);
  Key(platform::VK_DELETE);
  EXPECT_EQ(Grid().EditText(), "Ro");
  Key('Z', forms::vbCtrlMask);
  EXPECT_EQ(Grid().EditText(), "Row");
  Key(platform::VK_BACK);
  Key(platform::VK_BACK);
  Grid().UserChar("ed");
  EXPECT_EQ(Grid().EditText(), "Red");
  Key(platform::VK_RETURN);
  EXPECT_FALSE(Grid().EditedItem());
  EXPECT_EQ(Categories("b"), "Blue") << "the edit's Enter applies nothing";
  EXPECT_EQ(Editor().TypedText(), "") << "no key reached the grid's handlers";
  Key(platform::VK_RETURN);
  EXPECT_EQ(Categories("b"), "Blue, Red");
}

TEST_P(CheckModelTest, AReleaseOnTheColourOpensThePickerOverTheCell) {
  StartEditor(GetParam());
  SelectAndRead({"b"});
  const auto pickerOpen = [] { return frmColorPicker::Exists() && frmColorPicker::Instance().Loaded(); };
  // Right of the colour image the release opens nothing.
  const auto [rx, ry] = At("Bonus", 2, false);
  Grid().UserMouseDown(forms::vbLeftButton, 0, rx, ry);
  Grid().UserMouseUp(forms::vbLeftButton, 0, rx, ry);
  EXPECT_FALSE(pickerOpen());
  const auto [x, y] = At("Bonus", 2);
  Grid().UserMouseUp(forms::vbRightButton, 0, x, y);
  EXPECT_FALSE(pickerOpen());
  Grid().UserMouseUp(forms::vbLeftButton, 0, x, y);
  Advance(10);  // the picker's set-up
  ASSERT_TRUE(pickerOpen()) << ErrorLog();
  EXPECT_THAT(Grid().SelectedRows(), ElementsAre(RowOf("Bonus")));
  EXPECT_EQ(Check("Bonus"), 10) << "the colour is no check box";
}

INSTANTIATE_TEST_SUITE_P(Versions, CheckModelTest, ::testing::Values(12, 15),
                         [](const ::testing::TestParamInfo<std::int32_t>& info) {
                           return "Outlook" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace qy::test
