/*
 * Pins down how the emulated Windows keeps its window tree: order and lookup, parents and owners,
 * visibility, destruction, text, coordinates, activation and painting records. The tests build
 * windows with Make and read the outcome back through win(), or through log_, which the procedures
 * that Make installs fill with the messages only_ lets through. Creating and activating windows
 * sends messages as well, so tests narrow only_ or clear log_ before the step they check. A
 * WindowSpec with a foreign processId stands for a window of another program.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/platform/win/WinFixture.h"

namespace qy::platform::testing {
namespace {

using WindowTreeTest = WinTest;

TEST_F(WindowTreeTest, FindsChildrenInZOrderAndWalksDescendantsDepthFirst) {
  const HWND main = Make("Frame", "Main");
  const HWND one = Make("Edit", "one", main);
  const HWND ok = Make("Button", "OK", main);
  // A grandchild of main: the enumeration from main reaches it, while FindWindowEx on main does
  // not.
  const HWND deep = Make("Edit", "deep", ok);
  const HWND two = Make("Edit", "two", main);

  // New children go below their siblings: creation order is z-order.
  EXPECT_EQ(win().GetWindow(main, GW_CHILD), one);
  EXPECT_EQ(win().GetWindow(one, GW_HWNDNEXT), ok);
  EXPECT_EQ(win().GetWindow(one, GW_HWNDPREV), 0u);
  EXPECT_EQ(win().GetWindow(one, GW_HWNDLAST), two);

  // Class and text compare without regard to case; only direct children.
  EXPECT_EQ(win().FindWindowEx(main, 0, "EDIT", nullptr), one);
  // The second argument is the child after which the search starts, itself excluded. From one the
  // next Edit is two; after two, the last child, nothing is left and the answer is 0.
  EXPECT_EQ(win().FindWindowEx(main, one, "edit", nullptr), two);
  EXPECT_EQ(win().FindWindowEx(main, two, "Edit", nullptr), 0u);
  EXPECT_EQ(win().FindWindowEx(main, 0, nullptr, "ok"), ok);
  EXPECT_EQ(win().FindWindowEx(main, 0, "Edit", "deep"), 0u);
  EXPECT_EQ(win().FindWindowEx(ok, 0, "Edit", "DEEP"), deep);
  // FindWindow and FindWindowEx(0, ...) see top-level windows only.
  EXPECT_EQ(win().FindWindow("frame", nullptr), main);
  EXPECT_EQ(win().FindWindow("Edit", nullptr), 0u);
  EXPECT_EQ(win().FindWindowEx(0, 0, nullptr, "Main"), main);

  std::vector<HWND> all;
  win().EnumChildWindows(main, [&](HWND h) {
    all.push_back(h);
    return true;
  });
  // A window's descendants come before its next sibling: ok, then its child deep, and then two.
  EXPECT_EQ(all, (std::vector<HWND>{one, ok, deep, two}));

  // The callback can stop the walk, and windows it destroys are skipped.
  all.clear();
  win().EnumChildWindows(main, [&](HWND h) {
    all.push_back(h);
    // ok goes while the walk stands at one and takes deep with it, so neither is reported although
    // both existed when the walk began.
    if (h == one) win().DestroyWindow(ok);
    return h != two;
  });
  EXPECT_EQ(all, (std::vector<HWND>{one, two}));

  // Moving in the z-order changes what is found first.
  win().SetWindowPos(two, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(win().FindWindowEx(main, 0, "Edit", nullptr), two);
  // A window handle as second argument places two directly below that window, which turns the
  // order two, one into one, two.
  win().SetWindowPos(two, one, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(win().FindWindowEx(main, 0, "Edit", nullptr), one);
  EXPECT_EQ(win().GetWindow(one, GW_HWNDNEXT), two);
}

TEST_F(WindowTreeTest, TopLevelZOrderKeepsTopmostGroupAndOwnedWindowsAbove) {
  const HWND back = Make("W", "back");
  WindowSpec topmost;
  topmost.exStyle = WS_EX_TOPMOST;
  const HWND pinned = Make("W", "pinned", 0, {}, topmost);
  const HWND front = Make("W", "front");
  // A new window goes on top of its own group, below every topmost window.
  EXPECT_EQ(TopLevel(), (std::vector<HWND>{pinned, front, back}));
  // The newest of two windows of a class is found first.
  EXPECT_EQ(win().FindWindow("W", nullptr), pinned);
  EXPECT_EQ(win().FindWindowEx(0, pinned, "w", nullptr), front);

  // The zeros for position and size are ignored because of SWP_NOMOVE and SWP_NOSIZE.
  // SWP_NOACTIVATE keeps the move from activating the window, so the order checked after each call
  // comes from the second argument and the owner rules.
  const auto move = [&](HWND h, HWND after, std::uint32_t flags = 0) {
    EXPECT_TRUE(win().SetWindowPos(h, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | flags));
  };
  // HWND_TOP lifts a window within its own group: back passes front but stays below the topmost
  // pinned.
  move(back, HWND_TOP);
  EXPECT_EQ(TopLevel(), (std::vector<HWND>{pinned, back, front}));
  // HWND_TOPMOST changes the group as well as the place, and the extended style bit follows.
  // HWND_NOTOPMOST later returns back to the head of the normal group, above front.
  move(back, HWND_TOPMOST);
  EXPECT_EQ(TopLevel(), (std::vector<HWND>{back, pinned, front}));
  EXPECT_TRUE(win().GetWindowLong(back, GWL_EXSTYLE) & WS_EX_TOPMOST);
  move(back, HWND_NOTOPMOST);
  EXPECT_EQ(TopLevel(), (std::vector<HWND>{pinned, back, front}));
  move(pinned, HWND_BOTTOM);  // a topmost window sent to the bottom stops being topmost
  EXPECT_EQ(TopLevel(), (std::vector<HWND>{back, front, pinned}));
  EXPECT_FALSE(win().GetWindowLong(pinned, GWL_EXSTYLE) & WS_EX_TOPMOST);

  WindowSpec ownedSpec;
  ownedSpec.owner = front;
  ownedSpec.style = WS_POPUP;
  const HWND owned = Make("W", "owned", 0, {}, ownedSpec);
  EXPECT_EQ(win().GetWindow(owned, GW_OWNER), front);
  EXPECT_EQ(win().GetParent(owned), front);  // a popup's GetParent is its owner
  // An owned window must be above its owner but not next to it: back lies between owned and front.
  // pinned is last because it lost its topmost state and was sent to the bottom.
  EXPECT_EQ(TopLevel(), (std::vector<HWND>{owned, back, front, pinned}));
  move(front, HWND_TOP);  // the owner comes up with its owned window above it
  EXPECT_EQ(TopLevel(), (std::vector<HWND>{owned, front, back, pinned}));
  move(back, HWND_TOP);
  // With SWP_NOOWNERZORDER front moves alone. The order before this call is back, owned, front,
  // pinned, so owned ends up below its own owner.
  move(front, HWND_TOP, SWP_NOOWNERZORDER);
  EXPECT_EQ(TopLevel(), (std::vector<HWND>{front, back, owned, pinned}));
}

TEST_F(WindowTreeTest, RelationsAndReparenting) {
  const HWND main = Make("Frame", "Main");
  const HWND pane = Make("Pane", "", main);
  const HWND edit = Make("Edit", "", pane);
  WindowSpec popupSpec;
  popupSpec.owner = edit;  // an owner is always a top-level window: main
  popupSpec.style = WS_POPUP;
  const HWND popup = Make("Popup", "", 0, {}, popupSpec);

  EXPECT_EQ(win().GetParent(edit), pane);
  EXPECT_EQ(win().GetParent(main), 0u);
  // For a top-level window the two calls differ: GetParent answers 0, while GA_PARENT gives the
  // desktop.
  EXPECT_EQ(win().GetAncestor(main, GA_PARENT), win().GetDesktopWindow());
  EXPECT_EQ(win().GetAncestor(edit, GA_ROOT), main);
  EXPECT_EQ(win().GetAncestor(popup, GA_ROOT), popup);
  // GA_ROOT follows parents and so stops at popup itself; GA_ROOTOWNER also follows owners and
  // reaches main. IsChild ignores ownership too, so popup is no child of main.
  EXPECT_EQ(win().GetAncestor(popup, GA_ROOTOWNER), main);
  EXPECT_TRUE(win().IsChild(main, edit));
  EXPECT_FALSE(win().IsChild(main, popup));

  // A window cannot go inside itself.
  EXPECT_EQ(win().SetParent(pane, edit), 0u);
  EXPECT_EQ(LastError(), static_cast<std::uint32_t>(ERROR_INVALID_PARAMETER));
  const HWND other = Make("Frame", "Other");
  // On success SetParent answers the former parent, here pane; the failed call above answered 0.
  EXPECT_EQ(win().SetParent(edit, other), pane);
  EXPECT_EQ(win().GetParent(edit), other);
  EXPECT_EQ(win().FindWindowEx(pane, 0, "Edit", nullptr), 0u);
  EXPECT_EQ(win().FindWindowEx(other, 0, "Edit", nullptr), edit);

  EXPECT_EQ(win().GetParent(0xBAD), 0u);
  EXPECT_EQ(LastError(), static_cast<std::uint32_t>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(WindowTreeTest, VisibleOnlyWhenAllAncestorsAre) {
  WindowSpec hidden;
  hidden.visible = false;
  const HWND main = Make("Frame", "Main", 0, {}, hidden);
  const HWND pane = Make("Pane", "", main);
  const HWND edit = Make("Edit", "", pane);

  // WS_VISIBLE is the window's own bit and is set on edit even while main is hidden.
  // IsWindowVisible also looks at the ancestors, which is why showing main alone makes edit
  // visible.
  EXPECT_TRUE(win().GetWindowLong(edit, GWL_STYLE) & WS_VISIBLE);
  EXPECT_FALSE(win().IsWindowVisible(edit));
  EXPECT_FALSE(win().ShowWindow(main, SW_SHOW));  // answers the earlier visibility
  EXPECT_TRUE(win().IsWindowVisible(edit));
  EXPECT_TRUE(win().ShowWindow(pane, SW_HIDE));
  EXPECT_FALSE(win().IsWindowVisible(pane));
  EXPECT_FALSE(win().IsWindowVisible(edit));
  EXPECT_TRUE(win().IsWindowVisible(main));
  // SWP_SHOWWINDOW sets pane's own visibility again. The other flags make the call ignore its
  // zeros for order, position and size.
  EXPECT_TRUE(win().SetWindowPos(pane, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW));
  EXPECT_TRUE(win().IsWindowVisible(edit));
  EXPECT_FALSE(win().IsWindowVisible(0xBAD));
}

TEST_F(WindowTreeTest, DestroyGoesThroughOwnedWindowsAndChildren) {
  only_ = {WM_DESTROY, WM_NCDESTROY};
  const HWND main = Make("Frame", "Main");
  const HWND pane = Make("Pane", "", main);
  const HWND edit = Make("Edit", "", pane);
  const HWND button = Make("Button", "", main);
  WindowSpec ownedSpec;
  ownedSpec.owner = main;
  const HWND owned = Make("Popup", "", 0, {}, ownedSpec);

  bool childrenExistDuringDestroy = false;
  // The capture reads the old procedure before SetWindowProc replaces it. Passing each message on
  // to it keeps main's messages in log_; without that the expected list would lack them.
  win().SetWindowProc(main, [&, old = win().GetWindowProc(main)](HWND h, std::uint32_t msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DESTROY) childrenExistDuringDestroy = win().IsWindow(edit) && win().IsWindow(button);
    return win().CallWindowProc(old, h, msg, wp, lp);
  });
  // The timer and the posted message give the destruction something to drop; both belong to
  // children of the window destroyed below.
  win().SetTimer(edit, 7, 100);
  win().PostMessage(button, WM_USER, 0, 0);

  EXPECT_TRUE(win().DestroyWindow(main));
  // Within main's tree WM_DESTROY runs from parent to child before the first WM_NCDESTROY, which
  // runs from child to parent: edit before pane, and main last. The owned window finishes both
  // messages before main gets its first.
  const std::vector<Logged> expected = {
      {owned, WM_DESTROY, 0, 0},  {owned, WM_NCDESTROY, 0, 0},  // owned first
      {main, WM_DESTROY, 0, 0},   {pane, WM_DESTROY, 0, 0},    {edit, WM_DESTROY, 0, 0},     {button, WM_DESTROY, 0, 0},
      {edit, WM_NCDESTROY, 0, 0}, {pane, WM_NCDESTROY, 0, 0},  {button, WM_NCDESTROY, 0, 0}, {main, WM_NCDESTROY, 0, 0},
  };
  EXPECT_EQ(log_, expected);
  EXPECT_TRUE(childrenExistDuringDestroy);
  for (HWND h : {main, pane, edit, button, owned}) EXPECT_FALSE(win().IsWindow(h));
  // Its timers and queued messages went with it.
  EXPECT_EQ(win().TimerCount(), 0u);
  log_.clear();
  // An empty only_ logs every message. The 500 ms advanced below would cover five periods of the
  // 100 ms timer, so an empty log_ shows that nothing was delivered.
  only_.clear();
  EXPECT_EQ(win().DoEvents(), 0u);
  win().Advance(500);
  EXPECT_TRUE(log_.empty());
  EXPECT_FALSE(win().DestroyWindow(main));
  EXPECT_EQ(LastError(), static_cast<std::uint32_t>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(WindowTreeTest, CloseAndCreateFailureAndOtherProcesses) {
  // WM_CLOSE left to the default destroys the window.
  const HWND main = Make("Frame", "Main");
  win().SendMessage(main, WM_CLOSE, 0, 0);
  EXPECT_FALSE(win().IsWindow(main));

  // A procedure answering -1 to WM_CREATE refuses the window.
  WindowSpec refused;
  refused.className = "No";
  refused.proc = [this](HWND h, std::uint32_t msg, WPARAM wp, LPARAM lp) -> LRESULT {
    return msg == WM_CREATE ? -1 : win().DefWindowProc(h, msg, wp, lp);
  };
  // Called directly because Make expects a handle other than 0. The refused window must not stay
  // in the tree either, so FindWindow looks for its class next.
  EXPECT_EQ(win().CreateWindowEx(refused), 0u);
  EXPECT_EQ(win().FindWindow("No", nullptr), 0u);

  WindowSpec child;
  child.parent = 0xBAD;
  EXPECT_EQ(win().CreateWindowEx(child), 0u);
  EXPECT_EQ(LastError(), static_cast<std::uint32_t>(ERROR_INVALID_WINDOW_HANDLE));

  // Another process's window: this process may not destroy it.
  WindowSpec foreign;
  foreign.processId = 424242;
  const HWND theirs = Make("Foreign", "", 0, {}, foreign);
  std::uint32_t pid = 0;
  // The result is the thread id and the output parameter the process id; for this window both are
  // 424242.
  EXPECT_EQ(win().GetWindowThreadProcessId(theirs, &pid), 424242u);
  EXPECT_EQ(pid, 424242u);
  EXPECT_FALSE(win().DestroyWindow(theirs));
  EXPECT_EQ(LastError(), static_cast<std::uint32_t>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(win().IsWindow(theirs));
  EXPECT_FALSE(win().DestroyWindow(win().GetDesktopWindow()));
}

TEST_F(WindowTreeTest, TextGoesThroughMessagesForOwnWindowsOnly) {
  const HWND own = Make("Edit", "");
  EXPECT_TRUE(win().SetWindowText(own, "Grüße"));
  EXPECT_EQ(win().GetWindowText(own), "Grüße");
  // "ü" and "ß" take two bytes each and the other three letters one: 3 + 4 = 7.
  EXPECT_EQ(win().GetWindowTextLength(own), 7);  // bytes of UTF-8
  char buffer[4];
  // Three bytes fit: "Gr" and not half of the "ü".
  EXPECT_EQ(win().GetWindowText(own, buffer, sizeof buffer), 2);
  EXPECT_STREQ(buffer, "Gr");
  char name[4];
  // The size includes the terminating null, so four bytes hold three letters and the answer is 3.
  EXPECT_EQ(win().GetClassName(own, name, sizeof name), 3);
  EXPECT_STREQ(name, "Edi");

  int calls = 0;
  WindowSpec custom;
  // For WM_GETTEXT wp is the buffer size with the terminator and lp the buffer's address. The
  // answer is the length copied without the terminator, hence the limit of wp - 1.
  custom.proc = [&](HWND h, std::uint32_t msg, WPARAM wp, LPARAM lp) -> LRESULT {
    if (msg == WM_GETTEXT || msg == WM_GETTEXTLENGTH) {
      ++calls;
      const std::string text = "from proc";
      if (msg == WM_GETTEXTLENGTH) return static_cast<LRESULT>(text.size());
      std::snprintf(reinterpret_cast<char*>(lp), wp, "%s", text.c_str());
      return static_cast<LRESULT>(std::min<std::size_t>(text.size(), wp - 1));
    }
    return win().DefWindowProc(h, msg, wp, lp);
  };
  // Make installs its logging procedure when the spec has none, so custom.proc stays in place and
  // its answer hides the caption "kept".
  const HWND asks = Make("Static", "kept", 0, {}, custom);
  EXPECT_EQ(win().GetWindowText(asks), "from proc");
  EXPECT_GT(calls, 0);

  // Another process's window answers with its kept caption, without a message.
  calls = 0;
  // The spec is reused with its procedure, which still counts into calls; a text message to the
  // foreign window would show there.
  custom.processId = 515151;
  const HWND foreign = Make("Static", "kept", 0, {}, custom);
  EXPECT_EQ(win().GetWindowText(foreign), "kept");
  EXPECT_EQ(calls, 0);
}

TEST_F(WindowTreeTest, PositionsFollowTheParentAndMapBetweenWindows) {
  WindowSpec framed;
  // Left, top, right and bottom border. The window is 800 by 600, so the client area is 800 - 16 =
  // 784 wide and 600 - 38 = 562 high.
  framed.frame = {8, 30, 8, 8};
  const HWND main = Make("Frame", "Main", 0, {100, 50, 900, 650}, framed);
  const HWND child = Make("Edit", "", main, {150, 120, 350, 220});

  RECT r;
  ASSERT_TRUE(win().GetClientRect(main, r));
  EXPECT_EQ(r, (RECT{0, 0, 784, 562}));
  // The rectangle a child is created with is in screen coordinates here and comes back unchanged,
  // unlike the position given to MoveWindow further down.
  ASSERT_TRUE(win().GetWindowRect(child, r));
  EXPECT_EQ(r, (RECT{150, 120, 350, 220}));

  // main moves from (100, 50) to (200, 100), so the child shifts by (100, 50) on the screen and
  // keeps its size.
  ASSERT_TRUE(win().SetWindowPos(main, 0, 200, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
  ASSERT_TRUE(win().GetWindowRect(child, r));
  EXPECT_EQ(r, (RECT{250, 170, 450, 270}));
  POINT p{0, 0};
  ASSERT_TRUE(win().ClientToScreen(child, p));
  EXPECT_EQ(p, (POINT{250, 170}));
  ASSERT_TRUE(win().ScreenToClient(main, p));
  EXPECT_EQ(p, (POINT{42, 40}));  // 250 - (200 + 8), 170 - (100 + 30)
  POINT pts[2] = {{0, 0}, {200, 100}};
  // Each point is shifted by the child's origin within main's client area, (42, 40), so (200, 100)
  // becomes (242, 140).
  win().MapWindowPoints(child, main, pts, 2);
  EXPECT_EQ(pts[0], (POINT{42, 40}));
  EXPECT_EQ(pts[1], (POINT{242, 140}));

  // A child moves within its parent's client area.
  ASSERT_TRUE(win().MoveWindow(child, 0, 0, 10, 10, true));
  ASSERT_TRUE(win().GetWindowRect(child, r));
  // Position (0, 0) is main's client origin on the screen: 200 + 8 = 208 and 100 + 30 = 130.
  EXPECT_EQ(r, (RECT{208, 130, 218, 140}));

  // Takes screen coordinates: (212, 135) lies within the child's 208 to 218 by 130 to 140, (500,
  // 500) only within main, and (50, 50) outside both.
  EXPECT_EQ(win().WindowFromPoint({212, 135}), child);
  EXPECT_EQ(win().WindowFromPoint({500, 500}), main);
  win().EnableWindow(child, false);
  EXPECT_EQ(win().WindowFromPoint({212, 135}), main);  // disabled: the point belongs to the parent
  // Enabled again before it is hidden, so that the next miss comes from hiding alone.
  win().EnableWindow(child, true);
  win().ShowWindow(child, SW_HIDE);
  EXPECT_EQ(win().WindowFromPoint({212, 135}), main);
  EXPECT_EQ(win().WindowFromPoint({50, 50}), win().GetDesktopWindow());
}

TEST_F(WindowTreeTest, ShowStatesMinimizeMaximizeAndRestore) {
  const HWND main = Make("Frame", "Main", 0, {100, 100, 500, 400});
  RECT r;
  win().ShowWindow(main, SW_MAXIMIZE);
  EXPECT_TRUE(win().IsZoomed(main));
  win().GetWindowRect(main, r);
  EXPECT_EQ(r, (RECT{0, 0, 1920, 1040}));  // the work area
  // Minimizing keeps both the maximized state and the normal rectangle. That is why it takes two
  // SW_RESTORE calls to get back to {100, 100, 500, 400}.
  win().ShowWindow(main, SW_MINIMIZE);
  EXPECT_TRUE(win().IsIconic(main));
  EXPECT_FALSE(win().IsZoomed(main));
  win().GetWindowRect(main, r);
  EXPECT_EQ(r.left, kMinimizedPosition);
  EXPECT_EQ(r.top, kMinimizedPosition);
  win().ShowWindow(main, SW_RESTORE);  // back to maximized, as it was
  EXPECT_TRUE(win().IsZoomed(main));
  win().ShowWindow(main, SW_RESTORE);
  EXPECT_FALSE(win().IsZoomed(main));
  win().GetWindowRect(main, r);
  EXPECT_EQ(r, (RECT{100, 100, 500, 400}));
  EXPECT_TRUE(win().IsWindowVisible(main));
}

TEST_F(WindowTreeTest, ActivationFocusAndForeground) {
  only_ = {WM_SETFOCUS, WM_KILLFOCUS};
  const HWND first = Make("Frame", "First");
  // Creating a visible top-level window of this process makes it active, foreground and focused at
  // once. second then takes over from first, while creating the child edit leaves second active.
  EXPECT_EQ(win().GetActiveWindow(), first);
  EXPECT_EQ(win().GetForegroundWindow(), first);
  EXPECT_EQ(win().GetFocus(), first);
  const HWND second = Make("Frame", "Second");
  const HWND edit = Make("Edit", "", second);
  EXPECT_EQ(win().GetActiveWindow(), second);
  log_.clear();

  EXPECT_EQ(win().SetFocus(edit), second);
  EXPECT_EQ(win().GetFocus(), edit);
  // The loser is told before the winner, and wParam names the opposite window in each message:
  // edit in WM_KILLFOCUS, second in WM_SETFOCUS.
  EXPECT_EQ(log_, (std::vector<Logged>{{second, WM_KILLFOCUS, edit, 0}, {edit, WM_SETFOCUS, second, 0}}));

  // Disabling the focus window takes the focus away.
  win().EnableWindow(edit, false);
  EXPECT_EQ(win().GetFocus(), 0u);
  EXPECT_FALSE(win().IsWindowEnabled(edit));
  EXPECT_TRUE(win().EnableWindow(edit, true));  // answers: it was disabled

  // Hiding the active window activates the next one.
  win().ShowWindow(second, SW_HIDE);
  EXPECT_EQ(win().GetActiveWindow(), first);
  EXPECT_EQ(win().GetForegroundWindow(), first);
  EXPECT_TRUE(win().Painting(first).captionActive);
  EXPECT_FALSE(win().Painting(second).captionActive);

  // Another process's window can come to the foreground, but not take this
  // process's focus.
  WindowSpec foreign;
  foreign.processId = 616161;
  const HWND theirs = Make("Foreign", "", 0, {}, foreign);
  EXPECT_EQ(win().GetForegroundWindow(), first);  // creating it did not steal the foreground
  EXPECT_EQ(win().SetFocus(theirs), 0u);
  EXPECT_EQ(LastError(), static_cast<std::uint32_t>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(win().SetForegroundWindow(theirs));
  EXPECT_EQ(win().GetForegroundWindow(), theirs);
  // The active window is kept per process and the foreground is shared, so the two now differ.
  // Coming to the foreground also raises theirs to the top of the z-order.
  EXPECT_EQ(win().GetActiveWindow(), first);
  EXPECT_EQ(TopLevel().front(), theirs);
}

TEST_F(WindowTreeTest, AnotherProcessTakingTheForegroundDeactivatesTheActiveWindowUntilItComesBack) {
  only_ = {WM_ACTIVATE};
  const HWND first = Make("Frame", "First");
  const HWND second = Make("Frame", "Second");
  WindowSpec foreign;
  foreign.processId = 717171;
  const HWND theirs = Make("Foreign", "", 0, {}, foreign);
  log_.clear();
  // The user switches to the other program: this process's active window is
  // told, and stays the process's active window.
  EXPECT_TRUE(win().SetForegroundWindow(theirs));
  // Both sides show up in log_ because Make gives the foreign window a logging procedure too.
  // lParam is 0 in both messages since the window on the other side belongs to another process.
  EXPECT_EQ(log_, (std::vector<Logged>{{second, WM_ACTIVATE, WA_INACTIVE, 0}, {theirs, WM_ACTIVATE, WA_ACTIVE, 0}}));
  EXPECT_FALSE(win().Painting(second).captionActive);
  EXPECT_EQ(win().GetActiveWindow(), second);
  // Back into the same window: it is activated again.
  log_.clear();
  EXPECT_TRUE(win().SetForegroundWindow(second));
  EXPECT_EQ(log_, (std::vector<Logged>{{theirs, WM_ACTIVATE, WA_INACTIVE, 0}, {second, WM_ACTIVATE, WA_ACTIVE, 0}}));
  EXPECT_TRUE(win().Painting(second).captionActive);
  // Back into another window: only that one hears of it, the one left was
  // told already.
  EXPECT_TRUE(win().SetForegroundWindow(theirs));
  // Drops the WA_INACTIVE that second received in the switch just made, so the list below shows
  // that it gets no other.
  log_.clear();
  EXPECT_TRUE(win().SetForegroundWindow(first));
  // lParam names second, which was this process's active window until now, although the foreground
  // came from theirs.
  EXPECT_EQ(log_, (std::vector<Logged>{{theirs, WM_ACTIVATE, WA_INACTIVE, 0},
                                       {first, WM_ACTIVATE, WA_ACTIVE, static_cast<LPARAM>(second)}}));
  // Within the process nothing changed: a window activated twice hears it once.
  log_.clear();
  EXPECT_TRUE(win().SetForegroundWindow(first));
  EXPECT_TRUE(log_.empty());
}

TEST_F(WindowTreeTest, PaintingCallsAndRedrawStateAreRecorded) {
  const HWND list = Make("List", "");
  // wParam 0 turns redrawing off and 1 turns it on; the two directions are counted separately.
  win().SendMessage(list, WM_SETREDRAW, 0, 0);
  EXPECT_FALSE(win().Painting(list).redrawOn);
  win().SendMessage(list, WM_SETREDRAW, 1, 0);
  win().RedrawWindow(list, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  win().UpdateWindow(list);
  win().InvalidateRect(list, nullptr, true);
  // p is a copy taken after one call of each kind. Every call counts in its own field:
  // RedrawWindow with RDW_INVALIDATE does not add to invalidateCount, which stays at 1 from
  // InvalidateRect.
  const PaintRecord p = win().Painting(list);
  EXPECT_TRUE(p.redrawOn);
  EXPECT_EQ(p.redrawOffCount, 1);
  EXPECT_EQ(p.redrawOnCount, 1);
  EXPECT_EQ(p.redrawWindowCount, 1);
  EXPECT_EQ(p.lastRedrawFlags, RDW_INVALIDATE | RDW_ALLCHILDREN);
  EXPECT_EQ(p.updateWindowCount, 1);
  EXPECT_EQ(p.invalidateCount, 1);
  EXPECT_FALSE(win().RedrawWindow(0xBAD, nullptr, 0));

  const HWND other = Make("List", "");
  EXPECT_TRUE(win().LockWindowUpdate(list));
  EXPECT_FALSE(win().LockWindowUpdate(other));  // one window at a time
  EXPECT_EQ(win().LockedWindow(), list);
  // Handle 0 releases the lock, after which other can take it.
  EXPECT_TRUE(win().LockWindowUpdate(0));
  EXPECT_TRUE(win().LockWindowUpdate(other));
  // Destroying the locked window gives the lock back; otherwise a dead handle would go on holding
  // the single lock.
  win().DestroyWindow(other);
  EXPECT_EQ(win().LockedWindow(), 0u);
}

}  // namespace
}  // namespace qy::platform::testing
