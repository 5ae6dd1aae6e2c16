// HashIndex: positions of the caller's entries by a hash of their key, in
// one array (open addressing, linear probing), for the indexes a long run
// fills one entry per item: finding and adding take one probe sequence and
// no allocation of their own. The index keeps no keys: on a hash that is
// there, the caller's `same` tells whether the entry at a position has the
// key asked for; a caller that keeps only hashes (a filter) answers true.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qy {

class HashIndex {
public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  // Room for n entries without the array growing.
  void Reserve(std::size_t n) {
    if (n > Limit()) Rehash(CapacityFor(n));
  }
  // The position of the entry with this hash for which same(position)
  // holds, or npos.
  template <class Same>
  std::size_t Find(std::size_t hash, Same&& same) const {
    if (slots_.empty()) return npos;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Home(hash, mask);; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.position == 0) return npos;
      if (slot.hash == hash && same(slot.position - 1)) return slot.position - 1;
    }
  }
  // As Find; when there is no such entry, position is added under the hash
  // and npos answered.
  template <class Same>
  std::size_t FindOrAdd(std::size_t hash, std::size_t position, Same&& same) {
    if (size_ + 1 > Limit()) Rehash(CapacityFor(size_ + 1));
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = Home(hash, mask);
    for (;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.position == 0) break;
      if (slot.hash == hash && same(slot.position - 1)) return slot.position - 1;
    }
    slots_[i] = Slot{hash, position + 1};
    ++size_;
    return npos;
  }
  std::size_t Size() const { return size_; }
  // No entries; the room stays, so that an index filled again (the next
  // run's) does not grow again.
  void Clear() {
    std::fill(slots_.begin(), slots_.end(), Slot{});
    size_ = 0;
  }

private:
  struct Slot {
    std::size_t hash = 0;
    std::size_t position = 0;  // the caller's position + 1; 0 for a free slot
  };

  // At most seven eighths of the slots are taken.
  std::size_t Limit() const { return slots_.size() - slots_.size() / 8; }
  static std::size_t CapacityFor(std::size_t n) {
    std::size_t capacity = 16;
    while (capacity - capacity / 8 < n) capacity *= 2;
    return capacity;
  }
  // The hash's bits mixed, so that hashes alike in their low bits spread.
  static std::size_t Home(std::size_t hash, std::size_t mask) {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(hash) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
  }
  void Rehash(std::size_t capacity) {
    std::vector<Slot> old(capacity);
    old.swap(slots_);
    const std::size_t mask = capacity - 1;
    for (const Slot& slot : old) {
      if (slot.position == 0) continue;
      std::size_t i = Home(slot.hash, mask);
      while (slots_[i].position != 0) i = (i + 1) & mask;
      slots_[i] = slot;
    }
  }

  std::vector<Slot> slots_;
  std::size_t size_ = 0;
};

}  // namespace qy
