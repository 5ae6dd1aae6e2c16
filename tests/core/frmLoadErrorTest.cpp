// The menus-file load-error window: the remedies it offers in each
// situation of the loader, their places, the remedy text and the layout,
// and what each remedy changes, driven by the scripted user.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "core/ErrorWindows.h"
#include "core/Process.h"
#include "core/frmLoadError.h"
#include "platform/win/Windows.h"
#include "tests/core/LoadErrorFixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

using Buttons = std::vector<std::pair<std::string, double>>;

// The situations in which the loader (and the wait for a missing file)
// open the window: the remedies, the quit button and the remedy text.
TEST_F(LoadErrorTest, EachSituationOffersItsRemediesAndNamesThem) {
  struct Case {
    const char* name;
    std::string description, error, fileLabel, backupLabel;
    // Picks the quit button's caption and the closing words of the remedy text: 0 gives "Disable
    // Add-in", 1 "Cancel" and 2 "Continue". Where the window is run by the user, the value also
    // decides whether quitting sets gbDisconnect.
    std::int32_t quit;
    // Inputs to the window, not results. Retry leads the row when set and also changes the
    // wording: "browse for another file" when there is a current file to retry, "browse for a
    // file" when there is none.
    bool retry, backup;
    // Caption and left edge in twips of each offered button, in order from left to right. The
    // first sits at 216 and each next one 1584 further on, which is the 1440 button width plus a
    // gap of 144. A remedy that isn't offered leaves no hole: without Retry and backup, Browse
    // moves up to 216.
    Buttons offered;
    std::string remedy;
    // Expected width of the button group: the last button's left edge plus its 1440 width plus the
    // same 216 margin as on the left. Four buttons give 4968 + 1440 + 216 = 6624, three give 3384
    // + 1656 = 5040.
    double group;
  };
  // These are captions on the button. The words that end the remedy text are separate strings,
  // kQuit0 to kQuit2, so a change to one set doesn't carry over to the other.
  const std::string quit0 = "Disable Add-in", quit1 = "Cancel", quit2 = "Continue";
  const std::vector<Case> cases = {
      {"menus file missing, backup present",
       "The menu file is missing.  Fortunately the backup file was found and is available for loading.", "",
       "Missing Menu File:", "Available Backup File:", 0, false, true,
       Buttons{{"Load Backup File", 216}, {"Browse for File", 1800}, {"Create New File", 3384}, {quit0, 4968}},
       kLead + "load the backup file, browse for a file, create a new file or " + kQuit0, 6624},
      {"both missing", "Both the menu file and the backup files are missing.", "",
       "Missing Menu File:", "Missing Backup File:", 1, false, false,
       Buttons{{"Browse for File", 216}, {"Create New File", 1800}, {quit1, 3384}},
       kLead + "browse for a file, create a new file or " + kQuit1, 5040},
      {"load failed, backup present",
       "An error occurred while loading the menu file.  Fortunately the backup file was found and is available for "
       "loading.",
       "The reported file load error:\r\n     The file is either corrupted or invalid.",
       "Non-loadable Menu File:", "Available Backup File:", 0, true, true,
       Buttons{{"Retry This File", 216},
               {"Load Backup File", 1800},
               {"Browse for File", 3384},
               {"Create New File", 4968},
               {quit0, 6552}},
       kLead + "retry the current file, load the backup file, browse for another file, create a new file or " + kQuit0,
       8208},
      {"the backup failed too", "Neither the menu file nor the backup file are able to load.",
       "The last reported file load error:\r\n     The file is either corrupted or invalid.",
       "Non-loadable Menu File:", "Non-loadable Backup File:", 1, true, false,
       Buttons{{"Retry This File", 216}, {"Browse for File", 1800}, {"Create New File", 3384}, {quit1, 4968}},
       kLead + "retry the current file, browse for another file, create a new file or " + kQuit1, 6624},
      {"load failed, no backup", "An error occurred while loading the menu file and the backup file is missing.",
       "The reported file load error:\r\n     Unexpected end of file.",
       "Non-loadable Menu File:", "Missing Backup File:", 0, true, false,
       Buttons{{"Retry This File", 216}, {"Browse for File", 1800}, {"Create New File", 3384}, {quit0, 4968}},
       kLead + "retry the current file, browse for another file, create a new file or " + kQuit0, 6624},
      {"the backup failed, menus file missing",
       "An error occurred while loading the backup file, and the menu file is missing.",
       "The reported backup file load error:\r\n     Unexpected end of file.",
       "Missing Menu File:", "Non-loadable Backup File:", 1, true, false,
       Buttons{{"Retry This File", 216}, {"Browse for File", 1800}, {"Create New File", 3384}, {quit1, 4968}},
       kLead + "retry the current file, browse for another file, create a new file or " + kQuit1, 6624},
      {"waiting for the missing files", "Both the menu file and the backup files are missing.", "",
       "Missing Menu File:", "Missing Backup File:", 2, false, false,
       Buttons{{"Browse for File", 216}, {"Create New File", 1800}, {quit2, 3384}},
       kLead + "browse for a file, create a new file or " + kQuit2, 5040},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<frmLoadError> f =
        Window(c.description, c.error, Status(c.fileLabel, "C:\\Menus\\Menus.xml"),
               Status(c.backupLabel, "C:\\Menus\\Menus.bak.xml"), c.quit, c.retry, c.backup);
    // Load() alone fills the texts and computes the layout, so these checks need no scripted user.
    // The tests of the remedies go through Show() instead, because there a button has to be
    // pressed.
    f->Load();
    EXPECT_TRUE(f->LoadErrorPrompted());
    EXPECT_EQ(f->Caption(), "Quillory File Load Error");
    EXPECT_EQ(f->lblDescription.Caption(), c.description);
    EXPECT_EQ(f->lblError.Caption(), c.error);
    // Compares the whole list at once, so a missing remedy, an extra one, a different order or a
    // shifted position all fail here.
    EXPECT_EQ(Offered(*f), c.offered);
    EXPECT_FALSE(f->cmdReloadFile.Enabled()) << "only while the Menu Builder is open";
    EXPECT_EQ(f->lblRemedy.Caption(), c.remedy);
    EXPECT_EQ(f->grpOptions.Width(), c.group);
    // Short texts: the window is as wide as the button group and its
    // margins, the group centred in it.
    EXPECT_EQ(f->ScaleWidth(), Pixels(c.group + 330));
    EXPECT_EQ(f->grpOptions.Left(), 165);
    // Centred on the work area of the foreground window's monitor.
    platform::RECT work{}, r{};
    machine->windows().SystemParametersInfo(platform::SPI_GETWORKAREA, 0, &work, 0);
    ASSERT_TRUE(machine->windows().GetWindowRect(f->hWnd(), r));
    // The tolerance of one pixel is needed because an odd window width inside an even work area,
    // or the reverse, can't be centred exactly: the midpoints then differ by half a pixel.
    EXPECT_NEAR((r.left + r.right) / 2.0, (work.left + work.right) / 2.0, 1.0);
    EXPECT_NEAR((r.top + r.bottom) / 2.0, (work.top + work.bottom) / 2.0, 1.0);
    f->Unload();
    EXPECT_TRUE(f->LoadErrorPrompted()) << "the prompted flag outlives the window";
  }
}

// While the Menu Builder loads a file, the last file of the run that loaded
// well is offered too: every offered remedy gets its own place, left to
// right, and the text names each of them.
TEST_F(LoadErrorTest, TheLastGoodFileTakesItsOwnPlaceBesideTheOthers) {
  struct Case {
    const char* name;
    bool retry, backup;
    // Same 1584 step as in the test above. The last good file stands after Retry and before the
    // backup, so its left edge is 1800 when Retry is offered and 216 when it isn't.
    Buttons offered;
    // The verb for the last good file depends on Retry: "reload the last file" follows "retry the
    // current file", while "load the last file" is used when that file opens the list.
    std::string remedy;
    double group;
  };
  const std::vector<Case> cases = {
      {"all six", true, true,
       Buttons{{"Retry This File", 216},
               {"Last Good File", 1800},
               {"Load Backup File", 3384},
               {"Browse for File", 4968},
               {"Create New File", 6552},
               {"Cancel", 8136}},
       kLead +
           "retry the current file, reload the last file that loaded successfully, load the backup file, browse "
           "for another file, create a new file or " +
           kQuit1,
       9792},
      {"retry and the last good file", true, false,
       Buttons{{"Retry This File", 216},
               {"Last Good File", 1800},
               {"Browse for File", 3384},
               {"Create New File", 4968},
               {"Cancel", 6552}},
       kLead +
           "retry the current file, reload the last file that loaded successfully, browse for another file, "
           "create a new file or " +
           kQuit1,
       8208},
      {"backup and the last good file", false, true,
       Buttons{{"Last Good File", 216},
               {"Load Backup File", 1800},
               {"Browse for File", 3384},
               {"Create New File", 4968},
               {"Cancel", 6552}},
       kLead +
           "load the last file that loaded successfully, load the backup file, browse for a file, create a new "
           "file or " +
           kQuit1,
       8208},
      {"the last good file alone", false, false,
       Buttons{{"Last Good File", 216}, {"Browse for File", 1800}, {"Create New File", 3384}, {"Cancel", 4968}},
       kLead + "load the last file that loaded successfully, browse for a file, create a new file or " + kQuit1, 6624},
  };
  // Must run before the windows are loaded: whether the last good file is offered is worked out
  // during Load(), from the state this call sets up.
  MenuBuilderLoadingAfterAGoodFile();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<frmLoadError> f = FailedLoad(1, c.retry, c.backup);
    f->Load();
    EXPECT_EQ(Offered(*f), c.offered);
    EXPECT_EQ(f->lblRemedy.Caption(), c.remedy);
    EXPECT_EQ(f->grpOptions.Width(), c.group);
    // The name is checked as well as the button, since this is the path that pressing "Last Good
    // File" would put into gsMenusFileName.
    EXPECT_EQ(f->ReloadFileName(), lastGood);
    f->Unload();
  }

  // Without an earlier good file nothing more is offered.
  lastGood.clear();
  std::shared_ptr<frmLoadError> f = FailedLoad(1);
  f->Load();
  EXPECT_FALSE(f->cmdReloadFile.Enabled());
  EXPECT_EQ(f->ReloadFileName(), "");
}

// While the Menu Builder rebuilds the menus from another file, the file the
// current menus came from is the last good one, when it still exists.
TEST_F(LoadErrorTest, WhileTheMenusAreRebuiltTheirFormerFileIsOffered) {
  const std::string current = (menus / "Current.xml").string();
  std::string reloading = G().gsMenusFileName;
  // Only loaded is set here, not loading. The rebuild is signalled by gbMenusReloading instead,
  // which leads the window to the former menus file rather than to the last file the Menu Builder
  // loaded well.
  mb.loaded = true;
  G().gbMenusReloading = true;
  struct Reloading : FlagsView {
    // Both names are held by reference, so assigning to the local reloading inside the loop
    // changes what the view answers without registering it again. The locals must therefore stay
    // alive for as long as the view is asked.
    const std::string& current;
    const std::string& reloading;
    Reloading(BuilderFlags& f, const std::string& c, const std::string& r) : FlagsView(f), current(c), reloading(r) {}
    std::string CurrentComboBarMenusFileName() override { return current; }
    std::string MenusReloadingFileName() override { return reloading; }
  };
  views::Register<hooks::MenuBuilderView>(std::make_unique<Reloading>(mb, current, reloading));
  // The offer needs both conditions: the current file exists, and it isn't the very file being
  // reloaded. The third case has the file on disk but reloads that same file, so offering it would
  // only repeat the load that failed.
  for (auto [exists, same, offered] :
       {std::tuple{true, false, true}, std::tuple{false, false, false}, std::tuple{true, true, false}}) {
    SCOPED_TRACE(std::to_string(exists) + std::to_string(same));
    if (exists) WriteBytes(current, "current");
    reloading = same ? current : G().gsMenusFileName;
    std::shared_ptr<frmLoadError> f = FailedLoad(1, true, false);
    f->Load();
    EXPECT_EQ(f->cmdReloadFile.Enabled(), offered);
    if (offered) {
      EXPECT_EQ(f->ReloadFileName(), current);
    }
    f->Unload();
    // Each case starts without the file, so the second one really finds it missing. Removing a
    // file that was never written is harmless: fs::remove then just returns false.
    fs::remove(current);
  }
}

// The text blocks stack under their titles; a text label is fitted to the
// window and narrowed when the last 600 twips would cost it a line.
TEST_F(LoadErrorTest, TheTextsStackUnderTheirTitlesAndFitTheWindow) {
  // Case 5 window: client 5370, outer 5460; text labels 4625 wide (308
  // pixels), 5225 on trial (348 pixels).
  auto words = [](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? " aaaa" : "aaaa");
    return s;
  };
  std::shared_ptr<frmLoadError> f = Window(words(5), "", Status("Missing Menu File:", "C:\\Menus\\Menus.xml"),
                                           Status("Missing Backup File:", "C:\\Menus\\Menus.bak.xml"), 0, false, false);
  f->Load();
  // Three buttons make a group of 5040; with 165 on either side the client area is 5370 twips, or
  // 358 pixels at 15 twips each. The window frame adds the remaining 90.
  EXPECT_EQ(f->Width(), 5460);
  EXPECT_EQ(f->picTitle.Width(), 5370);
  EXPECT_EQ(f->imgWarning.Left(), 5370 - 1050);
  EXPECT_EQ(f->Line1.X2(), 5370);
  EXPECT_EQ(f->Line2.X2(), 5370);
  // The vertical chain starts here. One line of text is 195 high, so the description ends at 1380
  // + 195 = 1575, and the error label follows 100 lower at 1675 even when it is empty.
  EXPECT_EQ(f->lblDescription.Top(), 1380);
  EXPECT_EQ(f->lblDescription.Width(), 4625);
  EXPECT_EQ(f->lblDescription.Height(), 195);
  EXPECT_EQ(f->lblError.Top(), 1675);
  // An empty error text: the file locations follow the description.
  EXPECT_EQ(f->titleFileStatus.Top(), 1575 + 200);
  // A title takes 255 before its text: 1775 + 255 = 2030. The two-line status ends at 2420, the
  // backup status starts 100 lower at 2520 and ends at 2910, and the next title follows after 200
  // at 3110.
  EXPECT_EQ(f->lblFileStatus.Top(), 2030);
  EXPECT_EQ(f->lblFileStatus.Height(), 390);
  EXPECT_EQ(f->lblBackupStatus.Top(), 2520);
  EXPECT_EQ(f->titleRemedy.Top(), 3110);
  EXPECT_EQ(f->lblRemedy.Top(), 3365);
  EXPECT_EQ(f->grpOptions.Top(), 3365 + f->lblRemedy.Height() + 300);
  // The client height ends 165 below the group, the same margin as at the sides, with 1530 as the
  // height of the group itself.
  EXPECT_EQ(f->ScaleHeight(), Pixels(f->grpOptions.Top() + 1530 + 165));
  for (forms::PushButton* b : {&f->cmdLoadBackup, &f->cmdReloadFile, &f->cmdBrowse, &f->cmdRetry}) {
    EXPECT_EQ(b->Height(), 1020);
    EXPECT_EQ(b->Width(), 1440);
  }
  EXPECT_EQ(f->cmdBrowse.Top(), f->cmdNewFile.Top());
  EXPECT_EQ(f->imgWarning.IconWidth(), 40);
  EXPECT_EQ(f->cmdNewFile.Icon()->Width, 32);
  EXPECT_EQ(f->cmdQuit.Icon()->Name, "Quit");
  EXPECT_EQ(errorwindows::SoundsPlayed(), std::vector<std::uint32_t>{48});
  f->Unload();

  // 13 words fit on one line at 348 pixels but not at 308: the label is
  // narrowed to 4025 (268 pixels, 10 words a line) and takes two lines.
  f->Description(words(13));
  // The same window object is loaded again after Unload(). The layout has to be computed afresh
  // from the new text, and nothing may remain of the positions from the first load.
  f->Load();
  EXPECT_EQ(f->lblDescription.Width(), 4025);
  EXPECT_EQ(f->lblDescription.Height(), 390);
  EXPECT_EQ(f->lblError.Top(), 1380 + 390 + 100);
  f->Unload();

  // An error text: the file locations follow it.
  f->Error("The reported file load error:\r\n     Unexpected end of file.");
  f->Load();
  // With an error text the gap of 200 counts from the end of the error label; without one it
  // counted from the end of the description, which kept the empty label from leaving a hole.
  EXPECT_EQ(f->titleFileStatus.Top(), f->lblError.Top() + f->lblError.Height() + 200);
  f->Unload();
}

// A path can't wrap at spaces it doesn't have, so the window grows to hold it: 435 to the left of
// the label and 400 to the right. The buttons keep their group width of 5040, and the spare width
// is split evenly on both sides. The tolerances of 15 and 8 twips allow for rounding to a whole
// and a half pixel.
TEST_F(LoadErrorTest, ALongPathWidensTheWindowAndTheGroupStaysCentred) {
  const std::string path = "C:\\" + std::string(200, 'a') + "\\Menus.xml";
  std::shared_ptr<frmLoadError> f =
      Window("Both the menu file and the backup files are missing.", "", Status("Missing Menu File:", path),
             Status("Missing Backup File:", "C:\\b"), 0, false, false);
  f->Load();
  const double wide = f->lblFileStatus.Width();
  EXPECT_GT(wide, 10000);
  EXPECT_EQ(f->lblFileStatus.Left(), 435);
  EXPECT_NEAR(f->ScaleWidth(), 435 + wide + 400, 15);
  EXPECT_NEAR(f->grpOptions.Left(), (f->ScaleWidth() - 5040) / 2, 8);
}

// --- The remedies ---------------------------------------------------------------------

TEST_F(LoadErrorTest, RetryCopiesTheBackupAgainOnlyWhenTheLoadersCopyIsGone) {
  // Only the backup exists at this point; the menus file itself is absent. With gbBackupFile set,
  // Retry has to recreate the file under its original name before the loader can try it again.
  WriteBytes(Backup(), "backup");
  G().gbBackupFile = true;
  // The press and the dialog answer are queued before Show(), because the checks right after it
  // already see the window closed and the remedy carried out.
  user->When("Quillory File Load Error", forms::WindowKind::Form).Press("Retry This File");
  DialogWill(
      "when messagebox \"Quillory\" containing \"the backup file will again be copied using the original "
      "filename.\" answer ok");
  Show(FailedLoad(0));
  EXPECT_EQ(ReadBytes(G().gsMenusFileName), "backup");
  // An empty remainder proves that the message box really appeared; an answer nobody asked for
  // would still be in the script.
  EXPECT_EQ(DialogScriptLeft(), "");
  EXPECT_FALSE(frmLoadError::Instance()->IsLoaded());

  // The file is there: nothing is copied, nothing asked.
  WriteBytes(G().gsMenusFileName, "broken");
  user->When("Quillory File Load Error", forms::WindowKind::Form).Press("Retry This File");
  Show(FailedLoad(0));
  EXPECT_EQ(ReadBytes(G().gsMenusFileName), "broken");
  // The count covers the whole test, so it is still 1 from the first retry: the second one asked
  // nothing. Retry also leaves gbBackupFile set, unlike the remedies that switch to another file.
  EXPECT_EQ(DialogRuns(), 1u);
  EXPECT_TRUE(G().gbBackupFile);
  EXPECT_FALSE(G().gbDisconnect);
}

// Choosing this remedy replaces gsMenusFileName with the last good path and clears gbBackupFile,
// which is set beforehand so that the change can be seen.
TEST_F(LoadErrorTest, LastGoodFileLoadsTheFileThatLoadedWell) {
  MenuBuilderLoadingAfterAGoodFile();
  G().gbBackupFile = true;
  user->When("Quillory File Load Error", forms::WindowKind::Form).Press("Last Good File");
  Show(FailedLoad(1));
  EXPECT_EQ(G().gsMenusFileName, lastGood);
  EXPECT_EQ(removed, std::vector<std::string>{lastGood});
  EXPECT_FALSE(G().gbBackupFile);
}

// Three presses use up four dialog answers: the first press takes the cancelled file window, the
// second the failing file and its question, the third the other file. The order of the script is
// the order in which the window asks.
TEST_F(LoadErrorTest, BrowseTakesTheChosenFileAndAsksAboutTheFailingOne) {
  const std::string other = (menus / "Other.xml").string();
  WriteBytes(other, "other");
  WriteBytes(G().gsMenusFileName, "broken");
  const std::string failing = G().gsMenusFileName;
  G().gbBackupFile = true;

  // Cancelled file window, then the failing file again with Cancel: the
  // window stays open both times; then another file closes it.
  user->When("Quillory File Load Error", forms::WindowKind::Form)
      .Press("Browse for File")
      .Press("Browse for File")
      .Press("Browse for File");
  DialogWill("when file \"Open Menus File\" cancel");
  DialogWill("when file \"Open Menus File\" choose \"" + failing + "\"");
  DialogWill("when messagebox \"Quillory\" containing \"Do you want to retry this file?\" answer cancel");
  DialogWill("when file \"Open Menus File\" choose \"" + other + "\"");

  Show(FailedLoad(0));

  EXPECT_EQ(DialogScriptLeft(), "");
  EXPECT_EQ(G().gsMenusFileName, other);
  EXPECT_FALSE(G().gbBackupFile);
  EXPECT_FALSE(fs::exists(AppFolder() / "Error.log")) << "a cancel is no error";
  EXPECT_FALSE(frmLoadError::Instance()->IsLoaded());

  // The failing file again, with OK: the loader retries it.
  G().gsMenusFileName = failing;
  user->When("Quillory File Load Error", forms::WindowKind::Form).Press("Browse for File");
  DialogWill("when file \"Open Menus File\" choose \"" + failing + "\"");
  DialogWill("when messagebox \"Quillory\" containing \"that is currently causing the load error.\" answer ok");
  Show(FailedLoad(0));
  EXPECT_EQ(DialogScriptLeft(), "");
  EXPECT_EQ(G().gsMenusFileName, failing);
  EXPECT_FALSE(frmLoadError::Instance()->IsLoaded());
}

// Without the Menu Builder no menus file can be made: the failure is
// recorded and the window stays open for another choice.
TEST_F(LoadErrorTest, CreateNewFileWithoutTheMenuBuilderFailsAndTheWindowStays) {
  // The second press shows that the window was still open after the failure, and it is also what
  // ends Show(). As the quit option is 0, it sets gbDisconnect.
  user->When("Quillory File Load Error", forms::WindowKind::Form).Press("Create New File").Press("Disable Add-in");
  Show(FailedLoad(0));
  EXPECT_THAT(Log(), HasSubstr("the Menu Builder is not available."));
  EXPECT_THAT(Log(), HasSubstr("    Call Stack: frmLoadError.cmdNewFile_Click()"));
  EXPECT_TRUE(G().gbDisconnect);
}

// The close box is tried first and answered with a message; the quit button then closes the
// window. Options 0 and 1 both set gbDisconnect, although 1 is captioned "Cancel"; only 2,
// "Continue", leaves it alone.
TEST_F(LoadErrorTest, QuitDisconnectsExceptWhileWaitingAndTheCloseBoxIsRefused) {
  for (std::int32_t quit : {0, 1, 2}) {
    SCOPED_TRACE(quit);
    // Needed in each round: options 0 and 1 leave the flag set, and option 2 would then seem to
    // disconnect.
    G().gbDisconnect = false;
    // The button is pressed by its control name, because its caption differs with each quit
    // option.
    user->When("Quillory File Load Error", forms::WindowKind::Form).Close().Press("cmdQuit");
    DialogWill(
        "when messagebox \"Select an Option\" containing \"Please choose one of the available options to "
        "close the window.\" answer ok");
    Show(FailedLoad(quit));
    EXPECT_EQ(G().gbDisconnect, quit != 2);
    EXPECT_EQ(DialogScriptLeft(), "");
    EXPECT_FALSE(frmLoadError::Instance()->IsLoaded());
  }
}

// An error while the window is being configured must not leave a half-built window waiting for the
// user. It is unloaded, and neither the menus file name nor gbDisconnect changes, as no remedy was
// chosen.
TEST_F(LoadErrorTest, AFailedLoadClosesTheWindowWithoutAChoice) {
  struct Failing : FlagsView {
    using FlagsView::FlagsView;
    std::string LastGoodReportLoadFileName() override { throw platform::ComError(91, "Object required"); }
  };
  views::Register<hooks::MenuBuilderView>(std::make_unique<Failing>(mb));
  // Both flags are needed to make the window ask for the last good file, which is the call that
  // throws here. Without them the failing view wouldn't be reached through that call.
  mb.loaded = true;
  mb.loading = true;
  const std::string before = G().gsMenusFileName;
  // Before the hub holds Outlook the handler shows its error window.
  user->When("Quillory Error", forms::WindowKind::Form).Press("Close");
  Show(FailedLoad(0));
  EXPECT_FALSE(frmLoadError::Instance()->IsLoaded());
  // The error window is the only one the user met: the load-error window failed before it could be
  // shown.
  EXPECT_EQ(Captions(), std::vector<std::string>{"Quillory Error"});
  const std::string log = Log();
  // The log names both levels, as the error passes from ConfigureDialog up to Form_Load. The Env
  // line keeps the quit option and its text as they stood when the error occurred.
  EXPECT_THAT(log, HasSubstr("    Call Stack: frmLoadError.ConfigureDialog()"));
  EXPECT_THAT(log, HasSubstr("        Env: mlLoadErrorQuitOption=0, sQuitMsg='disable the add-in.'"));
  EXPECT_THAT(log, HasSubstr("    Call Stack: frmLoadError.Form_Load()"));
  EXPECT_EQ(G().gsMenusFileName, before);
  EXPECT_FALSE(G().gbDisconnect);
}

}  // namespace
}  // namespace qy::test
