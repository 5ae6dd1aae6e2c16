#include <gtest/gtest.h>

#include <cstring>

#include "platform/Fonts.h"
#include "platform/Machine.h"
#include "platform/win/Windows.h"

namespace qy::platform::testing {
namespace {

TEST(MessageFontTest, FollowsTheWindowsVersionAndTheScreensDotsPerInch) {
  struct Case {
    std::uint32_t major, minor;
    int dpi;
    const char* face;
    float points;
    std::int32_t height;
  };
  const Case cases[] = {
      {6, 1, 96, "Segoe UI", 9, -12}, {6, 0, 120, "Segoe UI", 9, -15}, {10, 0, 144, "Segoe UI", 9, -18},
      {5, 1, 96, "Tahoma", 8, -11},   {5, 1, 120, "Tahoma", 8, -13},
  };
  auto machine = Machine::InMemory();
  for (const Case& c : cases) {
    MachineConfig config = machine->config();
    config.version.majorVersion = c.major;
    config.version.minorVersion = c.minor;
    config.screenLogPixelsX = config.screenLogPixelsY = c.dpi;
    machine->SetConfig(config);
    EXPECT_EQ(MessageFontFace(config).name, c.face);
    EXPECT_EQ(MessageFontFace(config).points, c.points);

    // As the add-in asks Windows for it.
    NONCLIENTMETRICSA metrics;
    metrics.cbSize = kNonClientMetricsSizeXP;
    ASSERT_TRUE(machine->windows().SystemParametersInfo(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0));
    EXPECT_STREQ(metrics.lfMessageFont.lfFaceName, c.face) << c.major << "." << c.minor;
    EXPECT_EQ(metrics.lfMessageFont.lfHeight, c.height) << c.dpi;
    EXPECT_EQ(metrics.lfStatusFont.lfHeight, c.height);
    EXPECT_EQ(metrics.iPaddedBorderWidth, 0);  // not part of the older record
  }
}

TEST(MessageFontTest, TheRecordSizeMustSuitTheWindowsVersion) {
  auto machine = Machine::InMemory();
  NONCLIENTMETRICSA metrics;
  metrics.cbSize = sizeof metrics;
  ASSERT_TRUE(machine->windows().SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
  EXPECT_EQ(metrics.iPaddedBorderWidth, 4);
  EXPECT_EQ(metrics.lfMessageFont.lfWeight, FW_NORMAL);

  MachineConfig xp = machine->config();
  xp.version.majorVersion = 5;
  machine->SetConfig(xp);
  metrics.cbSize = sizeof metrics;
  EXPECT_FALSE(machine->windows().SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
  EXPECT_EQ(machine->system().GetLastError(), static_cast<std::uint32_t>(ERROR_INVALID_PARAMETER));
  metrics.cbSize = 100;
  EXPECT_FALSE(machine->windows().SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 100, &metrics, 0));
  EXPECT_FALSE(machine->windows().SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 0, nullptr, 0));
}

}  // namespace
}  // namespace qy::platform::testing
