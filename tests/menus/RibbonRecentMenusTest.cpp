// The ribbon's recent menus: their enabled state, the menu texts of the
// recent categorizations and searches (newest first, trimmed lists, labels,
// supertips, namespace by version) and the recent sub-menu of the item
// context menus.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "categories/mActionsIDString.h"
#include "core/HuntERR31.h"
#include "core/Text.h"
#include "core/mActions.h"
#include "menus/mComboDoc.h"
#include "menus/mRibbonBar.h"
#include "platform/office/Ribbon.h"
#include "platform/outlook/Item.h"
#include "tests/core/OutlookAppFixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

using Attrs = std::map<std::string, std::string>;

Attrs AttrsOf(const pugi::xml_node& node) {
  Attrs attrs;
  for (pugi::xml_attribute a : node.attributes()) attrs[a.name()] = a.value();
  return attrs;
}

std::vector<pugi::xml_node> Elements(const pugi::xml_node& parent) {
  std::vector<pugi::xml_node> nodes;
  for (pugi::xml_node c : parent.children())
    if (c.type() == pugi::node_element) nodes.push_back(c);
  return nodes;
}

office::IRibbonControlPtr Control(const std::string& id) {
  return std::make_shared<office::RibbonControl>(id, "RecentMenu", office::ObjectRef());
}

std::vector<std::string> Numbered(const std::string& prefix, int count) {
  std::vector<std::string> out;
  for (int i = 1; i <= count; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}

// The two recent lists: where they are stored, the entry's element and
// attribute, and the menu built from them.
struct RecentKind {
  const char* name;
  const char* section;
  const char* entry;
  const char* attribute;
  const char* idPrefix;
  std::string (*menu)(const office::IRibbonControlPtr&);
  bool (*enabled)();
};
const RecentKind kCategorizations = {"categorizations",
                                     "Categorizations",
                                     "Categorization",
                                     "Categories",
                                     "RecentRibbonCategorizations",
                                     &mRibbonBar::CreateRecentRibbonCatMenu,
                                     &mRibbonBar::EnableRecentRibbonCatMenu};
const RecentKind kSearches = {"searches",
                              "SearchStrings",
                              "Search",
                              "SearchString",
                              "RecentRibbonSearches",
                              &mRibbonBar::CreateRecentRibbonSearchMenu,
                              &mRibbonBar::EnableRecentRibbonSearchMenu};

class RibbonRecentMenusTest : public OutlookAppTest {
protected:
  void SetUp() override {
    OutlookAppTest::SetUp();
    StartOutlook(14);
    Globals& g = G();
    g.golApp = app;
    g.glOutlookVersion = 14;
    g.gsCombosFileName = AppFolder() / "Settings" / "ComboBar.xml";
    g.glMaxRecentMenuItems = 20;
    g.gbShiftReplace = true;
  }

  // Adds entries to the stored list, oldest first.
  static void Store(const RecentKind& kind, const std::vector<std::string>& texts) {
    mComboDoc::LoadComboDoc();
    pugi::xml_node recent = G().goComboDoc->document_element().child(kind.section).child("Recent");
    for (const std::string& t : texts) {
      pugi::xml_node e = recent.append_child(kind.entry);
      e.append_attribute("ID").set_value(mActions::CreateIDString(t).c_str());
      e.append_attribute(kind.attribute).set_value(t.c_str());
    }
  }
  static std::vector<std::string> Entries(int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back("Entry " + std::to_string(i));
    return out;
  }
  static std::vector<std::string> StoredTexts(const RecentKind& kind) {
    std::vector<std::string> out;
    for (pugi::xml_node e : G().goComboDoc->document_element().child(kind.section).child("Recent").children(kind.entry))
      out.emplace_back(e.attribute(kind.attribute).value());
    return out;
  }

  // The menu text as a document; the text itself in text.
  static pugi::xml_document Menu(const RecentKind& kind, std::string* text = nullptr) {
    const std::string xml = kind.menu(Control("TabMail.grpQYDerazozade.RecentCategorizations"));
    if (text) *text = xml;
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
    return doc;
  }
  static std::vector<std::string> Ids(const pugi::xml_document& menu) {
    std::vector<std::string> ids;
    for (const pugi::xml_node& b : Elements(menu.document_element())) ids.emplace_back(b.attribute("id").value());
    return ids;
  }
  static std::vector<std::string> Labels(const pugi::xml_document& menu) {
    std::vector<std::string> labels;
    for (const pugi::xml_node& b : Elements(menu.document_element())) labels.emplace_back(b.attribute("label").value());
    return labels;
  }
};

// --- Enabled state --------------------------------------------------------------------

TEST_F(RibbonRecentMenusTest, EachMenuIsEnabledOnlyWhileItsListHoldsAnEntry) {
  EXPECT_FALSE(mRibbonBar::EnableRecentRibbonCatMenu());
  EXPECT_FALSE(mRibbonBar::EnableRecentRibbonSearchMenu());
  EXPECT_FALSE(std::filesystem::exists(G().gsCombosFileName));  // the load wrote nothing
  Store(kCategorizations, {"Red"});
  EXPECT_TRUE(mRibbonBar::EnableRecentRibbonCatMenu());
  EXPECT_FALSE(mRibbonBar::EnableRecentRibbonSearchMenu());
  Store(kSearches, {""});
  EXPECT_TRUE(mRibbonBar::EnableRecentRibbonSearchMenu());
}

TEST_F(RibbonRecentMenusTest, AFailedLoadIsRecordedUnderTheProcedureAndPassedOn) {
  G().golApp.reset();
  struct Case {
    const char* line;  // the procedure's call-stack line and its variables
    std::function<void()> call;
  } cases[] = {
      {"Call Stack: mRibbonBar.EnableRecentRibbonCatMenu()", [] { mRibbonBar::EnableRecentRibbonCatMenu(); }},
      {"Call Stack: mRibbonBar.EnableRecentRibbonSearchMenu()", [] { mRibbonBar::EnableRecentRibbonSearchMenu(); }},
      {"Call Stack: mRibbonBar.CreateRecentRibbonCatMenu(Ctrl={IRibbonControl})  at Line ",
       [] { mRibbonBar::CreateRecentRibbonCatMenu(Control("x")); }},
      {"Env: lngIndex=0, lMenuLength=0, sCategories=''", [] { mRibbonBar::CreateRecentRibbonCatMenu(Control("x")); }},
      {"Call Stack: mRibbonBar.CreateRecentRibbonSearchMenu(Ctrl={IRibbonControl})  at Line ",
       [] { mRibbonBar::CreateRecentRibbonSearchMenu(Control("x")); }},
  };
  for (const Case& c : cases) {
    G().goComboDoc.reset();
    HuntERR31::ClearPending();
    EXPECT_THROW(c.call(), PendingError) << c.line;
    EXPECT_THAT(HuntERR31::ErrReport(), HasSubstr(c.line)) << c.line;
  }
}

// --- Menu contents ----------------------------------------------------------------------

TEST_F(RibbonRecentMenusTest, TheNewestEntriesShowFirstAndLongListsAreTrimmedToSixty) {
  struct Case {
    int stored;
    std::int32_t max;
    int shown;
    int keptFrom;  // the oldest entry left in the list
  } cases[] = {
      {75, 20, 20, 16}, {5, 20, 5, 1}, {0, 20, 0, 1}, {60, 60, 60, 1}, {61, 100, 60, 2}, {30, 0, 0, 1},
  };
  for (const RecentKind* kind : {&kCategorizations, &kSearches}) {
    for (const Case& c : cases) {
      const std::string name = std::string(kind->name) + " " + std::to_string(c.stored) + "/" + std::to_string(c.max);
      G().goComboDoc.reset();
      G().glMaxRecentMenuItems = c.max;
      Store(*kind, Entries(1, c.stored));
      const pugi::xml_document menu = Menu(*kind);
      EXPECT_EQ(Ids(menu), Numbered(kind->idPrefix, c.shown)) << name;
      std::vector<std::string> labels;
      for (int i = 0; i < c.shown; ++i) labels.push_back("Entry " + std::to_string(c.stored - i));
      EXPECT_EQ(Labels(menu), labels) << name;
      EXPECT_EQ(StoredTexts(*kind), c.stored == 0 ? std::vector<std::string>{} : Entries(c.keptFrom, c.stored)) << name;
    }
  }
}

TEST_F(RibbonRecentMenusTest, TheMenuIsAnUndeclaredMenuInTheNamespaceOfTheVersion) {
  struct Case {
    std::int32_t version;
    const char* ns;
  } cases[] = {
      {12, office::kCustomUINamespace2006}, {14, office::kCustomUINamespace2009}, {15, office::kCustomUINamespace2009}};
  Store(kCategorizations, {"Red"});
  for (const RecentKind* kind : {&kCategorizations, &kSearches}) {
    for (const Case& c : cases) {
      G().glOutlookVersion = c.version;
      std::string text;
      const pugi::xml_document menu = Menu(*kind, &text);
      EXPECT_EQ(text.rfind("<menu ", 0), 0u) << text;
      EXPECT_STREQ(menu.document_element().name(), "menu");
      EXPECT_EQ(AttrsOf(menu.document_element()), (Attrs{{"xmlns", c.ns}})) << kind->name << " " << c.version;
    }
  }
}

TEST_F(RibbonRecentMenusTest, ButtonsCarryTheTagTheHandlerAndTheSupertipOfTheShiftOption) {
  Store(kCategorizations, {"Red, Blue"});
  Store(kSearches, {"budget"});
  const std::string onAction = "Quillory_RibbonButtonHandler";
  struct Case {
    const RecentKind* kind;
    bool shiftReplace;
    Attrs button;
  } cases[] = {
      {&kCategorizations,
       true,
       {{"id", "RecentRibbonCategorizations1"},
        {"label", "Red, Blue"},
        {"tag", "RecentCategorizations"},
        {"supertip",
         "Select to append selected categories, 'Ctrl' will remove selected categories, 'Shift' will replace existing "
         "categories"},
        {"onAction", onAction}}},
      {&kCategorizations,
       false,
       {{"id", "RecentRibbonCategorizations1"},
        {"label", "Red, Blue"},
        {"tag", "RecentCategorizations"},
        {"supertip",
         "Select to replace existing categories, 'Ctrl' will remove selected categories, 'Shift' will append "
         "categories"},
        {"onAction", onAction}}},
      {&kSearches,
       false,
       {{"id", "RecentRibbonSearches1"},
        {"label", "budget"},
        {"tag", "RecentSearches"},
        {"supertip", "Select to append to search criteria, 'Shift' will replace existing criteria"},
        {"onAction", onAction}}},
  };
  for (const Case& c : cases) {
    G().gbShiftReplace = c.shiftReplace;
    const pugi::xml_document menu = Menu(*c.kind);
    const std::vector<pugi::xml_node> buttons = Elements(menu.document_element());
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_STREQ(buttons[0].name(), "button");
    EXPECT_EQ(AttrsOf(buttons[0]), c.button) << c.kind->name << " " << c.shiftReplace;
  }
}

TEST_F(RibbonRecentMenusTest, LabelsShowBlankAndLongTextsAreCutToWhatOfficeTakes) {
  // 103 names of 9 characters ("é" is one character of two bytes), joined
  // by commas: 1029 characters. Its first 1024 characters end inside the
  // 103rd name, so the label ends with the 102nd.
  std::vector<std::string> names(103, "Cat\xC3\xA9gory1");
  const std::string many = text::Join(names, ",");
  const std::string cut = text::Join(std::vector<std::string>(102, names[0]), ",");
  const std::string noComma(1030, 'x');
  const std::string exact = std::string(1014, 'a') + "," + std::string(9, 'b');  // 1024 characters
  struct Case {
    const RecentKind* kind;
    std::string stored;
    std::string label;
  } cases[] = {
      {&kCategorizations, "", "Blank"},
      {&kSearches, "", "Blank"},
      {&kCategorizations, "Red, Blue", "Red, Blue"},
      {&kCategorizations, many, cut},
      {&kCategorizations, exact, exact},
      {&kCategorizations, noComma, noComma.substr(0, 1024)},
      {&kSearches, many, text::Left(many, 1024)},
      {&kSearches, exact, exact},
  };
  for (const Case& c : cases) {
    G().goComboDoc.reset();
    Store(*c.kind, {c.stored});
    const pugi::xml_document menu = Menu(*c.kind);
    EXPECT_EQ(Labels(menu), std::vector<std::string>{c.label}) << c.kind->name << " " << c.stored.size();
  }
}

// --- The item context menu's recent sub-menu ------------------------------------------------

TEST_F(RibbonRecentMenusTest, TheContextRecentMenuAndItsSeparatorFollowWhatTheElementHolds) {
  struct Case {
    std::int32_t version;
    const char* imageAttribute;
    const char* image;
  } cases[] = {{12, "image", "Recent"}, {14, "image", "Recent"}, {15, "imageMso", "AnimationDuration"}};
  for (const Case& c : cases) {
    G().glOutlookVersion = c.version;
    XmlDoc doc;
    pugi::xml_node menu = doc.append_child("menu");
    menu.append_child("button").append_attribute("id").set_value("Earlier");
    pugi::xml_node receiver = menu;
    mRibbonBar::CreateContextRecentMenu(doc, receiver);
    EXPECT_EQ(receiver, menu);
    const std::vector<pugi::xml_node> children = Elements(menu);
    ASSERT_EQ(children.size(), 3u);
    EXPECT_STREQ(children[1].name(), "dynamicMenu");
    Attrs recent = {{"id", "Context.RecentCategorizations"},
                    {"tag", "RecentMenu"},
                    {"label", "Recent"},
                    {"getEnabled", "Quillory_GetEnabledRecentCatMenu"},
                    {"getContent", "Quillory_CreateRecentCatDynamicMenu"}};
    recent[c.imageAttribute] = c.image;
    EXPECT_EQ(AttrsOf(children[1]), recent) << c.version;
    EXPECT_STREQ(children[2].name(), "menuSeparator");
    EXPECT_EQ(AttrsOf(children[2]), (Attrs{{"id", "Context.RecentCategorizations.Separator"}}));
  }
}

TEST_F(RibbonRecentMenusTest, AContextMenuWithoutAnElementFailsUnderItsSignature) {
  XmlDoc doc;
  pugi::xml_node none;
  EXPECT_THROW(mRibbonBar::CreateContextRecentMenu(doc, none), PendingError);
  EXPECT_THAT(
      HuntERR31::ErrReport(),
      HasSubstr("Call Stack: mRibbonBar.CreateContextRecentMenu(oRibbonDoc={DOMDocument}, oRibbonElement={Nothing})"));
}

}  // namespace
}  // namespace qy::test
