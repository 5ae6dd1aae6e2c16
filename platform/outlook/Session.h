// Drives the emulated Outlook as its user does: opening and closing main
// and item windows, selecting items, switching folders and views, editing,
// deleting and sending items, the arrival of new mail, the item context menu
// and leaving Outlook. Every action raises the events Outlook raises for it,
// in Outlook's order. The host program and end-to-end tests use it; the
// add-in itself only ever sees the object model.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/office/CommandBars.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy::outlook {

class Session {
public:
  explicit Session(ApplicationPtr app);

  Application& App() const { return *app_; }
  const ApplicationPtr& AppPtr() const { return app_; }

  // --- Finding things ------------------------------------------------------
  // A folder by FolderPath ("\\Mailbox - Anna Lee\Inbox") or by the name of
  // a default folder of the default store ("Inbox", "SentMail", ...).
  FolderPtr Folder(const std::string& pathOrDefault) const;
  // An item the mailbox fixture named by its Id.
  ItemPtr FixtureItem(const std::string& id) const;

  // --- Start and end -------------------------------------------------------
  // Outlook's start-up is over: Startup.
  void Startup();
  // File > Exit: the item windows close (each may ask to save; Cancel stops
  // the exit and answers false), then the main windows, then Quit.
  bool Quit();

  // --- Windows -------------------------------------------------------------
  // A new main window on the folder: NewExplorer, then it shows and is
  // activated.
  ExplorerPtr OpenExplorer(const FolderPtr& folder);
  // The user clicks the window's close box.
  void CloseExplorer(const ExplorerPtr& explorer);
  // The user opens the item (NewInspector, the item's Open, the window
  // shows); an item that has a window gets it activated.
  InspectorPtr OpenItem(const ItemPtr& item);
  // The user clicks the item window's close box; Outlook asks about unsaved
  // changes and the machine's user answers (Ui::WillAnswer: IDYES save, IDNO
  // discard, IDCANCEL keep the window). False when the window stays open.
  bool CloseInspector(const InspectorPtr& inspector);
  // The user clicks into the window (Deactivate of the other, Activate).
  void Activate(const ExplorerPtr& explorer);
  void Activate(const InspectorPtr& inspector);
  // The user minimizes, maximizes or restores the window from its frame
  // (BeforeMinimize / BeforeMaximize may cancel).
  void Minimize(const ExplorerPtr& explorer);
  void Maximize(const ExplorerPtr& explorer);
  void Restore(const ExplorerPtr& explorer);

  // --- In a main window ----------------------------------------------------
  void Select(const ExplorerPtr& explorer, const std::vector<ItemPtr>& items);
  // Outlook 2010 and later, conversations shown: the user selects the items
  // and the headers of the conversations of `conversations`.
  void Select(const ExplorerPtr& explorer, const std::vector<ItemPtr>& items,
              const std::vector<ItemPtr>& conversations);
  // Outlook 2013 and later: the user clicks Reply on the first selected
  // item and writes the reply in the reading pane. The reply is a new mail
  // (not saved; it goes to the Drafts of the item's store when saved) in the
  // item's conversation; it answers nothing when nothing is selected or the
  // version has no inline responses.
  ItemPtr ReplyInline(const ExplorerPtr& explorer);
  bool SwitchFolder(const ExplorerPtr& explorer, const FolderPtr& folder);
  bool SwitchView(const ExplorerPtr& explorer, const std::string& viewName);
  // The user copies or cuts the selected items (Ctrl+C, Ctrl+X):
  // BeforeItemCopy / BeforeItemCut; false when a handler cancelled.
  bool CopySelection(const ExplorerPtr& explorer);
  bool CutSelection(const ExplorerPtr& explorer);
  // Types a text into the Instant Search box (Outlook 2007 and later).
  void TypeSearch(const ExplorerPtr& explorer, const std::string& text);
  // Outlook 2007: the user right-clicks the selection; the item context
  // menu's bar (ItemContextMenuDisplay raised), or nothing on other versions.
  office::CommandBarPtr ItemContextMenu(const ExplorerPtr& explorer);

  // --- Items ---------------------------------------------------------------
  // The user changes a property of the item (in its window or in place) and
  // the change is saved: PropertyChange, Write, ItemChange.
  void EditItem(const ItemPtr& item, const std::string& property, const PropValue& value);
  // The user marks the item read or unread (saved at once).
  void MarkRead(const ItemPtr& item, bool read);
  // The user deletes the item (BeforeDelete may cancel).
  void DeleteItem(const ItemPtr& item);
  // The user moves the item to another folder.
  ItemPtr MoveItem(const ItemPtr& item, const FolderPtr& folder);
  // The user clicks Send in the item's window (or sends it from the
  // Outbox): the item's Send and ItemSend first; false when cancelled or
  // refused. The sent copy reaches Sent Items at the next turn of the
  // message loop (or DeliverOutbox).
  bool Send(const ItemPtr& item);
  // New mail arrives in the folder (ItemAdd), as Outlook's transport
  // delivers it; in the Inbox of the default store also NewMail and
  // NewMailEx. Properties not given get a received message's values.
  ItemPtr Deliver(const FolderPtr& folder, const std::map<std::string, PropValue>& properties,
                  std::int32_t objectClass = olMail);
  // Sends what waits in the Outboxes now; answers how many items went.
  std::size_t DeliverOutbox();
  // Lets the message loop run what is due now (posted messages, timers).
  std::size_t DoEvents();

private:
  ApplicationPtr app_;
};

}  // namespace qy::outlook
