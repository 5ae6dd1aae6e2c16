#include <string>

#include "platform/outlook/Item.h"

namespace qy::outlook {
namespace {

// The flag text's schema name: the property behind FlagRequest.
constexpr const char* kMessageFlag = "urn:schemas:httpmail:messageflag";

platform::ComError UnknownProperty(const std::string& schemaName) {
  return platform::ComError(kHrNotFound, "The property \"" + schemaName + "\" is unknown or cannot be found.");
}

}  // namespace

PropertyAccessorPtr Item::PropertyAccessor() {
  Enter("PropertyAccessor");
  if (Version() < 12) throw NotSupported();
  return std::make_shared<outlook::PropertyAccessor>(shared_from_this());
}

PropValue PropertyAccessor::GetProperty(const std::string& schemaName) {
  item_->Enter("PropertyAccessor.GetProperty");
  if (schemaName == kMessageFlag && item_->Supports("FlagRequest")) return item_->ReadText("FlagRequest");
  const auto it = item_->schemaProps_.find(schemaName);
  if (it == item_->schemaProps_.end()) throw UnknownProperty(schemaName);
  return it->second;
}

void PropertyAccessor::SetProperty(const std::string& schemaName, const PropValue& value) {
  item_->EnterSet("PropertyAccessor.SetProperty");
  if (schemaName == kMessageFlag) {
    if (!std::holds_alternative<std::string>(value)) throw TypeMismatch();
    if (item_->Supports("FlagRequest")) {
      item_->Store("FlagRequest", value, true);
      return;
    }
  }
  item_->schemaProps_[schemaName] = value;
  item_->dirty_ = true;
}

}  // namespace qy::outlook
