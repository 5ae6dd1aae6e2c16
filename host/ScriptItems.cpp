// The user at single items of the active main window: deleting an item
// (Outlook moves it to Deleted Items, or deletes it for good there), moving
// it to another folder, selecting conversation headers (Outlook 2010 and
// later) and one item printed with every property it holds.
#include <set>
#include <string>
#include <vector>

#include "host/OutlookHost.h"
#include "host/Output.h"
#include "host/Script.h"
#include "host/ScriptSupport.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Conversation.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/Item.h"
#include "platform/outlook/Session.h"

namespace qy::host {

namespace {

// The properties print item shows also while the item holds no value of its
// own (what Outlook answers then): importance, flags and the dates.
constexpr const char* kShownAlways[] = {
    "Importance",           "Sensitivity", "UnRead",      "FlagStatus",   "FlagRequest",  "FlagDueBy", "FlagIcon",
    "IsMarkedAsTask",       "TaskDueDate", "ReminderSet", "ReminderTime", "ReceivedTime", "SentOn",    "CreationTime",
    "LastModificationTime", "Start",       "End",         "DueDate",      "Categories"};

std::string FolderText(const outlook::ItemPtr& item) {
  const auto folder = item->HostParent();
  return folder ? folder->HostPath() : std::string("no folder");
}

}  // namespace

void ScriptRunner::DeleteCommand(const std::vector<std::string>& w) {
  Want(w, 2, 2, "delete <id>");
  const outlook::ItemPtr item = FindItem(w[1]);
  const std::string line = ItemLine(item);
  const std::string from = FolderText(item);
  out_.Line("the user deletes " + line + " in " + from);
  outlook_.Session().DeleteItem(item);
  Output::Nest nest(out_);
  if (item->IsDeleted())
    out_.Line("it is deleted for good");
  else if (FolderText(item) == from)
    out_.Line("it stays in " + from + " (a handler cancelled the delete)");
  else
    out_.Line("it is now in " + FolderText(item));
}

void ScriptRunner::MoveCommand(const std::vector<std::string>& w) {
  Want(w, 3, 3, "move <id> <folder>");
  const outlook::ItemPtr item = FindItem(w[1]);
  const outlook::FolderPtr folder = FindFolder(w[2]);
  out_.Line("the user moves " + ItemLine(item) + " from " + FolderText(item) + " to " + folder->HostPath());
  const outlook::ItemPtr moved = outlook_.Session().MoveItem(item, folder);
  Output::Nest nest(out_);
  // A move into another data file makes a new item there: it keeps the id.
  if (moved && moved != item) outlook_.NameItem(w[1], moved);
  if (moved) out_.Line("it is now in " + FolderText(moved));
}

void ScriptRunner::SelectConversations(const std::vector<std::string>& w) {
  Want(w, 3, 1000, "select conversation <id> [<id> ...]");
  if (outlook_.Version() < 14)
    Fail("Outlook 2010 and later show conversation headers; this is " + ProductName(outlook_.Version()));
  const outlook::ExplorerPtr explorer = ActiveExplorer();
  std::vector<outlook::ItemPtr> members;
  for (std::size_t i = 2; i < w.size(); ++i) members.push_back(FindItem(w[i]));
  outlook_.Session().Select(explorer, {}, members);
  const auto& headers = explorer->SelectedHeaders();
  if (headers.empty()) {
    out_.Line("no conversation header is selected in " + Describe(explorer) +
              " (the items are not in the folder shown)");
    return;
  }
  out_.Line("selected in " + Describe(explorer) + ": " + std::to_string(headers.size()) + " conversation header(s)");
  Output::Nest nest(out_);
  for (const auto& header : headers) {
    std::string ids;
    const auto items = header->GetItems();
    for (std::int32_t i = 1; i <= items->Count(); ++i) ids += (i > 1 ? ", " : "") + outlook_.IdOf(items->Item(i));
    out_.Line("header " + Quoted(header->ConversationTopic()) + " (collapsed) of " + ids);
  }
  out_.Line(std::to_string(explorer->SelectedItems().size()) + " item(s) selected besides");
}

void ScriptRunner::PrintItem(const std::vector<std::string>& w) {
  Want(w, 3, 3, "print item <id>");
  const outlook::ItemPtr item = FindItem(w[2]);
  out_.Line(ItemLine(item) + " in " + FolderText(item));
  Output::Nest nest(out_);
  std::set<std::string> names;
  for (const auto& [name, value] : item->Props()) names.insert(name);
  for (const char* name : kShownAlways)
    if (item->Supports(name)) names.insert(name);
  for (const std::string& name : names) {
    const auto value = item->HostGet(name);
    if (value) out_.Line(name + " = " + ValueText(*value));
  }
}

}  // namespace qy::host
