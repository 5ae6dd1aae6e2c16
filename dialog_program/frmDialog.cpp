/*
 * Runs one shell dialog from an unseen form and ends the process if the caller dies meanwhile.
 * Loading checks the command line, reads the action and the caller's process id from the registry,
 * arms a watch timer when the caller can be opened, and then hands over to the dialog host. Each
 * tick polls the caller's exit code, and a failed poll leads to termination. Load and timer share
 * the process handle, which must be set before the timer is armed.
 */
#include "dialog_program/frmDialog.h"

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "dialog_program/DialogGlobals.h"
#include "dialog_program/mActions.h"
#include "platform/Machine.h"
#include "platform/Processes.h"
#include "platform/pellwin/DialogHost.h"
#include "platform/win/Windows.h"

namespace qy::dialog {

namespace {

// Narrows a handle to 32 bits so that it fits the values listed in an error record; calls to the
// system take the full handle.
Variant HandleValue(platform::HANDLE h) {
  return static_cast<std::int32_t>(h);
}

// What the watch needs of the Outlook process: its exit code and to wait for
// it; nothing that could change it.
constexpr std::uint32_t kWatchAccess = platform::PROCESS_QUERY_INFORMATION | platform::SYNCHRONIZE;

}  // namespace

frmDialog::frmDialog(platform::Machine& machine, std::string command)
    : forms::Form(machine, "frmDialog"), DialogTimer(*this, "DialogTimer"), msCommand(std::move(command)) {}

// Defined here because the header only declares DialogHost, and the unique_ptr needs the complete
// type to delete it.
frmDialog::~frmDialog() = default;

void frmDialog::Design() {
  Caption("Pellwin");
  BorderStyle(forms::vbBSNone);
  ShowInTaskbar(false);
  StartUpPosition(forms::vbStartUpWindowsDefault);
  DialogTimer.Enabled(false);
  // Connected while the timer is off, so no tick arrives before Form_Load has a handle to poll.
  DialogTimer.TimerEvent = [this] { DialogTimer_Timer(); };
}

// The common controls need no registration here: every window class of the
// emulated system is there from the start.
void frmDialog::Form_Initialize() {}

void frmDialog::Form_Load() {
  Handled({"frmDialog.Form_Load",
           {},
           "msDialogAction,mhCallingProcessID",
           [&] {
             return Values{msDialogAction, HandleValue(mhCallingProcessID)};
           }},
          [&] {
            HuntERR31::Check(msCommand == kStartDialog, ERR_CANCEL, "Invalid startup parameter");
            Width(0);
            Height(0);
            Left(100000);
            Top(100000);
            Visible(false);
            Enabled(true);
            // Must precede the registry reads below: it sets gsAppTitle, which is part of their
            // key path.
            mActions::GetGlobalVariables();
            DialogTimer.Enabled(false);
            msDialogAction = mActions::GetRegSetting("Dialog", "DialogAction", "").Text();
            const std::int32_t lProcessID = vb::CLng(mActions::GetRegSetting("Dialog", "hCallingProcessID", 0));
            mhCallingProcessID = GetProcessHandle(lProcessID);
            // With id 0 the handle is 0 and neither branch runs, so the dialog is shown unwatched.
            // The same happens with a live process that cannot be opened. The timer has to start
            // before ShowShellDialog, because it watches while the dialog is up.
            if (mhCallingProcessID != 0) {
              DialogTimer.Interval(100);
              DialogTimer.Enabled(true);
            } else if (lProcessID != 0) {
              // A caller that has ended already would leave its dialog without an
              // owner for good (a progress window never closes by itself).
              HuntERR31::Check(machine().windows().IsProcessAlive(static_cast<std::uint32_t>(lProcessID)),
                               ERR_SAVE_ONLY, "The calling process has terminated");
            }
            if (!moDialogHost) moDialogHost = std::make_unique<pellwin::DialogHost>(machine());
            std::int32_t lMode = 1;
            moDialogHost->ShowShellDialog(lMode);
            // The form is unloaded by the program as soon as its load is over.
          },
          {.end = mActions::HandleDialogError});
}

void frmDialog::DialogTimer_Timer() {
  Handled({"frmDialog.DialogTimer_Timer",
           {},
           "msDialogAction,mhCallingProcessID,mlResult",
           [&] {
             return Values{msDialogAction, HandleValue(mhCallingProcessID), static_cast<std::int32_t>(mlResult)};
           }},
          [&] {
            const bool bRead = machine().processes().GetExitCodeProcess(mhCallingProcessID, mlResult);
            HuntERR31::Check(bRead, ERR_SAVE_ONLY, "GetExitCodeProcess failed during the shell process");
            // A caller that ended with exit code 0, for example, fails this check and takes the
            // same way out as a failed query.
            HuntERR31::Check(mlResult == platform::STILL_ACTIVE, ERR_SAVE_ONLY, "The calling process has terminated");
            Enabled(true);
          },
          {.end = mActions::HandleDialogError, .after = [&] {
             // Each step ignores its own errors so that none can keep the process from ending. The
             // timer stops first, so no further tick repeats the report.
             IgnoreErrors([&] { DialogTimer.Enabled(false); });
             IgnoreErrors([&] { mActions::SaveRegSetting("Dialog", "DialogStatus", "Dialog Error"); });
             // The dialog still on the screen goes with the process.
             IgnoreErrors([&] {
               platform::Processes& processes = machine().processes();
               processes.TerminateProcess(processes.GetCurrentProcess(), 0);
             });
           }});
}

platform::HANDLE frmDialog::GetProcessHandle(std::int32_t lProcessID) {
  // Declared outside the body so that the error record can show the handle as it stood at the
  // failure.
  platform::HANDLE hProcess = 0;
  return Handled(
      {"frmDialog.GetProcessHandle(lProcessID)", [&] { return Values{lProcessID}; }, "GetProcessHandle,msDialogAction",
       [&] {
         return Values{HandleValue(hProcess), msDialogAction};
       }},
      [&] {
        HuntERR31::Check(lProcessID != 0, ERR_SAVE_ONLY, "There is no ProcessID to get the process handle");
        hProcess = machine().processes().OpenProcess(kWatchAccess, false, static_cast<std::uint32_t>(lProcessID));
        HuntERR31::Check(hProcess != 0, ERR_SAVE_ONLY, "GetProcessHandle returned 0");
        return hProcess;
      },
      {.end = mActions::HandleDialogError});
}

void frmDialog::Form_Unload(int& /*Cancel*/) {
  IgnoreErrors([&] { DialogTimer.Enabled(false); });
  moDialogHost.reset();
}

// Repeats the release for a form that ends without an unload; after Form_Unload the pointer is
// already empty and the reset does nothing.
void frmDialog::Form_Terminate() {
  moDialogHost.reset();
}

}  // namespace qy::dialog
