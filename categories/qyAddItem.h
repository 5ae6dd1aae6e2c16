// qyAddItem: one newly arrived item waiting to be categorized. Made and held
// by mEvents::AddItemEvent, which sets Key and ActionSetting and then calls
// AddItem; 100 ms later its timer does the arrival's work once and the object
// removes itself from the registry (mEvents::KillAddItemEvent). Released
// earlier, it lets go of the item and the timer, and its work does not run.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/qyTimer.h"
#include "platform/Events.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy {

namespace mTools {
// The item's kind by its Outlook class into lItemType (1, not valid, for no
// item or an unlisted class); True for the valid kinds 2 to 19. A class that
// cannot be read makes the item not valid: the failure is recorded (a deleted
// item silently) under sSource's call and never passed on.
bool ValidOutlookItem(const outlook::ItemPtr& oItem, std::int32_t& lItemType, const std::string& sSource);
}  // namespace mTools

class qyAddItem : public std::enable_shared_from_this<qyAddItem> {
public:
  qyAddItem() = default;
  ~qyAddItem();
  qyAddItem(const qyAddItem&) = delete;
  qyAddItem& operator=(const qyAddItem&) = delete;

  const std::string& Key() const { return msAddItemEventKey; }
  void Key(const std::string& sKey) { msAddItemEventKey = sKey; }
  std::int32_t ActionSetting() const { return mlActionSetting; }
  void ActionSetting(std::int32_t lActionSetting) { mlActionSetting = lActionSetting; }

  // Takes the item and arms the 100 ms timer; an item that is not a valid
  // Outlook item ends the arrival at once.
  void AddItem(const outlook::ItemPtr& oItem);
  // The timer's event: the arrival's work, once, then the removal.
  void AddItemTimer_Timer();

  // Whether the timer is armed (for tests).
  bool Pending() const { return AddItemTimer != nullptr; }

private:
  void RemoveInboxItemCategories();
  void AutoDerazozadeItem(bool bAutoDerazozade);

  std::string msAddItemEventKey;
  std::int32_t mlActionSetting = 0;
  outlook::ItemPtr moItem;
  std::shared_ptr<qyTimer> AddItemTimer;
  platform::Connection AddItemTimerSink;
};

}  // namespace qy
