/*
 * Checks emulated keyboard and mouse input from the moment it is sent to the message a window
 * receives. SendInput, keybd_event and mouse_event change the asynchronous key state at once and
 * queue the input; DoEvents then delivers it, and only then does GetKeyState follow. The tests
 * read the delivered messages from the fixture's log, narrowed by its list of wanted messages.
 * They clear the log after creating windows or moving the focus, so that only the input under test
 * is counted.
 */
#include <gtest/gtest.h>

#include "tests/platform/win/WinFixture.h"

namespace qy::platform::testing {
namespace {

using KeyInputTest = WinTest;

// Without flags the record is a key press; KEYEVENTF_KEYUP makes it a release.
INPUT Key(std::uint16_t vk, std::uint32_t flags = 0) {
  INPUT in;
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.dwFlags = flags;
  return in;
}

// Key-down and key-up records for a row of keys, with the modifiers held
// around each.
std::vector<INPUT> Press(std::initializer_list<std::uint16_t> modifiers, std::uint16_t vk) {
  std::vector<INPUT> out;
  // Modifiers go down first and come up last, in the order given both times. Press({VK_SHIFT},
  // 'A') gives Shift down, A down, A up, Shift up.
  for (auto m : modifiers) out.push_back(Key(m));
  out.push_back(Key(vk));
  out.push_back(Key(vk, KEYEVENTF_KEYUP));
  for (auto m : modifiers) out.push_back(Key(m, KEYEVENTF_KEYUP));
  return out;
}

// Sets up a frame with an edit window in it that has the focus, and logs only key and character
// messages.
class KeyDelivery : public KeyInputTest {
protected:
  void SetUp() override {
    only_ = {WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCHAR};
    frame_ = Make("Frame", "");
    edit_ = Make("Edit", "", frame_);
    win().SetFocus(edit_);
    log_.clear();
  }
  // The messages and their wParam, without lParam.
  std::vector<std::pair<std::uint32_t, WPARAM>> Sent(const std::vector<INPUT>& inputs) {
    // Starts from an empty log, sends the batch and delivers it before reading. Each logged
    // message must belong to the edit window, so this helper suits only tests that leave the focus
    // there.
    log_.clear();
    EXPECT_EQ(win().SendInput(static_cast<std::uint32_t>(inputs.size()), inputs.data(), sizeof(INPUT)), inputs.size());
    win().DoEvents();
    std::vector<std::pair<std::uint32_t, WPARAM>> out;
    for (const Logged& m : log_) {
      EXPECT_EQ(m.hwnd, edit_);
      out.emplace_back(m.msg, m.wParam);
    }
    return out;
  }
  HWND frame_ = 0, edit_ = 0;
};

using M = std::vector<std::pair<std::uint32_t, WPARAM>>;

TEST_F(KeyInputTest, KeyStateTableAnswersAsWindowsDoes) {
  struct Case {
    bool down, toggled;
    std::int16_t expected;
  };
  // A key held down gives -128 (0xFF80 as 16 bits), and the toggle adds 1, hence -127 (0xFF81).
  // Callers can test for a negative value or for the low bit.
  for (const Case& c : {Case{false, false, 0}, Case{false, true, 1}, Case{true, false, -128}, Case{true, true, -127}}) {
    win().SetKeyState(VK_CAPITAL, c.down, c.toggled);
    EXPECT_EQ(win().GetKeyState(VK_CAPITAL), c.expected) << c.down << c.toggled;
  }
  win().SetKeyState(VK_RSHIFT, true);
  EXPECT_LT(win().GetKeyState(VK_SHIFT), 0);  // either side holds Shift down
  EXPECT_LT(win().GetAsyncKeyState(VK_SHIFT), 0);
  win().SetKeyState(VK_RSHIFT, false);
  EXPECT_EQ(win().GetAsyncKeyState(VK_SHIFT), 0);
  // Key codes run from 0 to 255; those outside answer 0 instead of reading past the table.
  EXPECT_EQ(win().GetKeyState(-1), 0);
  EXPECT_EQ(win().GetKeyState(256), 0);
}

TEST_F(KeyDelivery, TypedKeysReachTheFocusWindowTranslated) {
  EXPECT_EQ(Sent(Press({VK_SHIFT}, 'A')),
            (M{{WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, 'A'}, {WM_CHAR, 'A'}, {WM_KEYUP, 'A'}, {WM_KEYUP, VK_SHIFT}}));
  EXPECT_EQ(Sent(Press({}, 'A')), (M{{WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'}, {WM_KEYUP, 'A'}}));
  EXPECT_EQ(Sent(Press({VK_SHIFT}, '1')),
            (M{{WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, '1'}, {WM_CHAR, '!'}, {WM_KEYUP, '1'}, {WM_KEYUP, VK_SHIFT}}));
  // Ctrl with a letter gives the control character, the letter's code less 64: 'L' is 76, so 12.
  EXPECT_EQ(Sent(Press({VK_CONTROL}, 'L')),
            (M{{WM_KEYDOWN, VK_CONTROL}, {WM_KEYDOWN, 'L'}, {WM_CHAR, 12}, {WM_KEYUP, 'L'}, {WM_KEYUP, VK_CONTROL}}));
  // An arrow key stands for no character, so no WM_CHAR comes between press and release.
  EXPECT_EQ(Sent(Press({}, VK_LEFT)), (M{{WM_KEYDOWN, VK_LEFT}, {WM_KEYUP, VK_LEFT}}));
  // Alt turns keys into system keys.
  EXPECT_EQ(
      Sent(Press({VK_MENU}, 'F')),
      (M{{WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, 'F'}, {WM_SYSCHAR, 'f'}, {WM_SYSKEYUP, 'F'}, {WM_KEYUP, VK_MENU}}));
  // A character sent as itself.
  INPUT e = Key(0, KEYEVENTF_UNICODE);
  // The key code is 0 and the character travels in the scan code field. It arrives as a VK_PACKET
  // press followed by the character itself.
  e.ki.wScan = 0xE9;
  EXPECT_EQ(Sent({e}), (M{{WM_KEYDOWN, VK_PACKET}, {WM_CHAR, 0xE9}}));
}

TEST_F(KeyDelivery, CapsLockTogglesAndChangesLetters) {
  // Pressed and released the way the add-in does it, outside the batch.
  win().keybd_event(VK_CAPITAL, 0x45, KEYEVENTF_EXTENDEDKEY, 0);
  win().keybd_event(VK_CAPITAL, 0x45, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
  EXPECT_EQ(win().GetKeyState(VK_CAPITAL), 0);  // the thread has not seen the keys yet
  win().DoEvents();
  EXPECT_EQ(win().GetKeyState(VK_CAPITAL), 1);
  EXPECT_EQ(Sent(Press({}, 'B')), (M{{WM_KEYDOWN, 'B'}, {WM_CHAR, 'B'}, {WM_KEYUP, 'B'}}));
  // Index 2 is the character, after the presses of Shift and B. Shift reverses Caps Lock, so the
  // letter is small again.
  EXPECT_EQ(Sent(Press({VK_SHIFT}, 'B'))[2], (std::pair<std::uint32_t, WPARAM>{WM_CHAR, 'b'}));
  // Pressing Caps Lock again gives just a press and a release, and switches the lock off.
  EXPECT_EQ(Sent(Press({}, VK_CAPITAL)).size(), 2u);
  EXPECT_EQ(win().GetKeyState(VK_CAPITAL), 0);
}

TEST_F(KeyDelivery, AsyncStateChangesAtOnceAndRemembersAPress) {
  const auto down = Key('Q');
  win().SendInput(1, &down, sizeof down);
  // The high bit says the key is down, the low bit that it was pressed since the last query.
  // Asking clears the low bit, so the second query gives 0x8000.
  EXPECT_EQ(win().GetAsyncKeyState('Q'), static_cast<std::int16_t>(0x8001));  // down, and pressed since
  EXPECT_EQ(win().GetAsyncKeyState('Q'), static_cast<std::int16_t>(0x8000));
  // No message has been delivered yet, so the thread's own view still has the key up.
  EXPECT_EQ(win().GetKeyState('Q'), 0);
  const auto up = Key('Q', KEYEVENTF_KEYUP);
  win().SendInput(1, &up, sizeof up);
  EXPECT_EQ(win().GetAsyncKeyState('Q'), 0);
  win().DoEvents();
  EXPECT_EQ(win().GetKeyState('Q') & 0x8000, 0);
  EXPECT_EQ(win().SentInputs().size(), 2u);
  // A press and release between two queries still shows in the low bit.
  win().SendInput(1, &down, sizeof down);
  win().SendInput(1, &up, sizeof up);
  // The key is up again, so the high bit is clear and only the low bit tells of the press.
  EXPECT_EQ(win().GetAsyncKeyState('Q'), 1);
}

TEST_F(KeyDelivery, BadRecordSizeSendsNothing) {
  const auto down = Key('Q');
  win().ClearSentInputs();
  EXPECT_EQ(win().SendInput(1, &down, 32), 0u);
  EXPECT_EQ(LastError(), static_cast<std::uint32_t>(ERROR_INVALID_PARAMETER));
  EXPECT_TRUE(win().SentInputs().empty());
  // Nothing was queued either, so there is no message to deliver.
  EXPECT_EQ(win().DoEvents(), 0u);
}

TEST_F(KeyDelivery, WithoutFocusKeysGoToTheActiveWindowAsSystemKeys) {
  win().SetFocus(0);
  log_.clear();
  const auto inputs = Press({}, 'K');
  win().SendInput(static_cast<std::uint32_t>(inputs.size()), inputs.data(), sizeof(INPUT));
  win().DoEvents();
  ASSERT_EQ(log_.size(), 3u);
  // The lParam is copied from the logged message itself, so this comparison covers only the
  // window, the message and the key.
  EXPECT_EQ(log_[0], (Logged{frame_, WM_SYSKEYDOWN, 'K', log_[0].lParam}));
  EXPECT_EQ(log_[1].msg, WM_SYSCHAR);
  EXPECT_EQ(log_[2].msg, WM_SYSKEYUP);
  // Bits 30 and 31 are both set for a release, which gives 3. The cast to an unsigned type keeps
  // the shift from dragging the sign bit along.
  EXPECT_EQ(static_cast<std::uint32_t>(log_[2].lParam) >> 30, 3u);  // previous state and transition bits
}

TEST_F(KeyInputTest, KeyScanCodesOfTheUsLayout) {
  struct Case {
    char ch;
    std::int16_t expected;
  };
  // The low byte is the key code, and the high byte holds the modifiers, 1 for Shift and 2 for
  // Ctrl. 'A' is 0x141, Shift with key 0x41, and '\x01' is 0x241, Ctrl with the same key. A
  // character the layout cannot type gives -1.
  for (const Case& c :
       {Case{'a', 0x41}, Case{'A', 0x141}, Case{'7', 0x37}, Case{'!', 0x131}, Case{'?', 0x1BF}, Case{'/', 0xBF},
        Case{' ', 0x20}, Case{'\n', 0x20D}, Case{'\x01', 0x241}, Case{static_cast<char>(0xE9), -1}}) {
    EXPECT_EQ(win().VkKeyScan(c.ch), c.expected) << static_cast<int>(c.ch);
  }
}

TEST_F(KeyInputTest, MouseClickGoesToTheWindowUnderTheCursor) {
  only_ = {WM_LBUTTONDOWN, WM_LBUTTONUP};
  const HWND back = Make("Frame", "", 0, {0, 0, 800, 600});
  const HWND button = Make("Button", "", back, {100, 100, 200, 130});
  // Created last, this window is in front at first; it lies to the right of the others, so it does
  // not cover the button.
  const HWND front = Make("Frame", "", 0, {1000, 0, 1200, 200});
  EXPECT_EQ(win().GetForegroundWindow(), front);

  ASSERT_TRUE(win().SetCursorPos(110, 105));
  win().mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  EXPECT_NE(win().GetAsyncKeyState(VK_LBUTTON), 0);
  // The move is relative to the present position, so the cursor goes from (110, 105) to (115, 110)
  // before the release.
  win().mouse_event(MOUSEEVENTF_MOVE, 5, 5, 0, 0);
  win().mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  win().DoEvents();
  // The position is relative to the window, with y in the high word. The button begins at (100,
  // 100), so the press is at (10, 5) and the release at (15, 10). The release has wParam 0 because
  // the button is no longer held.
  EXPECT_EQ(log_, (std::vector<Logged>{{button, WM_LBUTTONDOWN, MK_LBUTTON, (5 << 16) | 10},
                                       {button, WM_LBUTTONUP, 0, (10 << 16) | 15}}));
  EXPECT_EQ(win().GetForegroundWindow(), back);  // the click brought its window forward
  POINT p;
  win().GetCursorPos(p);
  EXPECT_EQ(p, (POINT{115, 110}));
  win().SetCursorPos(-50, 5000);  // kept on the screen
  win().GetCursorPos(p);
  // Both coordinates are clamped: -50 becomes 0, and 5000 becomes 1079, the last row of the
  // screen.
  EXPECT_EQ(p, (POINT{0, 1079}));
}

// A second left press soon after the first, close to it and on the same
// window comes as WM_LBUTTONDBLCLK to a window whose class takes double
// clicks, else as a plain press; the press after a double-click begins a new
// one.
TEST_F(KeyInputTest, ASecondPressInTimeAndPlaceIsADoubleClickForAClassThatTakesThem) {
  // Releases are left out, so each click adds exactly one message to the log.
  only_ = {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK};
  WindowSpec takes;
  takes.classStyle = CS_DBLCLKS;
  const HWND dbl = Make("Frame", "", 0, {0, 0, 400, 300}, takes);
  const HWND plain = Make("Frame", "", 0, {500, 0, 900, 300});
  // This window fills the gap between the other two, from x 400 up to 500. One step from 399 to
  // 400 therefore changes the window while staying close enough for a double-click.
  const HWND other = Make("Frame", "", 0, {400, 0, 500, 300}, takes);
  struct Case {
    const char* what;
    HWND first;
    POINT at;
    std::uint32_t waitMs;
    POINT then;
    std::uint32_t second;
  };
  // The limits are shown from both sides: 500 ms still counts and 501 does not, and a distance of
  // 2 pixels counts while 3 does not.
  for (const Case& c : {Case{"in time and place", dbl, {100, 100}, 300, {102, 98}, WM_LBUTTONDBLCLK},
                        Case{"at the limit of the time", dbl, {100, 100}, 500, {100, 100}, WM_LBUTTONDBLCLK},
                        Case{"too late", dbl, {100, 100}, 501, {100, 100}, WM_LBUTTONDOWN},
                        Case{"too far", dbl, {100, 100}, 100, {103, 100}, WM_LBUTTONDOWN},
                        Case{"a class without double-clicks", plain, {600, 100}, 100, {600, 100}, WM_LBUTTONDOWN},
                        Case{"on another window", dbl, {399, 100}, 100, {400, 100}, WM_LBUTTONDOWN}}) {
    SCOPED_TRACE(c.what);
    clock_.Advance(2000);  // no earlier press counts
    log_.clear();
    // The first press comes without delay, the second after the wait of the case. Moving the clock
    // before the press makes that wait the time between the two.
    for (const auto& [at, wait] : {std::pair{c.at, 0u}, std::pair{c.then, c.waitMs}}) {
      clock_.Advance(wait);
      win().SetCursorPos(at.x, at.y);
      win().mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
      win().mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
      win().DoEvents();
    }
    ASSERT_EQ(log_.size(), 2u);
    EXPECT_EQ(log_[0].hwnd, c.first);
    EXPECT_EQ(log_[0].msg, WM_LBUTTONDOWN);
    EXPECT_EQ(log_[1].msg, c.second);
    // The window expected for the second press follows from its x coordinate. A window's right
    // edge is not part of it, so x 400 already belongs to the neighbour.
    EXPECT_EQ(log_[1].hwnd, c.then.x >= 400 && c.then.x < 500 ? other : c.first);
  }
  // A third press right after a double-click is a press again.
  clock_.Advance(2000);
  log_.clear();
  // The presses are 100 ms apart and at the same point, so the third would pair with the second if
  // a double-click did not use up both of its presses.
  for (int i = 0; i < 3; ++i) {
    win().SetCursorPos(50, 50);
    win().mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    win().mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    win().DoEvents();
    clock_.Advance(100);
  }
  ASSERT_EQ(log_.size(), 3u);
  EXPECT_EQ(log_[0].msg, WM_LBUTTONDOWN);
  EXPECT_EQ(log_[1].msg, WM_LBUTTONDBLCLK);
  EXPECT_EQ(log_[2].msg, WM_LBUTTONDOWN);
}

// A hot key takes its combination from the focus window and posts WM_HOTKEY
// to the window that holds it; other combinations of the same key, and the
// key's release, still reach the focus window.
TEST_F(KeyDelivery, AHotKeyIsPostedToItsWindowInsteadOfTheFocusWindow) {
  only_.push_back(WM_HOTKEY);
  const HWND holder = Make("Holder", "");
  ASSERT_TRUE(win().RegisterHotKey(holder, 7, MOD_CONTROL | MOD_SHIFT, 'L'));
  // Creating the holder can take the focus away, so it is given back to the edit window before the
  // keys are sent.
  win().SetFocus(edit_);
  log_.clear();
  win().SendInput(4, std::vector<INPUT>{Key(VK_CONTROL), Key(VK_SHIFT), Key('L'), Key('L', KEYEVENTF_KEYUP)}.data(),
                  sizeof(INPUT));
  win().DoEvents();
  ASSERT_EQ(log_.size(), 4u);  // Ctrl and Shift down, the hot key, L up
  // The wParam is the id given at registration. The lParam has the modifiers in the low word and
  // the key in the high word: Ctrl (2) with Shift (4) and 'L' (0x4C) give 0x004C0006.
  EXPECT_EQ(log_[2], (Logged{holder, WM_HOTKEY, 7, static_cast<LPARAM>((MOD_CONTROL | MOD_SHIFT) | ('L' << 16))}));
  EXPECT_EQ(log_[3].hwnd, edit_);
  EXPECT_EQ(log_[3].msg, static_cast<std::uint32_t>(WM_KEYUP));
  // Ctrl is still down from the first batch, so releasing Shift leaves Ctrl+L, which is not the
  // registered combination. Clearing the log after sending loses nothing, because delivery waits
  // for DoEvents.
  win().SendInput(2, std::vector<INPUT>{Key(VK_SHIFT, KEYEVENTF_KEYUP), Key('L')}.data(), sizeof(INPUT));
  log_.clear();
  win().DoEvents();
  ASSERT_EQ(log_.size(), 3u);  // Shift up, then Ctrl+L alone reaches the focus window
  EXPECT_EQ(log_[1].hwnd, edit_);
  EXPECT_EQ(log_[1].msg, static_cast<std::uint32_t>(WM_KEYDOWN));
  EXPECT_EQ(log_[1].wParam, static_cast<WPARAM>('L'));
}

TEST_F(KeyInputTest, AHotKeyIsHeldOnceAndGoesWithItsWindow) {
  const HWND first = Make("First", "");
  const HWND second = Make("Second", "");
  EXPECT_TRUE(win().RegisterHotKey(first, 1, MOD_CONTROL | MOD_SHIFT, 'L'));
  // A combination has one holder in the whole machine; another window cannot take it, even under
  // an id of its own.
  EXPECT_FALSE(win().RegisterHotKey(second, 1, MOD_CONTROL | MOD_SHIFT, 'L'));
  EXPECT_EQ(LastError(), ERROR_HOTKEY_ALREADY_REGISTERED);
  // The failed registration left nothing behind for the second window, so there is nothing to
  // remove.
  EXPECT_FALSE(win().UnregisterHotKey(second, 1));
  EXPECT_EQ(LastError(), ERROR_HOTKEY_NOT_REGISTERED);
  // Destroying the holder frees its combination without a call to UnregisterHotKey, so the second
  // window can now have it.
  win().DestroyWindow(first);
  EXPECT_TRUE(win().RegisterHotKey(second, 1, MOD_CONTROL | MOD_SHIFT, 'L'));
  EXPECT_TRUE(win().UnregisterHotKey(second, 1));
  EXPECT_FALSE(win().UnregisterHotKey(second, 1));
}

}  // namespace
}  // namespace qy::platform::testing
