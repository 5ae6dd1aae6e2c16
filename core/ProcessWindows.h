// The window tree of the machine the process runs on, for the units that work
// on windows.
#pragma once

namespace qy::platform {
class Windows;
}  // namespace qy::platform

namespace qy {

// The emulated window tree of P().machine().
platform::Windows& Win();

}  // namespace qy
