#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/Ansi.h"
#include "platform/win/Shell.h"
#include "tests/platform/TempFolder.h"
#include "tests/platform/win/WinFixture.h"

namespace qy::platform::testing {
namespace {

using MonitorTest = WinTest;
using WindowFontTest = WinTest;

MachineConfig TwoScreens(MachineConfig config) {
  config.monitors = {
      {{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true},
      {{-1280, 0, 0, 1024}, {-1280, 0, 0, 984}, false},
  };
  config.screenLogPixelsX = 120;
  config.screenLogPixelsY = 144;
  config.iconSize = 48;
  return config;
}

TEST_F(MonitorTest, DefaultScreen) {
  EXPECT_EQ(win().GetSystemMetrics(SM_CXSCREEN), 1920);
  EXPECT_EQ(win().GetSystemMetrics(SM_CYSCREEN), 1080);
  EXPECT_EQ(win().GetSystemMetrics(SM_CMONITORS), 1);
  EXPECT_EQ(win().GetSystemMetrics(SM_CXICON), 32);
  EXPECT_EQ(win().GetSystemMetrics(SM_CYICON), 32);
  EXPECT_EQ(win().GetSystemMetrics(SM_CXVIRTUALSCREEN), 1920);
  EXPECT_EQ(win().GetSystemMetrics(9999), 0);
  RECT work;
  ASSERT_TRUE(win().SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work, (RECT{0, 0, 1920, 1040}));
  EXPECT_EQ(win().LogPixelsX(), 96);
  EXPECT_EQ(win().LogPixelsY(), 96);
  EXPECT_EQ(win().TwipsPerPixelX(), 15.0f);
  EXPECT_EQ(win().TwipsPerPixelY(), 15.0f);
  RECT desktop;
  win().GetWindowRect(win().GetDesktopWindow(), desktop);
  EXPECT_EQ(desktop, (RECT{0, 0, 1920, 1080}));
}

TEST_F(MonitorTest, SeveralMonitorsWithTheirWorkAreas) {
  machine_->SetConfig(TwoScreens(machine_->config()));
  EXPECT_EQ(win().GetSystemMetrics(SM_CMONITORS), 2);
  EXPECT_EQ(win().GetSystemMetrics(SM_XVIRTUALSCREEN), -1280);
  EXPECT_EQ(win().GetSystemMetrics(SM_YVIRTUALSCREEN), 0);
  EXPECT_EQ(win().GetSystemMetrics(SM_CXVIRTUALSCREEN), 3200);
  EXPECT_EQ(win().GetSystemMetrics(SM_CYVIRTUALSCREEN), 1080);
  EXPECT_EQ(win().GetSystemMetrics(SM_CXSCREEN), 1920);  // the primary one

  const HMONITOR left = win().MonitorFromPoint({-10, 10}, MONITOR_DEFAULTTONULL);
  const HMONITOR primary = win().MonitorFromPoint({10, 10}, MONITOR_DEFAULTTONULL);
  ASSERT_NE(left, 0u);
  ASSERT_NE(primary, 0u);
  EXPECT_NE(left, primary);
  MONITORINFO info;
  info.cbSize = 40;
  ASSERT_TRUE(win().GetMonitorInfo(left, info));
  EXPECT_EQ(info.rcMonitor, (RECT{-1280, 0, 0, 1024}));
  EXPECT_EQ(info.rcWork, (RECT{-1280, 0, 0, 984}));
  EXPECT_EQ(info.dwFlags, 0u);
  ASSERT_TRUE(win().GetMonitorInfo(primary, info));
  EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);

  struct Case {
    POINT point;
    std::uint32_t flags;
    HMONITOR expected;
  };
  for (const Case& c : {Case{{5000, 10}, MONITOR_DEFAULTTONULL, 0}, Case{{5000, 10}, MONITOR_DEFAULTTONEAREST, primary},
                        Case{{-5000, 10}, MONITOR_DEFAULTTONEAREST, left},
                        Case{{-500, 1050}, MONITOR_DEFAULTTONULL, 0},  // below the shorter screen
                        Case{{-500, 1050}, MONITOR_DEFAULTTOPRIMARY, primary}}) {
    EXPECT_EQ(win().MonitorFromPoint(c.point, c.flags), c.expected) << c.point.x << "," << c.point.y;
  }
  // A rectangle belongs to the monitor that holds most of it.
  EXPECT_EQ(win().MonitorFromRect({-300, 100, 100, 200}, MONITOR_DEFAULTTONULL), left);
  EXPECT_EQ(win().MonitorFromRect({-100, 100, 300, 200}, MONITOR_DEFAULTTONULL), primary);
  EXPECT_EQ(win().MonitorFromRect({3000, 100, 3100, 200}, MONITOR_DEFAULTTONULL), 0u);

  const HWND onLeft = Make("Frame", "", 0, {-1000, 100, -200, 700});
  EXPECT_EQ(win().MonitorFromWindow(onLeft, MONITOR_DEFAULTTONULL), left);
  win().ShowWindow(onLeft, SW_MINIMIZE);  // a minimized window counts where it was
  EXPECT_EQ(win().MonitorFromWindow(onLeft, MONITOR_DEFAULTTONULL), left);
  win().ShowWindow(onLeft, SW_MAXIMIZE);
  RECT r;
  win().GetWindowRect(onLeft, r);
  EXPECT_EQ(r, (RECT{-1280, 0, 0, 984}));  // maximized into its monitor's work area

  info.cbSize = 0;
  EXPECT_FALSE(win().GetMonitorInfo(primary, info));
  EXPECT_EQ(LastError(), static_cast<std::uint32_t>(ERROR_INVALID_PARAMETER));
  info.cbSize = 40;
  EXPECT_FALSE(win().GetMonitorInfo(0x777, info));
  EXPECT_EQ(LastError(), static_cast<std::uint32_t>(ERROR_INVALID_MONITOR_HANDLE));
}

TEST_F(MonitorTest, DotsPerInchAndIconSize) {
  machine_->SetConfig(TwoScreens(machine_->config()));
  EXPECT_EQ(win().TwipsPerPixelX(), 12.0f);
  EXPECT_EQ(win().TwipsPerPixelY(), 10.0f);
  EXPECT_EQ(win().GetSystemMetrics(SM_CXICON), 48);
  EXPECT_EQ(win().GetSystemMetrics(SM_CXSMICON), 24);
  EXPECT_EQ(machine_->system().ScreenLogPixelsX(), 120);
  const HDC dc = win().GetDC(0);
  ASSERT_NE(dc, 0u);
  EXPECT_EQ(win().GetDeviceCaps(dc, LOGPIXELSX), 120);
  EXPECT_EQ(win().GetDeviceCaps(dc, LOGPIXELSY), 144);
  EXPECT_EQ(win().ReleaseDC(0, dc), 1);
  EXPECT_EQ(win().ReleaseDC(0, dc), 0);
  EXPECT_EQ(win().GetDeviceCaps(dc, LOGPIXELSY), 0);  // released

  MachineConfig noIcons = machine_->config();
  noIcons.iconSize = 0;
  machine_->SetConfig(noIcons);
  EXPECT_EQ(win().GetSystemMetrics(SM_CXICON), 0);
}

TEST_F(MonitorTest, ScreenSettingsAreKeptInTheMachineFolder) {
  TempFolder folder;
  {
    auto machine = Machine::Open(folder.path());
    // A new store starts with the default screen.
    ASSERT_EQ(machine->config().monitors.size(), 1u);
    EXPECT_EQ(machine->config().monitors[0].workArea, (RECT{0, 0, 1920, 1040}));
    machine->SetConfig(TwoScreens(machine->config()));
  }
  auto reopened = Machine::Open(folder.path());
  const MachineConfig& c = reopened->config();
  ASSERT_EQ(c.monitors.size(), 2u);
  EXPECT_EQ(c.monitors[1].rect, (RECT{-1280, 0, 0, 1024}));
  EXPECT_EQ(c.monitors[1].workArea, (RECT{-1280, 0, 0, 984}));
  EXPECT_FALSE(c.monitors[1].primary);
  EXPECT_TRUE(c.monitors[0].primary);
  EXPECT_EQ(c.screenLogPixelsX, 120);
  EXPECT_EQ(c.screenLogPixelsY, 144);
  EXPECT_EQ(c.iconSize, 48);
  EXPECT_EQ(reopened->windows().GetSystemMetrics(SM_CMONITORS), 2);

  // Fewer monitors saved later replace the longer list.
  MachineConfig one = c;
  one.monitors = {{{0, 0, 1280, 1024}, {0, 0, 1280, 984}, true}};
  reopened->SetConfig(one);
  auto third = Machine::Open(folder.path());
  ASSERT_EQ(third->config().monitors.size(), 1u);
  EXPECT_EQ(third->config().monitors[0].rect, (RECT{0, 0, 1280, 1024}));
}

TEST_F(WindowFontTest, FontsOfWindowsAndTheirLogicalRecords) {
  const HFONT gui = win().GetStockObject(DEFAULT_GUI_FONT);
  ASSERT_NE(gui, 0u);
  WindowSpec spec;
  spec.font = gui;
  const HWND label = Make("Static", "", 0, {}, spec);
  LRESULT font = 0;
  ASSERT_NE(win().SendMessageTimeout(label, WM_GETFONT, 0, 0, SMTO_BLOCK, 1000, &font), 0);
  EXPECT_EQ(static_cast<HFONT>(font), gui);

  // Read as the add-in does: a 61-byte buffer, 60 bytes copied.
  unsigned char buffer[61] = {};
  EXPECT_EQ(win().GetObject(gui, sizeof buffer, buffer), 60);
  LOGFONTA lf;
  std::memcpy(&lf, buffer, sizeof lf);
  EXPECT_STREQ(lf.lfFaceName, "Tahoma");
  const HDC dc = win().GetDC(0);
  EXPECT_FLOAT_EQ(
      std::fabs(static_cast<float>(lf.lfHeight) * 72.0f / static_cast<float>(win().GetDeviceCaps(dc, LOGPIXELSY))),
      8.25f);
  win().ReleaseDC(0, dc);

  LOGFONTA mine;
  mine.lfHeight = -16;
  mine.lfWeight = FW_BOLD;
  const std::string face = ansi::FromUtf8("Schrift Ä");
  std::memcpy(mine.lfFaceName, face.c_str(), face.size() + 1);
  const HFONT created = win().CreateFontIndirect(mine);
  win().SendMessage(label, WM_SETFONT, created, 1);
  EXPECT_EQ(win().SendMessage(label, WM_GETFONT, 0, 0), static_cast<LRESULT>(created));
  LOGFONTA back;
  EXPECT_EQ(win().GetObject(created, sizeof back, &back), 60);
  EXPECT_EQ(ansi::ToUtf8(back.lfFaceName), "Schrift Ä");
  EXPECT_EQ(back.lfWeight, FW_BOLD);
  EXPECT_TRUE(win().DeleteObject(created));
  EXPECT_EQ(win().GetObject(created, sizeof back, &back), 0);
  EXPECT_TRUE(win().DeleteObject(gui));  // a stock font stays
  EXPECT_EQ(win().GetObject(gui, sizeof back, &back), 60);
}

// The shell's taskbar fills the band the work area leaves out; its
// notification icons' toolbar answers WM_GETFONT with the taskbar's font.
TEST_F(MonitorTest, TheShellsTaskbarLiesBelowTheWorkAreaWithItsNotificationArea) {
  const HWND tray = StartShellTaskbar(win());
  ASSERT_NE(tray, 0);
  EXPECT_EQ(StartShellTaskbar(win()), tray);
  RECT bar;
  ASSERT_TRUE(win().GetWindowRect(tray, bar));
  EXPECT_EQ(bar, (RECT{0, 1040, 1920, 1080}));
  std::uint32_t pid = 0;
  win().GetWindowThreadProcessId(tray, &pid);
  EXPECT_NE(pid, win().GetCurrentProcessId());

  const HWND notify = win().FindWindowEx(tray, 0, "TrayNotifyWnd", nullptr);
  const HWND pager = win().FindWindowEx(notify, 0, "SysPager", nullptr);
  const HWND toolbar = win().FindWindowEx(pager, 0, "ToolbarWindow32", nullptr);
  ASSERT_NE(toolbar, 0);
  LRESULT font = 0;
  ASSERT_NE(win().SendMessageTimeout(toolbar, WM_GETFONT, 0, 0, SMTO_BLOCK, 1000, &font), 0);
  LOGFONTA lf{};
  ASSERT_NE(win().GetObject(static_cast<HFONT>(font), static_cast<int>(sizeof lf), &lf), 0);
  EXPECT_STREQ(lf.lfFaceName, "Segoe UI");
  EXPECT_EQ(lf.lfHeight, -12);
}

}  // namespace
}  // namespace qy::platform::testing
