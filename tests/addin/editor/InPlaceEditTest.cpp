// Sorting and editing the names in place in the Category Editor: the
// normal form of a typed name, the refusal on the colour image, the header
// sort with the names as second key, the sort order put aside during an
// edit, and the edit-time keys that act on the edit control itself.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "menus/mRibbonBar.h"
#include "platform/Clipboard.h"
#include "platform/forms/User.h"
#include "tests/addin/editor/ChecksFixture.h"

namespace qy::test {
namespace {

using ::testing::ElementsAre;

class InPlaceEditTest : public ChecksTest {
protected:
  void Start() {
    StartEditor(GetParam());
    SelectAndRead({"b"});
    // The editor's dispatcher hands the edit-time commands to the form.
    Editor().CommandBars.Execute = [this](std::int32_t id) {
      if (id >= 3001 && id <= 3003) Editor().EditTimeCommand(id);
    };
  }
  // A press and release on the name of the row, right of its colour image
  // (onImage: on the image).
  void ClickName(const std::string& name, bool onImage = false) {
    const auto [x, y] = At(name, 2, onImage);
    Grid().UserMouseDown(forms::vbLeftButton, 0, x, y);
    Grid().UserMouseUp(forms::vbLeftButton, 0, x, y);
  }
  // The edit-time bindings in place.
  std::vector<std::int32_t> EditBindings() {
    std::vector<std::int32_t> out;
    for (const auto& b : Editor().CommandBars.KeyBindings())
      if (b.Command >= 3001 && b.Command <= 3003) out.push_back(b.Command);
    return out;
  }
  std::vector<std::int32_t> SortKeys() {
    std::vector<std::int32_t> out;
    for (const auto& c : Grid().Columns().SortOrder().All()) out.push_back(c->ItemIndex());
    return out;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const auto& row : Grid().Rows()) out.push_back(row->Record()->Item(2)->Caption());
    return out;
  }
};

TEST_P(InPlaceEditTest, ATypedNameIsStoredInItsNormalFormAndTheRowKeepsItsCheck) {
  Start();
  const codejock::ReportRecordPtr blue = RowOf("Blue")->Record();
  ClickName("Blue");
  EXPECT_FALSE(Grid().EditedItem()) << "the first click focuses the row";
  ClickName("Blue");
  ASSERT_TRUE(Grid().EditedItem());
  EXPECT_THAT(EditBindings(), ElementsAre(3001, 3002, 3003));
  // The cell's editor: the expand button, the drop-down and the categories.
  const auto name = Grid().Columns().Find(2);
  ASSERT_EQ(name->InplaceButtons().size(), 2u);
  EXPECT_EQ(name->InplaceButtons()[0].Id, codejock::xtpReportExpandButtonId);
  EXPECT_FALSE(name->ConstraintEdit());
  for (int i = 0; i < 4; ++i) Key(platform::VK_BACK);
  EXPECT_EQ(Grid().EditText(), "");
  Grid().UserChar("bonus;Work , BONUS,, red");
  Key(platform::VK_RETURN);
  EXPECT_FALSE(Grid().EditedItem());
  EXPECT_EQ(blue->Item(2)->Caption(), "bonus, Work, red");
  EXPECT_EQ(std::get<std::int32_t>(blue->Item(0)->Value()), 12) << "still checked";
  EXPECT_EQ(blue->Item(1)->Caption(), "Blue") << "the name as read stays";
  EXPECT_EQ(blue->Item(2)->Icon(), 101) << "the colour of the first name, Bonus's";
  EXPECT_TRUE(EditBindings().empty());
}

TEST_P(InPlaceEditTest, TheColourImageAndAnOpenColourPickerRefuseAnEdit) {
  Start();
  ClickName("Red");
  ClickName("Red", /*onImage=*/true);
  EXPECT_FALSE(Grid().EditedItem());
  EXPECT_TRUE(EditBindings().empty()) << "a refused request adds no bindings";
  // The release on the image opened the colour picker over the editor.
  Advance(10);
  ASSERT_EQ(Editor().picOverlay.Tag(), "Loaded");
  ClickName("Red");
  EXPECT_FALSE(Grid().EditedItem());
  EXPECT_TRUE(EditBindings().empty());
}

TEST_P(InPlaceEditTest, TheRefusedZoneIsTheColourImageOfTheSmallIconSize) {
  Start();
  // Large system icons: the small icon size is 24, its image area 26 wide.
  platform::MachineConfig config = machine->config();
  config.iconSize = 48;
  machine->SetConfig(config);
  ClickName("Red");
  const codejock::ReportRowPtr red = RowOf("Red");
  const platform::RECT r = red->ItemRect(red->Record()->Item(2));
  const std::int32_t y = (r.top + r.bottom) / 2;
  // A press on the focused row asks for an edit of the cell.
  Grid().UserMouseDown(forms::vbLeftButton, 0, r.left + 22, y);
  EXPECT_FALSE(Grid().EditedItem()) << "on the image, past its 16 pixels";
  EXPECT_TRUE(EditBindings().empty());
  Grid().UserMouseDown(forms::vbLeftButton, 0, r.left + 28, y);
  EXPECT_TRUE(Grid().EditedItem()) << "right of the image";
  EXPECT_THAT(EditBindings(), ElementsAre(3001, 3002, 3003));
  Key(platform::VK_ESCAPE);
  // The colour picker opens on the same area.
  Grid().UserMouseUp(forms::vbLeftButton, 0, r.left + 22, y);
  Advance(10);
  EXPECT_EQ(Editor().picOverlay.Tag(), "Loaded");
}

TEST_P(InPlaceEditTest, AHeaderClickSortsByTheColumnThenByTheNames) {
  Start();
  Grid().UserHeaderClick(0);
  EXPECT_EQ(SortKeys(), (std::vector<std::int32_t>{0, 2}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Bonus", "Red", "Blue"}));
  EXPECT_EQ(Grid().FocusedRow(), Grid().Row(0));
  EXPECT_EQ(Editor().SortColumnItemIndex(), 9);
  Grid().UserHeaderClick(0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Blue", "Bonus", "Red"})) << "checked first, then by name";
  Grid().UserHeaderClick(2);
  EXPECT_EQ(SortKeys(), (std::vector<std::int32_t>{2})) << "the names add no second key";
}

TEST_P(InPlaceEditTest, AnEditPutsTheSortOrderAsideUntilItEnds) {
  Start();
  Grid().UserHeaderClick(0);
  for (const int endKey : {platform::VK_ESCAPE, platform::VK_RETURN}) {
    ClickName("Red");
    ClickName("Red");
    ASSERT_TRUE(Grid().EditedItem());
    EXPECT_TRUE(SortKeys().empty()) << "the row stays in place while it is edited";
    EXPECT_EQ(Editor().SortColumnItemIndex(), 0);
    if (endKey == platform::VK_RETURN) Grid().UserChar("dish");
    Key(endKey);
    EXPECT_EQ(SortKeys(), (std::vector<std::int32_t>{0})) << "the remembered column is back";
    EXPECT_EQ(Editor().SortColumnItemIndex(), 9);
  }
  EXPECT_THAT(Names(), ElementsAre("Bonus", "Reddish", "Blue")) << "not repopulated";
}

TEST_P(InPlaceEditTest, EditTimeKeysActOnTheEditControlAndOutsideAnEditOnlyRemoveTheBindings) {
  Start();
  ClickName("Red");
  ClickName("Red");
  ASSERT_TRUE(Grid().EditedItem());
  const std::uint32_t clipboard = machine->clipboard().GetClipboardSequenceNumber();
  Win().ClearSentInputs();
  Key(platform::VK_LEFT);
  Key(platform::VK_DELETE);
  EXPECT_EQ(Grid().EditText(), "Re");
  Key(platform::VK_BACK);
  EXPECT_EQ(Grid().EditText(), "R");
  Key('Z', forms::vbCtrlMask);
  EXPECT_EQ(Grid().EditText(), "Re") << "the edit control's own undo";
  Grid().EditSelect(0, 2);
  Key(platform::VK_DELETE);
  EXPECT_EQ(Grid().EditText(), "") << "the selection goes";
  EXPECT_EQ(machine->clipboard().GetClipboardSequenceNumber(), clipboard) << "the clipboard is never used";
  EXPECT_TRUE(Win().SentInputs().empty()) << "no keystroke sent anywhere";
  Key(platform::VK_ESCAPE);
  EXPECT_EQ(RowOf("Red")->Record()->Item(2)->Caption(), "Red");

  // Bindings left behind: the first bound key only removes them.
  Editor().AddKeyBindings();
  Editor().AddKeyBindings();
  EXPECT_THAT(EditBindings(), ElementsAre(3001, 3002, 3003)) << "added once";
  Key(platform::VK_DELETE);
  EXPECT_TRUE(EditBindings().empty());
  EXPECT_EQ(Editor().TypedText(), "") << "the key went no further";
  EXPECT_EQ(Grid().RowCount(), 3);
}

TEST_P(InPlaceEditTest, TheExpandButtonOffersOutlooksCategoriesForTheName) {
  Start();
  forms::User& user = forms::User::Attach(*machine);
  const codejock::ReportRecordPtr red = RowOf("Red")->Record();
  struct Case {
    const char* name;
    bool ok;
    const char* stored;
  };
  for (const Case& c : {Case{"cancelled", false, "Red"}, Case{"chosen", true, "Red, Bonus"}}) {
    SCOPED_TRACE(c.name);
    ClickName("Red");
    ClickName("Red");
    ASSERT_TRUE(Grid().EditedItem());
    auto& answer = user.When("Choose Outlook Categories").Tick("Bonus");
    if (c.ok)
      answer.Press("OK");
    else
      answer.Cancel();
    ASSERT_TRUE(Grid().UserPressInplaceButton(codejock::xtpReportExpandButtonId));
    EXPECT_FALSE(Grid().EditedItem()) << "the edit ended before the dialog";
    EXPECT_EQ(red->Item(2)->Caption(), c.stored);
    EXPECT_EQ(red->Item(1)->Caption(), "Red") << "the name as read stays";
    EXPECT_TRUE(EditBindings().empty());
  }
  EXPECT_EQ(red->Item(2)->Icon(), 100 + mRibbonBar::GetCategoryColor("Red, Bonus"));
  EXPECT_EQ(ErrorLog(), "");
}

TEST_P(InPlaceEditTest, WhileTheColourPickerIsOpenTheExpandButtonDoesNothing) {
  Start();
  ClickName("Red");
  ClickName("Red", /*onImage=*/true);
  Advance(10);
  ASSERT_TRUE(frmColorPicker::Exists() && frmColorPicker::Instance().Loaded());
  // An edit opened from code meanwhile: its expand button opens no dialog.
  Grid().EditItem(RowOf("Red"), Grid().Columns().Find(2));
  Grid().Columns().Find(2)->AddExpandButton(true);
  ASSERT_TRUE(Grid().UserPressInplaceButton(codejock::xtpReportExpandButtonId));
  EXPECT_EQ(RowOf("Red")->Record()->Item(2)->Caption(), "Red");
  EXPECT_FALSE(G().gbInPlaceButton);
  EXPECT_EQ(ErrorLog(), "") << "the cancel is silent";
}

// Outlook 2003 shows no colours: the Categories cell has no hover image, a
// release on its left edge opens nothing and a press there edits the name.
TEST_F(InPlaceEditTest, OnOutlook2003TheLeftEdgeOfTheNameIsNoColourImage) {
  StartEditor(11);
  SelectAndRead({"b"});
  Editor().CommandBars.Execute = [this](std::int32_t id) {
    if (id >= 3001 && id <= 3003) Editor().EditTimeCommand(id);
  };
  ClickName("Blue");
  const std::int32_t icon = RowOf("Blue")->Record()->Item(2)->Icon();
  const auto [x, y] = At("Blue", 2);
  Grid().UserMouseMove(0, 0, x, y);
  EXPECT_EQ(RowOf("Blue")->Record()->Item(2)->Icon(), icon);
  EXPECT_EQ(RowOf("Blue")->Record()->Item(2)->Tooltip(), "");
  Grid().UserMouseDown(forms::vbLeftButton, 0, x, y);
  ASSERT_TRUE(Grid().EditedItem()) << ErrorLog();
  EXPECT_THAT(EditBindings(), ElementsAre(3001, 3002, 3003));
  Grid().UserMouseUp(forms::vbLeftButton, 0, x, y);
  Advance(10);
  EXPECT_FALSE(frmColorPicker::Exists() && frmColorPicker::Instance().Loaded());
  EXPECT_EQ(ErrorLog(), "");
}

INSTANTIATE_TEST_SUITE_P(Versions, InPlaceEditTest, ::testing::Values(12, 15),
                         [](const ::testing::TestParamInfo<std::int32_t>& info) {
                           return "Outlook" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace qy::test
