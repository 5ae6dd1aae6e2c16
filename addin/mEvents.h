// mEvents: the registry of pending new items. Each item that arrives in a
// default folder (Inbox 64, Calendar 128, Tasks 256, Sent Items 512) or in a
// watched folder (4096) becomes one qyAddItem that waits 100 ms on its own
// timer, does the arrival's work and then asks to be removed. The registry
// holds the only reference to it meanwhile, keyed by the decimal text of a
// running number ("1", "2", ...) that starts again at 1 after a reset.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/outlook/OutlookTypes.h"

namespace qy {

class qyAddItem;

namespace mEvents {

// One arrival. Records its own failures (ERR_SAVE_ONLY: logged only).
void AddItemEvent(const outlook::ItemPtr& oItem, std::int32_t lActionSetting);
// A pending object's removal of itself; the entry under the key must be that
// very object, else ERR_SAVE_ONLY is recorded and nothing is removed.
void KillAddItemEvent(const std::string& sAddItemEventKey, const std::shared_ptr<qyAddItem>& objAddItem);
// Empties the registry (pending objects end without their work) and starts
// the numbering again.
void ResetAddItemEvents();

// Diagnostics: the keys of the pending objects in the order they arrived.
std::vector<std::string> PendingAddItemKeys();

}  // namespace mEvents
}  // namespace qy
