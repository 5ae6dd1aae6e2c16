#include "core/mGraphicsFaces.h"

#include <string>
#include <vector>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "platform/Clipboard.h"
#include "platform/Machine.h"
#include "platform/Pictures.h"
#include "platform/win/Windows.h"

namespace qy::mGraphics {

namespace {

constexpr std::int32_t kMaxMaskSide = 30000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBlack = 0xFF000000;
// The header and colour table of a one-bit mask block.
constexpr std::size_t kMaskHeaderBytes = 48;
// The mask block: header, colour table, bits and 2 spare bytes.
constexpr std::size_t kMaskSpareBytes = 2;

Variant Picture(const office::PicturePtr& p) {
  return Variant::Object("IPictureDisp", p != nullptr);
}
Variant Bitmap(const office::PicturePtr& p) {
  return static_cast<std::int32_t>(p ? p->handle : 0);
}
Variant L(std::uint32_t v) {
  return static_cast<std::int32_t>(v);
}

// OleTranslateColor: an RGB colour, or one relative to the palette, is its
// COLORREF. The result of the call is not looked at, so a colour it cannot
// translate (a system colour: the emulated screen has no system colour table)
// stays 0.
std::uint32_t OleTranslateColor(std::uint32_t clr) {
  const std::uint32_t kind = clr >> 24;
  if (kind == 0x00 || kind == 0x02) return clr & 0x00FFFFFF;
  return 0;
}

// A COLORREF (0x00BBGGRR) as the pixels hold colours (0xRRGGBB).
std::uint32_t Rgb(std::uint32_t colorref) {
  return (colorref & 0xFF) << 16 | (colorref & 0xFF00) | ((colorref >> 16) & 0xFF);
}

std::uint32_t ReadU32(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
  return v;
}

}  // namespace

void CreateButtonMask(const office::PicturePtr& hbmSource, std::uint32_t nMaskColor, platform::HDC hdcTarget,
                      std::uint32_t hPal, office::PicturePtr& hbmMask) {
  PassOn({"mGraphics.CreateButtonMask(hbmSource,nMaskColor,hdcTarget,hPal,hbmMask)",
          [&] {
            return Values{Bitmap(hbmSource), L(nMaskColor), L(hdcTarget), L(hPal), Bitmap(hbmMask)};
          },
          "hdcSource,hdcMask,hbmSourceOld,hbmMaskOld,hpalSourceOld",
          [&] {
            return Values{0, 0, 0, 0, 0};
          }},
         [&] {
           if (!hbmSource) return;
           const std::int32_t width = hbmSource->width;
           const std::int32_t height = hbmSource->height;
           if (width < 1 || height < 1 || width > kMaxMaskSide || height > kMaxMaskSide) return;
           // The colour-to-monochrome copy: the source's background colour
           // (the mask colour) becomes white, every other colour black.
           const std::uint32_t key = Rgb(nMaskColor);
           std::vector<std::uint32_t> bits(hbmSource->pixels.size());
           for (std::size_t i = 0; i < bits.size(); ++i)
             bits[i] = (hbmSource->pixels[i] & 0xFFFFFF) == key ? kWhite : kBlack;
           hbmMask = platform::CreateBitmapPicture(width, height, std::move(bits), "Button Mask");
         });
}

void CopyButtonMaskToClipboard(const office::PicturePtr& hbmMask, platform::HDC hdcTarget) {
  std::uint32_t cfBtnFace = 0, cfBtnMask = 0, cbSize = 0;
  bool bFace = false, bMask = false;
  platform::Clipboard& clipboard = P().machine().clipboard();
  PassOn({"mGraphics.CopyButtonMaskToClipboard(hbmMask,hdcTarget)",
          [&] {
            return Values{Bitmap(hbmMask), L(hdcTarget)};
          },
          "cfBtnFace,cfBtnMask,hGMemFace,hGMemMask,lpData,lpData2,hMemTmp,cbSize",
          [&] { return Values{L(cfBtnFace), L(cfBtnMask), bFace, bMask, 0, 0, 0, L(cbSize)}; }},
         [&] {
           // The mask's bits as a one-bit device-independent bitmap: white
           // (1) where the mask is white.
           if (!hbmMask) return;
           const std::string dib = platform::MaskDib(*hbmMask, 0xFFFFFF);
           const std::uint32_t biBitCount = static_cast<std::uint8_t>(dib[14]) | static_cast<std::uint8_t>(dib[15])
                                                                                     << 8;
           const std::uint32_t biSizeImage = ReadU32(dib, 20);
           if (biBitCount != 1 || biSizeImage < 1) return;

           if (!clipboard.OpenClipboard(0)) return;
           // Closed again on every path, failures included.
           struct CloseOnLeave {
             platform::Clipboard& clipboard;
             ~CloseOnLeave() { clipboard.CloseClipboard(); }
           } close{clipboard};
           cfBtnFace = clipboard.RegisterClipboardFormat("Toolbar Button Face");
           cfBtnMask = clipboard.RegisterClipboardFormat("Toolbar Button Mask");

           // A copy of the face as the clipboard holds it.
           if (std::optional<std::string> hMemTmp = clipboard.GetClipboardData(platform::CF_DIB)) {
             cbSize = static_cast<std::uint32_t>(hMemTmp->size());
             bFace = clipboard.SetClipboardData(cfBtnFace, std::move(*hMemTmp));
           }

           // Header and colour table, the bits, and two spare bytes.
           std::string block(kMaskHeaderBytes + biSizeImage + kMaskSpareBytes, '\0');
           block.replace(0, kMaskHeaderBytes + biSizeImage, dib, 0, kMaskHeaderBytes + biSizeImage);
           bMask = clipboard.SetClipboardData(cfBtnMask, std::move(block));
         });
}

void CopyBitmapAsButtonFace(const office::PicturePtr& picSource, std::uint32_t clrMaskColor) {
  std::uint32_t hPal = 0;
  platform::HDC hdcScreen = 0;
  office::PicturePtr hbmButtonMask;
  bool bDeletePal = false;
  std::uint32_t lMaskClr = 0;
  platform::Windows& w = P().machine().windows();
  PassOn({"mGraphics.CopyBitmapAsButtonFace(picSource,clrMaskColor)",
          [&] {
            return Values{Picture(picSource), L(clrMaskColor)};
          },
          "hPal,hdcScreen,hbmButtonFace,hbmButtonMask,bDeletePal,lMaskClr",
          [&] {
            return Values{L(hPal), L(hdcScreen), Bitmap(picSource), Bitmap(hbmButtonMask), bDeletePal, L(lMaskClr)};
          }},
         [&] {
           HuntERR31::Check(picSource != nullptr, ERR_GENERAL, "The picture was nothing");
           HuntERR31::Check(picSource->type == office::PICTYPE_BITMAP, ERR_GENERAL, "Invalid picture type");
           HuntERR31::Check(picSource->handle != 0, ERR_GENERAL, "The picture did not have a handle");
           hdcScreen = w.GetDC(0);
           struct ReleaseScreen {
             platform::Windows& w;
             platform::HDC& hdc;
             ~ReleaseScreen() {
               if (hdc != 0) w.ReleaseDC(0, hdc);
             }
           } release{w, hdcScreen};
           // The pictures carry no palette and the screen shows true colour:
           // the colour translates as it is.
           lMaskClr = OleTranslateColor(clrMaskColor);
           CreateButtonMask(picSource, lMaskClr, hdcScreen, hPal, hbmButtonMask);

           // The face itself, as format 8.
           std::string dib = platform::PictureToDib(*picSource, 32);
           platform::Clipboard& clipboard = P().machine().clipboard();
           if (!clipboard.OpenClipboard(0)) Raise(521, "Can't open Clipboard");
           const bool bSet = clipboard.SetClipboardData(platform::CF_DIB, std::move(dib));
           clipboard.CloseClipboard();
           if (!bSet) Raise(521, "Can't open Clipboard");

           CopyButtonMaskToClipboard(hbmButtonMask, hdcScreen);
           hbmButtonMask.reset();
         });
}

}  // namespace qy::mGraphics
