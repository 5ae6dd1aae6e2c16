#include "platform/pellwin/DialogWatcher.h"

#include <string>

#include "platform/Ansi.h"
#include "platform/Machine.h"
#include "platform/Registry.h"
#include "platform/Ui.h"
#include "platform/Win32.h"
#include "platform/pellwin/DialogHost.h"
#include "platform/win/Windows.h"

namespace qy::pellwin {
using namespace qy::platform;

struct DialogWatcher::State {
  explicit State(Machine& m) : machine(m) {}
  Machine& machine;
  std::int32_t action = 0;
  HWND owner = 0;
  std::string caption;
  bool listViewMode = false;
  std::string sql;
  bool canceled = false;
  HWND found = 0;
  HHOOK hook = 0;
};

namespace {

// Writes the value "hWndDialog" of the run-time branch's section "Dialog".
void WriteDialogHandle(Registry& registry, HWND hwnd) {
  HKEY key = 0;
  const std::string path = std::string(kRunTimeBranch) + "\\Dialog";
  if (registry.RegCreateKeyEx(HKEY_CURRENT_USER, path, KEY_ALL_ACCESS_LEGACY, &key, nullptr) != ERROR_SUCCESS) return;
  std::string data = std::to_string(hwnd);
  data.push_back('\0');
  registry.RegSetValueEx(key, "hWndDialog", REG_SZ, reinterpret_cast<const std::uint8_t*>(data.data()),
                         static_cast<std::uint32_t>(data.size()));
  registry.RegCloseKey(key);
}

void Unhook(DialogWatcher::State& s) {
  if (s.hook) s.machine.windows().UnhookWindowsHookEx(s.hook);
  s.hook = 0;
}

// Whether the window activated is the dialog box this watch waits for.
bool Expected(const DialogWatcher::State& s, HWND hwnd) {
  Windows& win = s.machine.windows();
  if (!win.IsWindow(hwnd) || win.GetClassName(hwnd) != "#32770") return false;
  if (win.GetWindowThreadProcessId(hwnd, nullptr) != win.GetCurrentProcessId()) return false;
  if ((s.action & kWatchOwnedOnly) &&
      (!s.owner || win.GetWindow(hwnd, GW_OWNER) != win.GetAncestor(s.owner, GA_ROOT))) {
    return false;
  }
  if (s.action & kWatchFilterDialog) return win.GetDlgItem(hwnd, kFilterSqlItem) != 0;
  if (s.action & kWatchFolderPicker) {
    if (win.GetDlgItem(hwnd, kFolderTreeItem) != 0) return true;
    return s.listViewMode ? win.GetDlgItem(hwnd, kCategoryListItem) != 0 : win.GetWindowText(hwnd) == "Categories";
  }
  return (s.action & kWatchNextDialog) != 0;
}

// Takes over the Filter dialog: its caption and SQL text, and its closing.
void TakeFilterDialog(const std::shared_ptr<DialogWatcher::State>& state, HWND hwnd) {
  Windows& win = state->machine.windows();
  if (!state->caption.empty()) win.SetWindowText(hwnd, state->caption);
  win.SetWindowText(win.GetDlgItem(hwnd, kFilterSqlItem), state->sql);
  auto previous = std::make_shared<WNDPROC>();
  std::weak_ptr<DialogWatcher::State> weak = state;
  *previous = win.SetWindowProc(hwnd, [weak, previous](HWND h, std::uint32_t msg, WPARAM wp, LPARAM lp) -> LRESULT {
    auto s = weak.lock();
    if (s) {
      Windows& w = s->machine.windows();
      if (msg == WM_COMMAND && (wp & 0xFFFF) == static_cast<WPARAM>(IDOK)) {
        s->sql = w.GetWindowText(w.GetDlgItem(h, kFilterSqlItem));
        s->canceled = false;
        return w.CallWindowProc(*previous, h, msg, static_cast<WPARAM>(IDCANCEL), lp);
      }
      if ((msg == WM_COMMAND && (wp & 0xFFFF) == static_cast<WPARAM>(IDCANCEL)) || msg == WM_CLOSE) s->canceled = true;
      return w.CallWindowProc(*previous, h, msg, wp, lp);
    }
    return *previous ? (*previous)(h, msg, wp, lp) : 0;
  });
}

}  // namespace

DialogWatcher::DialogWatcher(Machine& machine) : state_(std::make_shared<State>(machine)) {}

DialogWatcher::~DialogWatcher() {
  Unhook(*state_);
}

std::int32_t DialogWatcher::Action() const {
  return state_->action;
}
void DialogWatcher::Action(std::int32_t code) {
  state_->action = code;
}
HWND DialogWatcher::OwnerhWnd() const {
  return state_->owner;
}
void DialogWatcher::OwnerhWnd(HWND hwnd) {
  state_->owner = hwnd;
}
const std::string& DialogWatcher::Caption() const {
  return state_->caption;
}
void DialogWatcher::Caption(const std::string& text) {
  state_->caption = text;
}
const std::string& DialogWatcher::SQL() const {
  return state_->sql;
}
void DialogWatcher::SQL(const std::string& text) {
  state_->sql = text;
}
bool DialogWatcher::Canceled() const {
  return state_->canceled;
}
HWND DialogWatcher::Found() const {
  return state_->found;
}

void DialogWatcher::Stop() {
  Unhook(*state_);
}

bool DialogWatcher::ListViewMode() const {
  return state_->listViewMode;
}
void DialogWatcher::ListViewMode(bool on) {
  state_->listViewMode = on;
}

void DialogWatcher::Start() {
  Unhook(*state_);
  state_->found = 0;
  state_->canceled = false;
  WriteDialogHandle(state_->machine.registry(), 0);
  if (!(state_->action & (kWatchFilterDialog | kWatchFolderPicker | kWatchNextDialog))) return;
  std::weak_ptr<State> weak = state_;
  state_->hook = state_->machine.windows().SetWindowsHookEx(WH_CBT, [weak](int code, WPARAM wp, LPARAM) -> LRESULT {
    auto s = weak.lock();
    if (!s || code != HCBT_ACTIVATE || s->found) return 0;
    const HWND hwnd = static_cast<HWND>(wp);
    if (!Expected(*s, hwnd)) return 0;
    s->found = hwnd;
    Unhook(*s);
    if (s->action & kWatchFilterDialog) {
      TakeFilterDialog(s, hwnd);
    } else if ((s->action & kWatchFolderPicker) && !s->caption.empty()) {
      s->machine.windows().SetWindowText(hwnd, s->caption);
    }
    WriteDialogHandle(s->machine.registry(), hwnd);
    return 0;
  });
}

}  // namespace qy::pellwin
