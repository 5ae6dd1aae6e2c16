// The central error handler: its reaction to each error number (logged or
// not, what the user sees, the time stamps, the disconnection), the states
// of Outlook it meets, and its re-entry from the nested loop of a window it
// shows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "core/frmError.h"
#include "core/frmMessage.h"
#include "core/mActions.h"
#include "core/mShared.h"
#include "platform/win/Windows.h"
#include "tests/core/ErrorUiFixture.h"
#include "tests/core/OutlookVersions.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class ErrorHandlerTest : public ErrorUiTest {
protected:
  std::string Now() { return vb::GeneralDate(vb::Now()); }
  std::string SettingsFileText() { return text::FromUtf16(Utf16(ReadBytes(G().gsSettingsFileName))); }
  static std::u16string Utf16(const std::string& bytes) {
    std::u16string out;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
      out.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    return out;
  }
};

// What the handler does with each number once the event hub holds Outlook
// and a main window is open.
enum class Shows { Nothing, ErrorWindow, Prompt, DirectBox, DialogBox, DisconnectNotice };
struct NumberCase {
  std::int32_t number;
  const char* name;  // of the number
  bool logged;
  const char* stamp;  // nullptr: none
  Shows shows;
  const char* caption;   // of the window or box
  const char* contains;  // a text it shows
  bool disconnects;
};
const NumberCase kNumberCases[] = {
    {VBERR_OUT_OF_MEMORY, "7", true, "ErrorSaveOnlyTime", Shows::Prompt, "Quillory Critical Error",
     "unexplained 'Out of Memory' error.", false},
    {VBERR_NOT_CREATABLE, "429", true, nullptr, Shows::DirectBox, "Quillory Critical Error",
     "Quillory is not installed correctly.", false},
    {VBERR_AUTOMATION, "440", true, "ErrorSaveOnlyTime", Shows::Prompt, "Quillory Critical Error",
     "unexplained 'Automation Error'.", false},
    {ERR_APP_WARNING, "ERR_APP_WARNING", false, nullptr, Shows::DialogBox, "Quillory Warning", "Something went wrong",
     false},
    {ERR_APP_MESSAGE, "ERR_APP_MESSAGE", false, nullptr, Shows::DialogBox, "Quillory Message", "Something went wrong",
     false},
    {ERR_CANCEL, "ERR_CANCEL", false, nullptr, Shows::Nothing, nullptr, nullptr, false},
    {static_cast<std::int32_t>(0x80041200u), "ApplicationRange", false, nullptr, Shows::Nothing, nullptr, nullptr,
     false},
    {ERR_GENERAL, "ERR_GENERAL", true, "ErrorGeneralTime", Shows::ErrorWindow, "Quillory Error", nullptr, false},
    {ERR_MESSAGE, "ERR_MESSAGE", true, nullptr, Shows::DialogBox, "Quillory Critical Error", "Please restart.", false},
    {ERR_MESSAGE_DIALOG, "ERR_MESSAGE_DIALOG", true, "ErrorSaveOnlyTime", Shows::Prompt, "Quillory Critical Error",
     "Please restart.", false},
    {ERR_MESSAGE_EMAIL, "ERR_MESSAGE_EMAIL", false, nullptr, Shows::Prompt, "Quillory Critical Error",
     "Please restart.", false},
    {ERR_MENU_LOAD, "ERR_MENU_LOAD", true, nullptr, Shows::Nothing, nullptr, nullptr, false},
    {ERR_SAVE_ONLY, "ERR_SAVE_ONLY", true, "ErrorSaveOnlyTime", Shows::Nothing, nullptr, nullptr, false},
    {ERR_VALIDATION, "ERR_VALIDATION", true, nullptr, Shows::DialogBox, "Quillory Warning", "Please restart.", false},
    {ERR_INFORMATION, "ERR_INFORMATION", true, nullptr, Shows::DialogBox, "Quillory Message", "Please restart.", false},
    {ERR_DISASTER, "ERR_DISASTER", true, nullptr, Shows::DisconnectNotice, "Email Support",
     "I am sorry that you have chosen to disconnect Quillory for Outlook.", true},
    {VBERR_FILE_NOT_FOUND, "53", true, "ErrorGeneralTime", Shows::ErrorWindow, "Quillory Error", nullptr, false},
};
using ErrorHandlerNumberTest = PerParam<ErrorHandlerTest, NumberCase>;
INSTANTIATE_TEST_SUITE_P(Numbers, ErrorHandlerNumberTest, ::testing::ValuesIn(kNumberCases), CaseName<NumberCase>);

TEST_P(ErrorHandlerNumberTest, ReactsToEachNumberAsItsTableSays) {
  const NumberCase& c = GetParam();
  HubHoldsOutlook();
  switch (c.shows) {
    case Shows::ErrorWindow:
      user->When(c.caption, forms::WindowKind::Form).Press("Close");
      break;
    case Shows::Prompt:
    case Shows::DisconnectNotice:
      user->When(c.caption, forms::WindowKind::Form).Containing(c.contains).Press("&OK");
      break;
    case Shows::DirectBox:
      user->WhenMessageBox(c.caption).Containing(c.contains).Answer(platform::IDOK);
      break;
    case Shows::DialogBox:
      DialogWill(std::string("when messagebox \"") + c.caption + "\" containing \"" + c.contains + "\" answer ok");
      break;
    case Shows::Nothing:
      break;
  }

  Fail(c.number, "Something went wrong", "Please restart.");

  const auto logged = HasSubstr("Error: Something went wrong");
  if (c.logged) {
    EXPECT_THAT(Log(), logged);
  } else {
    EXPECT_THAT(Log(), Not(logged));
  }
  for (const char* key : {"ErrorGeneralTime", "ErrorSaveOnlyTime"}) {
    const bool stamped = c.stamp && std::string(c.stamp) == key;
    EXPECT_EQ(Setting("Errors", key), stamped ? Now() : "(none)") << key;
    if (stamped) {
      EXPECT_THAT(SettingsFileText(), HasSubstr(key)) << "the stamp is saved";
    }
  }
  EXPECT_TRUE(user->Unused().empty()) << user->Unused().front();
  EXPECT_TRUE(Unanswered().empty()) << Unanswered().front();
  EXPECT_EQ(DialogScriptLeft(), "");
  const std::size_t shownHere = c.shows == Shows::Nothing || c.shows == Shows::DialogBox ? 0 : 1;
  EXPECT_EQ(user->Windows().size(), shownHere);
  EXPECT_EQ(DialogRuns(), c.shows == Shows::DialogBox ? 1u : 0u);
  EXPECT_EQ(AddInConnected(), !c.disconnects);
  EXPECT_EQ(G().gbDisconnect, c.disconnects);
  EXPECT_FALSE(P().handler.busy);
  EXPECT_EQ(P().handler.handledNumber, c.number);
  EXPECT_FALSE(frmMessage::Exists() && frmMessage::Instance()->IsLoaded()) << "the prompt is closed";
}

// During connection and start-up (before the hub holds Outlook) every
// recorded number but ERR_SAVE_ONLY gets the error window and a stamp, even
// one that would otherwise show a message.
struct StartUpCase {
  const char* name;
  std::int32_t number;
};
const StartUpCase kStartUpCases[] = {{"ERR_GENERAL", ERR_GENERAL},
                                     {"ERR_MESSAGE", ERR_MESSAGE},
                                     {"ERR_VALIDATION", ERR_VALIDATION},
                                     {"VBERR_AUTOMATION", VBERR_AUTOMATION}};
using ErrorHandlerStartUpTest = PerParam<ErrorHandlerTest, StartUpCase>;
INSTANTIATE_TEST_SUITE_P(Numbers, ErrorHandlerStartUpTest, ::testing::ValuesIn(kStartUpCases), CaseName<StartUpCase>);

TEST_P(ErrorHandlerStartUpTest, BeforeTheHubHoldsOutlookTheErrorWindowShowsEvenForMessageNumbers) {
  const std::int32_t number = GetParam().number;
  user->When("Quillory Error", forms::WindowKind::Form).Press("Close");
  Fail(number, "Start-up failed", "Please restart.");
  EXPECT_THAT(Log(), HasSubstr("Error: Start-up failed"));
  EXPECT_EQ(Setting("Errors", "ErrorGeneralTime"), Now());
  EXPECT_EQ(Captions(), std::vector<std::string>{"Quillory Error"});
  EXPECT_EQ(DialogRuns(), 0u);
}

// ERR_SAVE_ONLY is the exception: logged only, no stamp, no window.
TEST_F(ErrorHandlerTest, BeforeTheHubHoldsOutlookSaveOnlyIsOnlyLogged) {
  Fail(ERR_SAVE_ONLY, "Logged only");
  EXPECT_THAT(Log(), HasSubstr("Error: Logged only"));
  EXPECT_EQ(Setting("Errors", "ErrorSaveOnlyTime"), "(none)");
  EXPECT_TRUE(user->Windows().empty());
}

// The handler saves the settings after each recorded error. When that save
// fails (a full disk) it is logged too, the file and its backup copy stay
// whole, and the error the handler goes on with is the one it handles.
TEST_F(ErrorHandlerTest, AFailedSaveOfTheSettingsIsLoggedAndSpoilsNoFile) {
  HubHoldsOutlook();
  Fail(ERR_SAVE_ONLY, "First");
  Fail(ERR_SAVE_ONLY, "Second");
  const std::filesystem::path file = G().gsSettingsFileName;
  const std::filesystem::path bak = file.parent_path() / "Backup" / "Settings.xml";
  const std::string saved = ReadBytes(file);
  ASSERT_FALSE(saved.empty());

  machine->files().FailWrites(file, std::errc::no_space_on_device, 100);
  Fail(ERR_SAVE_ONLY, "Third");
  Fail(ERR_SAVE_ONLY, "Fourth");
  EXPECT_EQ(ReadBytes(file), saved);
  EXPECT_EQ(ReadBytes(bak), saved);
  const std::string log = Log();
  std::size_t saves = 0;
  for (std::size_t at = log.find("Call Stack: mFiles.SaveIndentedDoc("); at != std::string::npos;
       at = log.find("Call Stack: mFiles.SaveIndentedDoc(", at + 1))
    ++saves;
  EXPECT_EQ(saves, 2u) << log;
  EXPECT_THAT(log, HasSubstr("Error: Fourth"));
  EXPECT_THAT(HuntERR31::ErrReport(), HasSubstr("Error: Fourth"));
  EXPECT_THAT(HuntERR31::ErrReport(), Not(HasSubstr("mFiles.SaveIndentedDoc")));
  machine->files().HealWrites();
}

TEST_F(ErrorHandlerTest, WithNoOutlookWindowOpenTheErrorIsOnlyLogged) {
  HubHoldsOutlook(false);
  Fail(ERR_GENERAL, "No window");
  Fail(ERR_VALIDATION, "No window either", "Check it.");
  EXPECT_THAT(Log(), HasSubstr("Error: No window \r\n"));
  EXPECT_THAT(Log(), HasSubstr("Error: No window either"));
  EXPECT_EQ(Setting("Errors", "ErrorGeneralTime"), "(none)");
  EXPECT_TRUE(user->Windows().empty());
  EXPECT_EQ(DialogRuns(), 0u);
}

TEST_F(ErrorHandlerTest, AfterTheHubReleasedOutlookTheErrorEndsSilently) {
  HubHoldsOutlook();
  mShared::SaveRegSetting("Progress Bar", "Value", "40");
  G().golApp.reset();
  Fail(ERR_GENERAL, "At shut-down");
  EXPECT_EQ(HuntERR31::Pending().number, 0);
  EXPECT_FALSE(std::filesystem::exists(AppFolder() / "Error.log"));
  EXPECT_TRUE(user->Windows().empty());
  EXPECT_EQ(mShared::GetRegSetting("Progress Bar", "Value", "").Text(), "40");
}

TEST_F(ErrorHandlerTest, AFailureWhileAReportHeaderIsBuiltReturnsAtOnce) {
  HubHoldsOutlook();
  mShared::SaveRegSetting("Progress Bar", "Value", "40");
  P().err.building = true;
  HuntERR31::ErrNumber(ERR_GENERAL);
  mActions::HandleError();
  P().err.building = false;
  EXPECT_EQ(mShared::GetRegSetting("Progress Bar", "Value", "").Text(), "40");
  EXPECT_FALSE(P().handler.busy);
  EXPECT_TRUE(user->Windows().empty());
}

// Only ERR_SAVE_ONLY leaves an open progress window alone; every other
// number (the expected ERR_CANCEL too) closes it.
TEST_F(ErrorHandlerTest, EveryNumberButSaveOnlyClosesTheProgressWindow) {
  HubHoldsOutlook();
  for (auto [number, closes] :
       {std::pair{ERR_SAVE_ONLY, false}, std::pair{ERR_CANCEL, true}, std::pair{ERR_MENU_LOAD, true}}) {
    SCOPED_TRACE(number);
    mShared::SaveRegSetting("Progress Bar", "Value", "40");
    G().gbProgressBar = true;
    Fail(number);
    EXPECT_EQ(mShared::GetRegSetting("Progress Bar", "Value", "").Text(), closes ? "-2" : "40");
    EXPECT_EQ(G().gbProgressBar, !closes);
  }
}

TEST_F(ErrorHandlerTest, CancelWithDisconnectShowsTheNoticeAndDisconnects) {
  HubHoldsOutlook();
  G().gbDisconnect = true;
  user->When("Email Support", forms::WindowKind::Form).Press("&OK");
  Fail(ERR_CANCEL, "Disconnected by the user");
  EXPECT_FALSE(AddInConnected());
  EXPECT_FALSE(std::filesystem::exists(AppFolder() / "Error.log"));
  EXPECT_EQ(Captions(), std::vector<std::string>{"Email Support"});
}

// The trace line of a handled error, written while diagnostics are on.
TEST_F(ErrorHandlerTest, DiagnosticsTraceTheHandledError) {
  HubHoldsOutlook();
  G().gbDiagnostics = true;
  Fail(ERR_SAVE_ONLY, "Traced");
  const std::string trace = ReadAnsi(AppFolder() / "DebugCurrent.log");
  EXPECT_THAT(trace, HasSubstr(", Source: mActions.HandleError Method:Test.Procedure Description:Error: Traced"));
}

// The Menu Builder gets its window back after a failed menus load.
TEST_F(ErrorHandlerTest, MenuLoadFailureGivesTheMenuBuilderItsWindowBack) {
  HubHoldsOutlook();
  platform::Windows& w = machine->windows();
  platform::WindowSpec spec;
  spec.className = "ThunderFormDC";
  spec.text = "Menu Builder";
  spec.rect = {10, 10, 500, 400};
  spec.visible = true;
  const platform::HWND hReport = w.CreateWindowEx(spec);
  w.SetWindowPos(hReport, platform::HWND_TOPMOST, 0, 0, 0, 0, platform::SWP_NOMOVE | platform::SWP_NOSIZE);
  int enabled = 0;
  struct Report : hooks::MenuBuilderView {
    int& enabled;
    platform::HWND hReport;
    Report(int& n, platform::HWND h) : enabled(n), hReport(h) {}
    bool Loaded() override { return true; }
    platform::HWND EnableWindow() override {
      ++enabled;
      return hReport;
    }
  };
  views::Register<hooks::MenuBuilderView>(std::make_unique<Report>(enabled, hReport));
  Fail(ERR_MENU_LOAD, "The menus could not be loaded");
  EXPECT_EQ(enabled, 1);
  EXPECT_EQ(w.GetWindowLong(hReport, platform::GWL_EXSTYLE) & platform::WS_EX_TOPMOST, 0);
  EXPECT_TRUE(user->Windows().empty());
}

TEST_F(ErrorHandlerTest, TheUndoAndRedoRefreshRunsUnlessItIsWhatFailed) {
  HubHoldsOutlook();
  int refreshed = 0;
  struct UndoRedo : hooks::AddInView {
    int& refreshed;
    explicit UndoRedo(int& n) : refreshed(n) {}
    void EnableUndoRedoButtons() override { ++refreshed; }
  };
  views::Register<hooks::AddInView>(std::make_unique<UndoRedo>(refreshed));
  Fail(ERR_SAVE_ONLY);
  Fail(ERR_CANCEL);
  EXPECT_EQ(refreshed, 2);
  for (const char* method :
       {"mSpecialDocs.EnableUndoRedoButtons", "mSpecialDocs.GetUndoElement", "WindowLock.LockComboBar"}) {
    TopLevel({method}, [] { Raise(ERR_SAVE_ONLY, "Refresh failed"); });
    EXPECT_EQ(refreshed, 2) << method;
  }
}

// The short boxes of a call that arrives while another is still busy, by
// the number the busy call handles; the busy call keeps its flag and
// number, and the second error is neither logged nor shown otherwise.
struct ReentryCase {
  const char* name;  // of the handled number
  std::int32_t handled;
  std::vector<std::pair<std::string, std::string>> boxes;  // caption, a text it holds
};
const std::vector<ReentryCase> kReentryCases = {
    {"VBERR_OUT_OF_MEMORY",
     VBERR_OUT_OF_MEMORY,
     {{"Quillory Critical Error", "Quillory experienced an unexplained 'Out of Memory' error.\r\n"}}},
    {"VBERR_AUTOMATION",
     VBERR_AUTOMATION,
     {{"Quillory Critical Error", "Quillory experienced an unexplained 'Automation Error'.\r\n"}}},
    {"ERR_MESSAGE_DIALOG",
     ERR_MESSAGE_DIALOG,
     {{"Quillory Critical Error", "Second message\r\n\r\nFinally, if the problem continues"}}},
    {"ERR_DISASTER",
     ERR_DISASTER,
     {{"Quillory Critical Error", "I am sorry that you have chosen to disconnect Quillory."}}},
    {"ERR_GENERAL",
     ERR_GENERAL,
     {{"Error", "Error: Second failure \r\n"}, {"Quillory Critical Error", "experienced a recursive error."}}},
};
using ErrorHandlerReentryTest = PerParam<ErrorHandlerTest, ReentryCase>;
INSTANTIATE_TEST_SUITE_P(Numbers, ErrorHandlerReentryTest, ::testing::ValuesIn(kReentryCases), CaseName<ReentryCase>);

TEST_P(ErrorHandlerReentryTest, ReentryShowsTheShortBoxOfTheHandledNumber) {
  const ReentryCase& c = GetParam();
  HubHoldsOutlook();
  P().handler.busy = true;
  P().handler.handledNumber = c.handled;
  Fail(ERR_MESSAGE_DIALOG, "Second failure", "Second message");
  const std::vector<platform::ShownMessageBox> boxes = Boxes();
  ASSERT_EQ(boxes.size(), c.boxes.size());
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_EQ(boxes[i].caption, c.boxes[i].first);
    EXPECT_THAT(boxes[i].text, HasSubstr(c.boxes[i].second)) << boxes[i].text;
  }
  EXPECT_EQ(boxes.back().style, c.handled == ERR_GENERAL && boxes.size() == 1 ? 0u : platform::MB_ICONSTOP);
  EXPECT_THAT(boxes.back().text, HasSubstr("help@mail.tarnwick.example with a description of the problem."));
  EXPECT_TRUE(P().handler.busy) << "the busy call keeps its flag";
  EXPECT_EQ(P().handler.handledNumber, c.handled);
  EXPECT_FALSE(std::filesystem::exists(AppFolder() / "Error.log"));
  EXPECT_EQ(DialogRuns(), 0u);
}

// A timer fires in the nested loop of the error window and fails: the
// handler, still busy with the first error, shows its short boxes; the
// first call then finishes normally and ends idle.
TEST_F(ErrorHandlerTest, AFailureInTheNestedLoopOfTheErrorWindowReentersTheHandler) {
  HubHoldsOutlook();
  platform::Windows& w = machine->windows();
  bool busyAfterSecond = false;
  std::uintptr_t timer = 0;
  timer = w.SetTimer(0, 0, 100, [&](platform::HWND, std::uint32_t, std::uintptr_t, std::uint32_t) {
    w.KillTimer(0, timer);
    TopLevel({"Test.Timer_Timer"}, [] { Raise(ERR_SAVE_ONLY, "Timer failure"); });
    busyAfterSecond = P().handler.busy;
  });
  user->When("Quillory Error", forms::WindowKind::Form).Wait(500).Press("Close");
  user->WhenMessageBox("Error").Answer(platform::IDOK);
  user->WhenMessageBox("Quillory Critical Error").Containing("recursive error").Answer(platform::IDOK);

  Fail(ERR_GENERAL, "First failure");

  EXPECT_TRUE(busyAfterSecond);
  EXPECT_FALSE(P().handler.busy);
  EXPECT_EQ(P().handler.handledNumber, ERR_GENERAL);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Quillory Error", "Error", "Quillory Critical Error"}));
  EXPECT_THAT(Boxes().front().text, HasSubstr("Error: Timer failure"));
  EXPECT_THAT(Log(), HasSubstr("Error: First failure"));
  EXPECT_THAT(Log(), Not(HasSubstr("Timer failure")));
  EXPECT_EQ(Setting("Errors", "ErrorGeneralTime"), Now());
  EXPECT_FALSE(frmError::Instance()->IsLoaded());

  // The handler is idle again: the next error gets its normal reaction.
  user->When("Quillory Error", forms::WindowKind::Form).Press("Close");
  Fail(ERR_GENERAL, "Third failure");
  EXPECT_EQ(Captions().size(), 4u);
  EXPECT_THAT(Log(), HasSubstr("Error: Third failure"));
}

// The mail prompt logs the report only when the user sends it, and before
// the mail is composed, so that the mail carries it.
TEST_F(ErrorHandlerTest, TheMailPromptLogsTheReportOnlyWhenTheUserSends) {
  HubHoldsOutlook();
  std::vector<std::string> attached;
  platform::Connection sent = app->events.ItemSend.Connect([&](outlook::ItemPtr item, bool&) {
    for (const auto& a : item->HostAttachments().All()) attached.push_back(a->FileName());
  });
  user->When("Quillory Critical Error", forms::WindowKind::Form).Press("&Send Email");
  DialogWill("when messagebox \"Email Sent\" containing \"The email has been sent.\" answer ok");

  Fail(ERR_MESSAGE_EMAIL, "Mail me", "The categories could not be read.");

  EXPECT_EQ(attached, std::vector<std::string>{"Error.log"});
  EXPECT_FALSE(std::filesystem::exists(AppFolder() / "Error.log")) << "a sent log starts afresh";
  EXPECT_EQ(DialogScriptLeft(), "");
  EXPECT_EQ(Setting("Errors", "ErrorSaveOnlyTime"), "(none)");
}

// The mail of a prompt fails: Outlook makes no mail item, or a data file the
// mail carries cannot be saved first. The user is told that the mail did not
// go instead of "The email has been sent.", and the mail's failure is written
// to the error log at once, as the handler's own saves are: no short box of a
// second error, and the error being handled stays the one the handler
// reports.
struct MailFailureCase {
  const char* name;
  std::function<void(outlook::Application&, platform::Machine&)> arrange;
  const char* logged;
};
const std::vector<MailFailureCase> kMailFailureCases = {
    {"NoMailItem",
     [](outlook::Application& app, platform::Machine&) {
       app.faults.Fail("CreateItem", static_cast<std::int32_t>(0x80004005), "Outlook cannot create the item");
     },
     "Outlook cannot create the item"},
    {"FailedSave",
     [](outlook::Application&, platform::Machine& machine) {
       Globals& g = G();
       g.gsCombosFileName = g.gsAppFolder / "Settings" / "ComboBar.xml";
       g.goComboDoc = std::make_shared<XmlDoc>();
       g.goComboDoc->append_child("ComboBars");
       machine.files().FailWrites(g.gsCombosFileName, std::errc::no_space_on_device, 10);
     },
     "Call Stack: mFiles.SaveIndentedDoc(oDoc={DOMDocument}"},
};
using ErrorHandlerMailFailureTest = PerParam<ErrorHandlerTest, MailFailureCase>;
INSTANTIATE_TEST_SUITE_P(Failures, ErrorHandlerMailFailureTest, ::testing::ValuesIn(kMailFailureCases),
                         CaseName<MailFailureCase>);

TEST_P(ErrorHandlerMailFailureTest, AFailedMailFromAPromptIsRecordedAndReportedAsNotSent) {
  HubHoldsOutlook();
  GetParam().arrange(*app, *machine);
  user->When("Quillory Critical Error", forms::WindowKind::Form).Press("&Send Email");
  DialogWill("when messagebox \"Email Not Sent\" containing \"The email could not be sent.\" answer ok");

  Fail(ERR_MESSAGE_DIALOG, "Prompted failure", "Please retry.");

  EXPECT_EQ(DialogScriptLeft(), "");
  EXPECT_EQ(DialogRuns(), 1u) << "no \"Email Sent\" box";
  EXPECT_TRUE(Boxes().empty()) << Boxes().front().text;
  const std::string log = Log();
  EXPECT_THAT(log, HasSubstr("Error: Prompted failure"));
  EXPECT_THAT(log, HasSubstr(GetParam().logged));
  EXPECT_THAT(log, HasSubstr("Call Stack: mActions.SendEmail(objWindow={Nothing}, bDialog=False, "
                             "sSource='Error Handler 3')"));
  EXPECT_THAT(HuntERR31::ErrReport(), HasSubstr("Error: Prompted failure"));
  EXPECT_THAT(HuntERR31::ErrReport(), Not(HasSubstr("mActions.SendEmail")));
  EXPECT_EQ(HuntERR31::ErrNumber(), ERR_MESSAGE_DIALOG);
  EXPECT_FALSE(P().handler.busy);
  EXPECT_EQ(Setting("Errors", "ErrorSaveOnlyTime"), Now());
  EXPECT_EQ(Setting("Errors", "ErrorLogLastSent"), "(none)");
  machine->files().HealWrites();
}

TEST_F(ErrorHandlerTest, DisasterWithSendEmailSendsFirstThenDisconnects) {
  HubHoldsOutlook();
  int sends = 0;
  bool connectedAtSend = false;
  platform::Connection sent = app->events.ItemSend.Connect([&](outlook::ItemPtr item, bool&) {
    ++sends;
    connectedAtSend = AddInConnected();
    EXPECT_EQ(item->Body(), "This error report was sent from the Quillory Error Handler 4.");
  });
  user->When("Email Support", forms::WindowKind::Form).Press("&Send Email");
  DialogWill("when messagebox \"Email Sent\" answer ok");

  Fail(ERR_DISASTER, "Beyond repair");

  EXPECT_EQ(sends, 1);
  EXPECT_TRUE(connectedAtSend);
  EXPECT_FALSE(AddInConnected());
  EXPECT_TRUE(G().gbDisconnect);
  EXPECT_EQ(DialogScriptLeft(), "");
}

}  // namespace
}  // namespace qy::test
