// A call up: what a lower folder asks of an area above it goes through the
// area's one view (core/CallsUp.h). The view's own bodies say what happens
// while the area has not registered its answer (a folder's own tests, a
// process before the add-in connects); the area registers one answer when
// the add-in connects. The answer lives in the process state, so a fresh
// process starts without it.
#pragma once
#include <memory>
#include <source_location>
#include <utility>

#include "core/HuntERR31.h"
#include "core/Process.h"

namespace qy::views {

template <class View>
struct Slot {
  std::unique_ptr<View> answer;
  View unregistered;
};

// The registered answer of the area, else the view itself.
template <class View>
View& Of() {
  auto& slot = P().State<Slot<View>>();
  return slot.answer ? *slot.answer : slot.unregistered;
}

template <class View>
bool IsRegistered() {
  return P().State<Slot<View>>().answer != nullptr;
}

// Registers the area's answer (nullptr takes it away again).
template <class View>
void Register(std::unique_ptr<View> answer) {
  P().State<Slot<View>>().answer = std::move(answer);
}

// A part of an area that is not there: a use of it fails as an object that
// is not set (91).
template <class T>
[[noreturn]] T& NotSet(std::source_location where = std::source_location::current()) {
  HuntERR31::RaiseObjectNotSet(where);
}

}  // namespace qy::views
