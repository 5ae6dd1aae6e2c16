// A record of what happened that keeps only the most recent entries, for the
// emulation's records that tests and scripts read (the ribbon callbacks Office
// made, the requests an add-in sent): a long session does not grow with them,
// and the total still tells how many there were.
#pragma once
#include <cstddef>
#include <deque>
#include <utility>

namespace qy::platform {

template <typename T>
class RecentList {
public:
  explicit RecentList(std::size_t capacity) : capacity_(capacity) {}

  // Adds an entry; the oldest one goes when capacity entries are kept.
  void Add(T entry) {
    if (capacity_ == 0) return;
    if (entries_.size() == capacity_) entries_.pop_front();
    entries_.push_back(std::move(entry));
    ++total_;
  }
  void Clear() {
    entries_.clear();
    total_ = 0;
  }

  // The kept entries, oldest first.
  const std::deque<T>& Entries() const { return entries_; }
  std::size_t Capacity() const { return capacity_; }
  // Entries added since the start or the last Clear, and how many of them
  // are no longer kept.
  std::size_t Total() const { return total_; }
  std::size_t Dropped() const { return total_ - entries_.size(); }

private:
  std::size_t capacity_;
  std::deque<T> entries_;
  std::size_t total_ = 0;
};

}  // namespace qy::platform
