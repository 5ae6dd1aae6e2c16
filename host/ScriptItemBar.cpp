// The add-in's toolbar in the active item window (Outlook 2003, and note
// windows later): a click on one of its buttons with the modifier keys held,
// and a pick in its Categorize menu by the captions the user reads.
#include <string>
#include <vector>

#include "host/OutlookHost.h"
#include "host/Output.h"
#include "host/Script.h"
#include "host/ScriptSupport.h"
#include "platform/Machine.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/Inspector.h"

namespace qy::host {
namespace {

constexpr const char* kItemBarUsage = "itembar copy|paste|remove [shift] | itembar pick <caption> [> <caption> ...]";

std::string CaptionList(const std::vector<std::string>& captions) {
  std::string list;
  for (const std::string& c : captions) list += (list.empty() ? "" : ", ") + Quoted(c);
  return list.empty() ? "none" : list;
}

}  // namespace

void ScriptRunner::ItemBarCommand(const std::vector<std::string>& w) {
  Want(w, 2, 10000, kItemBarUsage);
  const office::ObjectRef window = ActiveWindow();
  if (window.Kind() != office::ObjectKind::Inspector) Fail("the active window is no item window");
  const office::CommandBarsPtr bars = BarsOf(window);
  if (!bars) Fail("the active item window has no command bars");
  const auto find = [&](const std::string& tag) {
    office::CommandBarControlPtr found;
    for (const auto& c : bars->FindControls(std::nullopt, std::nullopt, tag, false))
      if (!c->Deleted()) found = c;
    if (!found) Fail("the add-in's toolbar in " + Describe(window) + " has no control tagged " + tag);
    return found;
  };
  const std::string what = Lower(w[1]);
  if (what == "copy" || what == "paste" || what == "remove") {
    bool shift = false, ctrl = false;
    ReadKeys(w, 2, kItemBarUsage, shift, ctrl);
    const office::CommandBarControlPtr button = find(what == "copy"    ? "InspectorCopy"
                                                     : what == "paste" ? "InspectorPaste"
                                                                       : "RemoveInspectorTags");
    HeldKeys keys(outlook_.Machine().windows(), shift, ctrl);
    out_.Line("the user clicks " + ControlLine(button) + " in " + Describe(window) + keys.Described());
    if (!button->UserClick()) out_.Line("the click did not reach the control");
    return;
  }
  if (what != "pick") Fail("usage: " + std::string(kItemBarUsage));
  const std::vector<std::string> path = CaptionPath(Join(w, 2), kItemBarUsage);
  auto popup = std::dynamic_pointer_cast<office::CommandBarPopup>(find("Derazozade.RootMenu"));
  if (!popup || !popup->Clickable()) Fail("the add-in's Categorize menu cannot be opened (hidden or disabled)");
  out_.Line("the user opens the menu " + Quoted(Readable(popup->Caption())) + " of the add-in's toolbar in " +
            Describe(window));
  if (!popup->UserClick()) Fail("the menu does not open");
  for (std::size_t step = 0; step < path.size(); ++step) {
    office::CommandBarControlPtr found;
    std::vector<std::string> shown;
    for (const auto& c : popup->Controls()->All()) {
      if (c->Deleted() || !c->VisibleValue()) continue;
      shown.push_back(Readable(c->Caption()));
      if (!found && SameNoCase(Readable(c->Caption()), path[step])) found = c;
    }
    if (!found)
      Fail("the menu " + Quoted(Readable(popup->Caption())) + " shows no " + Quoted(path[step]) +
           " (it shows: " + CaptionList(shown) + ")");
    auto sub = std::dynamic_pointer_cast<office::CommandBarPopup>(found);
    if (step + 1 < path.size()) {
      if (!sub) Fail(Quoted(path[step]) + " is an entry, not a menu: it ends the path");
      out_.Line("the user opens " + Quoted(Readable(sub->Caption())));
      if (!sub->UserClick()) Fail("the menu " + Quoted(path[step]) + " does not open (hidden or disabled)");
      popup = sub;
      continue;
    }
    if (sub) Fail(Quoted(path[step]) + " is a menu: the path must end at one of its entries");
    out_.Line("the user picks " + ControlLine(found));
    if (!found->UserClick()) Fail("the entry cannot be picked (hidden or disabled)");
  }
}

}  // namespace qy::host
