// The window tree: creating and destroying windows, finding them, their
// properties, relations, positions, z-order, show state, activation, focus
// and painting records.
#include "platform/win/Windows.h"

#include <unistd.h>
#include <utf8proc.h>

#include <algorithm>
#include <cstring>

#include "platform/Ansi.h"
#include "platform/Utf8.h"
#include "platform/win/WindowRecord.h"

namespace qy::platform {

namespace win {

bool EqualNoCase(std::string_view a, std::string_view b) {
  std::size_t ia = 0, ib = 0;
  while (ia < a.size() && ib < b.size()) {
    const utf8::Step ca = utf8::Decode(a, ia);
    const utf8::Step cb = utf8::Decode(b, ib);
    if (!ca.wellFormed || !cb.wellFormed) {  // ill-formed: compare the byte itself
      if (a[ia] != b[ib]) return false;
      ++ia;
      ++ib;
      continue;
    }
    if (ca.cp != cb.cp && utf8proc_toupper(static_cast<utf8proc_int32_t>(ca.cp)) !=
                              utf8proc_toupper(static_cast<utf8proc_int32_t>(cb.cp)))
      return false;
    ia += ca.length;
    ib += cb.length;
  }
  return ia == a.size() && ib == b.size();
}

}  // namespace win

namespace {

constexpr std::uint32_t kSystemProcessId = 4;  // the desktop's owner
constexpr HWND kFirstHandle = 0x00010010;

}  // namespace

Windows::Windows(Clock& clock, System& system, const MachineConfig& config)
    : clock_(clock),
      system_(system),
      config_(config),
      currentProcessId_(static_cast<std::uint32_t>(::getpid())),
      nextHandle_(kFirstHandle) {
  auto desktop = std::make_shared<Window>();
  desktop->hwnd = desktop_ = nextHandle_;
  nextHandle_ += 2;
  desktop->className = "#32769";
  desktop->style = WS_POPUP | WS_VISIBLE;
  desktop->pid = kSystemProcessId;
  desktop->proc = std::make_shared<WNDPROC>();
  windows_[desktop_] = desktop;
  Index(desktop_, desktop.get());
  processes_[kSystemProcessId] = ProcessEntry{};

  const auto monitors = MonitorRects(false);
  const RECT& primary = monitors[PrimaryIndex()];
  cursor_ = {primary.left + win::Width(primary) / 2, primary.top + win::Height(primary) / 2};

  LOGFONTA gui;
  gui.lfHeight = -11;
  gui.lfWeight = FW_NORMAL;
  std::strcpy(gui.lfFaceName, "Tahoma");
  stockGuiFont_ = CreateFontIndirect(gui);
}

Windows::~Windows() {
  // What the timers' callbacks hold (a form that its armed timer keeps
  // alive) goes first, while the rest of the window system is still there
  // for its windows and fonts to be released into.
  std::vector<Timer> timers = std::move(timers_);
  timers_.clear();
  timers.clear();
}

// ---------------------------------------------------------------------------
// Lookup helpers
// ---------------------------------------------------------------------------

Windows::Window* Windows::Find(HWND hwnd) const {
  if (hwnd < kFirstHandle || (hwnd - kFirstHandle) % 2 != 0) return nullptr;
  const std::size_t at = (hwnd - kFirstHandle) / 2;
  return at < byHandle_.size() ? byHandle_[at] : nullptr;
}

void Windows::Index(HWND hwnd, Window* w) {
  const std::size_t at = (hwnd - kFirstHandle) / 2;
  if (at >= byHandle_.size()) byHandle_.resize(at + 1, nullptr);
  byHandle_[at] = w;
}

Windows::Window* Windows::FindOrFail(HWND hwnd) const {
  Window* w = Find(hwnd);
  if (!w) system_.SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

bool Windows::Owns(const Window& w) const {
  return w.pid == currentProcessId_;
}

POINT Windows::ClientOrigin(const Window& w) const {
  if (w.hwnd == desktop_) return {0, 0};
  const RECT screen = ScreenRect(w);
  return {screen.left + w.frame.left, screen.top + w.frame.top};
}

RECT Windows::ScreenRect(const Window& w) const {
  if (w.hwnd == desktop_) return MonitorRects(false)[PrimaryIndex()];
  const Window* parent = Find(w.parent);
  if (!parent || parent->hwnd == desktop_) return w.rect;
  const POINT origin = ClientOrigin(*parent);
  return win::Offset(w.rect, origin.x, origin.y);
}

bool Windows::Visible(const Window& w) const {
  for (const Window* p = &w; p; p = Find(p->parent)) {
    if (!(p->style & WS_VISIBLE)) return false;
  }
  return true;
}

bool Windows::IsAncestor(HWND ancestor, HWND hwnd) const {
  const Window* w = Find(hwnd);
  for (w = w ? Find(w->parent) : nullptr; w; w = Find(w->parent)) {
    if (w->hwnd == ancestor) return true;
  }
  return false;
}

HWND Windows::Root(HWND hwnd) const {
  const Window* w = Find(hwnd);
  if (!w || hwnd == desktop_) return hwnd;
  while (w->parent != desktop_) {
    const Window* p = Find(w->parent);
    if (!p) break;
    w = p;
  }
  return w->hwnd;
}

std::vector<HWND>& Windows::Siblings(Window& w) {
  return Find(w.parent)->children;
}

void Windows::Unlink(Window& w) {
  Window* parent = Find(w.parent);
  if (!parent) return;
  auto& list = parent->children;
  list.erase(std::remove(list.begin(), list.end(), w.hwnd), list.end());
}

// Puts w (not linked) into its parent's z-order after insertAfter (or at
// HWND_TOP / HWND_BOTTOM). Top-level windows stay in their group: topmost
// windows above all others.
void Windows::LinkAt(Window& w, HWND insertAfter) {
  auto& list = Siblings(w);
  std::size_t lo = 0, hi = list.size();
  if (w.parent == desktop_) {
    std::size_t firstNormal = 0;
    while (firstNormal < list.size() && (Find(list[firstNormal])->exStyle & WS_EX_TOPMOST)) ++firstNormal;
    if (w.exStyle & WS_EX_TOPMOST) {
      hi = firstNormal;
    } else {
      lo = firstNormal;
    }
  }
  std::size_t pos = lo;
  if (insertAfter == HWND_BOTTOM) {
    pos = hi;
  } else if (insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST) {
    const auto it = std::find(list.begin(), list.end(), insertAfter);
    if (it != list.end()) pos = std::clamp<std::size_t>(static_cast<std::size_t>(it - list.begin()) + 1, lo, hi);
  }
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(pos), w.hwnd);
}

// Owned windows stay above their owner: moves the windows that w owns
// (directly or further down the chain) just above it, in their order.
void Windows::BringOwnedAbove(Window& w) {
  if (w.parent != desktop_) return;
  auto& list = Siblings(w);
  std::vector<HWND> owned;
  for (HWND h : list) {
    if (h == w.hwnd) continue;
    for (const Window* o = Find(h); o && o->owner; o = Find(o->owner)) {
      if (o->owner == w.hwnd) {
        if ((Find(h)->exStyle & WS_EX_TOPMOST) == (w.exStyle & WS_EX_TOPMOST)) owned.push_back(h);
        break;
      }
    }
  }
  if (owned.empty()) return;
  for (HWND h : owned) list.erase(std::find(list.begin(), list.end(), h));
  const auto at = std::find(list.begin(), list.end(), w.hwnd);
  list.insert(at, owned.begin(), owned.end());
}

void Windows::Enumerate(HWND parent, std::vector<HWND>& out) const {
  const Window* w = Find(parent);
  if (!w) return;
  for (HWND child : w->children) {
    out.push_back(child);
    Enumerate(child, out);
  }
}

// ---------------------------------------------------------------------------
// Creating and destroying
// ---------------------------------------------------------------------------

HWND Windows::CreateWindowEx(const WindowSpec& spec) {
  const HWND parentHandle = spec.parent ? spec.parent : desktop_;
  if (!FindOrFail(parentHandle)) return 0;
  const bool child = parentHandle != desktop_;
  HWND owner = 0;
  if (!child && spec.owner) {
    if (!FindOrFail(spec.owner)) return 0;
    owner = Root(spec.owner);  // an owner is always a top-level window
    if (owner == desktop_) owner = 0;
  }

  auto w = std::make_shared<Window>();
  w->hwnd = nextHandle_;
  nextHandle_ += 2;
  w->className = spec.className;
  w->unicode = spec.unicode;
  w->text = spec.unicode ? spec.text : ansi::ToUtf8(ansi::FromUtf8(spec.text));
  w->parent = parentHandle;
  w->owner = owner;
  w->frame = spec.frame;
  w->style = spec.style & ~(WS_CHILD | WS_VISIBLE | WS_DISABLED | WS_MINIMIZE | WS_MAXIMIZE);
  if (child) w->style |= WS_CHILD;
  if (spec.visible) w->style |= WS_VISIBLE;
  if (!spec.enabled) w->style |= WS_DISABLED;
  w->exStyle = spec.exStyle;
  w->classStyle = spec.classStyle;
  w->id = spec.dialogId;
  w->pid = spec.processId ? spec.processId : currentProcessId_;
  w->font = spec.font;
  w->proc = std::make_shared<WNDPROC>(spec.proc);
  const POINT origin = child ? ClientOrigin(*Find(parentHandle)) : POINT{0, 0};
  w->rect = win::Offset(spec.rect, -origin.x, -origin.y);
  w->normalRect = w->rect;

  const HWND hwnd = w->hwnd;
  windows_[hwnd] = w;
  Index(hwnd, w.get());
  LinkAt(*w, child ? HWND_BOTTOM : HWND_TOP);

  if (Call(hwnd, WM_CREATE, 0, 0) == -1) {
    DestroyTree(hwnd);
    return 0;
  }
  if (!IsWindow(hwnd)) return 0;
  if (spec.style & WS_MINIMIZE) {
    ApplyShow(*w, SW_SHOWMINNOACTIVE);
  } else if (spec.style & WS_MAXIMIZE) {
    ApplyShow(*w, SW_SHOWMAXIMIZED);
  }
  if (!child && spec.visible && Owns(*w) && !(w->exStyle & WS_EX_NOACTIVATE) && IsWindow(hwnd)) {
    Activate(hwnd, true);
  }
  return IsWindow(hwnd) ? hwnd : 0;
}

bool Windows::DestroyWindow(HWND hwnd) {
  Window* w = FindOrFail(hwnd);
  if (!w) return false;
  if (hwnd == desktop_ || !Owns(*w)) {
    system_.SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  DestroyTree(hwnd);
  return true;
}

bool Windows::IsWindow(HWND hwnd) const {
  return hwnd != 0 && Find(hwnd) != nullptr;
}

void Windows::DestroyTree(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w || w->destroying || hwnd == desktop_) return;
  const WindowPtr hold = windows_[hwnd];

  // Owned windows go first.
  std::vector<HWND> owned;
  for (HWND h : Find(desktop_)->children) {
    if (Find(h)->owner == hwnd) owned.push_back(h);
  }
  for (HWND h : owned) DestroyTree(h);
  if (!IsWindow(hwnd) || hold->destroying) return;

  hold->destroying = true;
  const std::uint32_t pid = hold->pid;
  if (hold->parent == desktop_ && (hold->style & WS_VISIBLE)) hold->style &= ~WS_VISIBLE;
  if (active_[pid] == hwnd) ActivateOther(hwnd);
  if (focus_[pid] == hwnd || IsAncestor(hwnd, focus_[pid])) ChangeFocus(pid, 0);
  if (lockedWindow_ == hwnd || IsAncestor(hwnd, lockedWindow_)) lockedWindow_ = 0;
  if (capture_ == hwnd || IsAncestor(hwnd, capture_)) capture_ = 0;

  SendDestroy(hwnd);
  FinishDestroy(hwnd);
}

// WM_DESTROY to the window, then to its children: each still exists while it
// handles the message.
void Windows::SendDestroy(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return;
  w->destroying = true;
  Call(hwnd, WM_DESTROY, 0, 0);
  w = Find(hwnd);
  if (!w) return;
  const std::vector<HWND> children = w->children;
  for (HWND child : children) SendDestroy(child);
}

// Children first: WM_NCDESTROY, then the window is gone with its timers and
// queued messages.
void Windows::FinishDestroy(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return;
  const std::vector<HWND> children = w->children;
  for (HWND child : children) FinishDestroy(child);
  Call(hwnd, WM_NCDESTROY, 0, 0);
  w = Find(hwnd);
  if (!w) return;

  // The callbacks of the window's timers go once the list no longer holds
  // them (what they keep alive may kill or set timers as it goes).
  std::vector<TIMERPROC> released;
  std::erase_if(timers_, [&](Timer& t) {
    if (t.hwnd != hwnd) return false;
    released.push_back(std::move(t.callback));
    return true;
  });
  released.clear();
  posted_.erase(std::remove_if(posted_.begin(), posted_.end(), [&](const Posted& p) { return p.hwnd == hwnd; }),
                posted_.end());
  for (auto& [pid, h] : active_) {
    if (h == hwnd) h = 0;
  }
  for (auto& [pid, h] : focus_) {
    if (h == hwnd) h = 0;
  }
  if (foreground_ == hwnd) foreground_ = 0;
  if (lockedWindow_ == hwnd) lockedWindow_ = 0;
  std::erase_if(hotKeys_, [&](const HotKey& k) { return k.hwnd == hwnd; });
  for (HWND h : Find(desktop_)->children) {
    Window* o = Find(h);
    if (o->owner == hwnd) o->owner = 0;
  }
  Unlink(*w);
  windows_.erase(hwnd);
  Index(hwnd, nullptr);
}

// ---------------------------------------------------------------------------
// Finding
// ---------------------------------------------------------------------------

HWND Windows::FindWindow(const char* className, const char* windowName) const {
  return FindWindowEx(0, 0, className, windowName);
}

HWND Windows::FindWindowEx(HWND parent, HWND childAfter, const char* className, const char* windowName) const {
  const Window* p = FindOrFail(parent ? parent : desktop_);
  if (!p) return 0;
  const auto& list = p->children;
  auto it = list.begin();
  if (childAfter) {
    it = std::find(list.begin(), list.end(), childAfter);
    if (it == list.end()) {
      system_.SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    ++it;
  }
  for (; it != list.end(); ++it) {
    const Window* w = Find(*it);
    if (className && !win::EqualNoCase(w->className, className)) continue;
    if (windowName && !win::EqualNoCase(w->text, windowName)) continue;
    return w->hwnd;
  }
  return 0;
}

bool Windows::EnumChildWindows(HWND parent, const std::function<bool(HWND)>& callback) const {
  if (!FindOrFail(parent ? parent : desktop_)) return false;
  std::vector<HWND> all;
  Enumerate(parent ? parent : desktop_, all);
  for (HWND h : all) {
    if (IsWindow(h) && !callback(h)) return false;
  }
  return true;
}

bool Windows::EnumWindows(const std::function<bool(HWND)>& callback) const {
  const std::vector<HWND> tops = Find(desktop_)->children;
  for (HWND h : tops) {
    if (IsWindow(h) && !callback(h)) return false;
  }
  return true;
}

HWND Windows::WindowFromPoint(POINT screenPoint) const {
  for (HWND top : Find(desktop_)->children) {
    const Window* w = Find(top);
    if (!(w->style & WS_VISIBLE) || !win::Contains(ScreenRect(*w), screenPoint)) continue;
    // The deepest visible child there; a disabled child leaves the point to its parent.
    for (bool deeper = true; deeper;) {
      deeper = false;
      for (HWND c : w->children) {
        const Window* child = Find(c);
        if (!(child->style & WS_VISIBLE) || !win::Contains(ScreenRect(*child), screenPoint)) continue;
        if (child->style & WS_DISABLED) break;
        w = child;
        deeper = true;
        break;
      }
    }
    return w->hwnd;
  }
  return desktop_;
}

// ---------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------

std::string Windows::GetClassName(HWND hwnd) const {
  const Window* w = FindOrFail(hwnd);
  return w ? w->className : std::string();
}

namespace {

// Copies text into a NUL-terminated buffer of size bytes without cutting a
// character in two; answers the bytes copied.
int CopyText(const std::string& text, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  const std::size_t n = utf8::StepStart(text, std::min(text.size(), static_cast<std::size_t>(size - 1)));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

}  // namespace

int Windows::GetClassName(HWND hwnd, char* buffer, int bufferSize) const {
  const Window* w = FindOrFail(hwnd);
  return w ? CopyText(w->className, buffer, bufferSize) : 0;
}

std::string Windows::GetWindowText(HWND hwnd) {
  Window* w = FindOrFail(hwnd);
  if (!w) return {};
  if (!Owns(*w)) return w->text;
  const LRESULT length = Call(hwnd, WM_GETTEXTLENGTH, 0, 0);
  if (length <= 0) return {};
  std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
  const LRESULT copied = Call(hwnd, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
  buffer.resize(static_cast<std::size_t>(std::clamp<LRESULT>(copied, 0, length)));
  return buffer;
}

int Windows::GetWindowText(HWND hwnd, char* buffer, int bufferSize) {
  Window* w = FindOrFail(hwnd);
  if (!w || !buffer || bufferSize <= 0) return 0;
  if (!Owns(*w)) return CopyText(w->text, buffer, bufferSize);
  buffer[0] = '\0';
  return static_cast<int>(Call(hwnd, WM_GETTEXT, static_cast<WPARAM>(bufferSize), reinterpret_cast<LPARAM>(buffer)));
}

int Windows::GetWindowTextLength(HWND hwnd) {
  Window* w = FindOrFail(hwnd);
  if (!w) return 0;
  if (!Owns(*w)) return static_cast<int>(w->text.size());
  return static_cast<int>(Call(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

bool Windows::SetWindowText(HWND hwnd, const std::string& text) {
  if (!FindOrFail(hwnd)) return false;
  return Call(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())) != 0;
}

std::string Windows::GetWindowTextA(HWND hwnd) {
  return ansi::FromUtf8(GetWindowText(hwnd));
}

bool Windows::SetWindowTextA(HWND hwnd, const std::string& ansiText) {
  return SetWindowText(hwnd, ansi::ToUtf8(ansiText));
}

bool Windows::IsWindowUnicode(HWND hwnd) const {
  const Window* w = FindOrFail(hwnd);
  return w && w->unicode;
}

std::int32_t Windows::GetWindowLong(HWND hwnd, int index) const {
  const Window* w = FindOrFail(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWL_STYLE:
      return static_cast<std::int32_t>(w->style);
    case GWL_EXSTYLE:
      return static_cast<std::int32_t>(w->exStyle);
    case GWL_ID:
      return w->id;
    case GWL_HWNDPARENT:
      return static_cast<std::int32_t>(w->owner);
    default:
      system_.SetLastError(ERROR_INVALID_INDEX);
      return 0;
  }
}

std::int32_t Windows::SetWindowLong(HWND hwnd, int index, std::int32_t value) {
  Window* w = FindOrFail(hwnd);
  if (!w) return 0;
  std::int32_t old = 0;
  switch (index) {
    case GWL_STYLE:
      old = static_cast<std::int32_t>(w->style);
      w->style = static_cast<std::uint32_t>(value);
      break;
    case GWL_EXSTYLE:
      old = static_cast<std::int32_t>(w->exStyle);
      w->exStyle = static_cast<std::uint32_t>(value);
      break;
    case GWL_ID:
      old = w->id;
      w->id = value;
      break;
    case GWL_HWNDPARENT: {
      // Top-level windows only: the new owner (its top-level window; 0 none).
      old = static_cast<std::int32_t>(w->owner);
      if (w->parent != desktop_) break;
      HWND owner = 0;
      if (value) {
        if (!FindOrFail(static_cast<HWND>(value))) return 0;
        owner = Root(static_cast<HWND>(value));
        if (owner == desktop_ || owner == hwnd) owner = 0;
        for (const Window* o = Find(owner); o && o->owner; o = Find(o->owner)) {
          if (o->owner == hwnd) {  // an owner chain never loops
            system_.SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
          }
        }
      }
      w->owner = owner;
      if (owner) BringOwnedAbove(*Find(owner));
      break;
    }
    default:
      system_.SetLastError(ERROR_INVALID_INDEX);
      return 0;
  }
  return old;
}

int Windows::GetDlgCtrlID(HWND hwnd) const {
  const Window* w = FindOrFail(hwnd);
  return w && (w->style & WS_CHILD) ? w->id : 0;
}

HWND Windows::GetDlgItem(HWND dialog, int id) const {
  const Window* d = FindOrFail(dialog);
  if (!d) return 0;
  for (HWND h : d->children) {
    if (Find(h)->id == id) return h;
  }
  system_.SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return 0;
}

std::uint32_t Windows::GetWindowThreadProcessId(HWND hwnd, std::uint32_t* processId) const {
  const Window* w = FindOrFail(hwnd);
  if (!w) {
    if (processId) *processId = 0;
    return 0;
  }
  if (processId) *processId = w->pid;
  return w->pid;
}

WNDPROC Windows::SetWindowProc(HWND hwnd, WNDPROC proc) {
  Window* w = FindOrFail(hwnd);
  if (!w) return {};
  WNDPROC old = *w->proc;
  w->proc = std::make_shared<WNDPROC>(std::move(proc));
  return old;
}

WNDPROC Windows::GetWindowProc(HWND hwnd) const {
  const Window* w = FindOrFail(hwnd);
  return w ? *w->proc : WNDPROC{};
}

// ---------------------------------------------------------------------------
// Relations
// ---------------------------------------------------------------------------

HWND Windows::GetParent(HWND hwnd) const {
  const Window* w = FindOrFail(hwnd);
  if (!w || hwnd == desktop_) return 0;
  if (w->style & WS_CHILD) return w->parent == desktop_ ? 0 : w->parent;
  if (w->style & WS_POPUP) return w->owner;
  return 0;
}

HWND Windows::SetParent(HWND hwnd, HWND newParent) {
  Window* w = FindOrFail(hwnd);
  const HWND target = newParent ? newParent : desktop_;
  if (!w || !FindOrFail(target)) return 0;
  if (hwnd == desktop_ || target == hwnd || IsAncestor(hwnd, target)) {
    system_.SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const HWND old = w->parent;
  if (old == target) return old;
  Unlink(*w);
  w->parent = target;
  if (target != desktop_) w->owner = 0;
  LinkAt(*w, HWND_TOP);
  return old;
}

HWND Windows::GetWindow(HWND hwnd, std::uint32_t relation) const {
  const Window* w = FindOrFail(hwnd);
  if (!w) return 0;
  if (relation == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
  if (relation == GW_OWNER) return w->owner;
  const Window* parent = Find(w->parent);
  if (!parent) return relation == GW_HWNDFIRST || relation == GW_HWNDLAST ? hwnd : 0;
  const auto& list = parent->children;
  const auto it = std::find(list.begin(), list.end(), hwnd);
  switch (relation) {
    case GW_HWNDFIRST:
      return list.front();
    case GW_HWNDLAST:
      return list.back();
    case GW_HWNDNEXT:
      return std::next(it) == list.end() ? 0 : *std::next(it);
    case GW_HWNDPREV:
      return it == list.begin() ? 0 : *std::prev(it);
    default:
      system_.SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
  }
}

HWND Windows::GetAncestor(HWND hwnd, std::uint32_t flags) const {
  const Window* w = FindOrFail(hwnd);
  if (!w || hwnd == desktop_) return 0;
  switch (flags) {
    case GA_PARENT:
      return w->parent;
    case GA_ROOT:
      return Root(hwnd);
    case GA_ROOTOWNER: {
      HWND h = Root(hwnd);
      for (HWND up = GetParent(h); up; up = GetParent(h)) h = Root(up);
      return h;
    }
    default:
      return 0;
  }
}

bool Windows::IsChild(HWND parent, HWND hwnd) const {
  for (const Window* w = Find(hwnd); w && (w->style & WS_CHILD); w = Find(w->parent)) {
    if (w->parent == parent) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Position and z-order
// ---------------------------------------------------------------------------

bool Windows::GetWindowRect(HWND hwnd, RECT& rect) const {
  const Window* w = FindOrFail(hwnd);
  if (!w) return false;
  rect = ScreenRect(*w);
  return true;
}

bool Windows::GetClientRect(HWND hwnd, RECT& rect) const {
  const Window* w = FindOrFail(hwnd);
  if (!w) return false;
  if (hwnd == desktop_) {
    const RECT screen = ScreenRect(*w);
    rect = {0, 0, win::Width(screen), win::Height(screen)};
  } else if (w->style & WS_MINIMIZE) {
    rect = {};
  } else {
    rect = {0, 0, std::max(0, win::Width(w->rect) - w->frame.left - w->frame.right),
            std::max(0, win::Height(w->rect) - w->frame.top - w->frame.bottom)};
  }
  return true;
}

bool Windows::SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, std::uint32_t flags) {
  Window* w = FindOrFail(hwnd);
  if (!w) return false;
  if (hwnd == desktop_) {
    system_.SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  const WindowPtr hold = windows_[hwnd];
  const RECT before = w->rect;
  RECT next = w->rect;
  if (!(flags & SWP_NOMOVE)) next = win::Offset(next, x - next.left, y - next.top);
  if (!(flags & SWP_NOSIZE)) {
    next.right = next.left + std::max(0, cx);
    next.bottom = next.top + std::max(0, cy);
  }
  w->rect = next;
  if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->normalRect = next;

  const bool topLevel = w->parent == desktop_;
  if (flags & SWP_SHOWWINDOW) SetVisible(*w, true);
  if ((flags & SWP_HIDEWINDOW) && IsWindow(hwnd)) SetVisible(*w, false);
  if (!IsWindow(hwnd)) return true;

  if (!(flags & SWP_NOACTIVATE) && topLevel && (w->style & WS_VISIBLE) && Owns(*w)) Activate(hwnd, true);
  if (!IsWindow(hwnd)) return true;
  if (!(flags & SWP_NOZORDER) && insertAfter != hwnd) {
    if (topLevel) {
      if (insertAfter == HWND_TOPMOST) {
        w->exStyle |= WS_EX_TOPMOST;
      } else if (insertAfter == HWND_NOTOPMOST || insertAfter == HWND_BOTTOM) {
        w->exStyle &= ~WS_EX_TOPMOST;
      } else if (insertAfter != HWND_TOP) {
        const Window* after = Find(insertAfter);
        if (after && after->parent == desktop_) {
          // Placed among the topmost windows it becomes one, and the reverse.
          w->exStyle = (w->exStyle & ~WS_EX_TOPMOST) | (after->exStyle & WS_EX_TOPMOST);
        }
      }
    }
    Unlink(*w);
    LinkAt(*w, insertAfter);
    if (topLevel && !(flags & SWP_NOOWNERZORDER)) BringOwnedAbove(*w);
  }

  if (before.left != next.left || before.top != next.top) {
    Call(hwnd, WM_MOVE, 0, win::MakeLParam(next.left + w->frame.left, next.top + w->frame.top));
  }
  if (IsWindow(hwnd) && (win::Width(before) != win::Width(next) || win::Height(before) != win::Height(next))) {
    RECT client;
    GetClientRect(hwnd, client);
    Call(hwnd, WM_SIZE, 0, win::MakeLParam(client.right, client.bottom));
  }
  return true;
}

bool Windows::MoveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint) {
  // The repaint a move asks for is no call of the painting functions: not recorded.
  (void)repaint;
  return SetWindowPos(hwnd, 0, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool Windows::ClientToScreen(HWND hwnd, POINT& point) const {
  const Window* w = FindOrFail(hwnd);
  if (!w) return false;
  const POINT origin = ClientOrigin(*w);
  point.x += origin.x;
  point.y += origin.y;
  return true;
}

bool Windows::ScreenToClient(HWND hwnd, POINT& point) const {
  const Window* w = FindOrFail(hwnd);
  if (!w) return false;
  const POINT origin = ClientOrigin(*w);
  point.x -= origin.x;
  point.y -= origin.y;
  return true;
}

int Windows::MapWindowPoints(HWND from, HWND to, POINT* points, std::uint32_t count) const {
  POINT fromOrigin{0, 0}, toOrigin{0, 0};
  if (from) {
    const Window* w = FindOrFail(from);
    if (!w) return 0;
    fromOrigin = ClientOrigin(*w);
  }
  if (to) {
    const Window* w = FindOrFail(to);
    if (!w) return 0;
    toOrigin = ClientOrigin(*w);
  }
  const std::int32_t dx = fromOrigin.x - toOrigin.x;
  const std::int32_t dy = fromOrigin.y - toOrigin.y;
  for (std::uint32_t i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  return static_cast<int>(win::MakeLParam(dx, dy));
}

bool Windows::BringWindowToTop(HWND hwnd) {
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// ---------------------------------------------------------------------------
// Showing
// ---------------------------------------------------------------------------

void Windows::SetVisible(Window& w, bool visible) {
  if (((w.style & WS_VISIBLE) != 0) == visible) return;
  const HWND hwnd = w.hwnd;
  const WindowPtr hold = windows_[hwnd];
  if (visible) {
    w.style |= WS_VISIBLE;
  } else {
    w.style &= ~WS_VISIBLE;
  }
  Call(hwnd, WM_SHOWWINDOW, visible ? 1 : 0, 0);
  if (!visible && IsWindow(hwnd) && w.parent == desktop_ && active_[w.pid] == hwnd) ActivateOther(hwnd);
}

// Changes the window's show state (rectangle and style) without activating.
void Windows::ApplyShow(Window& w, int command) {
  const bool topLevel = w.parent == desktop_;
  const bool minimized = (w.style & WS_MINIMIZE) != 0;
  const bool maximized = (w.style & WS_MAXIMIZE) != 0;
  auto minimize = [&] {
    if (minimized) return;
    w.restoreToMaximized = maximized;
    w.style = (w.style & ~WS_MAXIMIZE) | WS_MINIMIZE;
    if (topLevel) {
      w.rect = {kMinimizedPosition, kMinimizedPosition, kMinimizedPosition + kMinimizedWidth,
                kMinimizedPosition + kMinimizedHeight};
    }
  };
  auto maximize = [&] {
    if (maximized) return;
    w.style = (w.style & ~WS_MINIMIZE) | WS_MAXIMIZE;
    if (topLevel) {
      const HMONITOR monitor = MonitorFromRect(w.normalRect, MONITOR_DEFAULTTONEAREST);
      MONITORINFO info;
      info.cbSize = sizeof info;
      GetMonitorInfo(monitor, info);
      w.rect = info.rcWork;
    } else if (const Window* parent = Find(w.parent)) {
      RECT client;
      GetClientRect(parent->hwnd, client);
      w.rect = client;
    }
  };
  auto restore = [&] {
    if (minimized && w.restoreToMaximized) {
      w.style &= ~WS_MINIMIZE;
      maximize();
      return;
    }
    w.style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    w.rect = w.normalRect;
  };
  switch (command) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case 11:  // SW_FORCEMINIMIZE
      minimize();
      break;
    case SW_SHOWMAXIMIZED:
      if (minimized) w.style &= ~WS_MINIMIZE;
      maximize();
      break;
    case SW_SHOWNORMAL:
    case SW_SHOWNOACTIVATE:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
      if (minimized || maximized) restore();
      break;
    default:
      break;
  }
}

bool Windows::ShowWindow(HWND hwnd, int command) {
  Window* w = FindOrFail(hwnd);
  if (!w || hwnd == desktop_) return false;
  const WindowPtr hold = windows_[hwnd];
  const bool wasVisible = (w->style & WS_VISIBLE) != 0;
  const RECT before = w->rect;
  if (command == SW_HIDE) {
    SetVisible(*w, false);
    return wasVisible;
  }
  ApplyShow(*w, command);
  SetVisible(*w, true);
  if (!IsWindow(hwnd)) return wasVisible;

  const bool topLevel = w->parent == desktop_;
  const bool activates = command == SW_SHOWNORMAL || command == SW_SHOWMINIMIZED || command == SW_SHOWMAXIMIZED ||
                         command == SW_SHOW || command == SW_RESTORE || command == SW_SHOWDEFAULT;
  if (topLevel && Owns(*w)) {
    if (activates) {
      Activate(hwnd, true);
    } else if ((command == SW_MINIMIZE || command == 11) && active_[w->pid] == hwnd) {
      ActivateOther(hwnd);
    }
  }
  if (IsWindow(hwnd) && before != w->rect) {
    const WPARAM kind = (w->style & WS_MINIMIZE) ? 1 : (w->style & WS_MAXIMIZE) ? 2 : 0;
    RECT client;
    GetClientRect(hwnd, client);
    Call(hwnd, WM_SIZE, kind, win::MakeLParam(client.right, client.bottom));
  }
  return wasVisible;
}

bool Windows::IsWindowVisible(HWND hwnd) const {
  const Window* w = Find(hwnd);
  return w && Visible(*w);
}

bool Windows::IsIconic(HWND hwnd) const {
  const Window* w = Find(hwnd);
  return w && (w->style & WS_MINIMIZE);
}

bool Windows::IsZoomed(HWND hwnd) const {
  const Window* w = Find(hwnd);
  return w && (w->style & WS_MAXIMIZE);
}

bool Windows::EnableWindow(HWND hwnd, bool enable) {
  Window* w = FindOrFail(hwnd);
  if (!w) return false;
  const bool wasDisabled = (w->style & WS_DISABLED) != 0;
  if (wasDisabled == !enable) return wasDisabled;
  const WindowPtr hold = windows_[hwnd];
  if (enable) {
    w->style &= ~WS_DISABLED;
  } else {
    w->style |= WS_DISABLED;
    const HWND focus = focus_[w->pid];
    if (focus == hwnd || IsAncestor(hwnd, focus)) ChangeFocus(w->pid, 0);
  }
  if (IsWindow(hwnd)) Call(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
  return wasDisabled;
}

bool Windows::IsWindowEnabled(HWND hwnd) const {
  const Window* w = Find(hwnd);
  return w && !(w->style & WS_DISABLED);
}

// ---------------------------------------------------------------------------
// Activation and focus
// ---------------------------------------------------------------------------

// Makes root the active window of its process (WM_NCACTIVATE / WM_ACTIVATE to
// the old and the new one), brings it to the top, and makes it the
// foreground window when asked to.
void Windows::Activate(HWND root, bool makeForeground) {
  Window* w = Find(root);
  if (!w || root == desktop_) return;
  const WindowPtr hold = windows_[root];
  const std::uint32_t pid = w->pid;
  // The foreground passes to another process: the active window of the
  // process that had it is deactivated, and activated again when the
  // foreground comes back to it (WM_ACTIVATE goes to both windows, also
  // across input queues).
  const Window* before = makeForeground ? Find(foreground_) : nullptr;
  const bool bOtherProcess = before && before->pid != pid && before->pid != kSystemProcessId;
  if (makeForeground) foreground_ = root;
  if (bOtherProcess) DeactivateProcess(before->pid);
  Unlink(*w);
  LinkAt(*w, HWND_TOP);
  BringOwnedAbove(*w);
  const HWND old = active_[pid];
  const bool bWasInBackground = makeForeground && inBackground_.erase(pid) != 0;
  if (old == root) {
    if (bWasInBackground && IsWindow(root)) {
      Call(root, WM_NCACTIVATE, 1, 0);
      Call(root, WM_ACTIVATE, WA_ACTIVE, 0);
    }
    return;
  }
  const std::vector<Hook> hooks = cbtHooks_;
  for (const Hook& hook : hooks) {
    if (hook.pid != pid || !(*hook.proc)) continue;
    if ((*hook.proc)(HCBT_ACTIVATE, static_cast<WPARAM>(root), 0) != 0) return;
    if (!IsWindow(root)) return;
  }
  active_[pid] = root;
  // A window of a process in the background was told so already.
  if (old && IsWindow(old) && !bWasInBackground) {
    Call(old, WM_NCACTIVATE, 0, 0);
    Call(old, WM_ACTIVATE, WA_INACTIVE, static_cast<LPARAM>(root));
  }
  if (!IsWindow(root) || active_[pid] != root) return;
  Call(root, WM_NCACTIVATE, 1, 0);
  Call(root, WM_ACTIVATE, WA_ACTIVE, static_cast<LPARAM>(old));
}

// The process's active window loses the activation to another process's
// window; the process keeps it as its active window for its return.
void Windows::DeactivateProcess(std::uint32_t pid) {
  if (!inBackground_.insert(pid).second) return;
  const HWND active = active_[pid];
  if (!active || !IsWindow(active)) return;
  Call(active, WM_NCACTIVATE, 0, 0);
  Call(active, WM_ACTIVATE, WA_INACTIVE, 0);
}

HHOOK Windows::SetWindowsHookEx(int idHook, HOOKPROC proc) {
  if (idHook != WH_CBT || !proc) return 0;
  const HHOOK handle = nextHook_;
  nextHook_ += 4;
  cbtHooks_.push_back({handle, currentProcessId_, std::make_shared<HOOKPROC>(std::move(proc))});
  return handle;
}

bool Windows::UnhookWindowsHookEx(HHOOK hook) {
  const auto it = std::find_if(cbtHooks_.begin(), cbtHooks_.end(), [hook](const Hook& h) { return h.handle == hook; });
  if (it == cbtHooks_.end()) return false;
  cbtHooks_.erase(it);
  return true;
}

// The active window leaves (hidden, minimized, destroyed): its owner, or
// else the next visible window of the process in z-order, becomes active.
void Windows::ActivateOther(HWND leaving) {
  const Window* w = Find(leaving);
  if (!w) return;
  const std::uint32_t pid = w->pid;
  auto candidate = [&](HWND h) {
    const Window* c = Find(h);
    return c && h != leaving && c->pid == pid && c->parent == desktop_ && !c->destroying && (c->style & WS_VISIBLE) &&
           !(c->style & (WS_DISABLED | WS_MINIMIZE));
  };
  HWND next = 0;
  if (candidate(w->owner)) next = w->owner;
  for (HWND h : Find(desktop_)->children) {
    if (next) break;
    if (candidate(h)) next = h;
  }
  const bool wasForeground = foreground_ == leaving;
  if (next) {
    Activate(next, wasForeground);
    return;
  }
  active_[pid] = 0;
  if (focus_[pid] == leaving || IsAncestor(leaving, focus_[pid])) ChangeFocus(pid, 0);
  if (IsWindow(leaving)) {
    Call(leaving, WM_NCACTIVATE, 0, 0);
    Call(leaving, WM_ACTIVATE, WA_INACTIVE, 0);
  }
  if (wasForeground) {
    foreground_ = 0;
    for (HWND h : Find(desktop_)->children) {
      const Window* c = Find(h);
      if (h != leaving && !c->destroying && (c->style & WS_VISIBLE) && !(c->style & WS_MINIMIZE)) {
        foreground_ = h;
        break;
      }
    }
  }
}

void Windows::ChangeFocus(std::uint32_t pid, HWND hwnd) {
  const HWND old = focus_[pid];
  if (old == hwnd) return;
  focus_[pid] = hwnd;
  if (old && IsWindow(old)) Call(old, WM_KILLFOCUS, hwnd, 0);
  if (hwnd && IsWindow(hwnd) && focus_[pid] == hwnd) Call(hwnd, WM_SETFOCUS, old, 0);
}

HWND Windows::GetActiveWindow() const {
  const auto it = active_.find(currentProcessId_);
  return it != active_.end() && IsWindow(it->second) ? it->second : 0;
}

HWND Windows::SetActiveWindow(HWND hwnd) {
  Window* w = FindOrFail(hwnd);
  if (!w) return 0;
  if (!Owns(*w) || hwnd == desktop_) {
    system_.SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  const HWND previous = GetActiveWindow();
  const Window* fg = Find(foreground_);
  Activate(Root(hwnd), !fg || fg->pid == currentProcessId_);
  return previous;
}

HWND Windows::GetForegroundWindow() const {
  return IsWindow(foreground_) ? foreground_ : 0;
}

bool Windows::SetForegroundWindow(HWND hwnd) {
  if (!FindOrFail(hwnd) || hwnd == desktop_) return false;
  Activate(Root(hwnd), true);
  return true;
}

HWND Windows::GetFocus() const {
  const auto it = focus_.find(currentProcessId_);
  return it != focus_.end() && IsWindow(it->second) ? it->second : 0;
}

HWND Windows::SetFocus(HWND hwnd) {
  const HWND previous = GetFocus();
  if (hwnd == 0) {
    ChangeFocus(currentProcessId_, 0);
    return previous;
  }
  Window* w = FindOrFail(hwnd);
  if (!w) return 0;
  if (!Owns(*w) || hwnd == desktop_) {
    system_.SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  const HWND root = Root(hwnd);
  if (GetActiveWindow() != root) {
    const Window* fg = Find(foreground_);
    Activate(root, !fg || fg->pid == currentProcessId_);
  }
  if (IsWindow(hwnd)) ChangeFocus(currentProcessId_, hwnd);
  return previous;
}

// ---------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------

bool Windows::RedrawWindow(HWND hwnd, const RECT* update, std::uint32_t flags) {
  Window* w = FindOrFail(hwnd ? hwnd : desktop_);
  if (!w) return false;
  ++w->paint.redrawWindowCount;
  w->paint.lastRedrawFlags = flags;
  w->paint.lastRedrawRect = update ? std::optional<RECT>(*update) : std::nullopt;
  return true;
}

bool Windows::UpdateWindow(HWND hwnd) {
  Window* w = FindOrFail(hwnd);
  if (!w) return false;
  ++w->paint.updateWindowCount;
  return true;
}

bool Windows::InvalidateRect(HWND hwnd, const RECT* /*rect*/, bool /*erase*/) {
  Window* w = FindOrFail(hwnd ? hwnd : desktop_);
  if (!w) return false;
  ++w->paint.invalidateCount;
  return true;
}

bool Windows::LockWindowUpdate(HWND hwnd) {
  if (hwnd == 0) {
    lockedWindow_ = 0;
    return true;
  }
  if (!FindOrFail(hwnd)) return false;
  if (lockedWindow_ && lockedWindow_ != hwnd) return false;
  lockedWindow_ = hwnd;
  return true;
}

PaintRecord Windows::Painting(HWND hwnd) const {
  const Window* w = Find(hwnd);
  return w ? w->paint : PaintRecord{};
}

}  // namespace qy::platform
