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
  PickAlongPath(popup, path);
}

}  // namespace qy::host
