// The main-window wrapper registry, the queries about one main window and
// the notifications to all main windows, on the emulated Outlook.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "addin/mSinkExpl.h"
#include "core/mSettings.h"
#include "editor/frmCategories.h"
#include "menus/mRibbonBar.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/Item.h"
#include "platform/outlook/NameSpace.h"
#include "tests/addin/dsrAddInTestFixture.h"
#include "tests/addin/editor/EditorFixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using mSinkExpl::ExplWrapPtr;

// Gives the keys in registry order. The tests compare the whole vector, so a missing wrapper, an
// extra one and a changed order all show up.
std::vector<std::string> Keys() {
  std::vector<std::string> keys;
  for (const auto& w : mSinkExpl::ExplWraps()) keys.push_back(w->Key());
  return keys;
}

class SinkExplTest : public AddInTest {
protected:
  // Brings the add-in up in the order the host would: Outlook with its windows, then Connect, then
  // StartupComplete. Afterwards the registry already holds one wrapper for each main window, keyed
  // from "1", without a call to AddExpl. The ASSERT lines end just this helper when they fail; the
  // calling test runs on.
  void Start(std::int32_t version, const std::string& windows = "<Explorer Folder=\"Inbox\"/>",
             std::int32_t mode = office::ext_cm_Startup) {
    StartOutlook(version, windows);
    MakeHost();
    ASSERT_TRUE(host->Connect(mode));
    host->StartupComplete();
    ASSERT_TRUE(G().gbInit);
  }
  outlook::ExplorerPtr Explorer(std::int32_t index) { return app->Explorers()->Item(index); }
  outlook::FolderPtr Inbox() { return app->Session()->GetDefaultFolder(outlook::olFolderInbox); }
  // What a failure passed on carries, as the caller sees it.
  template <class Fn>
  PendingError Failure(Fn&& fn) {
    // A number of 0 means that the call raised nothing. ADD_FAILURE marks the test as failed but
    // lets it continue, so a caller that ignores the returned error still proves that one was
    // raised.
    const PendingError e = RaisedBy(std::forward<Fn>(fn));
    if (e.number == 0) ADD_FAILURE() << "no failure";
    return e;
  }
};

// --- The registry ------------------------------------------------------------------

TEST_F(SinkExplTest, KeysRunOnAndAreNeverReusedUntilTheReset) {
  Start(14, "<Explorer Folder=\"Inbox\"/><Explorer Folder=\"Calendar\"/>");
  EXPECT_EQ(Keys(), (std::vector<std::string>{"1", "2"}));
  // Closing the window takes its wrapper out of the registry. The remaining one keeps "2", because
  // a key belongs to a wrapper and is not its position.
  Explorer(1)->Close();
  EXPECT_EQ(Keys(), (std::vector<std::string>{"2"}));
  auto third = app->Explorers()->Add(Inbox());
  // Two windows are open at this point, yet the new wrapper gets "3": the number comes from a
  // running counter, not from the count of wrappers.
  third->Display();
  EXPECT_EQ(Keys(), (std::vector<std::string>{"2", "3"}));
  // The reset empties the registry and restarts the numbering as well. The third window is still
  // open and is now wrapped again as "1".
  mSinkExpl::ResetExplWraps();
  EXPECT_TRUE(Keys().empty());
  mSinkExpl::AddExpl(third);
  EXPECT_EQ(Keys(), (std::vector<std::string>{"1"}));
}

TEST_F(SinkExplTest, SecondWrapperForTheOnlyWindowIsNotedAndStillMade) {
  Start(14);
  ASSERT_EQ(Keys(), (std::vector<std::string>{"1"}));
  // The start-up has already wrapped this window. With one window open a second wrapper is
  // unexpected, so it goes into the error log, but the call neither fails nor drops the wrapper.
  mSinkExpl::AddExpl(Explorer(1));
  EXPECT_EQ(Keys(), (std::vector<std::string>{"1", "2"}));
  EXPECT_THAT(ErrorLog(), HasSubstr("Second Explorer Wrap Error"));
}

TEST_F(SinkExplTest, WithTwoWindowsTheSecondWrapperIsNoFault) {
  Start(14, "<Explorer Folder=\"Inbox\"/><Explorer Folder=\"Calendar\"/>");
  // The start-up has wrapped both windows, so the registry is emptied first. Otherwise the calls
  // below would add a third and a fourth wrapper instead of "1" and "2".
  mSinkExpl::ResetExplWraps();
  mSinkExpl::AddExpl(Explorer(1));
  mSinkExpl::AddExpl(Explorer(2));
  EXPECT_EQ(Keys(), (std::vector<std::string>{"1", "2"}));
  EXPECT_THAT(ErrorLog(), Not(HasSubstr("Second Explorer Wrap Error")));
}

TEST_F(SinkExplTest, KillExplRemovesOnlyTheVeryWrapperUnderItsKey) {
  Start(14, "<Explorer Folder=\"Inbox\"/><Explorer Folder=\"Calendar\"/>");
  // This is a copy of the list, so its indexes keep their meaning while KillExpl changes the
  // registry.
  const auto wraps = mSinkExpl::ExplWraps();
  // Key "1" exists but belongs to wraps[0]. KillExpl compares the wrapper as well as the key, and
  // on a mismatch it raises the error and leaves the registry as it was.
  PendingError e = Failure([&] { mSinkExpl::KillExpl("1", wraps[1]); });
  EXPECT_EQ(e.number, ERR_SAVE_ONLY);
  EXPECT_THAT(HuntERR31::ErrReport(), HasSubstr("Unexpected Error in KillExpl"));
  EXPECT_EQ(Keys(), (std::vector<std::string>{"1", "2"}));
  // An unknown key is an error too, even with a wrapper that is registered under another key.
  Failure([&] { mSinkExpl::KillExpl("9", wraps[0]); });
  EXPECT_EQ(Keys(), (std::vector<std::string>{"1", "2"}));
  mSinkExpl::KillExpl("1", wraps[0]);
  EXPECT_EQ(Keys(), (std::vector<std::string>{"2"}));
}

TEST_F(SinkExplTest, UnloadCategoryEditorsLeavesEditorsThatWereNeverShown) {
  Start(12, "<Explorer Folder=\"Inbox\"/><Explorer Folder=\"Calendar\"/>");
  const auto wraps = mSinkExpl::ExplWraps();
  // Under Outlook 2007 the start-up leaves the editors unloaded, so the test loads one by hand.
  // The unload counts of 1 and 0 then show that the loop passes over an editor that is not loaded.
  LoadEditorInPane(wraps[1], app->Explorers()->Item(2));
  mSinkExpl::UnloadCategoryEditors();
  EXPECT_FALSE(wraps[1]->ExistingCategoryEditor()->Loaded());
  EXPECT_EQ(wraps[1]->ExistingCategoryEditor()->UnloadCount(), 1);
  EXPECT_EQ(wraps[0]->ExistingCategoryEditor()->UnloadCount(), 0);
  EXPECT_FALSE(wraps[0]->ExistingCategoryEditor()->Loaded());
}

TEST_F(SinkExplTest, AFailingUnloadIsLoggedAndLeavesTheLaterEditors) {
  Start(14, "<Explorer Folder=\"Inbox\"/><Explorer Folder=\"Calendar\"/>");
  const auto wraps = mSinkExpl::ExplWraps();
  // The first editor in registry order is made to fail. UnloadCategoryEditors handles the error
  // itself, so the call below needs no Failure around it, but its loop ends there and the second
  // editor stays loaded.
  wraps[0]->ExistingCategoryEditor()->faults.Fail("Unload", 0x80004005, "Unspecified error");
  mSinkExpl::UnloadCategoryEditors();
  EXPECT_TRUE(wraps[1]->ExistingCategoryEditor()->Loaded());
  EXPECT_THAT(ErrorLog(), HasSubstr("mSinkExpl.UnloadCategoryEditors"));
}

// --- Finding the wrapper ------------------------------------------------------------

TEST_F(SinkExplTest, FirstWrapperAndKeyLookupsNeverAnswerNothing) {
  Start(14);
  outlook::ExplorerPtr none;
  office::CommandBarPtr noBar;
  std::string key;
  // With the last argument true and an empty key, the first wrapper is the answer. With false, as
  // in the next calls, the key alone decides, since neither an Explorer nor a toolbar is given.
  EXPECT_EQ(mSinkExpl::GetExplWrap(none, noBar, key, true)->Key(), "1");
  key = "1";
  EXPECT_EQ(mSinkExpl::GetExplWrap(none, noBar, key, false)->Key(), "1");
  key = "7";
  PendingError e = Failure([&] { mSinkExpl::GetExplWrap(none, noBar, key, false); });
  EXPECT_EQ(e.number, ERR_SAVE_ONLY);
  EXPECT_THAT(HuntERR31::ErrReport(), HasSubstr("Explorer Wrap was not found."));
  mSinkExpl::ResetExplWraps();
  // The key variable still holds "7" from the failed lookup. It is cleared so that the error below
  // comes from asking an empty registry for its first wrapper.
  key.clear();
  e = Failure([&] { mSinkExpl::GetExplWrap(none, noBar, key, true); });
  EXPECT_EQ(e.number, ERR_SAVE_ONLY);
  EXPECT_THAT(HuntERR31::ErrReport(), HasSubstr("Explorer Wrap was not found."));
}

TEST_F(SinkExplTest, Outlook2007FindsTheWrapperThroughTheToolbarsKeyButton) {
  Start(12, "<Explorer Folder=\"Inbox\"/><Explorer Folder=\"Calendar\"/>");
  const auto wraps = mSinkExpl::ExplWraps();
  // Only a toolbar: the key comes back in the caller's variable.
  outlook::ExplorerPtr none;
  office::CommandBarPtr bar = wraps[1]->ComboBar();
  std::string key;
  // The toolbar's key button holds the wrapper's key, so the toolbar alone is enough to tell the
  // two windows apart.
  EXPECT_EQ(mSinkExpl::GetExplWrap(none, bar, key, false), wraps[1]);
  EXPECT_EQ(key, "2");
  // Only an Explorer: its toolbar comes back too.
  outlook::ExplorerPtr first = Explorer(1);
  office::CommandBarPtr found;
  key.clear();
  // Starting from the Explorer, the lookup goes through that window's toolbar to the key and then
  // to the wrapper, filling in both empty variables on the way.
  EXPECT_EQ(mSinkExpl::GetExplWrap(first, found, key, false), wraps[0]);
  EXPECT_EQ(found, wraps[0]->ComboBar());
  EXPECT_EQ(key, "1");
  // A toolbar without the key button.
  auto plain = Explorer(1)->CommandBars()->Add(std::string("Other"), office::msoBarTop, false, true);
  office::CommandBarPtr plainBar = plain;
  key.clear();
  // Without the key button there is no key to look up, so the call fails and the caller's key
  // stays empty.
  Failure([&] { mSinkExpl::GetExplWrap(none, plainBar, key, false); });
  EXPECT_THAT(HuntERR31::ErrReport(), HasSubstr("Explorer Wrap was not found."));
  EXPECT_EQ(key, "");
}

TEST_F(SinkExplTest, Outlook2010FindsTheWrapperOfTheSameExplorerObject) {
  Start(14, "<Explorer Folder=\"Inbox\"/><Explorer Folder=\"Calendar\"/>");
  const auto wraps = mSinkExpl::ExplWraps();
  outlook::ExplorerPtr second = Explorer(2);
  office::CommandBarPtr noBar;
  std::string key;
  // Here no toolbar and no key are involved: the wrapper is matched by the Explorer object it
  // holds.
  EXPECT_EQ(mSinkExpl::GetExplWrap(second, noBar, key, false), wraps[1]);
  // No Explorer given: the active one.
  outlook::ExplorerPtr active;
  EXPECT_EQ(mSinkExpl::GetExplWrap(active, noBar, key, false)->Explorer(), app->ActiveExplorer());
  // The Explorer parameter is also an output: the empty pointer passed in comes back as the active
  // window.
  EXPECT_EQ(active, app->ActiveExplorer());
}

TEST_F(SinkExplTest, CaptionMarkingPicksTheRightOneOfTwoEqualCaptionsAndRestoresBoth) {
  // The wrappers found their windows while the captions differed; then the
  // second window shows the Inbox too.
  Start(15, "<Explorer Folder=\"Inbox\"/><Explorer Folder=\"Calendar\"/>");
  Explorer(2)->CurrentFolder(Inbox());
  const auto wraps = mSinkExpl::ExplWraps();
  // The caption is kept for comparison. With both windows on the Inbox the texts are equal, so the
  // search has to change one for a moment to see which Explorer reports the change.
  const std::string caption = Explorer(1)->Caption();
  ASSERT_EQ(Explorer(2)->Caption(), caption);
  outlook::ExplorerPtr second = Explorer(2);
  ExplWrapPtr found;
  mSinkExpl::GetExplWrapFromCaption(second, found);
  EXPECT_EQ(found, wraps[1]);
  // The marking is temporary. Both windows must show their old text again, whichever of them was
  // marked.
  EXPECT_EQ(Explorer(1)->Caption(), caption);
  EXPECT_EQ(Explorer(2)->Caption(), caption);
  // An Explorer that no wrapper's window answers for: the one wrapper found
  // its window while the captions differed.
  mSinkExpl::ResetExplWraps();
  // The second window goes to the Calendar while the new wrapper looks for its own window, because
  // equal captions would leave that search ambiguous. It returns to the Inbox afterwards to make
  // the captions equal again.
  Explorer(2)->CurrentFolder(app->Session()->GetDefaultFolder(outlook::olFolderCalendar));
  mSinkExpl::AddExpl(Explorer(1));
  Explorer(2)->CurrentFolder(Inbox());
  // The variable still holds the wrapper from the successful search above, which would hide
  // whether the failing search sets anything.
  found.reset();
  Failure([&] { mSinkExpl::GetExplWrapFromCaption(second, found); });
  EXPECT_FALSE(found);
  EXPECT_EQ(HuntERR31::ErrNumber(), ERR_SAVE_ONLY);
  EXPECT_EQ(Explorer(1)->Caption(), caption);
}

TEST_F(SinkExplTest, AMarkedWindowGetsItsCaptionBackWhenTheSearchFails) {
  Start(15, "<Explorer Folder=\"Inbox\"/><Explorer Folder=\"Calendar\"/>");
  Explorer(2)->CurrentFolder(Inbox());
  const std::string caption = Explorer(1)->Caption();
  outlook::ExplorerPtr second = Explorer(2);
  // The first window's caption is marked; reading the given Explorer's
  // caption then fails.
  const platform::HWND hWnd = mSinkExpl::ExplWraps()[0]->hWndExplorer();
  // Declared ahead of the lambda, which captures it by reference. SetWindowProc fills it in before
  // the search below sends the first caption message.
  platform::WNDPROC old;
  old = Win().SetWindowProc(hWnd, [&](platform::HWND h, std::uint32_t msg, platform::WPARAM wp, platform::LPARAM lp) {
    // The marked text is the caption with "1" appended. Setting the fault at exactly that write
    // makes the next caption read fail, after the marking and before the restoring. The restoring
    // write carries the plain caption and does not match.
    if (msg == platform::WM_SETTEXT && std::string(reinterpret_cast<const char*>(lp)) == caption + "1")
      second->faults.Fail("Caption", 0x80004005, "Unspecified error");
    // Every message goes on to the previous procedure, so the window text really changes and the
    // check below can see that it was put back.
    return Win().CallWindowProc(old, h, msg, wp, lp);
  });
  ExplWrapPtr found;
  Failure([&] { mSinkExpl::GetExplWrapFromCaption(second, found); });
  EXPECT_FALSE(found);
  EXPECT_EQ(Win().GetWindowText(hWnd), caption);
  // The replacement procedure refers to local variables of this test, so it has to be taken off
  // before they go out of scope.
  Win().SetWindowProc(hWnd, old);
}

TEST_F(SinkExplTest, CaptionWriteToAHungWindowFailsAsSaveOnlyWithTheCaptions) {
  Start(15, "<Explorer Folder=\"Inbox\"/><Explorer Folder=\"Calendar\"/>");
  Explorer(2)->CurrentFolder(Inbox());
  outlook::ExplorerPtr second = Explorer(2);
  // Checked before the window hangs, so that the failure below comes from writing the caption and
  // not from a wrapper that has no window.
  ASSERT_TRUE(mSinkExpl::ExplWraps()[0]->hWndExplorer());
  Win().SetHung(Explorer(1)->Hwnd(), true);
  ExplWrapPtr found;
  PendingError e = Failure([&] { mSinkExpl::GetExplWrapFromCaption(second, found); });
  EXPECT_EQ(e.number, ERR_SAVE_ONLY);
  EXPECT_THAT(HuntERR31::ErrReport(),
              HasSubstr("SendMessage timed out when attempting to write the caption to the Explorer "
                        "window."));
  // The report also carries the caption that was to be written, under its variable name.
  EXPECT_THAT(HuntERR31::ErrReport(), HasSubstr("sNewCaption"));
  Win().SetHung(Explorer(1)->Hwnd(), false);
  // The hang is lifted first, so the caption can be read again. Equal captions show that no
  // marking was left behind in either window.
  EXPECT_EQ(Explorer(1)->Caption(), Explorer(2)->Caption());
}

// --- Queries -------------------------------------------------------------------------

TEST_F(SinkExplTest, EnsureExplorerTakesTheActiveElseTheOnlyWindow) {
  Start(14, "<Explorer Folder=\"Inbox\"/><Explorer Folder=\"Calendar\"/>");
  outlook::ExplorerPtr olExplorer;
  mSinkExpl::EnsureExplorer(olExplorer);
  EXPECT_EQ(olExplorer, app->ActiveExplorer());
  // The fault stands for a session without an active window, and it stays in force for the rest of
  // the test.
  app->faults.Fail("ActiveExplorer", 0x80004005, "Unspecified error");
  olExplorer.reset();
  mSinkExpl::EnsureExplorer(olExplorer);
  EXPECT_FALSE(olExplorer);  // two windows, none active
  // With one window left the choice is unambiguous, so it is taken although ActiveExplorer still
  // fails.
  Explorer(1)->Close();
  mSinkExpl::EnsureExplorer(olExplorer);
  EXPECT_EQ(olExplorer, Explorer(1));
  // A given Explorer stays.
  outlook::ExplorerPtr given = Explorer(1);
  mSinkExpl::EnsureExplorer(given);
  EXPECT_EQ(given, Explorer(1));
}

TEST_F(SinkExplTest, NameAndPathReadersAnswerEmptyTextRatherThanFail) {
  Start(14);
  outlook::ExplorerPtr none;
  // A main window is open, yet an empty Explorer gives "". These readers do not look for the
  // active window on the caller's behalf.
  EXPECT_EQ(mSinkExpl::ExplViewName(none), "");
  EXPECT_EQ(mSinkExpl::ExplViewXML(none), "");
  EXPECT_EQ(mSinkExpl::ExplFolderName(none), "");
  EXPECT_EQ(mSinkExpl::ExplFolderPath(none), "");
  EXPECT_EQ(mSinkExpl::ExplItemType(none), "");

  outlook::ExplorerPtr olExplorer = Explorer(1);
  EXPECT_EQ(mSinkExpl::ExplFolderName(olExplorer), "Inbox");
  EXPECT_EQ(mSinkExpl::ExplFolderPath(olExplorer), "\\\\Mailbox - Anna Lee\\Inbox");
  // The item type comes back as text, which keeps the Inbox's "0" apart from "", the answer when
  // the type cannot be read.
  EXPECT_EQ(mSinkExpl::ExplItemType(olExplorer), "0");
  EXPECT_EQ(mSinkExpl::ExplViewName(olExplorer), olExplorer->CurrentView()->Name());
  EXPECT_EQ(mSinkExpl::ExplViewXML(olExplorer), olExplorer->CurrentView()->XML());

  // The main window cannot give its view: the readers answer "", the view
  // type falls back to the folder's view.
  olExplorer->faults.Fail("CurrentView", 0x80004005, "Unspecified error");
  EXPECT_EQ(mSinkExpl::ExplViewName(olExplorer), "");
  EXPECT_EQ(mSinkExpl::ExplViewXML(olExplorer), "");
  EXPECT_EQ(mSinkExpl::ExplViewType(olExplorer), outlook::olTableView);
  olExplorer->faults.Fail("CurrentFolder", 0x80004005, "Unspecified error");
  EXPECT_EQ(mSinkExpl::ExplFolderName(olExplorer), "");
  EXPECT_EQ(mSinkExpl::ExplItemType(olExplorer), "");
  // The failures above are swallowed without a trace in the log. A caller sees nothing but the
  // empty text.
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(SinkExplTest, ViewXmlThatCannotBeReadIsRecordedAndHandled) {
  Start(14);
  outlook::ExplorerPtr olExplorer = Explorer(1);
  // This time the window does give its view, and reading the view's XML fails. That case is logged
  // with the procedure and its argument, but the caller still gets "" and no error.
  olExplorer->CurrentView()->faults.Fail("XML", 0x80004005, "Unspecified error");
  EXPECT_EQ(mSinkExpl::ExplViewXML(olExplorer), "");
  EXPECT_THAT(ErrorLog(), HasSubstr("mSinkExpl.ExplViewXML(olExplorer={Explorer})"));
}

TEST_F(SinkExplTest, ViewTypeWithoutAnExplorerFailsWithTheUserMessage) {
  // Two main windows and none active: no Explorer to ask.
  Start(14, "<Explorer Folder=\"Inbox\"/><Explorer Folder=\"Calendar\"/>");
  app->faults.Fail("ActiveExplorer", 0x80004005, "Unspecified error");
  outlook::ExplorerPtr none;
  PendingError e = Failure([&] { mSinkExpl::ExplViewType(none); });
  EXPECT_EQ(e.number, ERR_MESSAGE_DIALOG);
  // The two texts travel separately: the one for the user is in the help file field, the technical
  // reason is in the error report.
  EXPECT_EQ(HuntERR31::ErrHelpFile(),
            "Quillory was unable to read the current Outlook view type.\r\n"
            "If this error repeats, then try restarting Outlook and/or your computer.\r\n"
            "If this error still repeats, then try re-installing Quillory.");
  EXPECT_THAT(HuntERR31::ErrReport(), HasSubstr("The olExplorer was nothing"));
}

TEST_F(SinkExplTest, FolderElementPathNamesTheIdentifiersAsVariables) {
  // Identifiers with both kinds of quote: they must not reach the query text.
  const std::string entryId = "00EF'\"]|//Folder";
  const std::string storeId = "S\"1' or '1'='1";
  // Outlook alone is enough here. Building the path needs the folder's identifiers but no wrapper
  // and no connected add-in.
  StartOutlook(14, "<Explorer Folder=\"Inbox\"/>");
  app->Session()->GetDefaultFolder(outlook::olFolderInbox)->SetEntryID(entryId);
  auto olExplorer = Explorer(1);
  std::string sEntryID, sStoreID;
  // The path holds variable names in place of the identifiers. Their values come back through the
  // last two arguments, and the caller has to bind them before running the query.
  const std::string path = mSinkExpl::ExplFolderElementPath(olExplorer, sEntryID, sStoreID);
  EXPECT_EQ(sEntryID, entryId);
  EXPECT_EQ(sStoreID, app->Session()->GetDefaultFolder(outlook::olFolderInbox)->StoreID());
  EXPECT_THAT(path, Not(HasSubstr(entryId)));

  // A scoped document with the folder's element and decoys.
  pugi::xml_document doc;
  auto scope = doc.append_child("Scope");
  auto decoy = scope.append_child("Folder");
  // The decoy's identifier is the part of the wanted one before its first quote. A query that cut
  // the text there would pick this element.
  decoy.append_attribute("EntryID") = "00EF";
  decoy.append_attribute("StoreID") = sStoreID.c_str();
  auto mine = scope.append_child("Folder");
  mine.append_attribute("EntryID") = entryId.c_str();
  mine.append_attribute("StoreID") = sStoreID.c_str();
  pugi::xpath_variable_set vars = mSinkExpl::FolderElementVariables(sEntryID, sStoreID);
  // The leading dot makes the path start at the scope element, so the query stays inside it.
  const pugi::xpath_node_set found = scope.select_nodes(("." + path).c_str(), &vars);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].node(), mine);
  // The same with an injected store id finds nothing.
  vars = mSinkExpl::FolderElementVariables(sEntryID, storeId);
  // The store id contains quotes and an "or" condition. Bound as a variable it is compared as
  // plain text, matches no StoreID attribute and leaves the condition unchanged.
  EXPECT_TRUE(scope.select_nodes(("." + path).c_str(), &vars).empty());
}

TEST_F(SinkExplTest, FolderElementPathWithoutAStoreIdKeepsTheCallersValue) {
  Start(14);
  auto olExplorer = Explorer(1);
  olExplorer->CurrentFolder()->faults.Fail("StoreID", 0x80004005, "Unspecified error");
  std::string sEntryID, sStoreID;
  // The store id cannot be read and the caller brings none, so there is no path. The entry id has
  // been filled in all the same.
  EXPECT_EQ(mSinkExpl::ExplFolderElementPath(olExplorer, sEntryID, sStoreID), "");
  EXPECT_EQ(sEntryID, olExplorer->CurrentFolder()->EntryID());
  EXPECT_EQ(sStoreID, "");
  // When the folder's store id cannot be read, a value the caller already has is kept and used,
  // which is enough to build a path.
  std::string sGiven = "given";
  EXPECT_NE(mSinkExpl::ExplFolderElementPath(olExplorer, sEntryID, sGiven), "");
  EXPECT_EQ(sGiven, "given");
}

TEST_F(SinkExplTest, SelectionCheckRaisesAQuietCancelOrTheMessage) {
  Start(14);
  outlook::ExplorerPtr olExplorer = Explorer(1);
  mSinkExpl::ValidateExplorerSelection(olExplorer, "");  // an empty selection is a valid one
  olExplorer->faults.Fail("Selection", 0x80004005, "Unspecified error");
  PendingError e = Failure([&] { mSinkExpl::ValidateExplorerSelection(olExplorer, ""); });
  // Without a message the error is a plain cancel. With one, as further down, it becomes an
  // application message whose description is exactly the caller's text.
  EXPECT_EQ(e.number, ERR_CANCEL);
  EXPECT_EQ(e.description, "Canceled due to an invalid Explorer.Selection");
  const std::string message =
      "Items cannot be categorized in the current Outlook view.\r\nPlease switch to a view where items can be "
      "categorized and try again.";
  e = Failure([&] { mSinkExpl::ValidateExplorerSelection(olExplorer, message); });
  EXPECT_EQ(e.number, ERR_APP_MESSAGE);
  EXPECT_EQ(e.description, message);
  // Neither outcome is written to the error log.
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(SinkExplTest, Outlook2007HandleComesFromTheKeyButtonOrItsWrapper) {
  Start(12);
  outlook::ExplorerPtr olExplorer;
  office::CommandBarPtr olComboBar;
  // Both pointers go in empty. The toolbar comes back filled, and the next steps use it to reach
  // the key button.
  EXPECT_EQ(mSinkExpl::GetExplorerHandle("Test", olExplorer, olComboBar), Explorer(1)->Hwnd());
  ASSERT_TRUE(olComboBar);
  auto key = olComboBar->FindControl({}, {}, std::string("Key"));
  // The button's parameter holds the window handle. With "0" there is no usable handle in it, and
  // the answer is taken from the wrapper instead.
  key->Parameter("0");
  EXPECT_EQ(mSinkExpl::GetExplorerHandleFromComboBar(olExplorer, olComboBar), Explorer(1)->Hwnd());
  // Text that is not a number makes the read fail. GetExplorerHandle catches that, logs its
  // arguments and answers 0, so callers must check for 0.
  key->Parameter("abc");
  EXPECT_EQ(mSinkExpl::GetExplorerHandle("Test", olExplorer, olComboBar), 0u);
  EXPECT_THAT(ErrorLog(), HasSubstr("mSinkExpl.GetExplorerHandle(sSource='Test', olExplorer="));
}

TEST_F(SinkExplTest, Outlook2010HandleOfAWindowWithoutWrapperIsLoggedAsZero) {
  Start(14);
  outlook::ExplorerPtr olExplorer = Explorer(1);
  office::CommandBarPtr noBar;
  EXPECT_EQ(mSinkExpl::GetExplorerHandle("Test", olExplorer, noBar), olExplorer->Hwnd());
  // The window stays open, but its handle is found through the wrapper. Once the registry is empty
  // the answer is 0 with a log entry, not an error.
  mSinkExpl::ResetExplWraps();
  EXPECT_EQ(mSinkExpl::GetExplorerHandle("Test", olExplorer, noBar), 0u);
  EXPECT_THAT(ErrorLog(), HasSubstr("Explorer Wrap was not found."));
}

TEST_F(SinkExplTest, SearchTextComesFromTheWindowsInstantSearchBox) {
  Start(14);
  outlook::ExplorerPtr olExplorer = Explorer(1);
  ASSERT_NE(olExplorer->InstantSearchHwnd(), 0u);
  Win().SetWindowText(olExplorer->InstantSearchHwnd(), "budget");
  EXPECT_EQ(mSinkExpl::GetCurrentSearchString(olExplorer), "budget");
  // This exact text counts as no search and gives "". The comparison is case-sensitive, so
  // "Size:>=0" below is returned as it stands.
  Win().SetWindowText(olExplorer->InstantSearchHwnd(), "size:>=0");
  EXPECT_EQ(mSinkExpl::GetCurrentSearchString(olExplorer), "");
  Win().SetWindowText(olExplorer->InstantSearchHwnd(), "Size:>=0");
  EXPECT_EQ(mSinkExpl::GetCurrentSearchString(olExplorer), "Size:>=0");
}

// --- Notifications ---------------------------------------------------------------------

TEST_F(SinkExplTest, EditorNotificationsSkipEditorsThatWereNeverShown) {
  // After an Outlook 2007 start the editors exist but are not loaded. The notifications must
  // neither reach them nor load them as a side effect.
  Start(12, "<Explorer Folder=\"Inbox\"/><Explorer Folder=\"Calendar\"/>");
  mSinkExpl::UpdateCEThemes("Test");
  mSinkExpl::ResetCEDisableCatActions();
  mSinkExpl::ReloadCEMasterCategories();
  mSinkExpl::ReloadCEConstraints();
  for (const auto& w : mSinkExpl::ExplWraps()) {
    EXPECT_FALSE(w->ExistingCategoryEditor()->Loaded());
    EXPECT_TRUE(w->ExistingCategoryEditor()->Received().empty());
  }
}

TEST_F(SinkExplTest, EditorNotificationsReachEveryLoadedEditorAndStopAtTheFirstFailure) {
  mSettings::SaveXMLSetting("Errors", "Diagnostics", true);
  Start(14, "<Explorer Folder=\"Inbox\"/><Explorer Folder=\"Calendar\"/>");
  const auto wraps = mSinkExpl::ExplWraps();
  mSinkExpl::UpdateCEThemes("Test");
  mSinkExpl::ResetCEDisableCatActions();
  mSinkExpl::ReloadCEMasterCategories();
  mSinkExpl::ReloadCEConstraints();
  // Each editor records what it receives, so this list also fixes the order: it is the order of
  // the four calls above.
  const std::vector<std::string> all = {"UpdateCETheme", "ResetDisableCatActions", "ReloadMasterCategories",
                                        "ReloadConstraints"};
  for (const auto& w : wraps) EXPECT_EQ(w->ExistingCategoryEditor()->Received(), all);
  EXPECT_THAT(DebugLogText(), HasSubstr("Source: mSinkExpl.UpdateCEThemes\r\n"));
  EXPECT_THAT(DebugLogText(), HasSubstr("Source: mSinkExpl.ReloadCEConstraints\r\n"));

  wraps[0]->ExistingCategoryEditor()->faults.Fail("UpdateCETheme", 0x80004005, "Unspecified error");
  Failure([&] { mSinkExpl::UpdateCEThemes("Test"); });
  // The first editor's error is passed on and ends the loop. The second editor still has its four
  // earlier entries; a fifth would mean that the loop went on.
  EXPECT_EQ(wraps[1]->ExistingCategoryEditor()->Received().size(), all.size());
}

// RefreshColorIcons finds changes by comparing Outlook's categories with a cached set. This
// fixture loads that cache, clears the ribbon requests left by the start-up and collects the
// editors, so each test sees just the effects of its own change.
class ColorIconsTest : public SinkExplTest {
protected:
  void SetUp() override {
    SinkExplTest::SetUp();
    mSettings::SaveXMLSetting("Errors", "Diagnostics", true);
    Start(14, "<Explorer Folder=\"Inbox\"/><Explorer Folder=\"Calendar\"/>");
    // The cache as the start-up leaves it.
    mRibbonBar::Load2007CategoriesCollection("Test", "Test", nullptr, false);
    host->Ribbon()->Ui()->ClearRequests();
    for (const auto& w : mSinkExpl::ExplWraps()) editors.push_back(w->ExistingCategoryEditor());
  }
  // The count keeps growing from the start-up on, so tests compare it with a value read before the
  // call.
  int Redraws(std::int32_t index) { return Win().Painting(Explorer(index)->Hwnd()).redrawWindowCount; }
  std::vector<std::shared_ptr<frmCategories>> editors;
};

TEST_F(ColorIconsTest, UnchangedCategoriesDoNothing) {
  bool bIconChanges = false;
  const int before = Redraws(1);
  // The four switches are, in order, menu builder, main windows, menus and editors, as the log
  // line below names them. Even with all of them on, nothing happens without a change.
  mSinkExpl::RefreshColorIcons("Test", true, true, true, true, bIconChanges);
  EXPECT_FALSE(bIconChanges);
  EXPECT_EQ(Redraws(1), before);
  EXPECT_TRUE(host->Ribbon()->Ui()->Requests().empty());
  EXPECT_TRUE(editors[0]->Received().empty());
  EXPECT_THAT(DebugLogText(),
              HasSubstr("Source: mSinkExpl.RefreshColorIcons MenuBuilder:True, Explorers:True, Menus:True, "
                        "CEs:True\r\n"));
}

TEST_F(ColorIconsTest, ChangedColourRedrawsInvalidatesAndRefreshesTheEditors) {
  app->Session()->Categories()->Item(1)->Color(outlook::olCategoryColorGreen);
  bool bIconChanges = false;
  const int before = Redraws(2);
  // The flag goes in as false and comes back true, because the new colour differs from the cached
  // one.
  mSinkExpl::RefreshColorIcons("Test", false, true, true, true, bIconChanges);
  EXPECT_TRUE(bIconChanges);
  EXPECT_EQ(Redraws(2), before + 1);
  EXPECT_EQ(Win().Painting(Explorer(2)->Hwnd()).lastRedrawFlags, 0x181u);
  const auto ids = host->Ribbon()->Ui()->InvalidatedControls();
  EXPECT_NE(std::find(ids.begin(), ids.end(), "TabMail.grpQYDerazozade.RootMenu"), ids.end());
  // Just the main window's ribbon controls are invalidated; the one on the message tab is left
  // alone.
  EXPECT_EQ(std::find(ids.begin(), ids.end(), "TabMessage.grpQYDerazozade.RootMenu"), ids.end());
  for (const auto& e : editors) EXPECT_EQ(e->Received(), (std::vector<std::string>{"RefreshIcons"}));
}

TEST_F(ColorIconsTest, KnownChangeWithoutRedrawStillReachesEveryWrapper) {
  // A true flag says that the change is already known, so the editors are refreshed although the
  // categories equal the cache. The switches that are off still hold back the redraw and the
  // ribbon.
  bool bIconChanges = true;
  const int before = Redraws(1);
  mSinkExpl::RefreshColorIcons("Test", false, false, false, true, bIconChanges);
  EXPECT_EQ(Redraws(1), before);
  EXPECT_TRUE(host->Ribbon()->Ui()->Requests().empty());
  for (const auto& e : editors) EXPECT_EQ(e->Received(), (std::vector<std::string>{"RefreshIcons"}));
}

TEST_F(ColorIconsTest, RenamedCategoryReloadsTheEditorsMasterLists) {
  app->Session()->Categories()->Item(2)->Name("Navy Category");
  bool bIconChanges = false;
  // All four switches are off, and the rename is still detected and passed on. A changed name
  // reloads the editors' lists, where a changed colour just refreshes their icons.
  mSinkExpl::RefreshColorIcons("Test", false, false, false, false, bIconChanges);
  EXPECT_TRUE(bIconChanges);
  for (const auto& e : editors) EXPECT_EQ(e->Received(), (std::vector<std::string>{"ReloadMasterCategories"}));
}

TEST_F(SinkExplTest, NoteWindowsGetTheirCategoriesWrittenBackOthersAreSkipped) {
  Start(15, "<Explorer Folder=\"Inbox\"/><Inspector Item=\"m1\"/><Inspector Item=\"n1\"/>");
  auto mail = app->Inspectors()->Item(1)->CurrentItem();
  auto note = app->Inspectors()->Item(2)->CurrentItem();
  // Remove any bar the note window got, so that only the write-back is left.
  IgnoreErrors([&] { app->Inspectors()->Item(2)->CommandBars()->Item("Quillory")->Delete(); });
  // The fault works as a probe: it is raised when the item's categories are assigned. The call
  // below passing without an error shows that the mail item is not written.
  mail->faults.Fail("Categories=", 0x80004005, "Unspecified error");
  mSinkExpl::RefreshNoteIcons();  // the mail window is not touched
  note->faults.Fail("Categories=", 0x80004005, "Unspecified error");
  // The same probe on the note must now fail, which shows that its categories are assigned. The
  // error is passed on to the caller with the procedure's name in the report.
  Failure([&] { mSinkExpl::RefreshNoteIcons(); });
  EXPECT_THAT(HuntERR31::ErrReport(), HasSubstr("mSinkExpl.RefreshNoteIcons"));
}

}  // namespace
}  // namespace qy::test
