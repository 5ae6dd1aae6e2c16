#include "platform/outlook/Session.h"

#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/Inspector.h"
#include "platform/outlook/Item.h"
#include "platform/outlook/Mailbox.h"
#include "platform/outlook/NameSpace.h"
#include "platform/win/Windows.h"

namespace qy::outlook {

Session::Session(ApplicationPtr app) : app_(std::move(app)) {}

FolderPtr Session::Folder(const std::string& pathOrDefault) const {
  auto ns = app_->Ns();
  if (pathOrDefault.rfind("\\\\", 0) == 0) return ns->FindFolderByPath(pathOrDefault);
  const std::int32_t kind = DefaultFolderType(pathOrDefault);
  auto store = ns->HostDefaultStore();
  return kind && store ? store->DefaultFolder(kind) : nullptr;
}

ItemPtr Session::FixtureItem(const std::string& id) const {
  return app_->FixtureItem(id);
}

void Session::Startup() {
  app_->events.Startup.Raise();
}

bool Session::Quit() {
  return app_->QuitByUser();
}

ExplorerPtr Session::OpenExplorer(const FolderPtr& folder) {
  return app_->OpenExplorer(folder, true);
}

void Session::CloseExplorer(const ExplorerPtr& explorer) {
  if (!explorer || explorer->IsClosed()) return;
  auto& w = app_->Windows();
  if (w.IsWindow(explorer->Hwnd()))
    w.SendMessage(explorer->Hwnd(), platform::WM_CLOSE, 0, 0);
  else
    explorer->CloseWindow();
}

InspectorPtr Session::OpenItem(const ItemPtr& item) {
  return app_->OpenInspector(item, true);
}

bool Session::CloseInspector(const InspectorPtr& inspector) {
  if (!inspector || inspector->IsClosed()) return true;
  auto& w = app_->Windows();
  if (w.IsWindow(inspector->Hwnd()))
    w.SendMessage(inspector->Hwnd(), platform::WM_CLOSE, 0, 0);
  else
    inspector->CloseWindow(olPromptForSave);
  return inspector->IsClosed();
}

void Session::Activate(const ExplorerPtr& explorer) {
  if (!explorer || explorer->IsClosed()) return;
  auto& w = app_->Windows();
  if (!explorer->IsDisplayed()) {
    explorer->Display();
    return;
  }
  if (w.IsIconic(explorer->Hwnd())) w.ShowWindow(explorer->Hwnd(), platform::SW_RESTORE);
  w.SetForegroundWindow(explorer->Hwnd());
}

void Session::Activate(const InspectorPtr& inspector) {
  if (!inspector || inspector->IsClosed()) return;
  auto& w = app_->Windows();
  if (!inspector->IsDisplayed()) {
    inspector->Show();
    return;
  }
  if (w.IsIconic(inspector->Hwnd())) w.ShowWindow(inspector->Hwnd(), platform::SW_RESTORE);
  w.SetForegroundWindow(inspector->Hwnd());
}

void Session::Minimize(const ExplorerPtr& explorer) {
  if (explorer && !explorer->IsClosed())
    app_->Windows().SendMessage(explorer->Hwnd(), platform::WM_SYSCOMMAND, platform::SC_MINIMIZE, 0);
}

void Session::Maximize(const ExplorerPtr& explorer) {
  if (explorer && !explorer->IsClosed())
    app_->Windows().SendMessage(explorer->Hwnd(), platform::WM_SYSCOMMAND, platform::SC_MAXIMIZE, 0);
}

void Session::Restore(const ExplorerPtr& explorer) {
  if (explorer && !explorer->IsClosed())
    app_->Windows().SendMessage(explorer->Hwnd(), platform::WM_SYSCOMMAND, platform::SC_RESTORE, 0);
}

void Session::Select(const ExplorerPtr& explorer, const std::vector<ItemPtr>& items) {
  if (explorer) explorer->Select(items);
}

void Session::Select(const ExplorerPtr& explorer, const std::vector<ItemPtr>& items,
                     const std::vector<ItemPtr>& conversations) {
  if (explorer) explorer->Select(items, conversations);
}

ItemPtr Session::ReplyInline(const ExplorerPtr& explorer) {
  if (!explorer || explorer->IsClosed() || explorer->SelectedItems().empty() || app_->MajorVersion() < 15)
    return nullptr;
  const ItemPtr& original = explorer->SelectedItems().front();
  auto text = [&](const char* name) {
    const auto value = original->HostGet(name);
    return value && std::holds_alternative<std::string>(*value) ? std::get<std::string>(*value) : std::string();
  };
  auto reply = MakeItem(app_, olMail);
  reply->HostSet("Subject", "RE: " + NormalizedSubject(text("Subject")));
  reply->HostSet("To", text("SenderName"));
  reply->HostSet("ConversationTopic", text("ConversationTopic"));
  // A reply's index is its original's with one child block more.
  if (!text("ConversationIndex").empty()) reply->HostSet("ConversationIndex", text("ConversationIndex") + "0000000001");
  auto folder = original->HostParent();
  auto store = folder ? folder->OwnerStore() : app_->Ns()->HostDefaultStore();
  if (store) reply->SetParentFolder(store->DefaultFolder(olFolderDrafts));
  explorer->HostInlineResponse(reply);
  return reply;
}

bool Session::SwitchFolder(const ExplorerPtr& explorer, const FolderPtr& folder) {
  return explorer && explorer->SwitchFolder(folder);
}

bool Session::SwitchView(const ExplorerPtr& explorer, const std::string& viewName) {
  if (!explorer || explorer->IsClosed()) return false;
  auto folder = explorer->ShownFolder();
  auto view = folder ? folder->FindView(viewName) : nullptr;
  return view && explorer->SwitchView(view);
}

bool Session::CopySelection(const ExplorerPtr& explorer) {
  if (!explorer || explorer->IsClosed() || explorer->SelectedItems().empty()) return false;
  bool cancel = false;
  explorer->events.BeforeItemCopy.Raise(cancel);
  return !cancel;
}

bool Session::CutSelection(const ExplorerPtr& explorer) {
  if (!explorer || explorer->IsClosed() || explorer->SelectedItems().empty()) return false;
  bool cancel = false;
  explorer->events.BeforeItemCut.Raise(cancel);
  return !cancel;
}

void Session::TypeSearch(const ExplorerPtr& explorer, const std::string& text) {
  if (explorer && explorer->InstantSearchHwnd()) app_->Windows().SetWindowText(explorer->InstantSearchHwnd(), text);
}

office::CommandBarPtr Session::ItemContextMenu(const ExplorerPtr& explorer) {
  return app_->ShowItemContextMenu(explorer);
}

void Session::EditItem(const ItemPtr& item, const std::string& property, const PropValue& value) {
  item->UserSet(property, value);
  item->HostSave();
}

void Session::MarkRead(const ItemPtr& item, bool read) {
  item->UserSet("UnRead", !read);
  item->HostSave();
}

void Session::DeleteItem(const ItemPtr& item) {
  item->HostDelete();
}

ItemPtr Session::MoveItem(const ItemPtr& item, const FolderPtr& folder) {
  return item->HostMove(folder);
}

bool Session::Send(const ItemPtr& item) {
  try {
    return item->HostSend();
  } catch (const platform::ComError&) {
    return false;  // Outlook tells the user (no recipient, already sent)
  }
}

ItemPtr Session::Deliver(const FolderPtr& folder, const std::map<std::string, PropValue>& properties,
                         std::int32_t objectClass) {
  if (!folder) throw InvalidArgument();
  auto item = MakeItem(app_, objectClass);
  const Date now = app_->Now();
  if (item->Supports("ReceivedTime")) item->HostSet("ReceivedTime", now);
  if (item->Supports("SentOn")) item->HostSet("SentOn", now);
  if (item->Supports("Sent")) item->HostSet("Sent", true);
  if (item->Supports("UnRead")) item->HostSet("UnRead", true);
  for (const auto& [name, value] : properties) {
    const PropInfo* info = FindProp(name);
    if (!info || !item->Supports(info->name)) throw NotSupported();
    if (info->name == std::string("Categories") && std::holds_alternative<std::string>(value))
      item->HostSetCategories(std::get<std::string>(value), kFixtureCategorySeparator);
    else
      item->HostSet(info->name, value);
  }
  item->SetEntryID(folder->NewItemEntryID());
  item->SetParentFolder(folder);
  item->MarkStored(true);
  item->HostMarkSaved();
  auto ns = app_->Ns();
  ns->Register(item);
  folder->InsertItem(item);
  auto store = ns->HostDefaultStore();
  if (store && folder == store->DefaultFolder(olFolderInbox)) {
    app_->events.NewMail.Raise();
    app_->events.NewMailEx.Raise(item->HostEntryID());
  }
  return item;
}

std::size_t Session::DeliverOutbox() {
  return app_->RunTransport();
}

std::size_t Session::DoEvents() {
  return app_->Windows().DoEvents();
}

}  // namespace qy::outlook
