// Office of 2007, 2010 and 2013 opening the ribbon's dynamic menus through
// the connected add-in's getContent callback, and the next menu following
// changes of the master categories and of the menu document.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "menus/mRibbonBar.h"
#include "platform/office/Ribbon.h"
#include "platform/outlook/NameSpace.h"
#include "resources/Resources.h"
#include "tests/addin/dsrAddInTestFixture.h"
#include "tests/core/OutlookVersions.h"
#include "tests/menus/DynamicMenuDoc.h"
#include "tests/menus/MenuEntries.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

office::IRibbonControlPtr Control(const std::string& id, const std::string& tag) {
  return std::make_shared<office::RibbonControl>(id, tag, office::ObjectRef());
}

class DynamicMenusInOffice : public AddInTest, public ::testing::WithParamInterface<std::int32_t> {};
INSTANTIATE_TEST_SUITE_P(Versions, DynamicMenusInOffice, ::testing::Values(14, 15), VersionName);

TEST_P(DynamicMenusInOffice, TheDefaultMenuDocumentOpensInEveryMenuWithoutAFaultOfOffice) {
  StartOutlook(GetParam());
  WriteBytes(MenusFile(), std::string(*resources::Find("MENUS.XML")));
  MakeHost();
  ASSERT_TRUE(host->Connect(office::ext_cm_Startup));
  host->StartupComplete();
  G().gSearchEngineType = 4;
  office::RibbonWindowPtr window = host->Ribbon()->OpenWindow(
      "Microsoft.Outlook.Explorer",
      office::ObjectRef(office::ObjectKind::Explorer, app->Explorers()->Item(1), "Explorer"));
  ASSERT_TRUE(window);
  for (const char* rootMenu : {"TabMail.grpQYDerazozade.RootMenu", "tabExplorerQuillory.grpQYDerazozade.RootMenu",
                               "TabMail.grpQYSearch.RootMenu"}) {
    const std::vector<office::RibbonControlInfo> shown = window->OpenMenu(rootMenu);
    EXPECT_FALSE(shown.empty()) << rootMenu;
  }
  const pugi::xml_node root = G().goGlobalDoc->document_element();
  const std::string business = MenuEntryName(root, "&Business", "Business");
  const std::string searches = MenuEntryName(root, "&Searches");
  ASSERT_NE(business, "");
  ASSERT_NE(searches, "");
  const std::string content = window->MenuContent("TabMail.grpQYDerazozade.RootMenu");
  EXPECT_THAT(content,
              HasSubstr("id=\"hz.Derazozade." + business + "\" label=\"&amp;Business\" tag=\"AddPathToComboBar\""));
  EXPECT_THAT(window->MenuContent("tabExplorerQuillory.grpQYDerazozade.RootMenu"),
              HasSubstr("id=\"zz.Derazozade." + business + "\""));
  EXPECT_THAT(window->MenuContent("TabMail.grpQYSearch.RootMenu"),
              HasSubstr("id=\"NoSendKeys.Search." + searches + "."));
  std::string faults;
  for (const office::RibbonError& e : host->Ribbon()->Errors()) faults += e.message + "\n";
  EXPECT_EQ(faults, "");
  EXPECT_EQ(ErrorLog(), "");
}

}  // namespace
}  // namespace qy::test

namespace qy::test {
namespace {

// What the menus show comes from the master categories and the menu document
// as they are when Office asks: a change shows in the next menu.
class DynamicMenuChangesTest : public AddInTest {};

TEST_F(DynamicMenuChangesTest, TheNextMenuShowsChangedColoursAndEntries) {
  StartOutlook(15);
  outlook::CategoriesPtr master = app->Session()->MasterCategories();
  master->Add("A", outlook::olCategoryColorRed);
  master->Add("C", outlook::olCategoryColorNone);
  MakeHost();
  ASSERT_TRUE(host->Connect(office::ext_cm_Startup));
  host->StartupComplete();
  auto doc = std::make_shared<XmlDoc>();
  ASSERT_TRUE(doc->load_string(kMenuDoc));
  G().goGlobalDoc = doc;
  const office::IRibbonControlPtr control =
      Control("TabMail.grpQYDerazozade.RootMenu", "Explorer.grpQYDerazozade.RootMenu");
  // The picture and label of a button in the menu handed to Office.
  const auto shown = [&](const std::string& id) {
    XmlDoc menu;
    EXPECT_TRUE(menu.load_string(mRibbonBar::CreateRibbonRootMenu(control).c_str()));
    const pugi::xml_node b = menu.select_node(("//*[@id='hz.Derazozade." + id + "']").c_str()).node();
    return std::string(b.attribute("image").value()) + " " + b.attribute("label").value();
  };
  EXPECT_EQ(shown("Node.1"), "Color101 A");
  EXPECT_EQ(shown("Node.2.2.2"), "Color100 C");
  // Colours changed in Outlook, noticed as the add-in's comparison does.
  master->Item("A")->Color(outlook::olCategoryColorGreen);
  master->Item("C")->Color(outlook::olCategoryColorBlue);
  ASSERT_TRUE(mRibbonBar::Load2007CategoriesCollection("mSinkExpl.RefreshColorIcons", "", nullptr, true));
  EXPECT_EQ(shown("Node.1"), "Color105 A");
  EXPECT_EQ(shown("Node.2.2.2"), "Color108 C");
  // A renamed master category loses its colour on the entries of the old name.
  master->Item("A")->Name("Apples");
  ASSERT_TRUE(mRibbonBar::Load2007CategoriesCollection("mSinkExpl.RefreshColorIcons", "", nullptr, true));
  EXPECT_EQ(shown("Node.1"), "Color100 A");
  // The menu document edited in place, then replaced.
  doc->select_node("//Node.1").node().attribute("Caption") = "Apples";
  doc->select_node("//Node.1").node().attribute("Criteria") = "Apples";
  EXPECT_EQ(shown("Node.1"), "Color105 Apples");
  auto replaced = std::make_shared<XmlDoc>();
  ASSERT_TRUE(replaced->load_string(
      "<Node Level=\"0\" Criteria=\"\" Priority=\"1\"><Node.1 Caption=\"Cherries\" Criteria=\"C\" "
      "MenuType=\"Category\" PopupType=\"1\" Priority=\"1\" BeginGroup=\"0\" DescriptionText=\"\"/></Node>"));
  G().goGlobalDoc = replaced;
  EXPECT_EQ(shown("Node.1"), "Color108 Cherries");
  EXPECT_EQ(shown("Node.2.2.2"), " ");
  EXPECT_EQ(ErrorLog(), "");
}

// Item windows of Outlook 2007 (the first schema), 2010 and 2013.
class ItemWindowMenusInOffice : public AddInTest, public ::testing::WithParamInterface<std::int32_t> {};
INSTANTIATE_TEST_SUITE_P(Versions, ItemWindowMenusInOffice, ::testing::Values(12, 14, 15), VersionName);

TEST_P(ItemWindowMenusInOffice, TheItemWindowsDerazozadeMenuOpensWithoutAFaultOfOffice) {
  StartOutlook(GetParam(), "<Explorer Folder=\"Inbox\"/><Inspector Item=\"m1\"/>");
  WriteBytes(MenusFile(), std::string(*resources::Find("MENUS.XML")));
  MakeHost();
  ASSERT_TRUE(host->Connect(office::ext_cm_Startup));
  host->StartupComplete();
  office::RibbonWindowPtr window = host->Ribbon()->OpenWindow(
      "Microsoft.Outlook.Mail.Read",
      office::ObjectRef(office::ObjectKind::Inspector, app->Inspectors()->Item(1), "Inspector"));
  ASSERT_TRUE(window);
  EXPECT_FALSE(window->OpenMenu("tabInspector.grpQYDerazozade.RootMenu").empty());
  const std::string content = window->MenuContent("tabInspector.grpQYDerazozade.RootMenu");
  const std::string business = MenuEntryName(G().goGlobalDoc->document_element(), "&Business", "Business");
  ASSERT_NE(business, "");
  EXPECT_THAT(content, HasSubstr("id=\"hz." + business + "\""));
  EXPECT_THAT(content, HasSubstr(GetParam() < 14 ? office::kCustomUINamespace2006 : office::kCustomUINamespace2009));
  std::string faults;
  for (const office::RibbonError& e : host->Ribbon()->Errors()) faults += e.message + "\n";
  EXPECT_EQ(faults, "");
  EXPECT_EQ(ErrorLog(), "");
}

}  // namespace
}  // namespace qy::test
