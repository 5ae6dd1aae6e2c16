#include "platform/outlook/Conversation.h"

#include <algorithm>

#include "platform/outlook/Folder.h"
#include "platform/outlook/Internal.h"
#include "platform/outlook/Item.h"

namespace qy::outlook {

namespace {

// The conversation index starts with its header: one reserved byte, five
// bytes of time and sixteen that name the conversation.
constexpr std::size_t kIndexHeaderDigits = 44;
constexpr std::size_t kConversationIdStart = 12;

std::string Text(const std::optional<PropValue>& value) {
  return value ? std::get<std::string>(*value) : std::string();
}

Date Created(const ItemPtr& item) {
  const auto value = item->HostGet("CreationTime");
  return value ? std::get<Date>(*value) : 0.0;
}

}  // namespace

std::string Item::HostConversationID() const {
  if (info_->family == kFamilyNote) return {};
  const std::string index = Text(HostGet("ConversationIndex"));
  if (index.size() >= kIndexHeaderDigits)
    return detail::FoldUpper(index.substr(kConversationIdStart, kIndexHeaderDigits - kConversationIdStart));
  const std::string topic = detail::FoldUpper(Text(HostGet("ConversationTopic")));
  return detail::Hex(detail::Hash64(topic), 16) + detail::Hex(detail::Hash64("|" + topic), 16);
}

std::string Item::ConversationID() {
  Enter("ConversationID");
  if (Version() < 14 || info_->family == kFamilyNote) throw NotSupported();
  return HostConversationID();
}

std::int32_t SimpleItems::Class() {
  faults.MaybeFail("Class");
  return olSimpleItems;
}

std::int32_t SimpleItems::Count() {
  faults.MaybeFail("Count");
  return static_cast<std::int32_t>(items_.size());
}

ItemPtr SimpleItems::Item(std::int32_t index) {
  faults.MaybeFail("Item");
  if (index < 1 || index > static_cast<std::int32_t>(items_.size())) throw BadIndex();
  return items_[static_cast<std::size_t>(index - 1)];
}

ConversationHeader::ConversationHeader(const FolderPtr& folder, std::string conversationId, std::string topic)
    : folder_(folder), id_(std::move(conversationId)), topic_(std::move(topic)) {}

std::int32_t ConversationHeader::Class() {
  faults.MaybeFail("Class");
  return olConversationHeader;
}

std::string ConversationHeader::ConversationID() {
  faults.MaybeFail("ConversationID");
  return id_;
}

std::string ConversationHeader::ConversationTopic() {
  faults.MaybeFail("ConversationTopic");
  return topic_;
}

SimpleItemsPtr ConversationHeader::GetItems() {
  faults.MaybeFail("GetItems");
  std::vector<ItemPtr> items;
  if (auto folder = folder_.lock())
    for (const auto& item : folder->StoredItems())
      if (!item->IsDeleted() && item->HostConversationID() == id_) items.push_back(item);
  std::stable_sort(items.begin(), items.end(),
                   [](const ItemPtr& a, const ItemPtr& b) { return Created(a) < Created(b); });
  return std::make_shared<SimpleItems>(std::move(items));
}

ConversationHeaderPtr MakeConversationHeader(const ItemPtr& item) {
  auto folder = item ? item->HostParent() : nullptr;
  if (!folder || item->Family() == kFamilyNote) return nullptr;
  return std::make_shared<ConversationHeader>(folder, item->HostConversationID(),
                                              Text(item->HostGet("ConversationTopic")));
}

}  // namespace qy::outlook
