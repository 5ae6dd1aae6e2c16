// The ribbon's recent menus: their enabled state, the menu texts of the
// recent categorizations and searches (newest first, trimmed lists, labels,
// supertips, namespace by version), the recent sub-menu of the item context
// menus, and Office of each version opening them through the add-in's
// callbacks.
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
#include "resources/Resources.h"
#include "tests/addin/dsrAddInTestFixture.h"
#include "tests/core/OutlookVersions.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

using Attrs = std::map<std::string, std::string>;

// A map compares without regard to attribute order, and it compares whole: an extra or missing
// attribute fails the test just as a wrong value does. pugixml does not interpret namespaces, so
// xmlns turns up here as an ordinary attribute.
Attrs AttrsOf(const pugi::xml_node& node) {
  Attrs attrs;
  for (pugi::xml_attribute a : node.attributes()) attrs[a.name()] = a.value();
  return attrs;
}

// Text and comment nodes are skipped so that tests can count and index elements. The nodes are
// handles into the parent's document, so that document must outlive the returned vector.
std::vector<pugi::xml_node> Elements(const pugi::xml_node& parent) {
  std::vector<pugi::xml_node> nodes;
  for (pugi::xml_node c : parent.children())
    if (c.type() == pugi::node_element) nodes.push_back(c);
  return nodes;
}

office::IRibbonControlPtr Control(const std::string& id) {
  return std::make_shared<office::RibbonControl>(id, "RecentMenu", office::ObjectRef());
}

// Numbering starts at 1, as in the menu ids, and a count of 0 gives an empty list, which is what a
// menu without entries is compared with.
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
  // The two function pointers let one test body run against both menus, so a rule checked for
  // categorizations is checked for searches in the same way.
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

// This fixture makes no host. It sets the globals that the menu code reads and calls the
// mRibbonBar functions directly, so a test can change one global, such as the version or the
// maximum, between two calls.
class RibbonRecentMenusTest : public AddInTest {
protected:
  void SetUp() override {
    AddInTest::SetUp();
    StartOutlook(14);
    Globals& g = G();
    // Loading the combo document depends on this global: the failure test resets it and then
    // expects each of the four menu functions to throw.
    g.golApp = app;
    g.glOutlookVersion = 14;
    g.gsCombosFileName = AppFolder() / "Settings" / "ComboBar.xml";
    g.glMaxRecentMenuItems = 20;
    g.gbShiftReplace = true;
  }

  // Adds entries to the stored list, oldest first.
  static void Store(const RecentKind& kind, const std::vector<std::string>& texts) {
    // Entries go into the document in memory and are not saved. Tests that store both kinds one
    // after the other therefore rely on this call keeping a document that is already loaded; a
    // fresh load would lose the entries of the first call.
    mComboDoc::LoadComboDoc();
    // If a section or its Recent element were absent, pugixml would return a null node, and the
    // appends below would do nothing without an error. The test would then see an empty list.
    pugi::xml_node recent = G().goComboDoc->document_element().child(kind.section).child("Recent");
    for (const std::string& t : texts) {
      pugi::xml_node e = recent.append_child(kind.entry);
      e.append_attribute("ID").set_value(mActions::CreateIDString(t).c_str());
      e.append_attribute(kind.attribute).set_value(t.c_str());
    }
  }
  // Both ends are included, and from greater than to gives an empty list, so Entries(1, 0) stores
  // nothing.
  static std::vector<std::string> Entries(int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back("Entry " + std::to_string(i));
    return out;
  }
  // Reads the list back from the document in memory, in stored order, to show what building a menu
  // left in it.
  static std::vector<std::string> StoredTexts(const RecentKind& kind) {
    std::vector<std::string> out;
    for (pugi::xml_node e : G().goComboDoc->document_element().child(kind.section).child("Recent").children(kind.entry))
      out.emplace_back(e.attribute(kind.attribute).value());
    return out;
  }

  // The menu text as a document; the text itself in text.
  static pugi::xml_document Menu(const RecentKind& kind, std::string* text = nullptr) {
    // The search menu is asked for with this same control id, so the id is not what decides which
    // list is shown; the function in kind.menu does.
    const std::string xml = kind.menu(Control("TabMail.grpQYDerazozade.RecentCategorizations"));
    if (text) *text = xml;
    pugi::xml_document doc;
    // A fatal ASSERT cannot be used in a function that returns a value, so a parse failure is only
    // recorded here. The caller goes on with the document as it is and finds no buttons in it.
    EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
    return doc;
  }
  static std::vector<std::string> Ids(const pugi::xml_document& menu) {
    std::vector<std::string> ids;
    // pugixml returns an empty string for a missing attribute, so a button without an id still
    // takes its place in the list and shows up as a mismatch.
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
  // Nothing has been loaded yet, so this first question about the state has to bring the combo
  // document in by itself and cope with there being no file.
  EXPECT_FALSE(mRibbonBar::EnableRecentRibbonCatMenu());
  EXPECT_FALSE(mRibbonBar::EnableRecentRibbonSearchMenu());
  EXPECT_FALSE(std::filesystem::exists(G().gsCombosFileName));  // the load wrote nothing
  Store(kCategorizations, {"Red"});
  EXPECT_TRUE(mRibbonBar::EnableRecentRibbonCatMenu());
  EXPECT_FALSE(mRibbonBar::EnableRecentRibbonSearchMenu());
  // An entry with empty text still counts: the state depends on whether the list holds an entry,
  // not on what the entry says. Such an entry is shown as "Blank" in the menu.
  Store(kSearches, {""});
  EXPECT_TRUE(mRibbonBar::EnableRecentRibbonSearchMenu());
}

TEST_F(RibbonRecentMenusTest, AFailedLoadIsRecordedUnderTheProcedureAndPassedOn) {
  // With no application object the document cannot be loaded, which gives the menu functions an
  // error to record and pass on.
  G().golApp.reset();
  // Each case looks for one piece of the report. CreateRecentRibbonCatMenu is therefore called in
  // two cases, once for its call-stack line and once for the line with its variables, still at
  // their starting values because the load fails before they change.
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
    // Without the document each call has to load again and so meets the failure. The pending error
    // is cleared as well, so that the report of the case before cannot satisfy the check of this
    // one.
    G().goComboDoc.reset();
    HuntERR31::ClearPending();
    EXPECT_THROW(c.call(), PendingError) << c.line;
    EXPECT_THAT(HuntERR31::ErrReport(), HasSubstr(c.line)) << c.line;
  }
}

// --- Menu contents ----------------------------------------------------------------------

TEST_F(RibbonRecentMenusTest, TheNewestEntriesShowFirstAndLongListsAreTrimmedToSixty) {
  // Two limits apply: the list keeps its newest 60 entries, and the menu shows at most max of
  // those. With 75 stored and a max of 20, entries 16 to 75 stay and 75 down to 56 are shown. With
  // 61 stored and a max of 100, entry 1 is dropped and 60 are shown. With 30 stored and a max of 0
  // nothing is shown, yet the list stays whole.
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
      // Dropping the document makes Store load a new one. The expected counts hold only if that
      // load brings back no entries from the case before.
      G().goComboDoc.reset();
      G().glMaxRecentMenuItems = c.max;
      Store(*kind, Entries(1, c.stored));
      // Building the menu is what trims the list, since Store only appends. StoredTexts must
      // therefore be read after this call, not before it.
      const pugi::xml_document menu = Menu(*kind);
      EXPECT_EQ(Ids(menu), Numbered(kind->idPrefix, c.shown)) << name;
      std::vector<std::string> labels;
      // Ids count up while entries count down: with 75 stored, the button with number 1 is "Entry
      // 75" and number 2 is "Entry 74".
      for (int i = 0; i < c.shown; ++i) labels.push_back("Entry " + std::to_string(c.stored - i));
      EXPECT_EQ(Labels(menu), labels) << name;
      EXPECT_EQ(StoredTexts(*kind), c.stored == 0 ? std::vector<std::string>{} : Entries(c.keptFrom, c.stored)) << name;
    }
  }
}

TEST_F(RibbonRecentMenusTest, TheMenuIsAnUndeclaredMenuInTheNamespaceOfTheVersion) {
  // The 2009 namespace came with Office 2010, so version 12 must get the 2006 one; the change lies
  // between 12 and 14.
  struct Case {
    std::int32_t version;
    const char* ns;
  } cases[] = {
      {12, office::kCustomUINamespace2006}, {14, office::kCustomUINamespace2009}, {15, office::kCustomUINamespace2009}};
  // Only one list gets an entry, so the loop also covers an empty menu: the search menu must still
  // be a menu element with its namespace.
  Store(kCategorizations, {"Red"});
  for (const RecentKind* kind : {&kCategorizations, &kSearches}) {
    for (const Case& c : cases) {
      G().glOutlookVersion = c.version;
      std::string text;
      const pugi::xml_document menu = Menu(*kind, &text);
      // The check is made on the raw text because pugixml drops an XML declaration when it parses
      // with its default options; the parsed document would look the same with or without one.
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
    // The option is set before the menu is built because the supertip is written into the menu
    // text at that moment. The entries stored once above serve all three cases, as building a menu
    // does not use them up.
    G().gbShiftReplace = c.shiftReplace;
    const pugi::xml_document menu = Menu(*c.kind);
    const std::vector<pugi::xml_node> buttons = Elements(menu.document_element());
    // This check is fatal because the lines below index the first button.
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
  // Characters and bytes differ here: the text has 103 * 9 + 102 = 1029 characters but 103 * 10 +
  // 102 = 1132 bytes. The expected label of 102 names has 1019 characters in 1121 bytes, so a cut
  // that counted bytes would give a shorter label and fail.
  const std::string many = text::Join(names, ",");
  const std::string cut = text::Join(std::vector<std::string>(102, names[0]), ",");
  // Without a comma there is no whole name to fall back to, so a categorization is then cut at
  // exactly 1024 characters.
  const std::string noComma(1030, 'x');
  // 1014 + 1 + 9 = 1024 characters, just at the limit. The text must stay whole although it
  // contains a comma, which shows that the cut back to a comma happens only for longer texts.
  // Searches get no such cut at all: a long one ends after 1024 characters, even inside a name.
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
  // In the ribbon's markup, image names a picture that the add-in supplies and imageMso one built
  // into Office. Version 15 uses the built-in one, so the attribute changes along with its value.
  struct Case {
    std::int32_t version;
    const char* imageAttribute;
    const char* image;
  } cases[] = {{12, "image", "Recent"}, {14, "image", "Recent"}, {15, "imageMso", "AnimationDuration"}};
  for (const Case& c : cases) {
    G().glOutlookVersion = c.version;
    XmlDoc doc;
    pugi::xml_node menu = doc.append_child("menu");
    // An element that is already in the menu shows that the new ones are added after it, at
    // indexes 1 and 2.
    menu.append_child("button").append_attribute("id").set_value("Earlier");
    pugi::xml_node receiver = menu;
    mRibbonBar::CreateContextRecentMenu(doc, receiver);
    // The node handed in must still be the menu afterwards, not the sub-menu or separator just
    // added, so that a caller can go on adding to the same menu.
    EXPECT_EQ(receiver, menu);
    const std::vector<pugi::xml_node> children = Elements(menu);
    ASSERT_EQ(children.size(), 3u);
    EXPECT_STREQ(children[1].name(), "dynamicMenu");
    Attrs recent = {{"id", "Context.RecentCategorizations"},
                    {"tag", "RecentMenu"},
                    {"label", "Recent"},
                    {"getEnabled", "Quillory_GetEnabledRecentCatMenu"},
                    {"getContent", "Quillory_CreateRecentCatDynamicMenu"}};
    // Just one of the two image attributes is expected. Since whole maps are compared, the test
    // also fails if the other one is present.
    recent[c.imageAttribute] = c.image;
    EXPECT_EQ(AttrsOf(children[1]), recent) << c.version;
    EXPECT_STREQ(children[2].name(), "menuSeparator");
    EXPECT_EQ(AttrsOf(children[2]), (Attrs{{"id", "Context.RecentCategorizations.Separator"}}));
  }
}

TEST_F(RibbonRecentMenusTest, AContextMenuWithoutAnElementFailsUnderItsSignature) {
  XmlDoc doc;
  // A default pugixml node is a null handle. The report shows it as {Nothing}, while the document,
  // empty but present, shows as {DOMDocument}.
  pugi::xml_node none;
  EXPECT_THROW(mRibbonBar::CreateContextRecentMenu(doc, none), PendingError);
  EXPECT_THAT(
      HuntERR31::ErrReport(),
      HasSubstr("Call Stack: mRibbonBar.CreateContextRecentMenu(oRibbonDoc={DOMDocument}, oRibbonElement={Nothing})"));
}

// --- Office opens the menus ------------------------------------------------------------------

class RecentMenusInOffice : public AddInTest {
protected:
  // A failed ASSERT in here leaves only this function, and the test body goes on after the call.
  void Start(std::int32_t version) {
    StartOutlook(version, "<Explorer Folder=\"Inbox\"/><Inspector Item=\"m1\"/>");
    MakeHost();
    ASSERT_TRUE(host->Connect(office::ext_cm_Startup));
    host->StartupComplete();
    ASSERT_TRUE(G().gbInit);
    // The test stores four categorizations, one more than this maximum, so the oldest, "Red", must
    // be missing from the menu.
    G().glMaxRecentMenuItems = 3;
  }
};

struct OfficeCase {
  std::int32_t version;
  const char* ribbonId;
  office::ObjectKind kind;
  std::string group;
  bool searches;
};
// Outlook 2007 has a ribbon only in its item windows, so version 12 is tested with a mail
// inspector and without the search group's menu. The later versions use the main window, which
// shows both menus.
const OfficeCase kOfficeCases[] = {
    {12, "Microsoft.Outlook.Mail.Read", office::ObjectKind::Inspector, "tabInspector.grpQYDerazozade", false},
    {14, "Microsoft.Outlook.Explorer", office::ObjectKind::Explorer, "TabMail.grpQYDerazozade", true},
    {15, "Microsoft.Outlook.Explorer", office::ObjectKind::Explorer, "TabMail.grpQYDerazozade", true},
};
using RecentMenusInOfficeOf = PerParam<RecentMenusInOffice, OfficeCase>;
INSTANTIATE_TEST_SUITE_P(Versions, RecentMenusInOfficeOf, ::testing::ValuesIn(kOfficeCases),
                         CaseVersionName<OfficeCase>);

TEST_P(RecentMenusInOfficeOf, OfficeOfEachVersionShowsTheNewestEntriesAndTheEnabledState) {
  const OfficeCase& c = GetParam();
  Start(c.version);
  office::ObjectRef context =
      c.kind == office::ObjectKind::Explorer
          ? office::ObjectRef(office::ObjectKind::Explorer, app->Explorers()->Item(1), "Explorer")
          : office::ObjectRef(office::ObjectKind::Inspector, app->Inspectors()->Item(1), "Inspector");
  office::RibbonWindowPtr window = host->Ribbon()->OpenWindow(c.ribbonId, context);
  ASSERT_TRUE(window);
  const std::string catMenu = c.group + ".RecentCategorizations";
  const std::string searchMenu = "TabMail.grpQYSearch.RecentSearches";
  EXPECT_FALSE(window->Enabled(catMenu));
  if (c.searches) {
    EXPECT_FALSE(window->Enabled(searchMenu));
  }

  // The entries are added to the loaded document directly, past the add-in's own picking code.
  // There is no load call here, so the document must already exist at this point.
  pugi::xml_node recent = G().goComboDoc->document_element();
  // Oldest first, so the menu shows them from the end: "Red, Blue", then the empty one as "Blank",
  // then "Blue".
  for (const char* categories : {"Red", "Blue", "", "Red, Blue"}) {
    pugi::xml_node e = recent.child("Categorizations").child("Recent").append_child("Categorization");
    e.append_attribute("ID").set_value(mActions::CreateIDString(categories).c_str());
    e.append_attribute("Categories").set_value(categories);
  }
  // A search longer than a label may be is shown cut.
  const std::string sLong(1100, 'q');
  // These entries carry no ID attribute; the search menu is built from the text alone.
  for (const std::string& search : {sLong, std::string("plans")})
    recent.child("SearchStrings").child("Recent").append_child("Search").append_attribute("SearchString") =
        search.c_str();
  // Editing the document tells the ribbon nothing. The control is invalidated first, then Idle
  // gives Office its turn, and only then are the state and the content read; otherwise the window
  // could still show the disabled menu.
  mRibbonBar::InvalidateRibbons("RecentCategorizations", 31);
  host->Ribbon()->Idle();
  EXPECT_TRUE(window->Enabled(catMenu));
  std::vector<std::string> shown;
  for (const office::RibbonControlInfo& i : window->OpenMenu(catMenu)) shown.push_back(i.id + "=" + i.label);
  EXPECT_EQ(shown,
            (std::vector<std::string>{"RecentRibbonCategorizations1=Red, Blue", "RecentRibbonCategorizations2=Blank",
                                      "RecentRibbonCategorizations3=Blue"}));
  if (c.searches) {
    mRibbonBar::InvalidateRibbons("RecentSearches", 4);
    host->Ribbon()->Idle();
    EXPECT_TRUE(window->Enabled(searchMenu));
    shown.clear();
    for (const office::RibbonControlInfo& i : window->OpenMenu(searchMenu)) shown.push_back(i.id + "=" + i.label);
    // Cutting by bytes is right for this expected label because the search is all ASCII: 1100
    // characters come out as 1024.
    EXPECT_EQ(shown, (std::vector<std::string>{"RecentRibbonSearches1=plans",
                                               "RecentRibbonSearches2=" + sLong.substr(0, 1024)}));
  }
  std::string faults;
  for (const office::RibbonError& e : host->Ribbon()->Errors()) faults += e.message + "\n";
  EXPECT_EQ(faults, "");
  EXPECT_EQ(ErrorLog(), "");
}

// Picks in the ribbon of the main window fill the lists, and every recent
// menu that shows them follows: the Derazozade group's and the search
// group's, and the recent sub-menu of the item context menu, which Office
// builds afresh each time the user opens it.
class RecentMenusAfterPicks : public RecentMenusInOffice, public ::testing::WithParamInterface<std::int32_t> {
protected:
  // The labels of a menu's first level, "id=label".
  std::vector<std::string> Shown(const office::RibbonWindowPtr& window, const std::string& menu) {
    // Entries of nested menus are left out by their depth, and the label is asked from the window
    // by id, not taken from the opened menu's own record.
    std::vector<std::string> out;
    for (const office::RibbonControlInfo& i : window->OpenMenu(menu))
      if (i.depth == 0) out.push_back(i.id + "=" + window->Label(i.id));
    return out;
  }
  // The id of the entry of a menu's first level with that label.
  std::string EntryId(const office::RibbonWindowPtr& window, const std::string& menu, const std::string& label) {
    for (const office::RibbonControlInfo& i : window->OpenMenu(menu))
      if (window->Label(i.id) == label) return i.id;
    // An empty id means that no entry has the label. Callers check for it before they click, and
    // the label must match in full, including the ampersand of its access key.
    return {};
  }
  // The user right-clicks the selection: Office shows the item context menu
  // and the user opens the add-in's menu in it.
  void OpenContextMenu(const office::RibbonWindowPtr& window) {
    // The order matters: the add-in's menu lies inside the item context menu, so the outer one has
    // to be opened first.
    ASSERT_FALSE(window->OpenMenu("ContextMenuMailItem").empty());
    ASSERT_FALSE(window->OpenMenu("ContextMenuMailItem.grpQYContext").empty());
  }
};
INSTANTIATE_TEST_SUITE_P(Versions, RecentMenusAfterPicks, ::testing::Values(14, 15), VersionName);

TEST_P(RecentMenusAfterPicks, CategorizationsAndSearchesPickedShowInEveryRecentMenu) {
  StartOutlook(GetParam(), "<Explorer Folder=\"Inbox\"/>");
  WriteBytes(MenusFile(), std::string(*resources::Find("MENUS.XML")));
  MakeHost();
  ASSERT_TRUE(host->Connect(office::ext_cm_Startup));
  host->StartupComplete();
  G().gSearchEngineType = 4;
  G().gbDisableCatActions = true;
  outlook::ExplorerPtr explorer = app->Explorers()->Item(1);
  // The pick further down acts on the explorer's selection, so m1 is the item that must receive
  // the category.
  explorer->Select({app->FixtureItem("m1")});
  office::RibbonWindowPtr window = host->Ribbon()->OpenWindow(
      "Microsoft.Outlook.Explorer", office::ObjectRef(office::ObjectKind::Explorer, explorer, "Explorer"));
  ASSERT_TRUE(window);
  const std::string catMenu = "TabMail.grpQYDerazozade.RecentCategorizations";
  const std::string searchMenu = "TabMail.grpQYSearch.RecentSearches";
  // The recent sub-menu belongs to a menu built on opening, so its state is asked after the
  // context menu has been opened. The two group menus are part of the window and need no such
  // step.
  OpenContextMenu(window);
  EXPECT_FALSE(window->Enabled("Context.RecentCategorizations"));
  EXPECT_FALSE(window->Enabled(catMenu));
  EXPECT_FALSE(window->Enabled(searchMenu));

  // A category picked in the Derazozade menu, then a search in the search menu.
  const std::string business = EntryId(window, "TabMail.grpQYDerazozade.RootMenu", "&Business");
  ASSERT_NE(business, "");
  ASSERT_TRUE(window->Click(business));
  EXPECT_EQ(app->FixtureItem("m1")->Categories(), "Business");
  // Flagged lies one level down. The first lookup gives the id of the Searches sub-menu, and that
  // id is then opened as a menu of its own to find the entry.
  const std::string searches = EntryId(window, "TabMail.grpQYSearch.RootMenu", "&Searches");
  ASSERT_NE(searches, "");
  const std::string flagged = EntryId(window, searches, "&Flagged");
  ASSERT_NE(flagged, "") << "the Searches menu holds Flagged";
  ASSERT_TRUE(window->Click(flagged));
  // The test invalidates nothing itself here. The picks must have done that through the add-in's
  // handlers, and Idle lets Office act on it before the states are read.
  host->Ribbon()->Idle();

  EXPECT_TRUE(window->Enabled(catMenu));
  EXPECT_EQ(Shown(window, catMenu), std::vector<std::string>{"RecentRibbonCategorizations1=Business"});
  EXPECT_TRUE(window->Enabled(searchMenu));
  const std::vector<std::string> searched = Shown(window, searchMenu);
  ASSERT_EQ(searched.size(), 1u);
  // Just the id is checked, so the test does not depend on how the picked search is worded.
  EXPECT_THAT(searched[0], ::testing::StartsWith("RecentRibbonSearches1="));
  // The item context menu, opened again, offers the categorization too.
  OpenContextMenu(window);
  EXPECT_TRUE(window->Enabled("Context.RecentCategorizations"));
  EXPECT_EQ(Shown(window, "Context.RecentCategorizations"),
            std::vector<std::string>{"RecentRibbonCategorizations1=Business"});

  // Picking it there categorizes the other mail alike.
  explorer->Select({app->FixtureItem("m2")});
  OpenContextMenu(window);
  // The number in the id is the place in the list, so 1 is the newest entry. The group's recent
  // menu gives its first entry the same id, as both are built from the same list.
  ASSERT_TRUE(window->Click("RecentRibbonCategorizations1"));
  EXPECT_EQ(app->FixtureItem("m2")->Categories(), "Business");
  std::string faults;
  for (const office::RibbonError& e : host->Ribbon()->Errors()) faults += e.message + "\n";
  EXPECT_EQ(faults, "");
  EXPECT_EQ(ErrorLog(), "");
}

// A pick in an item window's Derazozade menu fills the list too, and the
// item window's recent menus follow, on Outlook 2007 as later.
using RecentMenusAfterItemPicks = RecentMenusAfterPicks;
// The alias gives these tests a suite name of their own on the same fixture. They can therefore
// run on version 12 as well, while the main window's suite stays with 14 and 15.
INSTANTIATE_TEST_SUITE_P(Versions, RecentMenusAfterItemPicks, ::testing::Values(12, 14, 15), VersionName);

TEST_P(RecentMenusAfterItemPicks, AnItemWindowsPickShowsInItsRecentMenus) {
  StartOutlook(GetParam(), "<Explorer Folder=\"Inbox\"/><Inspector Item=\"m1\"/>");
  WriteBytes(MenusFile(), std::string(*resources::Find("MENUS.XML")));
  MakeHost();
  ASSERT_TRUE(host->Connect(office::ext_cm_Startup));
  host->StartupComplete();
  G().gbDisableCatActions = true;
  office::RibbonWindowPtr window = host->Ribbon()->OpenWindow(
      "Microsoft.Outlook.Mail.Read",
      office::ObjectRef(office::ObjectKind::Inspector, app->Inspectors()->Item(1), "Inspector"));
  ASSERT_TRUE(window);
  // Two tabs of the item window show the same list. The pick is made in the first tab only, so the
  // second shows that the change reaches every copy of the menu.
  const std::vector<std::string> menus = {"tabInspector.grpQYDerazozade.RecentCategorizations",
                                          "tabInspectorQuillory.grpQYDerazozade.RecentCategorizations"};
  for (const std::string& menu : menus) EXPECT_FALSE(window->Enabled(menu)) << menu;
  const std::string business = EntryId(window, "tabInspector.grpQYDerazozade.RootMenu", "&Business");
  ASSERT_NE(business, "");
  // Nothing is selected in the explorer in this test: the window was opened on the inspector of
  // m1, and the pick must reach that item.
  ASSERT_TRUE(window->Click(business));
  EXPECT_EQ(app->FixtureItem("m1")->Categories(), "Business");
  host->Ribbon()->Idle();
  for (const std::string& menu : menus) {
    EXPECT_TRUE(window->Enabled(menu)) << menu;
    EXPECT_EQ(Shown(window, menu), std::vector<std::string>{"RecentRibbonCategorizations1=Business"}) << menu;
  }
  std::string faults;
  for (const office::RibbonError& e : host->Ribbon()->Errors()) faults += e.message + "\n";
  EXPECT_EQ(faults, "");
  EXPECT_EQ(ErrorLog(), "");
}

}  // namespace
}  // namespace qy::test
