#include "core/mGraphics.h"

#include <cmath>
#include <string>
#include <unordered_map>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "platform/Machine.h"
#include "platform/Pictures.h"
#include "platform/win/Windows.h"
#include "resources/Resources.h"

namespace qy::mGraphics {

std::int32_t ScreenDPI() {
  platform::HDC hDc = 0;
  return PassOn({"mGraphics.ScreenDPI", {}, "hDc", [&] { return Values{static_cast<std::int32_t>(hDc)}; }}, [&] {
    platform::Windows& w = P().machine().windows();
    hDc = w.GetDC(0);
    // Halves go to the even percentage.
    const std::int32_t lPercent = vb::CLng(w.GetDeviceCaps(hDc, platform::LOGPIXELSX) / 96.0 * 100.0);
    w.ReleaseDC(0, hDc);
    return lPercent;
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
  return TopLevel(
      {"mGraphics.IconSizeSmall", {}, {}, {}, ERR_SAVE_ONLY},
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
  return TopLevel(
      {"mGraphics.IconSizeLarge", {}, {}, {}, ERR_SAVE_ONLY},
      [&]() -> std::int32_t {
        const std::int32_t width = SystemIconWidth();
        if (width < 40) return 32;
        if (width < 48) return 40;
        if (width < 64) return 48;
        return 64;
      },
      std::int32_t{32});
}

std::int32_t FormIconSize() {
  double dTwipsPerPixel = 0;
  return TopLevel(
      {"mGraphics.FormIconSize", {}, "TwipsPerPixelX", [&] { return Values{dTwipsPerPixel}; }, ERR_SAVE_ONLY},
      [&]() -> std::int32_t {
        // The exact value (7.5 at 192 dots per inch), not one rounded to whole twips.
        dTwipsPerPixel = 1440.0 / P().machine().windows().LogPixelsX();
        if (dTwipsPerPixel > 12) return 32;
        if (dTwipsPerPixel > 10) return 40;
        if (dTwipsPerPixel > 7) return 48;
        return 64;
      },
      std::int32_t{32});
}

office::PicturePtr LoadImageFromResource(const std::string& sDataName) {
  std::int32_t nLow = 0, cbMem = 0;
  return PassOn(
      {"mGraphics.LoadImageFromResource(sDataName)", [&] { return Values{sDataName}; }, "nLow,cbMem,hMem,lpMem,lReturn",
       [&] {
         return Values{nLow, cbMem, 0, 0, 0};
       }},
      [&]() -> office::PicturePtr {
        const auto bytes = resources::Find(sDataName);
        if (!bytes) Raise(326, "Resource with identifier '" + sDataName + "' not found");
        cbMem = static_cast<std::int32_t>(bytes->size());
        // The resource's bytes serve as the stream: they live for
        // the whole run, so no copy has to be made and freed.
        return LoadImageGDI(*bytes, sDataName);
      });
}

namespace {

// The bitmap resources decoded so far, by the name asked for: the resources
// do not change while the process runs and a picture is never changed once
// made (every holder shares it), so each is decoded once per process.
struct ResBitmapCache {
  std::unordered_map<std::string, office::PicturePtr> colPictures;
};

}  // namespace

office::PicturePtr LoadResBitmap(const std::string& sName) {
  return PassOn({"mGraphics.LoadResBitmap(sName)", [&] { return Values{sName}; }}, [&]() -> office::PicturePtr {
    auto& colPictures = P().State<ResBitmapCache>().colPictures;
    if (const auto found = colPictures.find(sName); found != colPictures.end()) return found->second;
    const auto bytes = resources::Find(sName);
    if (!bytes) Raise(326, "Resource with identifier '" + sName + "' not found");
    office::PicturePtr picture = platform::DibToPicture(*bytes, sName);
    colPictures.emplace(sName, picture);
    return picture;
  });
}

office::PicturePtr LoadImageGDI(std::string_view stream, const std::string& name) {
  std::int32_t lResult = 0;
  std::uint32_t hGdiImage = 0;
  std::uint32_t hBitmap = 0;
  return PassOn(
      {"mGraphics.LoadImageGDI()",
       {},
       "hGdiPlus,hGdiGraphic,hGdiImage,hBitmap,lResult",
       [&] {
         return Values{0, 0, static_cast<std::int32_t>(hGdiImage), static_cast<std::int32_t>(hBitmap), lResult};
       }},
      [&]() -> office::PicturePtr {
        // The decoded image (GdipCreateBitmapFromStream).
        office::PicturePtr image;
        try {
          image = platform::DecodePng(stream, name);
        } catch (const platform::ComError& e) {
          lResult = e.number();
        }
        if (lResult != 0) Raise(ERR_GENERAL, "GDI+ Error" + GdiPlusStatusText(lResult));
        hGdiImage = image->handle;
        // The GDI bitmap of it on the background colour 0.
        try {
          hBitmap = platform::CreateHBitmapFromBitmap(*image);
        } catch (const platform::ComError& e) {
          lResult = e.number();
        }
        if (lResult != 0) Raise(ERR_GENERAL, "GDI+ Error" + GdiPlusStatusText(lResult));
        office::PicturePtr picture = CreateIPicture(hBitmap);
        // A bitmap that no picture took over would be left to nobody.
        if (!picture) platform::DeleteObject(hBitmap);
        image.reset();  // GdipDisposeImage
        return picture;
      });
}

office::PicturePtr CreateIPicture(std::uint32_t hPic) {
  std::int32_t lResult = 0;
  return PassOn({"mGraphics.CreateIPicture(hPic)", [&] { return Values{static_cast<std::int32_t>(hPic)}; }, "lResult",
                 [&] { return Values{lResult}; }},
                [&]() -> office::PicturePtr {
                  platform::PICTDESC desc;
                  desc.cbSizeofstruct = 16;
                  desc.picType = office::PICTYPE_BITMAP;
                  desc.hbitmap = hPic;
                  desc.hpal = 0;
                  office::PicturePtr picture;
                  // Its result is not looked at: a refused bitmap gives no picture.
                  lResult = platform::OleCreatePictureIndirect(desc, true, picture);
                  return picture;
                });
}

std::string GdiPlusStatusText(std::int32_t lResult) {
  static constexpr const char* kTexts[] = {
      " (Generic Error)",
      " (Invalid Parameter)",
      " (Out Of Memory)",
      " (Object Busy)",
      " (Insufficient Buffer)",
      " (Not Implemented)",
      " (Win32 Error)",
      " (Wrong State)",
      " (Aborted)",
      " (File Not Found)",
      " (Value Overflow)",
      " (Access Denied)",
      " (Unknown Image Format)",
      " (FontFamily Not Found)",
      " (FontStyle Not Found)",
      " (Not TrueType Font)",
      " (Unsupported Gdiplus Version)",
      " (Gdiplus Not Initialized)",
      " (Property Not Found)",
      " (Property Not Supported)",
      " (Profile Not Found)",
  };
  if (lResult >= 1 && lResult <= 21) return kTexts[lResult - 1];
  return " (Unknown GDI+ Error)";
}

}  // namespace qy::mGraphics
