#include "platform/win/Shell.h"

#include <cstring>

#include "platform/win/Windows.h"

namespace qy::platform {

namespace {

// The shell's process: an id no program of the machine takes.
constexpr std::uint32_t kShellProcessId = 0x0F00;

}  // namespace

HWND StartShellTaskbar(Windows& windows) {
  if (const HWND existing = windows.FindWindow("Shell_TrayWnd", nullptr)) return existing;
  windows.AddProcess(kShellProcessId);

  RECT screen{};
  MONITORINFO info{};
  info.cbSize = 40;
  const HMONITOR primary = windows.MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  RECT work{};
  if (primary && windows.GetMonitorInfo(primary, info)) {
    screen = info.rcMonitor;
    work = info.rcWork;
  }
  // The bar takes the band below the work area (40 pixels when the work area
  // is the whole screen).
  RECT bar = screen;
  bar.top = work.bottom < screen.bottom ? work.bottom : screen.bottom - 40;

  LOGFONTA lf{};
  lf.lfHeight = -(9 * windows.LogPixelsY() + 36) / 72;
  lf.lfWeight = 400;
  std::strcpy(lf.lfFaceName, "Segoe UI");
  const HFONT font = windows.CreateFontIndirect(lf);

  const auto create = [&](const char* className, const char* text, HWND parent, RECT rect) {
    WindowSpec spec;
    spec.className = className;
    spec.text = text;
    spec.parent = parent;
    spec.rect = rect;
    spec.processId = kShellProcessId;
    spec.font = font;
    return windows.CreateWindowEx(spec);
  };
  const HWND tray = create("Shell_TrayWnd", "", 0, bar);
  RECT notifyRect = bar;
  notifyRect.left = bar.right - 200 > bar.left ? bar.right - 200 : bar.left;
  const HWND notify = create("TrayNotifyWnd", "", tray, notifyRect);
  RECT clockRect = notifyRect;
  clockRect.left = notifyRect.right - 70 > notifyRect.left ? notifyRect.right - 70 : notifyRect.left;
  create("TrayClockWClass", "", notify, clockRect);
  RECT pagerRect = notifyRect;
  pagerRect.right = clockRect.left;
  const HWND pager = create("SysPager", "", notify, pagerRect);
  create("ToolbarWindow32", "User Promoted Notification Area", pager, pagerRect);
  return tray;
}

}  // namespace qy::platform
