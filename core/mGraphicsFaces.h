// mGraphics, command-bar button faces: puts a bitmap on the clipboard in the
// three forms that a button's PasteFace takes: the face as a device-
// independent bitmap (format 8), a copy of it as "Toolbar Button Face", and
// its one-bit see-through mask as "Toolbar Button Mask" (white where the
// pixel has the mask colour, black elsewhere). Emptying the clipboard before
// and restoring it after is the caller's task.
#pragma once
#include <cstdint>

#include "platform/office/OfficeTypes.h"
#include "platform/win/Types.h"

namespace qy::mGraphics {

// Puts picSource (a bitmap picture) on the clipboard with its mask for the
// OLE colour clrMaskColor (0x00BBGGRR, e.g. &HFF00FF magenta). ERR_GENERAL
// "The picture was nothing", "Invalid picture type" (an icon or metafile) or
// "The picture did not have a handle"; failures pass to the caller.
void CopyBitmapAsButtonFace(const office::PicturePtr& picSource, std::uint32_t clrMaskColor);
// The monochrome mask of the bitmap hbmSource for the colour nMaskColor (a
// COLORREF): white where a pixel has that colour, black elsewhere. hbmMask
// stays empty for a bitmap whose width or height is below 1 or above 30000.
void CreateButtonMask(const office::PicturePtr& hbmSource, std::uint32_t nMaskColor, platform::HDC hdcTarget,
                      std::uint32_t hPal, office::PicturePtr& hbmMask);
// Puts the mask as "Toolbar Button Mask" and a copy of the clipboard's
// format 8 as "Toolbar Button Face" on the clipboard. A missing format 8, no
// mask or a clipboard that cannot be opened put nothing of theirs there.
void CopyButtonMaskToClipboard(const office::PicturePtr& hbmMask, platform::HDC hdcTarget);

}  // namespace qy::mGraphics
