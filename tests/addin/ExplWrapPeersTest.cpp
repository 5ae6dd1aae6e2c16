// The main window's wrapper and the search boxes of other add-ins: the
// Taglocity pane (its search box and Reset button) and Lookeen (the Lookeen 8
// pane, or Lookeen's own search window that Ctrl+Shift+L opens), each on the
// emulated add-in in the emulated Outlook. Text and keys go only to windows
// of Outlook's process, where those add-ins run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "addin/ExplWrap.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/frmMessage.h"
#include "platform/Processes.h"
#include "platform/forms/User.h"
#include "platform/outlook/NameSpace.h"
#include "platform/peers/Lookeen.h"
#include "platform/peers/Taglocity.h"
#include "tests/addin/ExplWrapSearchFixture.h"
#include "tests/addin/mSinkInspFixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Any number will do as long as it differs from the id of Outlook's process; the tests use it to
// mark windows the wrapper must leave alone.
constexpr std::uint32_t kOtherProgram = 4711;

// The wrapper is made by the test itself and not by the registry, so the fixture owns it and must
// release it. Its PeerSearch state shows which handles and which waiting query it currently keeps.
class ExplWrapPeersTest : public OutlookTest {
protected:
  // Outlook of the version with one main window on the Inbox and its wrapper.
  void Start(std::int32_t version) {
    StartOutlook(version);
    explorer = session->OpenExplorer(app->Session()->GetDefaultFolder(outlook::olFolderInbox));
    wrap = std::make_shared<ExplWrap>();
    // The key comes first because it identifies the wrapper in its trace lines ("ID:1"), and
    // handing over the window already sets the wrapper to work.
    wrap->Key("1");
    wrap->Explorer(explorer);
  }
  // A window of another program (kOtherProgram) with the class and text.
  platform::HWND Foreign(platform::HWND parent, const std::string& className, const std::string& text) {
    // The process is added only once, so a test can make several foreign windows.
    if (!Win().IsProcessAlive(kOtherProgram)) Win().AddProcess(kOtherProgram);
    return peers::MakeWindow(Win(), parent, className, text, kOtherProgram);
  }
  void TearDown() override {
    // Not every test attaches a user, hence the check. The wrapper is then released before the
    // base fixture ends Outlook.
    if (forms::User::Of(*machine)) forms::User::Detach(*machine);
    wrap.reset();
    OutlookTest::TearDown();
  }

  outlook::ExplorerPtr explorer;
  std::shared_ptr<ExplWrap> wrap;
};

// --- Taglocity -----------------------------------------------------------------------------

class TaglocityPaneTest : public ExplWrapPeersTest, public ::testing::WithParamInterface<std::int32_t> {};

// The handle is asked for twice on purpose. The first call searches the window tree and the second
// returns the handle that was kept, which the trace counts below tell apart.
TEST_P(TaglocityPaneTest, TheSearchBoxIsFoundOnceAndTheResetButtonOnlyUpTo2007) {
  Start(GetParam());
  auto taglocity = peers::Taglocity::Install(app);
  const peers::Taglocity::Pane* pane = taglocity->PaneOf(explorer);
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(wrap->hWndTaglocitySearch(), pane->searchBox);
  EXPECT_EQ(wrap->hWndTaglocitySearch(), pane->searchBox);
  // Versions 11 and 12 also look up the Reset button. For 14 and 15 its handle stays 0, and that
  // is no error.
  EXPECT_EQ(wrap->PeerSearch().taglocityReset, GetParam() <= 12 ? pane->resetButton : 0);
  EXPECT_EQ(Count(DebugLogText(), "ExplWrap.FindTaglocityHandles ID:1"), 1u);
  // One search for two requests: the trace has FindTaglocityHandles once and the property itself
  // twice.
  EXPECT_EQ(Count(DebugLogText(), "ExplWrap.hWndTaglocitySearch ID:1"), 2u);
  EXPECT_EQ(ErrorLogText(), "");
}

TEST_P(TaglocityPaneTest, ResetClicksTheButtonUpTo2007AndIsSilentLater) {
  Start(GetParam());
  auto taglocity = peers::Taglocity::Install(app);
  const peers::Taglocity::Pane* pane = taglocity->PaneOf(explorer);
  // The box is known by its cue text until something is written into it.
  EXPECT_EQ(wrap->hWndTaglocitySearch(), pane->searchBox);
  // The user's text replaces the cue text, so from here on the wrapper depends on the handle it
  // found above.
  taglocity->UserSearch(explorer, "budget");
  if (GetParam() <= 12) {
    // The click has to reach the button itself; Taglocity then empties the search, which is seen
    // by the cue text coming back.
    wrap->ResetTaglocitySearch();
    EXPECT_EQ(pane->reset->clicks, 1);
    EXPECT_EQ(taglocity->SearchText(explorer), peers::kTaglocityCue);
  } else {
    // ERR_CANCEL ends the action without an entry in the error log, and the text the user typed
    // stays in the box.
    EXPECT_EQ(RaisedBy([&] { wrap->ResetTaglocitySearch(); }).number, ERR_CANCEL);
    EXPECT_EQ(taglocity->SearchText(explorer), "budget");
    EXPECT_EQ(wrap->PeerSearch().taglocityReset, 0);
  }
  EXPECT_EQ(ErrorLogText(), "");
}

TEST_P(TaglocityPaneTest, WithoutTaglocityNothingIsFoundAndTheMissingBoxIsLogged) {
  Start(GetParam());
  // RaisedBy runs the call and returns the error it raised. The description is the full report,
  // with message, call stack and the environment of the search, so its parts are checked one by
  // one.
  const PendingError e = RaisedBy([&] { wrap->hWndTaglocitySearch(); });
  EXPECT_EQ(e.number, ERR_SAVE_ONLY);
  EXPECT_THAT(e.description, HasSubstr("Error: The handle to the Taglocity Search Input Box could not be found."));
  EXPECT_THAT(e.description, HasSubstr("Call Stack: ExplWrap.FindTaglocityHandles()"));
  EXPECT_THAT(e.description, HasSubstr("Env: hWndParent='"));
  EXPECT_EQ(wrap->PeerSearch().taglocitySearch, 0);
  EXPECT_EQ(wrap->PeerSearch().taglocityReset, 0);
}

// The four versions lie on both sides of the limit at 12: 11 and 12 have the Reset button, 14 and
// 15 do not.
INSTANTIATE_TEST_SUITE_P(Versions, TaglocityPaneTest, ::testing::Values(11, 12, 14, 15));

TEST_F(ExplWrapPeersTest, A2007PaneWithoutResetKeepsItsSearchBoxAndResetStaysSilent) {
  Start(12);
  // A pane of the 2007 kind in which the button is absent, so the wrapper looks for it and comes
  // back with nothing.
  auto taglocity = peers::Taglocity::Install(app, {.description = "Taglocity 3.2", .resetButton = false});
  const platform::HWND box = taglocity->PaneOf(explorer)->searchBox;
  EXPECT_EQ(wrap->hWndTaglocitySearch(), box);
  // The box keeps serving after something was written into it.
  taglocity->UserSearch(explorer, "budget");
  EXPECT_EQ(RaisedBy([&] { wrap->ResetTaglocitySearch(); }).number, ERR_CANCEL);
  // The reset that found no button must not drop the handle of the box: the box now reads "budget"
  // and could not be recognised by its cue text again.
  EXPECT_EQ(wrap->PeerSearch().taglocitySearch, box);
  EXPECT_EQ(wrap->PeerSearch().taglocityReset, 0);
  EXPECT_EQ(ErrorLogText(), "");
}

// A window with the box's cue text in the box's place that is no edit box, or
// belongs to another program, is refused.
struct StandIn {
  const char* className;
  // When true, the window is made in the process kOtherProgram instead of Outlook's.
  bool foreign;
};
class TaglocityStandInTest : public ExplWrapPeersTest, public ::testing::WithParamInterface<StandIn> {};

TEST_P(TaglocityStandInTest, IsRefusedAsNoSearchBox) {
  Start(14);
  auto taglocity = peers::Taglocity::Install(app);
  const platform::HWND box = taglocity->PaneOf(explorer)->searchBox;
  // The parent is read before the box is destroyed, because the handle tells nothing afterwards.
  // The new window then takes the box's place in the same panel.
  const platform::HWND panel = Win().GetParent(box);
  Win().DestroyWindow(box);
  const StandIn c = GetParam();
  // Both cases carry the right text in the right place and differ in one point each: the first has
  // the wrong class in Outlook's process, the second the edit class in another process. Each check
  // is thus tested alone.
  const platform::HWND standIn = c.foreign ? Foreign(panel, c.className, peers::kTaglocityCue)
                                           : peers::MakeWindow(Win(), panel, c.className, peers::kTaglocityCue);
  // If the window could not be made there would be nothing to refuse, and the test would pass for
  // the wrong reason.
  ASSERT_NE(standIn, 0u);
  const PendingError e = RaisedBy([&] { wrap->hWndTaglocitySearch(); });
  EXPECT_EQ(e.number, ERR_SAVE_ONLY);
  EXPECT_THAT(e.description, HasSubstr("Error: The handle to the Taglocity Search Input Box could not be found."));
  EXPECT_EQ(wrap->PeerSearch().taglocitySearch, 0u);
}

INSTANTIATE_TEST_SUITE_P(Windows, TaglocityStandInTest,
                         ::testing::Values(StandIn{"WindowsForms10.STATIC.app.0.2bf8098_r9_ad1", false},
                                           StandIn{peers::kFormsEdit, true}));

TEST_F(ExplWrapPeersTest, EachMainWindowFindsTheBoxOfItsOwnPane) {
  Start(14);
  auto taglocity = peers::Taglocity::Install(app);
  const outlook::ExplorerPtr second =
      session->OpenExplorer(app->Session()->GetDefaultFolder(outlook::olFolderCalendar));
  auto wrap2 = std::make_shared<ExplWrap>();
  // The second wrapper needs a key of its own, so that its trace lines can be told from those of
  // the first.
  wrap2->Key("2");
  wrap2->Explorer(second);
  EXPECT_EQ(wrap->hWndTaglocitySearch(), taglocity->PaneOf(explorer)->searchBox);
  EXPECT_EQ(wrap2->hWndTaglocitySearch(), taglocity->PaneOf(second)->searchBox);
  // The two checks above would also hold if both panes reported the same box, so the handles are
  // compared with each other too.
  EXPECT_NE(wrap->hWndTaglocitySearch(), wrap2->hWndTaglocitySearch());
}

// --- Lookeen -------------------------------------------------------------------------------

class LookeenTest : public ExplWrapPeersTest {
protected:
  // Outlook has to run first, since Lookeen is installed into the running application.
  void StartWithLookeen(std::int32_t version, peers::Lookeen::Options options = {}) {
    Start(version);
    lookeen = peers::Lookeen::Install(app, options);
  }
  // The query as the ribbon's query builder gives it, sent as a first try.
  std::string Send(const std::string& term, std::int32_t index, bool shift = false) {
    std::string query = " AND " + term;
    wrap->AddLookeen2010SearchString(query, index, true, shift);
    return query;
  }
  void TearDown() override {
    // The emulated add-in is released before the wrapper and Outlook, which the base teardown
    // ends.
    lookeen.reset();
    ExplWrapPeersTest::TearDown();
  }
  std::shared_ptr<peers::Lookeen> lookeen;
};

TEST_F(LookeenTest, TheOperatorJoinsTheNewTermToWhatTheBoxHolds) {
  struct Case {
    std::int32_t index;
    const char* box;
    const char* sent;
  };
  // Index 1 joins with AND, 2 with AND and a minus, 3 with OR, 4 with OR and a minus, and 0
  // without an operator; all but 1 put the term in brackets. With an empty box the operator falls
  // away: index 2 gives "-(Travel)" and not " AND -(Travel)".
  const Case cases[] = {
      {1, "Budget", "Budget AND Travel"},
      {1, "", "Travel"},
      {2, "", "-(Travel)"},
      {2, "Budget", "Budget AND -(Travel)"},
      {3, "Budget", "Budget OR (Travel)"},
      {3, "", "(Travel)"},
      {4, "Budget", "Budget OR -(Travel)"},
      {0, "Budget", "Budget(Travel)"},
  };
  StartWithLookeen(14);
  lookeen->OpenSearchWindow();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + " [" + c.box + "]");
    // The box keeps the last query, so each case sets its own starting text; otherwise the cases
    // would build on one another.
    Win().SetWindowText(lookeen->SearchBox(), c.box);
    EXPECT_EQ(Send("Travel", c.index), c.sent);
    EXPECT_EQ(lookeen->SearchBoxReceived().searches.back(), c.sent);
    EXPECT_EQ(RecentSearchTexts().back(), c.sent);
    // The wrapper keeps the query as it came in, not as it was sent, together with the index. A
    // retry can then build the text anew from these two.
    EXPECT_EQ(wrap->PeerSearch().lookeenSearchString, " AND Travel");
    EXPECT_EQ(wrap->PeerSearch().lookeenDropDownIndex, c.index);
  }
  EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(LookeenTest, WithShiftTheNewTermReplacesTheBoxText) {
  StartWithLookeen(15);
  lookeen->OpenSearchWindow();
  Win().SetWindowText(lookeen->SearchBox(), "Budget");
  EXPECT_EQ(Send("Travel", 1, true), "Travel");
  // The box is filled again, so the second half also has a text that must be replaced. Here the
  // shift argument is false and the held key alone has to do the same.
  Win().SetWindowText(lookeen->SearchBox(), "Budget");
  Win().SetKeyState(platform::VK_SHIFT, true);
  EXPECT_EQ(Send("Plans", 3), "(Plans)");
  // The key is released at once, so it cannot affect anything that runs later.
  Win().SetKeyState(platform::VK_SHIFT, false);
  EXPECT_EQ(lookeen->SearchBoxReceived().searches, (std::vector<std::string>{"Travel", "(Plans)"}));
}

TEST_F(LookeenTest, AQueryOf255CharactersIsRefusedWithTheWarningAnd254AreSent) {
  StartWithLookeen(14);
  lookeen->OpenSearchWindow();
  const std::string term254(254, 'x');
  EXPECT_EQ(Send(term254, 1), term254);
  // Without this the box would still hold the first query, and the new one would be 254 + 5 + 255
  // = 514 characters long with " AND " between them, instead of the 255 the message names.
  Win().SetWindowText(lookeen->SearchBox(), "");
  const PendingError e = RaisedBy([&] { Send(term254 + "y", 1); });
  EXPECT_EQ(e.number, ERR_APP_WARNING);
  EXPECT_THAT(e.description, HasSubstr("contains 255 characters, and\r\nthis exceeds the maximum allowed string "
                                       "length of 255 characters.\r\n\r\nTo fix this problem"));
  // The refused query must not reach the box even in part, so only the first one is listed.
  EXPECT_EQ(lookeen->SearchBoxReceived().searches, (std::vector<std::string>{term254}));
}

TEST_F(LookeenTest, TheLookeen8PaneIsUsedEvenWithTheSearchWindowOpen) {
  StartWithLookeen(14, {.generation = 8, .pane = true});
  lookeen->OpenSearchWindow();
  // Only the pane's box holds "Budget". The joined result therefore proves that the text was read
  // from the pane and not from the search window that is open as well.
  Win().SetWindowText(lookeen->PaneBox(explorer), "Budget");
  EXPECT_EQ(wrap->hWndLookeenSearch(), lookeen->PaneBox(explorer));
  EXPECT_EQ(Send("Travel", 1), "Budget AND Travel");
  EXPECT_EQ(lookeen->PaneBoxReceived(explorer)->searches, (std::vector<std::string>{"Budget AND Travel"}));
  EXPECT_THAT(lookeen->SearchBoxReceived().searches, IsEmpty());
}

TEST_F(LookeenTest, TheSearchWindowOfLookeen8IsAcceptedThroughItsUntitledPanel) {
  // No pane is asked for here, so the wrapper has to fall back on the search window of this
  // generation.
  StartWithLookeen(15, {.generation = 8});
  lookeen->OpenSearchWindow();
  EXPECT_EQ(Send("Travel", 2), "-(Travel)");
  EXPECT_EQ(lookeen->SearchBoxReceived().searches, (std::vector<std::string>{"-(Travel)"}));
}

TEST_F(LookeenTest, AClosedSearchWindowIsOpenedByTheShortcutAndTheQueryFollowsASecondLater) {
  StartWithLookeen(14);
  lookeen->OpenSearchWindow();
  // The old box held "Budget" when it was closed. The retry is expected to send "(Travel)" alone
  // and not "Budget OR (Travel)".
  Win().SetWindowText(lookeen->SearchBox(), "Budget");
  lookeen->CloseSearchWindow();
  // The shortcut is typed only while Outlook has the keyboard, so the main window is made active
  // first.
  Win().SetActiveWindow(explorer->Hwnd());
  const PendingError e = RaisedBy([&] { Send("Travel", 3); });
  // The first try ends with ERR_CANCEL: the caller stops quietly while the wrapper keeps the query
  // and waits for the window to open.
  EXPECT_EQ(e.number, ERR_CANCEL);
  EXPECT_EQ(e.description, "The timer has been fired to open the Lookeen search dialog.");
  EXPECT_TRUE(wrap->PeerSearch().lookeenRetryArmed);
  EXPECT_THAT(lookeen->SearchBoxReceived().searches, IsEmpty());
  // The retry is due after 1000 ms. At 999 the shortcut has arrived but nothing has been searched
  // yet, and the last millisecond sends the query.
  Advance(999);
  EXPECT_EQ(lookeen->ShortcutsReceived(), 1);
  EXPECT_THAT(lookeen->SearchBoxReceived().searches, IsEmpty());
  Advance(1);
  // The retry replaces whatever the new window's box shows.
  EXPECT_EQ(lookeen->SearchBoxReceived().searches, (std::vector<std::string>{"(Travel)"}));
  EXPECT_FALSE(wrap->PeerSearch().lookeenRetryArmed);
  EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(LookeenTest, ASecondFirstTryReplacesTheKeptQueryAndOneRetryRuns) {
  StartWithLookeen(15);
  Win().SetActiveWindow(explorer->Hwnd());
  EXPECT_EQ(RaisedBy([&] { Send("First", 1); }).number, ERR_CANCEL);
  // The second try comes while the retry of the first is still waiting. It takes over the kept
  // query and must not add a retry of its own.
  EXPECT_EQ(RaisedBy([&] { Send("Second", 1); }).number, ERR_CANCEL);
  // Two full intervals pass, so a second waiting retry would have run as well and shown up in the
  // list.
  Advance(2000);
  EXPECT_EQ(lookeen->SearchBoxReceived().searches, (std::vector<std::string>{"Second"}));
  // Only what was really sent enters the recent searches, so "First" leaves no trace there.
  EXPECT_EQ(RecentSearchTexts(), (std::vector<std::string>{"Second"}));
}

// Without the shortcut the search window never opens: the retry tells the
// user how to set Lookeen up, and Help opens the help page by its full path.
TEST_F(LookeenTest, ARetryThatStillFindsNoWindowShowsThePromptAndItsHelp) {
  StartWithLookeen(14, {.shortcut = false});
  const std::filesystem::path windows = root / "Machine" / "Windows";
  std::filesystem::create_directories(windows);
  // The system program /bin/true is copied under the name hh.exe, so pressing Help starts a real
  // process that ends at once. SystemRoot then points to this folder, which makes the full path
  // resolve inside the test's own directory.
  std::filesystem::copy_file("/bin/true", windows / "hh.exe");
  machine->system().SetEnvironmentVariable("SystemRoot", windows.string());
  std::string message;
  // The text has to be read while the prompt is open, so the script copies it before it presses
  // Help.
  forms::User::Attach(*machine)
      .When("Lookeen Toolbar Error", forms::WindowKind::Form)
      .Do([&](forms::UserTarget&) { message = frmMessage::Instance()->lblMessage.Caption(); })
      .Press("&Help");
  Win().SetActiveWindow(explorer->Hwnd());
  EXPECT_EQ(RaisedBy([&] { Send("Travel", 1); }).number, ERR_CANCEL);
  // The waiting retry runs within this call. It finds no window, shows the prompt and returns once
  // the script has answered it.
  Advance(1000);
  EXPECT_THAT(message, HasSubstr("Quillory was unable to send the search string to the Lookeen search dialog.\r\n"));
  EXPECT_THAT(message, HasSubstr("Lookeen \"Open Search Dialog on Shortcut\" option is\r\nconfigured to use "
                                 "'Ctrl+Shift+L'.  Please select \"Help\" for further information."));
  // The check must stop the test when nothing was started, because front() on an empty list is
  // undefined.
  ASSERT_EQ(machine->processes().Started().size(), 1u);
  EXPECT_EQ(machine->processes().Started().front().arguments,
            (std::vector<std::string>{(windows / "hh.exe").string(),
                                      (AppFolder() / "Quillory.chm").string() + "::/html\\Lookeen Search Engine.htm"}));
  EXPECT_THAT(ErrorLogText(), HasSubstr("The handle to the Lookeen Search Input Box could not be found."));
  EXPECT_FALSE(wrap->PeerSearch().lookeenRetryArmed);
}

TEST_F(LookeenTest, ALookAlikeWindowOfAnotherProgramNeverGetsTheQuery) {
  StartWithLookeen(14);
  Win().AddProcess(kOtherProgram);
  auto log = std::make_shared<peers::Received>();
  // The title alone would pass for Lookeen's search window; what differs is the process. The first
  // try must therefore treat the window as absent and type the shortcut, and the retry must choose
  // the real window although both are now open.
  peers::Lookeen::PlantLookAlike(Win(), kOtherProgram, "Lookeen 2010 - Search", log);
  Win().SetActiveWindow(explorer->Hwnd());
  EXPECT_EQ(RaisedBy([&] { Send("Travel", 1); }).number, ERR_CANCEL);
  Advance(1000);
  EXPECT_THAT(log->texts, IsEmpty());
  EXPECT_THAT(log->searches, IsEmpty());
  EXPECT_EQ(lookeen->SearchBoxReceived().searches, (std::vector<std::string>{"Travel"}));
}

TEST_F(LookeenTest, AWindowNamedLookeenButNeitherGenerationIsPassedOver) {
  StartWithLookeen(15);
  lookeen->OpenSearchWindow();
  const platform::HWND other = peers::MakeWindow(Win(), 0, peers::kFormsWindow, "Lookeen Options");
  // Raises the window above the search window without moving or resizing it; the two flags make
  // the zeros irrelevant. A search from the top then meets this one first and has to go on past
  // it.
  Win().SetWindowPos(other, platform::HWND_TOP, 0, 0, 0, 0, platform::SWP_NOMOVE | platform::SWP_NOSIZE);
  EXPECT_EQ(Send("Travel", 1), "Travel");
  EXPECT_EQ(lookeen->SearchBoxReceived().searches, (std::vector<std::string>{"Travel"}));
}

// The keys and Enter go out only while the keyboard is Outlook's: with
// another program in front the shortcut is not typed and no retry waits.
TEST_F(LookeenTest, NoKeysGoOutWhileAnotherProgramHasTheKeyboard) {
  StartWithLookeen(14);
  // The prompt may appear more than once in this test, so the answer stays in force.
  forms::User::Attach(*machine).When("Lookeen Toolbar Error", forms::WindowKind::Form).Always().Press("&OK");
  const platform::HWND editor = Foreign(0, "Notepad", "Untitled - Notepad");
  Win().SetForegroundWindow(editor);
  const PendingError e = RaisedBy([&] { Send("Travel", 1); });
  // ERR_SAVE_ONLY and not ERR_CANCEL: no shortcut was typed, so no window will open and there is
  // nothing to wait for.
  EXPECT_EQ(e.number, ERR_SAVE_ONLY);
  EXPECT_THAT(e.description, HasSubstr("the keyboard focus is not in Outlook"));
  EXPECT_FALSE(wrap->PeerSearch().lookeenRetryArmed);
  // A whole retry interval passes, to show that neither a late shortcut nor a late query goes out.
  Advance(1000);
  EXPECT_EQ(lookeen->ShortcutsReceived(), 0);
  // With the search window open, its box gets the text but Enter is not pressed.
  lookeen->OpenSearchWindow();
  // The editor is put in front again after the search window opened, so the test does not depend
  // on what the opening did to the foreground.
  Win().SetForegroundWindow(editor);
  EXPECT_THAT(RaisedBy([&] { Send("Travel", 1); }).description, HasSubstr("the keyboard focus is not in Outlook"));
  // The list records searches started with Enter, so it stays empty even though the text was
  // written into the box.
  EXPECT_THAT(lookeen->SearchBoxReceived().searches, IsEmpty());
}

}  // namespace
}  // namespace qy::test
