#include <gtest/gtest.h>

#include <string>

#include "platform/Machine.h"
#include "tests/platform/TempFolder.h"

namespace qy::platform {
namespace {

namespace fs = std::filesystem;

MachineConfig CustomConfig(MachineConfig config) {
  config.computerName = "DIALOG-HOST";
  config.version = {5, 1, 2600, VER_PLATFORM_WIN32_NT, "Service Pack 3"};
  config.uiLanguage = 1036;
  config.timeZone = {-60, 0, -60};
  config.timeZoneId = TIME_ZONE_ID_STANDARD;
  config.screenLogPixelsX = 120;
  config.regional = {"dd/MM/yyyy", "HH:mm:ss", "/", ",", "", "", ";"};
  config.environment["QY_MODE"] = "x=y; %TEMP%";
  config.environment.erase("TMP");
  return config;
}

void ExpectSameConfig(const MachineConfig& a, const MachineConfig& b) {
  EXPECT_EQ(a.computerName, b.computerName);
  EXPECT_EQ(a.version.majorVersion, b.version.majorVersion);
  EXPECT_EQ(a.version.minorVersion, b.version.minorVersion);
  EXPECT_EQ(a.version.buildNumber, b.version.buildNumber);
  EXPECT_EQ(a.version.platformId, b.version.platformId);
  EXPECT_STREQ(a.version.szCSDVersion, b.version.szCSDVersion);
  EXPECT_EQ(a.uiLanguage, b.uiLanguage);
  EXPECT_EQ(a.timeZone.bias, b.timeZone.bias);
  EXPECT_EQ(a.timeZone.standardBias, b.timeZone.standardBias);
  EXPECT_EQ(a.timeZone.daylightBias, b.timeZone.daylightBias);
  EXPECT_EQ(a.timeZoneId, b.timeZoneId);
  EXPECT_EQ(a.screenLogPixelsX, b.screenLogPixelsX);
  EXPECT_EQ(a.regional.shortDate, b.regional.shortDate);
  EXPECT_EQ(a.regional.longTime, b.regional.longTime);
  EXPECT_EQ(a.regional.dateSeparator, b.regional.dateSeparator);
  EXPECT_EQ(a.regional.decimalSeparator, b.regional.decimalSeparator);
  EXPECT_EQ(a.regional.am, b.regional.am);
  EXPECT_EQ(a.regional.pm, b.regional.pm);
  EXPECT_EQ(a.regional.listSeparator, b.regional.listSeparator);
  EXPECT_EQ(a.environment, b.environment);
}

TEST(MachineTest, ConfigIsKeptInTheFolder) {
  testing::TempFolder folder;
  MachineConfig saved;
  {
    auto machine = Machine::Open(folder.path());
    machine->SetConfig(CustomConfig(machine->config()));
    saved = machine->config();
    EXPECT_EQ(saved.environment.at("COMPUTERNAME"), "DIALOG-HOST");

    // A second process opening the folder now sees it.
    auto other = Machine::Open(folder.path() / "");
    ExpectSameConfig(other->config(), saved);
  }
  auto reopened = Machine::Open(folder.path());
  ExpectSameConfig(reopened->config(), saved);
  std::string name;
  reopened->system().GetComputerName(name);
  EXPECT_EQ(name, "DIALOG-HOST");
  EXPECT_EQ(reopened->system().GetEnvironmentVariable("qy_mode"), "x=y; %TEMP%");
  EXPECT_EQ(reopened->system().GetEnvironmentVariable("TMP"), "");
}

TEST(MachineTest, FirstOpenStartsFromTheDefaults) {
  testing::TempFolder folder;
  auto machine = Machine::Open(folder.path() / "new" / "machine");
  ExpectSameConfig(machine->config(), [&] {
    MachineConfig expected;
    expected.environment = machine->config().environment;
    return expected;
  }());
  EXPECT_EQ(machine->folder(), folder.path() / "new" / "machine");
  EXPECT_EQ(machine->config().environment.size(), 6u);  // TEMP TMP USERPROFILE APPDATA LOCALAPPDATA COMPUTERNAME
  EXPECT_TRUE(fs::exists(machine->folder() / "registry.db"));
}

TEST(MachineTest, ComputerNameVariableFollowsANewComputerName) {
  auto machine = Machine::InMemory();
  MachineConfig config = machine->config();
  config.computerName = "RENAMED";
  machine->SetConfig(config);
  EXPECT_EQ(machine->system().GetEnvironmentVariable("COMPUTERNAME"), "RENAMED");
  EXPECT_EQ(machine->config().environment.at("COMPUTERNAME"), "RENAMED");

  config = machine->config();
  config.computerName = "AGAIN";
  config.environment["COMPUTERNAME"] = "CHOSEN";  // set apart on purpose
  machine->SetConfig(config);
  EXPECT_EQ(machine->system().GetEnvironmentVariable("COMPUTERNAME"), "CHOSEN");
}

TEST(MachineTest, InMemoryConfigChangesStayWithTheMachine) {
  auto machine = Machine::InMemory();
  EXPECT_TRUE(machine->folder().empty());
  MachineConfig config = machine->config();
  config.uiLanguage = 1041;
  machine->SetConfig(config);
  EXPECT_EQ(machine->system().GetSystemDefaultUILanguage(), 1041);
  EXPECT_EQ(Machine::InMemory()->config().uiLanguage, 1033);
}

}  // namespace
}  // namespace qy::platform
