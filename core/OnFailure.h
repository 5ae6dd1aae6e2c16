// OnFailure and OnExit: local state put back when a scope is left, written
// once where the state is changed instead of in a catch that passes the
// failure on. ShowModal: a modal window unloaded when its showing fails.
#pragma once
#include <exception>
#include <utility>

#include "core/HuntERR31.h"
#include "platform/forms/Types.h"

namespace qy {

// Runs its clean-up when the scope is left by a failure (an exception), just
// before the failure goes on up; a scope left normally keeps the state as it
// is. Dismiss() keeps it from running at all. The clean-up runs while the
// failure is on its way, so it must not fail itself: a step that can goes in
// IgnoreErrors (a clean-up that must be able to fail in the failure's place
// stays a catch of its own).
template <class CleanUp>
class [[nodiscard]] OnFailure {
public:
  explicit OnFailure(CleanUp cleanUp) : cleanUp_(std::move(cleanUp)) {}
  OnFailure(const OnFailure&) = delete;
  OnFailure& operator=(const OnFailure&) = delete;
  ~OnFailure() {
    if (armed_ && std::uncaught_exceptions() > failures_) cleanUp_();
  }
  void Dismiss() { armed_ = false; }

private:
  CleanUp cleanUp_;
  int failures_ = std::uncaught_exceptions();
  bool armed_ = true;
};

// Runs its clean-up whenever the scope is left, normally or by a failure;
// the clean-up must not fail.
template <class CleanUp>
class [[nodiscard]] OnExit {
public:
  explicit OnExit(CleanUp cleanUp) : cleanUp_(std::move(cleanUp)) {}
  OnExit(const OnExit&) = delete;
  OnExit& operator=(const OnExit&) = delete;
  ~OnExit() { cleanUp_(); }

private:
  CleanUp cleanUp_;
};

// Shows form modally. A showing that fails unloads the form (a failure of
// the unload is dropped) before the failure goes on, so that no window is
// left loaded; one shown without a fault stays loaded for the caller to read.
template <class Form>
void ShowModal(Form& form) {
  const OnFailure unload([&] { IgnoreErrors([&] { form.Unload(); }); });
  form.Show(forms::vbModal);
}

}  // namespace qy
