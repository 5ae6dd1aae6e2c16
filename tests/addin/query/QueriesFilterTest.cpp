// A filter written into the main window's current view and read back, and
// the Instant Search run again over a changed view.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>

#include "addin/mSinkExpl.h"
#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "query/mQueries.h"
#include "tests/addin/ExplWrapSearchFixture.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

const std::string kUnread = "\"urn:schemas:httpmail:read\" = 0";

// The Inbox and an "All" search folder spelt as Outlook's own folder path
// test expects it.
std::string FilterMailbox() {
  return "<Mailbox><Store Name=\"Mailbox - Anna Lee\" Default=\"True\">"
         "<Folder Name=\"Inbox\" Default=\"Inbox\"><Item Id=\"m1\" Subject=\"Budget\"/></Folder>"
         "<Folder Name=\"search folders\"><Folder Name=\"All Mail\"/></Folder>"
         "</Store><Store Name=\"Archive\">"
         "<Folder Name=\"Search Folders\"><Folder Name=\"All Tasks\"/></Folder>"
         "</Store><Explorer Folder=\"Inbox\"/></Mailbox>";
}

class QueriesFilterTest : public ExplWrapSearchTest {
protected:
  void StartFilter(std::int32_t version) {
    StartOutlook(version, FilterMailbox());
    app->SetQuitWhenLastWindowCloses(false);
    G().gsAppTitle = "Quillory";
    G().gSearchEngineType = version >= 12 ? 4 : 0;
    G().gbApplyInstantSearch = true;
    explorer = Explorer(1);
    // The wrappers are made here, not by a connection: their hooks too.
    hooks::InstallFromAddIn();
    mSinkExpl::AddExpl(explorer);
    if (version < 14) mSinkExpl::GetExplWrapByKey("1")->LoadExplorer("Test");
  }
  void TearDown() override {
    explorer.reset();
    mSinkExpl::ResetExplWraps();
    ExplWrapSearchTest::TearDown();
  }
  std::string SavedFilter() {
    pugi::xml_document doc;
    doc.load_string(explorer->CurrentView()->SavedXML().c_str());
    const pugi::xml_node filter = doc.select_node("view/filter").node();
    return filter ? filter.text().get() : "(none)";
  }
  void ShowFolder(const std::string& store, const std::string& parent, const std::string& name) {
    explorer->CurrentFolder(app->Session()->Folders()->Item(store)->Folders()->Item(parent)->Folders()->Item(name));
  }
  outlook::ExplorerPtr explorer;
};

TEST_F(QueriesFilterTest, TheFilterIsStoredWithoutItsLeadingOperatorAndReadBack) {
  const struct {
    std::string asked;
    std::string stored;
  } cases[] = {{" AND " + kUnread, kUnread},
               {" OR " + kUnread, kUnread},
               {" AND Not (" + kUnread + ")", "Not (" + kUnread + ")"},
               {" OR Not (" + kUnread + ")", "Not (" + kUnread + ")"},
               {kUnread, kUnread}};
  for (std::int32_t version : {11, 12, 15}) {
    StartFilter(version);
    for (const auto& c : cases) {
      mQueries::AddFilterString(explorer, c.asked);
      EXPECT_EQ(SavedFilter(), c.stored) << version << c.asked;
      EXPECT_EQ(mQueries::CurrentFilterString(explorer), c.stored) << version << c.asked;
    }
    mSinkExpl::ResetExplWraps();
    explorer.reset();
    app->Quit();
    app.reset();
  }
}

TEST_F(QueriesFilterTest, AnEmptyFilterRemovesItOrStoresTheMatchAllFilterOn2003) {
  for (std::int32_t version : {11, 15}) {
    StartFilter(version);
    mQueries::AddFilterString(explorer, " AND " + kUnread);
    mQueries::AddFilterString(explorer, "   ");
    if (version == 11) {
      EXPECT_EQ(SavedFilter(), mQueries::kMatchAllFilter);
      EXPECT_EQ(explorer->CurrentView()->HostXML(), explorer->CurrentView()->SavedXML());
    } else {
      EXPECT_EQ(SavedFilter(), "(none)");
    }
    EXPECT_EQ(mQueries::CurrentFilterString(explorer), "") << version;
    mSinkExpl::ResetExplWraps();
    explorer.reset();
    app->Quit();
    app.reset();
  }
}

TEST_F(QueriesFilterTest, AViewThatRefusesTheFilterIsReportedAndNothingIsSaved) {
  StartFilter(15);
  explorer->CurrentView()->faults.Fail("XML=", static_cast<std::int32_t>(0x80020009), "The filter is not valid.");
  const PendingError e = RaisedBy([&] { mQueries::AddFilterString(explorer, " AND " + kUnread); });
  EXPECT_EQ(e.number, ERR_MESSAGE);
  EXPECT_EQ(e.helpFile,
            "Unable to apply the filter string.  Please inspect the string for possible errors.\r\n\r\n"
            "Filter String:   AND " +
                kUnread);
  EXPECT_EQ(SavedFilter(), "(none)");
  EXPECT_EQ(mQueries::CurrentFilterString(explorer), "");
}

TEST_F(QueriesFilterTest, AWindowWithoutACurrentViewEndsSilently) {
  StartFilter(15);
  explorer->faults.Fail("CurrentView", static_cast<std::int32_t>(0x80004005), "No view.");
  const PendingError e = RaisedBy([&] { mQueries::AddFilterString(explorer, " AND " + kUnread); });
  EXPECT_EQ(e.number, ERR_CANCEL);
  EXPECT_EQ(e.description, "The explorer object does not have a current view");
}

TEST_F(QueriesFilterTest, RemovingTheFilterOfAnAllItemsSearchFolderEndsItsMatchAllSearch) {
  StartFilter(15);
  ShowFolder("Mailbox - Anna Lee", "search folders", "All Mail");
  explorer->Search(mQueries::kMatchAllSearch, outlook::olSearchScopeCurrentFolder);
  mQueries::AddFilterString(explorer, " AND " + kUnread);
  EXPECT_EQ(explorer->HostActiveSearch().query, mQueries::kMatchAllSearch);
  mQueries::AddFilterString(explorer, "");
  EXPECT_EQ(explorer->HostActiveSearch().query, "");
  // Outlook's own "Search Folders" does not pass the test: its search stays.
  ShowFolder("Archive", "Search Folders", "All Tasks");
  explorer->Search(mQueries::kMatchAllSearch, outlook::olSearchScopeCurrentFolder);
  mQueries::AddFilterString(explorer, "");
  EXPECT_EQ(explorer->HostActiveSearch().query, mQueries::kMatchAllSearch);
}

TEST_F(QueriesFilterTest, ReApplyingRunsOutlook2007sSearchAgainOverTheNewView) {
  StartFilter(12);
  mQueries::ApplySearch(explorer, "from:(Ben)");
  const std::size_t before = explorer->HostSearches().size();
  mQueries::ReApplySearch(explorer);
  ASSERT_EQ(explorer->HostSearches().size(), before + 2);
  EXPECT_EQ(explorer->HostSearches()[before].query, "");
  EXPECT_EQ(explorer->HostSearches()[before + 1].query, "from:(Ben)");
  EXPECT_THAT(DebugLogText(), HasSubstr("mQueries.ReApplySearch"));

  // An empty box: only an "All" search folder under a filter searches again.
  explorer->ClearSearch();
  const std::size_t cleared = explorer->HostSearches().size();
  mQueries::ReApplySearch(explorer);
  EXPECT_EQ(explorer->HostSearches().size(), cleared);
  ShowFolder("Mailbox - Anna Lee", "search folders", "All Mail");
  mQueries::ReApplySearch(explorer);
  EXPECT_EQ(explorer->HostSearches().size(), cleared);
  mQueries::AddFilterString(explorer, " AND " + kUnread);
  mQueries::ReApplySearch(explorer);
  ASSERT_EQ(explorer->HostSearches().size(), cleared + 1);
  EXPECT_EQ(explorer->HostSearches().back().query, mQueries::kMatchAllSearch);
}

TEST_F(QueriesFilterTest, ReApplyingDoesNothingOnLaterVersionsOrOtherEngines) {
  StartFilter(15);
  mQueries::ApplySearch(explorer, "from:(Ben)");
  mQueries::ReApplySearch(explorer);
  EXPECT_TRUE(explorer->HostSearches().empty());
  EXPECT_EQ(explorer->InstantSearchText(), "from:(Ben)");
  mSinkExpl::ResetExplWraps();
  explorer.reset();
  app->Quit();
  app.reset();
  StartFilter(12);
  G().gSearchEngineType = 16;
  explorer->Search("from:(Ben)", outlook::olSearchScopeCurrentFolder);
  mQueries::ReApplySearch(explorer);
  EXPECT_EQ(explorer->HostSearches().size(), 1u);
}

TEST_F(QueriesFilterTest, SearchesAskedWhileTheBoxesAreRebuiltKeepOnlyTheLast) {
  StartFilter(15);
  G().gbApplyInstantSearch = false;
  mQueries::ApplySearch(explorer, "from:(Ben)");
  mQueries::ApplySearch(explorer, "from:(Anna)");
  EXPECT_EQ(G().gsInstantSearchString, "from:(Anna)");
  EXPECT_EQ(explorer->InstantSearchText(), "");
}

}  // namespace
}  // namespace qy::test
