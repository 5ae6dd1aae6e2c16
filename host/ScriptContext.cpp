// The right-click on the selected items of the active main window: the item
// context menu as each Outlook version builds it, printed level by level as
// the user opens it, and an entry picked from it. On Outlook 2007 it is the
// command-bar popup "Context Menu" into which the add-in puts its own popup
// (filled on the add-in's timers, one level at a time); on Outlook 2010 and
// later the customUI context menu of the selection's kind of item, with the
// add-in's dynamic menu. The modifier keys named are held while the entry is
// picked; the selection is shown afterwards.
#include <memory>
#include <string>
#include <vector>

#include "host/OutlookHost.h"
#include "host/Output.h"
#include "host/Script.h"
#include "host/ScriptSupport.h"
#include "platform/Machine.h"
#include "platform/office/CommandBars.h"
#include "platform/office/Ribbon.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Item.h"
#include "platform/outlook/Session.h"
#include "platform/win/Windows.h"

namespace qy::host {

namespace {

constexpr const char* kRightClickUsage = "rightclick [<caption> [> <caption> ...]] [shift] [ctrl]";
// How long the host waits for the add-in to fill a level of its popup, and
// the steps it waits in.
constexpr std::uint64_t kLevelWaitMs = 5000;
constexpr std::uint64_t kLevelStepMs = 50;

std::string KeysText(bool shift, bool ctrl) {
  if (!shift && !ctrl) return "";
  return std::string(" with ") + (ctrl && shift ? "Ctrl and Shift" : ctrl ? "Ctrl" : "Shift") + " held";
}

// The customUI context menu Outlook shows for the selection.
std::string ContextMenuId(const std::vector<outlook::ItemPtr>& selected) {
  if (selected.size() > 1) return "ContextMenuMultipleItems";
  switch (selected.front()->Class()) {
    case outlook::olAppointment:
      return "ContextMenuCalendarItem";
    case outlook::olContact:
      return "ContextMenuContactItem";
    case outlook::olTask:
      return "ContextMenuTaskItem";
    case outlook::olJournal:
      return "ContextMenuJournalItem";
    case outlook::olNote:
      return "ContextMenuNoteItem";
    default:
      return "ContextMenuMailItem";
  }
}

}  // namespace

void ScriptRunner::RightClickCommand(const std::vector<std::string>& w) {
  // Trailing words shift and ctrl are keys; the rest is the menu path.
  std::size_t end = w.size();
  bool shift = false, ctrl = false;
  while (end > 1 && (Lower(w[end - 1]) == "shift" || Lower(w[end - 1]) == "ctrl")) {
    (Lower(w[end - 1]) == "shift" ? shift : ctrl) = true;
    --end;
  }
  const std::vector<std::string> path =
      CaptionPath(Join(std::vector<std::string>(w.begin(), w.begin() + static_cast<long>(end)), 1), kRightClickUsage);
  const outlook::ExplorerPtr explorer = ActiveExplorer();
  const std::vector<outlook::ItemPtr> selected = explorer->SelectedItems();
  if (selected.empty()) Fail("no items are selected in " + Describe(explorer) + ": select some first");
  platform::Windows& windows = outlook_.Machine().windows();
  out_.Line("the user right-clicks the " + std::to_string(selected.size()) + " selected item" +
            (selected.size() == 1 ? "" : "s") + " in " + Describe(explorer));
  bool picked = false;

  if (outlook_.Version() < 12) {
    Fail(ProductName(outlook_.Version()) + " tells add-ins nothing of its item context menu");
  } else if (outlook_.Version() == 12) {
    const office::CommandBarPtr bar = outlook_.Session().ItemContextMenu(explorer);
    if (!bar || bar->Deleted()) Fail("Outlook shows no item context menu");
    // The add-in fills its popup on its own timers once the event returned.
    auto waitFilled = [&](const office::CommandBarPopupPtr& popup) {
      for (std::uint64_t waited = 0; popup->Controls()->Count() == 0 && waited < kLevelWaitMs; waited += kLevelStepMs) {
        windows.Advance(kLevelStepMs);
        outlook_.Turn();
      }
    };
    auto printLevel = [&](const std::vector<office::CommandBarControlPtr>& controls) {
      Output::Nest nest(out_);
      for (const auto& c : controls)
        if (!c->Deleted() && c->VisibleValue()) out_.Line(ControlLine(c));
    };
    std::vector<office::CommandBarControlPtr> level = bar->Controls()->All();
    office::CommandBarPopupPtr addInPopup;
    for (const auto& c : level)
      if (!c->Deleted() && c->TagValue() == "Derazozade.RootMenu")
        addInPopup = std::dynamic_pointer_cast<office::CommandBarPopup>(c);
    if (addInPopup) waitFilled(addInPopup);
    out_.Line("the context menu shows:");
    printLevel(bar->Controls()->All());
    std::string menuCaption = "Context Menu";
    std::vector<office::CommandBarControlPtr> shown = bar->Controls()->All();
    for (std::size_t step = 0; step < path.size(); ++step) {
      office::CommandBarControlPtr found;
      std::vector<std::string> captions;
      for (const auto& c : shown) {
        if (c->Deleted() || !c->VisibleValue()) continue;
        captions.push_back(Quoted(Readable(c->Caption())));
        if (!found && SameNoCase(Readable(c->Caption()), path[step])) found = c;
      }
      if (!found)
        Fail("the menu " + Quoted(menuCaption) + " shows no " + Quoted(path[step]) +
             " (it shows: " + Join(captions, 0, ", ") + ")");
      auto sub = std::dynamic_pointer_cast<office::CommandBarPopup>(found);
      if (step + 1 < path.size()) {
        if (!sub) Fail(Quoted(path[step]) + " is an entry, not a menu: it ends the path");
        out_.Line("the user opens " + Quoted(Readable(sub->Caption())));
        if (!sub->UserClick()) Fail("the menu " + Quoted(path[step]) + " does not open (hidden or disabled)");
        waitFilled(sub);
        menuCaption = Readable(sub->Caption());
        shown = sub->Controls()->All();
        if (shown.empty()) Fail("the menu " + Quoted(menuCaption) + " opens empty");
        printLevel(shown);
        continue;
      }
      if (sub) Fail(Quoted(path[step]) + " is a menu: the path must end at one of its entries");
      out_.Line("the user picks " + ControlLine(found) + KeysText(shift, ctrl));
      HeldKeys keys(windows, shift, ctrl);
      if (!found->UserClick()) Fail("the entry cannot be picked (hidden or disabled)");
      picked = true;
    }
  } else {
    // The customUI context menu of the selection's kind of item, with the
    // add-in's dynamic menu in it.
    const std::string menuId = ContextMenuId(selected);
    office::RibbonWindowPtr ribbon;
    for (const auto& a : outlook_.AddIns()) {
      auto it = a->ribbons.find(static_cast<const void*>(explorer.get()));
      if (it == a->ribbons.end() || !it->second.ribbon) continue;
      for (const auto& info : it->second.ribbon->Controls()) {
        if (info.type == "dynamicMenu" && info.parentId == menuId) {
          ribbon = it->second.ribbon;
          break;
        }
      }
      if (ribbon) break;
    }
    if (!ribbon) Fail("no add-in put a menu into Outlook's context menu " + menuId);
    // Outlook's own entries are not the add-in's: the menu shows those of
    // the add-in's customUI.
    std::vector<office::RibbonControlInfo> shown = ribbon->OpenMenu(menuId);
    auto printLevel = [&](const std::vector<office::RibbonControlInfo>& infos, const std::string& parent,
                          bool contentLevel) {
      Output::Nest nest(out_);
      for (const auto& info : infos) {
        const bool inMenu = contentLevel ? info.depth == 0 : info.parentId == parent;
        if (!inMenu || (!info.id.empty() && !ribbon->Visible(info.id))) continue;
        if (info.type == "menuSeparator") {
          out_.Line("----");
          continue;
        }
        std::string line = info.type + " " + info.id + " " + Quoted(Readable(ribbon->Label(info.id)));
        if (!ribbon->Enabled(info.id)) line += " disabled";
        out_.Line(line);
      }
    };
    out_.Line("the context menu " + menuId + " shows (the add-in's part):");
    printLevel(shown, menuId, true);
    std::string parentId = menuId;
    bool contentLevel = true;
    for (std::size_t step = 0; step < path.size(); ++step) {
      const office::RibbonControlInfo* found = nullptr;
      std::vector<std::string> captions;
      for (const auto& info : shown) {
        const bool inMenu = contentLevel ? info.depth == 0 : info.parentId == parentId;
        if (!inMenu || info.id.empty() || !ribbon->Visible(info.id)) continue;
        const std::string label = Readable(ribbon->Label(info.id));
        if (label.empty()) continue;
        captions.push_back(Quoted(label));
        if (!found && SameNoCase(label, path[step])) found = &info;
      }
      if (!found)
        Fail("the menu " + Quoted(Readable(ribbon->Label(parentId))) + " shows no " + Quoted(path[step]) +
             " (it shows: " + Join(captions, 0, ", ") + ")");
      const bool menu = found->type == "menu" || found->type == "dynamicMenu" || found->type == "splitButton";
      const std::string id = found->id;
      const std::string type = found->type;
      if (step + 1 < path.size()) {
        if (!menu) Fail(Quoted(path[step]) + " is an entry, not a menu: it ends the path");
        out_.Line("the user opens " + Quoted(path[step]));
        contentLevel = type == "dynamicMenu";
        if (contentLevel) {
          shown = ribbon->OpenMenu(id);
          if (shown.empty()) Fail("the menu " + Quoted(path[step]) + " opens empty");
        }
        parentId = id;
        printLevel(shown, parentId, contentLevel);
        continue;
      }
      if (menu) Fail(Quoted(path[step]) + " is a menu: the path must end at one of its entries");
      out_.Line("the user picks the " + type + " " + id + " " + Quoted(path[step]) + KeysText(shift, ctrl));
      HeldKeys keys(windows, shift, ctrl);
      if (!ribbon->Click(id)) Fail("the entry cannot be picked (hidden or disabled)");
      picked = true;
    }
  }
  if (!picked) return;
  outlook_.Turn();
  SelectionLines(explorer);
}

}  // namespace qy::host
