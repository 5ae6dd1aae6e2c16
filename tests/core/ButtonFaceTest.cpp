#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/HuntERR31.h"
#include "core/mGraphics.h"
#include "platform/Clipboard.h"
#include "platform/Pictures.h"
#include "platform/office/CommandBars.h"
#include "platform/win/Windows.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

constexpr std::uint32_t kMagenta = 0xFF00FF;  // the OLE colour &HFF00FF
constexpr std::uint32_t kMagentaPixel = 0xFFFF00FF;
constexpr std::uint32_t kBluePixel = 0xFF0000FF;

class ButtonFaceTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    FixLanguageFacts();
  }
  platform::Clipboard& Clip() { return machine->clipboard(); }
  std::uint32_t Face() { return Clip().RegisterClipboardFormat("Toolbar Button Face"); }
  std::uint32_t Mask() { return Clip().RegisterClipboardFormat("Toolbar Button Mask"); }

  // A 16 x 16 face: blue, with a magenta see-through border.
  static office::PicturePtr Picture(std::int32_t width = 16, std::int32_t height = 16, bool border = true) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, kBluePixel);
    for (std::int32_t y = 0; y < height; ++y) {
      for (std::int32_t x = 0; x < width; ++x) {
        if (border && (x == 0 || y == 0 || x == width - 1 || y == height - 1))
          pixels[static_cast<std::size_t>(y) * width + x] = kMagentaPixel;
      }
    }
    return platform::CreateBitmapPicture(width, height, std::move(pixels), "Face");
  }
  // The description the failure of CopyBitmapAsButtonFace raised.
  std::string Failure(const office::PicturePtr& picture) {
    try {
      mGraphics::CopyBitmapAsButtonFace(picture, kMagenta);
    } catch (const PendingError& e) {
      EXPECT_EQ(e.number, ERR_GENERAL);
      std::string description = HuntERR31::ReportDescription();
      HuntERR31::ClearPending();
      return description;
    }
    return "(no failure)";
  }
};

TEST_F(ButtonFaceTest, TheFaceItsCopyAndItsMaskGoOnTheClipboard) {
  const office::PicturePtr face = Picture();
  mGraphics::CopyBitmapAsButtonFace(face, kMagenta);
  ASSERT_TRUE(Clip().Peek(platform::CF_DIB));
  EXPECT_EQ(Clip().Peek(Face()), Clip().Peek(platform::CF_DIB));
  EXPECT_EQ(*Clip().Peek(platform::CF_DIB), platform::PictureToDib(*face, 32));

  const std::string mask = *Clip().Peek(Mask());
  // Rows of 4 bytes: 64 bytes of bits behind the header and colour table,
  // and two spare bytes.
  ASSERT_EQ(mask.size(), 114u);
  EXPECT_EQ(mask.substr(0, 112), platform::MaskDib(*face, 0xFF00FF));
  EXPECT_EQ(mask.substr(112), std::string(2, '\0'));

  const office::PicturePtr maskPicture = platform::DibToPicture(mask.substr(0, 112));
  EXPECT_EQ(maskPicture->pixels[0] & 0xFFFFFF, 0xFFFFFFu);  // border: see-through
  EXPECT_EQ(maskPicture->pixels[17] & 0xFFFFFF, 0u);        // inside: black
  EXPECT_FALSE(Clip().IsOpen());
}

TEST_F(ButtonFaceTest, ABitmapWithoutTheMaskColourHasAnAllBlackMask) {
  mGraphics::CopyBitmapAsButtonFace(Picture(16, 16, false), kMagenta);
  const office::PicturePtr mask = platform::DibToPicture(Clip().Peek(Mask())->substr(0, 112));
  for (std::uint32_t p : mask->pixels) EXPECT_EQ(p & 0xFFFFFF, 0u);
}

TEST_F(ButtonFaceTest, PasteFaceTakesWhatWasPut) {
  auto system = office::CommandBarSystem::Create(11);
  system->SetClipboardReader([this]() -> std::optional<office::ClipboardFace> {
    auto face = platform::ReadButtonFace(Clip());
    if (!face) return std::nullopt;
    return office::ClipboardFace{face->face, face->mask};
  });
  auto bars = office::CommandBars::Create(system);
  auto bar = bars->Add(std::string("Quillory"), office::msoBarTop, false, true);
  auto button = std::static_pointer_cast<office::CommandBarButton>(bar->Controls()->Add(office::msoControlButton));

  mGraphics::CopyBitmapAsButtonFace(Picture(), kMagenta);
  button->PasteFace();
  ASSERT_TRUE(button->Picture());
  ASSERT_TRUE(button->Mask());
  EXPECT_EQ(button->Picture()->pixels[17], kBluePixel);
  EXPECT_EQ(button->Mask()->pixels[0] & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(ButtonFaceTest, PicturesThatAreNoBitmapsFailAndPutNothing) {
  auto icon = std::make_shared<office::Picture>(*Picture());
  icon->type = office::PICTYPE_ICON;
  auto noHandle = std::make_shared<office::Picture>(*Picture());
  noHandle->handle = 0;
  EXPECT_EQ(Failure(nullptr), "The picture was nothing");
  EXPECT_EQ(Failure(icon), "Invalid picture type");
  EXPECT_EQ(Failure(noHandle), "The picture did not have a handle");
  EXPECT_EQ(Clip().CountClipboardFormats(), 0);
}

TEST_F(ButtonFaceTest, AnOversizedBitmapGetsNoMask) {
  mGraphics::CopyBitmapAsButtonFace(Picture(30001, 1, false), kMagenta);
  EXPECT_TRUE(Clip().Peek(platform::CF_DIB));
  EXPECT_FALSE(Clip().Peek(Face()));
  EXPECT_FALSE(Clip().Peek(Mask()));
}

TEST_F(ButtonFaceTest, AClipboardThatCannotBeOpenedForTheMaskKeepsOnlyTheFace) {
  Clip().OpenClipboard(0);
  Clip().SetClipboardData(platform::CF_DIB, platform::PictureToDib(*Picture(), 32));
  Clip().CloseClipboard();
  office::PicturePtr mask;
  mGraphics::CreateButtonMask(Picture(), 0xFF00FF, 0, 0, mask);
  ASSERT_TRUE(mask);
  Clip().HoldByOtherProgram(true);
  mGraphics::CopyButtonMaskToClipboard(mask, 0);
  Clip().HoldByOtherProgram(false);
  EXPECT_TRUE(Clip().Peek(platform::CF_DIB));
  EXPECT_FALSE(Clip().Peek(Face()));
  EXPECT_FALSE(Clip().Peek(Mask()));

  // Without a face on the clipboard the mask still goes there.
  Clip().OpenClipboard(0);
  Clip().EmptyClipboard();
  Clip().CloseClipboard();
  mGraphics::CopyButtonMaskToClipboard(mask, 0);
  EXPECT_FALSE(Clip().Peek(Face()));
  EXPECT_TRUE(Clip().Peek(Mask()));
}

class IconSizeTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    FixLanguageFacts();
  }
  void Screen(int dpi, int iconSize) {
    auto cfg = machine->config();
    cfg.screenLogPixelsX = cfg.screenLogPixelsY = dpi;
    cfg.iconSize = iconSize;
    machine->SetConfig(cfg);
  }
};

TEST_F(IconSizeTest, SizesFollowTheSystemIconAndTheScreen) {
  struct Case {
    int dpi;
    int iconWidth;
    std::int32_t small, large, form, percent;
  };
  const Case cases[] = {
      {96, 32, 16, 32, 32, 100}, {120, 40, 20, 40, 40, 125}, {144, 48, 24, 48, 48, 150}, {192, 64, 32, 64, 48, 200},
      {96, 36, 16, 32, 32, 100}, {240, 80, 32, 64, 64, 250}, {108, 32, 16, 32, 32, 112},  // 112.5 percent: halves go to
                                                                                          // the even number
  };
  for (const Case& c : cases) {
    Screen(c.dpi, c.iconWidth);
    EXPECT_EQ(mGraphics::IconSizeSmall(), c.small) << c.dpi << "/" << c.iconWidth;
    EXPECT_EQ(mGraphics::IconSizeLarge(), c.large) << c.dpi << "/" << c.iconWidth;
    EXPECT_EQ(mGraphics::FormIconSize(), c.form) << c.dpi;
    EXPECT_EQ(mGraphics::ScreenDPI(), c.percent) << c.dpi;
  }
  EXPECT_FALSE(std::filesystem::exists(AppFolder() / "Error.log"));
}

TEST_F(IconSizeTest, AMetricOfZeroIsLoggedAndGivesTheDefaults) {
  Screen(96, 0);
  EXPECT_EQ(mGraphics::IconSizeSmall(), 16);
  EXPECT_EQ(mGraphics::IconSizeLarge(), 32);
  EXPECT_THAT(ReadAnsi(AppFolder() / "Error.log"), HasSubstr("GetSystemMetrics returned 0"));
}

}  // namespace
}  // namespace qy::test
