// The trim of the recent lists of ComboBar.xml as the menus that show them
// leave it: the recent combo sets keep one set per identity (the newest) and
// each list its 60 newest entries, in their order; the recent
// categorizations keep repeats and lose only their oldest beyond 60, on the
// toolbar of Outlook 2003, in the ribbon's menu, and when a categorization
// is added.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "categories/mActionsIDString.h"
#include "core/Process.h"
#include "core/mActions.h"
#include "menus/mComboDoc.h"
#include "menus/mRibbonBar.h"
#include "platform/office/AddIn.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Mailbox.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::ElementsAreArray;

// "~" stands for an entry without an ID.
constexpr const char* kNoId = "~";

std::vector<std::string> Range(const char* prefix, int from, int to) {
  std::vector<std::string> out;
  for (int i = from; i <= to; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

class RecentListsTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    FixLanguageFacts();
    app = outlook::LoadMailboxText(
        "<Mailbox><Store Name=\"Mailbox - Anna Lee\" Default=\"True\">"
        "<Folder Name=\"Inbox\" Default=\"Inbox\"/><Folder Name=\"Deleted Items\" Default=\"DeletedItems\"/>"
        "</Store><Explorer Folder=\"Inbox\"/></Mailbox>",
        11, *machine);
    app->SetQuitWhenLastWindowCloses(false);
    Globals& g = G();
    g.golApp = app;
    g.glOutlookVersion = 11;
    g.glMaxRecentMenuItems = 20;
    explorer = app->Explorers()->Item(1);
    bar = explorer->CommandBars()->Add(std::string("Quillory"), office::msoBarTop, false, true);
    for (const char* tag : {"RecentTags", "RecentCategorizations"}) {
      const auto popup = std::dynamic_pointer_cast<office::CommandBarPopup>(
          bar->Controls()->Add(office::msoControlPopup, std::nullopt, std::nullopt, std::nullopt, true));
      popup->Tag(tag);
      popup->Controls()->Add(office::msoControlPopup, std::nullopt, std::nullopt, std::nullopt, true);
    }
    g.goComboDoc = std::make_shared<XmlDoc>();
    pugi::xml_node root = g.goComboDoc->append_child("ComboBars");
    root.append_attribute("Version").set_value("5.0");
    for (const char* section : {"Categorizations", "Tags", "Filters", "Searches", "SearchStrings"})
      root.append_child(section).append_child("Recent");
  }
  void TearDown() override {
    bar.reset();
    explorer.reset();
    app.reset();
    CoreTest::TearDown();
  }

  static pugi::xml_node List(const char* section) {
    return G().goComboDoc->document_element().child(section).child("Recent");
  }
  // Entries of the kind with the IDs (each entry's caption is its position,
  // so that every entry shows in a menu).
  static void Fill(const char* section, const char* entry, const std::vector<std::string>& ids) {
    pugi::xml_node list = List(section);
    int position = 0;
    for (const std::string& id : ids) {
      pugi::xml_node e = list.append_child(entry);
      if (id != kNoId) e.append_attribute("ID").set_value(id.c_str());
      const std::string caption = "entry " + std::to_string(++position);
      if (std::string(entry) == "ComboBar") {
        // A box of a built-in entry, which names no menus file to load.
        pugi::xml_node box = e.append_child("ComboBox");
        box.append_attribute("MenusFileName").set_value("Standard");
        box.append_attribute("ComboText").set_value(caption.c_str());
      } else {
        e.append_attribute("Categories").set_value(caption.c_str());
      }
    }
  }
  // The IDs of the list's entries in document order.
  static std::vector<std::string> Ids(const char* section) {
    std::vector<std::string> out;
    for (pugi::xml_node e : List(section).children()) {
      const pugi::xml_attribute id = e.attribute("ID");
      out.emplace_back(id ? id.value() : kNoId);
    }
    return out;
  }

  outlook::ApplicationPtr app;
  outlook::ExplorerPtr explorer;
  office::CommandBarPtr bar;
};

struct TrimCase {
  const char* name;
  std::vector<std::string> ids;
  std::vector<std::string> kept;
};
void PrintTo(const TrimCase& c, std::ostream* os) {
  *os << c.name;
}

// Of repeated identities the newest stays where it is; then the oldest go
// while more than 60 are left.
const TrimCase kComboSetCases[] = {
    {"Empty", {}, {}},
    {"OneSet", {"A"}, {"A"}},
    {"ARepeatLeavesTheNewest", {"A", "B", "A", "C"}, {"B", "A", "C"}},
    {"AllTheSame", {"A", "A", "A"}, {"A"}},
    {"TheOldestRepeatsTheNewest", {"A", "B", "C", "D", "A"}, {"B", "C", "D", "A"}},
    {"RepeatsNextToEachOther", {"A", "A", "B", "B", "A"}, {"B", "A"}},
    {"SixtyStay", Range("S", 1, 60), Range("S", 1, 60)},
    {"SixtyOneLoseTheOldest", Range("S", 1, 61), Range("S", 2, 61)},
    {"RepeatsGoBeforeTheCount", Join({Range("S", 1, 65), {"S3", "S64"}}),
     Join({Range("S", 7, 63), {"S65", "S3", "S64"}})},
    {"ManyRepeatsOfFewSets",
     Join({Range("S", 1, 5), Range("S", 1, 5), Range("S", 1, 5), {"S2"}}),
     {"S1", "S3", "S4", "S5", "S2"}},
    // Sets without an ID are repeats of each other, and of nothing else: a
    // repeat removed after them does not take them along.
    {"SetsWithoutAnIdAreOneIdentity", {kNoId, "B", kNoId}, {"B", kNoId}},
    {"ARemovedRepeatLeavesASetWithoutAnId", {kNoId, "A", "A"}, {kNoId, "A"}},
};

class ComboSetTrim : public RecentListsTest, public ::testing::WithParamInterface<TrimCase> {};

TEST_P(ComboSetTrim, TheToolbarsRecentPopupLeavesOneSetPerIdentityAndTheSixtyNewest) {
  Fill("Tags", "ComboBar", GetParam().ids);
  mComboDoc::UpdateRecentMenus("Tags");
  EXPECT_THAT(Ids("Tags"), ElementsAreArray(GetParam().kept));
}

INSTANTIATE_TEST_SUITE_P(Lists, ComboSetTrim, ::testing::ValuesIn(kComboSetCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The recent categorizations keep repeats: only the count is trimmed, by
// the toolbar's popup and by the ribbon's menu alike.
const TrimCase kCategorizationCases[] = {
    {"Empty", {}, {}},
    {"RepeatsStay", {"A", "B", "A", "A"}, {"A", "B", "A", "A"}},
    {"SixtyStay", Range("C", 1, 60), Range("C", 1, 60)},
    {"SixtyOneLoseTheOldest", Range("C", 1, 61), Range("C", 2, 61)},
    {"ThousandsKeepTheNewestSixty", Join({Range("C", 1, 5000), {"C7"}}), Join({Range("C", 4942, 5000), {"C7"}})},
};

class CategorizationTrim : public RecentListsTest, public ::testing::WithParamInterface<TrimCase> {};

TEST_P(CategorizationTrim, TheToolbarsRecentPopupKeepsTheSixtyNewest) {
  Fill("Categorizations", "Categorization", GetParam().ids);
  mComboDoc::UpdateRecentExplCatMenu(explorer, bar, 1);
  EXPECT_THAT(Ids("Categorizations"), ElementsAreArray(GetParam().kept));
}

TEST_P(CategorizationTrim, TheRibbonsRecentMenuKeepsTheSixtyNewest) {
  G().glOutlookVersion = 15;
  Fill("Categorizations", "Categorization", GetParam().ids);
  const office::IRibbonControlPtr control =
      std::make_shared<office::RibbonControl>("RecentCategorizations", "", office::ObjectRef());
  mRibbonBar::CreateRecentRibbonCatMenu(control);
  EXPECT_THAT(Ids("Categorizations"), ElementsAreArray(GetParam().kept));
}

INSTANTIATE_TEST_SUITE_P(Lists, CategorizationTrim, ::testing::ValuesIn(kCategorizationCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A new categorization moves its repeat to the end and leaves the 60
// newest, however long the list was.
TEST_F(RecentListsTest, ANewCategorizationLeavesTheSixtyNewestWithItselfLast) {
  const std::string id = mActions::CreateIDString("Travel");
  Fill("Categorizations", "Categorization", Join({Range("C", 1, 100), {id}, Range("D", 1, 10)}));
  mComboDoc::SaveRecentCategorization("Travel", nullptr, "test");
  EXPECT_THAT(Ids("Categorizations"), ElementsAreArray(Join({Range("C", 52, 100), Range("D", 1, 10), {id}})));
  EXPECT_STREQ(List("Categorizations").last_child().attribute("Categories").value(), "Travel");
}

// A chosen recent search is read back by its position from the newest and
// becomes the newest; a position outside the list cancels the action
// without a record and leaves the list as it was.
TEST_F(RecentListsTest, AChosenRecentSearchBecomesTheNewestAndAMissingOneCancels) {
  for (const char* text : {"alpha", "beta", "gamma", "delta"}) mComboDoc::SaveRecentSearch(text, "test");
  auto texts = [] {
    std::vector<std::string> out;
    for (pugi::xml_node e : List("SearchStrings").children("Search"))
      out.emplace_back(e.attribute("SearchString").value());
    return out;
  };
  EXPECT_EQ(mComboDoc::GetRecentSearchString("Recent.RibbonSearch", 3), "beta");
  EXPECT_THAT(texts(), ElementsAreArray({"alpha", "gamma", "delta", "beta"}));
  EXPECT_EQ(mComboDoc::GetRecentSearchString("Recent.RibbonSearch", 1), "beta");
  EXPECT_THAT(texts(), ElementsAreArray({"alpha", "gamma", "delta", "beta"}));

  for (const std::int32_t lIndex : {0, 5, -1}) {
    SCOPED_TRACE(lIndex);
    try {
      mComboDoc::GetRecentSearchString("Recent.RibbonSearch", lIndex);
      ADD_FAILURE() << "a position outside the list must cancel";
    } catch (const PendingError& e) {
      EXPECT_EQ(e.number, ERR_CANCEL);
      EXPECT_EQ(e.description, "The oRecentElement is Nothing");
    }
    EXPECT_THAT(texts(), ElementsAreArray({"alpha", "gamma", "delta", "beta"}));
  }
  EXPECT_FALSE(std::filesystem::exists(G().gsErrorFileName)) << "a cancelled pick is never recorded";
}

}  // namespace
}  // namespace qy::test
