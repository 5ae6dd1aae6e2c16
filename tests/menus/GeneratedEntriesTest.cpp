// The built-in part of the menu document: generated into small documents
// per Outlook version and search engine and renumbered as the save and the
// upgrade do, then read back as a tree; the upgrade of a menus file of
// another version keeps the user's entries and regenerates the rest.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Process.h"
#include "core/mFiles.h"
#include "core/mSettings.h"
#include "menus/MenuDoc.h"
#include "menus/mComboDoc.h"
#include "menus/mMenus.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::SizeIs;

namespace fs = std::filesystem;

XmlDocPtr Parse(const std::string& xml) {
  auto doc = std::make_shared<XmlDoc>();
  EXPECT_TRUE(doc->load_string(xml.c_str())) << xml;
  return doc;
}

std::vector<pugi::xml_node> Children(const pugi::xml_node& n) {
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) out.push_back(c);
  return out;
}

std::vector<std::string> Names(const pugi::xml_node& n) {
  std::vector<std::string> out;
  for (const pugi::xml_node& c : Children(n)) out.emplace_back(c.name());
  return out;
}

std::vector<std::string> Captions(const pugi::xml_node& n) {
  std::vector<std::string> out;
  for (const pugi::xml_node& c : Children(n)) out.emplace_back(c.attribute("Caption").value());
  return out;
}

// The attributes that the generation writes, as one line.
std::string Line(const pugi::xml_node& n) {
  std::string out;
  for (const char* a :
       {"Caption", "Criteria", "DescriptionText", "MenuType", "PopupType", "OldNodeName", "Priority", "BeginGroup"})
    if (n.attribute(a)) out += std::string(a) + "=" + n.attribute(a).value() + " ";
  return out;
}

std::vector<std::string> Lines(const pugi::xml_node& n) {
  std::vector<std::string> out;
  for (const pugi::xml_node& c : Children(n)) out.push_back(Line(c));
  return out;
}

constexpr const char* kEmpty = "<Node Version=\"2.1.197\"/>";

class GeneratedEntriesTest : public CoreTest {
protected:
  // Generates the built-in part into the user document and renumbers it,
  // as the Menu Builder's save does.
  XmlDocPtr Generate(const std::string& userXml, std::int32_t version = 15, std::int32_t engine = 4) {
    G().glOutlookVersion = version;
    G().gSearchEngineType = engine;
    XmlDocPtr doc = Parse(userXml);
    mMenus::AddOptionsMenu(doc);
    mFiles::ReNum(doc, false);
    return doc;
  }
  static pugi::xml_node Root(const XmlDocPtr& doc) { return doc->document_element(); }
  static pugi::xml_node Standard(const XmlDocPtr& doc) { return Root(doc).child("Node.11"); }
};

TEST_F(GeneratedEntriesTest, AnEmptyDocumentGetsTheTopLevelEntriesInTheirFinalOrder) {
  const XmlDocPtr doc = Generate(kEmpty);
  const pugi::xml_node root = Root(doc);
  EXPECT_THAT(Names(root), ElementsAre("DerazozadeItems", "ApplyCatActions", "ClearAllTags", "ExplorerCopy",
                                       "ExplorerPaste", "Tools", "RecentSearches", "RecentFilters", "RecentTags",
                                       "RecentCategorizations", "Node.11", "Node.12"));
  EXPECT_THAT(Lines(root).front(),
              "Caption=Derazozade Item(s) Criteria= DescriptionText=DerazozadeItems "
              "MenuType=Derazozade PopupType=257 Priority=4 BeginGroup=0 ");
  const std::vector<std::string> lines = Lines(root);
  EXPECT_EQ(lines[1],
            "Caption=Apply Actions Criteria= DescriptionText=ApplyCatActions MenuType=Apply Cat Actions "
            "PopupType=97 Priority=4 BeginGroup=0 ");
  EXPECT_EQ(lines[2],
            "Caption=Clear All Categories Criteria= DescriptionText=ClearAllTags MenuType= PopupType=97 "
            "Priority=4 BeginGroup=0 ");
  EXPECT_EQ(lines[3],
            "Caption=Copy Categories Criteria= DescriptionText=CopyExplorerCategories "
            "MenuType=Copy Categories PopupType=32 Priority=4 BeginGroup=1 ");
  EXPECT_EQ(lines[4],
            "Caption=Paste Categories Criteria= DescriptionText=PasteExplorerCategories "
            "MenuType=Paste Categories PopupType=32 Priority=4 BeginGroup=0 ");
  EXPECT_EQ(lines[5], "Caption=Tools Criteria= DescriptionText= MenuType= PopupType=479 Priority=4 BeginGroup=1 ");
  EXPECT_EQ(std::string(root.child("Node.11").attribute("Caption").value()), "Standard");
  // The root's Menu Builder entry is last and no generated popup gets one.
  EXPECT_EQ(lines[11],
            "Caption=&1 Menu Builder... Criteria= DescriptionText=EditMenu MenuType=Edit Menu "
            "PopupType=255 Priority=5 BeginGroup=1 ");
  for (const char* popup : {"Tools", "RecentSearches", "Node.11"})
    EXPECT_NE(std::string(Children(root.child(popup)).back().attribute("DescriptionText").value()), "EditMenu")
        << popup;
  EXPECT_EQ(std::string(root.child("Tools").child("Help").attribute("Level").value()), "2");
}

TEST_F(GeneratedEntriesTest, TheToolsPopupHasItsSearchEntriesOnlyWithASearchEngine) {
  const std::vector<std::string> common = {"AddToComboBar",       "EditCatActions", "DisableCatActions",
                                           "DerazozadeBySubject", "AddToFilter",    "AllowDuplicateFilters"};
  const std::vector<std::string> search = {"AllowDuplicateSearches", "AddToSearch", "MoveToFilter", "MoveToSearch"};
  const std::vector<std::string> rest = {"ClearTagsByFolder",
                                         "RemoveCategories",
                                         "ReplaceFolders",
                                         "AppendFolders",
                                         "RemoveFolders",
                                         "UndoSelected",
                                         "RedoSelected",
                                         "CreateCustomFilter",
                                         "CreateSearchFolder",
                                         "Help",
                                         "Updates",
                                         "About",
                                         "Layout",
                                         "Configure"};
  for (const std::int32_t engine : {0, 4, 8, 16}) {
    SCOPED_TRACE(engine);
    const XmlDocPtr doc = Generate(kEmpty, 15, engine);
    std::vector<std::string> expected = common;
    if (engine != 0) expected.insert(expected.end(), search.begin(), search.end());
    expected.insert(expected.end(), rest.begin(), rest.end());
    const pugi::xml_node tools = Root(doc).child("Tools");
    EXPECT_THAT(Names(tools), ElementsAreArray(expected));
    EXPECT_THAT(Children(Root(doc)), SizeIs(12));
  }
  const XmlDocPtr doc = Generate(kEmpty, 12, 8);
  const pugi::xml_node tools = Root(doc).child("Tools");
  // Each entry's action is its name; the captions of Help and About follow
  // the product title.
  EXPECT_EQ(Line(tools.child("Help")),
            "Caption=Quillory &Help Criteria= DescriptionText=Help MenuType=Help "
            "PopupType=511 Priority=4 BeginGroup=1 ");
  EXPECT_EQ(Line(tools.child("About")),
            "Caption=About Quillory Criteria= DescriptionText=About MenuType= "
            "PopupType=383 Priority=4 BeginGroup=0 ");
  EXPECT_EQ(Line(tools.child("MoveToFilter")),
            "Caption=&Move Search to Filter Criteria= DescriptionText=MoveToFilter "
            "MenuType=Add to Filter PopupType=284 Priority=4 BeginGroup=0 ");
  EXPECT_EQ(Line(tools.child("CreateCustomFilter")),
            "Caption=Create C&ustom Filter... Criteria= DescriptionText=CreateCustomFilter MenuType=New Filter "
            "PopupType=2 Priority=4 BeginGroup=1 ");
  EXPECT_EQ(Line(tools.child("Configure")),
            "Caption=&Options... Criteria= DescriptionText=Configure MenuType= "
            "PopupType=351 Priority=4 BeginGroup=0 ");
  std::vector<std::string> groups;
  for (const pugi::xml_node& c : Children(tools))
    if (std::string(c.attribute("BeginGroup").value()) == "1") groups.emplace_back(c.name());
  EXPECT_THAT(groups, ElementsAre("AddToComboBar", "EditCatActions", "DerazozadeBySubject", "AddToFilter",
                                  "ClearTagsByFolder", "UndoSelected", "CreateCustomFilter", "Help", "Layout"));
}

TEST_F(GeneratedEntriesTest, EachRecentPopupHoldsItsThisFolderOnlyPopupWithOneTemplate) {
  const XmlDocPtr doc = Generate(kEmpty, 14, 0);
  const pugi::xml_node root = Root(doc);
  struct Case {
    const char* name;
    const char* caption;
    const char* button;
    const char* popupType;
    const char* folderPopupType;
  };
  for (const Case& c : {Case{"RecentCategorizations", "Recent Categorizations", "Recent Categorization", "481", "289"},
                        Case{"RecentTags", "Recent Categories", "Recent Category", "257", "257"},
                        Case{"RecentFilters", "Recent Filters", "Recent Filter", "2", "2"},
                        Case{"RecentSearches", "Recent Searches", "Recent Search", "284", "284"}}) {
    SCOPED_TRACE(c.name);
    const std::string name = c.name;
    const pugi::xml_node popup = root.child(c.name);
    EXPECT_EQ(Line(popup), std::string("Caption=") + c.caption + " Criteria= DescriptionText= MenuType= PopupType=" +
                               c.popupType + " Priority=4 BeginGroup=1 ");
    ASSERT_THAT(Names(popup), ElementsAre(name + "ThisFolderOnly"));
    const pugi::xml_node folder = popup.first_child();
    EXPECT_EQ(Line(folder), std::string("Caption=This Folder Only Criteria= DescriptionText= MenuType= PopupType=") +
                                c.folderPopupType + " Priority=4 BeginGroup=0 ");
    ASSERT_THAT(Names(folder), ElementsAre(name + "Button"));
    EXPECT_EQ(Line(folder.first_child()), std::string("Caption=") + c.button +
                                              " Criteria= DescriptionText=Delete MenuType= PopupType=" +
                                              c.folderPopupType + " Priority=4 BeginGroup=0 ");
    EXPECT_EQ(std::string(folder.first_child().attribute("Level").value()), "3");
    EXPECT_TRUE(Children(folder.first_child()).empty());
  }
}

TEST_F(GeneratedEntriesTest, TheStandardPopupFollowsTheOutlookVersion) {
  struct Case {
    std::int32_t version;
    std::vector<std::string> captions;
    std::vector<std::string> groups;
    const char* statusPopupType;
    const char* categoriesPopupType;
    std::vector<std::string> flags;
  };
  const std::vector<std::string> v2003 = {
      "Item Categories", "St&atus", "&Item Types", "&Importance", "&Sensitivity", "&Tasks", "&Flags",   "&Size",
      "&Received",       "&Sent",   "&Created",    "&Modified",   "C&ompleted",   "&Due",   "&Expires", "&Date"};
  std::vector<std::string> v2007 = v2003;
  v2007.insert(v2007.begin() + 13, {"F&lag Completed", "St&art"});
  const std::vector<std::string> colours = {"&Colored Flag", "&Red Flag",       "&Blue Flag",
                                            "&Yellow Flag",  "&Green Flag",     "&Orange Flag",
                                            "&Purple Flag",  "&Completed Flag", "&No Flag"};
  const std::vector<std::string> flagged = {"&Flagged", "&Completed Flag", "&No Flag"};
  for (const Case& c : {Case{11, v2003, {"St&atus", "&Received", "&Due", "&Date"}, "30", "2", colours},
                        Case{12, v2007, {"St&atus", "&Received", "St&art", "&Date"}, "30", "2", flagged},
                        Case{14, v2007, {"St&atus", "&Received", "St&art", "&Date"}, "20", "30", flagged},
                        Case{15, v2007, {"St&atus", "&Received", "St&art", "&Date"}, "20", "30", flagged}}) {
    SCOPED_TRACE(c.version);
    const XmlDocPtr doc = Generate(kEmpty, c.version, 0);
    const pugi::xml_node standard = Standard(doc);
    EXPECT_EQ(Line(standard),
              "Caption=Standard Criteria= DescriptionText= MenuType= PopupType=30 Priority=4 "
              "BeginGroup=0 ");
    EXPECT_THAT(Captions(standard), ElementsAreArray(c.captions));
    std::vector<std::string> groups;
    for (const pugi::xml_node& p : Children(standard))
      if (std::string(p.attribute("BeginGroup").value()) == "1") groups.emplace_back(p.attribute("Caption").value());
    EXPECT_THAT(groups, ElementsAreArray(c.groups));
    const pugi::xml_node status = standard.child("Node.11.2");
    EXPECT_EQ(std::string(status.attribute("PopupType").value()), c.statusPopupType);
    EXPECT_EQ(Line(status.child("Node.11.2.5")),
              std::string("Caption=&Categories Criteria=Categories "
                          "DescriptionText=AddPathToComboBar MenuType=Has Categories "
                          "PopupType=") +
                  c.categoriesPopupType + " Priority=4 BeginGroup=0 ");
    EXPECT_THAT(Captions(standard.child("Node.11.7")), ElementsAreArray(c.flags));
  }
}

TEST_F(GeneratedEntriesTest, TheFixedCriteriaPopupsHoldTheirEntries) {
  const XmlDocPtr doc = Generate(kEmpty, 15, 16);
  const pugi::xml_node standard = Standard(doc);
  const pugi::xml_node itemCategories = standard.child("Node.11.1");
  EXPECT_EQ(Line(itemCategories),
            "Caption=Item Categories Criteria= DescriptionText=ByItemCategories MenuType= "
            "PopupType=286 Priority=4 BeginGroup=0 ");
  EXPECT_THAT(Lines(itemCategories),
              ElementsAre("Caption=Each Item Criteria= DescriptionText=EachItem MenuType= PopupType=286 Priority=4 "
                          "BeginGroup=0 ",
                          "Caption=Each Category Criteria= DescriptionText=EachItemCategory MenuType= PopupType=286 "
                          "Priority=4 BeginGroup=0 "));
  EXPECT_THAT(Lines(standard.child("Node.11.2")),
              ElementsAre("Caption=&Read Criteria=Read DescriptionText=AddPathToComboBar MenuType=Read Status "
                          "PopupType=22 Priority=4 BeginGroup=0 ",
                          "Caption=&Unread Criteria=Read DescriptionText=AddPathToComboBar MenuType=Read Status "
                          "PopupType=22 Priority=4 BeginGroup=0 ",
                          "Caption=&Attachments Criteria=Attachments DescriptionText=AddPathToComboBar "
                          "MenuType=Has Attachments PopupType=30 Priority=4 BeginGroup=0 ",
                          "Caption=&No Attachments Criteria=Attachments DescriptionText=AddPathToComboBar "
                          "MenuType=Has Attachments PopupType=30 Priority=4 BeginGroup=0 ",
                          "Caption=&Categories Criteria=Categories DescriptionText=AddPathToComboBar "
                          "MenuType=Has Categories PopupType=30 Priority=4 BeginGroup=0 ",
                          "Caption=&No Categories Criteria=Categories DescriptionText=AddPathToComboBar "
                          "MenuType=Has Categories PopupType=30 Priority=4 BeginGroup=0 "));
  const pugi::xml_node types = standard.child("Node.11.3");
  EXPECT_EQ(Line(types),
            "Caption=&Item Types Criteria=Item Types DescriptionText= MenuType= PopupType=16 Priority=4 "
            "BeginGroup=0 ");
  EXPECT_THAT(Children(types), SizeIs(13));
  EXPECT_EQ(Line(types.child("Node.11.3.3")),
            "Caption=Outlook &Email Criteria=Outlook E-Mail Message "
            "DescriptionText=AddPathToComboBar MenuType=Outlook Item Type "
            "PopupType=16 Priority=4 BeginGroup=0 ");
  std::vector<std::string> groups;
  for (const pugi::xml_node& c : Children(types))
    if (std::string(c.attribute("BeginGroup").value()) == "1") groups.emplace_back(c.attribute("Criteria").value());
  EXPECT_THAT(groups, ElementsAre("BMP File", "Adobe Acrobat Document"));
  EXPECT_THAT(Lines(standard.child("Node.11.4")),
              ElementsAre("Caption=&High Criteria=High DescriptionText=AddPathToComboBar MenuType=Importance "
                          "PopupType=22 Priority=4 BeginGroup=0 ",
                          "Caption=&Normal Criteria=Normal DescriptionText=AddPathToComboBar MenuType=Importance "
                          "PopupType=22 Priority=4 BeginGroup=0 ",
                          "Caption=&Low Criteria=Low DescriptionText=AddPathToComboBar MenuType=Importance "
                          "PopupType=22 Priority=4 BeginGroup=0 "));
  const pugi::xml_node sensitivity = standard.child("Node.11.5");
  EXPECT_EQ(std::string(sensitivity.attribute("PopupType").value()), "6");
  EXPECT_THAT(Captions(sensitivity), ElementsAre("&Normal", "&Personal", "&Private", "&Confidential"));
  EXPECT_THAT(Captions(standard.child("Node.11.6")), ElementsAre("Not &Started", "&In Progress", "&Completed",
                                                                 "&Not Completed", "&Waiting on Someone", "&Deferred"));
  const pugi::xml_node size = standard.child("Node.11.8");
  EXPECT_THAT(Captions(size), ElementsAre("&Tiny: <10Kb", "&Small: >10Kb <25Kb", "&Medium: >25Kb <100Kb",
                                          "&Large: >100Kb <500Kb", "&Very Large: >500Kb <1Mb", "&Enormous: >5Mb"));
  EXPECT_EQ(Line(size.child("Node.11.8.5")),
            "Caption=&Very Large: >500Kb <1Mb Criteria=Very Large "
            "DescriptionText=AddPathToComboBar MenuType=Size PopupType=22 Priority=4 "
            "BeginGroup=0 ");
}

TEST_F(GeneratedEntriesTest, DatePopupsGetTheirPeriodsAndOnlyFutureFieldsTheFuturePeriods) {
  const XmlDocPtr doc = Generate(kEmpty, 15, 4);
  const pugi::xml_node standard = Standard(doc);
  struct Case {
    const char* name;
    const char* field;
    std::size_t count;
  };
  for (const Case& c :
       {Case{"Node.11.9", "Received", 11}, Case{"Node.11.14", "Flag Completed", 11}, Case{"Node.11.15", "Start", 15},
        Case{"Node.11.16", "Due", 15}, Case{"Node.11.17", "Expires", 15}, Case{"Node.11.18", "Date", 11}}) {
    SCOPED_TRACE(c.field);
    const pugi::xml_node popup = standard.child(c.name);
    EXPECT_EQ(std::string(popup.attribute("Criteria").value()), c.field);
    const std::vector<pugi::xml_node> periods = Children(popup);
    ASSERT_THAT(periods, SizeIs(c.count));
    const std::string field = c.field;
    for (const pugi::xml_node& p : periods) {
      // The period is the caption without its access key.
      std::string period = p.attribute("Caption").value();
      std::erase(period, '&');
      EXPECT_EQ(std::string(p.attribute("Criteria").value()), field + "." + period);
      EXPECT_EQ(std::string(p.attribute("BeginGroup").value()), "0");
    }
    const std::size_t last7 = c.count == 15 ? 7 : 4;
    EXPECT_EQ(Line(periods[last7]), "Caption=Last 7 &Days Criteria=" + field +
                                        ".Last 7 Days DescriptionText=AddPathToComboBar MenuType=Date PopupType=10 "
                                        "Priority=4 BeginGroup=0 ");
    EXPECT_EQ(Line(periods[c.count - 3]), "Caption=On or &Before Criteria=" + field +
                                              ".On or Before DescriptionText=AddDateToComboBar MenuType=Date "
                                              "PopupType=30 Priority=4 BeginGroup=0 ");
    EXPECT_EQ(Line(periods.back()), "Caption=Date Not &Set Criteria=" + field +
                                        ".Date Not Set DescriptionText=AddPathToComboBar MenuType=Date PopupType=2 "
                                        "Priority=4 BeginGroup=0 ");
  }
  EXPECT_THAT(Captions(standard.child("Node.11.15")),
              ElementsAre("&Today", "&Tomorrow", "&Yesterday", "This &Week", "&Next Week", "&Last Week", "Next 7 &Days",
                          "Last 7 &Days", "This &Month", "Next Mo&nth", "Last Mo&nth", "&On", "On or &Before",
                          "On or &After", "Date Not &Set"));
  EXPECT_EQ(std::string(standard.child("Node.11.16").child("Node.11.16.7").attribute("PopupType").value()), "10");
}

TEST_F(GeneratedEntriesTest, UserPopupsGetGroupEntriesByKindAndAMenuBuilderEntryAtTheEnd) {
  const std::string leaves =
      "<Node.1 Caption=\"&amp;Acme\" Criteria=\"Acme\" MenuType=\"%\" Priority=\"1\" "
      "BeginGroup=\"1\" OldNodeName=\"Node.4.1\"/>"
      "<Node.2 Caption=\"Beta\" Criteria=\"Beta\" MenuType=\"%\" Priority=\"1\" "
      "BeginGroup=\"1\" OldNodeName=\"Node.4.2\"/>";
  struct Case {
    const char* menuType;
    const char* groupCaption;
    const char* popupType;
  };
  for (const Case& c : {Case{"Category", "All Clients", "255"}, Case{"Outlook Filter", "Any Clients", "2"},
                        Case{"Outlook Search", "Any Clients", "28"}, Case{"Lookeen Search", "Any Clients", "28"},
                        Case{"Taglocity Search", "Any Clients", "28"}, Case{"Email Address", "Any Clients", "30"},
                        Case{"", "Any Clients", "30"}}) {
    SCOPED_TRACE(c.menuType);
    std::string kids = leaves;
    for (std::size_t at = kids.find('%'); at != std::string::npos; at = kids.find('%')) kids.replace(at, 1, c.menuType);
    const XmlDocPtr doc =
        Generate(std::string("<Node Version=\"2.1.197\"><Node.1 Caption=\"&amp;Clients\" "
                             "Criteria=\"\" MenuType=\"") +
                 c.menuType + "\" Priority=\"1\" BeginGroup=\"1\" OldNodeName=\"Node.4\">" + kids + "</Node.1></Node>");
    const pugi::xml_node root = Root(doc);
    const pugi::xml_node clients = root.child("Node.12");
    EXPECT_EQ(std::string(clients.attribute("Criteria").value()), "#Group.Menu.Item#");
    EXPECT_EQ(std::string(clients.attribute("DescriptionText").value()), "");
    EXPECT_EQ(std::string(clients.attribute("BeginGroup").value()), "0");
    const std::vector<std::string> lines = Lines(clients);
    ASSERT_THAT(lines, SizeIs(4));
    EXPECT_EQ(lines[0], std::string("Caption=") + c.groupCaption +
                            " Criteria=#Group.Menu.Item# DescriptionText=AddPathToComboBar MenuType=" + c.menuType +
                            " PopupType=" + c.popupType + " OldNodeName=Node.4.1 Priority=2 BeginGroup=0 ");
    EXPECT_EQ(std::string(clients.child("Node.12.2").attribute("BeginGroup").value()), "1");
    EXPECT_EQ(std::string(clients.child("Node.12.2").attribute("DescriptionText").value()), "AddPathToComboBar");
    EXPECT_EQ(std::string(clients.child("Node.12.3").attribute("BeginGroup").value()), "0");
    EXPECT_EQ(lines[3],
              "Caption=&1 Menu Builder... Criteria= DescriptionText=EditMenu MenuType=Edit Menu "
              "PopupType=255 Priority=5 BeginGroup=1 ");
    // The root ends with its own Menu Builder entry, after the user's.
    EXPECT_THAT(Names(root).back(), "Node.13");
  }
}

TEST_F(GeneratedEntriesTest, PopupsWithCriteriaOfTheirOwnNestedPopupsAndTheMenuBuilderCaption) {
  mSettings::SaveXMLSetting("Settings", "MenuBuilderCaption", "&Edit Menus...");
  const XmlDocPtr doc = Generate(
      "<Node Version=\"2.1.197\">"
      "<Node.1 Caption=\"&amp;Projects\" Criteria=\"Projects\" MenuType=\"Category\" Priority=\"1\">"
      "<Node.1.1 Caption=\"R&amp;&amp;D\" Criteria=\"\" MenuType=\"Category\" Priority=\"1\">"
      "<Node.1.1.1 Caption=\"Lab\" Criteria=\"Lab\" MenuType=\"Category\" Priority=\"1\"/>"
      "</Node.1.1></Node.1></Node>");
  const pugi::xml_node projects = Root(doc).child("Node.12");
  EXPECT_EQ(Line(projects.child("Node.12.1")),
            "Caption=Projects Criteria=Projects DescriptionText=AddPathToComboBar "
            "MenuType=Category PopupType=255 OldNodeName=.1 Priority=2 "
            "BeginGroup=0 ");
  const pugi::xml_node rd = projects.child("Node.12.2");
  EXPECT_EQ(std::string(rd.attribute("BeginGroup").value()), "1");
  EXPECT_THAT(Captions(rd), ElementsAre("All RD", "Lab", "&Edit Menus..."));
  EXPECT_EQ(std::string(rd.child("Node.12.2.3").attribute("Level").value()), "3");
  EXPECT_THAT(Captions(projects), ElementsAre("Projects", "R&&D", "&Edit Menus..."));
  EXPECT_EQ(std::string(Children(Root(doc)).back().attribute("Caption").value()), "&Edit Menus...");
}

TEST_F(GeneratedEntriesTest, EmailAddressesGetAnyFromToCcAndBccEntries) {
  const XmlDocPtr doc = Generate(
      "<Node Version=\"2.1.197\">"
      "<Node.1 Caption=\"&amp;Email Addresses\" Criteria=\"\" MenuType=\"Email Address\" Priority=\"1\" "
      "OldNodeName=\"Node.3\">"
      "<Node.1.1 Caption=\"&amp;Support\" Criteria=\"support@example.com\" MenuType=\"Email Address\" "
      "Priority=\"1\" OldNodeName=\"Node.3.1\"/>"
      "<Node.1.2 Caption=\"Team\" Criteria=\"team@example.com\" MenuType=\"Email Address\" Priority=\"1\">"
      "<Node.1.2.1 Caption=\"Anna\" Criteria=\"anna@example.com\" MenuType=\"Email Address\" Priority=\"1\"/>"
      "</Node.1.2></Node.1></Node>");
  const pugi::xml_node addresses = Root(doc).child("Node.12");
  EXPECT_THAT(Captions(addresses), ElementsAre("Any Email Addresses", "&Support", "Team", "&1 Menu Builder..."));
  const pugi::xml_node support = addresses.child("Node.12.2");
  EXPECT_EQ(std::string(support.attribute("DescriptionText").value()), "AddPathToComboBar");
  EXPECT_EQ(std::string(support.attribute("BeginGroup").value()), "1");
  EXPECT_THAT(Lines(support),
              ElementsAre("Caption=Any Support Criteria=support@example.com DescriptionText=AddPathToComboBar "
                          "MenuType=Email Address PopupType=30 OldNodeName=Node.3.1.1 Priority=2 BeginGroup=0 ",
                          "Caption=&From Support Criteria=MenuType.From Email Address.support@example.com "
                          "DescriptionText=AddPathToComboBar MenuType=From Email Address PopupType=30 "
                          "OldNodeName=Node.3.1.2 Priority=3 BeginGroup=1 ",
                          "Caption=&To Support Criteria=MenuType.To Email Address.support@example.com "
                          "DescriptionText=AddPathToComboBar MenuType=To Email Address PopupType=30 "
                          "OldNodeName=Node.3.1.3 Priority=3 BeginGroup=0 ",
                          "Caption=&CC Support Criteria=MenuType.CC Email Address.support@example.com "
                          "DescriptionText=AddPathToComboBar MenuType=CC Email Address PopupType=22 "
                          "OldNodeName=Node.3.1.4 Priority=3 BeginGroup=0 ",
                          "Caption=&BCC Support Criteria=MenuType.BCC Email Address.support@example.com "
                          "DescriptionText=AddPathToComboBar MenuType=BCC Email Address PopupType=22 "
                          "OldNodeName=Node.3.1.5 Priority=3 BeginGroup=0 "));
  // An address popup: the address entries first (names without a former
  // name), its user entry starting a group, the Menu Builder entry last,
  // and no group entry.
  const pugi::xml_node team = addresses.child("Node.12.3");
  EXPECT_EQ(std::string(team.attribute("DescriptionText").value()), "");
  EXPECT_THAT(Captions(team),
              ElementsAre("Any Team", "&From Team", "&To Team", "&CC Team", "&BCC Team", "Anna", "&1 Menu Builder..."));
  EXPECT_EQ(std::string(team.child("Node.12.3.1").attribute("OldNodeName").value()), ".1");
  EXPECT_EQ(std::string(team.child("Node.12.3.5").attribute("OldNodeName").value()), ".5");
  EXPECT_EQ(std::string(team.child("Node.12.3.6").attribute("BeginGroup").value()), "1");
  EXPECT_THAT(Captions(team.child("Node.12.3.6")),
              ElementsAre("Any Anna", "&From Anna", "&To Anna", "&CC Anna", "&BCC Anna"));
}

TEST_F(GeneratedEntriesTest, ReformattingKeepsTheUserEntriesAndRegeneratesTheBuiltInOnesOnce) {
  G().glOutlookVersion = 14;
  G().gSearchEngineType = 8;
  // The user's entries as the Menu Builder keeps them: their kind by index.
  XmlDocPtr first = Parse(
      "<Node Version=\"2.1.197\"><Node.1 Caption=\"&amp;Clients\" Criteria=\"\" MenuTypeIndex=\"1\" Priority=\"1\">"
      "<Node.1.1 Caption=\"Acme\" Criteria=\"Acme\" MenuTypeIndex=\"1\" Priority=\"1\"/></Node.1>"
      "<Node.2 Caption=\"Boss\" Criteria=\"boss@example.com\" MenuTypeIndex=\"2\" Priority=\"1\"/></Node>");
  mComboDoc::ReformatDoc(first);
  EXPECT_THAT(Captions(Root(first).child("Node.12")), ElementsAre("All Clients", "Acme", "&1 Menu Builder..."));
  EXPECT_THAT(Captions(Root(first).child("Node.13")),
              ElementsAre("Any Boss", "&From Boss", "&To Boss", "&CC Boss", "&BCC Boss"));
  EXPECT_THAT(Children(Root(first).child("Tools")), SizeIs(24));
  // Once more on the reformatted document: nothing changes, nothing doubles.
  const std::string once = mFiles::IndentedXml(*first);
  XmlDocPtr again = Parse(once);
  mComboDoc::ReformatDoc(again);
  EXPECT_EQ(mFiles::IndentedXml(*again), once);
}

TEST_F(GeneratedEntriesTest, UpgradingAFileOfAnotherVersionRegeneratesItAndKeepsTheOldFile) {
  G().glOutlookVersion = 11;
  G().gSearchEngineType = 0;
  const fs::path menus = AppFolder() / "Menus";
  fs::create_directories(menus);
  const fs::path file = menus / "Menus.xml";
  // A file of an older version with a built-in part of its own: a Tools
  // popup and a group entry that the running version writes otherwise.
  const std::string old =
      "<Node Version=\"2.0.207\">"
      "<Tools Caption=\"Old Tools\" Priority=\"4\"><Help Caption=\"Old Help\" Priority=\"4\"/></Tools>"
      "<Node.2 Caption=\"&amp;Clients\" Criteria=\"#Group.Menu.Item#\" MenuTypeIndex=\"1\" Priority=\"1\">"
      "<Node.2.1 Caption=\"Everyone\" Criteria=\"#Group.Menu.Item#\" Priority=\"2\"/>"
      "<Node.2.2 Caption=\"Acme\" Criteria=\"Acme\" MenuTypeIndex=\"1\" Priority=\"1\"/>"
      "<Node.2.3 Caption=\"Menu\" Priority=\"5\"/></Node.2>"
      "<Node.3 Caption=\"Unread\" Criteria=\"read:false\" MenuTypeIndex=\"4\" Priority=\"1\"/></Node>";
  XmlDocPtr stored = Parse(old);
  fs::path target = file;
  mFiles::SaveIndentedDoc(stored, target, false, false);

  XmlDocPtr doc = Parse(old);
  mComboDoc::UpgradeMenuDoc(doc, file.string());
  const pugi::xml_node root = Root(doc);
  EXPECT_EQ(std::string(root.attribute("Version").value()), "2.1.197");
  EXPECT_THAT(Names(root), ElementsAre("DerazozadeItems", "ApplyCatActions", "ClearAllTags", "ExplorerCopy",
                                       "ExplorerPaste", "Tools", "RecentSearches", "RecentFilters", "RecentTags",
                                       "RecentCategorizations", "Node.11", "Node.12", "Node.13", "Node.14"));
  EXPECT_THAT(Children(root.child("Tools")), SizeIs(20));
  EXPECT_EQ(std::string(root.child("Tools").child("Help").attribute("Caption").value()), "Quillory &Help");
  EXPECT_THAT(Captions(root.child("Node.12")), ElementsAre("All Clients", "Acme", "&1 Menu Builder..."));
  EXPECT_THAT(Captions(root.child("Node.13")), ElementsAre());
  EXPECT_EQ(std::string(root.child("Node.13").attribute("MenuType").value()), "Outlook Search");
  EXPECT_THAT(Captions(Standard(doc).child("Node.11.7")), SizeIs(9));

  // The old file is put aside under its version, and the file carries the
  // regenerated document.
  const fs::path kept = AppFolder() / "Backup" / "Menus.xml.2.0.207";
  ASSERT_TRUE(mFiles::FileExists(kept));
  auto keptDoc = std::make_shared<XmlDoc>();
  ASSERT_TRUE(mComboDoc::LoadMenuDoc(keptDoc, kept.string()));
  EXPECT_EQ(std::string(keptDoc->document_element().attribute("Version").value()), "2.0.207");
  auto saved = std::make_shared<XmlDoc>();
  ASSERT_TRUE(mComboDoc::LoadMenuDoc(saved, file.string()));
  EXPECT_EQ(mFiles::IndentedXml(*saved), mFiles::IndentedXml(*doc));
}

TEST_F(GeneratedEntriesTest, ADocumentOfTheRunningVersionIsOnlyRenumbered) {
  const fs::path file = AppFolder() / "Menus.xml";
  const std::string current = "<Node Version=\"2.1.197\"><Node.5 Caption=\"A\" Criteria=\"a\" Priority=\"1\"/></Node>";
  XmlDocPtr doc = Parse(current);
  mComboDoc::UpgradeMenuDoc(doc, file.string());
  EXPECT_THAT(Names(Root(doc)), ElementsAre("Node.1"));
  EXPECT_FALSE(mFiles::FileExists(file));
  EXPECT_FALSE(mFiles::FolderExists(AppFolder() / "Backup"));
}

// A copy that cannot lie in the Backup folder under its name (the path
// would pass Windows' limit): the upgrade happens in memory, and the file
// keeps its old content, for nothing is written without the copy; the
// refusal is in the error log.
TEST_F(GeneratedEntriesTest, AnUpgradeWhoseCopyCannotBeNamedWritesNothing) {
  fs::create_directories(AppFolder());
  const fs::path file = AppFolder() / (std::string(225, 'm') + ".xml");
  const std::string old = "<Node Version=\"2.0.207\"><Node.5 Caption=\"A\" Criteria=\"a\" Priority=\"1\"/></Node>";
  XmlDocPtr stored = Parse(old);
  fs::path target = file;
  mFiles::SaveIndentedDoc(stored, target, false, false);
  const std::string bytes = ReadBytes(file);

  XmlDocPtr doc = Parse(old);
  mComboDoc::UpgradeMenuDoc(doc, file.string());
  EXPECT_EQ(std::string(Root(doc).attribute("Version").value()), "2.1.197");
  EXPECT_EQ(ReadBytes(file), bytes);
  EXPECT_FALSE(mFiles::FolderExists(AppFolder() / "Backup"));
  EXPECT_THAT(ReadBytes(AppFolder() / "Error.log"),
              ::testing::HasSubstr("The copy of the menus file would not lie in the Backup folder. The path would be "
                                   "longer than Windows allows."));
}

TEST_F(GeneratedEntriesTest, AFailureIsPassedOnAndWhatWasWrittenStays) {
  FixLanguageFacts();
  XmlDocPtr none;
  EXPECT_EQ(RaisedBy([&] { mMenus::AddOptionsMenu(none); }).number, 91);
  XmlDocPtr doc = Parse(kEmpty);
  pugi::xml_node missing;
  EXPECT_EQ(RaisedBy([&] { mMenus::AddStatusMenu(missing, doc); }).number, 91);
  // A fill procedure appends after the children its popup has already.
  pugi::xml_node popup = doc->document_element().append_child("Node.");
  popup.append_child("Node.").append_attribute("Caption").set_value("Mine");
  mMenus::AddImportanceMenu(popup, doc);
  EXPECT_THAT(Captions(popup), ElementsAre("Mine", "&High", "&Normal", "&Low"));
}

}  // namespace
}  // namespace qy::test
