// Filtering and searching the main window by the Category Editor's rows as
// the commands of its bars reach them: the search box's own text joined or
// replaced (Shift), each search engine's syntax, the focused row standing in
// for a missing selection, the toolbar path's refusals and quiet ends; and
// the dispatch of the commands that only keys raise, and of the redraw after
// a command while the pane is docked beside the item list.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "addin/ExplWrap.h"
#include "core/HuntERR31.h"
#include "editor/mCategoriesEditorQueries.h"
#include "menus/mActionsCombos.h"
#include "platform/Clipboard.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/NameSpace.h"
#include "platform/peers/Lookeen.h"
#include "platform/peers/Taglocity.h"
#include "tests/addin/editor/ChecksFixture.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
namespace cmd = CategoryEditorCommand;

class EditorSearchTest : public ChecksTest {
protected:
  void TearDown() override {
    Win().SetKeyState(platform::VK_SHIFT, false);
    lookeen.reset();
    taglocity.reset();
    ChecksTest::TearDown();
  }
  codejock::CommandBars& Bars() { return Editor().CommandBars; }
  void Execute(std::int32_t id) { Editor().CommandBars_Execute(id); }
  void UseInstantSearch() {
    G().gSearchEngineType = 4;
    G().gbApplyInstantSearch = true;
  }
  std::string LastInstantSearch() {
    return Explorer()->HostSearches().empty() ? "" : Explorer()->HostSearches().back().query;
  }
  void Highlight(const std::string& name) {
    Grid().ClearSelection();
    RowOf(name)->Selected(true);
  }
  void Rename(const std::string& name, const std::string& text) { RowOf(name)->Record()->Item(2)->Value(text); }
  std::vector<std::int32_t> EditBindings() {
    std::vector<std::int32_t> out;
    for (const auto& b : Bars().KeyBindings())
      if (b.Command >= cmd::ID_EDIT_DELETE && b.Command <= cmd::ID_EDIT_UNDO) out.push_back(b.Command);
    return out;
  }

  std::shared_ptr<peers::Lookeen> lookeen;
  std::shared_ptr<peers::Taglocity> taglocity;
};

// --- The search box of Outlook 2010 and later -----------------------------------------

TEST_F(EditorSearchTest, TheTermsJoinTheSearchBoxTextUnlessShiftIsHeld) {
  StartEditor(15);
  UseInstantSearch();
  SelectAndRead({"br", "b"});  // Blue checked, Red mixed, Bonus unchecked
  const platform::HWND box = Explorer()->InstantSearchHwnd();
  ASSERT_NE(box, 0u);

  Win().SetWindowText(box, "from:bob");
  Execute(cmd::ID_CATEGORIES_ADDCHECKEDTOSEARCH);
  EXPECT_EQ(LastInstantSearch(), "from:bob AND category:=\"Blue\" AND category:=\"Red\"");

  // With Shift held the terms replace what the box holds.
  Win().SetWindowText(box, "from:bob");
  Win().SetKeyState(platform::VK_SHIFT, true);
  Execute(cmd::ID_CATEGORIES_ADDCHECKEDTOSEARCH_OR);
  EXPECT_EQ(LastInstantSearch(), "category:=\"Blue\" OR category:=\"Red\"");
  EXPECT_EQ(ErrorLog(), "");
}

// A search engine and what it receives.
struct EngineCase {
  const char* name;
  std::int32_t engine;
  const char* received;
};
const EngineCase kEngineCases[] = {
    {"Lookeen", 8, "cat:\"Say \\\"Hi\\\"\" OR cat:\"Blue\""},
    {"Taglocity", 16, "category:=\"Say \"\"Hi\"\"\" OR category:=\"Blue\""},
};

// The fixture's parameter is an index into the cases.
class EditorSearchEngineTest : public EditorSearchTest {};
INSTANTIATE_TEST_SUITE_P(Engines, EditorSearchEngineTest,
                         ::testing::Range(0, static_cast<std::int32_t>(std::size(kEngineCases))),
                         [](const ::testing::TestParamInfo<std::int32_t>& info) {
                           return std::string(kEngineCases[info.param].name);
                         });

TEST_P(EditorSearchEngineTest, EachSearchEngineReceivesTheNamesEscapedForItsSyntax) {
  const EngineCase& c = kEngineCases[GetParam()];
  StartEditor(15);
  G().gSearchEngineType = c.engine;
  SelectAndRead({"b"});
  const peers::Received* received = nullptr;
  if (c.engine == 8) {
    lookeen = peers::Lookeen::Install(app, {});
    lookeen->OpenSearchWindow();
    received = &lookeen->SearchBoxReceived();
  } else {
    taglocity = peers::Taglocity::Install(app, {.description = "Taglocity 3.2", .searchFolder = true});
    received = taglocity->PaneOf(Explorer())->box.get();
  }
  // One row holding a quoted name, an empty one and a second name.
  Highlight("Bonus");
  Rename("Bonus", "Say \"Hi\";, ;Blue");
  Execute(cmd::ID_CATEGORIES_ADDTOSEARCH_OR);
  EXPECT_THAT(received->searches, ElementsAre(c.received));
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(EditorSearchTest, AHighlightedCommandTakesTheFocusedRowWhenNoRowIsSelected) {
  StartEditor(15);
  UseInstantSearch();
  SelectAndRead({"b"});
  Grid().ClearSelection();
  Grid().FocusedRow(RowOf("Bonus"));
  Execute(cmd::ID_CATEGORIES_ADDTOSEARCH);
  EXPECT_EQ(LastInstantSearch(), "category:=\"Bonus\"") << "an unchecked row counts when highlighted";
  ASSERT_EQ(Grid().SelectedRows().size(), 1u);
  EXPECT_EQ(Grid().SelectedRows()[0], RowOf("Bonus"));
}

TEST_F(EditorSearchTest, ATooLongSearchComesBackAsTheReceiversWarningAndNothingIsSent) {
  StartEditor(15);
  UseInstantSearch();
  SelectAndRead({"b"});
  const std::size_t runs = Explorer()->HostSearches().size();
  Highlight("Bonus");
  Rename("Bonus", std::string(1100, 'n'));
  const PendingError e =
      RaisedBy([&] { mCategories::AddCECategoriesToRibbonSearch(Grid(), Explorer(), cmd::ID_CATEGORIES_ADDTOSEARCH); });
  EXPECT_EQ(e.number, ERR_APP_WARNING);
  EXPECT_THAT(e.description, HasSubstr("Your Instant Search query string contains "));
  EXPECT_EQ(Explorer()->HostSearches().size(), runs);
}

// --- The toolbar of Outlook 2003 and 2007 --------------------------------------------

TEST_F(EditorSearchTest, AFilterOfAnUnreadableSelectionIsRefusedButASearchIsNot) {
  StartEditor(12);
  PrepareComboBar();
  UseInstantSearch();
  SelectAndRead({"br"});
  Explorer()->faults.Fail("Selection", 0x80004005, "The operation failed.");
  const PendingError e = RaisedBy(
      [&] { mCategories::AddCECategoriesToComboBar(Grid(), Explorer(), cmd::ID_CATEGORIES_ADDCHECKEDTOFILTER); });
  EXPECT_EQ(e.number, ERR_APP_MESSAGE);
  EXPECT_THAT(e.description, HasSubstr("Items cannot be filtered in the current Outlook view.\r\n"
                                       "Please switch to a view where items can be filtered and try again."));
  EXPECT_THAT(Boxes(1), IsEmpty());
  EXPECT_THAT(Boxes(2), IsEmpty());

  // The search takes no look at the selection.
  const PendingError none = RaisedBy(
      [&] { mCategories::AddCECategoriesToComboBar(Grid(), Explorer(), cmd::ID_CATEGORIES_ADDCHECKEDTOSEARCH); });
  EXPECT_EQ(none.number, 0) << none.description;
  EXPECT_THAT(Boxes(2), ElementsAre("Blue", "Red"));
}

TEST_F(EditorSearchTest, WithoutTheAddInsToolbarTheCommandsEndQuietly) {
  StartEditor(12);
  SelectAndRead({"br"});
  Wrap()->ComboBar()->Delete();
  for (std::int32_t id : {cmd::ID_CATEGORIES_ADDCHECKEDTOFILTER, cmd::ID_CATEGORIES_ADDTOFILTER_OR}) {
    const PendingError e = RaisedBy([&] { mCategories::AddCECategoriesToComboBar(Grid(), Explorer(), id); });
    EXPECT_EQ(e.number, 0) << id << " " << e.description;
  }
  EXPECT_EQ(ErrorLog(), "");
}

// --- Dispatch ------------------------------------------------------------------------------

// The editor's tag ("1": docked beside the item list) and the redraws a
// command is followed by.
struct RedrawCase {
  const char* name;
  std::int32_t version;
  const char* tag;
  std::size_t redraws;
};
const RedrawCase kRedrawCases[] = {
    {"Outlook2007_Tag1", 12, "1", 1}, {"Outlook2007_NoTag", 12, "", 0}, {"Outlook2007_Tag2", 12, "2", 0},
    {"Outlook2007_TagX", 12, "x", 0}, {"Outlook2013_Tag1", 15, "1", 0},
};

// The fixture's parameter is an index into the cases.
class EditorRedrawTest : public EditorSearchTest {};
INSTANTIATE_TEST_SUITE_P(Cases, EditorRedrawTest,
                         ::testing::Range(0, static_cast<std::int32_t>(std::size(kRedrawCases))),
                         [](const ::testing::TestParamInfo<std::int32_t>& info) {
                           return std::string(kRedrawCases[info.param].name);
                         });

TEST_P(EditorRedrawTest, TheRedrawFollowsACommandOnlyWhileThePaneIsDockedBesideTheItemList) {
  const RedrawCase& c = kRedrawCases[GetParam()];
  StartEditor(c.version);
  SelectAndRead({"b"});
  Editor().Tag(c.tag);
  const std::size_t before = Count(Editor().Received(), "RedrawLockedClientWindow");
  Execute(cmd::ID_FILE_SAVE);
  EXPECT_EQ(Count(Editor().Received(), "RedrawLockedClientWindow") - before, c.redraws);
}

TEST_F(EditorSearchTest, TheEditTimeKeysReachTheEditControlThroughTheCommandsAndNeverTheClipboard) {
  StartEditor(12);
  SelectAndRead({"b"});
  // Left behind without an edit: the first bound key only removes them.
  Editor().AddKeyBindings();
  ASSERT_THAT(EditBindings(), ElementsAre(3001, 3002, 3003));
  Key(platform::VK_BACK);
  EXPECT_THAT(EditBindings(), IsEmpty());
  EXPECT_EQ(Editor().TypedText(), "") << "the key went no further";
  EXPECT_EQ(Grid().RowCount(), 3);

  // During an edit each bound key acts on the edit control's text.
  const std::uint32_t clipboard = machine->clipboard().GetClipboardSequenceNumber();
  Grid().FocusedRow(RowOf("Red"));
  Editor().AddKeyBindings();
  Grid().EditItem(RowOf("Red"), Grid().Columns().Find(2));
  ASSERT_TRUE(Grid().EditedItem());
  Grid().EditSelect(3, 0);
  Key(platform::VK_BACK);
  EXPECT_EQ(Grid().EditText(), "Re");
  Key('Z', forms::vbCtrlMask);
  EXPECT_EQ(Grid().EditText(), "Red") << "the edit control's own undo";
  Grid().EditSelect(0, 0);
  Key(platform::VK_DELETE);
  EXPECT_EQ(Grid().EditText(), "ed");
  EXPECT_EQ(machine->clipboard().GetClipboardSequenceNumber(), clipboard);
}

}  // namespace
}  // namespace qy::test
