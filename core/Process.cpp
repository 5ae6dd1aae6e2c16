#include "core/Process.h"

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

Process& Process::Current() {
  auto& slot = Slot();
  if (!slot) slot = std::make_unique<Process>(FallbackMachine());
  return *slot;
}

void Process::Clear() {
  // Units' states may still use the process while they go.
  std::unique_ptr<Process> old = std::move(Slot());
  old.reset();
}

Process& Process::Reset(platform::Machine& machine) {
  Clear();
  Slot() = std::make_unique<Process>(machine);
  return *Slot();
}

}  // namespace qy
