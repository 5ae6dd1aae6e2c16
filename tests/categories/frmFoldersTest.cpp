// The watched-folders dialog as the user drives it: the list from
// Folders.xml, folders added through Outlook's folder picker (default folders
// refused through the Dialog program's message box), lines removed, OK
// writing the list and making the sinks again, Cancel and the control box,
// and the remembered size.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "categories/frmFolders.h"
#include "categories/mFolders.h"
#include "core/mSettings.h"
#include "platform/outlook/NameSpace.h"
#include "platform/win/Windows.h"
#include "tests/categories/WatchFoldersFixture.h"
#include "tests/core/ErrorUiFixture.h"

namespace qy::test {
namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class WatchFoldersDialogTest : public ErrorUiTest {
protected:
  void SetUp() override {
    ErrorUiTest::SetUp();
    G().gsFoldersFileName = AppFolder() / "Settings" / "Folders.xml";
    app = outlook::LoadMailboxText(kWatchMailbox, 15, *machine);
    session = std::make_unique<outlook::Session>(app);
    G().golApp = app;
    G().gbOLAppSet = true;
    G().glOutlookVersion = 15;
  }
  void TearDown() override {
    mFolders::ResetWatchFolders();
    mFolders::ReleaseFoldersDoc();
    Process::Clear();
    session.reset();
    ErrorUiTest::TearDown();
  }
  outlook::FolderPtr Folder(const std::string& path) { return session->Folder(path); }
  // The user picks this folder in Outlook's picker.
  void WillPick(const std::string& path) { user->When("Select Folder").File(path); }
  // The dialog's lines, read while it is open.
  static forms::Expectation& ReadLines(forms::Expectation& e, std::vector<std::string>& lines) {
    return e.Do([&lines](forms::UserTarget& t) {
      auto& form = dynamic_cast<frmFolders&>(t);
      lines.clear();
      for (int i = 0; i < form.FolderList.ListCount(); ++i) lines.push_back(form.FolderList.List(i));
    });
  }
  std::string SavedSize(const char* key) { return mSettings::GetXMLSettingText("WatchFolders", key, "(none)"); }

  std::unique_ptr<outlook::Session> session;
};

// The list shows found folders by path and missing ones as "Not Found: ";
// a folder already listed is not added twice and nothing is said; the
// removed missing folder leaves the file and the added folder is watched.
TEST_F(WatchFoldersDialogTest, AddRemoveAndOkWriteTheListAndWatchIt) {
  WriteFoldersFile({EntryOf(Folder(kProjects)), kClosedStoreFolder});
  std::vector<std::string> opened, edited;
  ReadLines(ReadLines(user->When("Add Watch Folders"), opened)
                .Press("Add...")
                .Press("Add...")
                .Choose("FolderList", "Not Found: \\\\Old Mail\\Inbox")
                .Press("Remove"),
            edited)
      .Press("OK");
  WillPick(kCustomers);
  WillPick(kProjects);
  frmFolders::ShowDialog();

  EXPECT_THAT(opened, ElementsAre(kProjects, "Not Found: \\\\Old Mail\\Inbox"));
  EXPECT_THAT(edited, ElementsAre(kProjects, kCustomers));
  EXPECT_THAT(FoldersFileLines(), ElementsAre("Folders Version=1.0", FileLine(EntryOf(Folder(kProjects))),
                                              FileLine(EntryOf(Folder(kCustomers)))));
  EXPECT_THAT(mFolders::WatchFolderKeys(), ElementsAre("1", "2"));
  EXPECT_EQ(DialogRuns(), 0u);
  EXPECT_THAT(user->Unused(), IsEmpty());
  EXPECT_THAT(Unanswered(), IsEmpty());
  // With no size stored the inner size is the designed one, and it is kept.
  EXPECT_EQ(SavedSize("Width"), "6060");
  EXPECT_EQ(SavedSize("Height"), "3540");
}

// Every selected line goes in one click (Ctrl adds lines to the selection).
TEST_F(WatchFoldersDialogTest, RemoveTakesEverySelectedLine) {
  WriteFoldersFile({EntryOf(Folder(kProjects)), kClosedStoreFolder, EntryOf(Folder(kArchiveInbox))});
  std::vector<std::string> lines;
  ReadLines(user->When("Add Watch Folders")
                .Choose("FolderList", kProjects)
                .Do([this](forms::UserTarget&) { machine->windows().SetKeyState(platform::VK_CONTROL, true); })
                .Choose("FolderList", kArchiveInbox)
                .Do([this](forms::UserTarget&) { machine->windows().SetKeyState(platform::VK_CONTROL, false); })
                .Press("Remove"),
            lines)
      .Press("OK");
  frmFolders::ShowDialog();
  EXPECT_THAT(lines, ElementsAre("Not Found: \\\\Old Mail\\Inbox"));
  EXPECT_THAT(FoldersFileLines(), ElementsAre("Folders Version=1.0", FileLine(kClosedStoreFolder)));
  EXPECT_THAT(mFolders::WatchFolderKeys(), IsEmpty());
}

// The default Inbox, Calendar, Tasks and Sent Items are refused with the
// message that names them (in one line on Windows 7); the Inbox of another
// store is taken. Cancel drops the change without a word.
TEST_F(WatchFoldersDialogTest, DefaultFoldersAreRefusedAndCancelDropsTheChanges) {
  struct Case {
    const char* folder;
    const char* name;
  };
  const Case cases[] = {{"Inbox", "Inbox"}, {"Calendar", "Calendar"}, {"Tasks", "Tasks"}, {"SentMail", "Sent Items"}};
  std::vector<std::string> lines;
  forms::Expectation& steps = user->When("Add Watch Folders");
  for (const Case& c : cases) {
    steps.Press("Add...");
    WillPick(Folder(c.folder)->FolderPath());
    DialogWill(std::string("when messagebox \"Default Folder Selected\" containing \"You selected the default ") +
               c.name +
               " folder and this folder should only be selected using the default folder options listed in the "
               "Options dialog.\" answer ok");
  }
  // A cancelled picker changes nothing; a folder whose items cannot be
  // counted is refused by the picker step.
  steps.Press("Add...");
  user->When("Select Folder").Cancel();
  Folder(kCustomers)->faults.Fail("Items", static_cast<std::int32_t>(0x80004005), "The operation failed.");
  steps.Press("Add...");
  WillPick(kCustomers);
  DialogWill("when messagebox \"Invalid Folder\" containing \"The selected folder was invalid.\" answer ok");
  steps.Press("Add...");
  WillPick(kArchiveInbox);
  ReadLines(steps, lines).Press("Cancel");
  frmFolders::ShowDialog();

  EXPECT_THAT(lines, ElementsAre(kArchiveInbox));
  EXPECT_EQ(DialogRuns(), 5u);
  EXPECT_EQ(DialogScriptLeft(), "");
  EXPECT_FALSE(std::filesystem::exists(G().gsFoldersFileName));
  EXPECT_THAT(mFolders::WatchFolderKeys(), IsEmpty());
  EXPECT_THAT(user->Unused(), IsEmpty());
}

// The control box asks only when the list changed: Cancel keeps the dialog
// open with its changes, No closes without saving, Yes saves and watches.
TEST_F(WatchFoldersDialogTest, TheControlBoxAsksAboutChanges) {
  const std::string question =
      "when messagebox \"Save Folders?\" containing \"Save changes to the folders list?\" answer ";
  user->When("Add Watch Folders").Close();
  frmFolders::ShowDialog();
  EXPECT_EQ(DialogRuns(), 0u);

  bool stillOpen = false;
  user->When("Add Watch Folders")
      .Press("Add...")
      .Close()
      .Do([&stillOpen](forms::UserTarget& t) {
        auto& form = dynamic_cast<frmFolders&>(t);
        stillOpen = form.IsLoaded() && form.Changed() && form.FolderList.ListCount() == 1;
      })
      .Close();
  WillPick(kCustomers);
  DialogWill(question + "cancel");
  DialogWill(question + "no");
  frmFolders::ShowDialog();
  EXPECT_TRUE(stillOpen);
  EXPECT_FALSE(std::filesystem::exists(G().gsFoldersFileName));

  user->When("Add Watch Folders").Press("Add...").Close();
  WillPick(kCustomers);
  DialogWill(question + "yes");
  frmFolders::ShowDialog();
  EXPECT_THAT(FoldersFileLines(), ElementsAre("Folders Version=1.0", FileLine(EntryOf(Folder(kCustomers)))));
  EXPECT_THAT(mFolders::WatchFolderKeys(), ElementsAre("1"));
  EXPECT_EQ(DialogRuns(), 3u);
  EXPECT_EQ(DialogScriptLeft(), "");
  EXPECT_THAT(user->Unused(), IsEmpty());
}

// The stored inner size opens the dialog and lays it out; a normal window
// keeps its new size, a maximized one leaves the stored size alone. OK
// without changes writes nothing and leaves the sinks.
TEST_F(WatchFoldersDialogTest, TheSizeIsRememberedOnlyForANormalWindow) {
  mSettings::SaveXMLSetting("WatchFolders", "Width", 7000);
  mSettings::SaveXMLSetting("WatchFolders", "Height", 4000);
  std::vector<double> layout;
  user->When("Add Watch Folders")
      .Do([&layout](forms::UserTarget& t) {
        auto& form = dynamic_cast<frmFolders&>(t);
        layout = {form.ScaleWidth(),           form.ScaleHeight(),        form.FolderList.Width(),
                  form.FolderList.Height(),    form.grpLeftButtons.Top(), form.grpRightButtons.Top(),
                  form.grpRightButtons.Left(), form.grpLeftButtons.Left()};
        form.ClientWidth(6500);
      })
      .Press("OK");
  frmFolders::ShowDialog();
  // The resizer keeps the other places and sizes in proportion to the inner
  // size (6060 x 3540 designed): the list's left and top, the groups' sizes.
  const double sx = 7000.0 / 6060, sy = 4000.0 / 3540;
  const double groupsTop = 4000 - 615 * sy;
  EXPECT_THAT(layout, ElementsAre(7000, 4000, DoubleNear(7000 - 2 * 150 * sx, 1e-6),
                                  DoubleNear(groupsTop - 450 * sy, 1e-6), DoubleNear(groupsTop, 1e-6),
                                  DoubleNear(groupsTop, 1e-6), DoubleNear(7000 - 2775 * sx, 1e-6), 0));
  EXPECT_EQ(SavedSize("Width"), "6500");
  EXPECT_EQ(SavedSize("Height"), "4000");
  EXPECT_FALSE(std::filesystem::exists(G().gsFoldersFileName));

  user->When("Add Watch Folders")
      .Do([](forms::UserTarget& t) { dynamic_cast<frmFolders&>(t).WindowState(forms::vbMaximized); })
      .Press("Cancel");
  frmFolders::ShowDialog();
  EXPECT_EQ(SavedSize("Width"), "6500");
  EXPECT_EQ(SavedSize("Height"), "4000");
}

// Resizing the open dialog: the list fills it less its margins, the button
// groups stay at the bottom corners, and the rest grows with the dialog
// (one and a half times here); back at the designed size the design's
// layout returns.
TEST_F(WatchFoldersDialogTest, ResizingMovesTheControlsWithTheDialog) {
  std::vector<double> large, designed;
  user->When("Add Watch Folders")
      .Do([&](forms::UserTarget& t) {
        auto& form = dynamic_cast<frmFolders&>(t);
        form.ClientWidth(9090);
        form.ClientHeight(5310);
        large = {form.FolderList.Left(),      form.FolderList.Top(),      form.FolderList.Width(),
                 form.FolderList.Height(),    form.grpLeftButtons.Left(), form.grpLeftButtons.Top(),
                 form.grpRightButtons.Left(), form.grpRightButtons.Top(), form.grpRightButtons.Width(),
                 form.cmdOk.Left(),           form.cmdOk.Width(),         form.lblInstructions.Width()};
        form.ClientWidth(6060);
        form.ClientHeight(3540);
        designed = {form.FolderList.Left(),     form.FolderList.Top(),     form.FolderList.Width(),
                    form.FolderList.Height(),   form.grpLeftButtons.Top(), form.grpRightButtons.Left(),
                    form.grpRightButtons.Top(), form.cmdOk.Width()};
      })
      .Press("Cancel");
  frmFolders::ShowDialog();
  const auto near = [](double v) { return DoubleNear(v, 1e-6); };
  EXPECT_THAT(large, ElementsAre(near(225), near(675), near(8640), near(3712.5), 0, near(4387.5), near(4927.5),
                                 near(4387.5), near(4162.5), near(202.5), near(1800), near(4860)));
  EXPECT_THAT(designed, ElementsAre(near(150), near(450), near(5760), near(2475), near(2925), near(3285), near(2925),
                                    near(1200)));
}

}  // namespace
}  // namespace qy::test
