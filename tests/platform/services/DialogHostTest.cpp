#include <sys/stat.h>

#include <chrono>

#include "platform/Ansi.h"
#include "platform/ComError.h"
#include "platform/Registry.h"
#include "platform/forms/Form.h"
#include "platform/forms/User.h"
#include "platform/pellwin/DialogHost.h"
#include "tests/platform/services/ServicesFixture.h"

namespace qy::platform::testing {
namespace {

using pellwin::DialogHost;

// Values of the run-time branch, as the add-in writes and reads them.
void SetValue(Machine& m, const std::string& section, const std::string& name, const std::string& value) {
  HKEY key = 0;
  ASSERT_EQ(m.registry().RegCreateKeyEx(HKEY_CURRENT_USER, std::string(pellwin::kRunTimeBranch) + "\\" + section,
                                        KEY_ALL_ACCESS_LEGACY, &key, nullptr),
            ERROR_SUCCESS);
  const std::string data = ansi::FromUtf8(value) + '\0';
  m.registry().RegSetValueEx(key, name, REG_SZ, reinterpret_cast<const std::uint8_t*>(data.data()),
                             static_cast<std::uint32_t>(data.size()));
  m.registry().RegCloseKey(key);
}

std::string GetValue(Machine& m, const std::string& section, const std::string& name) {
  HKEY key = 0;
  if (m.registry().RegOpenKeyEx(HKEY_CURRENT_USER, std::string(pellwin::kRunTimeBranch) + "\\" + section,
                                KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
    return "<missing>";
  }
  std::uint32_t type = 0, size = 0;
  std::string value = "<missing>";
  if (m.registry().RegQueryValueEx(key, name, &type, nullptr, &size) == ERROR_SUCCESS) {
    std::string data(size, '\0');
    m.registry().RegQueryValueEx(key, name, &type, reinterpret_cast<std::uint8_t*>(data.data()), &size);
    value = ansi::ToUtf8(data.substr(0, data.find('\0')));
  }
  m.registry().RegCloseKey(key);
  return value;
}

class DialogHostTest : public ServicesTest {
protected:
  void SetUp() override {
    ServicesTest::SetUp();
    addIn = folder.path() / "AddIn";
    std::filesystem::create_directories(addIn);
  }
  // The stand-in Dialog program, written as a file without execute bits,
  // the way the add-in writes it from its resource.
  void InstallDialog(int delayMs) {
    std::filesystem::copy_file(ChildProgram(), addIn / "Dialog.exe");
    ::chmod((addIn / "Dialog.exe").c_str(), 0644);
    WriteFile(addIn / "Dialog.delay", std::to_string(delayMs));
  }
  std::filesystem::path addIn;
};

TEST_F(DialogHostTest, RunShellDialogStartsDialogWithItsArgumentVectorAndWaitsWhileTimersRun) {
  InstallDialog(300);
  SetValue(*machine, "Dialog", "DialogAction", "Do you want to continue?");
  SetValue(*machine, "Dialog", "DialogType", "52");
  SetValue(*machine, "Dialog", "DialogCaption", "Quillory");
  // The program named here is never the one started.
  SetValue(*machine, "Dialog", "ShellApp", (folder.path() / "Other.exe").string());
  int ticks = 0;
  win().SetTimer(0, 0, 100, [&](HWND, std::uint32_t, std::uintptr_t, std::uint32_t) { ++ticks; });

  DialogHost host(*machine, addIn);
  std::int32_t mode = 1;
  host.RunShellDialog(mode);

  EXPECT_EQ(ReadFile(addIn / "Dialog.args"), (addIn / "Dialog.exe").string() + "\n/StartDialog\n");
  // The Dialog process answered the Yes/No box (its user takes Yes) on the
  // same machine's registry.
  EXPECT_EQ(GetValue(*machine, "Dialog", "DialogAction"), "6");
  EXPECT_EQ(GetValue(*machine, "Dialog", "DialogStatus"), "Dialog Closed");
  EXPECT_GT(ticks, 0);
  ASSERT_NE(host.LastProcessId(), 0u);
  EXPECT_FALSE(PidExists(host.LastProcessId()));
  EXPECT_EQ(processes().RunningChildren(), 0u);
  ASSERT_EQ(processes().Started().size(), 1u);
  EXPECT_EQ(processes().Started()[0].directory, addIn);
}

// Mode 0 returns once the progress window has read its request (the
// program first waits 300 ms here), not before and not only when it ends; an
// earlier window's mark does not stand for it.
TEST_F(DialogHostTest, ModeZeroReturnsOnceTheProgressWindowHasTakenItsRequest) {
  InstallDialog(300);
  SetValue(*machine, "Dialog", "DialogAction", "Progress Bar");
  SetValue(*machine, "Progress Bar", "Value", "-1");  // the run is already over when the window looks
  SetValue(*machine, "Progress Bar", "WindowStarted", "True");
  DialogHost host(*machine, addIn);
  std::int32_t mode = 0;
  const auto start = std::chrono::steady_clock::now();
  host.RunShellDialog(mode);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
  EXPECT_EQ(GetValue(*machine, "Progress Bar", "WindowStarted"), "True");
  const std::uint32_t pid = host.LastProcessId();
  ASSERT_NE(pid, 0u);
  const HANDLE h = processes().OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, false, pid);
  if (h != 0) {
    EXPECT_EQ(processes().WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);
    std::uint32_t code = 1;
    ASSERT_TRUE(processes().GetExitCodeProcess(h, code));
    EXPECT_EQ(code, 0u);
  }
  // The progress window writes nothing into the key of the requests.
  EXPECT_EQ(GetValue(*machine, "Dialog", "DialogStatus"), "<missing>");
}

TEST_F(DialogHostTest, FailuresRaiseComErrors) {
  DialogHost host(*machine, addIn);
  std::int32_t mode = 1;
  try {
    host.RunShellDialog(mode);
    ADD_FAILURE() << "no Dialog program, yet it started";
  } catch (const ComError& e) {
    EXPECT_EQ(static_cast<std::uint32_t>(e.number()), 0x80070002u);
    EXPECT_STREQ(e.what(), "The system cannot find the file specified.");
  }
  std::int32_t bad = 2;
  try {
    host.RunShellDialog(bad);
    ADD_FAILURE();
  } catch (const ComError& e) {
    EXPECT_EQ(e.number(), pellwin::E_INVALIDARG_HRESULT);
  }
  EXPECT_THROW(host.ShowShellDialog(bad), ComError);
  EXPECT_TRUE(processes().Started().empty());
}

TEST_F(DialogHostTest, ShowShellDialogShowsTheMessageBoxAndWritesItsAnswer) {
  SetValue(*machine, "Dialog", "DialogAction", "Save the changes?");
  SetValue(*machine, "Dialog", "DialogType", "563");
  SetValue(*machine, "Dialog", "DialogCaption", "Caf\xC3\xA9 Quillory");
  SetValue(*machine, "Dialog", "DialogStatus", "Dialog Error");
  machine->ui().WillAnswer(IDNO);
  DialogHost host(*machine);
  std::int32_t mode = 1;
  host.ShowShellDialog(mode);
  ASSERT_EQ(machine->ui().Shown().size(), 1u);
  EXPECT_EQ(machine->ui().Shown()[0].text, "Save the changes?");
  EXPECT_EQ(machine->ui().Shown()[0].caption, "Caf\xC3\xA9 Quillory");
  EXPECT_EQ(machine->ui().Shown()[0].style, 563u);
  EXPECT_EQ(GetValue(*machine, "Dialog", "DialogAction"), "7");
  EXPECT_EQ(GetValue(*machine, "Dialog", "DialogStatus"), "Dialog Closed");
}

TEST_F(DialogHostTest, ShowShellDialogRunsTheFileWindowsOnTheMenusFile) {
  const auto menus = folder.path() / "Menus" / "Menus.xml";
  const auto other = folder.path() / "Menus" / "Other.xml";
  WriteFile((std::filesystem::create_directories(menus.parent_path()), menus), "<Menus/>");
  WriteFile(other, "<Menus/>");
  SetValue(*machine, "Settings", "MenusFileName", menus.string());
  SetValue(*machine, "Dialog", "DialogType", "64");
  forms::User& user = forms::User::Attach(*machine);
  DialogHost host(*machine);
  std::int32_t mode = 1;

  SetValue(*machine, "Dialog", "DialogAction", "Open New File");
  user.WhenFile("Open Menus File").File(other.string());
  host.ShowShellDialog(mode);
  EXPECT_EQ(GetValue(*machine, "Dialog", "DialogAction"), other.string());
  EXPECT_EQ(GetValue(*machine, "Dialog", "DialogStatus"), "Dialog Closed");

  SetValue(*machine, "Dialog", "DialogAction", "Save File As");
  SetValue(*machine, "Dialog", "DialogStatus", "");
  user.WhenFile("Save Menus File As").Cancel();
  host.ShowShellDialog(mode);
  EXPECT_EQ(GetValue(*machine, "Dialog", "DialogAction"), "-1");
  EXPECT_EQ(GetValue(*machine, "Dialog", "DialogStatus"), "Dialog Closed");
  ASSERT_EQ(user.History().size(), 2u);
  EXPECT_EQ(user.History()[1].window.fileName, "Menus.xml");
  EXPECT_EQ(user.History()[1].window.initialDir, menus.parent_path().string());
  EXPECT_TRUE(user.History()[1].window.saveFile);

  SetValue(*machine, "Dialog", "DialogAction", "Save New File");
  user.WhenFile("New Menus File").File("New.xml");
  host.ShowShellDialog(mode);
  EXPECT_EQ(GetValue(*machine, "Dialog", "DialogAction"), (menus.parent_path() / "New.xml").string());
  forms::User::Detach(*machine);
}

// The progress window as the user sees it while it is open.
struct ProgressSight {
  bool open = false;
  std::string caption;
  double value = -1;
  bool cancelVisible = false;
  double centreX = 0;
  double left = 0, top = 0, right = 0, bottom = 0;  // twips
};

ProgressSight LookAtProgress(Machine& m) {
  ProgressSight sight;
  for (const auto& form : forms::LoadedForms(m)) {
    auto* bar = dynamic_cast<forms::ProgressBar*>(form->ControlNamed("prgValue"));
    if (!bar) continue;
    sight.open = form->Visible();
    sight.caption = dynamic_cast<forms::Label*>(form->ControlNamed("lblCaption"))->Caption();
    sight.value = bar->Value();
    sight.cancelVisible = form->ControlNamed("cmdCancel")->Visible();
    sight.centreX = form->Left() + form->Width() / 2;
    sight.left = form->Left();
    sight.top = form->Top();
    sight.right = form->Left() + form->Width();
    sight.bottom = form->Top() + form->Height();
  }
  return sight;
}

TEST_F(DialogHostTest, TheProgressWindowFollowsValueAndCaptionAndWritesTheCancelRequest) {
  SetValue(*machine, "Dialog", "DialogAction", "Progress Bar");
  SetValue(*machine, "Dialog", "DialogCaption", "Quillory");
  SetValue(*machine, "Progress Bar", "FontName", "Segoe UI");
  SetValue(*machine, "Progress Bar", "FontSize", "8");
  SetValue(*machine, "Progress Bar", "Caption", "Removing categories...");
  SetValue(*machine, "Progress Bar", "CancelButton", "True");
  SetValue(*machine, "Progress Bar", "Cancel", "False");
  SetValue(*machine, "Progress Bar", "Value", "0");
  SetValue(*machine, "Progress Bar", "OwnerLeft", "100");
  SetValue(*machine, "Progress Bar", "OwnerRight", "500");
  SetValue(*machine, "Progress Bar", "OwnerTop", "100");
  SetValue(*machine, "Progress Bar", "OwnerBottom", "300");
  forms::User& user = forms::User::Attach(*machine);
  user.When("Quillory", forms::WindowKind::Form).Wait(400).Press("Cancel");

  // The add-in's loop, played by a timer: a new phase, then the end.
  std::vector<ProgressSight> seen;
  int step = 0;
  win().SetTimer(0, 0, 250, [&](HWND, std::uint32_t, std::uintptr_t id, std::uint32_t) {
    ++step;
    seen.push_back(LookAtProgress(*machine));
    if (step == 1) {
      SetValue(*machine, "Progress Bar", "Caption", "Phase 2");
      SetValue(*machine, "Progress Bar", "Value", "37.5");
    } else if (step == 3) {
      win().KillTimer(0, id);
      SetValue(*machine, "Progress Bar", "Value", "-1");
    }
  });
  DialogHost host(*machine);
  std::int32_t mode = 1;
  host.ShowShellDialog(mode);

  ASSERT_EQ(seen.size(), 3u);
  EXPECT_TRUE(seen[0].open);
  EXPECT_EQ(seen[0].caption, "Removing categories...");
  EXPECT_EQ(seen[0].value, 0);
  EXPECT_TRUE(seen[0].cancelVisible);
  EXPECT_NEAR(seen[0].centreX, 300 * 15, 15);  // on the owner's centre
  EXPECT_EQ(seen[1].caption, "Phase 2");
  EXPECT_EQ(seen[1].value, 37.5);
  EXPECT_TRUE(seen[2].open);  // Cancel leaves the window open
  EXPECT_EQ(GetValue(*machine, "Progress Bar", "Cancel"), "True");
  EXPECT_FALSE(LookAtProgress(*machine).open);
  EXPECT_TRUE(forms::LoadedForms(*machine).empty());
  EXPECT_EQ(GetValue(*machine, "Dialog", "DialogStatus"), "<missing>");
  EXPECT_EQ(GetValue(*machine, "Dialog", "DialogAction"), "Progress Bar");

  // Without a Cancel button; an error ends the run.
  SetValue(*machine, "Progress Bar", "CancelButton", "False");
  SetValue(*machine, "Progress Bar", "Value", "0");
  seen.clear();
  win().SetTimer(0, 0, 150, [&](HWND, std::uint32_t, std::uintptr_t id, std::uint32_t) {
    win().KillTimer(0, id);
    seen.push_back(LookAtProgress(*machine));
    SetValue(*machine, "Progress Bar", "Value", "-2");
  });
  host.ShowShellDialog(mode);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].open);
  EXPECT_FALSE(seen[0].cancelVisible);
  forms::User::Detach(*machine);
}

// The owner rectangle comes from the registry, where any 32-bit value
// fits: the window goes on its centre, and stays on the screen whatever the
// edges say (their sum near 2^31 used to overflow).
TEST_F(DialogHostTest, TheProgressWindowStaysOnTheScreenWhateverTheOwnerRectangleSays) {
  struct Case {
    const char *left, *right, *top, *bottom;
    double centreX;  // twips; -1: only kept on the screen
  };
  const Case cases[] = {
      {"100", "500", "100", "300", 300 * 15},
      {"2147483000", "2147483647", "2147483000", "2147483647", -1},
      {"1073741824", "2147483647", "0", "2147483647", -1},
      {"-2147483648", "-2147483000", "-2147483648", "-2147483000", -1},
      {"-2147483648", "2147483647", "-2147483648", "2147483647", -1},
      {"-5000", "-4000", "-5000", "-4000", -1},
      {"90000", "99000", "90000", "99000", -1},
  };
  const double screenWidth = win().GetSystemMetrics(SM_CXVIRTUALSCREEN) * 15.0;
  const double screenHeight = win().GetSystemMetrics(SM_CYVIRTUALSCREEN) * 15.0;
  const double screenLeft = win().GetSystemMetrics(SM_XVIRTUALSCREEN) * 15.0;
  const double screenTop = win().GetSystemMetrics(SM_YVIRTUALSCREEN) * 15.0;
  SetValue(*machine, "Dialog", "DialogAction", "Progress Bar");
  SetValue(*machine, "Dialog", "DialogCaption", "Quillory");
  SetValue(*machine, "Progress Bar", "Caption", "Working...");
  DialogHost host(*machine);
  for (const Case& c : cases) {
    SetValue(*machine, "Progress Bar", "OwnerLeft", c.left);
    SetValue(*machine, "Progress Bar", "OwnerRight", c.right);
    SetValue(*machine, "Progress Bar", "OwnerTop", c.top);
    SetValue(*machine, "Progress Bar", "OwnerBottom", c.bottom);
    SetValue(*machine, "Progress Bar", "Value", "0");
    std::vector<ProgressSight> seen;
    win().SetTimer(0, 0, 150, [&](HWND, std::uint32_t, std::uintptr_t id, std::uint32_t) {
      win().KillTimer(0, id);
      seen.push_back(LookAtProgress(*machine));
      SetValue(*machine, "Progress Bar", "Value", "-1");
    });
    std::int32_t mode = 1;
    host.ShowShellDialog(mode);
    ASSERT_EQ(seen.size(), 1u) << c.left;
    ASSERT_TRUE(seen[0].open) << c.left;
    EXPECT_GE(seen[0].left, screenLeft) << c.left << " " << c.right;
    EXPECT_GE(seen[0].top, screenTop) << c.top << " " << c.bottom;
    EXPECT_LE(seen[0].right, screenLeft + screenWidth) << c.left << " " << c.right;
    EXPECT_LE(seen[0].bottom, screenTop + screenHeight) << c.top << " " << c.bottom;
    if (c.centreX >= 0) {
      EXPECT_NEAR(seen[0].centreX, c.centreX, 15) << c.left;
    }
  }
}

}  // namespace
}  // namespace qy::platform::testing
