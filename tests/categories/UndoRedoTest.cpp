// Undo and redo of categorizations: the newest step, and the selected items'
// own newest records.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "categories/mActionsDerazozade.h"
#include "categories/mSpecialDocs.h"
#include "platform/forms/User.h"
#include "tests/categories/OutlookSessionFixture.h"

namespace qy::test {
namespace {

const char* kUndoMailbox = R"(<Mailbox><Store Name="Mailbox" Default="True">
    <Folder Name="Inbox" Default="Inbox">
      <Item Id="a" Subject="A" Categories="Red"/>
      <Item Id="b" Subject="B"/>
      <Item Id="c" Subject="C" Categories="Blue"/>
    </Folder>
    <Folder Name="Deleted Items" Default="DeletedItems"/></Store></Mailbox>)";

class UndoRedoTest : public OutlookSessionTest {
protected:
  void SetUp() override {
    OutlookSessionTest::SetUp();
    StartOutlook(15, kUndoMailbox);
    G().gbDisableCatActions = true;
    auto undo = std::make_shared<pugi::xml_document>();
    undo->append_child("Undo");
    G().goUndoDoc = undo;
    explorer = session->OpenExplorer(session->Folder("Inbox"));
  }
  void Select(std::initializer_list<const char*> ids) {
    std::vector<outlook::ItemPtr> items;
    for (const char* id : ids) items.push_back(Item(id));
    session->Select(explorer, items);
  }
  void Categorize(std::initializer_list<const char*> ids, std::string categories) {
    Select(ids);
    bool progress = false;
    mActions::TagItems(explorer, categories, true, false, 2, progress);
  }
  std::string Categories() {
    return Item("a")->Categories() + " | " + Item("b")->Categories() + " | " + Item("c")->Categories();
  }
  PendingError Undo(bool undo) {
    return RaisedBy([&] { mSpecialDocs::UndoExplorer(explorer, undo); });
  }
  outlook::ExplorerPtr explorer;
};

TEST_F(UndoRedoTest, UndoUndoRedoWalksTheStepsBackAndForth) {
  Categorize({"a", "b"}, "Work");  // run A
  Categorize({"b", "c"}, "Home");  // run B
  ASSERT_EQ(Categories(), "Work | Home | Home");
  EXPECT_EQ(Undo(true).number, 0);
  EXPECT_EQ(Categories(), "Work | Work | Blue");
  EXPECT_EQ(Undo(true).number, 0);
  EXPECT_EQ(Categories(), "Red |  | Blue");
  EXPECT_EQ(Undo(false).number, 0);
  EXPECT_EQ(Categories(), "Work | Work | Blue");
  // A new categorization discards the remaining redo step.
  Categorize({"c"}, "Green");
  const PendingError none = Undo(false);
  EXPECT_EQ(none.number, ERR_CANCEL);
  EXPECT_EQ(none.description, "No Categorizations to either Undo or Redo");
  EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(UndoRedoTest, AnEmptyStackOrDeletedItemsEndQuietly) {
  EXPECT_EQ(Undo(true).number, ERR_CANCEL);
  Categorize({"a", "b"}, "Work");
  // Deleted for good (from Deleted Items too): it no longer opens.
  const outlook::ItemPtr a = Item("a");
  a->Delete();
  a->Delete();
  EXPECT_EQ(Undo(true).number, 0);
  EXPECT_EQ(Item("b")->Categories(), "");
  // Redo puts back only the item that was undone.
  EXPECT_EQ(Undo(false).number, 0);
  EXPECT_EQ(Item("b")->Categories(), "Work");
  EXPECT_EQ(G().goUndoDoc->document_element().select_nodes("//Item[@EntryID]").size(), 1u);
}

TEST_F(UndoRedoTest, UndoSelectedTakesEachItemsOwnRecordAndLeavesTheRest) {
  Categorize({"a", "b", "c"}, "Work");
  Select({"b"});
  mSpecialDocs::UndoSelected(explorer, true);
  EXPECT_EQ(Categories(), "Work |  | Work");
  // The following Undo puts back the other two only.
  EXPECT_EQ(Undo(true).number, 0);
  EXPECT_EQ(Categories(), "Red |  | Blue");
  // Redo Selected of an item without a redo record changes nothing.
  Select({"b"});
  mSpecialDocs::UndoSelected(explorer, false);
  EXPECT_EQ(Item("b")->Categories(), "Work");
  Select({"a"});
  Item("a")->Categories("Other");
  Item("a")->Save();
  mSpecialDocs::UndoSelected(explorer, false);
  EXPECT_EQ(Item("a")->Categories(), "Work");

  Select({});
  const PendingError none = RaisedBy([&] { mSpecialDocs::UndoSelected(explorer, true); });
  EXPECT_EQ(none.number, ERR_CANCEL);
  EXPECT_EQ(none.description, "Canceled due to no items in the current selection");
}

TEST_F(UndoRedoTest, UndoSelectedTakesEachItemsNewestRecordOverSeveralStepsBothWays) {
  Categorize({"a", "b"}, "Work");
  Categorize({"b", "c"}, "Home");
  Categorize({"a", "c"}, "Green");
  ASSERT_EQ(Categories(), "Green | Home | Green");
  Select({"a", "b", "c"});
  mSpecialDocs::UndoSelected(explorer, true);
  EXPECT_EQ(Categories(), "Work | Work | Home");
  mSpecialDocs::UndoSelected(explorer, true);
  EXPECT_EQ(Categories(), "Red |  | Blue");
  // Every record was taken: the steps went with their last items.
  EXPECT_EQ(Undo(true).number, ERR_CANCEL);
  mSpecialDocs::UndoSelected(explorer, false);
  EXPECT_EQ(Categories(), "Work | Work | Home");
  mSpecialDocs::UndoSelected(explorer, false);
  EXPECT_EQ(Categories(), "Green | Home | Green");
}

TEST_F(UndoRedoTest, ASaveFailureIsSummedUpOnceAndOnlySavedItemsCanBeRedone) {
  Categorize({"a", "b"}, "Work");
  Item("a")->faults.Fail("Save", static_cast<std::int32_t>(0x80004005), "Disk full");
  Item("a")->faults.Fail("Close", static_cast<std::int32_t>(0x80004005), "Disk full");
  forms::User& user = forms::User::Attach(*machine);
  int shown = 0;
  user.When("Categorization Error", forms::WindowKind::Form).Do([&](forms::UserTarget&) { ++shown; }).Press("OK");
  EXPECT_EQ(Undo(true).number, 0);
  EXPECT_EQ(shown, 1);
  // Only the item that was saved is in the redo step: the other one still
  // holds its categories in the store, there is nothing to redo for it.
  const pugi::xml_node redo = G().goUndoDoc->document_element().last_child();
  EXPECT_STREQ(redo.attribute("Undo").value(), "False");
  ASSERT_EQ(std::distance(redo.children("Item").begin(), redo.children("Item").end()), 1);
  EXPECT_EQ(std::string(redo.child("Item").attribute("EntryID").value()), Item("b")->EntryID());
  forms::User::Detach(*machine);
}

}  // namespace
}  // namespace qy::test
