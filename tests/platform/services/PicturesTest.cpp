#include <gtest/gtest.h>
#include <png.h>

#include <set>

#include "platform/ComError.h"
#include "platform/Pictures.h"

namespace qy::platform::testing {
namespace {

// PNG bytes written by libpng's own writer: colourType and bit depth as
// given, rows of raw samples.
std::string WritePng(int width, int height, int colorType, int bitDepth,
                     const std::vector<std::vector<std::uint8_t>>& rows, const std::vector<png_color>& palette = {},
                     const std::vector<png_byte>& trans = {}) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    ADD_FAILURE() << "libpng could not write the test image";
    return {};
  }
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t length) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), length);
      },
      nullptr);
  png_set_IHDR(png, info, width, height, bitDepth, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  if (!trans.empty()) png_set_tRNS(png, info, trans.data(), static_cast<int>(trans.size()), nullptr);
  png_write_info(png, info);
  for (const auto& row : rows) png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::int32_t StatusOf(std::string_view bytes) {
  try {
    DecodePng(bytes);
  } catch (const ComError& e) {
    return e.number();
  }
  return GdipOk;
}

TEST(PngTest, DecodesColourTypesIntoBitmapsOnBackground0) {
  // RGBA: opaque red, fully transparent green, half-transparent white.
  const std::string rgba =
      WritePng(3, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {{255, 0, 0, 255, 0, 255, 0, 0, 255, 255, 255, 128}});
  const auto picture = DecodePng(rgba, "icon");
  EXPECT_EQ(picture->type, office::PICTYPE_BITMAP);
  EXPECT_EQ(picture->width, 3);
  EXPECT_EQ(picture->height, 1);
  EXPECT_EQ(picture->name, "icon");
  EXPECT_NE(picture->handle, 0u);
  EXPECT_EQ(picture->pixels, (std::vector<std::uint32_t>{0xFFFF0000, 0x00000000, 0x80808080}));

  // Grey, two rows: top row first.
  const std::string grey = WritePng(2, 2, PNG_COLOR_TYPE_GRAY, 8, {{0, 255}, {64, 128}});
  EXPECT_EQ(DecodePng(grey)->pixels, (std::vector<std::uint32_t>{0xFF000000, 0xFFFFFFFF, 0xFF404040, 0xFF808080}));

  // A palette with a see-through entry, 2 bits per pixel.
  const std::string indexed =
      WritePng(3, 1, PNG_COLOR_TYPE_PALETTE, 2, {{0b00011000}}, {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}}, {255, 0});
  EXPECT_EQ(DecodePng(indexed)->pixels, (std::vector<std::uint32_t>{0xFF0A141E, 0x00000000, 0xFF46505A}));

  // 16 bits per sample are brought down to 8.
  const std::string deep = WritePng(1, 1, PNG_COLOR_TYPE_RGB, 16, {{0x12, 0x34, 0xAB, 0xCD, 0xFF, 0xFF}});
  EXPECT_EQ(DecodePng(deep)->pixels, (std::vector<std::uint32_t>{0xFF12ABFF}));
  const std::string deepAlpha =
      WritePng(1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0x80}});
  EXPECT_EQ(DecodePng(deepAlpha)->pixels, (std::vector<std::uint32_t>{0x80808080}));

  // Every picture owns a handle of its own.
  EXPECT_NE(DecodePng(grey)->handle, DecodePng(grey)->handle);
}

TEST(PngTest, FailuresCarryGdiPlusStatusCodes) {
  const std::string good = WritePng(2, 2, PNG_COLOR_TYPE_GRAY, 8, {{0, 1}, {2, 3}});
  EXPECT_EQ(StatusOf(good), GdipOk);
  EXPECT_EQ(StatusOf(""), GdipInvalidParameter);
  EXPECT_EQ(StatusOf("<?xml version=\"1.0\"?><Menus/>"), GdipUnknownImageFormat);
  EXPECT_EQ(StatusOf(good.substr(0, good.size() / 2)), GdipInvalidParameter);
  std::string damaged = good;
  damaged[good.size() / 2] ^= 0x5A;  // inside the image data: its check sum fails
  EXPECT_EQ(StatusOf(damaged), GdipInvalidParameter);
}

TEST(PngTest, EncodedPicturesDecodeToTheSamePixels) {
  const auto picture = CreateBitmapPicture(2, 1, {0xFF336699, 0x00000000});
  const std::string bytes = EncodePng(*picture);
  EXPECT_TRUE(IsPng(bytes));
  EXPECT_EQ(DecodePng(bytes)->pixels, picture->pixels);
  office::Picture broken;
  broken.width = 2;
  broken.height = 2;
  broken.pixels = {1};
  EXPECT_THROW(EncodePng(broken), ComError);
}

// OleCreatePictureIndirect over a GDI bitmap: an owning picture takes the
// bitmap out of the GDI table, a picture that does not own it leaves it to
// the caller's DeleteObject; descriptions of another size or type and
// handles that are no live bitmap are refused without a picture.
TEST(PictureTest, PicturesOfGdiBitmapsOwnThemOnlyWhenAsked) {
  const auto image = CreateBitmapPicture(1, 2, {0xFF112233, 0xFF445566}, "Face");
  const std::size_t before = GdiBitmapCount();
  const std::uint32_t borrowed = CreateHBitmapFromBitmap(*image);
  const std::uint32_t owned = CreateHBitmapFromBitmap(*image);
  EXPECT_EQ(GdiBitmapCount(), before + 2);

  office::PicturePtr picture;
  EXPECT_EQ(OleCreatePictureIndirect({16, office::PICTYPE_BITMAP, borrowed, 0}, false, picture), S_OK);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->pixels, image->pixels);
  EXPECT_EQ(picture->name, "Face");
  EXPECT_EQ(OleCreatePictureIndirect({16, office::PICTYPE_BITMAP, owned, 0}, true, picture), S_OK);
  EXPECT_EQ(picture->handle, owned);
  EXPECT_EQ(GdiBitmapCount(), before + 1) << "the owning picture took its bitmap";
  EXPECT_FALSE(DeleteObject(owned));
  EXPECT_TRUE(DeleteObject(borrowed));
  EXPECT_EQ(GdiBitmapCount(), before);

  const std::uint32_t live = CreateHBitmapFromBitmap(*image);
  const PICTDESC refused[] = {
      {12, office::PICTYPE_BITMAP, live, 0},
      {16, office::PICTYPE_ICON, live, 0},
      {16, office::PICTYPE_BITMAP, borrowed, 0},
      {16, office::PICTYPE_BITMAP, 0, 0},
  };
  for (const PICTDESC& desc : refused) {
    EXPECT_EQ(OleCreatePictureIndirect(desc, true, picture), E_INVALIDARG)
        << desc.cbSizeofstruct << " " << desc.hbitmap;
    EXPECT_EQ(picture, nullptr);
  }
  EXPECT_TRUE(DeleteObject(live)) << "a refused description leaves the bitmap alone";
}

TEST(PictureTest, DibsRoundTripAndMasksMarkTheMaskColour) {
  const auto picture =
      CreateBitmapPicture(3, 2, {0xFFFF00FF, 0xFF010203, 0x80FF00FF, 0xFFFFFFFF, 0xFF000000, 0xFFFE00FF});
  const std::string dib32 = PictureToDib(*picture, 32);
  ASSERT_EQ(dib32.size(), 40u + 3 * 4 * 2);
  EXPECT_EQ(DibToPicture(dib32)->pixels, picture->pixels);

  // 24 bits: rows padded to 12 bytes (9 used), no alpha.
  const std::string dib24 = PictureToDib(*picture, 24);
  ASSERT_EQ(dib24.size(), 40u + 12 * 2);
  std::vector<std::uint32_t> opaque = picture->pixels;
  for (auto& p : opaque) p |= 0xFF000000;
  EXPECT_EQ(DibToPicture(dib24)->pixels, opaque);

  // The mask: 1 (white) where the colour is magenta, whatever the alpha.
  const std::string mask = MaskDib(*picture, 0xFF00FF);
  ASSERT_EQ(mask.size(), 40u + 8 + 4 * 2);
  EXPECT_EQ(mask[14], 1);  // bit count
  EXPECT_EQ(DibToPicture(mask)->pixels,
            (std::vector<std::uint32_t>{0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFF000000}));

  // A 16 x 16 mask has rows of 4 bytes: 64 bytes of bits.
  const auto face = CreateBitmapPicture(16, 16, std::vector<std::uint32_t>(256, 0xFFFF00FF));
  EXPECT_EQ(MaskDib(*face, 0xFF00FF).size(), 48u + 64u);
  EXPECT_EQ(DibStride(16, 1), 4u);

  EXPECT_THROW(DibToPicture(dib32.substr(0, 50)), ComError);
  EXPECT_THROW(DibToPicture("short"), ComError);
  EXPECT_THROW(PictureToDib(*picture, 16), ComError);
}

}  // namespace
}  // namespace qy::platform::testing
