// Failures on demand: every emulated object can be told that one of its
// members fails, so tests can check what the add-in does when Outlook or
// Office refuses. A member asks MaybeFail("Name") before it does anything.
#pragma once
#include <map>
#include <string>

#include "platform/ComError.h"

namespace qy::platform {

class Faults {
public:
  // The member fails with this error from now on (count < 0), or for the next
  // count calls.
  void Fail(const std::string& member, std::int32_t number, const std::string& description, int count = -1) {
    faults_[member] = {number, description, count};
  }
  void Heal(const std::string& member) { faults_.erase(member); }
  void HealAll() { faults_.clear(); }

  void MaybeFail(const std::string& member) {
    auto it = faults_.find(member);
    if (it == faults_.end()) return;
    Fault f = it->second;
    if (f.remaining > 0 && --it->second.remaining == 0) faults_.erase(it);
    throw ComError(f.number, f.description);
  }

private:
  struct Fault {
    std::int32_t number;
    std::string description;
    int remaining;
  };
  std::map<std::string, Fault> faults_;
};

}  // namespace qy::platform
