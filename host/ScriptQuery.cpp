// A filter or a search picked from the add-in's menus the way the user picks
// it: on Outlook 2003 and 2007 through the root popup "Filter" or "Search" of
// the add-in's toolbar in the active main window, on Outlook 2010 and later
// through the "Search Quillory" menu of the ribbon's search group (the ribbon
// has no filter menu). Each step opens the next menu by its caption; the
// last caption is an entry, which is clicked. Whatever the add-in does then
// (or the failure it records) shows as after any other step, and the command
// tells what the view's filter and the search in force are afterwards.
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "host/OutlookHost.h"
#include "host/Output.h"
#include "host/Script.h"
#include "host/ScriptSupport.h"
#include "platform/office/CommandBars.h"
#include "platform/office/Ribbon.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"

namespace qy::host {

namespace {

constexpr const char* kQueryUsage = "query filter|search <caption> [> <caption> ...]";

std::string CaptionList(const std::vector<std::string>& captions) {
  std::string list;
  for (const std::string& c : captions) list += (list.empty() ? "" : ", ") + Quoted(c);
  return list.empty() ? "none" : list;
}

}  // namespace

const char* HomeTab(std::int32_t itemType) {
  switch (itemType) {
    case outlook::olAppointmentItem:
      return "TabCalendar";
    case outlook::olContactItem:
      return "TabContacts";
    case outlook::olTaskItem:
      return "TabTasks";
    case outlook::olJournalItem:
      return "TabJournals";
    case outlook::olNoteItem:
      return "TabNotes";
    default:
      return "TabMail";
  }
}

bool ScriptRunner::PickAlongPath(office::CommandBarPopupPtr popup, const std::vector<std::string>& path) {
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
    return true;
  }
  return false;
}

void ScriptRunner::QueryCommand(const std::vector<std::string>& w) {
  Want(w, 3, 10000, kQueryUsage);
  const std::string kind = Lower(w[1]);
  if (kind != "filter" && kind != "search") Fail("usage: " + std::string(kQueryUsage));
  const std::vector<std::string> path = CaptionPath(Join(w, 2), kQueryUsage);
  const outlook::ExplorerPtr explorer = ActiveExplorer();
  if (kind == "filter" && outlook_.Version() >= 14)
    Fail("the add-in's ribbon (" + ProductName(outlook_.Version()) +
         ") has no Filter menu: filters are picked from the toolbar of Outlook 2003 and 2007");
  if (!PickInAddInMenu(explorer, kind == "filter" ? "Filter" : "Search", "grpQYSearch", path)) return;
  // What the add-in's pick left: the messages of the loop first, then the
  // view's filter and the search in force.
  outlook_.Turn();
  const std::string filter = ViewFilter(explorer->ShownView());
  out_.Line(
      "afterwards the view's filter is " + (filter.empty() ? std::string("none") : Quoted(filter)) +
      ", the search in force " +
      (explorer->HostActiveSearch().query.empty() ? std::string("none") : Quoted(explorer->HostActiveSearch().query)));
}

bool ScriptRunner::PickInAddInMenu(const outlook::ExplorerPtr& explorer, const std::string& menuName,
                                   const std::string& group, const std::vector<std::string>& path) {
  if (outlook_.Version() < 14) {
    // The toolbar: the root popup, its popups by caption, the entry clicked.
    const office::CommandBarsPtr bars = explorer->HostCommandBars();
    if (!bars) Fail("the active main window has no command bars");
    const std::string rootTag = menuName + ".RootMenu";
    office::CommandBarControlPtr root;
    for (const auto& c : bars->FindControls(std::nullopt, std::nullopt, rootTag, false))
      if (!c->Deleted()) root = c;
    if (!root)
      Fail("the add-in's toolbar in " + Describe(explorer) + " has no " + menuName + " menu (tag " + rootTag + ")");
    auto popup = std::dynamic_pointer_cast<office::CommandBarPopup>(root);
    if (!popup) Fail("the control tagged " + rootTag + " is no menu");
    if (!popup->Clickable()) Fail("the add-in's " + menuName + " menu cannot be opened (hidden or disabled)");
    out_.Line("the user opens the menu " + Quoted(Readable(popup->Caption())) + " of the add-in's toolbar in " +
              Describe(explorer));
    if (!popup->UserClick()) Fail("the menu does not open");
    return PickAlongPath(popup, path);
  }
  // The ribbon: the group's dynamic menu, its sub-menus by label, the entry
  // clicked. The menu of the Home tab Outlook shows for the folder's kind of
  // item, else the first one shown.
  const std::string rootTag = "Explorer." + group + ".RootMenu";
  const std::string homeRoot =
      std::string(HomeTab(explorer->ShownFolder()->HostItemType())) + "." + group + ".RootMenu";
  office::RibbonWindowPtr ribbon;
  std::string rootId;
  for (const auto& a : outlook_.AddIns()) {
    auto it = a->ribbons.find(static_cast<const void*>(explorer.get()));
    if (it == a->ribbons.end() || !it->second.ribbon) continue;
    for (const auto& info : it->second.ribbon->Controls()) {
      if (info.tag != rootTag) continue;
      if (!it->second.ribbon->Visible(info.id) || !it->second.ribbon->Visible(info.parentId)) continue;
      if (rootId.empty() || info.id == homeRoot) {
        ribbon = it->second.ribbon;
        rootId = info.id;
      }
      if (info.id == homeRoot) break;
    }
    if (ribbon) break;
  }
  if (!ribbon) Fail("the ribbon of " + Describe(explorer) + " shows no menu of the add-in's group " + group);
  out_.Line("the user opens the dynamic menu " + rootId + " " + Quoted(ribbon->Label(rootId)) + " in " +
            Describe(explorer));
  std::vector<office::RibbonControlInfo> shown = ribbon->OpenMenu(rootId);
  if (shown.empty()) {
    out_.Line("the menu opens empty: the add-in gave it no entries");
    return false;
  }
  // The entries of a dynamic menu's content stand at its first level; those
  // of a menu inside it under that menu's id.
  std::string menuId = rootId;
  bool contentLevel = true;
  for (std::size_t step = 0; step < path.size(); ++step) {
    const office::RibbonControlInfo* found = nullptr;
    std::vector<std::string> captions;
    for (const auto& info : shown) {
      const bool inMenu = contentLevel ? info.depth == 0 : info.parentId == menuId;
      if (!inMenu || info.id.empty() || !ribbon->Visible(info.id)) continue;
      const std::string label = Readable(ribbon->Label(info.id));
      if (label.empty()) continue;
      captions.push_back(label);
      if (!found && SameNoCase(label, path[step])) found = &info;
    }
    if (!found)
      Fail("the menu " + Quoted(Readable(ribbon->Label(menuId))) + " shows no " + Quoted(path[step]) +
           " (it shows: " + CaptionList(captions) + ")");
    const bool last = step + 1 == path.size();
    const bool menu = found->type == "menu" || found->type == "dynamicMenu" || found->type == "splitButton";
    const std::string id = found->id;
    if (!last) {
      if (!menu) Fail(Quoted(path[step]) + " is an entry, not a menu: it ends the path");
      out_.Line("the user opens " + Quoted(path[step]));
      contentLevel = found->type == "dynamicMenu";
      if (contentLevel) {
        shown = ribbon->OpenMenu(id);
        if (shown.empty()) {
          out_.Line("the menu opens empty: the add-in gave it no entries");
          return false;
        }
      }
      menuId = id;
      continue;
    }
    if (menu) Fail(Quoted(path[step]) + " is a menu: the path must end at one of its entries");
    out_.Line("the user picks the " + found->type + " " + id + " " + Quoted(path[step]));
    if (!ribbon->Click(id)) Fail("the entry cannot be picked (hidden or disabled)");
    return true;
  }
  return false;
}

}  // namespace qy::host
