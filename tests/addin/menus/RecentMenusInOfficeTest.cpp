// The ribbon's recent menus as Office of each version opens them through the
// connected add-in's callbacks, in the main window's ribbon and the item
// windows', and as the user's picks fill them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "categories/mActionsIDString.h"
#include "core/mActions.h"
#include "menus/mRibbonBar.h"
#include "platform/office/Ribbon.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Item.h"
#include "resources/Resources.h"
#include "tests/addin/dsrAddInTestFixture.h"
#include "tests/core/OutlookVersions.h"

namespace qy::test {
namespace {

class RecentMenusInOffice : public AddInTest {
protected:
  void Start(std::int32_t version) {
    StartOutlook(version, "<Explorer Folder=\"Inbox\"/><Inspector Item=\"m1\"/>");
    MakeHost();
    ASSERT_TRUE(host->Connect(office::ext_cm_Startup));
    host->StartupComplete();
    ASSERT_TRUE(G().gbInit);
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

  pugi::xml_node recent = G().goComboDoc->document_element();
  for (const char* categories : {"Red", "Blue", "", "Red, Blue"}) {
    pugi::xml_node e = recent.child("Categorizations").child("Recent").append_child("Categorization");
    e.append_attribute("ID").set_value(mActions::CreateIDString(categories).c_str());
    e.append_attribute("Categories").set_value(categories);
  }
  // A search longer than a label may be is shown cut.
  const std::string sLong(1100, 'q');
  for (const std::string& search : {sLong, std::string("plans")})
    recent.child("SearchStrings").child("Recent").append_child("Search").append_attribute("SearchString") =
        search.c_str();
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
    std::vector<std::string> out;
    for (const office::RibbonControlInfo& i : window->OpenMenu(menu))
      if (i.depth == 0) out.push_back(i.id + "=" + window->Label(i.id));
    return out;
  }
  // The id of the entry of a menu's first level with that label.
  std::string EntryId(const office::RibbonWindowPtr& window, const std::string& menu, const std::string& label) {
    for (const office::RibbonControlInfo& i : window->OpenMenu(menu))
      if (window->Label(i.id) == label) return i.id;
    return {};
  }
  // The user right-clicks the selection: Office shows the item context menu
  // and the user opens the add-in's menu in it.
  void OpenContextMenu(const office::RibbonWindowPtr& window) {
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
  explorer->Select({app->FixtureItem("m1")});
  office::RibbonWindowPtr window = host->Ribbon()->OpenWindow(
      "Microsoft.Outlook.Explorer", office::ObjectRef(office::ObjectKind::Explorer, explorer, "Explorer"));
  ASSERT_TRUE(window);
  const std::string catMenu = "TabMail.grpQYDerazozade.RecentCategorizations";
  const std::string searchMenu = "TabMail.grpQYSearch.RecentSearches";
  OpenContextMenu(window);
  EXPECT_FALSE(window->Enabled("Context.RecentCategorizations"));
  EXPECT_FALSE(window->Enabled(catMenu));
  EXPECT_FALSE(window->Enabled(searchMenu));

  // A category picked in the Derazozade menu, then a search in the search menu.
  const std::string business = EntryId(window, "TabMail.grpQYDerazozade.RootMenu", "&Business");
  ASSERT_NE(business, "");
  ASSERT_TRUE(window->Click(business));
  EXPECT_EQ(app->FixtureItem("m1")->Categories(), "Business");
  const std::string searches = EntryId(window, "TabMail.grpQYSearch.RootMenu", "&Searches");
  ASSERT_NE(searches, "");
  const std::string flagged = EntryId(window, searches, "&Flagged");
  ASSERT_NE(flagged, "") << "the Searches menu holds Flagged";
  ASSERT_TRUE(window->Click(flagged));
  host->Ribbon()->Idle();

  EXPECT_TRUE(window->Enabled(catMenu));
  EXPECT_EQ(Shown(window, catMenu), std::vector<std::string>{"RecentRibbonCategorizations1=Business"});
  EXPECT_TRUE(window->Enabled(searchMenu));
  const std::vector<std::string> searched = Shown(window, searchMenu);
  ASSERT_EQ(searched.size(), 1u);
  EXPECT_THAT(searched[0], ::testing::StartsWith("RecentRibbonSearches1="));
  // The item context menu, opened again, offers the categorization too.
  OpenContextMenu(window);
  EXPECT_TRUE(window->Enabled("Context.RecentCategorizations"));
  EXPECT_EQ(Shown(window, "Context.RecentCategorizations"),
            std::vector<std::string>{"RecentRibbonCategorizations1=Business"});

  // Picking it there categorizes the other mail alike.
  explorer->Select({app->FixtureItem("m2")});
  OpenContextMenu(window);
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
  const std::vector<std::string> menus = {"tabInspector.grpQYDerazozade.RecentCategorizations",
                                          "tabInspectorQuillory.grpQYDerazozade.RecentCategorizations"};
  for (const std::string& menu : menus) EXPECT_FALSE(window->Enabled(menu)) << menu;
  const std::string business = EntryId(window, "tabInspector.grpQYDerazozade.RootMenu", "&Business");
  ASSERT_NE(business, "");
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
