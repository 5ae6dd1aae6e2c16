// The error window, the report viewer and the prompt window: their layouts
// (from the deterministic text measurement), buttons and lives, driven by
// the scripted user.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/ErrorWindows.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/frmError.h"
#include "core/frmMessage.h"
#include "core/frmShowError.h"
#include "core/mActions.h"
#include "core/mShared.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/Explorer.h"
#include "platform/win/Windows.h"
#include "tests/core/ErrorUiFixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

namespace fs = std::filesystem;

// Words of four "a" (Tahoma 8.25: 22.5 pixels, a space 2.8) or "W".
std::string Words(int n, const std::string& word = "aaaa") {
  std::string out;
  for (int i = 0; i < n; ++i) out += (i ? " " : "") + word;
  return out;
}

class ErrorWindowsTest : public ErrorUiTest {
protected:
  platform::Windows& W() { return machine->windows(); }
  bool Topmost(platform::HWND h) {
    return (W().GetWindowLong(h, platform::GWL_EXSTYLE) & platform::WS_EX_TOPMOST) != 0;
  }
  // The centre of the window against the centre of the work area.
  void ExpectCentredOnTheWorkArea(platform::HWND h) {
    platform::RECT work{}, r{};
    W().SystemParametersInfo(platform::SPI_GETWORKAREA, 0, &work, 0);
    ASSERT_TRUE(W().GetWindowRect(h, r));
    EXPECT_NEAR((r.left + r.right) / 2.0, (work.left + work.right) / 2.0, 1.0);
    EXPECT_NEAR((r.top + r.bottom) / 2.0, (work.top + work.bottom) / 2.0, 1.0);
  }
  // Records an error with a preserved line (or none) for the window to show.
  void Record(const std::string& description, bool withLine = true) {
    try {
      if (withLine) {
        Raise(ERR_GENERAL, description);
      } else {
        throw PendingError(ERR_GENERAL, description, "Quillory");
      }
    } catch (...) {
      HuntERR31::Catch();
    }
    HuntERR31::Handle({"Test.Procedure(sArg)", [] { return Values{"x"}; }}, EA_RECORD_ONLY);
  }
  std::shared_ptr<frmError> LoadedErrorWindow() {
    std::shared_ptr<frmError> f = frmError::Instance();
    f->Load();
    return f;
  }
  std::shared_ptr<frmMessage> Prompt(std::int32_t type, const std::string& message, const std::string& remind = {}) {
    std::shared_ptr<frmMessage> m = frmMessage::Instance();
    m->Title("Quillory Test");
    m->Message(message);
    m->RemindCaption(remind);
    m->MsgType(type);
    m->MsgStyle(0);
    m->cmdOkDefault(true);
    return m;
  }
  void Aero(bool on) {
    struct Theme : hooks::AddInView {
      std::int32_t theme;
      explicit Theme(std::int32_t t) : theme(t) {}
      std::int32_t SuiteControlsTheme() override { return theme; }
    };
    views::Register<hooks::AddInView>(std::make_unique<Theme>(on ? 5 : 0));
  }
};

// --- The error window ----------------------------------------------------------------

TEST_F(ErrorWindowsTest, TheErrorWindowShowsTheRecordedErrorAndStacksItsRows) {
  Record("Short");
  std::shared_ptr<frmError> f = LoadedErrorWindow();
  EXPECT_EQ(f->Caption(), "Quillory Error");
  EXPECT_EQ(f->ErrDescription.Caption(), "Short");
  EXPECT_EQ(f->AppVersion.Caption(), "Quillory Version 2.1.197");
  EXPECT_EQ(f->ErrSource.Caption(), "Source:  Quillory");
  EXPECT_EQ(f->ErrMethod.Caption(), "Method:  Test.Procedure");
  EXPECT_EQ(f->ErrLine.Caption(), "Line Number:  " + std::to_string(HuntERR31::ReportLine()));
  EXPECT_NE(HuntERR31::ReportLine(), 0);
  // One line each (13 pixels, 195 twips): the rows follow down to the link,
  // which then needs 27 twips more than the designed 3405 (229 whole
  // pixels once the window is placed).
  EXPECT_EQ(f->lblSource.Top(), 1737);
  EXPECT_EQ(f->AppVersion.Top(), 2007);
  EXPECT_EQ(f->ErrSource.Top(), 2262);
  EXPECT_EQ(f->ErrMethod.Top(), 2517);
  EXPECT_EQ(f->ErrLine.Top(), 2772);
  EXPECT_EQ(f->lblMistakes.Top(), 3027);
  EXPECT_EQ(f->imgMistakes.Top(), 3027);
  EXPECT_EQ(f->ScaleHeight(), 3435);
  EXPECT_EQ(f->ScaleWidth(), 5670);
  // The warning icon at 40/32 of the icon size; the font of the machine's
  // Windows; the warning sound.
  EXPECT_EQ(f->imgWarning.IconWidth(), 40);
  EXPECT_EQ(f->Font().Name, "Segoe UI");
  EXPECT_EQ(f->cmdSysInfo.Font().Name, "Segoe UI");
  EXPECT_EQ(errorwindows::SoundsPlayed(), std::vector<std::uint32_t>{48});
  EXPECT_TRUE(Topmost(f->hWnd()));
  ExpectCentredOnTheWorkArea(f->hWnd());
}

TEST_F(ErrorWindowsTest, AFailurePassedThroughItsCallersShowsTheLineWhereItHappened) {
  int raisedAt = 0, callerAt = 0;
  callerAt = __LINE__ + 1;
  Handled({"Test.Caller"},
          [&] {
            PassOn({"Test.Callee"}, [&] {
              raisedAt = __LINE__ + 1;
              Raise(ERR_GENERAL, "Deep");
            });
          },
          {.end = [] {}});
  EXPECT_EQ(HuntERR31::ErrLine(), callerAt);
  EXPECT_EQ(HuntERR31::ReportLine(), raisedAt);
  std::shared_ptr<frmError> f = LoadedErrorWindow();
  EXPECT_EQ(f->ErrMethod.Caption(), "Method:  Test.Callee");
  EXPECT_TRUE(f->ErrLine.Visible());
  EXPECT_EQ(f->ErrLine.Caption(), "Line Number:  " + std::to_string(raisedAt));
  EXPECT_EQ(f->ErrLine.Top(), 2772);
  EXPECT_EQ(f->lblMistakes.Top(), 3027);
}

TEST_F(ErrorWindowsTest, WithoutALineTheLinkMovesUpAndTheWindowKeepsItsDesignedSize) {
  Record("Short", false);
  std::shared_ptr<frmError> f = LoadedErrorWindow();
  EXPECT_FALSE(f->ErrLine.Visible());
  EXPECT_EQ(f->lblMistakes.Top(), 2772);
  EXPECT_EQ(f->ScaleHeight(), 3405) << "never smaller than designed";
}

TEST_F(ErrorWindowsTest, ALongDescriptionWrapsAndTheWindowGrows) {
  // 40 words, 9 to a line of the label's 238 pixels: 5 lines.
  Record(Words(40));
  std::shared_ptr<frmError> f = LoadedErrorWindow();
  EXPECT_EQ(f->ErrDescription.Height(), 975);
  EXPECT_EQ(f->ErrDescription.Width(), 3564);
  EXPECT_EQ(f->lblSource.Top(), 2517);
  EXPECT_EQ(f->lblMistakes.Top(), 3807);
  EXPECT_EQ(f->ScaleHeight(), 4215);  // 3807 + 405, in whole pixels
}

// Shown by the handler: the buttons open the viewer (modal, since the error
// window is modal) and leave the error window open but no longer topmost.
TEST_F(ErrorWindowsTest, TheErrorWindowButtonsOpenTheViewerAndTheLog) {
  HubHoldsOutlook();
  WriteBytes(AppFolder() / "Error.log", "Earlier report\r\n");
  bool topmostAfterDetails = true;
  std::string detailsText, logText;
  user->When("Quillory Error", forms::WindowKind::Form)
      .Press("View Details")
      .Do([&](forms::UserTarget&) { topmostAfterDetails = Topmost(frmError::Instance()->hWnd()); })
      .Press("View Error Log")
      .Press("Close");
  user->When("Quillory Error Details", forms::WindowKind::Form)
      .Do([&](forms::UserTarget&) { detailsText = frmShowError::Instance()->txtError.Text(); })
      .Close();
  user->When("Quillory Error Log", forms::WindowKind::Form)
      .Do([&](forms::UserTarget&) { logText = frmShowError::Instance()->txtError.Text(); })
      .Close();

  Fail(ERR_GENERAL, "Shown in the viewer");

  EXPECT_TRUE(user->Unused().empty()) << user->Unused().front();
  EXPECT_FALSE(topmostAfterDetails);
  EXPECT_THAT(detailsText, HasSubstr("Error: Shown in the viewer"));
  EXPECT_THAT(detailsText, HasSubstr("    Call Stack: Test.Procedure(sArg='x')"));
  EXPECT_THAT(logText, HasSubstr("Earlier report\r\n"));
  EXPECT_THAT(logText, HasSubstr("Error: Shown in the viewer")) << "the log holds the report just handled";
  EXPECT_FALSE(frmShowError::Exists()) << "closing the viewer ends it";
}

TEST_F(ErrorWindowsTest, WithoutAnErrorLogViewErrorLogShowsTheDetails) {
  Record("Not logged yet");
  std::shared_ptr<frmError> f = LoadedErrorWindow();
  f->cmdViewLog_Click();
  const std::shared_ptr<frmShowError> v = frmShowError::Instance();
  EXPECT_TRUE(v->Visible());
  EXPECT_EQ(v->Caption(), "Quillory Error Details");
  EXPECT_EQ(v->txtError.Text(), HuntERR31::ErrReport());
}

TEST_F(ErrorWindowsTest, TheLinkOpensTheHelpPageWithHtmlHelpByItsPath) {
  const fs::path windows = root / "Machine" / "Windows";
  fs::create_directories(windows);
  fs::copy_file("/bin/true", windows / "hh.exe");
  machine->system().SetEnvironmentVariable("SystemRoot", windows.string());
  Record("Help");
  std::shared_ptr<frmError> f = LoadedErrorWindow();
  ASSERT_TRUE(Topmost(f->hWnd()));

  f->lblMistakes_Click();

  ASSERT_EQ(machine->processes().Started().size(), 1u);
  const platform::StartedProcess& started = machine->processes().Started().front();
  EXPECT_EQ(started.program, windows / "hh.exe");
  EXPECT_EQ(started.arguments,
            (std::vector<std::string>{(windows / "hh.exe").string(), (AppFolder() / "Quillory.chm").string() +
                                                                         "::/html\\We Pay for Our Mistakes.htm"}));
  EXPECT_FALSE(Topmost(f->hWnd()));
  EXPECT_FALSE(fs::exists(AppFolder() / "Error.log"));
}

TEST_F(ErrorWindowsTest, AHelpPageThatCannotOpenIsLoggedAndTheWindowStays) {
  machine->system().SetEnvironmentVariable("SystemRoot", (root / "Machine" / "NoWindows").string());
  Record("Help");
  std::shared_ptr<frmError> f = LoadedErrorWindow();
  f->lblMistakes_Click();
  const std::string log = Log();
  EXPECT_THAT(log, HasSubstr("Error: File not found"));
  EXPECT_THAT(log, HasSubstr("Error: Error opening Help file"));
  EXPECT_THAT(log, HasSubstr("    Call Stack: frmError.lblMistakes_Click()"));
  EXPECT_TRUE(f->IsLoaded());
}

TEST_F(ErrorWindowsTest, EmailSupportSendsTheMailAfterTheUsersConfirmation) {
  HubHoldsOutlook();
  int sends = 0;
  platform::Connection c = app->events.ItemSend.Connect([&](outlook::ItemPtr item, bool&) {
    ++sends;
    EXPECT_EQ(item->Body(), "This error report was sent from the Quillory Error Dialog.");
  });
  user->When("Quillory Error", forms::WindowKind::Form).Press("Email Support").Press("Close");
  DialogWill("when messagebox \"Email Support\" answer ok");
  DialogWill("when messagebox \"Email Sent\" answer ok");
  Fail(ERR_GENERAL, "Mail it");
  EXPECT_EQ(sends, 1);
  EXPECT_EQ(DialogScriptLeft(), "");
}

// A failure of the window's own load is handed to the handler (already
// busy with the error the window was to show) and the window closes unseen.
TEST_F(ErrorWindowsTest, AFailedLoadClosesTheErrorWindowUnseen) {
  HubHoldsOutlook();
  struct FailingFont : hooks::AddInView {
    forms::Font WindowsFont() override { throw platform::ComError(380, "Invalid property value"); }
  };
  views::Register<hooks::AddInView>(std::make_unique<FailingFont>());
  user->WhenMessageBox("Error").Containing("Invalid property value").Answer(platform::IDOK);
  user->WhenMessageBox("Quillory Critical Error").Containing("recursive error").Answer(platform::IDOK);
  Fail(ERR_GENERAL, "Shown nowhere");
  EXPECT_TRUE(user->Unused().empty());
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Error", "Quillory Critical Error"}));
  EXPECT_FALSE(frmError::Instance()->IsLoaded());
  EXPECT_FALSE(P().handler.busy);
}

TEST_F(ErrorWindowsTest, SystemInfoThatCannotStartIsReportedAsUnavailable) {
  Record("Where is System Information?");
  std::shared_ptr<frmError> f = LoadedErrorWindow();
  DialogWill("when messagebox \"Quillory\" containing \"System Information Is unavailable at this time.\" answer ok");
  f->cmdSysInfo_Click();
  EXPECT_EQ(DialogScriptLeft(), "");
  EXPECT_TRUE(f->IsLoaded());
  EXPECT_TRUE(Topmost(f->hWnd())) << "System Information leaves the window topmost";
}

// --- The report viewer -----------------------------------------------------------------

TEST_F(ErrorWindowsTest, TheViewerReplacesItsTextAndFillsItsClientArea) {
  std::shared_ptr<frmShowError> v = frmShowError::Instance();
  v->ErrorReport("First", "one");
  v->ErrorReport("Second", "two");
  EXPECT_EQ(forms::LoadedForms(*machine).size(), 1u);
  EXPECT_EQ(v->Caption(), "Second");
  EXPECT_EQ(v->txtError.Text(), "two");
  EXPECT_TRUE(v->Visible());
  EXPECT_TRUE(v->txtError.Locked());
  EXPECT_EQ(v->Width(), 12270);

  v->Move(v->Left(), v->Top(), 600, 600);
  EXPECT_EQ(v->txtError.Width(), v->ScaleWidth());
  EXPECT_EQ(v->txtError.Height(), v->ScaleHeight());
  EXPECT_EQ(v->txtError.Left(), 0);
  EXPECT_EQ(v->txtError.ScrollBars(), 2);

  // Closed, the next use is a new window; an empty caption is the readme's.
  v->Unload();
  EXPECT_FALSE(frmShowError::Exists());
  frmShowError::Instance()->ErrorReport("", "readme");
  EXPECT_EQ(frmShowError::Instance()->Caption(), "Quillory for Outlook Readme");
  EXPECT_NE(frmShowError::Instance().get(), v.get());
}

// --- The prompt window ------------------------------------------------------------------

TEST_F(ErrorWindowsTest, ThePromptLaysItselfOutAroundItsMessage) {
  struct Case {
    const char* name;
    bool aero;
    std::int32_t type;
    std::string message;
    std::string remind;
    double inner, frameHeight, messageTop, okLeft, okTop, cancelLeft, innerHeight;
    bool cancelVisible;
  };
  const std::vector<Case> cases = {
      // A short line: a 4000 twips message area, centred in the band.
      {"short", false, 0, "Continue?", "", 5500, 945, 487, 1363, 1125, 2818, 1695, true},
      {"short, Aero", true, 0, "Continue?", "", 5500, 1200, 487, 2575, 1380, 4030, 1950, true},
      {"check box, Aero", true, 0, "Continue?", "Do not display this message again.", 5500, 1200, 487, 1363, 1380, 2818,
       2232, true},
      // A long line widens the window without limit (633 pixels).
      {"long line", false, 0, std::string(60, 'W'), "", 9495 + 1500, 945, 487, 4110, 1125, 5565, 1695, true},
      // Modes 4 and 5 wrap at 5500 twips (8 words a line): OK alone, where
      // the second button would be with Aero, else centred.
      {"summary, Aero", true, 4, Words(30, "WWWW"), "", 7000, 1560, 300, 5530, 1740, 5530, 2310, false},
      {"summary", false, 5, Words(30, "WWWW"), "", 7000, 1230, 300, 2840, 1410, 3840, 1980, false},
  };
  // The window itself has whole pixels (15 twips) once it is placed.
  auto pixels = [](double twips) { return 15.0 * static_cast<int>(twips / 15.0 + 0.5); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Aero(c.aero);
    std::shared_ptr<frmMessage> m = Prompt(c.type, c.message, c.remind);
    m->Load();
    EXPECT_EQ(m->ScaleWidth(), pixels(c.inner));
    EXPECT_EQ(m->pbFrame.Width(), c.inner);
    EXPECT_EQ(m->pbFrame.Height(), c.frameHeight);
    EXPECT_EQ(m->lblMessage.Top(), c.messageTop);
    EXPECT_EQ(m->cmdOK.Left(), c.okLeft);
    EXPECT_EQ(m->cmdOK.Top(), c.okTop);
    EXPECT_EQ(m->cmdCancel.Top(), c.okTop);
    EXPECT_EQ(m->cmdCancel.Left(), c.cancelLeft);
    EXPECT_EQ(m->ScaleHeight(), pixels(c.innerHeight));
    EXPECT_EQ(m->cmdCancel.Visible(), c.cancelVisible);
    EXPECT_EQ(m->chkRemind.Visible(), !c.remind.empty());
    EXPECT_EQ(m->txtRemind.Visible(), !c.remind.empty());
    if (!c.remind.empty()) {
      EXPECT_EQ(m->txtRemind.Caption(), c.remind);
    }
    EXPECT_EQ(m->pbFrame.BackColor(), c.aero ? forms::vbWhite : m->BackColor());
    EXPECT_TRUE(m->Loaded());
    EXPECT_TRUE(Topmost(m->hWnd()));
    m->Unload();
  }
}

TEST_F(ErrorWindowsTest, ThePromptsIconSoundAndButtonsFollowItsMembers) {
  struct Case {
    std::int32_t style;
    std::int32_t icon;
    std::vector<std::uint32_t> sounds;
  };
  for (const Case& c : std::vector<Case>{{0, 32516, {64}}, {1, 32515, {48}}, {2, 32513, {16}}, {7, 0, {}}}) {
    SCOPED_TRACE(c.style);
    const std::size_t before = errorwindows::SoundsPlayed().size();
    std::shared_ptr<frmMessage> m = Prompt(0, "Styled");
    m->MsgStyle(c.style);
    m->Load();
    EXPECT_EQ(m->MessageIcon(), c.icon);
    EXPECT_EQ(std::vector<std::uint32_t>(errorwindows::SoundsPlayed().begin() + static_cast<long>(before),
                                         errorwindows::SoundsPlayed().end()),
              c.sounds);
    EXPECT_EQ(m->imgIcon.Icon() != nullptr, c.icon != 0);
    m->Unload();
  }

  // Given an owner, the prompt is centred on it.
  platform::WindowSpec spec;
  spec.className = "rctrl_renwnd32";
  spec.text = "Inbox - Outlook";
  spec.rect = {100, 80, 700, 580};
  const platform::HWND owner = W().CreateWindowEx(spec);
  std::shared_ptr<frmMessage> m = Prompt(0, "Centred on its owner");
  m->hWndOwner(owner);
  m->Load();
  platform::RECT r{};
  ASSERT_TRUE(W().GetWindowRect(m->hWnd(), r));
  EXPECT_NEAR((r.left + r.right) / 2.0, 400, 1.0);
  EXPECT_NEAR((r.top + r.bottom) / 2.0, 330, 1.0);
  EXPECT_TRUE(Topmost(m->hWnd()));
  m->Unload();

  m = Prompt(3, "Help?");
  m->Canceled(false);
  m->cmdOkDefault(false);
  m->Load();
  EXPECT_EQ(m->cmdCancel.Caption(), "&Help");
  EXPECT_TRUE(m->cmdCancel.Default());
  m->Unload();
  m = Prompt(0, "Cancel?");
  m->Canceled(true);
  m->Load();
  EXPECT_EQ(m->cmdCancel.Caption(), "&Cancel");
  EXPECT_TRUE(m->cmdOK.Default());
  EXPECT_FALSE(m->Canceled()) << "reset once the window is laid out";
  m->Unload();
}

// The close box counts as the second button in Cancel mode and as OK in
// Send Email mode; the caller reads the answer while the window is hidden,
// and closing resets every member.
TEST_F(ErrorWindowsTest, ThePromptsCloseBoxAndTheAnswerItLeaves) {
  for (bool cancelMode : {true, false}) {
    SCOPED_TRACE(cancelMode ? "Cancel mode" : "Send Email mode");
    std::shared_ptr<frmMessage> m = Prompt(0, "Close me", "Do not display this message again.");
    m->Canceled(cancelMode);
    m->Key("AskAgain");
    user->When("Quillory Test", forms::WindowKind::Form).Tick("chkRemind").Close();
    m->Show(forms::vbModal);
    EXPECT_TRUE(m->IsLoaded());
    EXPECT_FALSE(m->Visible());
    EXPECT_EQ(m->Canceled(), cancelMode);
    EXPECT_EQ(m->chkRemind.Value(), forms::vbChecked);
    m->Unload();
    EXPECT_FALSE(m->Canceled());
    EXPECT_FALSE(m->Loaded());
    EXPECT_EQ(m->Key(), "");
  }
}

TEST_F(ErrorWindowsTest, TheErrorLogOfferSendsTheLogAndKeepsTheAnswers) {
  HubHoldsOutlook();
  int sends = 0;
  platform::Connection c = app->events.ItemSend.Connect([&](outlook::ItemPtr, bool&) { ++sends; });

  // OK with the box ticked: sent, told, and never asked again.
  std::shared_ptr<frmMessage> m = Prompt(1, "Send the error log?", "Accept this response for all future errors.");
  m->Canceled(true);
  user->When("Quillory Test", forms::WindowKind::Form).Tick("chkRemind").Press("&OK");
  DialogWill("when messagebox \"Email Sent\" containing \"The email has been sent.\" answer ok");
  m->Show(forms::vbModeless);
  W().DoEvents();
  EXPECT_EQ(sends, 1);
  EXPECT_EQ(DialogScriptLeft(), "");
  EXPECT_EQ(Setting("Settings", "AutoSendEmail"), "True");
  EXPECT_FALSE(m->IsLoaded()) << "the offer closes itself";

  // Cancel with the box ticked: the check of the log stops.
  m = Prompt(1, "Send the error log?", "Accept this response for all future errors.");
  m->Canceled(true);
  user->When("Quillory Test", forms::WindowKind::Form).Tick("chkRemind").Press("&Cancel");
  m->Show(forms::vbModeless);
  W().DoEvents();
  EXPECT_EQ(Setting("Settings", "CheckErrorLog"), "False");
  EXPECT_EQ(sends, 1);
  EXPECT_FALSE(m->IsLoaded());

  // OK, but the mail fails: the user is told it was not sent.
  app->faults.Fail("CreateItem", 287, "Application-defined or object-defined error");
  m = Prompt(1, "Send the error log?", "Accept this response for all future errors.");
  m->Canceled(true);
  user->When("Quillory Test", forms::WindowKind::Form).Press("&OK");
  DialogWill("when messagebox \"Email Not Sent\" containing \"The email could not be sent.\" answer ok");
  m->Show(forms::vbModeless);
  W().DoEvents();
  EXPECT_EQ(DialogScriptLeft(), "");
  EXPECT_FALSE(m->IsLoaded());
}

TEST_F(ErrorWindowsTest, TheOutlookUpdateOfferRunsOutlooksUpdateCommand) {
  HubHoldsOutlook();
  const outlook::ExplorerPtr explorer = app->ActiveExplorer();
  ASSERT_TRUE(explorer);
  auto updates = [&] {
    int n = 0;
    for (const auto& e : app->CommandBarSystem()->Executions()) n += e.id == 9340;
    return n;
  };

  std::shared_ptr<frmMessage> m = Prompt(2, "Update Outlook?", "Do not ask this again.");
  m->Canceled(true);
  user->When("Quillory Test", forms::WindowKind::Form).Press("&OK");
  m->Show(forms::vbModeless);
  W().DoEvents();
  EXPECT_EQ(updates(), 1);
  EXPECT_EQ(Setting("Settings", "CheckOLVersion"), "(none)") << "not ticked: keep asking";

  // Ticked, the second button only stores the answer.
  m = Prompt(2, "Update Outlook?", "Do not ask this again.");
  m->Canceled(true);
  user->When("Quillory Test", forms::WindowKind::Form).Tick("chkRemind").Press("&Cancel");
  m->Show(forms::vbModeless);
  W().DoEvents();
  EXPECT_EQ(updates(), 1);
  EXPECT_EQ(Setting("Settings", "CheckOLVersion"), "False");

  // Without a main window the user is told that the page did not open.
  HubHoldsOutlook(false);
  m = Prompt(2, "Update Outlook?", "Do not ask this again.");
  user->When("Quillory Test", forms::WindowKind::Form).Press("&OK");
  DialogWill("when messagebox \"Quillory\" containing \"the Microsoft update web page failed to launch.\" answer ok");
  m->Show(forms::vbModeless);
  W().DoEvents();
  EXPECT_EQ(DialogScriptLeft(), "");
  EXPECT_FALSE(m->IsLoaded());
}

}  // namespace
}  // namespace qy::test
