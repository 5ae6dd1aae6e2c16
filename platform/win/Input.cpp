// Keyboard and mouse: the key-state tables, synthesized input and its
// delivery as window messages, the US keyboard layout, the cursor.
#include <algorithm>
#include <cstdlib>

#include "platform/win/WindowRecord.h"
#include "platform/win/Windows.h"

namespace qy::platform {

namespace {

// The side-blind key of a left or right modifier.
int Generic(int vk) {
  // A key without a left and right side comes back unchanged, so callers compare the result with
  // vk to learn whether a side-blind key must be kept in step.
  switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT:
      return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
      return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
      return VK_MENU;
    default:
      return vk;
  }
}

// The key on the keyboard that a side-blind modifier stands for.
int Side(int vk, bool extended) {
  // The extended flag tells the right Control and Alt from the left ones but says nothing of
  // Shift, so a side-blind Shift counts as the left one. A code that already names its side passes
  // through unchanged.
  switch (vk) {
    case VK_SHIFT:
      return VK_LSHIFT;
    case VK_CONTROL:
      return extended ? VK_RCONTROL : VK_LCONTROL;
    case VK_MENU:
      return extended ? VK_RMENU : VK_LMENU;
    default:
      return vk;
  }
}

// Here and in RightOf, generic must be VK_SHIFT, VK_CONTROL or VK_MENU; any other value would be
// answered with an Alt key.
int LeftOf(int generic) {
  return generic == VK_SHIFT ? VK_LSHIFT : generic == VK_CONTROL ? VK_LCONTROL : VK_LMENU;
}
int RightOf(int generic) {
  return generic == VK_SHIFT ? VK_RSHIFT : generic == VK_CONTROL ? VK_RCONTROL : VK_RMENU;
}
// True for the side-blind codes only: VK_LSHIFT, for one, is not a modifier here.
bool IsModifier(int vk) {
  return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU;
}

// Keys of the US layout that type a character: unshifted, shifted.
struct OemKey {
  int vk;
  char plain;
  char shifted;
};
// Read in both directions: UsCharFor looks up by key, VkKeyScan by character.
constexpr OemKey kOemKeys[] = {
    {VK_OEM_1, ';', ':'},      {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'},
    {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},    {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},
    {VK_OEM_5, '\\', '|'},     {VK_OEM_6, ']', '}'},    {VK_OEM_7, '\'', '"'},
};
// Indexed by the digit, hence the parenthesis of 0 comes first: entry 2 is '@', which Shift+2
// types.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

}  // namespace

// ---------------------------------------------------------------------------
// Key states
// ---------------------------------------------------------------------------

bool Windows::SyncDown(int vk) const {
  // A code outside the table reads as a key that is up.
  return vk >= 0 && vk < 256 && keys_[vk].down;
}
bool Windows::AsyncDown(int vk) const {
  return vk >= 0 && vk < 256 && keys_[vk].asyncDown;
}

// A key went down or up as the thread's message handling sees it: each press
// flips the key's toggle bit. A left or right modifier moves its side-blind
// key along.
void Windows::PressSync(int vk, bool down) {
  if (vk <= 0 || vk > 255) return;
  KeyState& k = keys_[vk];
  // Only the change from up to down flips the toggle, so the repeated presses of a held key leave
  // Caps Lock as it is.
  if (down && !k.down) k.toggled = !k.toggled;
  k.down = down;
  const int generic = Generic(vk);
  if (generic != vk) {
    KeyState& g = keys_[generic];
    // Worked out from both sides after the change: when both Shift keys are held and one is
    // released, VK_SHIFT stays down.
    const bool either = keys_[LeftOf(generic)].down || keys_[RightOf(generic)].down;
    if (either && !g.down) g.toggled = !g.toggled;
    g.down = either;
  }
}

// A key went down or up at the keyboard.
void Windows::PressAsync(int vk, bool down) {
  if (vk <= 0 || vk > 255) return;
  KeyState& k = keys_[vk];
  // The mark outlives the release, so a key pressed and released between two calls of
  // GetAsyncKeyState is still noticed by the second.
  if (down && !k.asyncDown) k.pressedSinceQuery = true;
  k.asyncDown = down;
  const int generic = Generic(vk);
  if (generic != vk) {
    KeyState& g = keys_[generic];
    const bool either = keys_[LeftOf(generic)].asyncDown || keys_[RightOf(generic)].asyncDown;
    if (either && !g.asyncDown) g.pressedSinceQuery = true;
    g.asyncDown = either;
  }
}

std::int16_t Windows::GetKeyState(int vk) const {
  if (vk < 0 || vk > 255) return 0;
  const KeyState& k = keys_[vk];
  // A key that is down fills the whole high byte, which makes the result negative: down and
  // toggled gives 0xFF81, or -127.
  return static_cast<std::int16_t>((k.down ? 0xFF80 : 0) | (k.toggled ? 1 : 0));
}

std::int16_t Windows::GetAsyncKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  KeyState& k = keys_[vk];
  const auto state = static_cast<std::int16_t>((k.asyncDown ? 0x8000 : 0) | (k.pressedSinceQuery ? 1 : 0));
  // Reading uses the mark up, for this code alone: a query of VK_SHIFT leaves the mark of
  // VK_LSHIFT standing.
  k.pressedSinceQuery = false;
  return state;
}

void Windows::SetKeyState(int vk, bool down, bool toggled) {
  if (vk <= 0 || vk > 255) return;
  // Sets both tables at once, the one for message handling and the one for the keyboard, and drops
  // any press not yet queried.
  auto set = [&](int key) {
    KeyState& k = keys_[key];
    k.down = k.asyncDown = down;
    k.toggled = toggled;
    k.pressedSinceQuery = false;
  };
  // A side-blind modifier is carried by its left key with the right one released. Without this,
  // the next PressSync or PressAsync of either side would work out the side-blind state from stale
  // sides.
  if (IsModifier(vk)) {
    set(LeftOf(vk));
    keys_[RightOf(vk)].down = keys_[RightOf(vk)].asyncDown = false;
  }
  set(vk);
  // For a left or right modifier the side-blind key follows from both sides: releasing the right
  // Shift while the left is held leaves VK_SHIFT down. Its toggle bit is not touched.
  const int generic = Generic(vk);
  if (generic != vk) {
    KeyState& g = keys_[generic];
    g.down = keys_[LeftOf(generic)].down || keys_[RightOf(generic)].down;
    g.asyncDown = keys_[LeftOf(generic)].asyncDown || keys_[RightOf(generic)].asyncDown;
  }
}

// ---------------------------------------------------------------------------
// Synthesized input
// ---------------------------------------------------------------------------

std::uint32_t Windows::SendInput(std::uint32_t count, const INPUT* inputs, int cbSize) {
  // Checked before the loop, so a refused call queues nothing and changes no key. A null pointer
  // is accepted when count is 0.
  if (cbSize != static_cast<int>(sizeof(INPUT)) || (count > 0 && !inputs)) {
    system_.SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const RECT screen = VirtualScreen();
  const RECT primary = MonitorRects(false)[PrimaryIndex()];
  for (std::uint32_t i = 0; i < count; ++i) {
    const INPUT& in = inputs[i];
    sentInputs_.push_back(in);
    if (in.type == INPUT_KEYBOARD) {
      const KEYBDINPUT& ki = in.ki;
      // A Unicode input carries its character in wScan and stands for no key, so it leaves the key
      // table alone.
      if (!(ki.dwFlags & KEYEVENTF_UNICODE) && ki.wVk != 0) {
        // The keyboard's state changes here, at the time of sending; the state message handling
        // sees changes only when DispatchKey delivers the queued input.
        PressAsync(Side(ki.wVk, ki.dwFlags & KEYEVENTF_EXTENDEDKEY), !(ki.dwFlags & KEYEVENTF_KEYUP));
      }
    } else if (in.type == INPUT_MOUSE) {
      const MOUSEINPUT& mi = in.mi;
      if (mi.dwFlags & MOUSEEVENTF_MOVE) {
        // On a primary monitor 1920 wide with its left edge at 0, dx 32768 gives 32768 * 1920 /
        // 65536 = 960. The product is formed in 64 bits so that it cannot overflow.
        if (mi.dwFlags & MOUSEEVENTF_ABSOLUTE) {
          // 0..65535 spans the primary monitor.
          cursor_.x =
              primary.left + static_cast<std::int32_t>(static_cast<std::int64_t>(mi.dx) * win::Width(primary) / 65536);
          cursor_.y =
              primary.top + static_cast<std::int32_t>(static_cast<std::int64_t>(mi.dy) * win::Height(primary) / 65536);
        } else {
          cursor_.x += mi.dx;
          cursor_.y += mi.dy;
        }
        // The right and bottom edges lie outside the rectangle: on a screen from 0 to 1920 the
        // last column is 1919.
        cursor_.x = std::clamp(cursor_.x, screen.left, screen.right - 1);
        cursor_.y = std::clamp(cursor_.y, screen.top, screen.bottom - 1);
      }
      // Tested one by one, not as alternatives, since one input may combine a move with several
      // button changes.
      if (mi.dwFlags & MOUSEEVENTF_LEFTDOWN) PressAsync(VK_LBUTTON, true);
      if (mi.dwFlags & MOUSEEVENTF_LEFTUP) PressAsync(VK_LBUTTON, false);
      if (mi.dwFlags & MOUSEEVENTF_RIGHTDOWN) PressAsync(VK_RBUTTON, true);
      if (mi.dwFlags & MOUSEEVENTF_RIGHTUP) PressAsync(VK_RBUTTON, false);
      if (mi.dwFlags & MOUSEEVENTF_MIDDLEDOWN) PressAsync(VK_MBUTTON, true);
      if (mi.dwFlags & MOUSEEVENTF_MIDDLEUP) PressAsync(VK_MBUTTON, false);
    }
    // The cursor is stored with each input because a later one may move it before this one is
    // delivered; DispatchMouse must work with the place where the click happened.
    input_.push_back({in, cursor_});
  }
  return count;
}

void Windows::keybd_event(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags, std::uint32_t extraInfo) {
  INPUT in;
  in.type = INPUT_KEYBOARD;
  in.ki = {vk, scan, flags, 0, extraInfo};
  SendInput(1, &in, sizeof in);
}

void Windows::mouse_event(std::uint32_t flags, std::int32_t dx, std::int32_t dy, std::uint32_t data,
                          std::uint32_t extraInfo) {
  INPUT in;
  in.type = INPUT_MOUSE;
  // The structure takes the data before the flags, unlike this function's parameters; the 0 is the
  // time stamp.
  in.mi = {dx, dy, data, flags, 0, extraInfo};
  SendInput(1, &in, sizeof in);
}

HWND Windows::SetCapture(HWND hwnd) {
  const HWND before = capture_;
  // A handle that is no window clears the capture instead of being stored.
  capture_ = IsWindow(hwnd) ? hwnd : 0;
  return before;
}

bool Windows::ReleaseCapture() {
  capture_ = 0;
  return true;
}

void Windows::DispatchInput(const QueuedInput& queued) {
  if (queued.input.type == INPUT_KEYBOARD) {
    DispatchKey(queued.input.ki);
  } else if (queued.input.type == INPUT_MOUSE) {
    DispatchMouse(queued.input.mi, queued.cursor);
  }
}

bool Windows::RegisterHotKey(HWND hwnd, int id, std::uint32_t modifiers, std::uint32_t vk) {
  if (!FindOrFail(hwnd)) return false;
  // Other modifier bits are dropped, because HotKeyFor builds its mask from these four alone and
  // compares for equality.
  const std::uint32_t mods = modifiers & (MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN);
  for (const HotKey& k : hotKeys_) {
    // Refused in two cases: the combination is taken, by whichever window, or this window already
    // uses the id. UnregisterHotKey can therefore remove one entry at most.
    if ((k.modifiers == mods && k.vk == vk) || (k.hwnd == hwnd && k.id == id)) {
      system_.SetLastError(ERROR_HOTKEY_ALREADY_REGISTERED);
      return false;
    }
  }
  hotKeys_.push_back({hwnd, id, mods, vk});
  return true;
}

bool Windows::UnregisterHotKey(HWND hwnd, int id) {
  const auto before = hotKeys_.size();
  std::erase_if(hotKeys_, [&](const HotKey& k) { return k.hwnd == hwnd && k.id == id; });
  if (hotKeys_.size() == before) {
    system_.SetLastError(ERROR_HOTKEY_NOT_REGISTERED);
    return false;
  }
  return true;
}

const Windows::HotKey* Windows::HotKeyFor(int vk) const {
  // The held modifiers must match exactly: a hot key for Ctrl+F is not found while Ctrl+Shift+F is
  // pressed.
  std::uint32_t mods = 0;
  if (SyncDown(VK_MENU)) mods |= MOD_ALT;
  if (SyncDown(VK_CONTROL)) mods |= MOD_CONTROL;
  if (SyncDown(VK_SHIFT)) mods |= MOD_SHIFT;
  if (SyncDown(VK_LWIN) || SyncDown(VK_RWIN)) mods |= MOD_WIN;
  // The pointer leads into hotKeys_, so it is good only until a hot key is registered or removed.
  for (const HotKey& k : hotKeys_)
    if (k.vk == static_cast<std::uint32_t>(vk) && k.modifiers == mods) return &k;
  return nullptr;
}

// A key reaches the focus window of the process in the foreground (its active
// window when nothing has the focus), translated as TranslateMessage does.
void Windows::DispatchKey(const KEYBDINPUT& key) {
  const bool up = key.dwFlags & KEYEVENTF_KEYUP;
  const bool unicode = key.dwFlags & KEYEVENTF_UNICODE;
  const bool extended = key.dwFlags & KEYEVENTF_EXTENDEDKEY;
  const int vk = unicode ? VK_PACKET : key.wVk;
  if (vk <= 0 || vk > 255) return;
  const int side = unicode ? vk : Side(vk, extended);
  // Must be read before PressSync overwrites it; it tells a repeated press from a first one in bit
  // 30 of lParam.
  const bool wasDown = keys_[side].down;
  // Comes before the hot key lookup and the Alt and Ctrl tests below, which all read the state
  // this key leaves behind.
  if (!unicode) PressSync(side, !up);

  if (!up && !unicode) {
    // Only a press is taken as a hot key, and it goes no further; the release later reaches the
    // target window as usual. The message's lParam has the modifiers in the low word and the key
    // in the high word.
    if (const HotKey* hotKey = HotKeyFor(Generic(vk))) {
      PostMessage(hotKey->hwnd, WM_HOTKEY, static_cast<WPARAM>(hotKey->id),
                  static_cast<LPARAM>(hotKey->modifiers | (hotKey->vk << 16)));
      return;
    }
  }

  // Without a foreground window the key goes to the current process.
  const Window* fg = Find(foreground_);
  const std::uint32_t pid = fg ? fg->pid : currentProcessId_;
  HWND target = focus_[pid];
  bool noFocus = false;
  if (!IsWindow(target)) {
    target = active_[pid];
    // Remembered because a key sent to the active window for want of a focus is delivered as a
    // system key.
    noFocus = true;
  }
  if (!IsWindow(target)) return;

  // Alt already counts as held when this key is its own press, and no longer when it is its own
  // release.
  const bool alt = SyncDown(VK_MENU);
  const bool ctrl = SyncDown(VK_CONTROL);
  const int generic = Generic(vk);
  // Alt released on its own (the menu key) stays a system key; released
  // after a combination it is a plain key-up, as Alt is no longer held.
  if (generic == VK_MENU && !up) {
    altAlone_ = true;
  } else if (!up) {
    altAlone_ = false;
  }
  // With Alt held, F arrives as WM_SYSKEYDOWN; with Ctrl held too, as plain WM_KEYDOWN. F10 and
  // the press of Alt itself are system keys whatever else is held.
  const bool sys = noFocus || (alt && !ctrl) || generic == VK_F10 || (generic == VK_MENU && (!up || altAlone_));
  const std::uint32_t msg = up ? (sys ? WM_SYSKEYUP : WM_KEYUP) : (sys ? WM_SYSKEYDOWN : WM_KEYDOWN);
  // Repeat count 1 in the low word, scan code from bit 16, extended key 24, Alt held 29, down
  // before 30, release 31. Releasing a key with scan code 0x1E, no Alt held, gives 0xC01E0001.
  const std::uint32_t bits = 1u | (static_cast<std::uint32_t>(key.wScan & 0xFF) << 16) | (extended ? 1u << 24 : 0u) |
                             (alt ? 1u << 29 : 0u) | ((up || wasDown) ? 1u << 30 : 0u) | (up ? 1u << 31 : 0u);
  const auto lParam = static_cast<LPARAM>(bits);
  // The window gets the side-blind code; left and right Control differ only in the extended bit of
  // lParam.
  Call(target, msg, static_cast<WPARAM>(generic), lParam);
  // A release types nothing, and the window may have been destroyed while it handled the key
  // message.
  if (up || !IsWindow(target)) return;
  // A negative result means the key types nothing, and no character message follows.
  const int ch = unicode ? key.wScan : CharFor(generic);
  if (ch >= 0) Call(target, sys ? WM_SYSCHAR : WM_CHAR, static_cast<WPARAM>(ch), lParam);
}

// A button press activates the top-level window under the cursor; the
// message goes to the window there, in its client coordinates.
void Windows::DispatchMouse(const MOUSEINPUT& mouse, POINT cursor) {
  struct Event {
    std::uint32_t flag;
    // 0 for a move, which changes no button.
    int button;
    bool down;
    std::uint32_t msg;
  };
  // Delivery follows the order of this table, so an input that both moves and presses sends
  // WM_MOUSEMOVE first.
  static constexpr Event kEvents[] = {
      {MOUSEEVENTF_MOVE, 0, false, WM_MOUSEMOVE},
      {MOUSEEVENTF_LEFTDOWN, VK_LBUTTON, true, WM_LBUTTONDOWN},
      {MOUSEEVENTF_LEFTUP, VK_LBUTTON, false, WM_LBUTTONUP},
      {MOUSEEVENTF_RIGHTDOWN, VK_RBUTTON, true, WM_RBUTTONDOWN},
      {MOUSEEVENTF_RIGHTUP, VK_RBUTTON, false, WM_RBUTTONUP},
      {MOUSEEVENTF_MIDDLEDOWN, VK_MBUTTON, true, WM_MBUTTONDOWN},
      {MOUSEEVENTF_MIDDLEUP, VK_MBUTTON, false, WM_MBUTTONUP},
  };
  for (const Event& e : kEvents) {
    if (!(mouse.dwFlags & e.flag)) continue;
    // Done before the message is built, so the key flags of a button press include that button and
    // those of its release do not. It also happens when no window takes the message.
    if (e.button) PressSync(e.button, e.down);
    // Looked up anew for each event, as the handler of the previous one may have set or released
    // the capture.
    const HWND target = capture_ && IsWindow(capture_) ? capture_ : WindowFromPoint(cursor);
    if (target == desktop_) continue;
    if (e.down) {
      const HWND root = Root(target);
      // A disabled top-level window is not brought to the front by a click.
      if (foreground_ != root && IsWindowEnabled(root)) Activate(root, true);
    }
    // Checked after the activation, which stands between choosing the target and sending to it.
    if (!IsWindow(target)) continue;
    // A disabled window takes no mouse input, nor do the windows inside it.
    bool disabled = false;
    for (HWND h = target; h && h != desktop_; h = GetAncestor(h, GA_PARENT)) disabled = disabled || !IsWindowEnabled(h);
    if (disabled) continue;
    // A copy is converted; the screen position is still needed for the double-click test.
    POINT client = cursor;
    ScreenToClient(target, client);
    const WPARAM keys = (SyncDown(VK_LBUTTON) ? MK_LBUTTON : 0) | (SyncDown(VK_RBUTTON) ? MK_RBUTTON : 0) |
                        (SyncDown(VK_MBUTTON) ? MK_MBUTTON : 0) | (SyncDown(VK_SHIFT) ? MK_SHIFT : 0) |
                        (SyncDown(VK_CONTROL) ? MK_CONTROL : 0);
    std::uint32_t msg = e.msg;
    if (e.flag == MOUSEEVENTF_LEFTDOWN) {
      // A press soon after the last one, close to it and on the same window
      // ends a double-click; the next press begins a new one.
      const std::uint64_t now = clock_.TickCount();
      const LeftPress& last = lastLeftPress_;
      // After a press at (100, 100), one at (102, 99) in time counts as the second; one at (103,
      // 100) does not.
      const bool second = last.hwnd == target && now - last.time <= GetDoubleClickTime() &&
                          std::abs(cursor.x - last.at.x) <= 2 && std::abs(cursor.y - last.at.y) <= 2;
      if (second) {
        // Forgetting the pair makes a third quick press count as a first one again: down,
        // double-click, down.
        lastLeftPress_ = {};
        const Window* window = Find(target);
        // A window whose class lacks CS_DBLCLKS gets an ordinary WM_LBUTTONDOWN for the second
        // press.
        if (window && (window->classStyle & CS_DBLCLKS)) msg = WM_LBUTTONDBLCLK;
      } else {
        lastLeftPress_ = {target, now, cursor};
      }
    }
    // While a window holds the capture the cursor may lie outside it, so these coordinates can be
    // negative.
    Call(target, msg, keys, win::MakeLParam(client.x, client.y));
  }
}

// ---------------------------------------------------------------------------
// The US keyboard layout
// ---------------------------------------------------------------------------

namespace {

// The character a key of the US layout types with these states; -1 for none.
int UsCharFor(int vk, bool shift, bool ctrl, bool alt, bool caps) {
  if (ctrl && alt) return -1;  // the layout has no AltGr characters
  if (vk >= 'A' && vk <= 'Z') {
    // Ctrl+C gives 'C' - 'A' + 1 = 3, whatever Shift and Caps Lock say.
    if (ctrl) return vk - 'A' + 1;
    // Shift and Caps Lock cancel each other out. The key codes are the capital letters themselves,
    // so only the small ones need an offset.
    return shift != caps ? vk : vk + ('a' - 'A');
  }
  if (vk >= '0' && vk <= '9') {
    if (ctrl) return -1;
    return shift ? kShiftedDigits[vk - '0'] : vk;
  }
  // The number pad's digits depend on neither Shift nor Ctrl.
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return '0' + (vk - VK_NUMPAD0);
  switch (vk) {
    case VK_SPACE:
      return ' ';
    case VK_RETURN:
      return ctrl ? '\n' : '\r';
    case VK_BACK:
      return ctrl ? 0x7F : '\b';
    case VK_TAB:
      return ctrl ? -1 : '\t';
    case VK_ESCAPE:
      return 0x1B;
    case VK_CANCEL:
      return ctrl ? 0x03 : -1;
    case VK_MULTIPLY:
      return '*';
    case VK_ADD:
      return '+';
    case VK_SUBTRACT:
      return '-';
    case VK_DECIMAL:
      return '.';
    case VK_DIVIDE:
      return '/';
    default:
      break;
  }
  for (const OemKey& key : kOemKeys) {
    if (key.vk != vk) continue;
    // With Ctrl, only these three of the punctuation keys type anything: Ctrl+[ gives 0x1B, the
    // same as Esc.
    if (ctrl) {
      if (vk == VK_OEM_4) return 0x1B;
      if (vk == VK_OEM_5) return 0x1C;
      if (vk == VK_OEM_6) return 0x1D;
      return -1;
    }
    return shift ? key.shifted : key.plain;
  }
  return -1;
}

// The dead keys of the US-International layout: the character a key types
// on the US layout, its spacing accent and the combining mark it puts on a
// letter.
struct DeadKey {
  char16_t typed;
  char16_t spacing;
  char32_t combining;
};
// Searched by the character typed, not by the key, so the two accents on the quote key are
// separate entries.
constexpr DeadKey kDeadKeys[] = {
    {u'\'', 0x00B4, 0x0301}, {u'"', 0x00A8, 0x0308}, {u'`', u'`', 0x0300}, {u'~', u'~', 0x0303}, {u'^', u'^', 0x0302},
};

// The precomposed letter of base and a combining mark, or 0 when there is
// none in the layout's reach (Latin-1 letters).
char16_t Compose(char16_t base, char32_t combining) {
  // Holds small letters only; capitals are derived below. The entry for c with the acute yields
  // the c with cedilla, as this layout types it.
  static constexpr struct {
    char16_t base;
    char32_t combining;
    char16_t composed;
  } kComposed[] = {
      {u'a', 0x0300, 0x00E0}, {u'a', 0x0301, 0x00E1}, {u'a', 0x0302, 0x00E2}, {u'a', 0x0303, 0x00E3},
      {u'a', 0x0308, 0x00E4}, {u'e', 0x0300, 0x00E8}, {u'e', 0x0301, 0x00E9}, {u'e', 0x0302, 0x00EA},
      {u'e', 0x0308, 0x00EB}, {u'i', 0x0300, 0x00EC}, {u'i', 0x0301, 0x00ED}, {u'i', 0x0302, 0x00EE},
      {u'i', 0x0308, 0x00EF}, {u'n', 0x0303, 0x00F1}, {u'o', 0x0300, 0x00F2}, {u'o', 0x0301, 0x00F3},
      {u'o', 0x0302, 0x00F4}, {u'o', 0x0303, 0x00F5}, {u'o', 0x0308, 0x00F6}, {u'u', 0x0300, 0x00F9},
      {u'u', 0x0301, 0x00FA}, {u'u', 0x0302, 0x00FB}, {u'u', 0x0308, 0x00FC}, {u'y', 0x0301, 0x00FD},
      {u'y', 0x0308, 0x00FF}, {u'c', 0x0301, 0x00E7},
  };
  const bool upper = base >= u'A' && base <= u'Z';
  const char16_t lower = upper ? static_cast<char16_t>(base + (u'a' - u'A')) : base;
  for (const auto& c : kComposed) {
    if (c.base != lower || c.combining != combining) continue;
    if (!upper) return c.composed;
    // The capital of this letter lies outside Latin-1, so the fixed distance used below does not
    // hold for it.
    if (c.composed == 0x00FF) return 0x0178;
    // Capitals lie 0x20 below their small letters: 0x00E9 becomes 0x00C9.
    return static_cast<char16_t>(c.composed - 0x20);
  }
  return 0;
}

}  // namespace

// The character a key types with the shift, control and caps-lock states the
// thread sees now; -1 when it types none.
int Windows::CharFor(int vk) const {
  // Shift, Ctrl and Alt count while held, Caps Lock by its toggle bit. The layout set is not
  // consulted: dead keys are resolved in ToUnicodeEx alone.
  return UsCharFor(vk, SyncDown(VK_SHIFT), SyncDown(VK_CONTROL), SyncDown(VK_MENU), keys_[VK_CAPITAL].toggled);
}

bool Windows::GetKeyboardState(std::uint8_t keyState[256]) const {
  if (!keyState) {
    system_.SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  for (int vk = 0; vk < 256; ++vk) {
    // The state as message handling sees it, in the form ToUnicodeEx reads: 0x80 for down, 0x01
    // for toggled.
    keyState[vk] = static_cast<std::uint8_t>((keys_[vk].down ? 0x80 : 0) | (keys_[vk].toggled ? 0x01 : 0));
  }
  return true;
}

std::uint32_t Windows::GetKeyboardLayout(std::uint32_t /*threadId*/) const {
  return layout_;
}

void Windows::SetKeyboardLayout(std::uint32_t layout) {
  layout_ = layout;
  // An accent begun under the old layout must not join a letter typed under the new one.
  pendingDeadKey_ = 0;
}

int Windows::ToUnicodeEx(std::uint32_t vk, std::uint32_t /*scanCode*/, const std::uint8_t keyState[256],
                         char16_t* buffer, int bufferSize, std::uint32_t flags, std::uint32_t layout) {
  // Returns the number of characters written, 0 for none, or -1 for a dead key now waiting. The
  // buffer gets no terminating zero.
  if (!keyState || !buffer || bufferSize <= 0 || vk == 0 || vk > 255) return 0;
  auto down = [&](int key) { return (keyState[key] & 0x80) != 0; };
  const int ch = UsCharFor(static_cast<int>(vk), down(VK_SHIFT), down(VK_CONTROL), down(VK_MENU),
                           (keyState[VK_CAPITAL] & 0x01) != 0);
  // Leaves a waiting dead key in place, so pressing Shift between the accent and a capital does
  // not lose the accent.
  if (ch < 0) return 0;
  const auto typed = static_cast<char16_t>(ch);
  // With this flag the waiting dead key is neither stored nor cleared, so a caller can ask for a
  // translation without disturbing the next one.
  const bool keep = (flags & 4) != 0;

  const DeadKey* dead = nullptr;
  if (layout == kLayoutUSInternational) {
    for (const DeadKey& d : kDeadKeys) {
      if (d.typed == typed) dead = &d;
    }
  }
  const DeadKey* pending = nullptr;
  for (const DeadKey& d : kDeadKeys) {
    if (pendingDeadKey_ != 0 && d.typed == pendingDeadKey_) pending = &d;
  }
  if (!pending) {
    if (dead) {
      // The buffer shows the spacing accent although -1 is returned; what is remembered is the
      // character typed, by which the next call finds the entry again.
      buffer[0] = dead->spacing;
      if (!keep) pendingDeadKey_ = dead->typed;
      return -1;
    }
    buffer[0] = typed;
    return 1;
  }
  // A dead key waits for this one.
  if (!keep) pendingDeadKey_ = 0;
  // The accent typed twice, or followed by a space, gives the plain character once.
  if (typed == pending->typed || typed == u' ') {
    buffer[0] = pending->typed;
    return 1;
  }
  // The apostrophe followed by e gives 0x00E9.
  if (const char16_t composed = Compose(typed, pending->combining)) {
    buffer[0] = composed;
    return 1;
  }
  // No such letter: the apostrophe followed by t gives both characters, and the result is 2.
  buffer[0] = pending->typed;
  if (bufferSize < 2) return 1;
  buffer[1] = typed;
  return 2;
}

// The low byte of the result is the key, the high byte the modifiers it needs: 1 for Shift, 2 for
// Ctrl. So 'a' gives 0x41 and 'A' gives 0x141.
std::int16_t Windows::VkKeyScan(char ch) const {
  const auto c = static_cast<unsigned char>(ch);
  if (c >= 'a' && c <= 'z') return static_cast<std::int16_t>(c - ('a' - 'A'));
  if (c >= 'A' && c <= 'Z') return static_cast<std::int16_t>(0x100 | c);
  if (c >= '0' && c <= '9') return static_cast<std::int16_t>(c);
  for (int d = 0; d < 10; ++d) {
    // '@' is entry 2, so it gives 0x100 | '2' = 0x132.
    if (kShiftedDigits[d] == static_cast<char>(c)) return static_cast<std::int16_t>(0x100 | ('0' + d));
  }
  for (const OemKey& key : kOemKeys) {
    if (key.plain == static_cast<char>(c)) return static_cast<std::int16_t>(key.vk);
    if (key.shifted == static_cast<char>(c)) return static_cast<std::int16_t>(0x100 | key.vk);
  }
  // Must come before the range of control letters below, which would otherwise answer a backspace
  // (8) with Ctrl+H and a tab (9) with Ctrl+I.
  switch (c) {
    case ' ':
      return VK_SPACE;
    case '\t':
      return VK_TAB;
    case '\r':
      return VK_RETURN;
    case '\n':
      return 0x200 | VK_RETURN;
    case '\b':
      return VK_BACK;
    case 0x1B:
      return VK_ESCAPE;
    case 0x7F:
      return 0x200 | VK_BACK;
    default:
      break;
  }
  // The reverse of the Ctrl rule in UsCharFor: 3 gives 0x243, which is Ctrl+C.
  if (c >= 1 && c <= 26) return static_cast<std::int16_t>(0x200 | ('A' + c - 1));
  return -1;
}

// ---------------------------------------------------------------------------
// The cursor
// ---------------------------------------------------------------------------

bool Windows::GetCursorPos(POINT& point) const {
  // SendInput moves the cursor at once, so this may be ahead of the mouse messages still queued.
  point = cursor_;
  return true;
}

bool Windows::SetCursorPos(int x, int y) {
  const RECT screen = VirtualScreen();
  // A point off the screen is moved to the nearest edge. No input is queued, so no window gets a
  // WM_MOUSEMOVE from this.
  cursor_ = {std::clamp(x, screen.left, screen.right - 1), std::clamp(y, screen.top, screen.bottom - 1)};
  return true;
}

}  // namespace qy::platform
