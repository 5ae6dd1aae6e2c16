#include "platform/pellwin/DialogWatcher.h"

#include <string>

#include "platform/Ansi.h"
#include "platform/Machine.h"
#include "platform/Registry.h"
#include "platform/Ui.h"
#include "platform/Win32.h"
#include "platform/outlook/CategoriesDialog.h"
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
  std::optional<CategoryStates> categories;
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

constexpr std::int32_t kWatchCategories = kWatchCategories2003 | kWatchCategories2007;

// Whether a window is Outlook's categories dialog for the owner window.
bool CategoriesDialogFor(const DialogWatcher::State& s, HWND hwnd) {
  Windows& win = s.machine.windows();
  if (!s.owner || win.GetWindow(hwnd, GW_OWNER) != win.GetAncestor(s.owner, GA_ROOT)) return false;
  if (!win.GetDlgItem(hwnd, outlook::kCategoriesListId)) return false;
  return (s.action & kWatchCategories2007) != 0 || win.GetWindowText(hwnd) == "Categories";
}

// Reads every entry of the categories dialog's list with its state.
CategoryStates ReadCategories(Windows& win, HWND dialog) {
  CategoryStates entries;
  const HWND list = win.GetDlgItem(dialog, outlook::kCategoriesListId);
  const auto count = static_cast<int>(win.SendMessage(list, outlook::LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char buffer[260] = {};
    outlook::LVITEMA item;
    item.mask = outlook::LVIF_TEXT;
    item.iItem = i;
    item.pszText = buffer;
    item.cchTextMax = static_cast<int>(sizeof buffer);
    win.SendMessage(list, outlook::LVM_GETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    const auto state = static_cast<std::uint32_t>(win.SendMessage(
        list, outlook::LVM_GETITEMSTATE, static_cast<WPARAM>(i), static_cast<LPARAM>(outlook::LVIS_STATEIMAGEMASK)));
    const std::uint32_t image = state >> 12;
    const std::int32_t check = image == outlook::kStateChecked ? 12 : image == outlook::kStateMixed ? 11 : 10;
    entries.emplace_back(buffer, check);
  }
  return entries;
}

// Whether the window activated is the dialog box this watch waits for.
bool Expected(const DialogWatcher::State& s, HWND hwnd) {
  Windows& win = s.machine.windows();
  if (!win.IsWindow(hwnd) || win.GetClassName(hwnd) != "#32770") return false;
  if (win.GetWindowThreadProcessId(hwnd, nullptr) != win.GetCurrentProcessId()) return false;
  if (s.action & kWatchCategories) return CategoriesDialogFor(s, hwnd);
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

const std::optional<CategoryStates>& DialogWatcher::Categories() const {
  return state_->categories;
}

void DialogWatcher::CloseDialog() {
  Unhook(*state_);
  Windows& win = state_->machine.windows();
  HWND dialog = state_->found && win.IsWindow(state_->found) ? state_->found : 0;
  if (!dialog && (state_->action & kWatchCategories)) {
    win.EnumWindows([&](HWND hwnd) {
      if (win.GetClassName(hwnd) == "#32770" && win.IsWindowVisible(hwnd) &&
          win.GetWindowThreadProcessId(hwnd, nullptr) == win.GetCurrentProcessId() &&
          CategoriesDialogFor(*state_, hwnd)) {
        dialog = hwnd;
        return false;
      }
      return true;
    });
  }
  if (dialog) win.PostMessage(dialog, WM_COMMAND, static_cast<WPARAM>(IDCANCEL), 0);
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
  state_->categories.reset();
  if (!(state_->action & (kWatchFilterDialog | kWatchFolderPicker | kWatchNextDialog | kWatchCategories))) return;
  std::weak_ptr<State> weak = state_;
  state_->hook = state_->machine.windows().SetWindowsHookEx(WH_CBT, [weak](int code, WPARAM wp, LPARAM) -> LRESULT {
    auto s = weak.lock();
    if (!s || code != HCBT_ACTIVATE || s->found) return 0;
    const HWND hwnd = static_cast<HWND>(wp);
    if (!Expected(*s, hwnd)) return 0;
    s->found = hwnd;
    Unhook(*s);
    if (s->action & kWatchCategories) {
      Windows& win = s->machine.windows();
      s->categories = ReadCategories(win, hwnd);
      win.PostMessage(hwnd, WM_COMMAND, static_cast<WPARAM>(IDCANCEL), 0);
    } else if (s->action & kWatchFilterDialog) {
      TakeFilterDialog(s, hwnd);
    } else if ((s->action & kWatchFolderPicker) && !s->caption.empty()) {
      s->machine.windows().SetWindowText(hwnd, s->caption);
    }
    WriteDialogHandle(s->machine.registry(), hwnd);
    return 0;
  });
}

}  // namespace qy::pellwin
