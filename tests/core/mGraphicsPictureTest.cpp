#include <gmock/gmock.h>

#include "core/HuntERR31.h"
#include "core/mGraphics.h"
#include "platform/Pictures.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

using mGraphicsPictureTest = CoreTest;

TEST_F(mGraphicsPictureTest, AnEncodedImageBecomesABitmapPicture) {
  const auto source = platform::CreateBitmapPicture(2, 2, {0xFF112233, 0x00000000, 0xFFFFFFFF, 0xFF000000});
  const auto picture = mGraphics::LoadImageGDI(platform::EncodePng(*source), "16_Test");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->type, office::PICTYPE_BITMAP);
  EXPECT_NE(picture->handle, 0u);
  EXPECT_EQ(picture->name, "16_Test");
  EXPECT_EQ(picture->width, 2);
  EXPECT_EQ(picture->pixels, source->pixels);
}

// The decode leaves no GDI bitmap behind: the picture took its bitmap over,
// and the bitmap goes with the last reference to the picture.
TEST_F(mGraphicsPictureTest, ThePictureOwnsItsBitmapAndNoGdiObjectIsLeft) {
  const std::size_t before = platform::GdiBitmapCount();
  const auto source = platform::CreateBitmapPicture(1, 1, {0xFF0000FF});
  auto picture = mGraphics::LoadImageGDI(platform::EncodePng(*source), "16_Blue");
  ASSERT_TRUE(picture);
  EXPECT_EQ(platform::GdiBitmapCount(), before) << "the bitmap is the picture's, not left in the GDI table";
  EXPECT_FALSE(platform::DeleteObject(picture->handle)) << "nobody else may delete the picture's bitmap";
  EXPECT_EQ(picture->pixels, source->pixels);
}

// The picture of a bitmap handle takes the bitmap over; a handle that is no
// live bitmap gives no picture and no failure, as the call's result is not
// looked at.
TEST_F(mGraphicsPictureTest, APictureOfABitmapHandleTakesItOverAndAStaleHandleGivesNone) {
  const auto image = platform::CreateBitmapPicture(2, 1, {0xFF102030, 0x00000000}, "Face");
  const std::uint32_t hBitmap = platform::CreateHBitmapFromBitmap(*image);
  const std::size_t withBitmap = platform::GdiBitmapCount();
  const auto picture = mGraphics::CreateIPicture(hBitmap);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->handle, hBitmap);
  EXPECT_EQ(picture->type, office::PICTYPE_BITMAP);
  EXPECT_EQ(picture->width, 2);
  EXPECT_EQ(picture->pixels, image->pixels);
  EXPECT_EQ(platform::GdiBitmapCount(), withBitmap - 1);

  EXPECT_EQ(mGraphics::CreateIPicture(hBitmap), nullptr) << "the bitmap belongs to the first picture";
  EXPECT_EQ(mGraphics::CreateIPicture(0), nullptr);
  EXPECT_FALSE(std::filesystem::exists(G().gsErrorFileName));
}

TEST_F(mGraphicsPictureTest, MissingAndUndecodableResourcesFailTowardsTheCaller) {
  const PendingError missing = RaisedBy([] { mGraphics::LoadImageFromResource("14016_NoSuchIcon"); });
  EXPECT_EQ(missing.number, 326);
  // A passed-on failure carries the report, which begins with the description.
  EXPECT_EQ(missing.description.rfind("Error: Resource with identifier '14016_NoSuchIcon' not found", 0), 0u)
      << missing.description;

  // A resource that is no image: the decoder does not know its format.
  const PendingError notImage = RaisedBy([] { mGraphics::LoadImageFromResource("menus.xml"); });
  EXPECT_EQ(notImage.number, ERR_GENERAL);
  EXPECT_EQ(notImage.description.rfind("Error: GDI+ Error (Unknown Image Format) ", 0), 0u) << notImage.description;
  EXPECT_THAT(notImage.description, HasSubstr("Call Stack: mGraphics.LoadImageGDI()"));
  EXPECT_THAT(notImage.description, HasSubstr("lResult=13"));

  const PendingError damaged = RaisedBy([] { mGraphics::LoadImageGDI(std::string("\x89PNG\r\n\x1A\n", 8)); });
  EXPECT_EQ(damaged.number, ERR_GENERAL);
  EXPECT_EQ(damaged.description.rfind("Error: GDI+ Error (Invalid Parameter) ", 0), 0u) << damaged.description;
}

TEST_F(mGraphicsPictureTest, StatusTexts) {
  const std::pair<std::int32_t, const char*> cases[] = {
      {0, " (Unknown GDI+ Error)"},
      {1, " (Generic Error)"},
      {2, " (Invalid Parameter)"},
      {13, " (Unknown Image Format)"},
      {17, " (Unsupported Gdiplus Version)"},
      {21, " (Profile Not Found)"},
      {22, " (Unknown GDI+ Error)"},
      {-1, " (Unknown GDI+ Error)"},
  };
  for (const auto& [status, text] : cases) EXPECT_EQ(mGraphics::GdiPlusStatusText(status), text) << status;
}

}  // namespace
}  // namespace qy::test
