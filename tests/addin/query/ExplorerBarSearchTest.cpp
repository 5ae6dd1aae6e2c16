// The bridge from a query text to the search engines' boxes: Outlook's
// Instant Search (Outlook 2007 through the main window's search, later the
// box itself), Taglocity's box in its search folder and the box of Lookeen's
// toolbar, each on the emulated engine in the emulated Outlook.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "addin/mSinkExpl.h"
#include "categories/mQueries.h"
#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/frmMessage.h"
#include "core/mSettings.h"
#include "menus/mExplorerBar.h"
#include "platform/Processes.h"
#include "platform/forms/User.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/NameSpace.h"
#include "platform/peers/Lookeen.h"
#include "platform/peers/Taglocity.h"
#include "query/mExplorerBarSearch.h"
#include "tests/addin/ExplWrapSearchFixture.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr std::uint32_t kOtherProgram = 4711;
const peers::Taglocity::Options kWithFolder{.description = "Taglocity 3.2", .resetButton = true, .searchFolder = true};

class ExplorerBarSearchTest : public ExplWrapSearchTest {
protected:
  void StartSearch(std::int32_t version, std::int32_t engine) {
    Start(version);
    G().gSearchEngineType = engine;
    G().gbApplyInstantSearch = true;
    explorer = Explorer(1);
    // The wrappers are made here, not by a connection: their hooks too.
    hooks::InstallFromAddIn();
    hooks::InstallFromMenus();
    mSinkExpl::AddExpl(explorer);
    if (version < 14) mSinkExpl::GetExplWrapByKey("1")->LoadExplorer("Test");
  }
  void TearDown() override {
    if (forms::User::Of(*machine)) forms::User::Detach(*machine);
    taglocity.reset();
    lookeen.reset();
    explorer.reset();
    mSinkExpl::ResetExplWraps();
    ExplWrapSearchTest::TearDown();
  }
  std::string Instant(std::string text, std::int32_t index, bool shift) {
    mExplorerBar::AddInstantSearchString(explorer, text, index, shift);
    return text;
  }
  std::string Tag(std::string text, std::int32_t index, bool shift) {
    mExplorerBar::AddTaglocitySearchString(explorer, text, index, shift);
    return text;
  }
  const peers::Received& TaglocityBox() { return *taglocity->PaneOf(explorer)->box; }
  // hh.exe in the machine's Windows folder.
  std::filesystem::path InstallHelpViewer() {
    const std::filesystem::path windows = root / "Machine" / "Windows";
    std::filesystem::create_directories(windows);
    std::filesystem::copy_file("/bin/true", windows / "hh.exe");
    machine->system().SetEnvironmentVariable("SystemRoot", windows.string());
    return windows / "hh.exe";
  }
  void CheckLimit(std::int32_t engine, std::int32_t version, std::size_t limit, const std::string& message);
  outlook::FolderPtr TaglocityFolder() {
    return app->Session()->Folders()->Item("Mailbox - Anna Lee")->Folders()->Item(peers::kTaglocitySearchFolder);
  }

  outlook::ExplorerPtr explorer;
  std::shared_ptr<peers::Taglocity> taglocity;
  std::shared_ptr<peers::Lookeen> lookeen;
};

// --- Lengths ---------------------------------------------------------------------------

// A text one below the engine's limit goes; one of the limit is refused
// with the warning, and the engine keeps what it ran before.
void ExplorerBarSearchTest::CheckLimit(std::int32_t engine, std::int32_t version, std::size_t limit,
                                       const std::string& message) {
  StartSearch(version, engine);
  if (engine == 16) taglocity = peers::Taglocity::Install(app, kWithFolder);
  if (engine == 8) lookeen = peers::Lookeen::Install(app, {.shortcut = false, .toolbar = true});
  auto lastRun = [&]() -> std::string {
    if (engine == 4) return explorer->HostSearches().empty() ? "" : explorer->HostSearches().back().query;
    const peers::Received& r = engine == 16 ? TaglocityBox() : *lookeen->ToolbarBoxReceived(explorer);
    return r.searches.empty() ? "" : r.searches.back();
  };
  auto send = [&](std::string text) {
    if (engine == 4) mExplorerBar::AddInstantSearchString(explorer, text, 1, true);
    if (engine == 16) mExplorerBar::AddTaglocitySearchString(explorer, text, 1, true);
    if (engine == 8) mExplorerBar::AddLookeenSearchString(explorer, text);
  };
  const std::string fits(limit - 1, 'a');
  send(" AND " + fits);
  EXPECT_EQ(lastRun(), fits);
  const PendingError e = RaisedBy([&] { send(" AND " + std::string(limit, 'b')); });
  EXPECT_EQ(e.number, ERR_APP_WARNING);
  EXPECT_THAT(e.description, HasSubstr(message));
  EXPECT_EQ(lastRun(), fits);
}

TEST_F(ExplorerBarSearchTest, InstantSearchTakes1023CharactersAndRefuses1024) {
  CheckLimit(4, 15, 1024,
             "Your Instant Search query string contains 1024 characters,\r\nand this exceeds the maximum "
             "allowed string length of 1024 characters.\r\n\r\nTo fix this problem, please reduce the number "
             "of search criteria.");
}

TEST_F(ExplorerBarSearchTest, TaglocityTakes3521CharactersAndRefuses3522) {
  CheckLimit(16, 15, 3522,
             "Your Taglocity Search query string contains 3522 characters, and\r\nthis exceeds the maximum "
             "allowed string length of 3522 characters.\r\n\r\nTo fix this problem, either reduce the number "
             "of search criteria,\r\nor apply the same query using filters instead of a search.");
}

TEST_F(ExplorerBarSearchTest, LookeensToolbarTakes254CharactersAndRefuses255) {
  CheckLimit(8, 12, 255,
             "Your Lookeen Search query string contains 255 characters, and\r\nthis exceeds the maximum allowed "
             "string length of 255 characters.\r\n\r\nTo fix this problem, either reduce the number of search "
             "criteria,\r\nor apply the same query using filters instead of a search.");
}

// --- Texts outside the code page ---------------------------------------------------------

// Outlook's box is a Unicode window: a category name the code page lacks
// reaches it and its search as it is. A Taglocity box that is an ANSI
// window would search for question marks: the user is told which names
// cannot be searched there and nothing reaches the box.
TEST_F(ExplorerBarSearchTest, ANameOutsideTheCodePageIsSearchedAsItIsOrRefusedByAnAnsiBox) {
  const std::string kName = "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82";  // Проект
  const std::string kMarked = "Red\xE2\x80\xAETeam";                             // with U+202E
  const std::string kQuery = "category:=\"" + kName + "\" OR category:=\"" + kMarked + "\" OR category:=Caf\xC3\xA9";
  StartSearch(15, 4);
  EXPECT_EQ(Instant(" AND " + kQuery, 1, true), kQuery);
  ASSERT_FALSE(explorer->HostSearches().empty());
  EXPECT_EQ(explorer->HostSearches().back().query, kQuery);

  G().gSearchEngineType = 16;
  taglocity = peers::Taglocity::Install(
      app, {.description = "Taglocity 3.2", .resetButton = true, .searchFolder = true, .ansiSearchBox = true});
  const PendingError e = RaisedBy([&] { Tag(" AND " + kQuery, 1, true); });
  EXPECT_EQ(e.number, ERR_APP_WARNING);
  EXPECT_EQ(e.description, "Quillory cannot search for \"" + kName +
                               "\", \"Red[U+202E]Team\" in Taglocity Search:\r\nits search box takes only the "
                               "characters of the system's code page,\r\nand the search would look for question marks "
                               "instead.\r\n\r\nNothing was searched.");
  EXPECT_THAT(TaglocityBox().texts, IsEmpty());
  EXPECT_THAT(TaglocityBox().searches, IsEmpty());
  // What the code page holds goes to the same box.
  EXPECT_EQ(Tag(" AND category:=Caf\xC3\xA9", 1, true), "category:=Caf\xC3\xA9");
  EXPECT_EQ(TaglocityBox().searches, std::vector<std::string>{"category:=Caf\xC3\xA9"});
}

// --- Joining with the box's text (Outlook 2010 and later) -------------------------------

TEST_F(ExplorerBarSearchTest, TheCriterionIsJoinedToTheBoxByTheRibbonsOperatorOrReplacesItWithShift) {
  const std::string kTerm = " AND category:(Red)";
  const struct {
    const char* box;
    std::int32_t index;
    bool shift;
    const char* sent;
  } cases[] = {
      {"from:(Ben)", 1, false, "from:(Ben) AND category:(Red)"},
      {"from:(Ben)", 2, false, "from:(Ben) AND NOT (category:(Red))"},
      {"from:(Ben)", 3, false, "from:(Ben) OR (category:(Red))"},
      {"from:(Ben)", 4, false, "from:(Ben) OR NOT (category:(Red))"},
      {"from:(Ben)", 0, false, "from:(Ben)(category:(Red))"},
      {"", 1, false, "category:(Red)"},
      {"", 2, false, "NOT (category:(Red))"},
      {"", 3, false, "(category:(Red))"},
      {"from:(Ben)", 1, true, "category:(Red)"},
      {"from:(Ben)", 2, true, "NOT (category:(Red))"},
      {"from:(Ben)", 4, true, "NOT (category:(Red))"},
      {"size:>=0", 1, false, "category:(Red)"},
  };
  StartSearch(15, 4);
  for (const auto& c : cases) {
    Win().SetWindowText(explorer->InstantSearchHwnd(), c.box);
    EXPECT_EQ(Instant(kTerm, c.index, c.shift), c.sent) << c.box << " " << c.index;
    EXPECT_EQ(explorer->InstantSearchText(), c.sent);
    EXPECT_EQ(explorer->HostSearches().back().query, c.sent);
    EXPECT_EQ(RecentSearchTexts().back(), c.sent);
  }
  // Shift held down now counts as Shift at the pick.
  Win().SetWindowText(explorer->InstantSearchHwnd(), "from:(Ben)");
  Win().SetKeyState(platform::VK_SHIFT, true);
  EXPECT_EQ(Instant(kTerm, 1, false), "category:(Red)");
  Win().SetKeyState(platform::VK_SHIFT, false);
  EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(ExplorerBarSearchTest, TaglocitysCueCountsAsAnEmptyBoxAndItsTextIsJoinedOn2010) {
  StartSearch(14, 16);
  taglocity = peers::Taglocity::Install(app, kWithFolder);
  EXPECT_EQ(Tag(" AND category:(Red)", 2, false), "NOT (category:(Red))");
  EXPECT_EQ(Tag(" AND from:(Ben)", 3, false), "NOT (category:(Red)) OR (from:(Ben))");
  EXPECT_EQ(TaglocityBox().searches,
            (std::vector<std::string>{"NOT (category:(Red))", "NOT (category:(Red)) OR (from:(Ben))"}));
  EXPECT_EQ(TaglocityBox().clicks, 2);
  EXPECT_EQ(RecentSearchTexts().back(), "NOT (category:(Red)) OR (from:(Ben))");
  EXPECT_EQ(explorer->CurrentFolder()->Name(), peers::kTaglocitySearchFolder);
}

TEST_F(ExplorerBarSearchTest, Outlook2007sTaglocityTakesTheWholeQueryWithoutJoining) {
  StartSearch(12, 16);
  taglocity = peers::Taglocity::Install(app, kWithFolder);
  EXPECT_EQ(Tag(" AND from:(Ben)", 1, false), "from:(Ben)");
  EXPECT_EQ(Tag(" OR category:(Red)", 2, false), "category:(Red)");
  EXPECT_EQ(TaglocityBox().searches, (std::vector<std::string>{"from:(Ben)", "category:(Red)"}));
}

// --- Outlook 2007's Instant Search ------------------------------------------------------

TEST_F(ExplorerBarSearchTest, Outlook2007SearchesTheWholeQueryAndAnEmptyOneEndsOrReappliesTheSearch) {
  StartSearch(12, 4);
  EXPECT_EQ(Instant(" AND category:(Red)", 2, true), "category:(Red)");
  EXPECT_EQ(explorer->HostActiveSearch().query, "category:(Red)");
  EXPECT_THAT(RecentSearchTexts(), IsEmpty());

  // While the menus are rebuilt the search in force runs again.
  G().gbMenusReloading = true;
  const std::size_t before = explorer->HostSearches().size();
  Instant("", 0, false);
  EXPECT_EQ(explorer->HostActiveSearch().query, "category:(Red)");
  EXPECT_GT(explorer->HostSearches().size(), before);
  G().gbMenusReloading = false;

  Instant("", 0, false);
  EXPECT_EQ(explorer->HostActiveSearch().query, "");

  // An "All" search folder under a filter: the match-all search.
  // Outlook's own folder path spells the search folders in lower case.
  const outlook::FolderPtr searchFolders =
      app->Session()->Folders()->Item("Business Contact Manager")->Folders()->Add("search folders");
  explorer->CurrentFolder(searchFolders->Folders()->Add("All Mail"));
  Instant("", 0, false);
  EXPECT_EQ(explorer->HostActiveSearch().query, "");
  mQueries::AddFilterString(explorer, " AND \"urn:schemas:httpmail:read\" = 0");
  Instant("", 0, false);
  EXPECT_EQ(explorer->HostActiveSearch().query, mQueries::kMatchAllSearch);
}

TEST_F(ExplorerBarSearchTest, AHiddenInstantSearchBoxShowsTheInformationAndSendsNothing) {
  StartSearch(15, 4);
  explorer->HostShowWebView(true);
  std::string text = " AND category:(Red)";
  mExplorerBar::AddInstantSearchString(explorer, text, 1, false);
  EXPECT_EQ(G().gsMessage,
            "The Outlook Instant Search text input box is currently not visible.  "
            "Please switch to a view where the input box is visible and try again.");
  EXPECT_TRUE(explorer->HostSearches().empty());
  EXPECT_THAT(RecentSearchTexts(), IsEmpty());
  EXPECT_THAT(ErrorLogText(), ::testing::Not(HasSubstr("mExplorerBar.AddInstantSearchString")));
}

// --- Taglocity's search folder ---------------------------------------------------------

TEST_F(ExplorerBarSearchTest, TaglocitysFolderIsOpenedByItsKeptIdsOrFoundAgainAndTheIdsAreKept) {
  StartSearch(15, 16);
  taglocity = peers::Taglocity::Install(app, kWithFolder);
  // A folder of that name in another store, reachable only by its ids.
  const outlook::FolderPtr elsewhere =
      app->Session()->Folders()->Item("Business Contact Manager")->Folders()->Add(peers::kTaglocitySearchFolder);
  mSettings::SaveXMLSetting("Settings", "TaglocityEntryID", elsewhere->EntryID());
  mSettings::SaveXMLSetting("Settings", "TaglocityStoreID", elsewhere->StoreID());
  mExplorerBar::DisplayTaglocityFolder(explorer);
  EXPECT_EQ(explorer->CurrentFolder()->EntryID(), elsewhere->EntryID());

  // Renamed: the ids no longer count, the default store's folder is found
  // below its root and its ids are kept.
  elsewhere->Name("Old Searches");
  mExplorerBar::DisplayTaglocityFolder(explorer);
  EXPECT_EQ(explorer->CurrentFolder()->EntryID(), TaglocityFolder()->EntryID());
  EXPECT_EQ(mSettings::GetXMLSettingText("Settings", "TaglocityEntryID", ""), TaglocityFolder()->EntryID());
  EXPECT_EQ(mSettings::GetXMLSettingText("Settings", "TaglocityStoreID", ""), TaglocityFolder()->StoreID());
}

TEST_F(ExplorerBarSearchTest, AMissingTaglocityFolderIsExplainedWithHelpAndLoggedWithoutSending) {
  StartSearch(15, 16);
  taglocity =
      peers::Taglocity::Install(app, {.description = "Taglocity 3.2", .resetButton = true, .searchFolder = false});
  const std::filesystem::path viewer = InstallHelpViewer();
  std::string message;
  forms::User::Attach(*machine)
      .When("Taglocity Search Folder Error", forms::WindowKind::Form)
      .Do([&](forms::UserTarget&) { message = frmMessage::Instance()->lblMessage.Caption(); })
      .Press("&Help");
  std::string text = " AND category:(Red)";
  const PendingError e = RaisedBy([&] { mExplorerBar::AddTaglocitySearchString(explorer, text, 1, false); });
  EXPECT_EQ(e.number, ERR_SAVE_ONLY);
  EXPECT_THAT(e.description, HasSubstr("The Taglocity Search folder could not be found"));
  EXPECT_THAT(message, HasSubstr("Quillory was unable to find the Taglocity Search folder.\r\n"
                                 "For Quillory to work with Taglocity, the Taglocity Search folder\r\n"));
  ASSERT_EQ(machine->processes().Started().size(), 1u);
  EXPECT_EQ(machine->processes().Started().front().arguments,
            (std::vector<std::string>{
                viewer.string(), (AppFolder() / "Quillory.chm").string() + "::/html\\Taglocity Search Engine.htm"}));
  EXPECT_THAT(TaglocityBox().texts, IsEmpty());
  EXPECT_EQ(TaglocityBox().clicks, 0);
  EXPECT_THAT(RecentSearchTexts(), IsEmpty());
}

// --- Lookeen's toolbar --------------------------------------------------------------------

TEST_F(ExplorerBarSearchTest, LookeensBoxGetsTheTextAndHoldsExactlyItWhenEnterArrives) {
  StartSearch(12, 8);
  lookeen = peers::Lookeen::Install(app, {.shortcut = false, .toolbar = true});
  std::string text = " AND (category:Red)";
  mExplorerBar::AddLookeenSearchString(explorer, text);
  EXPECT_EQ(text, "(category:Red)");
  const peers::Received& box = *lookeen->ToolbarBoxReceived(explorer);
  EXPECT_EQ(box.texts, (std::vector<std::string>{"(category:Red) +"}));
  EXPECT_EQ(box.searches, (std::vector<std::string>{"(category:Red)"}));
  EXPECT_EQ(box.clicks, 1);
  // The toolbar keeps its own lists.
  EXPECT_THAT(RecentSearchTexts(), IsEmpty());
}

TEST_F(ExplorerBarSearchTest, AFloatingLookeenBarIsFoundAmongOutlooksTopLevelWindowsOnly) {
  StartSearch(11, 8);
  lookeen = peers::Lookeen::Install(app, {.shortcut = false, .toolbar = true});
  // A look-alike bar of another program comes first among the top-level windows.
  Win().AddProcess(kOtherProgram);
  auto foreign = std::make_shared<peers::Received>();
  const platform::HWND fake = peers::MakeWindow(Win(), 0, "MsoCommandBar", peers::Lookeen::kToolbarName, kOtherProgram);
  peers::MakeRecordingControl(Win(), fake, "RichEdit20W", "", foreign, {}, kOtherProgram);
  lookeen->Toolbar(explorer)->Position(office::msoBarFloating);
  lookeen->Toolbar(explorer)->Visible(true);
  explorer->CommandBars()->RaiseOnUpdate();
  std::string text = " AND budget";
  mExplorerBar::AddLookeenSearchString(explorer, text);
  EXPECT_EQ(lookeen->ToolbarBoxReceived(explorer)->searches, (std::vector<std::string>{"budget"}));
  EXPECT_THAT(foreign->texts, IsEmpty());
}

TEST_F(ExplorerBarSearchTest, AMissingOrCrowdedOutLookeenBoxIsExplainedAndLogged) {
  StartSearch(12, 8);
  lookeen = peers::Lookeen::Install(app, {.shortcut = false, .toolbar = true});
  const office::CommandBarPtr bar = lookeen->Toolbar(explorer);
  int prompts = 0;
  forms::User& user = forms::User::Attach(*machine);
  for (int i = 0; i < 3; ++i)
    user.When("Lookeen Toolbar Error", forms::WindowKind::Form).Do([&](forms::UserTarget&) { ++prompts; }).Press("&OK");
  const struct {
    std::function<void()> arrange;
    const char* error;
  } cases[] = {
      {[&] { bar->Width(20); }, "The Lookeen toolbar search input box is not visible."},
      {[&] { bar->Controls()->Item(1)->Visible(false); }, "The Lookeen search command button could not be found."},
      {[&] { bar->Visible(false); }, "The Lookeen search toolbar could not be found."},
  };
  for (const auto& c : cases) {
    c.arrange();
    std::string text = " AND budget";
    const PendingError e = RaisedBy([&] { mExplorerBar::AddLookeenSearchString(explorer, text); });
    EXPECT_EQ(e.number, ERR_SAVE_ONLY);
    EXPECT_THAT(e.description, HasSubstr(c.error));
  }
  EXPECT_EQ(prompts, 3);
  EXPECT_THAT(lookeen->ToolbarBoxReceived(explorer)->texts, IsEmpty());
}

// --- Empty texts -------------------------------------------------------------------------

TEST_F(ExplorerBarSearchTest, AnEmptyTextTouchesNoWindowOfTaglocityOrLookeen) {
  StartSearch(12, 16);
  taglocity = peers::Taglocity::Install(app, kWithFolder);
  lookeen = peers::Lookeen::Install(app, {.shortcut = false, .toolbar = true});
  const outlook::FolderPtr before = explorer->CurrentFolder();
  std::string empty;
  mExplorerBar::AddTaglocitySearchString(explorer, empty, 1, false);
  mExplorerBar::AddLookeenSearchString(explorer, empty);
  EXPECT_EQ(explorer->CurrentFolder(), before);
  EXPECT_THAT(TaglocityBox().texts, IsEmpty());
  EXPECT_EQ(TaglocityBox().clicks, 0);
  EXPECT_THAT(lookeen->ToolbarBoxReceived(explorer)->texts, IsEmpty());
  EXPECT_THAT(RecentSearchTexts(), IsEmpty());
  EXPECT_EQ(ErrorLogText(), "");
}

}  // namespace
}  // namespace qy::test
