/*
 * Checks qyRegistry against the test machine's registry below HKEY_CURRENT_USER. Each check has
 * two sides: Store and Stored work on the raw bytes through the platform calls, while Make and
 * Write go through the class, so a mistake in its reading cannot hide one in its writing. Failures
 * reach the caller in different ways: a refused value write throws PendingError and leaves the log
 * alone, whereas DeleteKey and EnumerateSections return false and write to Error.log.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/qyRegistry.h"
#include "platform/Registry.h"
#include "platform/Win32.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using namespace platform;

// Keys below this path are made by the tests themselves, and a test that needs a missing key names
// a sibling such as Nowhere.
constexpr const char* kKey = "Software\\Tarnwick\\Test";

class qyRegistryTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    FixLanguageFacts();
  }

  Registry& reg() { return machine->registry(); }

  // Stores raw bytes with a type, below HKEY_CURRENT_USER, bypassing the class.
  void Store(const std::string& key, const std::string& name, std::uint32_t type, const std::string& bytes) {
    // Creates the key path when it is missing. A failing ASSERT leaves only this helper, not the
    // test that called it, so the test would go on without the value.
    HKEY h = 0;
    ASSERT_EQ(reg().RegCreateKeyEx(HKEY_CURRENT_USER, key, KEY_ALL_ACCESS_LEGACY, &h, nullptr), ERROR_SUCCESS);
    ASSERT_EQ(reg().RegSetValueEx(h, name, type, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                  static_cast<std::uint32_t>(bytes.size())),
              ERROR_SUCCESS);
    reg().RegCloseKey(h);
  }
  // The stored type and bytes of a value; type 0xFFFFFFFF when it is missing.
  std::pair<std::uint32_t, std::string> Stored(const std::string& key, const std::string& name) {
    HKEY h = 0;
    // A missing key and a missing value give the same answer, so a test that must tell them apart
    // also asks RawKeyExists.
    if (reg().RegOpenKeyEx(HKEY_CURRENT_USER, key, KEY_READ, &h) != ERROR_SUCCESS) return {0xFFFFFFFFu, {}};
    std::uint32_t type = 0, size = 0;
    std::string bytes;
    // The first query passes no buffer and only learns the size; the second one below fills a
    // string of exactly that size. Terminators therefore stay in the result and count in
    // comparisons.
    if (reg().RegQueryValueEx(h, name, &type, nullptr, &size) != ERROR_SUCCESS) {
      reg().RegCloseKey(h);
      return {0xFFFFFFFFu, {}};
    }
    bytes.resize(size);
    reg().RegQueryValueEx(h, name, &type, reinterpret_cast<std::uint8_t*>(bytes.data()), &size);
    reg().RegCloseKey(h);
    return {type, bytes};
  }
  bool RawKeyExists(const std::string& key) {
    HKEY h = 0;
    if (reg().RegOpenKeyEx(HKEY_CURRENT_USER, key, KEY_READ, &h) != ERROR_SUCCESS) return false;
    reg().RegCloseKey(h);
    return true;
  }

  // Gives a fresh object each time, so no type, default or found flag is carried from one access
  // to the next. The name stays empty for calls that concern the key as a whole.
  qyRegistry Make(const std::string& key, const std::string& name = {}) {
    qyRegistry r;
    r.ClassKey(HKEY_CURRENT_USER);
    r.SectionKey(key);
    r.ValueKey(name);
    return r;
  }
  // Writes through the class; the failure's description when it fails, else "".
  std::string Write(std::int32_t type, const Variant& v, const std::string& key = kKey, const std::string& name = "V") {
    qyRegistry r = Make(key, name);
    r.ValueType(type);
    try {
      r.RegValue(v);
    } catch (const PendingError& e) {
      // An empty result means success, so a failure without a description needs a text of its own.
      return e.description.empty() ? "<failed>" : e.description;
    }
    return {};
  }
  std::string Log() { return ReadAnsi(AppFolder() / "Error.log"); }
};

TEST_F(qyRegistryTest, MissingKeyOrValueGivesTheDefaultAndKeepsTheType) {
  // Makes the key exist without the value asked for. The loop below thus covers both cases: no key
  // at all, and a key that lacks the value.
  Store(kKey, "Other", REG_SZ, std::string("x\0", 2));
  for (const std::string& key : {std::string("Software\\Tarnwick\\Nowhere"), std::string(kKey)}) {
    qyRegistry r = Make(key, "Missing");
    // The type set before a read that finds nothing must still be there afterwards; a successful
    // read replaces it with the stored type.
    r.ValueType(3);
    r.Default(Variant(42));
    const Variant v = r.RegValue();
    EXPECT_EQ(v, Variant(42)) << key;
    EXPECT_FALSE(r.ValueExists()) << key;
    EXPECT_EQ(r.ValueType(), 3) << key;
  }
}

TEST_F(qyRegistryTest, ReadsEachStoredTypeAsItsValue) {
  machine->system().SetEnvironmentVariable("QYDIR", "C:\\Data");
  struct Case {
    const char* name;
    std::uint32_t type;
    // The cases give an explicit length because the bytes contain nulls, at which a string made
    // from a plain literal would end.
    std::string bytes;
    Variant expected;
  } cases[] = {
      {"empty text", REG_SZ, std::string("\0", 1), Variant("")},
      {"text", REG_SZ, std::string("abc\0", 4), Variant("abc")},
      {"ANSI text", REG_SZ, std::string("\xE9t\xE9\x80\0", 5), Variant("\xC3\xA9t\xC3\xA9\xE2\x82\xAC")},
      {"text without terminator", REG_SZ, std::string(), Variant("")},
      {"multi-string", REG_MULTI_SZ, std::string("a\0b\0\0", 5), Variant(std::string("a\0b\0", 4))},
      {"expandable", REG_EXPAND_SZ, std::string("%QYDIR%\\x\0", 10), Variant("C:\\Data\\x")},
      {"expandable, unknown name", REG_EXPAND_SZ, std::string("%NOPE%\\x\0", 9), Variant("%NOPE%\\x")},
      {"DWORD all bits", REG_DWORD, std::string("\xFF\xFF\xFF\xFF", 4), Variant(std::int32_t{-1})},
      {"DWORD little-endian", REG_DWORD, std::string("\x07\x01\x00\x00", 4), Variant(std::int32_t{263})},
      {"binary", REG_BINARY, std::string("\x01\x02\x03", 3), Variant(ByteArray{1, 2, 3, 0})},
      {"big-endian DWORD", REG_DWORD_BIG_ENDIAN, std::string("\x00\x00\x00\x07", 4), Variant(ByteArray{0, 0, 0, 7, 0})},
      {"QWORD", REG_QWORD, std::string(8, '\x01'), Variant(ByteArray{1, 1, 1, 1, 1, 1, 1, 1, 0})},
      {"none, empty", REG_NONE, std::string(), Variant(ByteArray{0})},
  };
  // Text loses one terminator: the five bytes of the multi-string come back as four. A DWORD is
  // read low byte first, so 07 01 00 00 is 7 + 256 = 263, and FF FF FF FF is -1. Binary data and
  // the types without a form of their own become a byte array with one extra zero at the end, so
  // three bytes give four elements and an empty value gives one.
  for (const Case& c : cases) {
    Store(kKey, c.name, c.type, c.bytes);
    qyRegistry r = Make(kKey, c.name);
    // Differs from all expected values, which shows that a stored empty text counts as found and
    // does not fall back to the default.
    r.Default(Variant("default"));
    EXPECT_EQ(r.RegValue(), c.expected) << c.name;
    EXPECT_TRUE(r.ValueExists()) << c.name;
    EXPECT_EQ(r.ValueType(), static_cast<std::int32_t>(c.type)) << c.name;
  }
}

TEST_F(qyRegistryTest, TextIsStoredWithTheTypeAskedForAndOnlyExpandableTextIsExpanded) {
  machine->system().SetEnvironmentVariable("TEMP", "C:\\Tmp");
  struct Case {
    std::int32_t type;
    const char* text;
    const char* readBack;
  } cases[] = {
      {1, "C:\\x\\%TEMP%\\m.xml", "C:\\x\\%TEMP%\\m.xml"},
      {1, "%TEMP%\\x", "%TEMP%\\x"},
      {2, "C:\\x\\%TEMP%\\m.xml", "C:\\x\\C:\\Tmp\\m.xml"},
      {2, "100%", "100%"},
      {2, "a%%b", "a%%b"},
      {1, "", ""},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Write(c.type, c.text), "") << c.text;
    const auto [type, bytes] = Stored(kKey, "V");
    EXPECT_EQ(type, static_cast<std::uint32_t>(c.type)) << c.text;
    // The stored bytes still hold the percent signs for both types: expansion is done by the read,
    // not by the write.
    EXPECT_EQ(bytes, std::string(c.text) + '\0') << c.text;
    // The reader is given no type, so whether it expands depends on the type found in the
    // registry. With type 2, %TEMP% becomes C:\Tmp even in the middle of a path, while a lone or
    // doubled percent sign stays as it is.
    qyRegistry r = Make(kKey, "V");
    EXPECT_EQ(r.RegValue(), Variant(c.readBack)) << c.text;
  }
}

TEST_F(qyRegistryTest, TextWriteStoresTheDefaultTextFormInAnsiWithOneTerminator) {
  struct Case {
    Variant value;
    std::string stored;
  } cases[] = {
      {Variant(std::int32_t{-5}), std::string("-5\0", 3)},
      {Variant(true), std::string("True\0", 5)},
      {Variant(1.5), std::string("1.5\0", 4)},
      {Variant(OleDate::FromDate(2012, 3, 7)), std::string("3/7/2012\0", 9)},
      {Variant("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC"), std::string("\xE9t\xE9 \x80\0", 6)},
  };
  for (const Case& c : cases) {
    // The stored size counts the terminator: -5 takes three bytes. The last case shrinks from nine
    // UTF-8 bytes to five characters and a null, six bytes in all.
    ASSERT_EQ(Write(1, c.value), "") << c.stored;
    EXPECT_EQ(Stored(kKey, "V"), std::make_pair(REG_SZ, c.stored));
  }
  // Key path and value name pass through the code page as well.
  ASSERT_EQ(Write(1, "x", "Software\\Tarnwick\\Caf\xC3\xA9", "N\xC3\xA4me"), "");
  // Stored goes straight to the registry, so the names must be spelled here in code page bytes: E9
  // for é and E4 for ä.
  EXPECT_EQ(Stored("Software\\Tarnwick\\Caf\xE9", "N\xE4me").second, std::string("x\0", 2));
}

TEST_F(qyRegistryTest, WriteCreatesTheWholeKeyPath) {
  // Without this check a parent left in place would let the test pass although only the last keys
  // were created.
  ASSERT_FALSE(RawKeyExists("Software\\Tarnwick"));
  ASSERT_EQ(Write(1, "v", "Software\\Tarnwick\\A\\B\\C"), "");
  EXPECT_TRUE(RawKeyExists("Software\\Tarnwick\\A\\B"));
  EXPECT_EQ(Stored("Software\\Tarnwick\\A\\B\\C", "V").second, std::string("v\0", 2));
}

TEST_F(qyRegistryTest, BinaryWriteStoresEveryElement) {
  ASSERT_EQ(Write(3, Variant(ByteArray{0, 9, 255})), "");
  // Unlike a read, a write adds no zero at the end: three elements are stored as three bytes, and
  // an empty array as a value of no bytes.
  EXPECT_EQ(Stored(kKey, "V"), std::make_pair(REG_BINARY, std::string("\x00\x09\xFF", 3)));
  ASSERT_EQ(Write(3, Variant(ByteArray{})), "");
  EXPECT_EQ(Stored(kKey, "V"), std::make_pair(REG_BINARY, std::string()));

  // Text is refused for type 3 and not converted to its bytes. The check comes before the store,
  // so the earlier empty value survives.
  EXPECT_THAT(Write(3, "abc"), HasSubstr("The registry value was not a valid byte array."));
  EXPECT_EQ(Stored(kKey, "V"), std::make_pair(REG_BINARY, std::string()));  // unchanged
}

TEST_F(qyRegistryTest, DwordWriteTakesOnly16And32BitIntegers) {
  struct Good {
    std::int32_t type;
    Variant value;
    std::string stored;
  } good[] = {
      {4, Variant(std::int32_t{1}), std::string("\x01\x00\x00\x00", 4)},
      {5, Variant(std::int32_t{7}), std::string("\x07\x00\x00\x00", 4)},
      {4, Variant(std::int16_t{-2}), std::string("\xFE\xFF\xFF\xFF", 4)},
      {4, Variant(std::int32_t{-1}), std::string("\xFF\xFF\xFF\xFF", 4)},
  };
  for (const Good& c : good) {
    ASSERT_EQ(Write(c.type, c.value), "") << c.type;
    EXPECT_EQ(Stored(kKey, "V"), std::make_pair(REG_DWORD, c.stored)) << c.type;
  }
  qyRegistry r = Make(kKey, "V");
  EXPECT_EQ(r.RegValue(), Variant(std::int32_t{-1}));

  // All but the empty one hold a number or text that would fit a DWORD. The variant's own type
  // decides, and nothing is converted.
  const Variant bad[] = {Variant("7"), Variant(std::uint8_t{7}), Variant(7.0), Variant(std::int64_t{7}), Variant(true),
                         Variant()};
  for (const Variant& v : bad) {
    EXPECT_THAT(Write(4, v), HasSubstr("The registry value was not a valid data type."));
    EXPECT_THAT(Write(5, v), HasSubstr("The registry value was not a valid data type."));
  }
  // These are the bytes of -1, the last good case, so none of the twelve refused writes touched
  // the value.
  EXPECT_EQ(Stored(kKey, "V").second, std::string("\xFF\xFF\xFF\xFF", 4));  // unchanged
}

TEST_F(qyRegistryTest, AnUnknownTypeFailsAfterTheKeyPathWasCreated) {
  // Types 0, 7 and 11 can be read, as the table of stored types shows, but not written.
  for (std::int32_t type : {0, 6, 7, 11}) {
    const std::string key = "Software\\Tarnwick\\T" + std::to_string(type);
    const std::string failure = Write(type, "x", key);
    EXPECT_THAT(failure, HasSubstr("Failed to set registry value Key")) << type;
    EXPECT_THAT(failure, HasSubstr("qyRegistry.RegValue(vValue='x')")) << type;
    EXPECT_THAT(failure, HasSubstr("Env: ordType=0, c=0, hKey=")) << type;
    // The type is looked at only after the key has been created, so a refused write leaves the new
    // key behind without a value.
    EXPECT_TRUE(RawKeyExists(key)) << type;
    EXPECT_EQ(Stored(key, "V").first, 0xFFFFFFFFu) << type;
  }
  // Recorded and passed on: the caller decides, nothing is in the log yet.
  EXPECT_EQ(Log(), "");
}

TEST_F(qyRegistryTest, AWriteToAProtectedKeyFailsLoudly) {
  Store(kKey, "V", REG_SZ, std::string("old\0", 4));
  ASSERT_EQ(reg().DenyWrite(HKEY_CURRENT_USER, kKey), ERROR_SUCCESS);
  EXPECT_THAT(Write(1, "new"), HasSubstr("Failed to set registry value Key"));
  // A key below the protected one cannot be created, so here the write fails at the key and not at
  // an existing value.
  EXPECT_THAT(Write(1, "new", std::string(kKey) + "\\Sub"), HasSubstr("Failed to set registry value Key"));
  EXPECT_EQ(Stored(kKey, "V").second, std::string("old\0", 4));
}

TEST_F(qyRegistryTest, DefaultKeepsACopy) {
  std::string text = "first";
  qyRegistry r = Make("Software\\Tarnwick\\Nowhere", "V");
  r.Default(Variant(text));
  // Changing the caller's string afterwards must not show in the default, neither through a failed
  // read nor through the getter.
  text = "second";
  EXPECT_EQ(r.RegValue(), Variant("first"));
  EXPECT_EQ(r.Default(), Variant("first"));
}

TEST_F(qyRegistryTest, KeyExistsAndDeleteValue) {
  Store(kKey, "V", REG_SZ, std::string("x\0", 2));
  EXPECT_TRUE(Make(kKey).KeyExists());
  EXPECT_FALSE(Make("Software\\Tarnwick\\Nowhere").KeyExists());

  qyRegistry r = Make(kKey, "V");
  EXPECT_TRUE(r.DeleteValue());
  EXPECT_EQ(Stored(kKey, "V").first, 0xFFFFFFFFu);
  // A value or key that is already gone gives false and no log entry, unlike DeleteKey, which
  // records a missing key.
  EXPECT_FALSE(r.DeleteValue());                                         // value gone
  EXPECT_FALSE(Make("Software\\Tarnwick\\Nowhere", "V").DeleteValue());  // key missing
  EXPECT_TRUE(RawKeyExists(kKey));
  EXPECT_EQ(Log(), "");
}

TEST_F(qyRegistryTest, DeleteKeyRefusesAKeyWithSubKeysOrAMissingKeyInTheLog) {
  Store(std::string(kKey) + "\\Child", "V", REG_SZ, std::string("x\0", 2));
  EXPECT_FALSE(Make(kKey).DeleteKey());
  EXPECT_TRUE(RawKeyExists(std::string(kKey) + "\\Child"));
  std::string log = Log();
  EXPECT_THAT(log, HasSubstr("Error: Failed to delete a registry Key"));
  EXPECT_THAT(log, HasSubstr("Error Name: ERR_SAVE_ONLY"));
  EXPECT_THAT(log, HasSubstr("Call Stack: qyRegistry.DeleteKey()"));
  // Error 5 is the system's access denied, given here because the key has a child. The class key
  // is HKEY_CURRENT_USER, 0x80000001, printed as a signed 32-bit number.
  EXPECT_THAT(log, HasSubstr("Env: lError=5, mhClassKey=-2147483647, msSectionKey='Software\\Tarnwick\\Test'"));

  // The log is removed so that the checks below can match only the entry of the next failure,
  // error 2 for a key that is not found.
  std::filesystem::remove(AppFolder() / "Error.log");
  EXPECT_FALSE(Make("Software\\Tarnwick\\Nowhere").DeleteKey());
  log = Log();
  EXPECT_THAT(log, HasSubstr("Error: Failed to delete a registry Key"));
  EXPECT_THAT(log, HasSubstr("Env: lError=2,"));

  // A key without sub-keys goes, with its values.
  std::filesystem::remove(AppFolder() / "Error.log");
  // Deletion takes the key's values along; only sub-keys stand in its way.
  EXPECT_TRUE(Make(std::string(kKey) + "\\Child").DeleteKey());
  EXPECT_FALSE(RawKeyExists(std::string(kKey) + "\\Child"));
  EXPECT_EQ(Log(), "");
}

TEST_F(qyRegistryTest, EnumerateSectionsListsTheSubKeysInRegistryOrder) {
  Store(std::string(kKey) + "\\beta", "V", REG_SZ, std::string("x\0", 2));
  // Creates Alpha on the way to Deeper. Only direct sub-keys are listed, so Deeper must not
  // appear.
  Store(std::string(kKey) + "\\Alpha\\Deeper", "V", REG_SZ, std::string("x\0", 2));
  Store(std::string(kKey) + "\\Gamma", "V", REG_SZ, std::string("x\0", 2));
  Store(std::string(kKey) + "\\\xC4rger", "V", REG_SZ, std::string("x\0", 2));

  // Old contents in both outputs show that the call replaces them and does not append.
  std::vector<std::string> names{"stale"};
  std::int32_t count = -1;
  EXPECT_TRUE(Make(kKey).EnumerateSections(names, count));
  EXPECT_EQ(count, 4);
  // The order ignores letter case and the order of creation: Alpha comes before beta although it
  // was made later. The byte C4 comes back as UTF-8, C3 84.
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "beta", "Gamma", "\xC3\x84rger"}));

  // A key without sub-keys is a success with an empty list; false is kept for a key that cannot be
  // opened.
  EXPECT_TRUE(Make(std::string(kKey) + "\\Gamma").EnumerateSections(names, count));
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(Log(), "");
}

TEST_F(qyRegistryTest, EnumerateSectionsOfAMissingKeyFailsIntoTheLog) {
  std::vector<std::string> names{"stale"};
  std::int32_t count = 3;
  EXPECT_FALSE(Make("Software\\Tarnwick\\Nowhere").EnumerateSections(names, count));
  // Both outputs are cleared on failure too, so a caller that ignores the result does not work on
  // old names.
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(names.empty());
  const std::string log = Log();
  EXPECT_THAT(log, HasSubstr("Error: A registry key failed to open."));
  EXPECT_THAT(log, HasSubstr("Error Name: ERR_SAVE_ONLY"));
  EXPECT_THAT(log, HasSubstr("Call Stack: qyRegistry.EnumerateSections("));
  // Result 2 means the key was not found. The other values are still at their start, since the
  // failure comes before the first name is fetched.
  EXPECT_THAT(log, HasSubstr("Env: lResult=2, hKey=0, szBuffer='', lBuffSize=0, lIndex=0, iPos=0"));
}

TEST_F(qyRegistryTest, ASubKeyNameOf255CharactersEndsTheList) {
  // The name has 1 + 254 = 255 characters, and its first letter sorts it between a and z.
  const std::string longName = "m" + std::string(254, 'x');
  Store(std::string(kKey) + "\\a", "V", REG_SZ, std::string("x\0", 2));
  Store(std::string(kKey) + "\\" + longName, "V", REG_SZ, std::string("x\0", 2));
  Store(std::string(kKey) + "\\z", "V", REG_SZ, std::string("x\0", 2));
  std::vector<std::string> names;
  std::int32_t count = 0;
  // The long name ends the list without an error: the call returns true, yet z is missing. A
  // caller cannot see from the result that names were left out.
  EXPECT_TRUE(Make(kKey).EnumerateSections(names, count));
  EXPECT_EQ(names, std::vector<std::string>{"a"});
  EXPECT_EQ(count, 1);

  // 254 characters still fit.
  const std::string fits(254, 'y');
  Store("Software\\Tarnwick\\Fits\\" + fits, "V", REG_SZ, std::string("x\0", 2));
  EXPECT_TRUE(Make("Software\\Tarnwick\\Fits").EnumerateSections(names, count));
  EXPECT_EQ(names, std::vector<std::string>{fits});
}

TEST_F(qyRegistryTest, KeyIsEmptyOnlyWithoutSubKeysAndValues) {
  Store(std::string(kKey) + "\\WithValue", "V", REG_SZ, std::string("x\0", 2));
  HKEY h = 0;
  // Created with the raw call because Store would put a value into the key.
  ASSERT_EQ(reg().RegCreateKeyEx(HKEY_CURRENT_USER, std::string(kKey) + "\\WithValue\\Empty", KEY_ALL_ACCESS_LEGACY, &h,
                                 nullptr),
            ERROR_SUCCESS);
  reg().RegCloseKey(h);
  EXPECT_TRUE(Make(std::string(kKey) + "\\WithValue\\Empty").KeyIsEmpty());
  EXPECT_FALSE(Make(kKey).KeyIsEmpty());  // a sub-key
  // Removes the only sub-key of WithValue, so the next check can fail only because of the value.
  ASSERT_TRUE(Make(std::string(kKey) + "\\WithValue\\Empty").DeleteKey());
  EXPECT_FALSE(Make(std::string(kKey) + "\\WithValue").KeyIsEmpty());  // a value
  // A missing key is not reported as empty, so false does not prove that the key exists.
  EXPECT_FALSE(Make("Software\\Tarnwick\\Nowhere").KeyIsEmpty());
}

}  // namespace
}  // namespace qy::test
