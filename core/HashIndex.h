// HashIndex: positions of the caller's entries by a hash of their key, in
// one array (open addressing, linear probing), for the indexes a long run
// fills one entry per item: finding and adding take one probe sequence and
// no allocation of their own. The index keeps no keys, and of a hash only 32
// bits folded from it (with a position of 32 bits a slot takes 8 bytes, so
// that the array of a large run stays in the cache): on a hash whose folded
// bits are there, the caller's `same` tells whether the entry at a position
// has the key asked for. A caller that keeps only hashes (a filter) answers
// true, and so takes two hashes alike in those bits for one.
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
    for (std::size_t i = Home(Tag(hash), mask);; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.position == 0) return npos;
      if (slot.tag == Tag(hash) && same(slot.position - 1)) return slot.position - 1;
    }
  }
  // As Find; when there is no such entry, position (below 2^32 - 1) is
  // added under the hash and npos answered.
  template <class Same>
  std::size_t FindOrAdd(std::size_t hash, std::size_t position, Same&& same) {
    if (size_ + 1 > Limit()) Rehash(CapacityFor(size_ + 1));
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = Home(Tag(hash), mask);
    for (;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.position == 0) break;
      if (slot.tag == Tag(hash) && same(slot.position - 1)) return slot.position - 1;
    }
    slots_[i] = Slot{Tag(hash), static_cast<std::uint32_t>(position + 1)};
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
    std::uint32_t tag = 0;       // Tag of the entry's hash
    std::uint32_t position = 0;  // the caller's position + 1; 0 for a free slot
  };

  // The 32 bits of a hash a slot keeps: both halves folded together.
  static std::uint32_t Tag(std::size_t hash) {
    const auto h = static_cast<std::uint64_t>(hash);
    return static_cast<std::uint32_t>(h ^ (h >> 32));
  }

  // At most three quarters of the slots are taken, so that a probe
  // sequence stays short while the array fills.
  std::size_t Limit() const { return slots_.size() - slots_.size() / 4; }
  static std::size_t CapacityFor(std::size_t n) {
    std::size_t capacity = 16;
    while (capacity - capacity / 4 < n) capacity *= 2;
    return capacity;
  }
  // The slot a tag starts its search at: its bits mixed, so that tags alike
  // in their low bits spread.
  static std::size_t Home(std::uint32_t tag, std::size_t mask) {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(tag) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
  }
  void Rehash(std::size_t capacity) {
    std::vector<Slot> old(capacity);
    old.swap(slots_);
    const std::size_t mask = capacity - 1;
    for (const Slot& slot : old) {
      if (slot.position == 0) continue;
      std::size_t i = Home(slot.tag, mask);
      while (slots_[i].position != 0) i = (i + 1) & mask;
      slots_[i] = slot;
    }
  }

  std::vector<Slot> slots_;
  std::size_t size_ = 0;
};

}  // namespace qy
