#include "platform/peers/PeerWindows.h"

#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/win/Windows.h"

namespace qy::peers {

using platform::HWND;
using platform::LPARAM;
using platform::WPARAM;

namespace {

// A window of the peer: a child control's size, or a top-level window's.
platform::WindowSpec Spec(HWND parent, const std::string& className, const std::string& text, std::uint32_t pid) {
  platform::WindowSpec spec;
  spec.className = className;
  spec.text = text;
  spec.parent = parent;
  spec.processId = pid;
  spec.rect = parent == 0 ? platform::RECT{200, 150, 900, 650} : platform::RECT{0, 0, 200, 24};
  return spec;
}

}  // namespace

platform::HWND MakeWindow(platform::Windows& windows, HWND parent, const std::string& className,
                          const std::string& text, std::uint32_t pid, bool visible) {
  platform::WindowSpec spec = Spec(parent, className, text, pid);
  spec.visible = visible;
  return windows.CreateWindowEx(spec);
}

platform::Connection OnEveryMainWindow(const outlook::ApplicationPtr& app,
                                       const std::function<void(const outlook::ExplorerPtr&)>& add) {
  platform::Connection connection = app->Explorers()->events.NewExplorer.Connect(add);
  for (const outlook::ExplorerPtr& explorer : app->Explorers()->List()) add(explorer);
  return connection;
}

platform::HWND MakeRecordingControl(platform::Windows& windows, HWND parent, const std::string& className,
                                    const std::string& text, const ReceivedPtr& log, ControlActions actions,
                                    std::uint32_t pid, bool unicode) {
  platform::WindowSpec spec = Spec(parent, className, text, pid);
  spec.unicode = unicode;
  platform::Windows* w = &windows;
  // The control keeps its log and actions for its life; the down half of a
  // click is remembered until the up half comes.
  auto buttonDown = std::make_shared<bool>(false);
  spec.proc = [w, log, actions, buttonDown](HWND hwnd, std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
      case platform::WM_SETTEXT:
        log->texts.emplace_back(reinterpret_cast<const char*>(lParam));
        break;
      case platform::WM_LBUTTONDOWN:
        *buttonDown = true;
        break;
      case platform::WM_LBUTTONUP:
        if (*buttonDown) {
          *buttonDown = false;
          ++log->clicks;
          if (actions.onClick) actions.onClick();
        }
        break;
      case platform::WM_KEYDOWN:
        if (wParam == static_cast<WPARAM>(platform::VK_RETURN)) {
          const std::string text = w->GetWindowText(hwnd);
          log->searches.push_back(text);
          if (actions.onEnter) actions.onEnter(text);
        }
        break;
      default:
        break;
    }
    return w->DefWindowProc(hwnd, msg, wParam, lParam);
  };
  return windows.CreateWindowEx(spec);
}

}  // namespace qy::peers
