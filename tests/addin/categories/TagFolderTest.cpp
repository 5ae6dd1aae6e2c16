// Categorizing whole folders: the folder picked in Outlook's picker, the
// sub-folder question and the progress window shown by the Dialog program,
// every item visited once even when category actions move items away, one
// summary of the failed saves, the user's cancel and one undo step.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "categories/mActionsFolders.h"
#include "categories/mSpecialDocs.h"
#include "core/frmMessage.h"
#include "platform/outlook/Item.h"
#include "tests/addin/categories/DialogOutlookFixture.h"
#include "tests/core/OutlookVersions.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

const char* kFolderMailbox = R"(<Mailbox><Store Name="Mailbox" Default="True">
    <Folder Name="Inbox" Default="Inbox">
      <Item Id="a" Subject="A" Categories="Red, Blue"/>
      <Item Id="b" Subject="B"/>
      <Item Id="c" Subject="C" Categories="Blue"/>
      <Folder Name="Projects">
        <Item Id="p1" Subject="P1" Categories="Red"/>
        <Folder Name="Old"><Item Id="o1" Subject="O1"/></Folder>
      </Folder>
    </Folder>
    <Folder Name="Archive" ItemType="Mail"/>
    <Folder Name="Deleted Items" Default="DeletedItems"/></Store></Mailbox>)";

constexpr const char* kProjects = "\\\\Mailbox\\Inbox\\Projects";
constexpr const char* kOld = "\\\\Mailbox\\Inbox\\Projects\\Old";
constexpr const char* kArchive = "\\\\Mailbox\\Archive";
const char* const kIds[] = {"a", "b", "c", "p1", "o1"};

class TagFolderTest : public DialogOutlookTest {
protected:
  void SetUp() override {
    DialogOutlookTest::SetUp();
    StartOutlook(kFolderMailbox);
  }
  // The user picks the Inbox and answers the sub-folder question.
  void PickInbox(bool subFolders) {
    app->GetNamespace("MAPI")->WillPickFolder(session->Folder("Inbox"));
    DialogWill(std::string("when messagebox \"Include sub-folders?\" containing \"Include sub-folders?\" answer ") +
               (subFolders ? "yes" : "no"));
  }
  PendingError Run(const std::string& categories, bool replace, bool remove) {
    return RaisedBy([&] { mActions::TagFolders(explorer, categories, replace, remove); });
  }
  // The categories of every fixture item, in kIds order.
  std::string Categories() {
    std::string out;
    for (const char* id : kIds) out += std::string(id == kIds[0] ? "" : " | ") + Item(id)->Categories();
    return out;
  }
  pugi::xml_node UndoStep() { return G().goUndoDoc->document_element().last_child(); }
  static std::size_t Records(pugi::xml_node step) {
    return static_cast<std::size_t>(std::distance(step.children("Item").begin(), step.children("Item").end()));
  }
  void FailSave(const char* id) {
    Item(id)->faults.Fail("Save", static_cast<std::int32_t>(0x80004005), "Disk full");
    Item(id)->faults.Fail("Close", static_cast<std::int32_t>(0x80004005), "Disk full");
  }
  // The run ended as it should: window closed, main window enabled.
  void ExpectClosed() {
    EXPECT_EQ(Progress("Value"), "-1");
    EXPECT_FALSE(G().gbProgressBar);
    EXPECT_TRUE(MainWindowEnabled());
    EXPECT_EQ(DialogScriptLeft(), "");
  }
};

TEST_F(TagFolderTest, EveryItemOfTheFolderAndItsSubFoldersIsReplacedAddedRemovedOrCleared) {
  struct Case {
    const char* categories;
    bool replace, remove, subFolders;
    const char* after;
    std::size_t recorded;
    const char* progress;  // caption and value at the save of each changed item
  } cases[] = {
      {"Green, red", false, false, false, "Red, Blue, Green | Green, red | Blue, Green, red | Red | ", 3,
       "Categorizing Inbox 25|Categorizing Inbox 50|Categorizing Inbox 75"},
      {"Green", true, false, true, "Green | Green | Green | Green | Green", 5,
       "Categorizing Inbox 25|Categorizing Inbox 50|Categorizing Inbox 75|Categorizing Projects 50|"
       "Categorizing Old 50"},
      {"Blue", false, true, true, "Red |  |  | Red | ", 5,
       "Removing Categories for Inbox 25|Removing Categories for Inbox 75"},
      {"", true, true, true, " |  |  |  | ", 5,
       "Removing Categories for Inbox 25|Removing Categories for Inbox 75|Removing Categories for Projects 50"},
  };
  std::string progress;
  bool enabledMeanwhile = true;
  for (const char* folder : {"Inbox", kProjects, kOld})
    OnSave(folder, [&](const outlook::ItemPtr&) {
      progress += (progress.empty() ? "" : "|") + Progress("Caption") + " " + Progress("Value");
      enabledMeanwhile = enabledMeanwhile && MainWindowEnabled();
    });
  const std::string start = Categories();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.categories + std::string(c.replace ? " replace" : "") + (c.remove ? " remove" : ""));
    const char* original[] = {"Red, Blue", "", "Blue", "Red", ""};
    for (std::size_t i = 0; i < std::size(kIds); ++i) {
      Item(kIds[i])->Categories(original[i]);
      Item(kIds[i])->Save();
    }
    ASSERT_EQ(Categories(), start);
    progress.clear();
    enabledMeanwhile = true;
    PickInbox(c.subFolders);
    EXPECT_EQ(Run(c.categories, c.replace, c.remove).number, 0);
    EXPECT_EQ(Categories(), c.after);
    EXPECT_EQ(progress, c.progress);
    EXPECT_FALSE(enabledMeanwhile);
    // Every visited item is in the run's one step, changed or not.
    EXPECT_EQ(Records(UndoStep()), c.recorded);
    ExpectClosed();
  }
  EXPECT_EQ(Log(), "");
}

TEST_F(TagFolderTest, ItemsThatCategoryActionsMoveAwayLeaveNoOtherItemUnvisited) {
  const outlook::FolderPtr archive = session->Folder(kArchive);
  G().gsActionsFileName = AppFolder() / "Settings" / "Actions.xml";
  WriteBytes(G().gsActionsFileName,
             "<?xml version=\"1.0\"?><Actions Version=\"1.0\"><ActionSetting Type=\"2\" Name=\"Menu\">"
             "<Action Categories=\"Green\" Action=\"2\" Value=\"Seen in [Folder Name]\"/>"
             "<Action Categories=\"Green\" Action=\"1\" Value=\"" +
                 archive->EntryID() + "," + archive->StoreID() + "\"/></ActionSetting></Actions>");
  G().gbDisableCatActions = false;
  PickInbox(true);
  EXPECT_EQ(Run("Green", false, false).number, 0);
  // All five are in the archive, each categorized; the folder name the
  // actions see is the main window's, for sub-folders too.
  EXPECT_EQ(archive->StoredItems().size(), 5u);
  for (const char* id : kIds) {
    SCOPED_TRACE(id);
    EXPECT_THAT(Item(id)->Categories(), HasSubstr("Green, Seen in Inbox"));
    EXPECT_EQ(Item(id)->Parent().Folder(), archive);
  }
  for (const char* folder : {"Inbox", kProjects, kOld}) EXPECT_TRUE(session->Folder(folder)->StoredItems().empty());
  EXPECT_EQ(Records(UndoStep()), 5u);
  ExpectClosed();
  EXPECT_EQ(Log(), "");
}

// The items whose save fails, how the summary starts and the topic of a
// failed item.
struct FailedSavesCase {
  const char* name;
  std::vector<const char*> failing;
  const char* start;
  const char* failedTopic;
};
const FailedSavesCase kFailedSavesCases[] = {
    {"OneInEachFolder", {"a", "p1", "o1"}, "Unfortunately 3 items could not be categorized", "A"},
    // One failure in a folder run never reads as the single-item sentence.
    {"OneInTheDeepestFolder", {"o1"}, "Unfortunately 1 item could not be categorized", "O1"},
};

using TagFolderFailedSavesTest = PerParam<TagFolderTest, FailedSavesCase>;
INSTANTIATE_TEST_SUITE_P(Cases, TagFolderFailedSavesTest, ::testing::ValuesIn(kFailedSavesCases),
                         CaseName<FailedSavesCase>);

TEST_P(TagFolderFailedSavesTest, FailedSavesOfAllFoldersGetOneSummaryAndNoConversationMemory) {
  const FailedSavesCase& c = GetParam();
  for (const char* id : c.failing) FailSave(id);
  std::vector<std::string> shown;
  user->When("Categorization Error", forms::WindowKind::Form)
      .Do([&](forms::UserTarget&) { shown.push_back(frmMessage::Instance()->lblMessage.Caption()); })
      .Press("OK");
  PickInbox(true);
  EXPECT_EQ(Run("Green", false, false).number, 0);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind(c.start, 0), 0u) << shown[0];
  EXPECT_THAT(shown[0], HasSubstr("\"Disk full\""));
  // Saved items are remembered for their conversation, failed ones not.
  EXPECT_EQ(mSpecialDocs::GetCategoriesBySubject("B"), "Green");
  EXPECT_EQ(mSpecialDocs::GetCategoriesBySubject(c.failedTopic), "");
  ExpectClosed();
}

// The answer to the cancel question, the categories of c, p1 and o1
// afterwards and the summaries shown.
struct CancelCase {
  const char* name;
  bool yes;
  const char* rest;
  std::size_t summaries;
};
const CancelCase kCancelCases[] = {
    {"Yes", true, "Blue | Red | ", 0},
    {"No", false, "Blue, Green | Red, Green | Green", 1},
};

using TagFolderCancelTest = PerParam<TagFolderTest, CancelCase>;
INSTANTIATE_TEST_SUITE_P(Answers, TagFolderCancelTest, ::testing::ValuesIn(kCancelCases), CaseName<CancelCase>);

TEST_P(TagFolderCancelTest, ACancelInTheProgressWindowAsksAndAYesEndsEveryLevelWithoutSummary) {
  const CancelCase& c = GetParam();
  FailSave("a");  // counted, yet a cancelled run sums nothing up
  std::size_t summaries = 0;
  user->When("Categorization Error", forms::WindowKind::Form).Do([&](forms::UserTarget&) { ++summaries; }).Press("OK");
  // The user presses Cancel in the progress window while b is saved at
  // the latest; the question comes before c is touched.
  OnSave("Inbox", [&](const outlook::ItemPtr& item) {
    if (item->Subject() == "B") {
      EXPECT_TRUE(CancelPressed());
    }
  });
  PickInbox(true);
  DialogWill("when \"Quillory\" wait 200, press \"Cancel\"");
  DialogWill(std::string("when messagebox \"Cancel the Operation?\" containing \"Do you want to cancel Categorizing "
                         "by Folder?\" answer ") +
             (c.yes ? "yes" : "no"));
  EXPECT_EQ(Run("Green", false, false).number, 0);
  EXPECT_EQ(Item("c")->Categories() + " | " + Item("p1")->Categories() + " | " + Item("o1")->Categories(), c.rest);
  EXPECT_EQ(summaries, c.summaries);
  EXPECT_EQ(Progress("Cancel"), c.yes ? "True" : "False");
  ExpectClosed();
  EXPECT_EQ(Log(), "");
}

TEST_F(TagFolderTest, AFailedWriteEndsTheRunAndTheMainWindowIsEnabledAgain) {
  Item("b")->faults.Fail("Categories=", static_cast<std::int32_t>(0x80004005), "Access denied");
  PickInbox(false);
  const PendingError e = Run("Green", false, false);
  EXPECT_EQ(e.number, static_cast<std::int32_t>(0x80004005));
  EXPECT_EQ(Categories(), "Red, Blue, Green |  | Blue | Red | ");
  EXPECT_TRUE(MainWindowEnabled());
  EXPECT_FALSE(G().gbProgressBar);
  // The command's handler closes the progress window.
  mShared::SaveRegSetting("Progress Bar", "Value", -2);
}

TEST_F(TagFolderTest, TheRunIsOneUndoStepAndAClosedPickerDoesNothing) {
  app->GetNamespace("MAPI")->WillPickFolder(nullptr);
  EXPECT_EQ(Run("Green", true, false).number, 0);
  EXPECT_EQ(DialogRuns(), 0u);
  EXPECT_FALSE(G().goUndoDoc->document_element().first_child());

  const std::string before = Categories();
  PickInbox(true);
  EXPECT_EQ(Run("Green", true, false).number, 0);
  ASSERT_EQ(Categories(), "Green | Green | Green | Green | Green");
  EXPECT_EQ(RaisedBy([&] { mSpecialDocs::UndoExplorer(explorer, true); }).number, 0);
  EXPECT_EQ(Categories(), before);
  EXPECT_EQ(RaisedBy([&] { mSpecialDocs::UndoExplorer(explorer, false); }).number, 0);
  EXPECT_EQ(Categories(), "Green | Green | Green | Green | Green");
  ExpectClosed();
}

}  // namespace
}  // namespace qy::test
