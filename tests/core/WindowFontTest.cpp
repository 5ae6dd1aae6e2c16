/*
 * Checks that GetWindowFont asks a window for its font and hands back face name and point size
 * through its reference arguments. A window that reports no font or does not answer gives false
 * silently, while a handle of 0 gives false and a log entry.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "core/mTools.h"
#include "platform/win/Windows.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

class WindowFontTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    FixLanguageFacts();
  }
  platform::Windows& W() { return machine->windows(); }
  // A font of 0 makes a window that reports no font of its own, as one using the system font does.
  platform::HWND Toolbar(platform::HFONT font, std::uint32_t pid = 0) {
    platform::WindowSpec spec;
    spec.className = "MsoCommandBar";
    spec.text = "Quillory";
    spec.font = font;
    spec.processId = pid;
    return W().CreateWindowEx(spec);
  }
  bool Logged() { return std::filesystem::exists(AppFolder() / "Error.log"); }
};

TEST_F(WindowFontTest, ReadsTheFaceNameAndPointSize) {
  platform::LOGFONTA lf;
  lf.lfHeight = -11;
  std::strcpy(lf.lfFaceName, "Tahoma");
  const platform::HWND bar = Toolbar(W().CreateFontIndirect(lf), 5150);
  std::string sFontName;
  float sngFontSize = 0;
  EXPECT_TRUE(mTools::GetWindowFont(bar, sFontName, sngFontSize, "mTest.Font"));
  EXPECT_EQ(sFontName, "Tahoma");
  // The height of 11 pixels at 96 dpi gives 11 * 72 / 96 = 8.25 points.
  EXPECT_FLOAT_EQ(sngFontSize, 8.25f);
  EXPECT_FALSE(Logged());
}

TEST_F(WindowFontTest, SilentWhenTheWindowDoesNotAnswerOrUsesTheSystemFont) {
  std::string sFontName;
  float sngFontSize = 0;
  const platform::HWND systemFont = Toolbar(0);
  EXPECT_FALSE(mTools::GetWindowFont(systemFont, sFontName, sngFontSize, "mTest.Font"));

  platform::LOGFONTA lf;
  lf.lfHeight = -12;
  std::strcpy(lf.lfFaceName, "Segoe UI");
  const platform::HWND hung = Toolbar(W().CreateFontIndirect(lf), 5150);
  W().SetHung(hung, true);
  // The wait runs on the machine's clock, so it can be measured exactly.
  const std::uint64_t before = machine->clock().TickCount();
  EXPECT_FALSE(mTools::GetWindowFont(hung, sFontName, sngFontSize, "mTest.Font"));
  EXPECT_EQ(machine->clock().TickCount() - before, 1000u);  // the whole time-out
  EXPECT_FALSE(Logged());

  // This call comes after the check for an absent log because it does write an entry.
  EXPECT_FALSE(mTools::GetWindowFont(0, sFontName, sngFontSize, "mTest.Font"));
  EXPECT_THAT(ReadAnsi(AppFolder() / "Error.log"), HasSubstr("The font window handle is 0"));
}

}  // namespace
}  // namespace qy::test
