// The user at an add-in's task pane in the active main window (Outlook 2010
// and later): dragging it to a side of the window or out of it (floating),
// and dragging its edge. What the pane is afterwards (its place, size and,
// while it floats, where its own window stands) is printed after the
// messages of the step have run.
#include <string>
#include <vector>

#include "host/OutlookHost.h"
#include "host/Output.h"
#include "host/Script.h"
#include "host/ScriptSupport.h"
#include "platform/Machine.h"
#include "platform/office/AddIn.h"
#include "platform/outlook/Explorer.h"
#include "platform/win/Windows.h"

namespace qy::host {
namespace {

struct Side {
  const char* name;
  const char* described;
  std::int32_t position;
};
constexpr Side kSides[] = {
    {"left", "to the left side of the window", office::msoCTPDockPositionLeft},
    {"top", "to the top of the window", office::msoCTPDockPositionTop},
    {"right", "to the right side of the window", office::msoCTPDockPositionRight},
    {"bottom", "to the bottom of the window", office::msoCTPDockPositionBottom},
    {"float", "out of the window (floating)", office::msoCTPDockPositionFloating},
};

std::int32_t Number(const std::string& text, const std::string& usage) {
  try {
    std::size_t used = 0;
    const int n = std::stoi(text, &used);
    if (used == text.size() && n >= 0) return n;
  } catch (const std::exception&) {
  }
  Fail("usage: " + usage);
}

}  // namespace

void ScriptRunner::TaskPaneCommand(const std::vector<std::string>& w) {
  const bool dock = w.size() >= 2 && Lower(w[1]) == "dock";
  const std::string usage =
      dock ? "pane dock <title> left|top|right|bottom|float" : "pane size <title> <width> <height>";
  Want(w, dock ? 4 : 5, dock ? 4 : 5, usage);
  const outlook::ExplorerPtr explorer = ActiveExplorer();
  const std::string window = Describe(explorer);
  office::CustomTaskPanePtr pane;
  for (const auto& a : outlook_.AddIns()) {
    if (!a->panes) continue;
    for (const auto& p : a->panes->Panes())
      if (!p->Deleted() && p->Title() == w[2] && Describe(p->Window()) == window) pane = p;
  }
  if (!pane) Fail("no task pane " + Quoted(w[2]) + " in " + window);
  if (dock) {
    const Side* side = nullptr;
    for (const Side& s : kSides)
      if (Lower(w[3]) == s.name) side = &s;
    if (!side) Fail("usage: " + usage);
    out_.Line("the user drags the task pane " + Quoted(w[2]) + " of " + window + " " + side->described);
    Output::Nest nest(out_);
    if (!pane->UserDock(side->position)) out_.Line("the pane cannot go there (its dock position is restricted)");
  } else {
    const std::int32_t width = Number(w[3], usage);
    const std::int32_t height = Number(w[4], usage);
    out_.Line("the user drags the edge of the task pane " + Quoted(w[2]) + " of " + window + " to " +
              std::to_string(width) + " x " + std::to_string(height));
    pane->UserResize(width, height);
  }
  outlook_.Turn();
  Output::Nest nest(out_);
  std::string place = "floating";
  for (const Side& s : kSides)
    if (s.position == pane->DockPosition() && s.position != office::msoCTPDockPositionFloating)
      place = std::string("docked ") + s.name;
  place += ", " + std::to_string(pane->Width()) + " x " + std::to_string(pane->Height());
  if (pane->DockPosition() == office::msoCTPDockPositionFloating) {
    platform::Windows& windows = outlook_.Machine().windows();
    const office::TaskPaneContentPtr content = pane->ContentControl();
    const platform::HWND top = content ? windows.GetAncestor(content->Hwnd(), platform::GA_ROOT) : 0;
    platform::RECT rect{};
    if (top != 0 && windows.GetWindowRect(top, rect))
      place += ", its window at " + std::to_string(rect.left) + ", " + std::to_string(rect.top);
  }
  out_.Line("the task pane " + Quoted(w[2]) + ": " + place);
}

}  // namespace qy::host
