// The units' states of a process: made at the first ask, one per type and
// process, released newest first while the process is still current.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Process.h"
#include "platform/Machine.h"

namespace qy::test {
namespace {

std::vector<std::string>& Released() {
  static std::vector<std::string> released;
  return released;
}

template <int N>
struct Leaf {
  int value = N;
  ~Leaf() { Released().push_back("leaf " + std::to_string(N)); }
};

// A state whose making asks for many states not made yet, so that the
// slots grow while it is being made.
struct Nesting {
  Nesting() {
    first = &P().State<Leaf<1>>();
    P().State<Leaf<2>>();
    P().State<Leaf<3>>();
    P().State<Leaf<4>>();
    P().State<Leaf<5>>();
    P().State<Leaf<6>>();
    P().State<Leaf<7>>();
    P().State<Leaf<8>>();
  }
  ~Nesting() {
    // The states it made are still there while it goes.
    Released().push_back("nesting, leaf 1 still " + std::to_string(P().State<Leaf<1>>().value));
  }
  Leaf<1>* first = nullptr;
};

TEST(ProcessStateTest, AStateMadeWhileAnotherIsMadeIsKeptAndTheNewestGoesFirst) {
  auto machine = platform::Machine::InMemory();
  Process::Reset(*machine);
  Released().clear();
  Nesting& nesting = P().State<Nesting>();
  EXPECT_EQ(&P().State<Nesting>(), &nesting);
  EXPECT_EQ(&P().State<Leaf<1>>(), nesting.first);
  EXPECT_EQ(P().State<Leaf<8>>().value, 8);
  P().State<Leaf<9>>().value = 90;
  EXPECT_EQ(P().State<Leaf<9>>().value, 90);

  Process::Clear();
  ASSERT_EQ(Released().size(), 10u);
  EXPECT_EQ(Released()[0], "leaf 9");
  EXPECT_EQ(Released()[1], "nesting, leaf 1 still 1");
  EXPECT_EQ(Released()[2], "leaf 8");
  EXPECT_EQ(Released().back(), "leaf 1");

  // A fresh process starts with fresh states.
  Process::Reset(*machine);
  EXPECT_EQ(P().State<Leaf<9>>().value, 9);
  Process::Clear();
}

}  // namespace
}  // namespace qy::test
