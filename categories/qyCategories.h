// qyCategories: the queue of categories waiting to be added to Outlook's
// master list with their colours, added in batches, one batch at a time.
//
// The first request after a quiet spell (no batch ended in the last 5
// seconds) is added at once; requests that follow within those seconds wait
// on the batch timer, whose tick adds them all and then compares the master
// category cache with Outlook and redraws the colour icons when it changed.
// Nothing ever waits: a request that comes while a batch is being added
// (from further up the same call stack) is only queued, and the timer takes
// it once that batch has ended. Whatever way a batch ends, failed included,
// the timer is released and the state is reset, so later requests go on.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/OleDate.h"
#include "core/qyTimer.h"
#include "platform/Events.h"

namespace qy {

class qyCategories {
public:
  // A category name and its colour (OlCategoryColor).
  using Pair = std::pair<std::string, std::int32_t>;

  // The process's one instance, made on first use.
  static qyCategories& Instance();
  ~qyCategories();

  // Queues sCategory with its colour: a name already queued (without regard
  // to case) takes the new colour and moves to the end. Adds the queue at
  // once when no batch ended in the last 5 seconds and none is pending or
  // under way; otherwise the batch timer takes it. Failures are passed on;
  // the pairs of a failed batch are not added.
  void Add(const std::string& sCategory, std::int32_t lCategoryColor);
  // The add-in goes: the timer and the queue are released; queued pairs are
  // not added.
  void Release();

  // The pairs waiting, in queue order.
  const std::vector<Pair>& Queued() const { return mcolAddCategories; }
  // Whether the batch timer is armed.
  bool Pending() const { return AddCategoriesTimer != nullptr; }
  // Whether a batch is being added.
  bool Adding() const { return mbAddingCategories; }

  // The delay of the batch timer in milliseconds.
  static constexpr std::int32_t kBatchDelay = 1000;

private:
  void AddCategories(bool bRefreshCategories);
  void AddCategoriesTimer_Timer();
  void ArmTimer();
  void ReleaseTimer();

  std::vector<Pair> mcolAddCategories;
  std::shared_ptr<qyTimer> AddCategoriesTimer;
  platform::Connection AddCategoriesTimerSink;
  OleDate mdtmLastTime{};
  bool mbAddingCategories = false;
};

}  // namespace qy
