// Conversations (Outlook 2010 and later): the conversation headers that a
// main window's selection holds when the view shows conversations, and the
// items of one conversation.
//
// Selection.GetSelection(olConversationHeaders) answers a Selection of
// ConversationHeader objects (the headers the user selected, collapsed or
// not). A header's GetItems answers only the conversation's items in the
// header's folder, ordered by CreationTime ascending (Count 0 when none is
// left). An item belongs to a conversation by its ConversationID.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Faults.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy::outlook {

// The items a header answers: a list taken when GetItems was called.
class SimpleItems {
public:
  explicit SimpleItems(std::vector<ItemPtr> items) : items_(std::move(items)) {}
  std::int32_t Class();
  std::int32_t Count();
  ItemPtr Item(std::int32_t index);
  platform::Faults faults;

private:
  std::vector<ItemPtr> items_;
};

class ConversationHeader {
public:
  ConversationHeader(const FolderPtr& folder, std::string conversationId, std::string topic);
  std::int32_t Class();
  std::string ConversationID();
  std::string ConversationTopic();
  // The conversation's items in the header's folder, oldest first.
  SimpleItemsPtr GetItems();
  platform::Faults faults;

  // Host side.
  const std::string& HostConversationID() const { return id_; }
  FolderPtr HostFolder() const { return folder_.lock(); }

private:
  std::weak_ptr<Folder> folder_;
  std::string id_;
  std::string topic_;
};

// The header of the conversation the item belongs to, in the item's folder;
// nothing for an item without a conversation (a note) or a folder.
ConversationHeaderPtr MakeConversationHeader(const ItemPtr& item);

}  // namespace qy::outlook
