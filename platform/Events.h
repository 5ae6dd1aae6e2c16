// Events of the emulated object models (Outlook, Office, Word, controls).
// A sink connects a handler and keeps the returned Connection for as long as
// it wants the events, as a WithEvents variable does: releasing (or
// resetting) the Connection disconnects it, and a disconnected handler never
// runs again, even when it is disconnected while the event is being raised.
#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace qy::platform {

class Connection {
public:
  Connection() = default;
  explicit Connection(std::shared_ptr<bool> alive) : alive_(std::move(alive)) {}
  Connection(Connection&& other) noexcept : alive_(std::move(other.alive_)) {}
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      alive_ = std::move(other.alive_);
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { Disconnect(); }

  void Disconnect() {
    if (alive_) *alive_ = false;
    alive_.reset();
  }
  bool Connected() const { return alive_ && *alive_; }

private:
  std::shared_ptr<bool> alive_;
};

template <class... Args>
class Event {
public:
  using Handler = std::function<void(Args...)>;

  [[nodiscard]] Connection Connect(Handler handler) {
    auto alive = std::make_shared<bool>(true);
    auto next = AliveSlots(1);
    next->push_back({alive, std::make_shared<Handler>(std::move(handler))});
    slots_ = std::move(next);
    return Connection(alive);
  }

  // Calls the handlers connected when the event is raised, in the order they
  // connected; a handler disconnected meanwhile is skipped. Arguments passed
  // by reference (a Cancel flag) are seen by every later handler.
  void Raise(Args... args) {
    Prune();
    if (!slots_) return;
    // The list as it stands keeps its handlers alive through the calls: a
    // handler that connects, disconnects or destroys the event meanwhile
    // changes only the event's next list.
    const std::shared_ptr<const std::vector<Slot>> snapshot = slots_;
    for (const Slot& slot : *snapshot)
      if (*slot.alive) (*slot.handler)(args...);  // each handler gets the same values
  }

  std::size_t ConnectedCount() {
    Prune();
    return slots_ ? slots_->size() : 0;
  }

private:
  struct Slot {
    std::shared_ptr<bool> alive;
    std::shared_ptr<Handler> handler;
  };
  // A new list of the connected handlers, with room for `more`.
  std::shared_ptr<std::vector<Slot>> AliveSlots(std::size_t more) const {
    auto next = std::make_shared<std::vector<Slot>>();
    if (!slots_) return next;
    next->reserve(slots_->size() + more);
    for (const Slot& slot : *slots_)
      if (*slot.alive) next->push_back(slot);
    return next;
  }
  // A list is never changed once made (a raise may be walking it): the
  // disconnected handlers leave by a new list without them.
  void Prune() {
    if (!slots_) return;
    if (std::all_of(slots_->begin(), slots_->end(), [](const Slot& s) { return *s.alive; })) return;
    auto next = AliveSlots(0);
    if (next->empty()) {
      slots_.reset();
    } else {
      slots_ = std::move(next);
    }
  }
  std::shared_ptr<const std::vector<Slot>> slots_;
};

}  // namespace qy::platform
