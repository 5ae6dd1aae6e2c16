// Outlook's master category list as the add-in reaches it: Outlook 2003's
// MasterList (read, written, appended to, with names beyond Latin-1), the
// patch of Outlook's registry values around its Categories dialog and its
// undo.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <optional>

#include "categories/mCategories.h"
#include "core/mShared.h"
#include "platform/Registry.h"
#include "platform/Utf8.h"
#include "platform/outlook/NameSpace.h"
#include "tests/categories/HubOutlook.h"
#include "tests/core/OutlookAppFixture.h"
#include "tests/core/OutlookVersions.h"

namespace qy::test {
namespace {

// A value as the registry stores it.
struct Stored {
  std::uint32_t type;
  std::string data;
  bool operator==(const Stored&) const = default;
};

std::string Nul() {
  return std::string(2, '\0');
}
// UTF-16LE bytes of the text, as Outlook 2003 stores its list.
std::string U16(const std::string& text) {
  return platform::utf8::ToUtf16Bytes(text, std::endian::little);
}
Stored Binary(const std::string& bytes) {
  return {platform::REG_BINARY, bytes};
}
Stored Text(const std::string& text) {
  return {platform::REG_SZ, text + std::string(1, '\0')};
}

class OutlookRegistryTest : public OutlookAppTest {
protected:
  void Start(std::int32_t version) {
    StartOutlook(version);
    HubHoldsOutlook(app, version, AppFolder());
  }
  std::string Office() const {
    return "Software\\Microsoft\\Office\\" + std::to_string(G().glOutlookVersion) + ".0\\Outlook\\";
  }
  std::string CategoriesKey() const { return Office() + "Categories"; }
  std::string GeneralKey() const { return Office() + "Options\\General"; }

  std::optional<Stored> Get(const std::string& key, const std::string& name) {
    platform::Registry& reg = machine->registry();
    platform::HKEY h = 0;
    if (reg.RegOpenKeyEx(platform::HKEY_CURRENT_USER, key, platform::KEY_QUERY_VALUE, &h) != platform::ERROR_SUCCESS)
      return std::nullopt;
    Stored s{0, {}};
    std::uint32_t size = 0;
    long status = reg.RegQueryValueEx(h, name, &s.type, nullptr, &size);
    if (status == platform::ERROR_SUCCESS) {
      s.data.resize(size);
      status = reg.RegQueryValueEx(h, name, &s.type, reinterpret_cast<std::uint8_t*>(s.data.data()), &size);
    }
    reg.RegCloseKey(h);
    if (status != platform::ERROR_SUCCESS) return std::nullopt;
    return s;
  }
  void Put(const std::string& key, const std::string& name, const std::optional<Stored>& value) {
    platform::Registry& reg = machine->registry();
    platform::HKEY h = 0;
    ASSERT_EQ(reg.RegCreateKeyEx(platform::HKEY_CURRENT_USER, key, platform::KEY_SET_VALUE, &h, nullptr),
              platform::ERROR_SUCCESS);
    if (value) {
      reg.RegSetValueEx(h, name, value->type, reinterpret_cast<const std::uint8_t*>(value->data.data()),
                        static_cast<std::uint32_t>(value->data.size()));
    } else {
      reg.RegDeleteValue(h, name);
    }
    reg.RegCloseKey(h);
  }
  std::optional<Stored> MasterList() { return Get(CategoriesKey(), "MasterList"); }
  void MasterList(const std::optional<Stored>& value) { Put(CategoriesKey(), "MasterList", value); }
  // Every value the patch may touch, by key and name.
  std::vector<std::optional<Stored>> Snapshot() {
    std::vector<std::optional<Stored>> all;
    for (const char* name : {"MasterList", "QY_MasterList", "QY_State"}) all.push_back(Get(CategoriesKey(), name));
    for (const char* name : {"PONT_STRING", "QY_PONT_STRING", "QY_State"}) all.push_back(Get(GeneralKey(), name));
    return all;
  }
  void Restore() {
    std::string sPontStringPath, sMasterCategoriesPath;
    mCategories::RestoreOutlookRegistry(sPontStringPath, sMasterCategoriesPath);
    EXPECT_EQ(sPontStringPath, GeneralKey());
    EXPECT_EQ(sMasterCategoriesPath, G().glOutlookVersion == 11 ? CategoriesKey() : "");
  }
};

// --- Outlook 2003's list ----------------------------------------------------------------

TEST_F(OutlookRegistryTest, TheListStringOfTheStoredValue) {
  Start(11);
  const struct {
    const char* name;
    std::optional<Stored> value;
    std::string list;
  } cases[] = {
      {"missing", std::nullopt,
       "Business;Competition;Favorites;Gifts;Goals/Objectives;Holiday;Holiday Cards;Hot Contacts;Ideas;"
       "International;Key Customer;Miscellaneous;Personal;Phone Calls;Status;Strategies;Suppliers;"
       "Time & Expenses;VIP;Waiting"},
      {"empty list", Binary(Nul()), ""},
      {"two names", Binary(U16("Home; Work ;") + Nul()), "Home; Work "},
      {"junk after the NUL", Binary(U16("Home;") + Nul() + U16("x")), "Home"},
      {"a last name without ;", Binary(U16("Home;Work") + Nul()), "Home"},
      {"no ; at all", Binary(U16("Home") + Nul()), ""},
      {"beyond Latin-1", Binary(U16("Bü;日本;😀;") + Nul()), "Bü;日本;😀"},
      {"a text value", Text("Home;"), ""},
  };
  for (const auto& c : cases) {
    MasterList(c.value);
    EXPECT_EQ(mCategories::GetRegMasterCategoriesString(), c.list) << c.name;
  }
}

TEST_F(OutlookRegistryTest, TheCollectionKeepsTheFirstSpellingOfEachTrimmedName) {
  Start(11);
  MasterList(Binary(U16(" Work ;Home;work;HOME; Trip;") + Nul()));
  std::vector<std::string> colCategories{"stale"};
  std::string sMasterCategories;
  mCategories::GetRegMasterCategories(colCategories, sMasterCategories);
  EXPECT_EQ(colCategories, (std::vector<std::string>{"Work", "Home", "Trip"}));
  EXPECT_EQ(sMasterCategories, " Work ;Home;work;HOME; Trip");
}

TEST_F(OutlookRegistryTest, NamesBeyondLatin1SurviveARoundTripThroughOutlook) {
  Start(11);
  MasterList(Binary(Nul()));
  mCategories::CopyToRegMasterCategories({"Bü", "日本", "😀"});
  // Each character as UTF-16LE code units, surrogate pairs included.
  EXPECT_EQ(MasterList(), Binary(std::string("B\0\xFC\0;\0\xE5\x65\x2C\x67;\0\x3D\xD8\x00\xDE;\0\0\0", 20)));
  EXPECT_EQ(mCategories::GetRegMasterCategoriesString(), "Bü;日本;😀");
  EXPECT_EQ(app->Ns()->MasterList2003(), (std::vector<std::string>{"Bü", "日本", "😀"}));
  // What Outlook writes, the add-in reads.
  app->Ns()->SetMasterList2003({"Ærø", "Ελλάδα"});
  EXPECT_EQ(mCategories::GetRegMasterCategoriesString(), "Ærø;Ελλάδα");
}

TEST_F(OutlookRegistryTest, AppendingAddsWhatTheListLacksExactlyAndAlwaysRewrites) {
  Start(11);
  std::string defaults;
  for (const std::string& name : mCategories::DefaultMasterCategories()) defaults += name + ";";
  const struct {
    const char* name;
    std::optional<Stored> before;
    std::vector<std::string> captions;
    std::string after;
  } cases[] = {
      {"missing, nothing to add", std::nullopt, {}, defaults},
      {"to the empty list", Binary(Nul()), {"Work"}, "Work;"},
      {"letter case counts", Binary(U16("Work;") + Nul()), {"work", "Work", "Home", " "}, "Work;work;Home;"},
      {"rewritten clean", Binary(U16("Work;") + Nul() + U16("junk")), {"Work"}, "Work;"},
  };
  for (const auto& c : cases) {
    MasterList(c.before);
    mCategories::CopyToRegMasterCategories(c.captions);
    EXPECT_EQ(MasterList(), Binary(U16(c.after) + Nul())) << c.name;
  }
}

// --- The patch around Outlook's Categories dialog --------------------------------------------

struct PontCase {
  const char* name;
  std::optional<std::string> before;
  std::string patched;
  std::optional<std::string> kept;   // QY_PONT_STRING
  std::optional<std::string> state;  // QY_State
};

const PontCase kPontCases[] = {
    {"Missing", std::nullopt, "31,", std::nullopt, "Delete"},
    {"OtherNumber", "12,", "12,31,", "12,", "Restore"},
    {"NumberEndingIn31", "131,", "131,31,", "131,", "Restore"},
    {"Holds31", "12,31,", "12,31,", std::nullopt, std::nullopt},
    {"Only31", "31,", "31,", std::nullopt, std::nullopt},
    {"LastWithoutComma", "12", "12,31,", "12", "Restore"},
    {"Empty", "", "31,", "", "Restore"},
};

using PontTest = PerParam<OutlookRegistryTest, PontCase>;
INSTANTIATE_TEST_SUITE_P(Prompts, PontTest, ::testing::ValuesIn(kPontCases), CaseName<PontCase>);

TEST_P(PontTest, ThePatchSuppressesPrompt31AndTheRestoreGivesBackTheList) {
  const PontCase& c = GetParam();
  Start(12);
  const auto text = [](const std::optional<std::string>& s) { return s ? std::optional(Text(*s)) : std::nullopt; };
  Put(GeneralKey(), "PONT_STRING", text(c.before));
  MasterList(Binary(U16("Home;") + Nul()));
  const auto before = Snapshot();
  // A second patch starts from the restored state: the backup is never the
  // patched text.
  for (int i = 0; i < 2; ++i) {
    mCategories::ModifyOutlookRegistry();
    EXPECT_EQ(Get(GeneralKey(), "PONT_STRING"), Text(c.patched));
    EXPECT_EQ(Get(GeneralKey(), "QY_PONT_STRING"), text(c.kept));
    EXPECT_EQ(Get(GeneralKey(), "QY_State"), text(c.state));
  }
  // Outlook 2007 keeps its list elsewhere: the Categories key is not touched.
  EXPECT_EQ(MasterList(), Binary(U16("Home;") + Nul()));
  EXPECT_EQ(Get(CategoriesKey(), "QY_State"), std::nullopt);
  Restore();
  EXPECT_EQ(Snapshot(), before);
  Restore();
  EXPECT_EQ(Snapshot(), before);
}

struct ListCase {
  const char* name;
  std::optional<Stored> before;
  std::optional<std::string> state;
};

const ListCase kListCases[] = {
    {"Binary", Binary(U16("Home;Work;") + Nul()), "Restore"},
    {"EmptyBinary", Binary(""), "Restore"},
    {"Missing", std::nullopt, "Delete"},
    {"Text", Text("Home;"), "Restore"},
};

using MasterListPatchTest = PerParam<OutlookRegistryTest, ListCase>;
INSTANTIATE_TEST_SUITE_P(Values, MasterListPatchTest, ::testing::ValuesIn(kListCases), CaseName<ListCase>);

TEST_P(MasterListPatchTest, Outlook2003sListIsEmptiedKeptAsideAndGivenBackExactly) {
  const ListCase& c = GetParam();
  Start(11);
  MasterList(c.before);
  Put(GeneralKey(), "PONT_STRING", Text("12,"));
  const auto before = Snapshot();
  mCategories::ModifyOutlookRegistry();
  EXPECT_EQ(MasterList(), Binary(Nul()));
  EXPECT_EQ(mCategories::GetRegMasterCategoriesString(), "");
  EXPECT_EQ(Get(CategoriesKey(), "QY_MasterList"), c.state == "Restore" ? c.before : std::nullopt);
  EXPECT_EQ(Get(CategoriesKey(), "QY_State"), Text(*c.state));
  Restore();
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(OutlookRegistryTest, AListThatCannotBeGivenBackIsLeftAloneAndTheRestoreUndoesTheRest) {
  Start(11);
  const Stored expandable{platform::REG_EXPAND_SZ, std::string("Home;\0", 6)};
  MasterList(expandable);
  const auto before = Snapshot();
  const PendingError e = RaisedBy([] { mCategories::ModifyOutlookRegistry(); });
  EXPECT_EQ(e.number, ERR_GENERAL);
  EXPECT_THAT(HuntERR31::ErrReport(), ::testing::HasSubstr("did not return a valid type."));
  EXPECT_EQ(MasterList(), expandable);
  EXPECT_EQ(Get(GeneralKey(), "PONT_STRING"), Text("31,"));
  Restore();
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace
}  // namespace qy::test
