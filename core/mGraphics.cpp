#include "core/mGraphics.h"

#include <cmath>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "platform/win/Windows.h"
#include "resources/Resources.h"

namespace qy::mGraphics {

std::int32_t ScreenDPI() {
  return PassOn({"mGraphics.ScreenDPI"}, [&] {
    const int pixels = P().machine().system().ScreenLogPixelsX();
    return static_cast<std::int32_t>(std::lround(pixels / 96.0 * 100.0));
  });
}

}  // namespace qy::mGraphics

namespace qy::mGraphics {
namespace {

std::int32_t SystemIconWidth() {
  const int width = P().machine().windows().GetSystemMetrics(platform::SM_CXICON);
  HuntERR31::Check(width != 0, ERR_SAVE_ONLY, "GetSystemMetrics returned 0");
  return width;
}

}  // namespace

std::int32_t IconSizeSmall() {
  return TopLevel({"mGraphics.IconSizeSmall", {}, {}, {}, ERR_SAVE_ONLY},
                  [&]() -> std::int32_t {
                    const double half = SystemIconWidth() / 2.0;
                    if (half < 20) return 16;
                    if (half < 24) return 20;
                    if (half < 32) return 24;
                    return 32;
                  },
                  std::int32_t{16});
}

std::int32_t IconSizeLarge() {
  return TopLevel({"mGraphics.IconSizeLarge", {}, {}, {}, ERR_SAVE_ONLY},
                  [&]() -> std::int32_t {
                    const std::int32_t width = SystemIconWidth();
                    if (width < 40) return 32;
                    if (width < 48) return 40;
                    if (width < 64) return 48;
                    return 64;
                  },
                  std::int32_t{32});
}

office::PicturePtr LoadImageFromResource(const std::string& sDataName) {
  std::int32_t nLow = 0, cbMem = 0;
  return PassOn({"mGraphics.LoadImageFromResource(sDataName)", [&] { return Values{sDataName}; },
                 "nLow,cbMem,hMem,lpMem,lReturn", [&] { return Values{nLow, cbMem, 0, 0, 0}; }},
                [&]() -> office::PicturePtr {
                  const auto bytes = resources::Find(sDataName);
                  if (!bytes) Raise(326, "Resource with identifier '" + sDataName + "' not found");
                  cbMem = static_cast<std::int32_t>(bytes->size());
                  // The PNG decoder is not built yet.
                  Raise(ERR_GENERAL, "GDI+ Error (Not Implemented)");
                });
}

}  // namespace qy::mGraphics
