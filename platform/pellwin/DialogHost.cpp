#include "platform/pellwin/DialogHost.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/Ansi.h"
#include "platform/ComError.h"
#include "platform/Machine.h"
#include "platform/Processes.h"
#include "platform/Registry.h"
#include "platform/Win32.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/win/Windows.h"

namespace qy::pellwin {
namespace fs = std::filesystem;
using platform::ComError;

namespace {

constexpr char kSource[] = "Pellwin.DialogHost";
constexpr char kOpenNewFile[] = "Open New File";
constexpr char kSaveNewFile[] = "Save New File";
constexpr char kSaveFileAs[] = "Save File As";
constexpr char kProgressBar[] = "Progress Bar";
// Set by a starting progress window once it has read its request.
constexpr char kWindowStarted[] = "WindowStarted";
// The number of the progress window started last. A window whose number is
// no longer the last one closes: the add-in starts a progress run only when
// the one before has ended, so an older window whose negative "Value" was
// written over by the next run's settings before it looked still ends.
constexpr char kWindowNumber[] = "Window";
// In what steps of real time mode 0 looks for that.
constexpr std::uint32_t kProgressStartStepMs = 5;
constexpr char kDialogClosed[] = "Dialog Closed";
// How often the progress window reads "Value" and "Caption", in ms.
constexpr std::int32_t kProgressPollMs = 100;

std::int32_t HResultFromWin32(std::uint32_t code) {
  return static_cast<std::int32_t>(0x80070000u | (code & 0xFFFF));
}

std::string SystemText(platform::Machine& machine, std::uint32_t code) {
  std::string text = machine.system().FormatMessage(code);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text.empty() ? "Automation error" : platform::ansi::ToUtf8(text);
}

// The run-time branch's values: texts, ANSI in the registry, UTF-8 here.
class Branch {
public:
  explicit Branch(platform::Registry& registry) : registry_(registry) {}

  std::string Get(const std::string& section, const std::string& name, const std::string& fallback = {}) const {
    platform::HKEY key = 0;
    const std::string path = std::string(kRunTimeBranch) + "\\" + platform::ansi::FromUtf8(section);
    if (registry_.RegOpenKeyEx(platform::HKEY_CURRENT_USER, path, platform::KEY_QUERY_VALUE, &key) !=
        platform::ERROR_SUCCESS) {
      return fallback;
    }
    const std::string valueName = platform::ansi::FromUtf8(name);
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    std::string result = fallback;
    long error = registry_.RegQueryValueEx(key, valueName, &type, nullptr, &size);
    if ((error == platform::ERROR_SUCCESS || error == platform::ERROR_MORE_DATA) &&
        (type == platform::REG_SZ || type == platform::REG_EXPAND_SZ)) {
      std::string buffer(size, '\0');
      error = registry_.RegQueryValueEx(key, valueName, &type, reinterpret_cast<std::uint8_t*>(buffer.data()), &size);
      if (error == platform::ERROR_SUCCESS) {
        buffer.resize(size);
        const auto nul = buffer.find('\0');
        if (nul != std::string::npos) buffer.resize(nul);
        result = platform::ansi::ToUtf8(buffer);
      }
    }
    registry_.RegCloseKey(key);
    return result;
  }

  void Set(const std::string& section, const std::string& name, const std::string& value) {
    platform::HKEY key = 0;
    const std::string path = std::string(kRunTimeBranch) + "\\" + platform::ansi::FromUtf8(section);
    long error =
        registry_.RegCreateKeyEx(platform::HKEY_CURRENT_USER, path, platform::KEY_ALL_ACCESS_LEGACY, &key, nullptr);
    if (error == platform::ERROR_SUCCESS) {
      std::string data = platform::ansi::FromUtf8(value);
      data.push_back('\0');
      error = registry_.RegSetValueEx(key, platform::ansi::FromUtf8(name), platform::REG_SZ,
                                      reinterpret_cast<const std::uint8_t*>(data.data()),
                                      static_cast<std::uint32_t>(data.size()));
      registry_.RegCloseKey(key);
    }
    if (error != platform::ERROR_SUCCESS) {
      throw ComError(HResultFromWin32(static_cast<std::uint32_t>(error)),
                     "The registry value \"" + name + "\" of \"" + section + "\" could not be written.", kSource);
    }
  }

private:
  platform::Registry& registry_;
};

// A whole number at the start of the text ("64", " 49"); fallback when none.
std::int32_t LeadingInt(const std::string& text, std::int32_t fallback) {
  std::size_t at = text.find_first_not_of(' ');
  if (at == std::string::npos) return fallback;
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data() + at, text.data() + text.size(), value);
  (void)end;
  if (ec != std::errc() || value < INT32_MIN || value > INT32_MAX) return fallback;
  return static_cast<std::int32_t>(value);
}

// A decimal number ("12", "37.5", "-1"); nothing for other text.
std::optional<double> Number(const std::string& text) {
  std::string t = text;
  t.erase(0, t.find_first_not_of(' '));
  while (!t.empty() && t.back() == ' ') t.pop_back();
  if (t.empty()) return std::nullopt;
  double value = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return value;
}

struct OwnerRect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
};

OwnerRect ReadOwner(const Branch& branch, const std::string& section) {
  OwnerRect r;
  r.left = LeadingInt(branch.Get(section, "OwnerLeft"), 0);
  r.right = LeadingInt(branch.Get(section, "OwnerRight"), 0);
  r.top = LeadingInt(branch.Get(section, "OwnerTop"), 0);
  r.bottom = LeadingInt(branch.Get(section, "OwnerBottom"), 0);
  return r;
}

// The progress window of the Dialog program.
class ProgressWindow : public forms::Form {
public:
  ProgressWindow(platform::Machine& machine, const Branch& branch)
      : forms::Form(machine, "frmPellwinProgress"),
        lblCaption(*this, "lblCaption"),
        prgValue(*this, "prgValue"),
        cmdCancel(*this, "cmdCancel"),
        tmrPoll(*this, "tmrPoll"),
        branch_(branch),
        number_(branch.Get(kProgressBar, kWindowNumber)) {}

  forms::Label lblCaption;
  forms::ProgressBar prgValue;
  forms::CommandButton cmdCancel;
  forms::Timer tmrPoll;

  // Places the window on the centre of the owner rectangle (pixels), kept
  // on the screen of all monitors: the edges come from the registry, where
  // anything fits in 32 bits, so their sum is taken in 64.
  void PlaceOn(const OwnerRect& owner) {
    if (owner.Empty()) return;
    const std::int64_t sumX = std::int64_t{owner.left} + owner.right;
    const std::int64_t sumY = std::int64_t{owner.top} + owner.bottom;
    const double centreX = static_cast<double>(sumX) / 2.0 * TwipsPerPixelX();
    const double centreY = static_cast<double>(sumY) / 2.0 * TwipsPerPixelY();
    const platform::Windows& win = machine().windows();
    const double screenLeft = win.GetSystemMetrics(platform::SM_XVIRTUALSCREEN) * TwipsPerPixelX();
    const double screenTop = win.GetSystemMetrics(platform::SM_YVIRTUALSCREEN) * TwipsPerPixelY();
    const double screenRight = screenLeft + win.GetSystemMetrics(platform::SM_CXVIRTUALSCREEN) * TwipsPerPixelX();
    const double screenBottom = screenTop + win.GetSystemMetrics(platform::SM_CYVIRTUALSCREEN) * TwipsPerPixelY();
    const double left = std::max(screenLeft, std::min(centreX - Width() / 2, screenRight - Width()));
    const double top = std::max(screenTop, std::min(centreY - Height() / 2, screenBottom - Height()));
    Move(left, top);
  }

protected:
  void Design() override {
    BorderStyle(forms::vbFixedDialog);
    ControlBox(false);
    MinButton(false);
    MaxButton(false);
    ShowInTaskbar(false);
    StartUpPosition(forms::vbStartUpScreen);
    Caption(branch_.Get("Dialog", "DialogCaption"));
    lblCaption.Move(240, 240, 4800, 255);
    lblCaption.WordWrap(true);
    lblCaption.AutoSize(true);
    prgValue.Move(240, 600, 4800, 255);
    cmdCancel.Caption("Cancel");
    cmdCancel.Cancel(true);
    cmdCancel.Move(3840, 1020, 1200, 375);
    tmrPoll.Interval(kProgressPollMs);
    tmrPoll.Enabled(true);
  }

  void Form_Load() override {
    const std::string fontName = branch_.Get("Progress Bar", "FontName");
    const std::optional<double> fontSize = Number(branch_.Get("Progress Bar", "FontSize"));
    if (!fontName.empty()) lblCaption.FontName(fontName);
    if (fontSize && *fontSize > 0) lblCaption.FontSize(*fontSize);
    cmdCancel.Visible(branch_.Get("Progress Bar", "CancelButton") == "True");
    Follow();
    Arrange();
    cmdCancel.Click = [this] { branch_.Set("Progress Bar", "Cancel", "True"); };
    tmrPoll.TimerEvent = [this] { Poll(); };
  }

public:
  // Reads "Value" and "Caption" again; closes the window on a negative
  // "Value".
  void Poll() {
    if (!IsLoaded()) return;
    if (Follow()) return;
    tmrPoll.Enabled(false);
    Unload();
  }

private:
  // The caption may wrap to more lines: the bar and the button follow it.
  void Arrange() {
    const double barTop = lblCaption.Top() + std::max(lblCaption.Height(), 255.0) + 120;
    prgValue.Top(barTop);
    double bottom = barTop + prgValue.Height();
    if (cmdCancel.Visible()) {
      cmdCancel.Top(bottom + 165);
      bottom = cmdCancel.Top() + cmdCancel.Height();
    }
    ClientWidth(5280);
    ClientHeight(bottom + 240);
  }

  // Shows the current caption and percent; false when "Value" is negative
  // or a newer progress window has started (the run is over). A value that
  // is no number leaves the bar as it is.
  bool Follow() {
    if (branch_.Get(kProgressBar, kWindowNumber) != number_) return false;
    const std::string caption = branch_.Get("Progress Bar", "Caption");
    if (caption != lblCaption.Caption()) {
      lblCaption.Caption(caption);
      Arrange();
    }
    const std::optional<double> value = Number(branch_.Get("Progress Bar", "Value"));
    if (!value) return true;
    if (*value < 0) return false;
    prgValue.Value(std::min(*value, 100.0));
    return true;
  }

  Branch branch_;
  const std::string number_;  // this window's number (kWindowNumber)
};

}  // namespace

DialogHost::DialogHost(platform::Machine& machine, fs::path addInFolder)
    : machine_(machine), addInFolder_(std::move(addInFolder)) {}

std::string DialogHost::FileWindowTitle(const std::string& request) {
  if (request == kOpenNewFile) return "Open Menus File";
  if (request == kSaveNewFile) return "New Menus File";
  if (request == kSaveFileAs) return "Save Menus File As";
  return {};
}

void DialogHost::RunShellDialog(std::int32_t& mode) {
  if (mode != 0 && mode != 1) {
    throw ComError(E_INVALIDARG_HRESULT, "The parameter is incorrect.", kSource);
  }
  StartDialog(mode == 1);
}

void DialogHost::StartDialog(bool wait) {
  platform::Processes& processes = machine_.processes();
  const fs::path program = addInFolder_ / kDialogProgramName;
  if (!wait) {
    Branch branch(machine_.registry());
    branch.Set(kProgressBar, kWindowStarted, "");
    // The new window's number: any older window still open closes.
    const std::int64_t last = LeadingInt(branch.Get(kProgressBar, kWindowNumber), 0);
    branch.Set(kProgressBar, kWindowNumber, std::to_string(last >= INT32_MAX ? 1 : last + 1));
  }
  platform::ProcessInformation info;
  if (addInFolder_.empty() ||
      !processes.CreateProcess(program, {program.string(), kStartDialogArgument}, addInFolder_, info)) {
    const std::uint32_t code = addInFolder_.empty() ? static_cast<std::uint32_t>(platform::ERROR_PATH_NOT_FOUND)
                                                    : machine_.system().GetLastError();
    throw ComError(HResultFromWin32(code), SystemText(machine_, code), kSource);
  }
  lastProcessId_ = info.dwProcessId;
  if (!wait && !machine_.folder().empty()) {
    // Mode 0 returns once the progress window has taken its request: a
    // request the add-in makes next (the cancel prompt) rewrites key
    // "Dialog", which the starting window must have read by then. No time
    // limit: a start that only takes long (a busy machine) must still be
    // waited for, and a program that fails before taking the request ends,
    // which ends the wait as well. A window of a machine in memory shares no
    // registry and is not waited for.
    while (Branch(machine_.registry()).Get(kProgressBar, kWindowStarted).empty()) {
      if (processes.WaitForSingleObject(info.hProcess, kProgressStartStepMs) == platform::WAIT_OBJECT_0) break;
    }
  }
  if (wait) {
    // The handle is closed on every path, a failing handler included.
    struct Close {
      platform::Processes& processes;
      platform::HANDLE handle;
      ~Close() { processes.CloseHandle(handle); }
    } close{processes, info.hProcess};
    processes.WaitPumping(info.hProcess, platform::INFINITE);
  } else {
    processes.CloseHandle(info.hProcess);  // the program runs on; it is reaped when it ends
  }
}

void DialogHost::ShowShellDialog(std::int32_t& mode) {
  if (mode != 1) {
    throw ComError(E_INVALIDARG_HRESULT, "The parameter is incorrect.", kSource);
  }
  Branch branch(machine_.registry());
  const std::string action = branch.Get("Dialog", "DialogAction");
  if (action == kProgressBar) {
    ShowProgressWindow();
    return;
  }
  if (action == kOpenNewFile || action == kSaveNewFile || action == kSaveFileAs) {
    ShowFileWindow(action);
  } else {
    ShowMessageBox(action);
  }
  branch.Set("Dialog", "DialogStatus", kDialogClosed);
}

void DialogHost::ShowMessageBox(const std::string& text) {
  Branch branch(machine_.registry());
  const std::string caption = branch.Get("Dialog", "DialogCaption");
  const auto style = static_cast<std::uint32_t>(LeadingInt(branch.Get("Dialog", "DialogType"), 0));
  const int answer = machine_.ui().MessageBox(0, text, caption, style);
  branch.Set("Dialog", "DialogAction", std::to_string(answer));
}

void DialogHost::ShowFileWindow(const std::string& request) {
  Branch branch(machine_.registry());
  std::string result;
  try {
    const fs::path menusFile(branch.Get("Settings", "MenusFileName"));
    forms::OpenFileName ofn;
    ofn.Filter = "Menu Files (*.xml)|*.xml|All Files (*.*)|*.*";
    ofn.FilterIndex = 1;
    ofn.Title = FileWindowTitle(request);
    ofn.DefExt = "xml";
    ofn.InitialDir = menusFile.parent_path().string();
    const bool open = request == kOpenNewFile;
    if (request == kSaveFileAs) ofn.FileName = menusFile.filename().string();
    ofn.Flags = forms::OFN_HIDEREADONLY | forms::OFN_PATHMUSTEXIST | forms::OFN_EXPLORER |
                (open ? forms::OFN_FILEMUSTEXIST : forms::OFN_OVERWRITEPROMPT);
    const bool chosen = open ? forms::GetOpenFileName(machine_, ofn) : forms::GetSaveFileName(machine_, ofn);
    result = chosen ? ofn.FileName : "-1";
  } catch (const forms::UnexpectedWindow&) {
    throw;  // nobody said what the user does: not a failure of the window
  } catch (const platform::LoopStuck&) {
    throw;
  } catch (const ComError& e) {
    branch.Set("Dialog", "DialogError", e.what());
    result = "-2";
  } catch (const std::exception&) {
    result = "-3";
  }
  branch.Set("Dialog", "DialogAction", result);
}

void DialogHost::ShowProgressWindow() {
  Branch branch(machine_.registry());
  const OwnerRect owner = ReadOwner(branch, "Progress Bar");
  auto window = forms::New<ProgressWindow>(machine_, branch);
  window->Load();
  window->PlaceOn(owner);
  // The request is taken: the add-in may use key "Dialog" again.
  branch.Set(kProgressBar, kWindowStarted, "True");
  window->Poll();
  if (!window->IsLoaded()) return;  // the run was already over
  window->Show(forms::vbModeless);
  // The thread's loop runs until the window has closed itself.
  machine_.windows().RunModal([&] { return !window->IsLoaded(); });
}

}  // namespace qy::pellwin
