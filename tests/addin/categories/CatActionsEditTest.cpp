// Editing the rules in the Category Actions window: what each cell accepts
// and how it is normalised, what a changed action does to the value, the
// Setting column's choices, the pickers behind the expand buttons, and the
// grid's keys.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/addin/categories/CatActionsFixture.h"

namespace qy::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::vector<std::string> Captions(const codejock::ReportConstraints& list) {
  std::vector<std::string> out;
  for (const auto& c : list.All()) out.push_back(c.Caption);
  return out;
}

struct ValueCase {
  std::int32_t column;
  std::int32_t action;
  const char* typed;
  bool taken;
  const char* stored;
};

TEST_F(CatActionsTest, EachCellTakesOnlyWhatItsColumnAndActionAllow) {
  const ValueCase cases[] = {
      {0, 2, "Work; home,, Travel, work", true, "Work, home, Travel"},
      {0, 2, "[No Categories]", true, "[No Categories]"},
      {0, 2, "[No Categories], Work", true, "Work"},
      {0, 2, "[Any Categories]", true, "[Any Categories]"},
      {2, 2, "[Prompt]; Red, red", true, "[Prompt], Red"},
      {2, 4, "[All Categories]", true, "[All Categories]"},
      {2, 4, "Red, [All Categories]", true, "Red"},
      {2, 8, "Mark as Read", true, "Mark as Read"},
      {2, 8, "mark as read", false, "No Change"},
      {2, 64, "High", true, "High"},
      {2, 128, "This Week", true, "This Week"},
      {2, 128, "Add Flag", false, "Clear Flag"},
      {2, 256, "Call back; now", true, "Call back; now"},
      {2, 512, "0", true, "0"},
      {2, 512, "abc", false, "5"},
      {2, 512, "-1", false, "5"},
      {2, 1, "Projects", false, ""},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " in action " + std::to_string(c.action));
    const char* start = c.action == 512 ? "5" : c.action == 8 ? "No Change" : c.action == 128 ? "Clear Flag" : "";
    Start(14, Record("Old", c.action, start, 2));
    user->OnUnexpected(forms::Unexpected::DefaultButton);
    Load();
    EXPECT_EQ(Change(0, c.column, std::string(c.typed)), c.taken);
    const std::string now = std::get<std::string>(Cell(0, c.column)->Value());
    EXPECT_EQ(now, c.taken ? c.stored : (c.column == 0 ? "Old" : start));
    EXPECT_EQ(SaveEnabled(), c.taken);
    frmCatActions::Release();
    app.reset();
  }
}

TEST_F(CatActionsTest, TheFollowUpDaysMessagesSayWhatIsWrong) {
  Start(14, Record("A", 512, "2", 2));
  user->OnUnexpected(forms::Unexpected::DefaultButton);
  Load();
  EXPECT_FALSE(Change(0, 2, std::string("abc")));
  EXPECT_FALSE(Change(0, 2, std::string("-1")));
  const std::string log = DebugLogText() + ErrorLogText();
  EXPECT_THAT(log, HasSubstr("The Follow Up Days must be numeric, please try again."));
  EXPECT_THAT(log, HasSubstr("The Follow Up Days must be a positive number, please try again."));
}

TEST_F(CatActionsTest, AChangedActionResetsTheValue) {
  struct Case {
    std::int32_t version;
    std::int32_t action;
    const char* value;
  } cases[] = {{14, 64, "Normal"},
               {14, 1, ""},
               {14, 16, "Add Both"},
               {11, 16, "Add Attachment"},
               {14, 128, "Clear Flag"},
               {14, 256, "Follow up"},
               {14, 512, "0"},
               {14, 8, "No Change"},
               {14, 4, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    Start(c.version, Record("A", 2, "Red", 2));
    Load();
    EXPECT_TRUE(Change(0, 1, c.action));
    EXPECT_EQ(Text(0, 2), c.value);
    EXPECT_EQ(Text(0, 1), mCatActions::CatActionCaption(c.action));
    EXPECT_EQ(Text(0, 3), "Menu");
    frmCatActions::Release();
    app.reset();
  }
  // The same action again changes nothing.
  Start(14, Record("A", 2, "Red", 2));
  Load();
  Change(0, 1, 2);
  EXPECT_EQ(Text(0, 2), "Red");
}

TEST_F(CatActionsTest, TheValueListFollowsTheActionAndTheOutlookVersion) {
  struct Case {
    std::int32_t version;
    std::int32_t action;
    std::vector<std::string> list;
  } cases[] = {
      {14, 16, {"Add Neither", "Add Email Text", "Add Attachment", "Add Both"}},
      {11, 32, {"No Attachment", "Add Attachment"}},
      {14, 128, {"Today", "Tomorrow", "This Week", "Next Week", "No Date", "Mark Complete", "Clear Flag"}},
      {11, 128, {"Add Flag", "Mark Complete", "Clear Flag"}},
      {14, 1, {"Erase Selection"}},
      {14, 4, {"[All Categories]", "[Folder Name]"}},
      {14, 2, {"[Prompt]", "[Folder Name]"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    Start(c.version, Record("A", c.action, "", 2));
    Load();
    EditCell(0, 2);
    EXPECT_EQ(Captions(Grid().Columns().Find(2)->Constraints()), c.list);
    EXPECT_EQ(Cell(0, 2)->Tag(), (c.action == 2 || c.action == 4) ? "Categories" : "");
    frmCatActions::Release();
    app.reset();
  }
}

TEST_F(CatActionsTest, TheSettingColumnStoresTheMaskOrOpensTheDialog) {
  Start(14, Record("A", 2, "Red", 2));
  Load();
  EXPECT_TRUE(Change(0, 3, std::string("Always Apply Action")));
  EXPECT_EQ(std::get<std::int32_t>(Cell(0, 3)->Value()), 8190);
  EXPECT_EQ(Text(0, 3), "Always Apply Action");
  EXPECT_FALSE(Change(0, 3, std::string("Sometimes")));
  EXPECT_FALSE(Change(0, 3, std::string("Choose...")));
  EXPECT_EQ(std::get<std::int32_t>(Cell(0, 3)->Value()), 8190);
  EXPECT_TRUE(Window().ShowCatActOptTimer.Enabled());
  EXPECT_EQ(Window().ShowCatActOptTimer.Interval(), 100);
}

TEST_F(CatActionsTest, EraseSelectionClearsAFolderAndItsName) {
  Start(14);
  WriteRules("<Actions><ActionReport DefaultActionSetting=\"1070\">" +
             Record("A", 1, FolderID("\\\\Mailbox\\Inbox\\Projects"), 2) + "</ActionReport></Actions>");
  Load();
  EXPECT_EQ(Text(0, 2), "Projects");
  EXPECT_TRUE(Change(0, 2, std::string("Erase Selection")));
  EXPECT_EQ(std::get<std::string>(Cell(0, 2)->Value()), "");
  EXPECT_EQ(Text(0, 2), "");
}

TEST_F(CatActionsTest, TheFolderPickerWritesTheIdentifierAndTheName) {
  Start(14, Record("A", 1, "", 2));
  Load();
  EditCell(0, 2);
  user->When("Select Folder").Cancel();
  ASSERT_TRUE(Grid().UserPressInplaceButton(codejock::xtpReportExpandButtonId));
  EXPECT_EQ(std::get<std::string>(Cell(0, 2)->Value()), "");
  EXPECT_FALSE(SaveEnabled());

  EditCell(0, 2);
  user->When("Select Folder").File("\\\\Mailbox\\Inbox\\Projects");
  ASSERT_TRUE(Grid().UserPressInplaceButton(codejock::xtpReportExpandButtonId));
  EXPECT_EQ(std::get<std::string>(Cell(0, 2)->Value()), FolderID("\\\\Mailbox\\Inbox\\Projects"));
  EXPECT_EQ(Text(0, 2), "Projects");
  EXPECT_TRUE(SaveEnabled());
  EXPECT_FALSE(G().gbInPlaceButton);
}

TEST_F(CatActionsTest, TheSettingButtonOpensTheDialogAMomentLater) {
  Start(14, Record("A", 2, "Red", 2));
  Load();
  EditCell(0, 3);
  ASSERT_TRUE(Grid().UserPressInplaceButton(codejock::xtpReportExpandButtonId));
  EXPECT_EQ(Window().mlEditColumn, 3);
  EXPECT_TRUE(Window().ShowCatActOptTimer.Enabled());
}

// --- Keys ---------------------------------------------------------------------------------

TEST_F(CatActionsTest, KeysCarryAnOpenEditToTheNextCell) {
  Start(14, Record("A", 2, "Red", 2) + Record("B", 64, "High", 2) + Record("C", 8, "No Change", 2));
  Load();
  EditCell(1, 1);
  Grid().UserKey(platform::VK_DOWN, 0);
  EXPECT_EQ(Grid().EditedItem(), Cell(2, 1));
  // The last row keeps its edit.
  Grid().UserKey(platform::VK_DOWN, 0);
  EXPECT_EQ(Grid().EditedItem(), Cell(2, 1));
  Grid().UserKey(platform::VK_UP, 0);
  EXPECT_EQ(Grid().EditedItem(), Cell(1, 1));
  Grid().UserKey(platform::VK_TAB, 0);
  EXPECT_EQ(Grid().EditedItem(), Cell(1, 2));
  Grid().UserKey(platform::VK_TAB, 1);
  EXPECT_EQ(Grid().EditedItem(), Cell(1, 1));

  // Shift+Tab in the first cell stays there.
  Grid().EditItem(nullptr, nullptr);
  EditCell(0, 0);
  Grid().UserKey(platform::VK_TAB, 1);
  EXPECT_EQ(Grid().EditedItem(), Cell(0, 0));

  // Shift+Down selects the next row too and leaves no cell edited; Enter
  // then edits the Categories cell of the focused row.
  Grid().UserKey(platform::VK_DOWN, 1);
  EXPECT_EQ(Grid().EditedItem(), nullptr);
  EXPECT_EQ(Grid().SelectedRows().size(), 2u);
  EXPECT_EQ(Grid().FocusedRow()->Index(), 1);
  Grid().UserKey(platform::VK_RETURN, 0);
  EXPECT_EQ(Grid().EditedItem(), Cell(1, 0));
  EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(CatActionsTest, ASemicolonCannotBeTypedIntoACategoriesCell) {
  Start(14, Record("A", 2, "Red", 2) + Record("B", 256, "Call", 2));
  Load();
  EditCell(0, 0);
  Grid().UserChar("B");
  Grid().UserChar(";");
  EXPECT_EQ(Grid().EditText(), "AB");
  Grid().EditItem(nullptr, nullptr);
  EditCell(0, 2);
  Grid().UserChar(";");
  EXPECT_EQ(Grid().EditText(), "Red");
  Grid().EditItem(nullptr, nullptr);
  EditCell(1, 2);
  Grid().UserChar(";");
  EXPECT_EQ(Grid().EditText(), "Call;");
}

TEST_F(CatActionsTest, DeleteAndEscInTheGrid) {
  Start(14, Record("A", 2, "Red", 2) + Record("B", 2, "Red", 2) + Record("C", 2, "Red", 2));
  Load();
  Window().CommandBars.UserType(frmCatActions::cmd::ID_FILTERBAR_FILTER, "b");
  EXPECT_EQ(Grid().RowCount(), 1);
  Window().CommandBars.FocusEdit(0);
  Select({0});
  Grid().UserKey(platform::VK_ESCAPE, 0);
  EXPECT_EQ(Grid().RowCount(), 3);
  EXPECT_EQ(Window().CommandBars.Action(frmCatActions::cmd::ID_FILTERBAR_FILTER)->Text(), "");

  // Inside an editor Delete only deletes text.
  EditCell(2, 0);
  Grid().UserKey(platform::VK_DELETE, 0);
  EXPECT_EQ(Grid().Records().Count(), 3);
  Grid().EditItem(nullptr, nullptr);
  Select({0, 1});
  Grid().UserKey(platform::VK_DELETE, 0);
  EXPECT_THAT(Rows(), ElementsAre("C"));
  EXPECT_TRUE(SaveEnabled());
}

TEST_F(CatActionsTest, WithNoRulesNoKeyIsHandled) {
  Start(14);
  Load();
  Window().CommandBars.Action(frmCatActions::cmd::ID_FILTERBAR_FILTER)->Text("x");
  Grid().UserKey(platform::VK_ESCAPE, 0);
  EXPECT_EQ(Window().CommandBars.Action(frmCatActions::cmd::ID_FILTERBAR_FILTER)->Text(), "x");
}

}  // namespace
}  // namespace qy::test
