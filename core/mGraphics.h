// mGraphics: screen metrics and pictures of the add-in's windows.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/office/OfficeTypes.h"

namespace qy::mGraphics {

// The screen's horizontal pixels per logical inch as a percentage of 96.
std::int32_t ScreenDPI();

// The small and large icon sizes in pixels from the system icon width:
// 16, 20, 24 or 32 and 32, 40, 48 or 64. Failures are logged only and give
// 16 and 32.
std::int32_t IconSizeSmall();
std::int32_t IconSizeLarge();
// The icon size of the add-in's forms from the screen's twips per pixel:
// 32, 40, 48 or 64 (above 12, 10 and 7 twips per pixel the smaller ones).
// Failures are logged only and give 32.
std::int32_t FormIconSize();
// The picture of the add-in's resource of type "CUSTOM" named sDataName (a
// PNG; names compare without regard to case). A missing resource or a
// picture that cannot be decoded fails towards the caller.
office::PicturePtr LoadImageFromResource(const std::string& sDataName);
// The picture of the add-in's bitmap resource named sName (a packed
// device-independent bitmap, as a bitmap resource holds it; names compare
// without regard to case). A missing resource fails with 326, a damaged one
// as the bitmap reader fails. Each name is decoded once per process: every
// later call hands out the same picture (pictures are never changed).
office::PicturePtr LoadResBitmap(const std::string& sName);
// Decodes the encoded image in the stream's bytes into a bitmap picture made
// on the background colour 0 (name: where it came from, for traces). A
// failed decode raises ERR_GENERAL "GDI+ Error" followed by the status text.
office::PicturePtr LoadImageGDI(std::string_view stream, const std::string& name = {});
// The OLE picture of a GDI bitmap, which from then on owns the bitmap: it
// goes with the picture. A bitmap the system refuses gives no picture
// (nothing), as the call's result is not looked at.
office::PicturePtr CreateIPicture(std::uint32_t hPic);
// The text appended to "GDI+ Error" for a GDI+ status code (" (Generic
// Error)" ...; " (Unknown GDI+ Error)" for 0 and codes above 21).
std::string GdiPlusStatusText(std::int32_t lResult);

}  // namespace qy::mGraphics

// Command-bar button faces.
#include "core/mGraphicsFaces.h"
