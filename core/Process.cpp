#include "core/Process.h"

#include <atomic>

#include "platform/Machine.h"

namespace qy {
namespace {

std::unique_ptr<Process>& Slot() {
  static std::unique_ptr<Process> current;
  return current;
}

platform::Machine& FallbackMachine() {
  static std::unique_ptr<platform::Machine> machine = platform::Machine::InMemory();
  return *machine;
}

}  // namespace

Process& Process::MakeCurrent() {
  auto& slot = Slot();
  if (!slot) slot = std::make_unique<Process>(FallbackMachine());
  current_ = slot.get();
  return *slot;
}

std::size_t Process::NewStateSlot() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

void Process::ReleaseStates() {
  while (!stateOrder_.empty()) {
    const std::size_t newest = stateOrder_.back();
    stateOrder_.pop_back();
    std::shared_ptr<void> state = std::move(states_[newest]);
    state.reset();
  }
  // What the globals hold (Outlook's objects, documents) goes while the
  // process is still current too.
  g = Globals();
}

void Process::Clear() {
  auto& slot = Slot();
  if (!slot) return;
  slot->ReleaseStates();
  // While the state goes, asking for the current one makes a fresh one.
  current_ = nullptr;
  slot.reset();
}

Process& Process::Reset(platform::Machine& machine) {
  Clear();
  Slot() = std::make_unique<Process>(machine);
  current_ = Slot().get();
  return *Slot();
}

}  // namespace qy
