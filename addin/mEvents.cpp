#include "addin/mEvents.h"

#include <algorithm>
#include <utility>

#include "categories/qyAddItem.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "platform/outlook/Item.h"

namespace qy::mEvents {
namespace {

// The module-level values of the new-item registry.
struct mEventsState {
  // The number of the latest arrival; 0 at load and after a reset.
  std::int32_t mlAddItemEventID = 0;
  // The pending objects in the order they arrived.
  std::vector<std::pair<std::string, std::shared_ptr<qyAddItem>>> colAddItemEvents;
};

mEventsState& S() {
  return P().State<mEventsState>();
}

Variant ItemValue(const outlook::ItemPtr& oItem) {
  if (!oItem) return Variant::Object("Object", false);
  return Variant::Object(oItem->Info().typeName);
}

}  // namespace

void AddItemEvent(const outlook::ItemPtr& oItem, std::int32_t lActionSetting) {
  mEventsState& s = S();
  TopLevel({"mEvents.AddItemEvent(oItem,lActionSetting)",
            [&] {
              return Values{ItemValue(oItem), lActionSetting};
            },
            "mlAddItemEventID", [&] { return Values{s.mlAddItemEventID}; }, ERR_SAVE_ONLY},
           [&] {
             HuntERR31::Trace("mEvents.AddItemEvent");
             ++s.mlAddItemEventID;
             const std::string sKey = std::to_string(s.mlAddItemEventID);
             auto objAddItem = std::make_shared<qyAddItem>();
             objAddItem->Key(sKey);
             objAddItem->ActionSetting(lActionSetting);
             s.colAddItemEvents.emplace_back(sKey, objAddItem);
             // Registered before its timer is armed, so it is held when the
             // timer fires.
             objAddItem->AddItem(oItem);
           });
}

void KillAddItemEvent(const std::string& sAddItemEventKey, const std::shared_ptr<qyAddItem>& objAddItem) {
  TopLevel({"mEvents.KillAddItemEvent(sAddItemEventKey,objAddItem)",
            [&] {
              return Values{sAddItemEventKey, Variant::Object("qyAddItem", objAddItem != nullptr)};
            },
            {},
            {},
            ERR_SAVE_ONLY},
           [&] {
             auto& col = S().colAddItemEvents;
             auto it = std::find_if(col.begin(), col.end(), [&](const auto& e) { return e.first == sAddItemEventKey; });
             if (it == col.end()) Raise(VBERR_INVALID_CALL, "Invalid procedure call or argument");
             std::shared_ptr<qyAddItem> objCheck = it->second;
             HuntERR31::Check(objCheck == objAddItem, ERR_SAVE_ONLY, "Unexpected Error in KillAddItemEvent");
             // The entry goes; the object lives on while its caller holds it.
             std::shared_ptr<qyAddItem> removed;
             IgnoreErrors([&] {
               removed = std::move(it->second);
               col.erase(it);
             });
             objCheck.reset();
           });
}

void ResetAddItemEvents() {
  mEventsState& s = S();
  s.mlAddItemEventID = 0;
  // The pending objects end after the collection is empty.
  auto released = std::move(s.colAddItemEvents);
  s.colAddItemEvents.clear();
  released.clear();
}

std::vector<std::string> PendingAddItemKeys() {
  std::vector<std::string> keys;
  for (const auto& [key, obj] : S().colAddItemEvents) keys.push_back(key);
  return keys;
}

}  // namespace qy::mEvents
