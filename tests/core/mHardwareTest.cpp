// Windows language id, language names and the Windows version code.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/mHardware.h"
#include "platform/ComError.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

// Each setter copies the machine's whole config, changes one field and sets the copy back, so a
// test can switch language or version midway without losing the other settings.
class mHardwareTest : public CoreTest {
protected:
  void SetLanguage(std::uint16_t id) {
    auto c = machine->config();
    c.uiLanguage = id;
    machine->SetConfig(c);
  }
  // The platform id defaults to the NT family; cases for the 4.x Windows line have to pass
  // VER_PLATFORM_WIN32_WINDOWS themselves. The last field of the version is set to an empty text.
  void SetVersion(std::uint32_t major, std::uint32_t minor, std::uint32_t build,
                  std::uint32_t platformId = platform::VER_PLATFORM_WIN32_NT) {
    auto c = machine->config();
    c.version = {major, minor, build, platformId, ""};
    machine->SetConfig(c);
  }
  std::string Log() { return ReadAnsi(AppFolder() / "Error.log"); }
};

// The id is the decimal text of an unsigned 16-bit value: 0x0414 gives "1044", and 0xE40C gives
// "58380", where a signed reading would give -7156. An id without a table row, such as 1147, is
// still returned as it is, and just its name becomes "Undefined".
TEST_F(mHardwareTest, LanguageIdAndName) {
  struct Case {
    std::uint16_t ui;
    const char* id;
    const char* name;
  } cases[] = {
      {1033, "1033", "English - United States"},
      {3079, "3079", "German - Austria"},
      {1031, "1031", "German - Germany"},
      {4, "4", "Chinese (Simplified)– China"},
      {0x0414, "1044", "Norwegian (Bokmål)"},
      {0xE40C, "58380", "French - North Africa"},  // unsigned: the top bit set stays positive
      {1147, "1147", "Undefined"},
      {1169, "1169", "Undefined"},
  };
  // The text returned by the first call is fed to the second, so the two functions must agree on
  // the form of the id.
  for (const Case& c : cases) {
    SetLanguage(c.ui);
    const std::string id = mHardware::GetOSLanguageID();
    EXPECT_EQ(id, c.id);
    EXPECT_EQ(mHardware::LanguageName(id), c.name) << id;
  }
  // Nothing is cached here.
  SetLanguage(2057);
  EXPECT_EQ(mHardware::GetOSLanguageID(), "2057");
}

// The lookup compares characters, not numbers: "0x0409" and "01033" both stand for 1033, yet
// neither is found. Language names are not accepted as ids either.
TEST_F(mHardwareTest, LanguageNameComparesTheTextExactly) {
  for (const char* id : {"01033", " 1033", "1033 ", "0x0409", "", "English - United States", "Undefined"})
    EXPECT_EQ(mHardware::LanguageName(id), "Undefined") << "'" << id << "'";
  // Short ids have rows of their own. "1" is also the beginning of "1033", so a prefix match would
  // make this answer ambiguous.
  EXPECT_EQ(mHardware::LanguageName("1"), "Arabic");
  EXPECT_EQ(mHardware::LanguageName("9"), "English");
  EXPECT_EQ(mHardware::LanguageName("1279"), "HID (Human Interface Device)");
}

// Pins the rules that the exact text lookup depends on. A new row has to go in at its numeric
// place, carry a name no other row uses, and raise the expected count of 241.
TEST_F(mHardwareTest, LanguageTableIsInAscendingIdOrder) {
  std::size_t count = 0;
  const mHardware::LanguageRow* table = mHardware::LanguageTable(count);
  ASSERT_EQ(count, 241u);
  std::set<std::string> names;
  // Starting at 0 makes 1 the smallest id accepted; the strict comparison below also rules out two
  // rows with the same id.
  long previous = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string id = table[i].id;
    ASSERT_FALSE(id.empty());
    // Digits alone, because std::stol would read "12x" as 12 and let it pass. A leading zero is
    // refused next, as an id written that way would not equal the plain decimal text of
    // GetOSLanguageID.
    ASSERT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << id;
    ASSERT_NE(id[0], '0') << id;
    const long value = std::stol(id);
    EXPECT_GT(value, previous) << id;
    // Ids come from a 16-bit value, so a larger one could not be reported by the system query.
    EXPECT_LE(value, 0xFFFF) << id;
    previous = value;
    EXPECT_TRUE(names.insert(table[i].name).second) << "duplicate name " << table[i].name;
    EXPECT_EQ(mHardware::LanguageName(id), table[i].name);
  }
}

// Versions without an entry of their own give 18, newer ones (10.0) and in-between ones (5.2)
// alike. Build matters for 5.0, where 2195 gives 13 but 2196 gives 18, while 6.2 gives 17 for both
// builds tried.
TEST_F(mHardwareTest, VersionCodes) {
  struct Case {
    std::uint32_t major, minor, build, platformId;
    std::int32_t code;
  } cases[] = {
      {6, 2, 9200, platform::VER_PLATFORM_WIN32_NT, 17},
      {6, 2, 1, platform::VER_PLATFORM_WIN32_NT, 17},  // any build
      {6, 1, 7601, platform::VER_PLATFORM_WIN32_NT, 16},
      {6, 0, 6002, platform::VER_PLATFORM_WIN32_NT, 15},
      {5, 1, 2600, platform::VER_PLATFORM_WIN32_NT, 14},
      {5, 0, 2195, platform::VER_PLATFORM_WIN32_NT, 13},
      {5, 0, 2196, platform::VER_PLATFORM_WIN32_NT, 18},  // whole text compared
      {4, 0, 950, platform::VER_PLATFORM_WIN32_WINDOWS, 8},
      {4, 90, 3000, platform::VER_PLATFORM_WIN32_WINDOWS, 12},
      {3, 51, 1057, platform::VER_PLATFORM_WIN32_NT, 7},
      {6, 3, 9600, platform::VER_PLATFORM_WIN32_NT, 18},
      {10, 0, 19045, platform::VER_PLATFORM_WIN32_NT, 18},
      {5, 2, 3790, platform::VER_PLATFORM_WIN32_NT, 18},
  };
  for (const Case& c : cases) {
    SetVersion(c.major, c.minor, c.build, c.platformId);
    // OSVersion keeps its first answer in this field and 0 means not yet computed. Without the
    // reset, the cases after the first would still answer 17.
    P().hardware.mlOSVersion = 0;
    EXPECT_EQ(mHardware::OSVersion(), c.code) << c.major << "." << c.minor << "." << c.build;
    EXPECT_EQ(P().hardware.mlOSVersion, c.code);
  }
}

// OSVersion fills the field when it is 0 and then repeats it: 14 for 5.1 stays 14 after the
// machine changes to 6.1. GetOSVersion recomputes regardless and stores 16, which OSVersion
// returns from then on.
TEST_F(mHardwareTest, VersionIsComputedOnceAndOnRequest) {
  SetVersion(5, 1, 2600);
  EXPECT_EQ(P().hardware.mlOSVersion, 0);
  EXPECT_EQ(mHardware::OSVersion(), 14);
  SetVersion(6, 1, 7601);
  EXPECT_EQ(mHardware::OSVersion(), 14);  // kept for the run
  mHardware::GetOSVersion();              // computes again
  EXPECT_EQ(P().hardware.mlOSVersion, 16);
  EXPECT_EQ(mHardware::OSVersion(), 16);
  EXPECT_EQ(Log(), "");
}

// --- A Windows whose language query fails ------------------------------------------

// Delegates to the in-memory machine, except that the language query fails.
class FailingSystem : public platform::System {
public:
  explicit FailingSystem(platform::System& inner) : inner_(inner) {}
  bool GetComputerName(std::string& name) override { return inner_.GetComputerName(name); }
  bool GetVersionEx(platform::OsVersionInfo& info) override { return inner_.GetVersionEx(info); }
  // The exception stands in for a system library that lacks this function. Its description, not
  // its number 453, is what the caller gets back in the test below.
  std::uint16_t GetSystemDefaultUILanguage() override {
    throw platform::ComError(453, "Can't find DLL entry point GetSystemDefaultUILanguage in kernel32");
  }
  std::uint32_t GetTimeZoneInformation(platform::TimeZoneInformation& tzi) override {
    return inner_.GetTimeZoneInformation(tzi);
  }
  std::string FormatMessage(std::uint32_t code) override { return inner_.FormatMessage(code); }
  std::uint32_t ExpandEnvironmentStrings(const std::string& source, char* buffer, std::uint32_t size) override {
    return inner_.ExpandEnvironmentStrings(source, buffer, size);
  }
  std::string GetEnvironmentVariable(const std::string& name) override { return inner_.GetEnvironmentVariable(name); }
  void SetEnvironmentVariable(const std::string& name, const std::string& value) override {
    inner_.SetEnvironmentVariable(name, value);
  }
  std::uint32_t GetLastError() override { return inner_.GetLastError(); }
  void SetLastError(std::uint32_t code) override { inner_.SetLastError(code); }
  int ScreenLogPixelsX() override { return inner_.ScreenLogPixelsX(); }
  const platform::RegionalSettings& Regional() override { return inner_.Regional(); }

private:
  // Held by reference and not owned, so the wrapped system must outlive this object.
  platform::System& inner_;
};

// Passes everything on to the wrapped machine except system(), which answers with the failing
// wrapper. Config changes made through either machine therefore reach the same config.
class FailingLanguageMachine : public platform::Machine {
public:
  explicit FailingLanguageMachine(platform::Machine& inner) : inner_(inner), system_(inner.system()) {}
  platform::Registry& registry() override { return inner_.registry(); }
  platform::System& system() override { return system_; }
  platform::Profile& profile() override { return inner_.profile(); }
  platform::Files& files() override { return inner_.files(); }
  platform::Clock& clock() override { return inner_.clock(); }
  platform::Ui& ui() override { return inner_.ui(); }
  platform::Windows& windows() override { return inner_.windows(); }
  const platform::MachineConfig& config() const override { return inner_.config(); }
  void SetConfig(const platform::MachineConfig& config) override { inner_.SetConfig(config); }
  platform::VirtualClock& UseVirtualClock(platform::SystemTime start) override { return inner_.UseVirtualClock(start); }
  const std::filesystem::path& folder() const override { return inner_.folder(); }

private:
  platform::Machine& inner_;
  FailingSystem system_;
};

TEST_F(mHardwareTest, FailedLanguageQueryAnswersItsDescriptionAndIsLogged) {
  FailingLanguageMachine failing(*machine);
  // Copied by value before Reset and put back afterwards, so the process running on the failing
  // machine keeps the globals and module facts the fixture set up.
  const Globals g = G();
  const ModuleInfo module = P().module;
  Process& p = Process::Reset(failing);
  p.g = g;
  p.module = module;
  // Fixed facts for the report header, which would otherwise ask again.
  p.settings.msOSLanguageID = "-";
  p.settings.msOSLanguageName = "-";
  p.settings.msOutlookLanguageID = "-";
  p.settings.msOutlookLanguageName = "-";
  p.settings.msSearchLanguageName = "-";

  // The failure does not reach the caller as an exception: the quoted description and its line
  // come back in place of the id. Callers therefore can't take the result for a number, and the
  // name lookup answers "Undefined" for it.
  const std::string id = mHardware::GetOSLanguageID();
  EXPECT_EQ(id, "'Can't find DLL entry point GetSystemDefaultUILanguage in kernel32' at Line 0");
  EXPECT_EQ(mHardware::LanguageName(id), "Undefined");

  const std::string log = Log();
  EXPECT_THAT(log, HasSubstr("Error Method: mHardware.GetOSLanguageID")) << log;
  // The log carries ERR_SAVE_ONLY instead of the 453 that was thrown.
  EXPECT_THAT(log, HasSubstr("Error Number: " + std::to_string(ERR_SAVE_ONLY))) << log;
  EXPECT_THAT(log, HasSubstr("Call Stack: mHardware.GetOSLanguageID()")) << log;
}

}  // namespace
}  // namespace qy::test
