// A call up: what a lower folder asks of one area above it goes through one
// view of that area, a class declared in the lower folder's calls-up header
// (<folder>/<Folder>Hooks.h). The view's own bodies say what happens while
// the area has not registered its answer (a folder's own tests, a process
// before the add-in connects). An area has one answer, derived from the view
// of the highest folder below it (each folder's view of the area builds on
// the one of the folder below), and registers that one object as every view
// it answers, once, when the add-in connects (hooks::InstallFrom<Area>). The
// answer lives in the process state, so a fresh process starts without it.
#pragma once
#include <memory>
#include <source_location>
#include <type_traits>
#include <utility>

#include "core/HuntERR31.h"
#include "core/Process.h"

namespace qy::views {

template <class View>
struct Slot {
  std::shared_ptr<View> answer;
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

// Registers an answer as one view (nullptr takes it away again).
template <class View>
void Register(std::unique_ptr<View> answer) {
  P().State<Slot<View>>().answer = std::move(answer);
}

// Registers the area's one answer as each of the views it answers.
template <class... Views, class Answer>
void RegisterAs(const std::shared_ptr<Answer>& answer) {
  static_assert((std::is_base_of_v<Views, Answer> && ...));
  ((P().State<Slot<Views>>().answer = answer), ...);
}

// A part of an area that is not there: a use of it fails as an object that
// is not set (91).
template <class T>
[[noreturn]] T& NotSet(std::source_location where = std::source_location::current()) {
  HuntERR31::RaiseObjectNotSet(where);
}

}  // namespace qy::views

namespace qy::hooks {

// Each area's one answer, registered as every view of it that the folders below declare. The add-in's
// InstallCoreHooks calls them all when it connects, bottom-up; a test that drives a lower folder with some of the
// areas above it calls those it needs (each is defined in its area's library, which the test then links).
void InstallFromQuery();       // query/HooksForCategories.cpp
void InstallFromMenus();       // menus/HooksForQuery.cpp
void InstallFromEditor();      // editor/HooksForQuery.cpp
void InstallFromBuilder();     // builder/HooksForEditor.cpp
void InstallFromSettingsUi();  // settings_ui/HooksForBuilder.cpp
void InstallFromAddIn();       // addin/HooksForBuilder.cpp

}  // namespace qy::hooks
