#include <filesystem>
#include <system_error>

#include "platform/outlook/Internal.h"
#include "platform/outlook/Item.h"

namespace qy::outlook {

// ---------------------------------------------------------------------------
// Recipients and attachments
// ---------------------------------------------------------------------------

Recipient::Recipient(std::string name, std::string address, std::int32_t type)
    : name_(std::move(name)), address_(std::move(address)), type_(type) {}

std::string Recipient::Name() {
  faults.MaybeFail("Name");
  return name_;
}
std::string Recipient::Address() {
  faults.MaybeFail("Address");
  return address_;
}
std::int32_t Recipient::Type() {
  faults.MaybeFail("Type");
  return type_;
}
void Recipient::Type(std::int32_t value) {
  faults.MaybeFail("Type=");
  if (value < olOriginator || value > olBCC) throw InvalidArgument();
  type_ = value;
}
bool Recipient::Resolved() {
  faults.MaybeFail("Resolved");
  return !address_.empty();
}
bool Recipient::Resolve() {
  faults.MaybeFail("Resolve");
  return !address_.empty();
}

void Recipients::Enter(const char* member) {
  faults.MaybeFail(member);
  auto owner = owner_.lock();
  if (!owner || owner->IsDeleted()) throw ItemMovedOrDeleted();
}

void Recipients::Changed() {
  if (auto owner = owner_.lock()) owner->Touch();
}

std::int32_t Recipients::Count() {
  Enter("Count");
  return static_cast<std::int32_t>(list_.size());
}

RecipientPtr Recipients::Item(std::int32_t index) {
  Enter("Item");
  if (index < 1 || index > static_cast<std::int32_t>(list_.size())) throw BadIndex();
  return list_[static_cast<std::size_t>(index - 1)];
}

RecipientPtr Recipients::Add(const std::string& name) {
  Enter("Add");
  const std::string trimmed = detail::Trim(name);
  if (trimmed.empty()) throw InvalidArgument();
  auto recipient = std::make_shared<Recipient>(trimmed, trimmed.find('@') != std::string::npos ? trimmed : "", olTo);
  list_.push_back(recipient);
  Changed();
  return recipient;
}

void Recipients::Remove(std::int32_t index) {
  Enter("Remove");
  if (index < 1 || index > static_cast<std::int32_t>(list_.size())) throw BadIndex();
  list_.erase(list_.begin() + (index - 1));
  Changed();
}

bool Recipients::ResolveAll() {
  Enter("ResolveAll");
  return std::all_of(list_.begin(), list_.end(), [](const RecipientPtr& r) { return !r->address_.empty(); });
}

void Recipients::Replace(std::int32_t type, const std::string& names) {
  list_.erase(std::remove_if(list_.begin(), list_.end(), [&](const RecipientPtr& r) { return r->type_ == type; }),
              list_.end());
  std::size_t start = 0;
  while (start <= names.size()) {
    const std::size_t end = names.find(';', start);
    const std::string part =
        detail::Trim(names.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (!part.empty())
      list_.push_back(std::make_shared<Recipient>(part, part.find('@') != std::string::npos ? part : "", type));
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

std::string Recipients::Names(std::int32_t type) const {
  std::string out;
  for (const auto& r : list_) {
    if (r->type_ != type) continue;
    if (!out.empty()) out += "; ";
    out += r->name_;
  }
  return out;
}

std::vector<RecipientPtr> Recipients::Snapshot() const {
  std::vector<RecipientPtr> copy;
  for (const auto& r : list_) copy.push_back(std::make_shared<Recipient>(r->name_, r->address_, r->type_));
  return copy;
}

std::string Attachment::DisplayName() {
  faults.MaybeFail("DisplayName");
  return displayName_;
}
void Attachment::DisplayName(const std::string& value) {
  faults.MaybeFail("DisplayName=");
  displayName_ = value;
}
std::string Attachment::FileName() {
  faults.MaybeFail("FileName");
  if (type_ == olEmbeddeditem) throw OperationFailed("Outlook cannot perform this action on this type of attachment.");
  return fileName_;
}
std::string Attachment::PathName() {
  faults.MaybeFail("PathName");
  return pathName_;
}
std::int32_t Attachment::Type() {
  faults.MaybeFail("Type");
  return type_;
}
std::int32_t Attachment::Position() {
  faults.MaybeFail("Position");
  return position_;
}
std::int32_t Attachment::Size() {
  faults.MaybeFail("Size");
  return size_;
}
std::int32_t Attachment::Index() {
  faults.MaybeFail("Index");
  return index_;
}

void Attachments::Enter(const char* member) {
  faults.MaybeFail(member);
  auto owner = owner_.lock();
  if (!owner || owner->IsDeleted()) throw ItemMovedOrDeleted();
}

void Attachments::Renumber() {
  std::int32_t i = 0;
  for (auto& a : list_) a->index_ = ++i;
}

std::int32_t Attachments::Count() {
  Enter("Count");
  return static_cast<std::int32_t>(list_.size());
}

AttachmentPtr Attachments::Item(std::int32_t index) {
  Enter("Item");
  if (index < 1 || index > static_cast<std::int32_t>(list_.size())) throw BadIndex();
  return list_[static_cast<std::size_t>(index - 1)];
}

AttachmentPtr Attachments::Add(const std::variant<std::string, ItemPtr>& source, std::int32_t type,
                               std::optional<std::int32_t> position, std::optional<std::string> displayName) {
  Enter("Add");
  auto owner = owner_.lock();
  auto a = std::make_shared<Attachment>();
  if (const auto* path = std::get_if<std::string>(&source)) {
    if (type != olByValue && type != olByReference) throw InvalidArgument();
    std::error_code ec;
    const std::filesystem::path p(*path);
    if (path->empty() || !std::filesystem::is_regular_file(p, ec))
      throw OperationFailed("Cannot find this file. Verify the path and file name are correct.");
    const auto size = std::filesystem::file_size(p, ec);
    a->fileName_ = p.filename().string();
    a->displayName_ = displayName.value_or(a->fileName_);
    a->pathName_ = type == olByReference ? *path : std::string();
    a->size_ = ec ? 0 : static_cast<std::int32_t>(std::min<std::uintmax_t>(size, 0x7FFFFFFF));
  } else {
    const ItemPtr& item = std::get<ItemPtr>(source);
    if (!item) throw InvalidArgument();
    if (type != olByValue && type != olEmbeddeditem) throw InvalidArgument();
    if (item->IsDeleted()) throw ItemMovedOrDeleted();
    a->embedded_ = item->Clone();
    std::string subject;
    if (auto value = item->HostGet("Subject"); value && std::holds_alternative<std::string>(*value))
      subject = std::get<std::string>(*value);
    a->displayName_ = displayName.value_or(subject);
    a->fileName_ = a->displayName_ + ".msg";
    a->size_ = item->Size();
    type = olEmbeddeditem;
  }
  a->type_ = type;
  a->position_ = position.value_or(0);
  list_.push_back(a);
  Renumber();
  owner->Touch();
  return a;
}

void Attachments::Remove(std::int32_t index) {
  Enter("Remove");
  if (index < 1 || index > static_cast<std::int32_t>(list_.size())) throw BadIndex();
  list_.erase(list_.begin() + (index - 1));
  Renumber();
  if (auto owner = owner_.lock()) owner->Touch();
}

std::vector<AttachmentPtr> Attachments::Snapshot() const {
  std::vector<AttachmentPtr> copy;
  for (const auto& a : list_) copy.push_back(std::make_shared<Attachment>(*a));
  return copy;
}

AttachmentPtr Attachments::AddRecord(const std::string& displayName, std::int32_t size, std::int32_t type) {
  auto a = std::make_shared<Attachment>();
  a->displayName_ = displayName;
  a->fileName_ = displayName;
  a->size_ = size;
  a->type_ = type;
  list_.push_back(a);
  Renumber();
  return a;
}

}  // namespace qy::outlook
