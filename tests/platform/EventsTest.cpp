// The events of the emulated object models: the handlers connected when an
// event is raised run in their order; what a handler changes meanwhile (a
// new connection, a disconnection, the event's own end) does not disturb the
// raise under way.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Events.h"

namespace qy::platform {
namespace {

TEST(EventTest, HandlersRunInTheirOrderAndShareReferenceArguments) {
  Event<int, bool&> event;
  std::vector<std::string> calls;
  Connection first = event.Connect([&](int n, bool& cancel) {
    calls.push_back("first " + std::to_string(n));
    cancel = true;
  });
  Connection second = event.Connect(
      [&](int n, bool& cancel) { calls.push_back("second " + std::to_string(n) + (cancel ? " cancelled" : "")); });
  bool cancel = false;
  event.Raise(7, cancel);
  EXPECT_TRUE(cancel);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 7", "second 7 cancelled"}));
  EXPECT_EQ(event.ConnectedCount(), 2u);
}

TEST(EventTest, ChangesDuringARaiseCountFromTheNextRaise) {
  Event<> event;
  std::vector<std::string> calls;
  Connection late;
  Connection second;
  Connection first = event.Connect([&] {
    calls.push_back("first");
    // A handler connected now runs from the next raise on; one disconnected
    // now does not run any more, in this raise either.
    if (!late.Connected()) late = event.Connect([&] { calls.push_back("late"); });
    second.Disconnect();
  });
  second = event.Connect([&] { calls.push_back("second"); });
  Connection third = event.Connect([&] { calls.push_back("third"); });
  event.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
  EXPECT_EQ(event.ConnectedCount(), 3u);

  calls.clear();
  event.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "late"}));

  // Every handler gone: nothing runs, and the event can be connected again.
  first.Disconnect();
  third.Disconnect();
  late.Disconnect();
  calls.clear();
  event.Raise();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(event.ConnectedCount(), 0u);
  Connection again = event.Connect([&] { calls.push_back("again"); });
  event.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"again"}));
}

TEST(EventTest, AHandlerMayEndTheEventAndItsOwnConnection) {
  auto event = std::make_unique<Event<>>();
  std::vector<std::string> calls;
  auto own = std::make_unique<Connection>();
  *own = event->Connect([&] {
    calls.push_back("first");
    own.reset();    // the running handler's own connection goes
    event.reset();  // and the event with it
  });
  Connection second = event->Connect([&] { calls.push_back("second"); });
  event->Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  EXPECT_FALSE(event);
}

TEST(EventTest, AHandlerRaisingTheSameEventAgain) {
  Event<int> event;
  std::vector<int> calls;
  Connection recurse = event.Connect([&](int n) {
    calls.push_back(n);
    if (n > 0) event.Raise(n - 1);
  });
  Connection tail = event.Connect([&](int n) { calls.push_back(100 + n); });
  event.Raise(2);
  EXPECT_EQ(calls, (std::vector<int>{2, 1, 0, 100, 101, 102}));
}

}  // namespace
}  // namespace qy::platform
