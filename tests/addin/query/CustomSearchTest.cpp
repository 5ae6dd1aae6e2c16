// Filtered search folders: Outlook's New Search Folder dialog driven by the
// "Filtered Search Folder" form, which the scripted user works in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/frmHidden.h"
#include "categories/mQueries.h"
#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/mShared.h"
#include "platform/forms/User.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/FilterDialog.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/NameSpace.h"
#include "platform/outlook/SearchFolderDialogs.h"
#include "platform/outlook/SearchFolders.h"
#include "platform/win/Windows.h"
#include "query/frmSearch.h"
#include "tests/addin/mSinkInspFixture.h"
#include "tests/core/Fixture.h"
#include "tests/query/SearchFolderMailbox.h"

namespace qy::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The filter text that the scripted user types into Outlook's Filter dialog. The form must hand
// back this exact string, inner quotes included, so the test compares it without normalising.
const std::string kUnread = "\"urn:schemas:httpmail:read\" = 0";

// Runs mQueries::CustomSearch against a simulated Outlook. The call is modal: the scripted steps
// run inside it, and it returns once the form is gone. Every expectation must therefore be
// registered before the call. What a step sees on the form has to be copied into locals of the
// test, because the form no longer exists afterwards.
class CustomSearchTest : public OutlookTest {
protected:
  // Tests that loop call this once per round, so each round gets a new Outlook and toolbar.
  // Pointers and folders taken from an earlier round must not be reused. StartOutlook comes first,
  // since the explorer, the toolbar and the user are all taken from what it sets up.
  void Start(std::int32_t version) {
    StartOutlook(version, kSearchFolderMailbox);
    // The front end opens through the add-in's hidden form; the new box
    // goes onto the toolbar through the toolbar code.
    hooks::InstallFromAddIn();
    hooks::InstallFromMenus();
    app->SetQuitWhenLastWindowCloses(false);
    G().gsAppTitle = "Quillory";
    // Set to true beforehand so that tests can check it is true again after success, cancelling
    // and failure alike.
    G().gbGetExplorerBar = true;
    explorer = app->Explorers()->Item(1);
    // Named like gsAppTitle. CustomSearch needs this toolbar: the failure test deletes it to make
    // the call throw.
    comboBar = explorer->CommandBars()->Add(std::string("Quillory"));
    user = &forms::User::Attach(*machine);
  }
  // The fixture lets go of its user, toolbar and window before the base class takes Outlook down,
  // so no pointer held here outlives the session.
  void TearDown() override {
    forms::User::Detach(*machine);
    comboBar.reset();
    explorer.reset();
    OutlookTest::TearDown();
  }
  // Looks in one mailbox, by its place in the store list: 0 is "Mailbox - Anna Lee", 1 is
  // "Archive". Null means either that the mailbox has no search folder root or that no direct
  // child has that name, so a caller expecting null accepts both.
  outlook::FolderPtr SearchFolder(std::size_t store, const std::string& name) {
    const outlook::FolderPtr root = outlook::SearchFoldersRoot(app->Ns()->StoreList()[store]);
    if (!root) return nullptr;
    for (const outlook::FolderPtr& f : root->Children())
      if (f->Name() == name) return f;
    return nullptr;
  }
  // What the form showed once Outlook's custom dialog was behind it.
  struct Seen {
    std::vector<std::string> mailboxes;
    // This and createEnabled start at values the tests do not expect (-1 against 0, true against
    // false), so a script step that never ran shows up as a failure.
    int mailbox = -1;
    std::string include;
    bool createEnabled = true;
  };
  // Registers the form's first steps and returns the same expectation, so a test can chain its own
  // steps behind them. The step keeps a reference to seen, which must live until CustomSearch has
  // returned.
  forms::Expectation& ExpectForm(Seen& seen) {
    return user->When("Filtered Search Folder", forms::WindowKind::Form).Wait(300).Do([&seen](forms::UserTarget&) {
      const std::shared_ptr<frmSearch> form = frmSearch::Instance();
      for (int i = 0; i < form->cmbSearchIn.ListCount(); ++i) seen.mailboxes.push_back(form->cmbSearchIn.List(i));
      seen.mailbox = form->cmbSearchIn.ListIndex();
      seen.include = form->txtInclude.Text();
      seen.createEnabled = form->cmdCreateFolder.Enabled();
    });
  }
  outlook::ExplorerPtr explorer;
  office::CommandBarPtr comboBar;
  forms::User* user = nullptr;
};

TEST_F(CustomSearchTest, CreateFolderMakesTheNamedSearchFolderOverTheChosenMailboxAndShowsIt) {
  for (std::int32_t version : {11, 12}) {
    Start(version);
    // A control left from an earlier run is replaced, never doubled.
    comboBar->Controls()->Add(office::msoControlButton, outlook::kNewSearchFolderControlId);
    // Counted while the form is open, because the control is gone again by the end. The search
    // covers all toolbars of the window: with the leftover added above, a second control would
    // make it 2 instead of 1.
    std::size_t controls = 0;
    Seen seen;
    ExpectForm(seen)
        .Do([&](forms::UserTarget&) {
          controls = explorer->CommandBars()->FindControls(std::nullopt, outlook::kNewSearchFolderControlId).size();
        })
        .Type("txtFolderName", "Unread Budget")
        .Press("Create Folder");
    mQueries::CustomSearch();
    EXPECT_EQ(controls, 1u) << version;
    EXPECT_THAT(seen.mailboxes, ElementsAre("Mailbox - Anna Lee", "Archive")) << version;
    EXPECT_EQ(seen.mailbox, 0) << version;
    EXPECT_EQ(seen.include, "Mailbox - Anna Lee") << version;
    EXPECT_FALSE(seen.createEnabled) << version;  // no name yet
    const outlook::FolderPtr folder = SearchFolder(0, "Unread Budget");
    ASSERT_NE(folder, nullptr) << version;
    EXPECT_EQ(explorer->CurrentFolder(), folder) << version;
    // The script touches neither count option, so this is the form's default.
    EXPECT_EQ(folder->ShowItemCount(), outlook::olShowUnreadItemCount) << version;
    EXPECT_EQ(folder->Items()->Count(), 4) << version;
    EXPECT_TRUE(G().gbGetExplorerBar) << version;
    EXPECT_FALSE(frmSearch::Exists()) << version;
    EXPECT_EQ(comboBar->FindControl(std::nullopt, outlook::kNewSearchFolderControlId), nullptr) << version;
  }
}

TEST_F(CustomSearchTest, TheTotalCountAndANewWindowLeaveTheFirstWindowOnItsFolder) {
  Start(12);
  Seen seen;
  ExpectForm(seen)
      .Type("txtFolderName", "Everything")
      .Click("optNumberTotal")
      .Tick("chkNewWindow")
      .Press("Create Folder");
  mQueries::CustomSearch();
  const outlook::FolderPtr folder = SearchFolder(0, "Everything");
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(folder->ShowItemCount(), outlook::olShowTotalItemCount);
  EXPECT_EQ(explorer->CurrentFolder()->Name(), "Inbox");
  const std::vector<outlook::ExplorerPtr> windows = app->OpenExplorers();
  // Stops the test here if no second window opened; the index 1 below would otherwise run past the
  // end.
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_EQ(windows[1]->CurrentFolder(), folder);
}

// The second case chooses Archive and then goes back, so the folder must land in store 0 although
// the form passed through store 1. Each case also checks that the other mailbox, 1 - store, got no
// folder of that name.
TEST_F(CustomSearchTest, ChoosingAnotherMailboxReopensOutlooksCustomDialogOnIt) {
  // The last mailbox is reached from above, any other from below.
  const struct {
    std::vector<std::string> choices;
    std::string include;
    std::size_t store;
  } cases[] = {{{"Archive"}, "Archive", 1}, {{"Archive", "Mailbox - Anna Lee"}, "Mailbox - Anna Lee", 0}};
  for (const auto& c : cases) {
    Start(12);
    Seen seen;
    std::string include;
    // Must be a reference: the loop adds steps to the registered expectation, and a copy would
    // take them without the user ever performing them.
    auto& expectation = ExpectForm(seen);
    // Each choice needs its own wait, since Outlook's dialog is reopened before the next step can
    // rely on it.
    for (const std::string& choice : c.choices) expectation.Choose("cmbSearchIn", choice).Wait(300);
    expectation.Do([&](forms::UserTarget&) { include = frmSearch::Instance()->txtInclude.Text(); })
        .Type("txtFolderName", "Chosen")
        .Press("Create Folder");
    mQueries::CustomSearch();
    EXPECT_EQ(include, c.include) << c.choices.size();
    EXPECT_EQ(SearchFolder(1 - c.store, "Chosen"), nullptr) << c.choices.size();
    EXPECT_NE(SearchFolder(c.store, "Chosen"), nullptr) << c.choices.size();
  }
}

TEST_F(CustomSearchTest, CreateFolderIsOfferedOnlyWhileTheFolderHasAName) {
  Start(12);
  Seen seen;
  std::vector<bool> enabled;
  // Used twice in the script: after "A" it records true, and after the box is emptied by typing ""
  // it records false.
  const auto look = [&](forms::UserTarget&) { enabled.push_back(frmSearch::Instance()->cmdCreateFolder.Enabled()); };
  ExpectForm(seen).Type("txtFolderName", "A").Do(look).Type("txtFolderName", "").Do(look).Press("Cancel");
  mQueries::CustomSearch();
  EXPECT_THAT(enabled, ElementsAre(true, false));
}

TEST_F(CustomSearchTest, BrowseTakesTheFoldersTickedInOutlooksPickerWhichStaysOnTop) {
  for (std::int32_t version : {11, 12}) {
    Start(version);
    Seen seen;
    std::string include;
    bool topmost = false;
    ExpectForm(seen)
        .Press("...")
        .Do([&](forms::UserTarget&) { include = frmSearch::Instance()->txtInclude.Text(); })
        .Type("txtFolderName", "Sent")
        .Press("Create Folder");
    // A second expectation, matched by the picker's title. It plays while the form's script is at
    // its "..." step. The mailbox starts ticked, so it has to be unticked for "Sent Items" alone
    // to remain.
    user->When("Select Folder(s)")
        .Wait(50)
        .Do([&](forms::UserTarget& target) {
          const platform::HWND picker = target.DescribeWindow().hwnd;
          // The parentheses matter, because != binds tighter than & in C++.
          topmost = (Win().GetWindowLong(picker, platform::GWL_EXSTYLE) & platform::WS_EX_TOPMOST) != 0;
        })
        .Untick("Mailbox - Anna Lee")
        .Tick("Sent Items")
        .Press("OK");
    mQueries::CustomSearch();
    EXPECT_EQ(include, "Sent Items") << version;
    // Outlook 2003's picker is left as Outlook puts it.
    EXPECT_EQ(topmost, version > 11) << version;
    const outlook::FolderPtr folder = SearchFolder(0, "Sent");
    ASSERT_NE(folder, nullptr) << version;
    EXPECT_EQ(folder->Items()->Count(), 1) << version;
  }
}

TEST_F(CustomSearchTest, TheBoxesShownBeforeStayOnlyWhenTheUserKeepsThem) {
  for (const bool keep : {false, true}) {
    Start(12);
    // A filter box shown for the Inbox before the search folder is made.
    const office::CommandBarControlPtr box = comboBar->Controls()->Add(office::msoControlComboBox, {}, {}, {}, true);
    // Marks the box as a filter box. The count at the end looks for a combo box with this same
    // number, so other controls on the toolbar do not disturb it.
    box->HelpContextId(1);
    Seen seen;
    auto& expectation = ExpectForm(seen).Type("txtFolderName", keep ? "Kept" : "Fresh");
    if (keep) expectation.Tick("chkUseExisting");
    expectation.Press("Create Folder");
    mQueries::CustomSearch();
    ASSERT_NE(SearchFolder(0, keep ? "Kept" : "Fresh"), nullptr) << keep;
    std::size_t filterBoxes = 0;
    for (const office::CommandBarControlPtr& control : comboBar->Controls()->All())
      if (control->Type() == office::msoControlComboBox && control->HelpContextId() == 1) ++filterBoxes;
    EXPECT_EQ(filterBoxes, keep ? 1u : 0u) << keep;
  }
}

TEST_F(CustomSearchTest, CancelAndTheCloseBoxLeaveEverythingAsItWas) {
  for (const bool closeBox : {false, true}) {
    Start(12);
    Seen seen;
    auto& expectation = ExpectForm(seen).Type("txtFolderName", "Never");
    if (closeBox) {
      expectation.Close();
    } else {
      expectation.Press("Cancel");
    }
    mQueries::CustomSearch();
    // No search folder root at all, which is stronger than the folder "Never" being absent.
    EXPECT_EQ(outlook::SearchFoldersRoot(app->Ns()->StoreList()[0]), nullptr) << closeBox;
    EXPECT_EQ(explorer->CurrentFolder()->Name(), "Inbox") << closeBox;
    EXPECT_TRUE(G().gbGetExplorerBar) << closeBox;
    EXPECT_FALSE(frmSearch::Exists()) << closeBox;
    // Outlook's dialogs are gone with the form.
    std::size_t dialogs = 0;
    // Only visible windows of the standard dialog class count. The callback answers true to keep
    // the enumeration going; false would end it at the first window.
    Win().EnumWindows([&](platform::HWND h) {
      if (Win().GetClassName(h) == "#32770" && Win().IsWindowVisible(h)) ++dialogs;
      return true;
    });
    EXPECT_EQ(dialogs, 0u) << closeBox;
  }
}

TEST_F(CustomSearchTest, TheCriteriaButtonKeepsTheFilterBuiltInOutlooksFilterDialog) {
  for (std::int32_t version : {11, 12}) {
    Start(version);
    std::string sql;
    // Starts false, so the check passes only if the step ran and found the form enabled once the
    // Filter dialog had closed.
    bool enabledAgain = false;
    user->When("Filtered Search Folder", forms::WindowKind::Form)
        .Wait(300)
        .Press("Criteria...")
        .Wait(100)
        .Do([&](forms::UserTarget&) {
          sql = frmSearch::Instance()->SQLString();
          enabledAgain = frmSearch::Instance()->Enabled();
        })
        .Press("Cancel");
    user->When("Custom Filter").Type(std::to_string(outlook::kFilterSqlEditId), kUnread).Press("OK");
    mQueries::CustomSearch();
    EXPECT_EQ(sql, kUnread) << version;
    EXPECT_TRUE(enabledAgain) << version;
    // The Filter dialog's OK left the Inbox's view alone.
    EXPECT_EQ(mQueries::CurrentFilterString(explorer), "") << version;
  }
}

TEST_F(CustomSearchTest, TheFilterDialogIsPutOnTopOnlyWhileTheFormCoversItsCentre) {
  for (const bool covered : {true, false}) {
    Start(12);
    // Starts as the opposite of the expected answer: when covered is true it begins false and must
    // be turned true, so a dialog that never appeared fails both rounds.
    bool topmost = !covered;
    user->When("Filtered Search Folder", forms::WindowKind::Form)
        .Wait(300)
        .Do([&](forms::UserTarget&) {
          // Moves the form to the screen's corner, away from the dialog's centre; in the covered
          // round it stays where it opened.
          if (!covered) frmSearch::Instance()->Move(0, 0);
        })
        .Press("Criteria...")
        .Press("Cancel");
    user->When("Custom Filter")
        .Wait(50)
        .Do([&](forms::UserTarget& target) {
          const platform::HWND dialog = target.DescribeWindow().hwnd;
          topmost = (Win().GetWindowLong(dialog, platform::GWL_EXSTYLE) & platform::WS_EX_TOPMOST) != 0;
        })
        .Press("Cancel");
    mQueries::CustomSearch();
    EXPECT_EQ(topmost, covered);
  }
}

TEST_F(CustomSearchTest, WithoutOutlooksDialogTheFormGivesUpAfterThreeSecondsAndCancels) {
  Start(12);
  user->When("Quillory Error", forms::WindowKind::Form).Press("Close");
  user->When("Filtered Search Folder", forms::WindowKind::Form).Wait(500);
  // Shown directly instead of through CustomSearch, so no Outlook dialog is ever opened for it to
  // find. The script has no closing step: the form must end by itself.
  frmSearch::ShowModal();
  EXPECT_TRUE(frmSearch::Instance()->Canceled());
  EXPECT_THAT(ErrorLogText(), HasSubstr("My Search Folder dialog timed out."));
  // Needed because ShowModal leaves the instance alive, which is also what lets Canceled be read
  // above.
  frmSearch::Release();
}

TEST_F(CustomSearchTest, FailuresReachTheCallerWithAMessageForTheUser) {
  Start(12);
  comboBar->Delete();
  try {
    mQueries::CustomSearch();
    // FAIL records the failure and returns from the test; it throws nothing that the handler below
    // could swallow.
    FAIL() << "no failure";
  } catch (const PendingError& e) {
    EXPECT_EQ(e.number, ERR_MESSAGE);
    // The error carries the user's message in helpFile, so that field is compared, not a
    // description.
    EXPECT_EQ(e.helpFile, "The Filtered Search Folder dialog failed to open.\r\nPlease restart Outlook and try again.");
  }
  EXPECT_TRUE(G().gbGetExplorerBar);
}

}  // namespace
}  // namespace qy::test
