// When the Category Editor reads the selection and by which road: the
// moments it keeps away from (an open in-place edit, an open menu), the
// keyboard focus a forced read of Outlook 2007 gives the item list, and the
// merge of category texts with stray separators.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/Process.h"
#include "core/mSettings.h"
#include "editor/frmCategories.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/CategoriesDialog.h"
#include "platform/outlook/Item.h"
#include "platform/win/Windows.h"
#include "tests/addin/ExplWrapFixture.h"
#include "tests/addin/editor/EditorFixture.h"

namespace qy::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Entry = std::pair<std::string, std::int32_t>;

// "one" and "two" carry the given texts, "a" carries Alpha.
std::string ReadMailboxXml(const std::string& sOne, const std::string& sTwo) {
  return "<Mailbox><Categories><Category Name=\"Alpha\" Color=\"8\"/></Categories>"
         "<Store Name=\"Mailbox - Anna Lee\" Default=\"True\">"
         "<Folder Name=\"Inbox\" Default=\"Inbox\" CurrentView=\"Messages\"><View Name=\"Messages\" Type=\"table\"/>"
         "<Item Id=\"one\" Subject=\"One\" Categories=\"" +
         sOne + "\"/><Item Id=\"two\" Subject=\"Two\" Categories=\"" + sTwo +
         "\"/><Item Id=\"a\" Subject=\"Three\" Categories=\"Alpha\"/></Folder>" + kOtherDefaultFoldersXml +
         "</Store><Explorer Folder=\"Inbox\"/></Mailbox>";
}

class ReadCategoriesTest : public ExplWrapTest {
protected:
  void TearDown() override {
    if (hook) machine->windows().UnhookWindowsHookEx(hook);
    hook = 0;
    ExplWrapTest::TearDown();
  }
  void Start(std::int32_t version, const std::string& sOne = "Alpha, Beta", const std::string& sTwo = "Alpha") {
    StartEditorOn(ReadMailboxXml(sOne, sTwo), version);
    if (HasFatalFailure()) return;
    // Outlook's categories dialog is counted each time it is about to show.
    platform::Windows& win = machine->windows();
    hook = win.SetWindowsHookEx(platform::WH_CBT, [this, &win](int code, platform::WPARAM wp, platform::LPARAM) {
      if (code == platform::HCBT_ACTIVATE &&
          win.GetDlgItem(static_cast<platform::HWND>(wp), outlook::kCategoriesListId))
        ++lDialogs;
      return platform::LRESULT{0};
    });
  }
  frmCategories& Editor() { return *Form(); }
  std::vector<Entry> Lists() {
    std::vector<Entry> entries;
    for (int i = 0; i < Editor().listCategories.ListCount(); ++i)
      entries.emplace_back(Editor().listCategories.List(i), Editor().listCategories.ItemData(i));
    return entries;
  }
  codejock::ReportRowPtr RowOf(const std::string& sName) {
    for (const auto& row : Editor().CategoryEditor.Rows())
      if (std::get<std::string>(row->Record()->Item(2)->Value()) == sName) return row;
    return nullptr;
  }

  platform::HHOOK hook = 0;
  int lDialogs = 0;
};

// Texts whose separators are followed by nothing but blanks: no nameless
// entry, and a blank text counts as no categories.
struct StrayCase {
  std::string sOne;
  std::string sTwo;
  std::vector<Entry> expected;
  friend std::ostream& operator<<(std::ostream& os, const StrayCase& c) {
    return os << "\"" << c.sOne << "\" then \"" << c.sTwo << "\"";
  }
};

class StraySeparatorTest : public ReadCategoriesTest, public ::testing::WithParamInterface<StrayCase> {};

TEST_P(StraySeparatorTest, StraySeparatorsAndBlankTextsNameNoCategory) {
  const StrayCase& c = GetParam();
  Start(15, c.sOne, c.sTwo);
  Select({"one", "two"});
  Advance(2000);
  EXPECT_EQ(Lists(), c.expected);
  EXPECT_FALSE(RowOf("")) << "no nameless row";
}

INSTANTIATE_TEST_SUITE_P(Texts, StraySeparatorTest,
                         ::testing::Values(StrayCase{"Alpha, ", "Alpha", {Entry{"Alpha", 12}}},
                                           StrayCase{"Alpha;", "Alpha; Beta;", {Entry{"Beta", 11}, Entry{"Alpha", 12}}},
                                           StrayCase{" ", "Alpha", {Entry{"Alpha", 11}}},
                                           StrayCase{"Alpha", " , ", {Entry{"Alpha", 11}}},
                                           StrayCase{", Alpha ,", " Alpha", {Entry{"Alpha", 12}}}));

// A cell edited in place holds the read off, also the editor's own reload,
// which a focused edit box alone does not stop.
TEST_F(ReadCategoriesTest, AnOpenInPlaceEditKeepsTheListsAndRowsEvenOnAReload) {
  Start(15);
  Select({"one", "two"});
  Advance(2000);
  ASSERT_THAT(Lists(), ElementsAre(Entry{"Beta", 11}, Entry{"Alpha", 12}));
  codejock::ReportControl& grid = Editor().CategoryEditor;
  grid.EditItem(RowOf("Beta"), grid.Columns().Find(2));
  ASSERT_TRUE(grid.EditedItem());
  Item("two")->Categories("Alpha, Beta");
  Editor().ReadCategories(true, true, "frmCategories.ReloadCategories");
  EXPECT_THAT(Lists(), ElementsAre(Entry{"Beta", 11}, Entry{"Alpha", 12}));
  EXPECT_EQ(std::get<std::int32_t>(RowOf("Beta")->Record()->Item(0)->Value()), kCategoryMixed);
  grid.EditItem(nullptr, nullptr);
  ASSERT_FALSE(grid.EditedItem());
  Editor().ReadCategories(true, true, "frmCategories.ReloadCategories");
  EXPECT_THAT(Lists(), ElementsAre(Entry{"Alpha", 12}, Entry{"Beta", 12}));
}

// An open menu holds the dialog road off; a menu window left behind hidden
// (in front of the open one) does not count as open, nor stop a read alone.
TEST_F(ReadCategoriesTest, OnlyAVisibleMenuWindowHoldsTheDialogReadOff) {
  Start(12);
  platform::Windows& win = Win();
  platform::WindowSpec spec;
  spec.className = "MsoCommandBarPopup";
  spec.style = platform::WS_POPUP;
  spec.exStyle = platform::WS_EX_TOOLWINDOW;
  spec.rect = {10, 10, 60, 60};
  spec.visible = true;
  const platform::HWND hWndOpen = win.CreateWindowEx(spec);
  spec.visible = false;
  const platform::HWND hWndHidden = win.CreateWindowEx(spec);
  ASSERT_EQ(win.FindWindow("MsoCommandBarPopup", nullptr), hWndHidden) << "the hidden one comes first";
  ASSERT_TRUE(win.SetForegroundWindow(Wrap()->hWndExplorer()));
  // What the editor read of the selection it showed at its loading.
  const auto before = Lists();
  Select({"one", "two"});
  Advance(2000);
  EXPECT_EQ(lDialogs, 0) << "a menu is open";
  EXPECT_EQ(Lists(), before) << "the read is held off";
  win.DestroyWindow(hWndOpen);
  Select({"two", "one"});
  Advance(2000);
  EXPECT_EQ(lDialogs, 1);
  EXPECT_THAT(Lists(), ElementsAre(Entry{"Alpha", 12}, Entry{"Beta", 11}));
  win.DestroyWindow(hWndHidden);
}

// Outlook 2007's forced read of several items goes to Outlook's command at
// once, with the keyboard focus in the item list, where the command acts.
TEST_F(ReadCategoriesTest, AForcedReadOfOutlook2007GivesTheItemListTheFocus) {
  Start(12);
  Select({"one", "two"});
  Advance(2000);
  ASSERT_EQ(lDialogs, 1);
  const platform::HWND hWndItemList = Editor().DockedItemList();
  ASSERT_NE(hWndItemList, 0u);
  Win().SetFocus(Editor().CategoryEditor.hWnd());
  ASSERT_NE(Win().GetFocus(), hWndItemList);
  // The keyboard focus when Outlook's command runs.
  platform::HWND hWndFocusAtCommand = 0;
  Explorer()
      ->CommandBars()
      ->FindControl(std::nullopt, outlook::kAllCategoriesCommand2007)
      ->faults.Before("Execute", [&] { hWndFocusAtCommand = Win().GetFocus(); });
  Item("two")->Categories("Alpha, Beta");
  Editor().ReadCategories(true, true, "frmCategories.ReloadCategories");
  EXPECT_EQ(lDialogs, 2);
  EXPECT_EQ(hWndFocusAtCommand, hWndItemList);
  EXPECT_THAT(Lists(), ElementsAre(Entry{"Alpha", 12}, Entry{"Beta", 12}));
  EXPECT_EQ(ErrorLog(), "");
}

// The fallback's statistics follow the flag read at start-up: with it off a
// failed dialog read is logged and scanned, and no list is recorded.
TEST_F(ReadCategoriesTest, TheFallbackRecordsTheListOnlyWhileTheStatisticsFlagIsOn) {
  Start(11);
  Explorer()
      ->CommandBars()
      ->FindControl(std::nullopt, outlook::kCategoriesCommand2003)
      ->faults.Fail("Execute", 0x80004005, "The command is not available.");
  ASSERT_TRUE(G().gbReportCatStats);
  G().gbReportCatStats = false;
  Select({"one", "two"});
  Advance(2000);
  EXPECT_THAT(ErrorLog(), ::testing::HasSubstr("The command is not available."));
  EXPECT_THAT(ErrorLog(), ::testing::Not(::testing::HasSubstr("Saving the Categories List")));
  EXPECT_THAT(Lists(), ElementsAre(Entry{"Beta", 11}, Entry{"Alpha", 12})) << "read by the item scan";
}

// A selection of no items empties the list and rebuilds the rows even for a
// read that was not asked to rebuild them.
TEST_F(ReadCategoriesTest, ASelectionOfNoItemsRebuildsTheRowsWhateverTheCallerAsked) {
  Start(15);
  Select({"one", "two"});
  Advance(2000);
  ASSERT_TRUE(RowOf("Beta"));
  Select({});
  Editor().Selection(Explorer()->Selection());
  Editor().ReadCategories(false, false, "ExplWrap.ReadSelectionCategories");
  EXPECT_THAT(Lists(), IsEmpty());
  EXPECT_FALSE(RowOf("Beta")) << "the rows were rebuilt";
  ASSERT_TRUE(RowOf("Alpha")) << "the master list stays";
  EXPECT_EQ(std::get<std::int32_t>(RowOf("Alpha")->Record()->Item(0)->Value()), kCategoryUnchecked);
}

}  // namespace
}  // namespace qy::test
