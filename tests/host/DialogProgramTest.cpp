// End-to-end: the add-in's dialog requests across two processes. The add-in's
// side (mTools.DialogBox and the progress functions) runs in the test process
// on a machine kept in a folder; the Dialog program it carries runs as a real
// child process on the same machine and its windows are answered by the
// scripted user through the machine's user-script file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/mShared.h"
#include "core/mTools.h"
#include "platform/Ansi.h"
#include "platform/Machine.h"
#include "platform/Processes.h"
#include "platform/forms/User.h"
#include "platform/win/Windows.h"
#include "resources/Resources.h"
#include "tests/BuildPaths.h"
#include "tests/platform/TempFolder.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Value;

namespace fs = std::filesystem;
using platform::testing::ReadFile;
using platform::testing::TempFolder;
using platform::testing::WriteFile;

constexpr const char* kNoProcessId = "There is no ProcessID to get the process handle";
constexpr const char* kDidNotSucceed = "The shell dialog did not succeed completing the dialog box.";

class DialogProgramTest : public ::testing::Test {
protected:
  void SetUp() override {
    machineFolder_ = folder_.path() / "machine";
    machine_ = platform::Machine::Open(machineFolder_);
    Process& p = Process::Reset(*machine_);
    addIn_ = machineFolder_ / "Program Files" / "Tarnwick" / "Quillory";
    fs::create_directories(addIn_ / "Menus");
    p.module.path = addIn_ / "Quillory.dll";
    p.module.major = 2;
    p.module.minor = 1;
    p.module.revision = 197;
    Globals& g = p.g;
    g.gsAppFolder = addIn_;
    g.gsErrorFileName = addIn_ / "Error.log";
    g.gsAppTitle = "Quillory";
    g.gsAppVersion = "2.1.197";
    g.gsMenusFileName = (addIn_ / "Menus" / "Menus.xml").string();
    SettingsState& s = p.settings;
    s.msOSLanguageID = s.msOutlookLanguageID = "1033";
    s.msOSLanguageName = s.msOutlookLanguageName = "English - United States";
    s.msSearchLanguageName = "(System Default)";
    // What the add-in's start-up leaves for the program.
    mShared::SaveRegSetting("Settings", "AppFolder", addIn_.string());
    mShared::SaveRegSetting("Settings", "Version", "2.1.197");
    mShared::SaveRegSetting("Settings", "OutlookExtendedVersion", "15.0.4420.1017");
    mShared::SaveRegSetting("Settings", "OutlookAddins", "Quillory Add-in for Outlook,Other Add-in");
  }

  void TearDown() override {
    Process::Clear();
    machine_.reset();
  }

  // Expectations for the scripted user of the Dialog program.
  void Script(const std::string& lines) {
    forms::User::AppendScript(forms::User::ScriptFileFor(machineFolder_), lines);
  }
  std::string ScriptLeft() { return ReadFile(forms::User::ScriptFileFor(machineFolder_)); }

  std::string Reg(const std::string& section, const std::string& name) {
    return mShared::GetRegSetting(section, name, "(missing)").Text();
  }
  std::string Log(const fs::path& folder) { return platform::ansi::ToUtf8(ReadFile(folder / "Error.log")); }
  std::string Log() { return Log(addIn_); }

  fs::path Program() const { return addIn_ / "Dialog.exe"; }
  std::string Embedded() const { return std::string(*resources::Find("DIALOG.EXE")); }

  // Runs the program as DialogHost would, but with the arguments given, and
  // waits for it; its exit code.
  std::uint32_t RunProgram(const std::vector<std::string>& arguments) {
    if (!fs::exists(Program())) mTools::LoadDataIntoFile("Dialog.exe", Program(), false);
    platform::Processes& processes = machine_->processes();
    platform::ProcessInformation info;
    EXPECT_TRUE(processes.CreateProcess(Program(), arguments, addIn_, info));
    if (processes.WaitForSingleObject(info.hProcess, 30000) != platform::WAIT_OBJECT_0) {
      ADD_FAILURE() << "the program did not end";
      processes.TerminateProcess(info.hProcess, 1);
    }
    std::uint32_t code = 0;
    processes.GetExitCodeProcess(info.hProcess, code);
    processes.CloseHandle(info.hProcess);
    return code;
  }

  // Waits (real time, at most 30 s) until done, letting this process's
  // message loop run meanwhile.
  bool WaitUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      machine_->windows().DoEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  // Waits for the last program started here to end.
  bool LastProgramEnded() {
    platform::Processes& processes = machine_->processes();
    if (processes.Started().empty()) return false;
    const platform::HANDLE h = processes.OpenProcess(platform::SYNCHRONIZE, false, processes.Started().back().pid);
    if (h == 0) return true;  // gone already
    const bool ended = processes.WaitForSingleObject(h, 30000) == platform::WAIT_OBJECT_0;
    processes.CloseHandle(h);
    return ended;
  }

  // Runs body and answers the number of the error it passed on (0: none);
  // its description is kept in passedOn_.
  std::int32_t ErrorOf(const std::function<void()>& body) {
    passedOn_.clear();
    try {
      body();
    } catch (const PendingError& e) {
      passedOn_ = e.description;
      return e.number;
    }
    return 0;
  }

  TempFolder folder_;
  fs::path machineFolder_;
  fs::path addIn_;
  std::unique_ptr<platform::Machine> machine_;
  std::string passedOn_;
};

TEST_F(DialogProgramTest, MessageBoxesAnswerTheButtonThatWasPressed) {
  // A program left in the folder that is not the one the add-in carries is
  // replaced before it runs; "ShellApp" does not choose what runs.
  WriteFile(Program(), "#!/bin/sh\nexit 0\n");
  mShared::SaveRegSetting("Dialog", "ShellApp", "/bin/true");

  struct Case {
    std::string text;
    std::int32_t style;
    std::string title;
    std::string answer;
    std::int32_t result;
  };
  const std::vector<Case> cases = {
      {"Do you want to save the changes?", 51, "", "no", 7},
      {"Remove the category Business?", 52, "Remove", "yes", 6},
      {"Send the support mail now?", 65, "Email Support", "cancel", 2},
      {"The menus were saved.", 64, "", "ok", 1},
  };
  for (const Case& c : cases) {
    const std::string caption = c.title.empty() ? "Quillory" : c.title;
    Script("when messagebox \"" + caption + "\" containing \"" + c.text + "\" answer " + c.answer);
    EXPECT_EQ(mTools::DialogBox(c.text, c.style, c.title), c.result) << c.text;
    EXPECT_EQ(Reg("Dialog", "DialogStatus"), "Dialog Closed");
    EXPECT_EQ(Reg("Dialog", "DialogCaption"), caption);
    EXPECT_EQ(Reg("Dialog", "DialogType"), std::to_string(c.style));
    EXPECT_EQ(G().gsMessage, c.text);
  }
  EXPECT_EQ(ScriptLeft(), "") << "every box was shown";
  EXPECT_EQ(ReadFile(Program()), Embedded());
  EXPECT_EQ(Reg("Dialog", "hCallingProcessID"), std::to_string(machine_->windows().GetCurrentProcessId()));
  EXPECT_EQ(Reg("Dialog", "ShellApp"), Program().string());
  const auto& started = machine_->processes().Started();
  ASSERT_EQ(started.size(), cases.size());
  for (const auto& s : started) {
    EXPECT_EQ(s.program, Program());
    EXPECT_EQ(s.arguments, (std::vector<std::string>{Program().string(), "/StartDialog"}));
  }
  EXPECT_EQ(Log(), "");
}

TEST_F(DialogProgramTest, AProgramThatDiffersInAnyByteIsReplacedAndTheCarriedOneIsLeftAlone) {
  const std::string embedded = Embedded();
  ASSERT_GT(embedded.size(), 2u);
  std::string lastByte = embedded;
  lastByte.back() = static_cast<char>(lastByte.back() ^ 1);
  std::string middleByte = embedded;
  middleByte[middleByte.size() / 2] = static_cast<char>(middleByte[middleByte.size() / 2] ^ 0x40);
  struct Case {
    const char* what;
    std::string present;
  };
  const std::vector<Case> cases = {
      {"one byte changed at the end", lastByte}, {"one byte changed in the middle", middleByte},
      {"one byte longer", embedded + '\0'},      {"one byte shorter", embedded.substr(0, embedded.size() - 1)},
      {"the carried program", embedded},
  };
  const fs::file_time_type old = fs::file_time_type::clock::now() - std::chrono::hours(24);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(Program(), c.present);
    fs::permissions(Program(), fs::perms::owner_all, fs::perm_options::add);
    fs::last_write_time(Program(), old);
    Script("when messagebox \"Quillory\" containing \"The menus were saved.\" answer ok");
    EXPECT_EQ(mTools::DialogBox("The menus were saved.", 64), 1);
    EXPECT_EQ(ScriptLeft(), "") << "the carried program showed the box";
    EXPECT_EQ(ReadFile(Program()), embedded);
    EXPECT_EQ(fs::last_write_time(Program()) == old, c.present == embedded) << "written again only when it differed";
  }
  EXPECT_EQ(Log(), "");
}

TEST_F(DialogProgramTest, FileWindowsSetTheMenusFileOnlyWhenAFileWasChosen) {
  const fs::path work = addIn_ / "Menus" / "Work.xml";
  WriteFile(work, "<Menus/>");
  const std::string before = G().gsMenusFileName;

  Script("when file \"Open Menus File\" cancel");
  EXPECT_EQ(mTools::DialogBox("Open New File", 64), -1);
  EXPECT_EQ(G().gsMenusFileName, before);
  EXPECT_EQ(Reg("Settings", "MenusFileName"), before);

  Script("when file \"Open Menus File\" choose \"" + work.string() + "\"");
  EXPECT_EQ(mTools::DialogBox("Open New File", 64), 0);
  EXPECT_EQ(G().gsMenusFileName, work.string());

  const fs::path fresh = addIn_ / "Menus" / "New.xml";
  Script("when file \"New Menus File\" choose \"" + fresh.string() + "\"");
  EXPECT_EQ(mTools::DialogBox("Save New File", 64), 0);
  EXPECT_EQ(G().gsMenusFileName, fresh.string());
  EXPECT_EQ(Reg("Settings", "MenusFileName"), work.string()) << "the file the window started from";
  EXPECT_EQ(ScriptLeft(), "");
}

TEST_F(DialogProgramTest, AFailedFileWindowIsShownToTheUserAndCountsAsCancelled) {
  Script(
      "when messagebox \"File Dialog Error\" containing \"The file could not be opened.\" answer ok\n"
      "when messagebox \"File Dialog Error\" containing \"An unhandled error occurred during the file dialog.\" "
      "answer ok");
  const std::string before = G().gsMenusFileName;
  for (const std::string& action : {std::string("-2"), std::string("-3")}) {
    mShared::SaveRegSetting("Dialog", "DialogStatus", "Dialog Closed");
    mShared::SaveRegSetting("Dialog", "DialogAction", action);
    mShared::SaveRegSetting("Dialog", "DialogError", "The file could not be opened.");
    std::string sMsg = "Open New File";
    mTools::DialogMessageCheck(sMsg);
    EXPECT_EQ(sMsg, "-1") << action;
    EXPECT_EQ(G().gsMenusFileName, before);
    EXPECT_EQ(Reg("Dialog", "DialogType"), "16");
  }
  EXPECT_EQ(ScriptLeft(), "") << "both boxes were shown";
}

TEST_F(DialogProgramTest, TheMenuBuilderLaysOutItsPanesAfterADialogWhileItIsOpen) {
  int layouts = 0;
  struct Panes : hooks::MenuBuilderView {
    int& layouts;
    bool loaded = false, closing = false;
    explicit Panes(int& n) : layouts(n) {}
    bool Loaded() override { return loaded; }
    bool Closing() override { return closing; }
    void LayoutPanes() override { ++layouts; }
  };
  auto panes = std::make_unique<Panes>(layouts);
  Panes& report = *panes;
  views::Register<hooks::MenuBuilderView>(std::move(panes));
  Script("always when messagebox \"Quillory\" answer ok");
  struct Case {
    bool loaded, closing;
    int layouts;
  };
  for (const Case& c : std::vector<Case>{{false, false, 0}, {true, true, 0}, {true, false, 1}}) {
    layouts = 0;
    report.loaded = c.loaded;
    report.closing = c.closing;
    EXPECT_EQ(mTools::DialogBox("The menus were saved.", 64), 1);
    EXPECT_EQ(layouts, c.layouts) << c.loaded << c.closing;
  }
}

TEST_F(DialogProgramTest, ProgressWindowCancelConfirmedEndsTheLoopQuietly) {
  Script(
      "when \"Quillory\" containing \"Removing categories\" wait 200, press \"Cancel\"\n"
      "when messagebox \"Cancel the Operation?\" containing \"Do you want to cancel removing categories?\" "
      "answer yes");
  G().gbProgressBar = true;
  mTools::SaveProgressBarSettings("Removing categories", {}, true);
  // The first item is counted before the window can be pressed: the user's
  // press comes in real time after the window shows, and this process may be
  // held up for longer than that on a busy machine.
  const std::string question = "Do you want to cancel removing categories?";
  std::int32_t item = 1;
  ASSERT_EQ(ErrorOf([&] { mTools::UpdateProgressBar(nullptr, question, item, 4, true); }), 0);
  ASSERT_EQ(mTools::DialogBox("Progress Bar", 64), 0);
  EXPECT_EQ(Reg("Progress Bar", "Value"), "25");
  ASSERT_TRUE(WaitUntil([&] { return Reg("Progress Bar", "Cancel") == "True"; })) << "the user pressed Cancel";

  item = 2;
  EXPECT_EQ(ErrorOf([&] { mTools::UpdateProgressBar(nullptr, question, item, 4, true); }), ERR_CANCEL);
  EXPECT_EQ(passedOn_, "Canceled by User");
  EXPECT_EQ(Reg("Progress Bar", "Value"), "25");
  EXPECT_EQ(Reg("Progress Bar", "Cancel"), "True");
  // The loop's error end closes the window.
  mShared::SaveRegSetting("Progress Bar", "Value", "-2");
  EXPECT_TRUE(LastProgramEnded());
  EXPECT_EQ(machine_->processes().Started().size(), 2u) << "the window and the confirmation";
  EXPECT_EQ(ScriptLeft(), "");
  EXPECT_EQ(Log(), "");
}

TEST_F(DialogProgramTest, ProgressWindowCancelDeclinedGoesOnToTheEnd) {
  Script(
      "when \"Quillory\" containing \"Removing categories\" wait 200, press \"Cancel\"\n"
      "when messagebox \"Cancel the Operation?\" answer no");
  mTools::SaveProgressBarSettings("Removing categories", {}, true);
  // The first item is counted before the window can be pressed (as above).
  const std::string question = "Do you want to cancel removing categories?";
  std::int32_t item = 1;
  mTools::UpdateProgressBar(nullptr, question, item, 4, true);
  ASSERT_EQ(mTools::DialogBox("Progress Bar", 64), 0);
  ASSERT_TRUE(WaitUntil([&] { return Reg("Progress Bar", "Cancel") == "True"; }));
  for (item = 2; item <= 4; ++item) {
    EXPECT_EQ(ErrorOf([&] { mTools::UpdateProgressBar(nullptr, question, item, 4, true); }), 0);
    EXPECT_EQ(Reg("Progress Bar", "Value"), std::to_string(item * 25));
  }
  EXPECT_EQ(Reg("Progress Bar", "Cancel"), "False");
  mShared::SaveRegSetting("Progress Bar", "Value", "-1");
  EXPECT_TRUE(LastProgramEnded());
  EXPECT_EQ(ScriptLeft(), "");
}

// Runs that follow one another at once (the Word e-mail editor's set-up
// shows the window more than once): each run's closing -1 is written over by
// the next run's settings long before the window's poll could see it, yet no
// window is left open to outlive Outlook.
TEST_F(DialogProgramTest, BackToBackProgressRunsEachCloseTheirWindow) {
  Script("always when \"Quillory\" containing \"Installing Quillory\" leave");
  for (int run = 0; run < 3; ++run) {
    mTools::SaveProgressBarSettings("Installing Quillory into the MS Word Email Editor...", {}, false);
    ASSERT_EQ(mTools::DialogBox("Progress Bar", 64), 0);
    mShared::SaveRegSetting("Progress Bar", "Value", 50);
    mShared::SaveRegSetting("Progress Bar", "Value", -1);
  }
  platform::Processes& processes = machine_->processes();
  ASSERT_EQ(processes.Started().size(), 3u);
  for (const auto& started : processes.Started()) {
    const platform::HANDLE h = processes.OpenProcess(platform::SYNCHRONIZE, false, started.pid);
    if (h == 0) continue;  // gone already
    EXPECT_EQ(processes.WaitForSingleObject(h, 30000), platform::WAIT_OBJECT_0) << "a window stayed open";
    processes.CloseHandle(h);
  }
  EXPECT_EQ(Reg("Progress Bar", "Value"), "-1");
  EXPECT_EQ(Log(), "");
}

TEST_F(DialogProgramTest, AFailedRequestIsLoggedForAnInformationBoxAndPassedOnOtherwise) {
  // Nobody says what the user does: the program's window fails, the program
  // logs it and reports "Dialog Error".
  EXPECT_EQ(mTools::DialogBox("The menus were saved.", 64), 1);
  EXPECT_EQ(Reg("Dialog", "DialogStatus"), "Dialog Error");
  EXPECT_EQ(ErrorOf([&] { mTools::DialogBox("Remove the category Business?", 52); }), ERR_GENERAL);
  EXPECT_THAT(passedOn_, HasSubstr("Error: " + std::string(kDidNotSucceed))) << passedOn_;
  EXPECT_THAT(
      passedOn_,
      HasSubstr("    Call Stack: mTools.DialogBox(sMsg='Remove the category Business?', Buttons=52, Title='Quillory')"))
      << passedOn_;

  const std::string log = Log();
  // The program's report of its own failure, headed as the program heads it.
  EXPECT_THAT(log, HasSubstr("    Start Times:Not Applicable in Dialog \r\n"
                             "    Close Times:Not Applicable in Dialog \r\n"
                             "    OS: Windows 7 Version:6.1 Build:7601 (Service Pack 1) \r\n"
                             "    Language: Not Applicable in Dialog  ID: Not Applicable in Dialog \r\n"
                             "    Outlook Language: Not Applicable in Dialog  ID: Not Applicable in Dialog \r\n"
                             "    Search Language: Not Applicable in Dialog \r\n"
                             "    Quillory 2.1.197   Outlook 15.0.4420.1017 \r\n"
                             "      Addin:  Quillory Add-in for Outlook\r\n"
                             "      Addin:  Other Add-in \r\n"
                             "    Menus Filename: Not Applicable in Dialog \r\n"))
      << log;
  EXPECT_THAT(log, HasSubstr("    Error Application: Dialog 2.1.197 \r\n    Error Source: ")) << log;
  EXPECT_THAT(log, HasSubstr("    Error Method: frmDialog.Form_Load \r\n")) << log;
  // The add-in's record of the information box (logged only) follows it.
  EXPECT_THAT(log, HasSubstr("Error: " + std::string(kDidNotSucceed) + " \r\n")) << log;
  EXPECT_THAT(log, HasSubstr("    Error Name: ERR_GENERAL \r\n")) << log;
  EXPECT_THAT(log,
              HasSubstr("    Call Stack: mTools.DialogBox(sMsg='The menus were saved.', Buttons=64, Title='Quillory')"))
      << log;
  EXPECT_THAT(log, HasSubstr("   DPI: 100% \r\n")) << "the add-in's header has its DPI line";
}

TEST_F(DialogProgramTest, AStaleClosedStatusNeverTurnsAFailedFileRequestIntoAChoice) {
  // An earlier run left "Dialog Closed"; this one's program ends without a
  // word (it is killed while its file window is open).
  mShared::SaveRegSetting("Dialog", "DialogStatus", "Dialog Closed");
  mShared::SaveRegSetting("Dialog", "DialogError", "An old failure");
  Script("when file \"Open Menus File\" wait 60000, cancel");
  platform::Windows& w = machine_->windows();
  w.SetTimer(0, 0x71A, 100, [&](platform::HWND, std::uint32_t, std::uintptr_t id, std::uint32_t) {
    platform::Processes& processes = machine_->processes();
    if (processes.Started().empty()) return;
    const platform::HANDLE h =
        processes.OpenProcess(platform::PROCESS_TERMINATE, false, processes.Started().back().pid);
    if (h) {
      processes.TerminateProcess(h, 1);
      processes.CloseHandle(h);
    }
    w.KillTimer(0, id);
  });
  const std::string before = G().gsMenusFileName;
  EXPECT_EQ(ErrorOf([&] { mTools::DialogBox("Open New File", 64); }), ERR_GENERAL);
  EXPECT_EQ(G().gsMenusFileName, before);
  EXPECT_THAT(passedOn_, HasSubstr(kDidNotSucceed)) << passedOn_;
  EXPECT_EQ(Reg("Dialog", "DialogError"), "");
}

TEST_F(DialogProgramTest, TheProgramRunsOnlyForItsOneCommandLine) {
  mShared::SaveRegSetting("Dialog", "DialogAction", "Hello");
  mShared::SaveRegSetting("Dialog", "DialogCaption", "Quillory");
  mShared::SaveRegSetting("Dialog", "hCallingProcessID",
                          static_cast<std::int32_t>(machine_->windows().GetCurrentProcessId()));
  Script("always when messagebox \"Quillory\" answer ok");
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{Program().string(), "/startdialog"},
                                             {Program().string(), "/StartDialog", "now"},
                                             {Program().string(), " /StartDialog"},
                                             {Program().string()}}) {
    EXPECT_EQ(RunProgram(args), 0u) << args.back();
  }
  EXPECT_EQ(Reg("Dialog", "DialogAction"), "Hello") << "no box was shown";
  EXPECT_EQ(Reg("Dialog", "DialogStatus"), "(missing)");
  EXPECT_FALSE(fs::exists(addIn_ / "Error.log"));
}

TEST_F(DialogProgramTest, WithoutTheCallersProcessTheDialogRunsUnwatchedAndTheLogStaysInItsFolder) {
  // No process id, no version, and an "AppFolder" elsewhere.
  const fs::path elsewhere = folder_.path() / "elsewhere";
  fs::create_directories(elsewhere);
  mShared::SaveRegSetting("Settings", "AppFolder", elsewhere.string());
  mShared::DeleteRegValue(platform::HKEY_CURRENT_USER, "Software\\Tarnwick\\Quillory\\Settings", "Version");
  mShared::SaveRegSetting("Dialog", "DialogAction", "The menus were saved.");
  mShared::SaveRegSetting("Dialog", "DialogType", "64");
  mShared::SaveRegSetting("Dialog", "DialogCaption", "Quillory");
  Script("when messagebox \"Quillory\" answer ok");

  EXPECT_EQ(RunProgram({Program().string(), "/StartDialog"}), 0u);
  EXPECT_EQ(Reg("Dialog", "DialogAction"), "1") << "the box was still shown";
  EXPECT_EQ(Reg("Dialog", "DialogStatus"), "Dialog Closed");
  const std::string log = Log();
  EXPECT_THAT(log, HasSubstr("Error: " + std::string(kNoProcessId) + " \r\n")) << log;
  EXPECT_THAT(log, HasSubstr("    Quillory The registry value was not found   Outlook 15.0.4420.1017 \r\n")) << log;
  EXPECT_THAT(log, HasSubstr("    Error Name: ERR_SAVE_ONLY \r\n")) << log;
  EXPECT_THAT(log, HasSubstr("    Call Stack: frmDialog.GetProcessHandle(lProcessID=0)")) << log;
  EXPECT_FALSE(fs::exists(elsewhere / "Error.log"));
}

TEST_F(DialogProgramTest, AProgressWindowForAnOutlookThatHasEndedAlreadyIsNotShown) {
  // A process that has come and gone.
  platform::Processes& processes = machine_->processes();
  platform::ProcessInformation gone;
  ASSERT_TRUE(processes.CreateProcess("/bin/true", {}, {}, gone));
  ASSERT_EQ(processes.WaitForSingleObject(gone.hProcess, 30000), platform::WAIT_OBJECT_0);
  processes.CloseHandle(gone.hProcess);
  mShared::SaveRegSetting("Dialog", "DialogAction", "Progress Bar");
  mShared::SaveRegSetting("Dialog", "hCallingProcessID", static_cast<std::int32_t>(gone.dwProcessId));
  mTools::SaveProgressBarSettings("Removing categories", {}, true);
  Script("always when \"Quillory\" containing \"Removing categories\" leave");

  EXPECT_EQ(RunProgram({Program().string(), "/StartDialog"}), 0u);
  EXPECT_EQ(Reg("Dialog", "DialogStatus"), "Dialog Error");
  const std::string log = Log();
  EXPECT_THAT(log, HasSubstr("Error: GetProcessHandle returned 0 \r\n")) << log;
  EXPECT_THAT(log, HasSubstr("Error: The calling process has terminated \r\n")) << log;
  EXPECT_THAT(log, HasSubstr("    Error Method: frmDialog.Form_Load \r\n")) << log;
}

TEST_F(DialogProgramTest, TheDialogEndsWhenOutlookEnds) {
  Script("when \"Quillory\" containing \"Removing categories\" leave");
  const fs::path pidFile = folder_.path() / "dialog.pid";
  platform::Processes& processes = machine_->processes();
  platform::ProcessInformation outlook;
  ASSERT_TRUE(processes.CreateProcess(
      qy::test::OutlookWithProgress(),
      {qy::test::OutlookWithProgress(), machineFolder_.string(), addIn_.string(), pidFile.string()}, {}, outlook));
  ASSERT_EQ(processes.WaitForSingleObject(outlook.hProcess, 30000), platform::WAIT_OBJECT_0);
  std::uint32_t code = 1;
  processes.GetExitCodeProcess(outlook.hProcess, code);
  processes.CloseHandle(outlook.hProcess);
  ASSERT_EQ(code, 0u) << "the stand-in for Outlook opened the progress window";
  const std::string pid = ReadFile(pidFile);
  ASSERT_FALSE(pid.empty());

  // The program notices within its watch interval, logs it and ends itself.
  ASSERT_TRUE(WaitUntil([&] { return Value(Log(), HasSubstr("The calling process has terminated")); })) << Log();
  ASSERT_TRUE(WaitUntil([&] {
    const std::string stat = ReadFile(fs::path("/proc") / std::to_string(std::stoul(pid)) / "stat");
    return stat.empty() || Value(stat, HasSubstr(") Z "));
  })) << "the Dialog program ended";
  EXPECT_EQ(Reg("Dialog", "DialogStatus"), "Dialog Error");
  const std::string log = Log();
  EXPECT_THAT(log, HasSubstr("    Error Method: frmDialog.DialogTimer_Timer \r\n")) << log;
  EXPECT_THAT(log, HasSubstr("msDialogAction='Progress Bar'")) << log;
  EXPECT_EQ(Reg("Progress Bar", "Value"), "0");
}

}  // namespace
}  // namespace qy::test
