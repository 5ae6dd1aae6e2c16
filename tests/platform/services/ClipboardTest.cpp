#include <gtest/gtest.h>

#include "platform/Clipboard.h"
#include "platform/Machine.h"
#include "platform/Pictures.h"
#include "platform/office/CommandBars.h"

namespace qy::platform::testing {
namespace {

class ClipboardTest : public ::testing::Test {
protected:
  Clipboard& clip() { return machine->clipboard(); }
  std::uint32_t LastError() { return machine->system().GetLastError(); }
  std::vector<std::uint32_t> Formats() {
    std::vector<std::uint32_t> out;
    for (std::uint32_t f = clip().EnumClipboardFormats(0); f; f = clip().EnumClipboardFormats(f)) out.push_back(f);
    return out;
  }
  std::unique_ptr<Machine> machine = Machine::InMemory();
};

TEST_F(ClipboardTest, CallsThatNeedTheClipboardOpenFailWithoutIt) {
  EXPECT_FALSE(clip().SetClipboardData(CF_TEXT, std::string("x\0", 2)));
  EXPECT_EQ(LastError(), static_cast<std::uint32_t>(ERROR_CLIPBOARD_NOT_OPEN));
  EXPECT_FALSE(clip().EmptyClipboard());
  EXPECT_FALSE(clip().GetClipboardData(CF_TEXT));
  EXPECT_EQ(clip().EnumClipboardFormats(0), 0u);
  EXPECT_EQ(LastError(), static_cast<std::uint32_t>(ERROR_CLIPBOARD_NOT_OPEN));
  EXPECT_FALSE(clip().CloseClipboard());

  // Another window, or another program, holding it open keeps it closed to us.
  ASSERT_TRUE(clip().OpenClipboard(0x100));
  EXPECT_TRUE(clip().OpenClipboard(0x100));
  EXPECT_FALSE(clip().OpenClipboard(0x200));
  EXPECT_EQ(LastError(), static_cast<std::uint32_t>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(clip().GetOpenClipboardWindow(), 0x100u);
  ASSERT_TRUE(clip().CloseClipboard());
  clip().HoldByOtherProgram(true);
  EXPECT_FALSE(clip().OpenClipboard(0));
  clip().HoldByOtherProgram(false);
  EXPECT_TRUE(clip().OpenClipboard(0));
}

TEST_F(ClipboardTest, TextFormatsStandInForEachOther) {
  ASSERT_TRUE(clip().OpenClipboard(0x100));
  ASSERT_TRUE(clip().EmptyClipboard());
  EXPECT_EQ(clip().GetClipboardOwner(), 0x100u);
  ASSERT_TRUE(clip().SetClipboardData(CF_TEXT, std::string("Caf\xE9\0", 5)));
  EXPECT_EQ(Formats(), (std::vector<std::uint32_t>{CF_TEXT, CF_UNICODETEXT}));
  EXPECT_EQ(*clip().GetClipboardData(CF_UNICODETEXT), std::string("C\0a\0f\0\xE9\0\0\0", 10));

  ASSERT_TRUE(clip().EmptyClipboard());
  // "€" and "ж": the first is in the ANSI code page, the second is not.
  ASSERT_TRUE(clip().SetClipboardData(CF_UNICODETEXT, std::string("\xAC\x20\x36\x04\0\0", 6)));
  EXPECT_EQ(*clip().GetClipboardData(CF_TEXT), std::string("\x80?\0", 3));
  EXPECT_FALSE(clip().GetClipboardData(CF_DIB));
  EXPECT_EQ(clip().CountClipboardFormats(), 2);
  ASSERT_TRUE(clip().CloseClipboard());
  EXPECT_TRUE(clip().IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_FALSE(clip().IsClipboardFormatAvailable(CF_BITMAP));
}

TEST_F(ClipboardTest, RegisteredFormatsRoundTripTheirBytes) {
  const std::uint32_t face = clip().RegisterClipboardFormat("Toolbar Button Face");
  const std::uint32_t mask = clip().RegisterClipboardFormat("Toolbar Button Mask");
  EXPECT_GE(face, kFirstRegisteredFormat);
  EXPECT_NE(face, mask);
  EXPECT_EQ(clip().RegisterClipboardFormat("TOOLBAR BUTTON FACE"), face);
  EXPECT_EQ(clip().GetClipboardFormatName(mask), "Toolbar Button Mask");
  EXPECT_EQ(clip().GetClipboardFormatName(CF_TEXT), "");
  EXPECT_EQ(clip().RegisterClipboardFormat(""), 0u);
  EXPECT_EQ(LastError(), static_cast<std::uint32_t>(ERROR_INVALID_PARAMETER));

  const std::string block("\0\1\2\0\xFF", 5);
  ASSERT_TRUE(clip().OpenClipboard(0));
  ASSERT_TRUE(clip().EmptyClipboard());
  ASSERT_TRUE(clip().SetClipboardData(CF_DIB, "dib"));
  ASSERT_TRUE(clip().SetClipboardData(face, block));
  ASSERT_TRUE(clip().SetClipboardData(mask, "m"));
  ASSERT_TRUE(clip().SetClipboardData(face, block + "!"));  // replaces, keeps its place
  EXPECT_FALSE(clip().SetClipboardData(0, "x"));
  EXPECT_EQ(Formats(), (std::vector<std::uint32_t>{CF_DIB, face, mask, CF_BITMAP}));
  EXPECT_EQ(*clip().GetClipboardData(face), block + "!");
  EXPECT_EQ(*clip().GetClipboardData(CF_BITMAP), "dib");
  const std::uint32_t before = clip().GetClipboardSequenceNumber();
  ASSERT_TRUE(clip().EmptyClipboard());
  EXPECT_GT(clip().GetClipboardSequenceNumber(), before);
  EXPECT_TRUE(Formats().empty());
  EXPECT_TRUE(clip().CloseClipboard());
}

// A 2 x 2 face: magenta on the diagonal.
office::PicturePtr Face() {
  return CreateBitmapPicture(2, 2, {0xFFFF00FF, 0xFF102030, 0xFF405060, 0xFFFF00FF});
}

TEST_F(ClipboardTest, ButtonFaceReaderTakesTheFaceAndMaskFormats) {
  EXPECT_FALSE(ReadButtonFace(clip()));
  const auto face = Face();
  ASSERT_TRUE(clip().OpenClipboard(0));
  ASSERT_TRUE(clip().EmptyClipboard());
  ASSERT_TRUE(clip().SetClipboardData(CF_DIB, PictureToDib(*face, 24)));
  ASSERT_TRUE(clip().CloseClipboard());

  // Only the device-independent bitmap: the face, no mask.
  auto read = ReadButtonFace(clip());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->face->pixels, face->pixels);
  EXPECT_FALSE(read->mask);

  ASSERT_TRUE(clip().OpenClipboard(0));
  ASSERT_TRUE(clip().SetClipboardData(clip().RegisterClipboardFormat("Toolbar Button Face"), PictureToDib(*face, 24)));
  ASSERT_TRUE(clip().SetClipboardData(clip().RegisterClipboardFormat("Toolbar Button Mask"),
                                      MaskDib(*face, 0xFF00FF) + std::string(2, '\0')));
  ASSERT_TRUE(clip().CloseClipboard());

  // Office's PasteFace reads it through the command-bar system's reader.
  auto system = office::CommandBarSystem::Create(11);
  Clipboard& clipboard = clip();
  system->SetClipboardReader([&clipboard]() -> std::optional<office::ClipboardFace> {
    auto f = ReadButtonFace(clipboard);
    if (!f) return std::nullopt;
    return office::ClipboardFace{f->face, f->mask};
  });
  const auto pasted = system->ReadClipboardFace();
  ASSERT_TRUE(pasted);
  EXPECT_EQ(pasted->face->pixels, face->pixels);
  ASSERT_TRUE(pasted->mask);
  EXPECT_EQ(pasted->mask->pixels, (std::vector<std::uint32_t>{0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFFFFFFFF}));

  // A block that is no bitmap is no face.
  ASSERT_TRUE(clip().OpenClipboard(0));
  ASSERT_TRUE(clip().EmptyClipboard());
  ASSERT_TRUE(clip().SetClipboardData(CF_DIB, "not a bitmap"));
  ASSERT_TRUE(clip().CloseClipboard());
  EXPECT_FALSE(ReadButtonFace(clip()));
}

}  // namespace
}  // namespace qy::platform::testing
