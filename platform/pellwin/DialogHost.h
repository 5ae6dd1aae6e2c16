// Pellwin's DialogHost: the two ends of the add-in's dialogs in a second
// process. The add-in describes a request in the run-time registry branch
// (HKEY_CURRENT_USER\Software\Tarnwick\Quillory, keys "Dialog", "Progress
// Bar" and "Settings") and calls RunShellDialog; that starts the Dialog
// program, which calls ShowShellDialog to show the dialog and write its
// result back into the branch.
//
// RunShellDialog starts only the program "Dialog.exe" in the add-in's folder
// given at construction, with the argument vector {path, "/StartDialog"},
// through Processes::CreateProcess (no shell; the "ShellApp" value does not
// choose the program). The child finds the same machine through
// QY_MACHINE_FOLDER (platform/Processes.h).
//
// Failures are raised as platform::ComError with an HRESULT: a Win32 error
// of starting the program as 0x8007xxxx with the system's text, a mode the
// method does not know as E_INVALIDARG.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/win/Types.h"

namespace qy::platform {
class Machine;
}

namespace qy::pellwin {

inline constexpr char kDialogProgramName[] = "Dialog.exe";
inline constexpr char kStartDialogArgument[] = "/StartDialog";
// The run-time registry branch below HKEY_CURRENT_USER (ANSI).
inline constexpr char kRunTimeBranch[] = "Software\\Tarnwick\\Quillory";

inline constexpr std::int32_t E_INVALIDARG_HRESULT = static_cast<std::int32_t>(0x80070057u);

class DialogHost {
public:
  // machine: the calling process's machine. addInFolder: the add-in's folder,
  // where the Dialog program lies (RunShellDialog only; ShowShellDialog does
  // not use it).
  explicit DialogHost(platform::Machine& machine, std::filesystem::path addInFolder = {});
  DialogHost(const DialogHost&) = delete;
  DialogHost& operator=(const DialogHost&) = delete;

  // 1: starts the Dialog program for the request in key "Dialog" and returns
  // when the program has ended; the message loop runs meanwhile (timers
  // fire, posted messages are handled). 0: starts the Dialog program for the
  // progress window, numbering it in value "Window" of key "Progress Bar",
  // and returns once it has read its request. Other modes: E_INVALIDARG.
  void RunShellDialog(std::int32_t& mode);

  // Inside the Dialog program, mode 1: shows what key "Dialog" asks for,
  // keeping the message loop running while it is shown.
  // - "DialogAction" one of "Open New File", "Save New File", "Save File As":
  //   a file window on "Settings" "MenusFileName"; writes "DialogAction" =
  //   the chosen path, "-1" when cancelled, "-2" with the failure's text in
  //   "DialogError" when the file window fails, "-3" for any other failure;
  //   then "DialogStatus" = "Dialog Closed".
  // - "Progress Bar": the progress window of key "Progress Bar" ("Caption" in
  //   "FontName" at "FontSize" points, a Cancel button when "CancelButton" is
  //   "True"), which follows "Value" and "Caption" every 100 ms, writes
  //   "Cancel" = "True" when the user presses Cancel and closes on a negative
  //   "Value" or once a newer progress window has been started ("Window" no
  //   longer its number: the next run's settings may have replaced the
  //   negative "Value" before this window looked). It writes nothing into key
  //   "Dialog": other requests use that key while the progress window is
  //   open.
  // - any other text: a message box with that text, "DialogCaption" as its
  //   title and "DialogType" as its style; writes "DialogAction" = the button
  //   number, then "DialogStatus" = "Dialog Closed".
  // The progress window is placed on the centre of its owner rectangle
  // ("OwnerLeft" ... "OwnerBottom" of key "Progress Bar") when that is not
  // empty, else on the centre of the screen.
  // Other modes: E_INVALIDARG.
  void ShowShellDialog(std::int32_t& mode);

  // The process id of the Dialog program RunShellDialog started last (0:
  // none).
  std::uint32_t LastProcessId() const { return lastProcessId_; }

  // The window titles of the file windows.
  static std::string FileWindowTitle(const std::string& request);

private:
  void StartDialog(bool wait);
  void ShowFileWindow(const std::string& request);
  void ShowProgressWindow();
  void ShowMessageBox(const std::string& text);

  platform::Machine& machine_;
  std::filesystem::path addInFolder_;
  std::uint32_t lastProcessId_ = 0;
};

}  // namespace qy::pellwin
