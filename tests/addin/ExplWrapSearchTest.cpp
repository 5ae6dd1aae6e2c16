// The search box a main window's searches go to (Outlook's Instant Search
// box or the Business Contact Manager's), its text read and written, and the
// deferred search after a view switch on Outlook 2007.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "addin/ExplWrap.h"
#include "addin/mSinkExpl.h"
#include "categories/mQueries.h"
#include "platform/win/Windows.h"
#include "tests/addin/ExplWrapSearchFixture.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class ExplWrapBoxTest : public ExplWrapSearchTest, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(ExplWrapBoxTest, SearchesGoToOutlooksBoxWhileItShows) {
  Start(GetParam());
  auto explorer = Explorer(1);
  auto wrap = Wrap(explorer, "1");
  EXPECT_EQ(wrap->hWndInstantSearch(), explorer->InstantSearchHwnd());
  // A folder's web view hides the box; without the contact manager there is
  // no box to search in.
  explorer->HostShowWebView(true);
  EXPECT_EQ(wrap->hWndInstantSearch(), 0u);
  explorer->HostShowWebView(false);
  EXPECT_EQ(wrap->hWndInstantSearch(), explorer->InstantSearchHwnd());
  EXPECT_THAT(DebugLogText(), HasSubstr("ExplWrap.hWndInstantSearch ID:1"));
}

TEST_P(ExplWrapBoxTest, TextIsWrittenIntoTheBoxAndOutlookSearchesForIt) {
  Start(GetParam());
  auto explorer = Explorer(1);
  auto wrap = Wrap(explorer, "1");
  wrap->CurrentSearchString(0, "category:(Business)");
  EXPECT_EQ(explorer->InstantSearchText(), "category:(Business)");
  Win().DoEvents();
  EXPECT_EQ(explorer->HostActiveSearch().query, "category:(Business)");
  EXPECT_EQ(wrap->CurrentSearchString(0), "category:(Business)");
  // Outlook's box is a Unicode window: characters outside the system's code
  // page arrive as they are, and read back so.
  wrap->CurrentSearchString(0, "Caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD");
  EXPECT_EQ(explorer->InstantSearchText(), "Caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD");
  EXPECT_EQ(wrap->CurrentSearchString(0), "Caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD");
}

TEST_P(ExplWrapBoxTest, ReadingTheBox) {
  Start(GetParam());
  auto explorer = Explorer(1);
  auto wrap = Wrap(explorer, "1");
  const struct {
    std::string box;
    std::string read;
  } cases[] = {
      {"size:>=0", ""},
      {"Size:>=0", "Size:>=0"},
      {"from:(Ben)", "from:(Ben)"},
      {std::string(1500, 'x'), std::string(1023, 'x')},
  };
  for (const auto& c : cases) {
    Win().SetWindowText(explorer->InstantSearchHwnd(), c.box);
    EXPECT_EQ(wrap->CurrentSearchString(0), c.read) << c.box.substr(0, 20);
  }
}

TEST_P(ExplWrapBoxTest, BoxThatDoesNotAnswerIsLogged) {
  Start(GetParam());
  auto explorer = Explorer(1);
  auto wrap = Wrap(explorer, "1");
  ASSERT_EQ(wrap->hWndInstantSearch(), explorer->InstantSearchHwnd());
  Win().SetHung(explorer->InstantSearchHwnd(), true);
  const PendingError e = RaisedBy([&] { wrap->CurrentSearchString(0, "budget"); });
  Win().SetHung(explorer->InstantSearchHwnd(), false);
  EXPECT_EQ(e.number, ERR_SAVE_ONLY);
  EXPECT_THAT(
      e.description,
      HasSubstr("SendMessage timed out when attempting to send the search string to the Instant Search window."));
}

INSTANTIATE_TEST_SUITE_P(Versions, ExplWrapBoxTest, ::testing::ValuesIn(kSearchVersions));

TEST_F(ExplWrapSearchTest, Outlook2003HasNoSearchBox) {
  Start(11);
  auto wrap = Wrap(Explorer(1), "1");
  EXPECT_EQ(wrap->hWndInstantSearch(), 0u);
  EXPECT_EQ(wrap->CurrentSearchString(0), "");
  const PendingError e = RaisedBy([&] { wrap->CurrentSearchString(0, "budget"); });
  EXPECT_EQ(e.number, ERR_SAVE_ONLY);
  EXPECT_THAT(e.description, HasSubstr("The handle to the Instant Search Window could not be found."));
  EXPECT_THAT(ErrorLogText(), Not(HasSubstr("Instant search handle was not found.")));
}

TEST_F(ExplWrapSearchTest, AGivenWindowIsUsedAndTheWrappersHandlesStayAlone) {
  Start(14);
  auto explorer = Explorer(1);
  auto wrap = Wrap(explorer, "1");
  auto manager = InstallContactManager();
  platform::HWND box = manager->SearchBox(explorer);
  ASSERT_NE(box, 0u);
  wrap->CurrentSearchString(box, "Ortiz");
  platform::HWND again = box;
  EXPECT_EQ(wrap->CurrentSearchString(again), "Ortiz");
  EXPECT_EQ(again, box);
  EXPECT_EQ(wrap->InstantSearchHwndFound(), 0u);
  EXPECT_EQ(wrap->BCMSearchHwndFound(), 0u);
  ASSERT_FALSE(manager->ReceivedBy(explorer).empty());
  EXPECT_EQ(manager->ReceivedBy(explorer).back().text, "Ortiz");
  // Handle 0 is filled in with the wrapper's own box.
  platform::HWND own = 0;
  wrap->CurrentSearchString(own);
  EXPECT_EQ(own, explorer->InstantSearchHwnd());
}

TEST_F(ExplWrapSearchTest, WindowThatRefusesTheTextIsLogged) {
  Start(14);
  auto wrap = Wrap(Explorer(1), "1");
  platform::WindowSpec spec;
  spec.className = "RichEdit60W";
  spec.proc = [](platform::HWND, std::uint32_t, platform::WPARAM, platform::LPARAM) -> platform::LRESULT { return 0; };
  platform::HWND refusing = Win().CreateWindowEx(spec);
  const PendingError e = RaisedBy([&] { wrap->CurrentSearchString(refusing, "budget"); });
  EXPECT_EQ(e.number, ERR_SAVE_ONLY);
  EXPECT_THAT(e.description, HasSubstr("SendMessage returned an invalid result when writing the search string to the "
                                       "Instant Search window."));
  Win().DestroyWindow(refusing);
}

// --- The Business Contact Manager ----------------------------------------------------

class ExplWrapContactManagerTest : public ExplWrapSearchTest, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(ExplWrapContactManagerTest, ItsBoxTakesOverWhileItShowsItsFolder) {
  Start(GetParam());
  auto explorer = Explorer(1);
  auto wrap = Wrap(explorer, "1");
  auto manager = InstallContactManager();
  explorer->CurrentFolder(ContactsOfManager());
  ASSERT_TRUE(manager->Showing(explorer));
  EXPECT_EQ(wrap->hWndInstantSearch(), manager->SearchBox(explorer));
  EXPECT_EQ(wrap->BCMSearchHwndFound(), manager->SearchBox(explorer));
  // A search written into the box that the wrapper hands out reaches the
  // contact manager, not Outlook.
  platform::HWND box = wrap->hWndInstantSearch();
  wrap->CurrentSearchString(box, "Ortiz");
  EXPECT_EQ(manager->SearchText(explorer), "Ortiz");
  EXPECT_EQ(explorer->InstantSearchText(), "");
  explorer->CurrentFolder(Inbox());
  EXPECT_FALSE(manager->Showing(explorer));
  EXPECT_EQ(wrap->hWndInstantSearch(), explorer->InstantSearchHwnd());
  EXPECT_THAT(DebugLogText(), HasSubstr("ExplWrap.FindBCMSearchHandle ID:1"));
}

INSTANTIATE_TEST_SUITE_P(Versions, ExplWrapContactManagerTest, ::testing::Values(14, 15));

TEST_F(ExplWrapSearchTest, Outlook2007DoesNotLookForTheContactManagersBox) {
  Start(12);
  auto explorer = Explorer(1);
  auto wrap = Wrap(explorer, "1");
  auto manager = InstallContactManager();
  explorer->CurrentFolder(ContactsOfManager());
  ASSERT_TRUE(manager->Showing(explorer));
  EXPECT_EQ(wrap->hWndInstantSearch(), 0u);
  EXPECT_EQ(wrap->BCMSearchHwndFound(), 0u);
  EXPECT_THAT(ErrorLogText(), Not(HasSubstr("FindBCMSearchHandle")));
}

TEST_F(ExplWrapSearchTest, AnEmbeddingWithoutAWebViewIsPassedOver) {
  Start(14);
  auto explorer = Explorer(1);
  // An embedded window of something else comes first below the main window.
  platform::WindowSpec spec;
  spec.className = "Shell Embedding";
  spec.parent = explorer->Hwnd();
  spec.rect = {0, 0, 10, 10};
  Win().CreateWindowEx(spec);
  auto manager = InstallContactManager();
  auto wrap = Wrap(explorer, "1");
  explorer->CurrentFolder(ContactsOfManager());
  EXPECT_EQ(wrap->hWndInstantSearch(), manager->SearchBox(explorer));
}

TEST_F(ExplWrapSearchTest, AWebViewWithoutTheEditLeavesTheHandleZeroQuietly) {
  Start(14);
  auto explorer = Explorer(1);
  auto manager = InstallContactManager();
  auto wrap = Wrap(explorer, "1");
  explorer->CurrentFolder(ContactsOfManager());
  Win().DestroyWindow(manager->SearchBox(explorer));
  EXPECT_EQ(wrap->hWndInstantSearch(), 0u);
  EXPECT_EQ(wrap->BCMSearchHwndFound(), 0u);
  EXPECT_THAT(ErrorLogText(), Not(HasSubstr("FindBCMSearchHandle")));
}

// --- The deferred search after a view switch (Outlook 2007) ----------------------------

TEST_F(ExplWrapSearchTest, OnlyTheLastSearchSetWithin100msRuns) {
  Start(12);
  auto explorer = Explorer(1);
  auto wrap = Wrap(explorer, "1");
  wrap->ResetCurrentSearchString("from:(Ben)", false);
  Advance(50);
  wrap->ResetCurrentSearchString("from:(Anna)", false);
  EXPECT_TRUE(wrap->SearchTimerArmed());
  EXPECT_EQ(wrap->PendingSearchString(), "from:(Anna)");
  Advance(60);
  EXPECT_TRUE(explorer->HostSearches().empty());
  Advance(50);
  ASSERT_EQ(explorer->HostSearches().size(), 1u);
  EXPECT_EQ(explorer->HostSearches()[0].query, "from:(Anna)");
  EXPECT_EQ(explorer->HostSearches()[0].scope, outlook::olSearchScopeCurrentFolder);
  EXPECT_EQ(explorer->InstantSearchText(), "from:(Anna)");
  EXPECT_FALSE(wrap->SearchTimerArmed());
  EXPECT_EQ(wrap->PendingSearchString(), "");
  EXPECT_THAT(DebugLogText(), HasSubstr("ExplWrap.SetSearchStringTimer_Timer ID:1"));
}

TEST_F(ExplWrapSearchTest, AllFoldersSearchNeedsAnEmptyBoxAndAViewFilter) {
  Start(12);
  auto explorer = Explorer(1);
  auto wrap = Wrap(explorer, "1");
  // No filter in the view: nothing to run.
  wrap->ResetCurrentSearchString("", true);
  EXPECT_FALSE(wrap->SearchTimerArmed());
  // A text already in the box: nothing is run again.
  wrap->ResetCurrentSearchString("from:(Ben)", true);
  EXPECT_FALSE(wrap->SearchTimerArmed());
  // An empty text without "All" folders: nothing either.
  wrap->ResetCurrentSearchString("", false);
  EXPECT_FALSE(wrap->SearchTimerArmed());
  auto view = explorer->CurrentView();
  std::string xml = view->XML();
  xml.insert(xml.rfind("</view>"), "<filter>\"urn:schemas:httpmail:read\" = 0</filter>");
  view->XML(xml);
  view->Save();
  wrap->ResetCurrentSearchString("", true);
  EXPECT_EQ(wrap->PendingSearchString(), "size:>=0");
  Advance(100);
  ASSERT_FALSE(explorer->HostSearches().empty());
  EXPECT_EQ(explorer->HostSearches().back().query, "size:>=0");
  // Outlook's box holds the match-all search, which reads as empty.
  EXPECT_EQ(wrap->CurrentSearchString(0), "");
}

TEST_F(ExplWrapSearchTest, RebuildingTheToolbarsBoxesLeavesSearchesRunningAtOnce) {
  Start(12);
  auto wrap = Wrap(Explorer(1), "1");
  IgnoreErrors([&] { wrap->GetInstantSearchExplorerBar(); });
  EXPECT_TRUE(G().gbApplyInstantSearch);
}

}  // namespace
}  // namespace qy::test
