// Helpers the files of the controls (Controls*.cpp) and of the form
// (Form*.cpp) share; not part of their interface.
#pragma once
#include <cmath>
#include <string>

#include "platform/forms/Types.h"

namespace qy::forms::detail {

// The whole pixels nearest to a length in twips, at tpp twips per pixel.
inline int Px(double twips, double tpp) {
  return static_cast<int>(std::lround(twips / tpp));
}

// Fails as a control refusing a property value (error 380).
[[noreturn]] inline void InvalidProperty(const std::string& source) {
  RaiseFormError(kErrInvalidProperty, "Invalid property value", source);
}

}  // namespace qy::forms::detail
