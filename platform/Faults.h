// Failures on demand: every emulated object can be told that one of its
// members fails, so tests can check what the add-in does when Outlook or
// Office refuses. A member asks MaybeFail("Name") before it does anything.
// A member can also be made slow: Before("Name", action) runs the action
// (such as moving a virtual clock on) at each call, before the member works,
// as a slow store or server would take its time.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>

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
  void HealAll() {
    faults_.clear();
    before_.clear();
  }
  void Before(const std::string& member, std::function<void()> action) { before_[member] = std::move(action); }

  void MaybeFail(std::string_view member) {
    // Every emulated member asks on each call: nothing to look up in the
    // usual case of no fault and no slow member.
    if (faults_.empty() && before_.empty()) return;
    if (auto slow = before_.find(member); slow != before_.end()) {
      const std::function<void()> action = slow->second;
      action();
    }
    auto it = faults_.find(member);
    if (it == faults_.end()) return;
    Fault f = it->second;
    if (f.remaining > 0 && --it->second.remaining == 0) faults_.erase(it);
    throw ComError(f.number, f.description);
  }
  // The member's name with a suffix ("Categories" and "=" for its setter),
  // joined only when there is something to look up.
  void MaybeFail(std::string_view member, std::string_view suffix) {
    if (faults_.empty() && before_.empty()) return;
    MaybeFail(std::string(member) + std::string(suffix));
  }

private:
  struct Fault {
    std::int32_t number;
    std::string description;
    int remaining;
  };
  std::map<std::string, Fault, std::less<>> faults_;
  std::map<std::string, std::function<void()>, std::less<>> before_;
};

}  // namespace qy::platform
