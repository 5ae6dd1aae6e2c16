#include "platform/peers/Lookeen.h"

#include <algorithm>

#include "platform/office/AddIn.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/win/Windows.h"

namespace qy::peers {

using platform::HWND;

namespace {

constexpr int kShortcutId = 1;

// The search window's tree below a top-level window: for Lookeen 8 an
// untitled panel first. Answers the combo box.
HWND BuildSearchWindow(platform::Windows& w, HWND window, bool lookeen8, const ReceivedPtr& log, std::uint32_t pid) {
  const HWND holder = lookeen8 ? MakeWindow(w, window, kFormsWindow, "", pid) : window;
  const HWND strip = MakeWindow(w, holder, kFormsWindow, "toolStrip1", pid);
  const HWND box = MakeRecordingControl(w, strip, kFormsComboBox, "", log, {}, pid);
  MakeWindow(w, strip, kFormsButton, "Search", pid);
  return box;
}

// The toolbar's edit box: a rich edit that records what reaches it. The
// caret is kept as a byte offset into the box's text (UTF-8).
HWND MakeToolbarEdit(platform::Windows& w, HWND barWindow, const ReceivedPtr& log) {
  platform::WindowSpec spec;
  spec.className = "RichEdit20W";
  spec.parent = barWindow;
  spec.rect = {0, 0, 160, 20};
  platform::Windows* win = &w;
  auto caret = std::make_shared<std::size_t>(0);
  spec.proc = [win, log, caret](HWND hwnd, std::uint32_t msg, platform::WPARAM wParam, platform::LPARAM lParam) {
    if (msg == platform::WM_SETTEXT) {
      log->texts.emplace_back(reinterpret_cast<const char*>(lParam));
      *caret = 0;
    } else if (msg == platform::WM_LBUTTONUP) {
      ++log->clicks;
    } else if (msg == platform::WM_CHAR) {
      std::string text = win->GetWindowText(hwnd);
      if (TypeCharAt(text, *caret, wParam))
        win->DefWindowProc(hwnd, platform::WM_SETTEXT, 0, reinterpret_cast<platform::LPARAM>(text.c_str()));
      return platform::LRESULT{0};
    } else if (msg == platform::WM_KEYDOWN) {
      std::string text = win->GetWindowText(hwnd);
      *caret = std::min(*caret, text.size());
      switch (static_cast<int>(wParam)) {
        case platform::VK_END:
          *caret = text.size();
          break;
        case platform::VK_HOME:
          *caret = 0;
          break;
        case platform::VK_BACK:
          if (*caret > 0) {
            std::size_t from = *caret - 1;
            while (from > 0 && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80) --from;
            text.erase(from, *caret - from);
            *caret = from;
            win->DefWindowProc(hwnd, platform::WM_SETTEXT, 0, reinterpret_cast<platform::LPARAM>(text.c_str()));
          }
          break;
        case platform::VK_RETURN:
          log->searches.push_back(text);
          break;
        default:
          break;
      }
      return platform::LRESULT{0};
    }
    return win->DefWindowProc(hwnd, msg, wParam, lParam);
  };
  return w.CreateWindowEx(spec);
}

}  // namespace

std::shared_ptr<Lookeen> Lookeen::Install(const outlook::ApplicationPtr& app, Options options) {
  std::shared_ptr<Lookeen> peer(new Lookeen(app, std::move(options)));
  app->AddIns()->Add("Lookeen.AddIn", peer->options_.description, true);
  platform::Windows& w = app->Windows();
  if (peer->options_.shortcut) {
    Lookeen* self = peer.get();
    platform::WindowSpec spec;
    spec.className = kFormsWindow;
    spec.text = "Lookeen Hotkey";
    spec.visible = false;
    spec.proc = [self, &w](HWND hwnd, std::uint32_t msg, platform::WPARAM wParam, platform::LPARAM lParam) {
      if (msg == platform::WM_HOTKEY && wParam == kShortcutId) {
        ++self->shortcuts_;
        self->OpenSearchWindow();
        return platform::LRESULT{0};
      }
      return w.DefWindowProc(hwnd, msg, wParam, lParam);
    };
    peer->hotKeyWindow_ = w.CreateWindowEx(spec);
    w.RegisterHotKey(peer->hotKeyWindow_, kShortcutId, platform::MOD_CONTROL | platform::MOD_SHIFT, 'L');
  }
  if (peer->options_.pane || peer->options_.toolbar) {
    Lookeen* self = peer.get();
    peer->newExplorer_ = OnEveryMainWindow(app, [self](const outlook::ExplorerPtr& e) {
      if (self->options_.pane) self->AddPane(e);
      if (self->options_.toolbar) self->AddToolbar(e);
    });
  }
  return peer;
}

Lookeen::Lookeen(const outlook::ApplicationPtr& app, Options options) : app_(app), options_(std::move(options)) {}

Lookeen::~Lookeen() {
  newExplorer_.Disconnect();
  for (auto& [main, bar] : toolbars_) bar.update.Disconnect();
  if (app_.expired()) return;
  platform::Windows& w = Win();
  if (w.IsWindow(searchWindow_)) w.DestroyWindow(searchWindow_);
  if (w.IsWindow(hotKeyWindow_)) w.DestroyWindow(hotKeyWindow_);
}

platform::Windows& Lookeen::Win() const {
  return app_.lock()->Windows();
}

void Lookeen::OpenSearchWindow() {
  if (app_.expired()) return;
  platform::Windows& w = Win();
  if (!w.IsWindow(searchWindow_)) {
    const bool lookeen8 = options_.generation == 8;
    searchWindow_ = MakeWindow(w, 0, kFormsWindow, lookeen8 ? "Lookeen 8 - Search" : "Lookeen 2010 - Search");
    searchBox_ = BuildSearchWindow(w, searchWindow_, lookeen8, searchLog_, 0);
  }
  w.ShowWindow(searchWindow_, platform::SW_SHOW);
  w.SetForegroundWindow(searchWindow_);
  w.SetFocus(searchBox_);
}

void Lookeen::CloseSearchWindow() {
  if (app_.expired()) return;
  platform::Windows& w = Win();
  if (w.IsWindow(searchWindow_)) w.DestroyWindow(searchWindow_);
  searchWindow_ = searchBox_ = 0;
}

bool Lookeen::SearchWindowOpen() const {
  return !app_.expired() && Win().IsWindow(searchWindow_) && Win().IsWindowVisible(searchWindow_);
}

void Lookeen::AddPane(const outlook::ExplorerPtr& explorer) {
  if (app_.expired() || !explorer || explorer->IsClosed() || panes_.contains(explorer->Hwnd())) return;
  platform::Windows& w = Win();
  Pane pane;
  const HWND taskPane = MakeWindow(w, explorer->Hwnd(), kFormsWindow, "AdxTaskPane");
  const HWND search = MakeWindow(w, taskPane, kFormsWindow, "Lookeen 8 Search");
  const HWND strip = MakeWindow(w, search, kFormsWindow, "toolStrip1");
  pane.box = MakeRecordingControl(w, strip, kFormsComboBox, "", pane.log);
  panes_[explorer->Hwnd()] = std::move(pane);
}

void Lookeen::AddToolbar(const outlook::ExplorerPtr& explorer) {
  if (app_.expired() || !explorer || explorer->IsClosed() || toolbars_.contains(explorer->Hwnd())) return;
  const office::CommandBarsPtr bars = explorer->CommandBars();
  if (!bars) return;
  Bar entry;
  entry.bar = bars->Add(std::string(kToolbarName), office::msoBarTop, false, true);
  entry.bar->Controls()->Add(office::msoControlComboBox, {}, {}, {}, true);
  entry.bar->Visible(true);
  const HWND main = explorer->Hwnd();
  Lookeen* self = this;
  const std::weak_ptr<outlook::Explorer> weak = explorer;
  entry.update = bars->OnUpdate.Connect([self, weak] {
    if (const outlook::ExplorerPtr e = weak.lock()) self->ToolbarBox(e);
  });
  toolbars_[main] = std::move(entry);
  ToolbarBox(explorer);
}

office::CommandBarPtr Lookeen::Toolbar(const outlook::ExplorerPtr& explorer) const {
  const auto it = explorer ? toolbars_.find(explorer->Hwnd()) : toolbars_.end();
  return it == toolbars_.end() ? nullptr : it->second.bar;
}

HWND Lookeen::ToolbarBox(const outlook::ExplorerPtr& explorer) {
  const auto it = explorer ? toolbars_.find(explorer->Hwnd()) : toolbars_.end();
  if (it == toolbars_.end() || app_.expired()) return 0;
  platform::Windows& w = Win();
  Bar& entry = it->second;
  const HWND barWindow = entry.bar->Deleted() ? 0 : static_cast<HWND>(entry.bar->Hwnd());
  if (barWindow == 0 || !w.IsWindow(barWindow)) return entry.box = 0;
  if (entry.box != 0 && w.IsWindow(entry.box) && w.GetParent(entry.box) == barWindow) return entry.box;
  entry.box = MakeToolbarEdit(w, barWindow, entry.log);
  return entry.box;
}

const Received* Lookeen::ToolbarBoxReceived(const outlook::ExplorerPtr& explorer) const {
  const auto it = explorer ? toolbars_.find(explorer->Hwnd()) : toolbars_.end();
  return it == toolbars_.end() ? nullptr : it->second.log.get();
}

HWND Lookeen::PaneBox(const outlook::ExplorerPtr& explorer) const {
  const auto it = explorer ? panes_.find(explorer->Hwnd()) : panes_.end();
  return it == panes_.end() ? 0 : it->second.box;
}

const Received* Lookeen::PaneBoxReceived(const outlook::ExplorerPtr& explorer) const {
  const auto it = explorer ? panes_.find(explorer->Hwnd()) : panes_.end();
  return it == panes_.end() ? nullptr : it->second.log.get();
}

HWND Lookeen::PlantLookAlike(platform::Windows& windows, std::uint32_t pid, const std::string& caption,
                             const ReceivedPtr& log) {
  const HWND window = MakeWindow(windows, 0, kFormsWindow, caption, pid);
  return BuildSearchWindow(windows, window, caption.find("Lookeen 8") != std::string::npos, log, pid);
}

}  // namespace qy::peers
