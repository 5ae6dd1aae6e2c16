#include "core/mGraphics.h"

#include <cmath>

#include "core/HuntERR31.h"
#include "core/Process.h"

namespace qy::mGraphics {

std::int32_t ScreenDPI() {
  return PassOn({"mGraphics.ScreenDPI"}, [&] {
    const int pixels = P().machine().system().ScreenLogPixelsX();
    return static_cast<std::int32_t>(std::lround(pixels / 96.0 * 100.0));
  });
}

}  // namespace qy::mGraphics
