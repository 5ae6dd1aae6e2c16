#include "platform/peers/ContactManager.h"

#include <algorithm>

#include "platform/ComError.h"
#include "platform/office/AddIn.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "platform/win/Windows.h"

namespace qy::peers {

using platform::HWND;

struct ContactManager::Pane {
  std::weak_ptr<outlook::Explorer> explorer;
  HWND shell = 0;
  HWND edit = 0;
  std::vector<Received> received;
  std::vector<std::string> searches;
  platform::Connection folderSwitch;
};

namespace {

HWND Child(platform::Windows& w, HWND parent, const char* className, const char* text, const platform::RECT& rect,
           bool visible = true) {
  platform::WindowSpec spec;
  spec.className = className;
  spec.text = text;
  spec.parent = parent;
  spec.rect = rect;
  spec.visible = visible;
  return w.CreateWindowEx(spec);
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(a) == lower(b);
  });
}

}  // namespace

ContactManager::ContactManager(const outlook::ApplicationPtr& app, std::string prefix)
    : app_(app), prefix_(std::move(prefix)) {}

ContactManager::~ContactManager() {
  auto app = app_.lock();
  if (!app) return;
  auto& w = app->Windows();
  for (const auto& pane : panes_)
    if (pane->shell && w.IsWindow(pane->shell)) w.DestroyWindow(pane->shell);
}

std::shared_ptr<ContactManager> ContactManager::Install(const outlook::ApplicationPtr& app,
                                                        const std::string& folderPathPrefix) {
  std::shared_ptr<ContactManager> manager(new ContactManager(app, folderPathPrefix));
  if (auto addIns = app->AddIns()) {
    bool registered = false;
    try {
      registered = addIns->Item(kProgId) != nullptr;
    } catch (const platform::ComError&) {
      // Not registered yet.
    }
    if (!registered) addIns->Add(kProgId, kDescription, true);
  }
  std::weak_ptr<ContactManager> weak = manager;
  manager->newExplorer_ = app->Explorers()->events.NewExplorer.Connect([weak](outlook::ExplorerPtr explorer) {
    if (auto self = weak.lock()) self->Attach(explorer);
  });
  for (const auto& explorer : app->OpenExplorers()) manager->Attach(explorer);
  return manager;
}

void ContactManager::Attach(const outlook::ExplorerPtr& explorer) {
  auto app = app_.lock();
  if (!app || !explorer || Find(explorer)) return;
  auto& w = app->Windows();
  const HWND frame = explorer->Hwnd();
  if (!frame) return;
  platform::RECT list{};
  w.GetWindowRect(explorer->ItemListHwnd() ? explorer->ItemListHwnd() : frame, list);
  auto pane = std::make_unique<Pane>();
  pane->explorer = explorer;
  pane->shell = Child(w, frame, "Shell Embedding", "", list, false);
  const HWND docView = Child(w, pane->shell, "Shell DocObject View", "", list);
  const HWND server = Child(w, docView, "Internet Explorer_Server", "", list);
  const HWND panel = Child(w, server, "WindowsForms10.Window.8.app.0.2bf8098_r11_ad1", "", list);
  Child(w, panel, "WindowsForms10.STATIC.app.0.2bf8098_r11_ad1",
        "Search:", {list.left, list.top, list.left + 60, list.top + 22});
  Pane* raw = pane.get();
  platform::WindowSpec edit;
  edit.className = kEditClass;
  edit.parent = panel;
  edit.rect = {list.left + 64, list.top, list.left + 364, list.top + 22};
  edit.proc = [raw, &w](HWND hwnd, std::uint32_t msg, platform::WPARAM wParam,
                        platform::LPARAM lParam) -> platform::LRESULT {
    switch (msg) {
      case platform::WM_SETTEXT: {
        const platform::LRESULT result = w.DefWindowProc(hwnd, msg, wParam, lParam);
        raw->received.push_back({"text", w.GetWindowText(hwnd)});
        return result;
      }
      case platform::WM_CHAR: {
        if (wParam < 0x20 && wParam != '\b') return 0;
        std::string text = w.GetWindowText(hwnd);
        if (wParam == '\b') {
          while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
          if (!text.empty()) text.pop_back();
        } else {
          text += static_cast<char>(wParam);
        }
        w.DefWindowProc(hwnd, platform::WM_SETTEXT, 0, reinterpret_cast<platform::LPARAM>(text.c_str()));
        raw->received.push_back({"text", text});
        return 0;
      }
      case platform::WM_KEYDOWN:
        if (wParam == platform::VK_RETURN) {
          const std::string text = w.GetWindowText(hwnd);
          raw->received.push_back({"enter", text});
          raw->searches.push_back(text);
        }
        return 0;
      default:
        return w.DefWindowProc(hwnd, msg, wParam, lParam);
    }
  };
  pane->edit = w.CreateWindowEx(edit);
  std::weak_ptr<ContactManager> weak = weak_from_this();
  pane->folderSwitch = explorer->events.FolderSwitch.Connect([weak, raw] {
    if (auto self = weak.lock()) self->Follow(*raw);
  });
  panes_.push_back(std::move(pane));
  Follow(*raw);
}

void ContactManager::Follow(Pane& pane) {
  auto app = app_.lock();
  auto explorer = pane.explorer.lock();
  if (!app || !explorer || explorer->IsClosed()) return;
  auto folder = explorer->ShownFolder();
  const bool mine = folder && OwnsFolderPath(folder->HostPath());
  app->Windows().ShowWindow(pane.shell, mine ? platform::SW_SHOW : platform::SW_HIDE);
  explorer->HostShowWebView(mine);
}

bool ContactManager::OwnsFolderPath(const std::string& folderPath) const {
  return !prefix_.empty() && StartsWithNoCase(folderPath, prefix_);
}

ContactManager::Pane* ContactManager::Find(const outlook::ExplorerPtr& explorer) const {
  for (const auto& pane : panes_)
    if (pane->explorer.lock() == explorer) return pane.get();
  return nullptr;
}

HWND ContactManager::WebView(const outlook::ExplorerPtr& explorer) const {
  const Pane* pane = Find(explorer);
  return pane ? pane->shell : 0;
}

HWND ContactManager::SearchBox(const outlook::ExplorerPtr& explorer) const {
  const Pane* pane = Find(explorer);
  return pane ? pane->edit : 0;
}

std::string ContactManager::SearchText(const outlook::ExplorerPtr& explorer) const {
  auto app = app_.lock();
  const Pane* pane = Find(explorer);
  return app && pane ? app->Windows().GetWindowText(pane->edit) : std::string();
}

bool ContactManager::Showing(const outlook::ExplorerPtr& explorer) const {
  auto app = app_.lock();
  const Pane* pane = Find(explorer);
  return app && pane && app->Windows().IsWindowVisible(pane->shell);
}

const std::vector<ContactManager::Received>& ContactManager::ReceivedBy(const outlook::ExplorerPtr& explorer) const {
  static const std::vector<Received> kNone;
  const Pane* pane = Find(explorer);
  return pane ? pane->received : kNone;
}

std::vector<std::string> ContactManager::Searches(const outlook::ExplorerPtr& explorer) const {
  const Pane* pane = Find(explorer);
  return pane ? pane->searches : std::vector<std::string>{};
}

}  // namespace qy::peers
