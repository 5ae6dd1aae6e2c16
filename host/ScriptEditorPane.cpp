// The user at the Category Editor's pane caption (Outlook 2003 and 2007):
// clicks and double-clicks, the caption's menu and its entries, drags of the
// caption to a dock target of a dock position's container or out into the
// open, and drags of the splitter beside the pane's container, done with the
// system's mouse input while time runs, as a hand would.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/OutlookHost.h"
#include "host/Output.h"
#include "host/Script.h"
#include "host/ScriptSupport.h"
#include "platform/Machine.h"
#include "platform/codejock/CommandBars.h"
#include "platform/codejock/DockingPane.h"
#include "platform/forms/Form.h"
#include "platform/win/Windows.h"

namespace qy::host {
using namespace qy::platform;

namespace {

using Words = std::vector<std::string>;
// The add-in's answer to a host request.
using Ask = std::function<std::string(const Words&)>;

constexpr const char* kPositionNames[] = {"navigation", "items", "todo"};
constexpr const char* kSideNames[] = {"left", "right", "top", "bottom"};

int IndexOf(const char* const* names, int count, const std::string& word) {
  for (int i = 0; i < count; ++i)
    if (word == names[i]) return i;
  return -1;
}

// The values of the add-in's answer lines "<key> <value>".
std::vector<std::string> AnswerValues(const std::string& answer, const std::string& key) {
  std::vector<std::string> values;
  std::size_t at = 0;
  while (at <= answer.size()) {
    std::size_t end = answer.find('\n', at);
    if (end == std::string::npos) end = answer.size();
    const std::string line = answer.substr(at, end - at);
    if (line.rfind(key + " ", 0) == 0) values.push_back(line.substr(key.size() + 1));
    at = end + 1;
  }
  return values;
}

// The editor's window, from the grid the add-in names.
HWND EditorWindow(OutlookHost& o, const Ask& ask) {
  const std::string answer = ask({"editor-state"});
  for (const std::string& value : AnswerValues(answer, "grid")) {
    const HWND grid = static_cast<HWND>(std::strtoll(value.c_str(), nullptr, 10));
    if (forms::Form* form = forms::FormOfWindow(o.Machine(), grid)) return form->hWnd();
  }
  Fail("the active main window shows no Category Editor (editor open shows it)");
}

// Where the user grabs the pane's caption: the caption band of the docked
// holder, or of the floating frame, that holds the editor.
POINT CaptionPoint(OutlookHost& o, const Ask& ask) {
  Windows& w = o.Machine().windows();
  const HWND holder = w.GetParent(EditorWindow(o, ask));
  if (!holder || w.GetClassName(holder) != "XTPDockingPaneTabbedContainer")
    Fail("the Category Editor's pane shows no caption");
  const HWND frame = w.GetParent(holder);
  RECT rect{};
  if (frame && w.GetClassName(frame) == "XTPDockingPaneMiniWnd") {
    w.GetWindowRect(frame, rect);
    return {rect.left + 30, rect.top + 12};
  }
  // The part of the holder's caption band that no window of Outlook covers.
  // A narrow pane is grabbed anywhere off its caption's edges.
  w.GetWindowRect(holder, rect);
  const int margin = rect.right - rect.left >= 110 ? 30 : 4;
  const int end = rect.right - (rect.right - rect.left >= 110 ? 65 : 4);
  for (int x = rect.left + margin; x < end; x += 10)
    for (int y = rect.top + 4; y < rect.top + codejock::DockingPane::kCaptionHeight; y += 4)
      if (w.WindowFromPoint({x, y}) == holder) return {x, y};
  Fail("the Category Editor's pane caption is covered");
}

void Pump(OutlookHost& o, std::uint32_t ms) {
  o.Machine().windows().Advance(ms);
}

// Moves the cursor to the point in steps of at most 20 pixels, 10 ms apart.
void MoveTo(OutlookHost& o, POINT to) {
  Windows& w = o.Machine().windows();
  for (int i = 0; i < 1000; ++i) {
    POINT at{};
    w.GetCursorPos(at);
    const int dx = std::clamp(to.x - at.x, -20, 20);
    const int dy = std::clamp(to.y - at.y, -20, 20);
    if (dx == 0 && dy == 0) return;
    w.mouse_event(MOUSEEVENTF_MOVE, dx, dy, 0, 0);
    Pump(o, 10);
  }
}

void Press(OutlookHost& o, POINT at) {
  Windows& w = o.Machine().windows();
  w.SetCursorPos(at.x, at.y);
  w.mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  Pump(o, 10);
}

void Release(OutlookHost& o) {
  o.Machine().windows().mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  Pump(o, 10);
}

// The rectangle of the window that takes drops at a position: the virtual
// dock laid over its container while a drag runs, else the container.
RECT DropRect(OutlookHost& o, HWND container) {
  Windows& w = o.Machine().windows();
  RECT outer{};
  w.GetWindowRect(container, outer);
  RECT found = outer;
  w.EnumWindows([&](HWND h) {
    RECT rect{};
    if (w.GetWindowText(h) == "Virtual Dock" && w.IsWindowVisible(h) && w.GetWindowRect(h, rect) &&
        rect.left >= outer.left && rect.right <= outer.right && rect.top >= outer.top && rect.bottom <= outer.bottom) {
      found = rect;
      return false;
    }
    return true;
  });
  return found;
}

// Where the floating frame that holds the editor lies on the screen now:
// ", its frame at x,y w x h" (empty: the editor does not float in a frame).
std::string FrameText(OutlookHost& o, const Ask& ask) {
  Windows& w = o.Machine().windows();
  const HWND holder = w.GetParent(EditorWindow(o, ask));
  const HWND frame = holder ? w.GetParent(holder) : 0;
  RECT rect{};
  if (!frame || w.GetClassName(frame) != "XTPDockingPaneMiniWnd" || !w.GetWindowRect(frame, rect)) return {};
  return ", its frame at " + std::to_string(rect.left) + "," + std::to_string(rect.top) + " " +
         std::to_string(rect.right - rect.left) + " x " + std::to_string(rect.bottom - rect.top);
}

std::string PaneText(OutlookHost& o, const Ask& ask) {
  const std::string containers = ask({"editor-containers"});
  const std::vector<std::string> v = AnswerValues(containers, "side");
  const std::string side = v.empty() ? std::string("unknown") : v.front();
  // Where its pane lies against Outlook's window of that position.
  const std::vector<std::string> beside = AnswerValues(containers, "beside");
  std::string lies;
  if (!beside.empty()) {
    std::string relation = beside.front();
    std::replace(relation.begin(), relation.end(), '-', ' ');
    lies = ", its pane " + relation + " Outlook's window";
  }
  return "the Category Editor: " + ask({"editor-dock"}) +
         (side == "floating" ? ", floating" + FrameText(o, ask) : ", at the " + side + " side") + lies;
}

// The docking host of the virtual dock laid over a container while a drag
// runs (nullptr: none).
codejock::DockingPane* VirtualDockHost(OutlookHost& o, HWND container) {
  Windows& w = o.Machine().windows();
  const RECT rect = DropRect(o, container);
  codejock::DockingPane* found = nullptr;
  w.EnumWindows([&](HWND h) {
    RECT r{};
    if (w.GetWindowText(h) != "Virtual Dock" || !w.IsWindowVisible(h) || !w.GetWindowRect(h, r) || r != rect)
      return true;
    if (forms::Form* form = forms::FormOfWindow(o.Machine(), h)) {
      const std::vector<codejock::DockingPane*> hosts = codejock::DockingPane::OfForm(*form);
      if (!hosts.empty()) found = hosts.front();
    }
    return found == nullptr;
  });
  return found;
}

// The command bars of the editor's form.
codejock::CommandBars& EditorBars(OutlookHost& o, const Ask& ask) {
  forms::Form* form = forms::FormOfWindow(o.Machine(), EditorWindow(o, ask));
  codejock::CommandBars* bars = form ? codejock::CommandBars::OfForm(*form) : nullptr;
  if (!bars) Fail("the Category Editor shows no command bars");
  return *bars;
}

// The entries of a menu as the user reads them, a line each, the entries of
// its submenus indented below them.
void PopupLines(Output& out, codejock::CommandBars& bars, const std::vector<std::int32_t>& controls, int depth) {
  for (const std::int32_t id : controls) {
    const codejock::CommandBarActionPtr action = bars.Action(id);
    if (!action || !action->Visible()) continue;
    const bool sub = bars.HasPopup(id);
    out.Line(Readable(action->Caption()) + (sub ? " >" : "") + (action->Checked() ? " (checked)" : "") +
             (action->Enabled() ? "" : " (disabled)"));
    if (sub && depth < 4) {
      Output::Nest nest(out);
      PopupLines(out, bars, bars.PopupControls(id), depth + 1);
    }
  }
}

// A menu caption as the user compares it: readable, without quotes, without
// regard to case.
std::string Unquoted(const std::string& caption) {
  std::string text = Lower(Readable(caption));
  std::erase(text, '"');
  return text;
}

// The entry at the caption path in the controls (a single caption is looked
// for in the submenus as well); 0: none.
std::int32_t MenuEntry(codejock::CommandBars& bars, const std::vector<std::int32_t>& controls,
                       const std::vector<std::string>& path, std::size_t step, int depth) {
  for (const std::int32_t id : controls) {
    const codejock::CommandBarActionPtr action = bars.Action(id);
    if (!action || !action->Visible()) continue;
    if (Unquoted(action->Caption()) == Unquoted(path[step])) {
      if (step + 1 == path.size()) return id;
      if (const std::int32_t found = MenuEntry(bars, bars.PopupControls(id), path, step + 1, depth + 1)) return found;
    } else if (path.size() == 1 && depth < 4 && bars.HasPopup(id)) {
      if (const std::int32_t found = MenuEntry(bars, bars.PopupControls(id), path, 0, depth + 1)) return found;
    }
  }
  return 0;
}

}  // namespace

void ScriptRunner::EditorPaneCommand(const std::vector<std::string>& words) {
  const std::string verb = words.size() > 1 ? words[1] : "";
  Machine& machine = outlook_.Machine();
  Windows& w = machine.windows();
  OutlookHost& o = outlook_;
  const Ask ask = [this](const Words& request) { return AddInRequest(request); };
  if (verb == "click" || verb == "double-click") {
    const POINT at = CaptionPoint(o, ask);
    out_.Line("the user " + std::string(verb == "click" ? "clicks" : "double-clicks") +
              " the Category Editor's pane caption in " + Describe(ActiveExplorer()));
    Output::Nest nest(out_);
    for (int i = 0; i < (verb == "click" ? 1 : 2); ++i) {
      Press(o, at);
      Release(o);
      Pump(o, 100);
    }
    Pump(o, 400);
    outlook_.Turn();
    out_.Line(PaneText(o, ask));
  } else if (verb == "where") {
    out_.Line("where the Category Editor's pane lies in " + Describe(ActiveExplorer()));
    Output::Nest nest(out_);
    const std::string dock = ask({"editor-dock"});
    out_.Line(dock.rfind("docked", 0) == 0 ? PaneText(o, ask) : "the Category Editor: " + dock);
  } else if (verb == "menu") {
    const POINT at = CaptionPoint(o, ask);
    out_.Line("the user right-clicks the Category Editor's pane caption in " + Describe(ActiveExplorer()));
    Output::Nest nest(out_);
    const HWND editor = EditorWindow(o, ask);
    // The context menus the editor's bars showed, and the docking library's
    // own menus, so far.
    const auto shown = [&](std::size_t& popups, std::int32_t& ownMenus) -> codejock::CommandBars* {
      forms::Form* form = forms::FormOfWindow(machine, editor);
      codejock::CommandBars* bars = form ? codejock::CommandBars::OfForm(*form) : nullptr;
      popups = bars ? bars->ShownPopups().size() : 0;
      ownMenus = 0;
      if (form)
        for (codejock::DockingPane* host : codejock::DockingPane::OfForm(*form)) ownMenus += host->OwnMenuCount();
      return bars;
    };
    std::size_t popups = 0, popupsAfter = 0;
    std::int32_t ownMenus = 0, ownMenusAfter = 0;
    shown(popups, ownMenus);
    w.SetCursorPos(at.x, at.y);
    w.mouse_event(MOUSEEVENTF_RIGHTDOWN, 0, 0, 0, 0);
    w.mouse_event(MOUSEEVENTF_RIGHTUP, 0, 0, 0, 0);
    Pump(o, 10);
    outlook_.Turn();
    codejock::CommandBars* bars = shown(popupsAfter, ownMenusAfter);
    if (bars && popupsAfter > popups) {
      out_.Line("a context menu shows:");
      Output::Nest inner(out_);
      PopupLines(out_, *bars, bars->ShownPopups().back()->Controls, 0);
    } else {
      out_.Line("no context menu shows");
    }
    if (ownMenusAfter > ownMenus) out_.Line("the docking library's own menu shows after it");
  } else if (verb == "splitter" && words.size() == 3) {
    long long pixels = 0;
    if (!ParseNumber(words[2], pixels) || pixels < -2000 || pixels > 2000) Fail("usage: pane splitter <pixels>");
    const HWND editor = EditorWindow(o, ask);
    forms::Form* form = forms::FormOfWindow(machine, editor);
    if (!form) Fail("the active main window shows no Category Editor (editor open shows it)");
    // The splitter of the editor's container; where that container takes
    // what the other leaves, the splitter of Outlook's pane beside it (which
    // gives the editor what it takes).
    std::optional<POINT> grab;
    std::int32_t side = 0;
    int d = static_cast<int>(pixels);
    for (codejock::DockingPane* host : codejock::DockingPane::OfForm(*form)) {
      const codejock::PanePtr pane = host->FindPane(1);
      if (!pane || pane->Floating() || pane->Closed() || grab) continue;
      grab = host->SplitterPoint(1);
      side = pane->Position();
      const codejock::PanePtr client = host->FindPane(2);
      if (!grab && client && !client->Floating() && (grab = host->SplitterPoint(2))) {
        side = client->Position();
        d = -d;
      }
    }
    if (!grab) Fail("the Category Editor's pane is not docked beside a splitter (pane where shows where it lies)");
    const auto size = [&] {
      RECT rect{};
      w.GetWindowRect(w.GetParent(editor), rect);
      return std::to_string(rect.right - rect.left) + " x " + std::to_string(rect.bottom - rect.top);
    };
    out_.Line("the user drags the splitter of the Category Editor's pane by " + words[2] + " pixels in " +
              Describe(ActiveExplorer()) + " (its container " + size() + ")");
    Output::Nest nest(out_);
    // Positive: the container grows towards the rest of the window.
    const POINT to = side == 0   ? POINT{grab->x + d, grab->y}
                     : side == 1 ? POINT{grab->x - d, grab->y}
                     : side == 2 ? POINT{grab->x, grab->y + d}
                                 : POINT{grab->x, grab->y - d};
    Press(o, *grab);
    MoveTo(o, to);
    Pump(o, 100);
    Release(o);
    Pump(o, 500);
    outlook_.Turn();
    out_.Line(PaneText(o, ask) + ", its container " + size());
  } else if (verb == "pick" && words.size() == 3) {
    const std::string usage = "pane pick <caption> [> <caption> ...]";
    codejock::CommandBars& bars = EditorBars(o, ask);
    if (bars.ShownPopups().empty()) Fail("the Category Editor has shown no context menu (pane menu shows it)");
    const std::vector<std::string> path = CaptionPath(words[2], usage);
    if (path.empty()) Fail("usage: " + usage);
    const std::int32_t id = MenuEntry(bars, bars.ShownPopups().back()->Controls, path, 0, 0);
    if (!id) Fail("the pane caption's menu offers no " + Quoted(words[2]));
    out_.Line("the user picks " + Quoted(Readable(bars.Action(id)->Caption())) +
              " in the menu of the Category Editor's pane caption");
    Output::Nest nest(out_);
    if (!bars.UserExecute(id)) out_.Line("the entry is disabled: nothing happens");
    Pump(o, 100);
    outlook_.Turn();
  } else if (verb == "away" && words.size() == 2) {
    codejock::CommandBars& bars = EditorBars(o, ask);
    if (!bars.MenuOpen()) Fail("the Category Editor shows no open menu (pane menu opens one)");
    out_.Line("the user clicks away from the menu of the Category Editor's pane caption: it closes");
    bars.UserDismissMenu();
  } else if (verb == "drag" && (words.size() == 4 || (words.size() == 5 && words[4] == "beside-client"))) {
    const int position = IndexOf(kPositionNames, 3, words[2]);
    const int side = IndexOf(kSideNames, 4, words[3]);
    const bool besideClient = words.size() == 5;
    if (position < 0 || side < 0) Fail("usage: pane drag navigation|items|todo left|right|top|bottom [beside-client]");
    HWND container = 0;
    for (const std::string& value : AnswerValues(AddInRequest({"editor-containers"}), "container"))
      if (std::atoi(value.c_str()) == position)
        container = static_cast<HWND>(std::strtoll(value.substr(value.find(' ') + 1).c_str(), nullptr, 10));
    if (!container) Fail("the main window has no container at " + words[2]);
    out_.Line("the user drags the Category Editor's pane caption to the " + words[3] + " dock target " +
              (besideClient ? "beside Outlook's pane in the " : "of the ") + words[2] + " container in " +
              Describe(ActiveExplorer()));
    Output::Nest nest(out_);
    Press(o, CaptionPoint(o, ask));
    RECT rect{};
    w.GetWindowRect(container, rect);
    MoveTo(o, {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    Pump(o, 100);
    rect = DropRect(o, container);
    constexpr int half = codejock::DockingPane::kDockTargetBand / 2;
    const POINT targets[] = {{rect.left + half, (rect.top + rect.bottom) / 2},
                             {rect.right - half, (rect.top + rect.bottom) / 2},
                             {(rect.left + rect.right) / 2, rect.top + half},
                             {(rect.left + rect.right) / 2, rect.bottom - half}};
    if (besideClient) {
      // The sticker beside the client pane of the virtual dock.
      codejock::DockingPane* host = VirtualDockHost(o, container);
      const std::optional<POINT> sticker = host ? host->StickerPoint(2, side) : std::nullopt;
      if (!sticker) Fail("the " + words[2] + " container shows no dock target beside Outlook's pane");
      MoveTo(o, *sticker);
    } else {
      MoveTo(o, targets[side]);
    }
    Pump(o, 100);
    Release(o);
    Pump(o, 1000);
    outlook_.Turn();
    out_.Line(PaneText(o, ask));
  } else if (verb == "float" && words.size() == 4) {
    const int dx = std::atoi(words[2].c_str());
    const int dy = std::atoi(words[3].c_str());
    out_.Line("the user drags the Category Editor's pane caption by " + words[2] + "," + words[3] +
              " pixels and lets it go outside every dock in " + Describe(ActiveExplorer()));
    Output::Nest nest(out_);
    const POINT at = CaptionPoint(o, ask);
    Press(o, at);
    MoveTo(o, {at.x + dx, at.y + dy});
    Pump(o, 100);
    Release(o);
    Pump(o, 1000);
    outlook_.Turn();
    out_.Line(PaneText(o, ask));
  } else {
    Fail(
        "usage: pane click|double-click|menu|pick <caption>|where|drag <position> <side> [beside-client]|float <dx> "
        "<dy>|splitter <pixels>");
  }
}

}  // namespace qy::host
