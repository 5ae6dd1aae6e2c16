// Pictures of the emulated Windows: decoding PNG images the way GDI+ does
// for an OLE picture (a bitmap made on the background colour 0), making OLE
// bitmap pictures with their handles, and the packed device-independent
// bitmaps (BITMAPINFOHEADER, colour table, bits) that the clipboard carries.
//
// Pixels are 32-bit ARGB, row by row from the top (office::Picture). A
// bitmap made from an image with transparency holds its colours multiplied
// by their alpha, as a bitmap drawn on a fully transparent black background
// does: a fully transparent pixel is 0.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/office/OfficeTypes.h"

namespace qy::platform {

// GDI+ status codes (the flat interface's numbers). The decoding calls below
// fail with a ComError whose number is one of them.
inline constexpr std::int32_t GdipOk = 0;
inline constexpr std::int32_t GdipGenericError = 1;
inline constexpr std::int32_t GdipInvalidParameter = 2;
inline constexpr std::int32_t GdipOutOfMemory = 3;
inline constexpr std::int32_t GdipUnknownImageFormat = 13;

// The largest picture the decoder makes, in pixels (width times height).
inline constexpr std::uint64_t kMaxPicturePixels = 64ull * 1024 * 1024;

// Whether the bytes begin with the PNG signature.
bool IsPng(std::string_view bytes);

// Decodes a PNG image into a new bitmap picture (type PICTYPE_BITMAP, a new
// handle, its size and pixels; name as given). Fails with ComError:
// GdipInvalidParameter for no bytes or a damaged PNG, GdipUnknownImageFormat
// for bytes that are no PNG, GdipOutOfMemory for a picture above
// kMaxPicturePixels.
office::PicturePtr DecodePng(std::string_view bytes, const std::string& name = {});

// Encodes the picture's pixels as an 8-bit RGBA PNG (colours as they are,
// alpha from the high byte). Fails with ComError GdipInvalidParameter for a
// picture without pixels or whose pixel count does not match its size.
std::string EncodePng(const office::Picture& picture);

// A new handle for a bitmap: unique in the whole program, never 0.
std::uint32_t NewBitmapHandle();

// OleCreatePictureIndirect for a bitmap: a picture of type PICTYPE_BITMAP
// that owns a new bitmap handle and holds the pixels (width * height of them;
// GdipInvalidParameter otherwise).
office::PicturePtr CreateBitmapPicture(std::int32_t width, std::int32_t height, std::vector<std::uint32_t> pixels,
                                       const std::string& name = {});

// --- GDI bitmaps and OLE pictures over them -----------------------------------------

// GdipCreateHBITMAPFromBitmap: a new GDI bitmap of the decoded image's
// pixels (made on the background colour 0, as the decoder leaves them) and
// its name, which a picture made of the bitmap carries on; kept
// in the process's GDI object table until DeleteObject or until an OLE
// picture that owns it goes. Fails with ComError GdipInvalidParameter for
// an image whose pixel count does not match its size.
std::uint32_t CreateHBitmapFromBitmap(const office::Picture& image);
// DeleteObject for a GDI bitmap: false when the handle is no live bitmap.
bool DeleteObject(std::uint32_t hBitmap);
// The GDI bitmaps alive in the process (as GetGuiResources counts them).
std::size_t GdiBitmapCount();

// The picture description OleCreatePictureIndirect takes (PICTDESC): its
// size in bytes (16 for a bitmap), the type and the bitmap and palette.
struct PICTDESC {
  std::uint32_t cbSizeofstruct = 0;
  std::int16_t picType = office::PICTYPE_NONE;
  std::uint32_t hbitmap = 0;
  std::uint32_t hpal = 0;
};
inline constexpr std::int32_t S_OK = 0;
inline constexpr std::int32_t E_INVALIDARG = static_cast<std::int32_t>(0x80070057u);

// OleCreatePictureIndirect for a bitmap description: the picture of the
// bitmap's pixels under the bitmap's handle. With fOwn the picture takes the
// bitmap over (it leaves the GDI table and goes with the picture); without,
// the bitmap stays the caller's. Answers S_OK and the picture, or
// E_INVALIDARG and no picture for a description of another size or type or
// a handle that is no live bitmap.
std::int32_t OleCreatePictureIndirect(const PICTDESC& desc, bool fOwn, office::PicturePtr& picture);

// --- Packed device-independent bitmaps ----------------------------------------------

inline constexpr std::uint32_t BI_RGB = 0;
inline constexpr std::uint32_t BI_BITFIELDS = 3;

// The 40-byte BITMAPINFOHEADER, little-endian, as it starts a packed DIB.
struct BITMAPINFOHEADER {
  std::uint32_t biSize = 40;
  std::int32_t biWidth = 0;
  std::int32_t biHeight = 0;  // positive: rows bottom-up; negative: top-down
  std::uint16_t biPlanes = 1;
  std::uint16_t biBitCount = 0;
  std::uint32_t biCompression = BI_RGB;
  std::uint32_t biSizeImage = 0;
  std::int32_t biXPelsPerMeter = 0;
  std::int32_t biYPelsPerMeter = 0;
  std::uint32_t biClrUsed = 0;
  std::uint32_t biClrImportant = 0;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

// Bytes of one row of bits, padded to a multiple of 4.
std::uint32_t DibStride(std::int32_t width, std::uint16_t bitCount);

// The picture as a packed DIB, rows bottom-up, with 24 bits per pixel (no
// alpha) or 32 (the high byte holds the alpha). Fails with ComError
// GdipInvalidParameter for another bit count or a picture without pixels.
std::string PictureToDib(const office::Picture& picture, std::uint16_t bitCount = 32);

// A one-bit packed DIB of the picture: 1 (white) where the pixel's colour
// (alpha ignored) equals maskColor (0xRRGGBB), 0 (black) elsewhere; the
// colour table holds black and white. This is what a colour-to-monochrome
// copy with the source background set to maskColor makes.
std::string MaskDib(const office::Picture& picture, std::uint32_t maskColor);

// Reads a packed DIB of 1, 4, 8, 24 or 32 bits per pixel (BI_RGB, or
// BI_BITFIELDS with the usual 8-bit masks for 32 bits) into a new bitmap
// picture. Colour-table bitmaps and 24-bit ones are opaque; a 32-bit one
// keeps its high bytes as alpha unless they are all 0 (then it is opaque, as
// Windows reads such bitmaps). Fails with ComError GdipInvalidParameter for
// a block that is too short or not of these kinds.
office::PicturePtr DibToPicture(std::string_view dib, const std::string& name = {});

}  // namespace qy::platform
