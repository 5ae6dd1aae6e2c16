#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Machine.h"
#include "platform/System.h"
#include "tests/platform/TempFolder.h"

namespace qy::platform {
namespace {

TEST(SystemTest, AnswersComeFromTheMachineConfig) {
  auto machine = Machine::InMemory();
  MachineConfig config = machine->config();
  config.computerName = "OFFICE-PC";
  config.version = {10, 0, 19045, VER_PLATFORM_WIN32_NT, ""};
  config.uiLanguage = 1031;
  config.timeZone = {-60, 0, -60};
  config.timeZoneId = TIME_ZONE_ID_DAYLIGHT;
  config.screenLogPixelsX = 144;
  config.regional.shortDate = "dd.MM.yyyy";
  config.regional.decimalSeparator = ",";
  config.regional.listSeparator = ";";
  machine->SetConfig(config);

  System& sys = machine->system();
  std::string name;
  ASSERT_TRUE(sys.GetComputerName(name));
  EXPECT_EQ(name, "OFFICE-PC");
  OsVersionInfo version;
  ASSERT_TRUE(sys.GetVersionEx(version));
  EXPECT_EQ(version.majorVersion, 10u);
  EXPECT_EQ(version.buildNumber, 19045u);
  EXPECT_STREQ(version.szCSDVersion, "");
  EXPECT_EQ(sys.GetSystemDefaultUILanguage(), 1031);
  TimeZoneInformation tzi{5, 5, 5};
  EXPECT_EQ(sys.GetTimeZoneInformation(tzi), TIME_ZONE_ID_DAYLIGHT);
  EXPECT_EQ(tzi.standardBias, 0);
  EXPECT_EQ(tzi.bias, -60);
  EXPECT_EQ(tzi.daylightBias, -60);
  EXPECT_EQ(sys.ScreenLogPixelsX(), 144);
  EXPECT_EQ(sys.Regional().shortDate, "dd.MM.yyyy");
  EXPECT_EQ(sys.Regional().decimalSeparator, ",");
  EXPECT_EQ(sys.Regional().listSeparator, ";");
}

TEST(SystemTest, FormatMessageKnowsTheCommonCodes) {
  auto machine = Machine::InMemory();
  System& sys = machine->system();
  const std::vector<std::pair<std::uint32_t, std::string>> cases = {
      {0, "The operation completed successfully.\r\n"},
      {2, "The system cannot find the file specified.\r\n"},
      {3, "The system cannot find the path specified.\r\n"},
      {5, "Access is denied.\r\n"},
      {6, "The handle is invalid.\r\n"},
      {13, "The data is invalid.\r\n"},
      {32, "The process cannot access the file because it is being used by another process.\r\n"},
      {87, "The parameter is incorrect.\r\n"},
      {203, "The system could not find the environment option that was entered.\r\n"},
      {234, "More data is available.\r\n"},
      {259, "No more data is available.\r\n"},
      {1018, "Illegal operation attempted on a registry key that has been marked for deletion.\r\n"},
      {1020, "Cannot create a symbolic link in a registry key that already has subkeys or values.\r\n"},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(sys.FormatMessage(code), text) << code;
  EXPECT_EQ(sys.FormatMessage(987654), "");
}

TEST(SystemTest, LastErrorBelongsToOneMachine) {
  auto a = Machine::InMemory();
  auto b = Machine::InMemory();
  a->system().SetLastError(5);
  b->system().SetLastError(87);
  EXPECT_EQ(a->system().GetLastError(), 5u);
  EXPECT_EQ(b->system().GetLastError(), 87u);
}

struct Expansion {
  const char* source;
  const char* expected;
};

TEST(SystemTest, ExpandEnvironmentStringsReplacesOnlyKnownVariables) {
  auto machine = Machine::InMemory();
  System& sys = machine->system();
  sys.SetEnvironmentVariable("Dir", "C:\\Data");
  sys.SetEnvironmentVariable("Empty", "");
  const Expansion cases[] = {
      {"", ""},
      {"no variables", "no variables"},
      {"%Dir%\\file.txt", "C:\\Data\\file.txt"},
      {"%DIR%|%dir%", "C:\\Data|C:\\Data"},
      {"%Unknown%\\x", "%Unknown%\\x"},
      {"%Unknown%Dir%", "%Unknown%Dir%"},  // the closing '%' is not reused
      {"%Empty%", "%Empty%"},
      {"100%", "100%"},
      {"50% of %Dir%", "50% of %Dir%"},  // "% of " is taken as a name
      {"%%Dir%", "%%Dir%"},
      {"a%Dir%b%Dir%c",
       "aC:\\Datab"
       "C:\\Datac"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    char buffer[128];
    std::memset(buffer, 'x', sizeof buffer);
    const std::uint32_t needed = sys.ExpandEnvironmentStrings(c.source, buffer, sizeof buffer);
    EXPECT_EQ(needed, std::strlen(c.expected) + 1);
    EXPECT_STREQ(buffer, c.expected);
  }
}

TEST(SystemTest, ExpandEnvironmentStringsCopiesOnlyIntoABufferLargeEnough) {
  auto machine = Machine::InMemory();
  System& sys = machine->system();
  sys.SetEnvironmentVariable("NAME", "value");
  const std::string source = "<%NAME%>";  // "<value>" and NUL: 8
  EXPECT_EQ(sys.ExpandEnvironmentStrings(source, nullptr, 0), 8u);

  char buffer[16];
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(sys.ExpandEnvironmentStrings(source, buffer, 7), 8u);
  EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(16, 'x'));

  EXPECT_EQ(sys.ExpandEnvironmentStrings(source, buffer, 8), 8u);
  EXPECT_EQ(std::string(buffer, 9), std::string("<value>\0x", 9));
}

TEST(SystemTest, EnvironmentNamesIgnoreCaseAndChangesStayInTheProcess) {
  auto machine = Machine::InMemory();
  System& sys = machine->system();
  sys.SetEnvironmentVariable("QyHome", "one");
  sys.SetEnvironmentVariable("QYHOME", "two");
  EXPECT_EQ(sys.GetEnvironmentVariable("qyhome"), "two");

  sys.SetLastError(0);
  EXPECT_EQ(sys.GetEnvironmentVariable("NotSet"), "");
  EXPECT_EQ(sys.GetLastError(), static_cast<std::uint32_t>(ERROR_ENVVAR_NOT_FOUND));

  sys.SetEnvironmentVariable("qyHome", "");  // removes it
  sys.SetLastError(0);
  EXPECT_EQ(sys.GetEnvironmentVariable("QyHome"), "");
  EXPECT_EQ(sys.GetLastError(), static_cast<std::uint32_t>(ERROR_ENVVAR_NOT_FOUND));

  // Not part of the configuration, and gone when the configuration is set.
  sys.SetEnvironmentVariable("Session", "1");
  EXPECT_EQ(machine->config().environment.count("Session"), 0u);
  machine->SetConfig(machine->config());
  EXPECT_EQ(sys.GetEnvironmentVariable("Session"), "");
  EXPECT_NE(sys.GetEnvironmentVariable("TEMP"), "");
}

TEST(SystemTest, InMemoryMachinesHaveAFakeUserProfile) {
  auto machine = Machine::InMemory();
  System& sys = machine->system();
  EXPECT_EQ(sys.GetEnvironmentVariable("TEMP"), "/nonexistent/Users/User/AppData/Local/Temp");
  EXPECT_EQ(sys.GetEnvironmentVariable("TMP"), sys.GetEnvironmentVariable("TEMP"));
  EXPECT_EQ(sys.GetEnvironmentVariable("USERPROFILE"), "/nonexistent/Users/User");
  EXPECT_EQ(sys.GetEnvironmentVariable("APPDATA"), "/nonexistent/Users/User/AppData/Roaming");
  EXPECT_EQ(sys.GetEnvironmentVariable("LOCALAPPDATA"), "/nonexistent/Users/User/AppData/Local");
  EXPECT_EQ(sys.GetEnvironmentVariable("COMPUTERNAME"), "QYTESTPC");
  EXPECT_FALSE(std::filesystem::exists("/nonexistent"));
}

TEST(SystemTest, FolderMachinesKeepTheUserProfileInTheirFolder) {
  testing::TempFolder folder;
  auto machine = Machine::Open(folder.path());
  System& sys = machine->system();
  const std::filesystem::path temp = sys.GetEnvironmentVariable("TEMP");
  EXPECT_EQ(temp, folder.path() / "Users" / "User" / "AppData" / "Local" / "Temp");
  EXPECT_TRUE(std::filesystem::is_directory(temp));
  EXPECT_EQ(sys.GetEnvironmentVariable("TMP"), temp.string());
  EXPECT_EQ(std::filesystem::path(sys.GetEnvironmentVariable("APPDATA")),
            folder.path() / "Users" / "User" / "AppData" / "Roaming");
  EXPECT_EQ(std::filesystem::path(sys.GetEnvironmentVariable("USERPROFILE")), folder.path() / "Users" / "User");
}

}  // namespace
}  // namespace qy::platform
