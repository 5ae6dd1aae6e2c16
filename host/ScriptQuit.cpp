// Leaving Outlook. Outside a modal loop the user picks File > Exit: Outlook
// closes its item windows, then its main windows, raises Quit and shuts its
// add-ins down. While a modal window waits (an add-in's dialog, a message
// box, one of Outlook's dialogs) Outlook's other windows are disabled, so the
// user first closes the modal windows with their close boxes, the innermost
// first; each loop ends as it would for that click and the code that opened
// it goes on while Outlook still runs. Only when every loop has ended does
// Outlook quit, with nothing of its add-ins' code left waiting under it.
#include <set>

#include "host/OutlookHost.h"
#include "host/Output.h"
#include "host/Script.h"
#include "host/ScriptSupport.h"
#include "platform/Machine.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Inspector.h"
#include "platform/win/Windows.h"

namespace qy::host {
using namespace qy::platform;

void ScriptRunner::QuitCommand() {
  if (nesting_ == 0)
    QuitOutlook();
  else
    LeaveModalLoops();
}

void ScriptRunner::LeaveModalLoops() {
  if (quitPending_) return;
  quitPending_ = true;
  closing_ = 0;
  idleMs_ = 0;
  out_.Line("the user leaves Outlook: its modal windows are closed first, the innermost first");
}

void ScriptRunner::QuitOutlook() {
  out_.Line("the user leaves Outlook (File > Exit): Outlook closes its item windows, then its main windows");
  Output::Nest nest(out_);
  if (!outlook_.Quit()) out_.Line("Outlook keeps running: the user cancelled closing an item window");
}

HWND ScriptRunner::ModalWindow() const {
  Windows& windows = outlook_.Machine().windows();
  std::set<HWND> frames;
  if (outlook_.App()) {
    for (const auto& explorer : outlook_.App()->OpenExplorers()) frames.insert(explorer->Hwnd());
    for (const auto& inspector : outlook_.App()->OpenInspectors()) frames.insert(inspector->Hwnd());
  }
  const std::uint32_t outlookProcess = windows.GetCurrentProcessId();
  HWND found = 0;
  // The top-level windows from the top of the z-order down.
  windows.EnumWindows([&](HWND hwnd) {
    std::uint32_t process = 0;
    windows.GetWindowThreadProcessId(hwnd, &process);
    if (process != outlookProcess || frames.count(hwnd) || !windows.IsWindowVisible(hwnd) ||
        !windows.IsWindowEnabled(hwnd))
      return true;
    found = hwnd;
    return false;
  });
  return found;
}

bool ScriptRunner::CloseModalWindow() {
  Windows& windows = outlook_.Machine().windows();
  Output::Nest nest(out_);
  const HWND window = outlook_.HasQuit() ? 0 : ModalWindow();
  if (window != 0 && window != closing_) {
    closing_ = window;
    out_.Line("the user closes " + Quoted(windows.GetWindowText(window)) + " with its close box");
    Output::Nest inner(out_);
    windows.SendMessage(window, WM_CLOSE, 0, 0);
    outlook_.Report();
    return true;
  }
  // No window of the loop is left to close, or the one closed stays open:
  // Outlook quits with the loop still running.
  quitPending_ = false;
  closing_ = 0;
  if (outlook_.HasQuit() || !outlook_.App()) return false;
  out_.Line(window != 0 ? Quoted(windows.GetWindowText(window)) + " stays open: Outlook quits under its loop"
                        : "no window of the loop is left to close: Outlook quits under it");
  QuitOutlook();
  return true;
}

void ScriptRunner::FinishPendingQuit() {
  if (!quitPending_) return;
  quitPending_ = false;
  closing_ = 0;
  if (!outlook_.App() || outlook_.HasQuit()) return;
  out_.Line("Outlook's modal windows are closed");
  QuitOutlook();
}

}  // namespace qy::host
