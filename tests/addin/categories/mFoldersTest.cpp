// The watched folders: Folders.xml read into the list and written back from
// it, and one sink per folder that opens, whose arrivals are pending new
// items with the trigger 4096.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "addin/mEvents.h"
#include "categories/mFolders.h"
#include "core/CallsUp.h"
#include "tests/addin/mSinkInspFixture.h"
#include "tests/categories/WatchFoldersFixture.h"

namespace qy::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class WatchFoldersTest : public OutlookTest {
protected:
  void SetUp() override {
    OutlookTest::SetUp();
    G().gsFoldersFileName = AppFolder() / "Settings" / "Folders.xml";
    StartOutlook(14, kWatchMailbox);
    G().gbDisableCatActions = true;
    // An arrival becomes a pending item of the add-in's registry through
    // the hook the connected add-in registers.
    hooks::InstallFromAddIn();
  }
  void TearDown() override {
    mFolders::ResetWatchFolders();
    mFolders::ReleaseFoldersDoc();
    OutlookTest::TearDown();
  }
  outlook::FolderPtr Folder(const std::string& path) { return session->Folder(path); }
  outlook::ItemPtr Arrive(const std::string& path, const std::string& subject) {
    return session->Deliver(Folder(path), {{"Subject", outlook::PropValue(subject)}});
  }
  void Remember(const std::string& topic, const std::string& categories) {
    auto entry = G().goConversationsDoc->document_element().append_child("Conversation");
    entry.append_attribute("ConversationTopic").set_value(topic.c_str());
    entry.append_attribute("Categories").set_value(categories.c_str());
    entry.append_attribute("Day").set_value("40975");
  }
  // The list as texts: a folder's path, or "Not Found" and the stored texts.
  static std::vector<std::string> Describe(const mFolders::WatchFolders& list) {
    std::vector<std::string> out;
    for (const mFolders::WatchFolder& e : list) {
      out.push_back(e.oFolder ? e.oFolder->FolderPath()
                              : "Not Found " + e.sEntryID + "|" + e.sStoreID + "|" + e.sFolderPath);
    }
    return out;
  }
};

// The list keeps the file's order; a folder of a closed store, a deleted one
// an item's identifier and an empty one stay as their texts; an element without one of its
// attributes is left out and logged while the others are read on. Saving
// writes folders as Outlook gives them now, the rest unchanged, and drops
// entries with an empty text.
TEST_F(WatchFoldersTest, TheListFromTheFileAndBack) {
  outlook::ItemPtr mail = Arrive("Inbox", "A mail, no folder");
  const FolderAttributes projects = EntryOf(Folder(kProjects));
  const FolderAttributes archive = EntryOf(Folder(kArchiveInbox));
  const FolderAttributes noFolder{mail->EntryID(), projects.sStoreID, "\\\\Mailbox - Anna Lee\\Inbox\\Mail"};
  const FolderAttributes noPath{projects.sEntryID, projects.sStoreID, kNoAttribute};
  const FolderAttributes emptyId{"", archive.sStoreID, "\\\\Somewhere"};
  WriteFoldersFile({projects, kClosedStoreFolder, noPath, noFolder, archive, emptyId}, "");
  mFolders::WatchFolders list;
  mFolders::LoadFolders(list);
  EXPECT_THAT(Describe(list),
              ElementsAre(kProjects, "Not Found 00000000AB|00000000CD|\\\\Old Mail\\Inbox",
                          "Not Found " + noFolder.sEntryID + "|" + noFolder.sStoreID + "|" + noFolder.sFolderPath,
                          kArchiveInbox, "Not Found |" + emptyId.sStoreID + "|\\\\Somewhere"));
  EXPECT_THAT(ErrorLogText(), HasSubstr("The watched folder 3 of " + G().gsFoldersFileName.string() +
                                        " lacks an attribute and is skipped"));
  // Folders renamed meanwhile are written with their path of now.
  Folder(kProjects)->Name("Projects 2012");
  mFolders::SaveFolders(list);
  FolderAttributes renamed = projects;
  renamed.sFolderPath = "\\\\Mailbox - Anna Lee\\Inbox\\Projects 2012";
  EXPECT_THAT(FoldersFileLines(), ElementsAre("Folders Version=1.0", FileLine(renamed), FileLine(kClosedStoreFolder),
                                              FileLine(noFolder), FileLine(archive)));
  // An empty list leaves the root and its version.
  mFolders::SaveFolders({});
  EXPECT_THAT(FoldersFileLines(), ElementsAre("Folders Version=1.0"));
}

// Without Folders.xml nothing is watched and nothing is written.
TEST_F(WatchFoldersTest, NoFileWatchesNothingAndWritesNothing) {
  mFolders::AddWatchFolders();
  EXPECT_THAT(mFolders::WatchFolderKeys(), IsEmpty());
  EXPECT_FALSE(std::filesystem::exists(G().gsFoldersFileName));
  Arrive(kProjects, "Budget");
  EXPECT_THAT(mEvents::PendingAddItemKeys(), IsEmpty());
  EXPECT_EQ(ErrorLogText(), "");
}

// Each folder that opens gets a sink, keyed from "1" again at every rebuild;
// its new items arrive with the trigger 4096 and take the remembered
// conversation's categories; a broken entry costs only itself; folders not
// watched (any more) bring nothing.
TEST_F(WatchFoldersTest, ArrivalsOfWatchedFoldersArePendingItemsOfTheFoldersTrigger) {
  Remember("Budget", "Finance");
  const FolderAttributes broken{kNoAttribute, EntryOf(Folder(kCustomers)).sStoreID, kCustomers};
  WriteFoldersFile({EntryOf(Folder(kProjects)), broken, kClosedStoreFolder, EntryOf(Folder(kArchiveInbox))});
  mFolders::AddWatchFolders();
  EXPECT_THAT(mFolders::WatchFolderKeys(), ElementsAre("1", "2"));
  EXPECT_THAT(DebugLogText(), HasSubstr("Source: mFolders.AddFolderItems\r\n"));

  outlook::ItemPtr watched = Arrive(kProjects, "RE: Budget");
  outlook::ItemPtr archived = Arrive(kArchiveInbox, "Budget");
  outlook::ItemPtr unwatched = Arrive(kCustomers, "Budget");
  EXPECT_THAT(mEvents::PendingAddItemKeys(), ElementsAre("1", "2"));
  Advance(100);
  EXPECT_EQ(watched->Categories(), "Finance");
  EXPECT_EQ(archived->Categories(), "Finance");
  EXPECT_EQ(unwatched->Categories(), "");
  EXPECT_THAT(mEvents::PendingAddItemKeys(), IsEmpty());

  // The option governs the categorizing, not the sinks.
  Option("AutoCatFolders", false);
  outlook::ItemPtr plain = Arrive(kProjects, "Budget");
  EXPECT_THAT(mEvents::PendingAddItemKeys(), ElementsAre("3"));
  Advance(100);
  EXPECT_EQ(plain->Categories(), "");

  // A rebuild starts the keys again; a folder taken off the list brings
  // nothing more.
  mFolders::SaveFolders({{Folder(kArchiveInbox), {}, {}, {}}});
  mFolders::AddWatchFolders();
  EXPECT_THAT(mFolders::WatchFolderKeys(), ElementsAre("1"));
  Arrive(kProjects, "Budget");
  EXPECT_THAT(mEvents::PendingAddItemKeys(), IsEmpty());
  Arrive(kArchiveInbox, "Budget");
  EXPECT_THAT(mEvents::PendingAddItemKeys(), ElementsAre("4"));
  mFolders::ResetWatchFolders();
  EXPECT_THAT(mFolders::WatchFolderKeys(), IsEmpty());
  Arrive(kArchiveInbox, "Budget");
  EXPECT_THAT(mEvents::PendingAddItemKeys(), ElementsAre("4"));
}

// The document is read once: a file changed behind the add-in's back counts
// only after ReleaseFoldersDoc. A root without Version has "1.0" in memory and
// in the file at the next save.
TEST_F(WatchFoldersTest, TheDocumentIsLoadedOnceAndGetsItsVersion) {
  WriteFoldersFile({EntryOf(Folder(kProjects))}, "");
  mFolders::AddWatchFolders();
  EXPECT_THAT(mFolders::WatchFolderKeys(), ElementsAre("1"));
  WriteFoldersFile({}, "");
  mFolders::AddWatchFolders();
  EXPECT_THAT(mFolders::WatchFolderKeys(), ElementsAre("1"));
  mFolders::ReleaseFoldersDoc();
  mFolders::AddWatchFolders();
  EXPECT_THAT(mFolders::WatchFolderKeys(), IsEmpty());
  mFolders::WatchFolders list;
  mFolders::LoadFolders(list);
  mFolders::SaveFolders(list);
  EXPECT_THAT(FoldersFileLines(), ElementsAre("Folders Version=1.0"));
}

}  // namespace
}  // namespace qy::test
