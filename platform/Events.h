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
    slots_.push_back({alive, std::make_shared<Handler>(std::move(handler))});
    return Connection(alive);
  }

  // Calls the handlers connected when the event is raised, in the order they
  // connected; a handler disconnected meanwhile is skipped. Arguments passed
  // by reference (a Cancel flag) are seen by every later handler.
  void Raise(Args... args) {
    Prune();
    auto snapshot = slots_;
    for (auto& slot : snapshot)
      if (*slot.alive) (*slot.handler)(args...);  // each handler gets the same values
  }

  std::size_t ConnectedCount() {
    Prune();
    return slots_.size();
  }

private:
  struct Slot {
    std::shared_ptr<bool> alive;
    std::shared_ptr<Handler> handler;
  };
  void Prune() {
    slots_.erase(std::remove_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !*s.alive; }), slots_.end());
  }
  std::vector<Slot> slots_;
};

}  // namespace qy::platform
