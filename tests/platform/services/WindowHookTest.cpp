/*
 * Tests a hook that subclasses a window and turns its messages into events. The fixture's window
 * counts the messages reaching its own procedure, and the tests compare those counts with the
 * events raised, so they show both what the hook reports and that it passes messages on. A hook is
 * active only while it has a window and a mask that is not empty; the two may be set in either
 * order. Release, destroying the hook or destroying the window ends the reporting.
 */
#include <gtest/gtest.h>

#include "platform/ComError.h"
#include "platform/Machine.h"
#include "platform/pellwin/WindowHook.h"
#include "platform/win/Windows.h"

namespace qy::platform::testing {
namespace {

using pellwin::PellwinWindowHook;

class WindowHookTest : public ::testing::Test {
protected:
  void SetUp() override {
    WindowSpec spec;
    spec.className = "SUPERGRID";
    spec.rect = {100, 100, 400, 300};
    // The counters show what still arrives at the bottom of the chain, beneath the hook and other
    // subclasses.
    spec.proc = [this](HWND h, std::uint32_t msg, WPARAM w, LPARAM l) -> LRESULT {
      if (msg == WM_SIZE) ++sizes;
      if (msg == WM_PAINT) ++paints;
      return win().DefWindowProc(h, msg, w, l);
    };
    grid = win().CreateWindowEx(spec);
    ASSERT_NE(grid, 0u);
  }
  Windows& win() { return machine->windows(); }

  std::unique_ptr<Machine> machine = Machine::InMemory();
  HWND grid = 0;
  int sizes = 0;
  int paints = 0;
};

TEST_F(WindowHookTest, ReportsEachChangeOfPositionOrSizeOnce) {
  PellwinWindowHook hook(win());
  int changes = 0;
  auto c = hook.WindowPosChange.Connect([&] { ++changes; });
  hook.hWnd(grid);
  EXPECT_FALSE(hook.Hooked());  // no mask yet
  hook.NotificationMask(pellwin::kNotifyWindowPos);
  EXPECT_TRUE(hook.Hooked());

  win().SetWindowPos(grid, 0, 110, 120, 500, 400, SWP_NOZORDER);  // moved and sized: one report
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(sizes, 1);                                            // the window's own procedure still gets its messages
  win().SetWindowPos(grid, 0, 110, 120, 500, 400, SWP_NOZORDER);  // no change
  win().SendMessage(grid, WM_PAINT, 0, 0);                        // not in the mask
  EXPECT_EQ(changes, 1);
  // The size stays 500 by 400 and only the position changes, which is a change for the hook but
  // brings no further WM_SIZE.
  win().MoveWindow(grid, 0, 0, 500, 400, true);
  EXPECT_EQ(changes, 2);

  hook.Release();
  EXPECT_FALSE(hook.Hooked());
  win().MoveWindow(grid, 5, 5, 50, 40, true);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(sizes, 2);  // the move to (0, 0) kept the size
}

TEST_F(WindowHookTest, PaintIsReportedOnceAndAHandlerMayReleaseTheHook) {
  auto hook = std::make_unique<PellwinWindowHook>(win());
  int painted = 0;
  // The handler destroys the hook while the hook is still dealing with the message, so the hook
  // may not touch its own members after raising the event.
  auto c = hook->PaintComplete.Connect([&] {
    ++painted;
    hook.reset();  // released inside its own event
  });
  hook->NotificationMask(pellwin::kNotifyPaint);
  hook->hWnd(grid);
  win().SendMessage(grid, WM_PAINT, 0, 0);
  EXPECT_EQ(painted, 1);
  EXPECT_FALSE(hook);
  win().SendMessage(grid, WM_PAINT, 0, 0);
  EXPECT_EQ(painted, 1);
  // Both paints reached the window's own procedure, including the one during which the hook was
  // destroyed.
  EXPECT_EQ(paints, 2);

  PellwinWindowHook kept(win());
  int keptPainted = 0;
  auto k = kept.PaintComplete.Connect([&] { ++keptPainted; });
  kept.hWnd(grid);
  kept.NotificationMask(pellwin::kNotifyPaint | pellwin::kNotifyWindowPos);
  win().SendMessage(grid, WM_PAINT, 0, 0);
  win().SendMessage(grid, WM_PAINT, 0, 0);
  // Two paints give one report although this hook lives on: a paint is reported once, even when
  // the mask asks for position changes too.
  EXPECT_EQ(keptPainted, 1);
}

TEST_F(WindowHookTest, ALaterSubclassStaysInTheChainWhenTheHookGoes) {
  PellwinWindowHook hook(win());
  int changes = 0;
  auto c = hook.WindowPosChange.Connect([&] { ++changes; });
  hook.NotificationMask(pellwin::kNotifyWindowPos);
  hook.hWnd(grid);
  int seenByLater = 0;
  // The procedure captures "below" by reference because its value is known only when SetWindowProc
  // returns. No message may reach the window before that assignment.
  WNDPROC below = win().SetWindowProc(grid, [&](HWND h, std::uint32_t msg, WPARAM w, LPARAM l) -> LRESULT {
    if (msg == WM_SIZE) ++seenByLater;
    return win().CallWindowProc(below, h, msg, w, l);
  });
  // The hook is no longer on top of the chain here. Simply putting back the procedure it had
  // replaced would cut out the later one, so the later one must still see the WM_SIZE, and so must
  // the window itself.
  hook.Release();
  win().MoveWindow(grid, 0, 0, 10, 10, true);
  EXPECT_EQ(seenByLater, 1);
  EXPECT_EQ(sizes, 1);
  EXPECT_EQ(changes, 0);
}

TEST_F(WindowHookTest, AWindowThatIsNoWindowOrGoesAwayIsHandled) {
  PellwinWindowHook hook(win());
  // A refused handle leaves the hook usable: the same object is attached to a real window next.
  EXPECT_THROW(hook.hWnd(0xDEAD), ComError);
  hook.NotificationMask(pellwin::kNotifyWindowPos);
  hook.hWnd(grid);
  ASSERT_TRUE(hook.Hooked());
  win().DestroyWindow(grid);
  EXPECT_FALSE(hook.Hooked());
  // Releasing a hook whose window is already gone must do no harm.
  hook.Release();
}

}  // namespace
}  // namespace qy::platform::testing
