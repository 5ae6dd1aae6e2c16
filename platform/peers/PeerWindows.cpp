#include "platform/peers/PeerWindows.h"

#include <algorithm>
#include <string>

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

// Where a byte offset of UTF-8 text starts its character: continuation
// bytes belong to the character before them.
std::size_t CharStart(const std::string& text, std::size_t at) {
  while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  return at;
}
std::size_t NextChar(const std::string& text, std::size_t at) {
  if (at >= text.size()) return text.size();
  ++at;
  while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  return at;
}

// The box's part of an edit control: typed characters go in at the caret,
// Backspace takes the character before it, Delete the one after it, and the
// arrows, Home and End move it. A new window text puts it at the start.
// The caret is a byte offset into the text (UTF-8).
class TypedText {
public:
  void TextSet() { caret_ = 0; }
  // WM_CHAR: true when the text changed.
  bool Char(std::string& text, WPARAM ch) { return TypeCharAt(text, caret_, ch); }
  // WM_KEYDOWN: true when the text changed.
  bool Key(std::string& text, WPARAM key) {
    caret_ = std::min(caret_, text.size());
    switch (static_cast<int>(key)) {
      case platform::VK_HOME:
        caret_ = 0;
        return false;
      case platform::VK_END:
        caret_ = text.size();
        return false;
      case platform::VK_LEFT:
        if (caret_ > 0) caret_ = CharStart(text, caret_ - 1);
        return false;
      case platform::VK_RIGHT:
        caret_ = NextChar(text, caret_);
        return false;
      case platform::VK_DELETE: {
        if (caret_ >= text.size()) return false;
        text.erase(caret_, NextChar(text, caret_) - caret_);
        return true;
      }
      default:
        return false;
    }
  }

private:
  std::size_t caret_ = 0;
};

}  // namespace

bool TypeCharAt(std::string& text, std::size_t& caret, WPARAM ch) {
  caret = std::min(caret, text.size());
  if (ch == static_cast<WPARAM>(platform::VK_BACK)) {
    if (caret == 0) return false;
    const std::size_t from = CharStart(text, caret - 1);
    text.erase(from, caret - from);
    caret = from;
    return true;
  }
  // Other control characters (Enter, Escape, Tab, Ctrl+letters) type nothing.
  if (ch < 0x20 || ch == 0x7F || ch > 0xFF) return false;
  text.insert(caret, 1, static_cast<char>(ch));
  ++caret;
  return true;
}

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
  // Edit and combo boxes take what the user types; buttons do not.
  std::shared_ptr<TypedText> typed;
  if (className == kFormsEdit || className == kFormsComboBox) typed = std::make_shared<TypedText>();
  spec.proc = [w, log, actions, buttonDown, typed](HWND hwnd, std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
    const auto show = [&](const std::string& text) {
      w->DefWindowProc(hwnd, platform::WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    };
    switch (msg) {
      case platform::WM_SETTEXT:
        log->texts.emplace_back(reinterpret_cast<const char*>(lParam));
        if (typed) typed->TextSet();
        break;
      case platform::WM_CHAR:
        if (typed) {
          std::string text = w->GetWindowText(hwnd);
          if (typed->Char(text, wParam)) show(text);
          return platform::LRESULT{0};
        }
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
        } else if (typed) {
          std::string text = w->GetWindowText(hwnd);
          if (typed->Key(text, wParam)) show(text);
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
