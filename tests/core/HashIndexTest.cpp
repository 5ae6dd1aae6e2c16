// The hash index of the long runs: entries found by hash and by the
// caller's own comparison, also when hashes collide and after the array
// has grown past what was reserved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/HashIndex.h"

namespace qy::test {
namespace {

TEST(HashIndexTest, KeysOfOneHashAreToldApartByTheCallersComparison) {
  // Every key gets the same hash: only the comparison separates them.
  const std::vector<std::string> keys = {"alpha", "beta", "gamma"};
  HashIndex index;
  for (std::size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(index.FindOrAdd(7, i, [&](std::size_t p) { return keys[p] == keys[i]; }), HashIndex::npos);
  EXPECT_EQ(index.Size(), 3u);
  for (std::size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(index.Find(7, [&](std::size_t p) { return keys[p] == keys[i]; }), i);
  // A key that is there answers its position and adds nothing.
  EXPECT_EQ(index.FindOrAdd(7, 9, [&](std::size_t p) { return keys[p] == "beta"; }), 1u);
  EXPECT_EQ(index.Size(), 3u);
  EXPECT_EQ(index.Find(7, [](std::size_t) { return false; }), HashIndex::npos);
  EXPECT_EQ(index.Find(8, [](std::size_t) { return true; }), HashIndex::npos);
  index.Clear();
  EXPECT_EQ(index.Size(), 0u);
  EXPECT_EQ(index.Find(7, [](std::size_t) { return true; }), HashIndex::npos);
  // Emptied, it takes entries again.
  EXPECT_EQ(index.FindOrAdd(7, 2, [](std::size_t) { return true; }), HashIndex::npos);
  EXPECT_EQ(index.Find(7, [](std::size_t) { return true; }), 2u);
  EXPECT_EQ(index.Size(), 1u);
}

TEST(HashIndexTest, EveryEntryIsFoundAfterTheArrayGrew) {
  for (const std::size_t reserved : {0u, 10u, 5000u}) {
    SCOPED_TRACE(reserved);
    HashIndex index;
    index.Reserve(reserved);
    // Hashes alike in their low bits, and a few that repeat.
    const auto hashOf = [](std::size_t i) { return (i % 1000) << 20; };
    const auto same = [](std::size_t i) { return [i](std::size_t p) { return p == i; }; };
    for (std::size_t i = 0; i < 3000; ++i) ASSERT_EQ(index.FindOrAdd(hashOf(i), i, same(i)), HashIndex::npos);
    EXPECT_EQ(index.Size(), 3000u);
    for (std::size_t i = 0; i < 3000; ++i) EXPECT_EQ(index.Find(hashOf(i), same(i)), i);
    EXPECT_EQ(index.Find(hashOf(3000), same(3000)), HashIndex::npos);
  }
}

}  // namespace
}  // namespace qy::test
