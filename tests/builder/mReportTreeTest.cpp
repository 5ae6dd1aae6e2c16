// The Menu Builder's tree: its columns and stored layouts, the row icons by
// type, group and options, the idle text, new entries, opening the tree at
// an entry, keeping the expanded rows, and the sort of every level.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "builder/frmClipboard.h"
#include "builder/frmReport.h"
#include "builder/mClipboard.h"
#include "builder/mReport.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/mSettings.h"
#include "menus/MenuDoc.h"
#include "platform/codejock/CommandBars.h"
#include "tests/builder/MenuTreeFixture.h"

namespace qy::test {
namespace {

using mReport::kColAddress;
using mReport::kColCaption;
using mReport::kColCriteria;
using mReport::kColExpanded;
using mReport::kColItem;
using mReport::kColLevel;
using mReport::kColSelected;
using mReport::kColSort;
using mReport::kColType;

// --- Columns and layouts ---------------------------------------------------------

TEST_F(ColumnsTest, TheTreeGetsNineColumnsAndViewOneStartsWithItemAlone) {
  Start(15);
  Initialize();
  const auto& columns = Tree().Columns();
  ASSERT_EQ(columns.Count(), 9);
  const char* captions[] = {"Menu Item", "Caption", "Criteria", "Type",    "Level",
                            "Sort",      "Address", "Selected", "Expanded"};
  for (std::int32_t i = 0; i < 9; ++i) EXPECT_EQ(columns.Find(i)->Caption(), captions[i]);
  EXPECT_TRUE(columns.Find(kColItem)->TreeColumn());
  EXPECT_FALSE(columns.Find(kColItem)->Editable());
  EXPECT_FALSE(columns.Find(kColLevel)->Editable());
  EXPECT_TRUE(columns.Find(kColCaption)->Editable());
  EXPECT_EQ(Tree().PaintManager().NoItemsText, "Loading...");
  EXPECT_GT(columns.Find(kColType)->Constraints().Count(), 0);
  // After the load the tree shows Item alone (view 1 written last).
  EXPECT_EQ(VisibleColumns(), std::vector<std::int32_t>{kColItem});
  EXPECT_EQ(Mask().Columns().Count(), 9);
  EXPECT_EQ(Mask().Columns().Find(kColCriteria)->Width(), 1000);
  EXPECT_EQ(Mask().Columns().Find(kColSort)->Width(), 500);
  // The stored layouts: view 0 with the four first columns, view 1 Item alone.
  MB().glView = 0;
  mReport::SetView();
  EXPECT_EQ(VisibleColumns(), (std::vector<std::int32_t>{kColItem, kColCaption, kColCriteria, kColType}));
  MB().glView = 1;
  mReport::SetView();
  EXPECT_EQ(VisibleColumns(), std::vector<std::int32_t>{kColItem});
}

TEST_F(ColumnsTest, TheIconSetFollowsTheVersionAndTheIconSize) {
  struct Case {
    std::int32_t version;
    std::int32_t set;  // with 16-pixel icons
  };
  for (const Case& c : {Case{11, 11}, Case{12, 12016}, Case{14, 14016}, Case{15, 15016}, Case{16, 15016}}) {
    SCOPED_TRACE(c.version);
    G().glOutlookVersion = c.version;
    EXPECT_EQ(mReport::ReportImageSet(), c.set);
  }
}

// --- Row icons ---------------------------------------------------------------------

TEST_F(MenuTreeTest, RowIconsFollowTheTypeTheGroupAndTheIconOptions) {
  struct Case {
    const char* name;
    std::int32_t version;
    std::int32_t type;
    const char* criteria;
    bool children;
    bool folderIcon;
    bool groupIcon;
    std::int32_t childCount;  // as the Editor pane passes it
    std::int32_t itemIcon;
    std::int32_t typeIcon;
  };
  const Case cases[] = {
      {"category 2003", 11, 1, "Red Category", false, false, true, 0, 1, 1},
      {"red category", 15, 1, "Red Category", false, false, true, 0, 101, 101},
      {"category without a colour", 15, 1, "Green", false, false, true, 0, 100, 100},
      {"address", 15, 2, "bob@example.com", false, false, true, 0, 2, 2},
      {"filter", 15, 3, "urgent", false, false, true, 0, 3, 3},
      {"Lookeen search", 15, 5, "x", false, false, true, 0, 4, 4},
      {"group of searches", 15, 6, "", true, false, true, 0, 34, 34},
      {"group of searches, folder icon", 15, 4, "", true, true, true, 0, 5, 34},
      {"group, no group icon", 15, 2, "", true, false, false, 0, 2, 32},
      {"entry with children is no group", 15, 3, "urgent", true, false, true, 0, 3, 3},
      {"Editor copy of a group", 15, 1, "", false, false, true, 2, 100, 31},
  };
  Start(15);
  Load();  // the master categories cached
  codejock::CommandBars& bars = frmReport::Instance().CommandBars;
  bars.AddAction(mReport::ID_OPTIONS_FOLDER_ICON, "&Folder Icon", "Options");
  bars.AddAction(mReport::ID_OPTIONS_GROUP_ICON, "&Group Icon", "Options");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G().glOutlookVersion = c.version;
    bars.Action(mReport::ID_OPTIONS_FOLDER_ICON)->Checked(c.folderIcon);
    bars.Action(mReport::ID_OPTIONS_GROUP_ICON)->Checked(c.groupIcon);
    codejock::ReportRecords records;
    const auto record = mReport::NewMenuRecord(records);
    record->Item(kColType)->Value(c.type);
    record->Item(kColCriteria)->Value(std::string(c.criteria));
    if (c.children) mReport::NewMenuRecord(record->Childs());
    mReport::AssignIcons(record, c.childCount);
    EXPECT_EQ(record->Item(kColItem)->Icon(), c.itemIcon);
    EXPECT_EQ(record->Item(kColType)->Icon(), c.typeIcon);
  }
}

TEST_F(MenuTreeTest, TheRootAndUnknownTypesKeepTheirIcons) {
  Start(15);
  Load();
  mReport::AssignIcons(Root(), 0);
  EXPECT_EQ(Root()->Item(kColItem)->Icon(), mReport::kIconRoot);
  const auto odd = At({1});
  odd->Item(kColType)->Value(9);
  odd->Item(kColItem)->Icon(77);
  mReport::AssignIcons(odd, 0);
  EXPECT_EQ(odd->Item(kColItem)->Icon(), 77);
}

// --- Idle text and counts -------------------------------------------------------------

TEST_F(MenuTreeTest, TheIdleTextCountsTheEntriesAndLevels) {
  struct Case {
    const char* shape;  // entries below the root: "a" top level, "a/b" b below a
    const char* before2013;
    const char* from2013;
  };
  const Case cases[] = {
      {"", "0 Items, 0 Levels", "ITEMS: 0     LEVELS: 1"},
      {"a", "1 Item, 1 Level", "ITEMS: 1     LEVELS: 1"},
      {"a b", "2 Items, 1 Level", "ITEMS: 2     LEVELS: 1"},
      {"a a/b a/b/c d e", "5 Items, 3 Levels", "ITEMS: 5     LEVELS: 3"},
  };
  Start(12);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    Load();
    Root()->Childs().DeleteAll();
    std::string shape = c.shape;
    codejock::ReportRecordPtr last[4];
    last[0] = Root();
    for (std::size_t pos = 0; pos < shape.size();) {
      const std::size_t end = std::min(shape.find(' ', pos), shape.size());
      const std::string path = shape.substr(pos, end - pos);
      const auto depth = static_cast<std::size_t>(std::count(path.begin(), path.end(), '/')) + 1;
      last[depth] = mReport::NewMenuRecord(last[depth - 1]->Childs());
      pos = end + 1;
    }
    G().glOutlookVersion = 14;
    EXPECT_EQ(mReport::GetIdleText(), c.before2013);
    G().glOutlookVersion = 15;
    EXPECT_EQ(mReport::GetIdleText(), c.from2013);
  }
  frmReport::Instance().Report.Records().DeleteAll();
  EXPECT_EQ(mReport::GetIdleText(), "ITEMS: 0     LEVELS: 0");
}

TEST_F(MenuTreeTest, FirstVisibleColumnSkipsItemAndLevel) {
  Start(15);
  codejock::ReportColumns& columns = Tree().Columns();
  for (const auto& c : columns.All()) c->Visible(false);
  columns.Find(kColItem)->Visible(true);
  EXPECT_EQ(mReport::FirstVisibleColumn(columns), columns.Column(columns.Count() - 1)) << "Item alone";
  columns.Find(kColLevel)->Visible(true);
  columns.Find(kColSort)->Visible(true);
  columns.Find(kColCriteria)->Visible(true);
  columns.Move(columns.Find(kColLevel), 0);
  columns.Move(columns.Find(kColSort), 1);
  EXPECT_EQ(mReport::FirstVisibleColumn(columns)->ItemIndex(), kColSort);
}

// --- New entries ----------------------------------------------------------------------

class NewEntryTest : public MenuTreeTest {
protected:
  // The tree loaded, the root and "Work" expanded, Item to Type shown.
  void Start() {
    if (!app) MenuTreeTest::Start(15);
    Load();
    MB().glView = 0;
    MB().gbChanges = false;
    MB().gbSkipRowExpanded = false;
    for (const auto& c : Tree().Columns().All()) c->Visible(c->ItemIndex() <= kColType);
    Root()->Expanded(true);
    At({0})->Expanded(true);
    Tree().Populate();
  }
  // Focuses the record at the path (empty: the root; {-1}: no row).
  void Focus(const std::vector<std::int32_t>& path) {
    if (!path.empty() && path[0] == -1) {
      Tree().ClearSelection();
      Tree().FocusedRow(nullptr);
      return;
    }
    codejock::ReportRecordPtr record = Root();
    for (const std::int32_t i : path) record = record->Childs().Record(i);
    const auto row = Tree().FindRow(*record);
    ASSERT_TRUE(row);
    Tree().SelectOnly(row);
    Tree().FocusedRow(row);
  }
  // The new entry: the record whose Address is empty.
  static codejock::ReportRecordPtr Fresh(const codejock::ReportRecords& records) {
    for (const auto& r : records.All()) {
      if (r->Item(kColAddress)->Caption().empty()) return r;
      if (const auto inner = Fresh(r->Childs())) return inner;
    }
    return nullptr;
  }
  void ExpectNewEntryOpenForTyping(std::int32_t type) {
    const auto fresh = Fresh(Root()->Childs());
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->Item(kColType)->Value(), codejock::ReportValue(type));
    EXPECT_EQ(fresh->Item(kColSort)->Value(), codejock::ReportValue(1));
    EXPECT_EQ(fresh->Item(kColCaption)->Value(), codejock::ReportValue(std::string()));
    EXPECT_EQ(Tree().EditedItem(), fresh->Item(kColCaption));
    EXPECT_EQ(Tree().FocusedRow()->Record(), fresh);
    EXPECT_TRUE(MB().gbChanges);
    EXPECT_FALSE(MB().gbSkipRowExpanded);
    EXPECT_TRUE(frmReport::Instance().CommandBars.Action(ID_FILE_SAVE)->Enabled());
    EXPECT_EQ(frmReport::Instance().IdleText(), "ITEMS: 5     LEVELS: 2");
    Tree().EditItem(nullptr, nullptr);
  }
};

TEST_F(NewEntryTest, InsertPlacesTheEntryAfterTheFocusedOne) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> focus;
    const char* tree;
    std::vector<std::string> shown;  // the rows shown after it
  };
  const Case cases[] = {
      {"root focused: first child of the root",
       {},
       "(1,) Work(1,Node.2)[Red(2,Node.2.2) Blue(2,Node.2.3)] Bob(1,Node.3)",
       {"Quillory Menu", "", "Work", "Red", "Blue", "Bob"}},
      {"entry focused: after it, the entry collapsed",
       {0},
       "Work(1,Node.2)[Red(2,Node.2.2) Blue(2,Node.2.3)] (1,) Bob(1,Node.3)",
       {"Quillory Menu", "Work", "", "Bob"}},
      {"child focused: after it on its level",
       {0, 0},
       "Work(1,Node.2)[Red(2,Node.2.2) (2,) Blue(2,Node.2.3)] Bob(1,Node.3)",
       {"Quillory Menu", "Work", "Red", "", "Blue", "Bob"}},
      {"no row focused: last child of the root",
       {-1},
       "Work(1,Node.2)[Red(2,Node.2.2) Blue(2,Node.2.3)] Bob(1,Node.3) (1,)",
       {"Quillory Menu", "Work", "Red", "Blue", "Bob", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    Focus(c.focus);
    mReport::InsertNewReportRecord(3);
    EXPECT_EQ(TreeText(), c.tree);
    EXPECT_EQ(ShownRows(), c.shown);
    ExpectNewEntryOpenForTyping(3);
  }
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(NewEntryTest, AddChildPlacesTheEntryFirstBelowTheFocusedOneAndExpandsIt) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> focus;
    const char* tree;
  };
  const Case cases[] = {
      {"entry", {1}, "Work(1,Node.2)[Red(2,Node.2.2) Blue(2,Node.2.3)] Bob(1,Node.3)[(2,)]"},
      {"child", {0, 1}, "Work(1,Node.2)[Red(2,Node.2.2) Blue(2,Node.2.3)[(3,)]] Bob(1,Node.3)"},
      {"no row: the root", {-1}, "(1,) Work(1,Node.2)[Red(2,Node.2.2) Blue(2,Node.2.3)] Bob(1,Node.3)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    Focus(c.focus);
    mReport::AddNewReportChild(1);
    EXPECT_EQ(TreeText(), c.tree);
    const auto fresh = Fresh(Root()->Childs());
    ASSERT_TRUE(fresh);
    const auto parentRow = Tree().FindRow(*fresh->ParentRecord());
    ASSERT_TRUE(parentRow);
    EXPECT_TRUE(parentRow->Expanded());
    Tree().EditItem(nullptr, nullptr);
  }
  // The parent of a new child shows the folder icon with that option on.
  Start();
  frmReport::Instance().CommandBars.AddAction(mReport::ID_OPTIONS_FOLDER_ICON, "&Folder Icon", "Options");
  frmReport::Instance().CommandBars.Action(mReport::ID_OPTIONS_FOLDER_ICON)->Checked(true);
  Focus({1});
  mReport::AddNewReportChild(2);
  EXPECT_EQ(At({1})->Item(kColItem)->Icon(), mReport::kIconFolder);
  EXPECT_EQ(At({1})->Item(kColType)->Icon(), mReport::kIconEmailAddress) << "Bob keeps its criteria: no group";
}

// --- Entries moved through the Clipboard ---------------------------------------------------

TEST_F(MenuTreeTest, AnEntryCutAndPastedIsSavedAsANewEntryWithItsValues) {
  Start(15);
  Load();
  mReport::ExpandNode("Node");  // rows: 0 the root, 1 Work, 2 Bob
  MB().glHasFocus = 0;
  Tree().SelectOnly(Tree().Row(2));
  Tree().FocusedRow(Tree().Row(2));
  mClipboard::CopyToClipboard(true);
  mClipboard::DeleteSelection();
  Tree().SelectOnly(Tree().Row(1));
  Tree().FocusedRow(Tree().Row(1));
  mClipboard::PasteFromClipboard(true);
  EXPECT_EQ(TreeText(), "Bob(1,) Work(1,Node.2)[Red(2,Node.2.2) Blue(2,Node.2.3)]");
  EXPECT_TRUE(MB().gbChanges);
  EXPECT_TRUE(frmReport::Instance().CommandBars.Action(ID_FILE_SAVE)->Enabled());

  ASSERT_TRUE(mReport::SaveReport(false));
  pugi::xml_document doc;
  const pugi::xml_node root = Saved(doc, MenusFile());
  const pugi::xml_node bob = SavedEntry(root, "Bob");
  ASSERT_TRUE(bob);
  EXPECT_STREQ(bob.attribute("OldNodeName").value(), "NewNode");
  EXPECT_STREQ(bob.attribute("Criteria").value(), "bob@example.com");
  EXPECT_STREQ(bob.attribute("MenuTypeIndex").value(), "2");
  EXPECT_STRNE(SavedEntry(root, "&Work").attribute("OldNodeName").value(), "NewNode");
  EXPECT_LT(bob.offset_debug(), SavedEntry(root, "&Work").offset_debug());
  EXPECT_EQ(ErrorLog(), "");
}

// --- Opening at an entry, expanded rows -----------------------------------------------------

TEST_F(MenuTreeTest, ExpandNodeOpensTheFreshTreeAtTheEntry) {
  struct Case {
    const char* node;
    std::vector<std::string> shown;
    const char* focused;
  };
  const Case cases[] = {
      {"Node", {"Quillory Menu", "Work", "Bob"}, "Quillory Menu"},
      {"Node.1", {"Quillory Menu", "Work", "Red", "Blue", "Bob"}, "Work"},
      {"Node.1.2", {"Quillory Menu", "Work", "Red", "Blue", "Bob"}, "Blue"},
      {"Node.2", {"Quillory Menu", "Work", "Bob"}, "Bob"},
  };
  Start(15);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node);
    Load();
    mReport::ExpandNode(c.node);
    EXPECT_EQ(ShownRows(), c.shown);
    EXPECT_EQ(FocusedItem(), c.focused);
  }
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(MenuTreeTest, ExpandNodeWithAWrongNameOnlyWritesTheErrorLog) {
  Start(15);
  Load();
  mReport::ExpandNode("node.2");
  EXPECT_EQ(ShownRows(), std::vector<std::string>{"Quillory Menu"});
  const std::string log = ErrorLog();
  EXPECT_NE(log.find("Invalid NodeName"), std::string::npos) << log;
}

TEST_F(MenuTreeTest, ExpandedRowsAndTheFocusedRowComeBackAfterEverythingWasExpanded) {
  Start(15);
  Load();
  mReport::ExpandNode("Node.1");  // Work expanded, focused
  Tree().Populate();
  mReport::SaveExpandedRows(Tree());
  // Everything expanded, another row focused.
  for (std::int32_t i = 0; i < Tree().RowCount(); ++i) Tree().Row(i)->Expanded(true);
  Tree().FocusedRow(Tree().Row(Tree().RowCount() - 1));
  const std::int32_t index = mReport::ExpandRows();
  EXPECT_EQ(ShownRows(), (std::vector<std::string>{"Quillory Menu", "Work", "Red", "Blue", "Bob"}));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(ItemText(At({0}), kColSelected), "0") << "the mark is cleared";
  // Without a marked row: 0, and the expansion as saved.
  EXPECT_EQ(mReport::ExpandRows(), 0);
  EXPECT_EQ(ShownRows(), (std::vector<std::string>{"Quillory Menu", "Work", "Red", "Blue", "Bob"}));
  // Without a focused row the marks cannot be set.
  Tree().FocusedRow(nullptr);
  EXPECT_THROW(mReport::SaveExpandedRows(Tree()), PendingError);
}

TEST_F(MenuTreeTest, CountRecordsGivesEntriesAndTheDeepestLevel) {
  codejock::ReportRecords records;
  const auto root = mReport::NewMenuRecord(records);
  std::int32_t n = 0;
  std::int32_t levels = 0;
  mReport::CountRecords(*root, n, levels, 0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(levels, 1);
  mReport::NewMenuRecord(mReport::NewMenuRecord(root->Childs())->Childs());
  n = 0;
  levels = 0;
  mReport::CountRecords(*root, n, levels, 0);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(levels, 2);
}

TEST_F(MenuTreeTest, UpdateOldNodeNameStampsEveryElementBelowTheOneGiven) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string("<Node><Node.1 OldNodeName=\"x\"><Node.1.1/></Node.1><Tools/></Node>"));
  mReport::UpdateOldNodeName(doc.document_element());
  EXPECT_FALSE(doc.document_element().attribute("OldNodeName"));
  EXPECT_STREQ(doc.child("Node").child("Node.1").attribute("OldNodeName").value(), "Node.1");
  EXPECT_STREQ(doc.child("Node").child("Node.1").child("Node.1.1").attribute("OldNodeName").value(), "Node.1.1");
  EXPECT_STREQ(doc.child("Node").child("Tools").attribute("OldNodeName").value(), "Tools");
}

// --- Sorting ------------------------------------------------------------------------------

// What the Editor pane does for the sort: the focused row's children put
// in the order of (Sort, Item), ascending or descending, and the row
// expanded.
class SortTest : public MenuTreeTest {
protected:
  void SyncLikeTheEditor() {
    const auto row = Tree().FocusedRow();
    ASSERT_TRUE(row);
    ++syncs;
    const auto record = row->Record();
    std::vector<codejock::ReportRecordPtr> children = record->Childs().All();
    std::stable_sort(children.begin(), children.end(), [&](const auto& a, const auto& b) {
      const auto key = [](const codejock::ReportRecordPtr& r) {
        return std::make_pair(std::get<std::int32_t>(r->Item(kColSort)->Value()), r->Item(kColItem)->Caption());
      };
      return ascending ? key(a) < key(b) : key(b) < key(a);
    });
    for (const auto& child : children) {
      record->Childs().RemoveAt(child->Index());
      record->Childs().InsertRecord(record->Childs().Count(), child);
    }
    MB().gbSkipRowExpanded = true;
    Tree().Populate();
    Tree().FindRow(*record)->Expanded(true);
    MB().gbSkipRowExpanded = false;
  }
  mReport::SortControls Controls() {
    mReport::SortControls controls;
    controls.syncReportOrder = [this] { SyncLikeTheEditor(); };
    return controls;
  }
  bool ascending = true;
  int syncs = 0;
};

TEST_F(SortTest, EveryLevelIsSortedAndTheTreeLooksAsBefore) {
  Start(15);
  Load();
  // "Bob" (Sort 1) before "Work" (2); in Work: Blue (1) before Red (3).
  mReport::ExpandNode("Node.2");  // root expanded, Bob focused, Work collapsed
  mReport::SortAll(Controls());
  EXPECT_EQ(TreeText(), "Bob(1,Node.3) Work(1,Node.2)[Blue(2,Node.2.3) Red(2,Node.2.2)]");
  EXPECT_EQ(ShownRows(), (std::vector<std::string>{"Quillory Menu", "Bob", "Work"})) << "Work collapsed again";
  EXPECT_EQ(FocusedItem(), "Bob");
  EXPECT_EQ(syncs, 1 + 1 + 1) << "the root, Work (the one entry with children), the focused one again";
  EXPECT_EQ(frmReport::Instance().ProgressBar.Value(), 80) << "4 moves of 5 steps";
  EXPECT_FALSE(MB().gbReportSorting);
  EXPECT_FALSE(MB().gbStatusProgressBar);
  EXPECT_TRUE(frmReport::Instance().Enabled());
  EXPECT_EQ(ErrorLog(), "");

  ascending = false;
  mReport::SortAll(Controls());
  EXPECT_EQ(TreeText(), "Work(1,Node.2)[Red(2,Node.2.2) Blue(2,Node.2.3)] Bob(1,Node.3)");
  EXPECT_EQ(FocusedItem(), "Bob");
}

TEST_F(SortTest, EqualSortValuesAreOrderedByTheirCaptions) {
  Start(15);
  Load();
  for (const auto& r : {At({0}), At({0, 0}), At({0, 1}), At({1})}) r->Item(kColSort)->Value(1);
  Tree().Populate();
  mReport::ExpandNode("Node");
  mReport::SortAll(Controls());
  EXPECT_EQ(TreeText(), "Bob(1,Node.3) Work(1,Node.2)[Blue(2,Node.2.3) Red(2,Node.2.2)]");
}

// A file of groups within groups, leaves between them, every kind, an entry
// marked to show expanded and one shown on every menu (which raises its
// menus and the root): Sort All and a save write the bytes this file has
// always become, and mark the stored copy as ever.
TEST_F(SortTest, SortAllThenSaveWritesTheFileAndMarksTheStoredCopyAsEver) {
  Start(15,
        "<?xml version=\"1.0\"?><Node Level=\"0\" Priority=\"1\" Version=\"2.1.100\">"
        "<Node.1 Caption=\"Zed\" Criteria=\"z@x\" MenuTypeIndex=\"2\" SortOrder=\"2\" Priority=\"1\"/>"
        "<Node.2 Caption=\"Mail\" MenuTypeIndex=\"2\" SortOrder=\"1\" Priority=\"1\" ExpandNode=\"true\">"
        "<Node.2.1 Caption=\"Yan\" Criteria=\"y@x\" MenuTypeIndex=\"2\" SortOrder=\"1\" Priority=\"1\"/>"
        "<Node.2.2 Caption=\"Inner\" MenuTypeIndex=\"1\" SortOrder=\"1\" Priority=\"1\" BeginGroup=\"1\">"
        "<Node.2.2.1 Caption=\"Red\" Criteria=\"Red\" MenuTypeIndex=\"1\" SortOrder=\"3\" Priority=\"1\"/>"
        "<Node.2.2.2 Caption=\"Blue\" Criteria=\"Blue\" MenuTypeIndex=\"1\" SortOrder=\"3\" Priority=\"1\"/>"
        "</Node.2.2>"
        "<Node.2.3 Caption=\"Find\" Criteria=\"f\" MenuTypeIndex=\"3\" SortOrder=\"1\" Priority=\"1\"/>"
        "</Node.2>"
        "<Node.3 Caption=\"Look\" Criteria=\"l\" MenuTypeIndex=\"5\" SortOrder=\"1\" Priority=\"1\">"
        "<Node.3.1 Caption=\"Tag\" Criteria=\"t\" MenuTypeIndex=\"6\" SortOrder=\"2\" Priority=\"1\"/>"
        "<Node.3.2 Caption=\"Odd\" MenuTypeIndex=\"9\" PopupType=\"2\" SortOrder=\"1\" Priority=\"1\"/>"
        "</Node.3>"
        "</Node>");
  Load();
  mReport::SortAll(Controls());
  EXPECT_EQ(TreeText(),
            "Look(1,Node.3)[Odd(2,Node.3.2) Tag(2,Node.3.1)] Mail(1,Node.2)[Find(2,Node.2.3) "
            "Inner(2,Node.2.2)[Blue(3,Node.2.2.2) Red(3,Node.2.2.1)] Yan(2,Node.2.1)] Zed(1,Node.1)");
  G().gsActionNode = "Node.2.2";
  ASSERT_TRUE(mReport::SaveReport(true));
  const std::string bytes = ReadBytes(MenusFile());
  // The file's lines of the root and of the user's entries (the generated
  // ones are counted in the file's size).
  std::string text, line;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
    const char c = bytes[i + 1] == 0 ? bytes[i] : '?';
    if (c == '\t' || c == '\r') continue;
    if (c != '\n') {
      line += c;
      continue;
    }
    if (line.find(" Priority=\"1\"") != std::string::npos) text += line + "\n";
    line.clear();
  }
  EXPECT_EQ(bytes.size(), 89668u);
  EXPECT_EQ(
      text,
      "<Node Level=\"0\" Criteria=\"\" Priority=\"1\" Version=\"2.1.100\" GroupString=\"#Group.Menu.Item#\" "
      "PopupType=\"255\">\n"
      "<Node.12 Level=\"1\" PopupType=\"8\" Caption=\"Look\" Criteria=\"l\" DescriptionText=\"\" MenuTypeIndex=\"5\" "
      "MenuType=\"Lookeen Search\" OldNodeName=\"Node.3\" SortOrder=\"1\" Priority=\"1\" BeginGroup=\"0\">\n"
      "<Node.12.2 Level=\"2\" PopupType=\"0\" Caption=\"Odd\" Criteria=\"\" DescriptionText=\"AddPathToComboBar\" "
      "MenuTypeIndex=\"9\" OldNodeName=\"Node.3.2\" SortOrder=\"1\" Priority=\"1\" BeginGroup=\"1\"/>\n"
      "<Node.12.3 Level=\"2\" PopupType=\"16\" Caption=\"Tag\" Criteria=\"t\" DescriptionText=\"AddPathToComboBar\" "
      "MenuTypeIndex=\"6\" MenuType=\"Taglocity Search\" OldNodeName=\"Node.3.1\" SortOrder=\"2\" Priority=\"1\" "
      "BeginGroup=\"0\"/>\n"
      "<Node.13 Level=\"1\" PopupType=\"255\" Caption=\"Mail\" Criteria=\"#Group.Menu.Item#\" DescriptionText=\"\" "
      "MenuTypeIndex=\"2\" MenuType=\"Email Address\" OldNodeName=\"Node.2\" SortOrder=\"1\" Priority=\"1\" "
      "BeginGroup=\"0\">\n"
      "<Node.13.2 Level=\"2\" PopupType=\"4\" Caption=\"Find\" Criteria=\"f\" DescriptionText=\"AddPathToComboBar\" "
      "MenuTypeIndex=\"4\" MenuType=\"Outlook Search\" OldNodeName=\"Node.2.3\" SortOrder=\"1\" Priority=\"1\" "
      "BeginGroup=\"1\"/>\n"
      "<Node.13.3 Level=\"2\" PopupType=\"255\" Caption=\"Inner\" Criteria=\"#Group.Menu.Item#\" DescriptionText=\"\" "
      "MenuTypeIndex=\"1\" MenuType=\"Category\" OldNodeName=\"Node.2.2\" SortOrder=\"1\" Priority=\"1\" "
      "BeginGroup=\"0\">\n"
      "<Node.13.3.2 Level=\"3\" PopupType=\"255\" Caption=\"Blue\" Criteria=\"Blue\" "
      "DescriptionText=\"AddPathToComboBar\" MenuTypeIndex=\"1\" MenuType=\"Category\" OldNodeName=\"Node.2.2.2\" "
      "SortOrder=\"3\" Priority=\"1\" BeginGroup=\"1\"/>\n"
      "<Node.13.3.3 Level=\"3\" PopupType=\"255\" Caption=\"Red\" Criteria=\"Red\" "
      "DescriptionText=\"AddPathToComboBar\" MenuTypeIndex=\"1\" MenuType=\"Category\" OldNodeName=\"Node.2.2.1\" "
      "SortOrder=\"3\" Priority=\"1\" BeginGroup=\"0\"/>\n"
      "<Node.13.4 Level=\"2\" PopupType=\"30\" Caption=\"Yan\" Criteria=\"y@x\" DescriptionText=\"AddPathToComboBar\" "
      "MenuTypeIndex=\"2\" MenuType=\"Email Address\" OldNodeName=\"Node.2.1\" SortOrder=\"1\" Priority=\"1\" "
      "BeginGroup=\"0\">\n"
      "<Node.14 Level=\"1\" PopupType=\"30\" Caption=\"Zed\" Criteria=\"z@x\" DescriptionText=\"AddPathToComboBar\" "
      "MenuTypeIndex=\"2\" MenuType=\"Email Address\" OldNodeName=\"Node.1\" SortOrder=\"2\" Priority=\"1\" "
      "BeginGroup=\"0\">\n");
  std::string old;
  for (const pugi::xpath_node& n : mComboDoc::GetMenuDoc("OldGlobalDoc")->select_nodes("//*[@Node]"))
    old += std::string(n.node().name()) + ">" + n.node().attribute("Node").value() + "," +
           n.node().attribute("NewCaption").value() + "," + n.node().attribute("NewCriteria").value() + "," +
           n.node().attribute("NewMenuType").value() + " ";
  EXPECT_EQ(old,
            "Node.1>Node.14,Zed,z@x,Email Address "
            "Node.2>Node.13,Mail,#Group.Menu.Item#,Email Address "
            "Node.2.1>Node.13.4,Yan,y@x,Email Address "
            "Node.2.2>Node.13.3,Inner,#Group.Menu.Item#,Category "
            "Node.2.2.1>Node.13.3.3,Red,Red,Category "
            "Node.2.2.2>Node.13.3.2,Blue,Blue,Category "
            "Node.2.3>Node.13.2,Find,f,Outlook Search "
            "Node.3>Node.12,Look,l,Lookeen Search "
            "Node.3.1>Node.12.3,Tag,t,Taglocity Search "
            "Node.3.2>Node.12.2,Odd,, ");
  EXPECT_EQ(G().gsExpandedNodeName, "Node.2");
  EXPECT_EQ(G().gsActionNode, "Node.2.2");
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(SortTest, ATreeWithOnlyTheRootSyncsTheRootAlone) {
  Start(15, "<?xml version=\"1.0\"?><Node Priority=\"1\"/>");
  Load();
  mReport::SortAll(Controls());
  EXPECT_EQ(syncs, 2);
  EXPECT_EQ(frmReport::Instance().ProgressBar.Value(), 0);
  EXPECT_EQ(G().glTotalProgressSteps, 1);
}

TEST_F(SortTest, AFailedSortPutsTheGridsBackAndPassesTheFailureOn) {
  Start(15);
  Load();
  mReport::ExpandNode("Node");
  mReport::SortControls controls;
  controls.syncReportOrder = [] { Raise(ERR_GENERAL, "The Editor pane is gone."); };
  try {
    mReport::SortAll(controls);
    ADD_FAILURE() << "the sort went through";
  } catch (const PendingError& e) {
    EXPECT_EQ(e.number, ERR_GENERAL);
  }
  EXPECT_FALSE(MB().gbReportSorting);
  EXPECT_FALSE(MB().gbStatusProgressBar);
  EXPECT_TRUE(Tree().Visible());
  EXPECT_EQ(HuntERR31::ErrMethod(), "mReport.SortAll");
}

}  // namespace
}  // namespace qy::test
