// The search group of the explorer's customUI document and the item
// window's tabs: wrappers by place, ids, tags, keytips, the drop-downs'
// items, the launchers, the caller's element and the failure record.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "menus/mRibbonBar.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

using Attrs = std::map<std::string, std::string>;

Attrs AttrsOf(const pugi::xml_node& n) {
  Attrs out;
  for (const pugi::xml_attribute& a : n.attributes()) out[a.name()] = a.value();
  return out;
}

std::vector<pugi::xml_node> Children(const pugi::xml_node& n) {
  std::vector<pugi::xml_node> out;
  for (const pugi::xml_node& c : n.children()) out.push_back(c);
  return out;
}

std::vector<std::string> ChildNames(const pugi::xml_node& n) {
  std::vector<std::string> out;
  for (const pugi::xml_node& c : n.children()) out.emplace_back(c.name());
  return out;
}

std::vector<std::string> ChildIds(const pugi::xml_node& n) {
  std::vector<std::string> out;
  for (const pugi::xml_node& c : n.children()) out.emplace_back(c.attribute("id").value());
  return out;
}

// Every element below n with an id, in document order.
void ForEachWithId(const pugi::xml_node& n, const std::function<void(const pugi::xml_node&)>& f) {
  for (const pugi::xml_node& c : n.children()) {
    if (c.attribute("id")) f(c);
    ForEachWithId(c, f);
  }
}

// The launcher at the end of a group: its button's id and tag.
void ExpectLauncher(const pugi::xml_node& group, const std::string& id, const std::string& tag) {
  const pugi::xml_node launcher = group.last_child();
  ASSERT_STREQ(launcher.name(), "dialogBoxLauncher");
  const pugi::xml_node button = launcher.first_child();
  ASSERT_STREQ(button.name(), "button");
  EXPECT_EQ(button.attribute("id").value(), id);
  EXPECT_EQ(button.attribute("tag").value(), tag);
  EXPECT_EQ(button.next_sibling(), pugi::xml_node());
}

template <class Body>
PendingError FailureOf(Body&& body) {
  try {
    body();
  } catch (const PendingError& e) {
    return e;
  }
  return PendingError();
}

class RibbonGroupsTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    G().glOutlookVersion = 14;
  }
};

// --- Search group --------------------------------------------------------------------

struct SearchPlace {
  const char* name;
  bool bSeparateTab;
  bool bHomeTab;
  std::string sTabSetName, sTabName, sBefore;
  std::string label;
  std::vector<std::string> keytips;  // root menu, item drop-down, group drop-down, recent
};

const std::vector<SearchPlace> kSearchPlaces = {
    {"own tab", true, false, "", "tabExplorerQuillory", "", "Search", {"sz", "si", "sg", "sr"}},
    {"built-in tab", false, true, "", "TabMail", "GroupMailOptions", "Search", {"sz", "si", "sg", "sr"}},
    {"search tools",
     false,
     false,
     "TabSetSearch",
     "TabSearchQuery",
     "GroupSearchOptions",
     "Refine Quillory",
     {"z", "xi", "xg", "xr"}},
};

TEST_F(RibbonGroupsTest, SearchGroupWrapperLabelAnchorAndKeytipsFollowThePlace) {
  for (const SearchPlace& c : kSearchPlaces) {
    SCOPED_TRACE(c.name);
    XmlDoc doc;
    pugi::xml_node ribbon = doc.append_child("ribbon");
    // What the frame hands over: the own tab, the tabs element holding the
    // tab's Derazozade wrapper already, or the contextualTabs element.
    pugi::xml_node target;
    if (c.bSeparateTab) {
      target = ribbon.append_child("tabs").append_child("tab");
      target.append_attribute("id").set_value(c.sTabName.c_str());
    } else if (c.bHomeTab) {
      target = ribbon.append_child("tabs");
      target.append_child("tab").append_attribute("idMso").set_value(c.sTabName.c_str());
    } else {
      target = ribbon.append_child("contextualTabs");
    }
    const pugi::xml_node before = target;
    const std::size_t childrenBefore = Children(target).size();

    mRibbonBar::CreateSearchRibbonGroup(doc, target, c.sTabSetName, c.sTabName, c.sBefore, c.bSeparateTab, c.bHomeTab);
    EXPECT_EQ(target, before);  // the caller's reference is left alone

    ASSERT_EQ(Children(target).size(), childrenBefore + 1);
    pugi::xml_node parent = target;
    if (!c.bSeparateTab && !c.bHomeTab) {
      const pugi::xml_node tabSet = target.last_child();
      EXPECT_STREQ(tabSet.name(), "tabSet");
      EXPECT_EQ(AttrsOf(tabSet), (Attrs{{"idMso", "TabSetSearch"}}));
      ASSERT_EQ(Children(tabSet).size(), 1u);
      parent = tabSet;
    }
    if (!c.bSeparateTab) {
      const pugi::xml_node tab = parent.last_child();
      EXPECT_STREQ(tab.name(), "tab");
      EXPECT_EQ(AttrsOf(tab), (Attrs{{"idMso", c.sTabName}}));
      parent = tab;
    }
    ASSERT_EQ(Children(parent).size(), 1u);
    const pugi::xml_node group = parent.first_child();
    const std::string g = c.sTabName + ".grpQYSearch";
    Attrs expectedGroup = {{"id", g},
                           {"label", c.label},
                           {"image", "QuillorySmall"},
                           {"tag", g},
                           {"getVisible", "Quillory_GetVisibleCategorizingGroup"}};
    if (!c.bSeparateTab) expectedGroup["insertBeforeMso"] = c.sBefore;
    EXPECT_STREQ(group.name(), "group");
    EXPECT_EQ(AttrsOf(group), expectedGroup);

    EXPECT_EQ(ChildNames(group),
              (std::vector<std::string>{"dynamicMenu", "dropDown", "dropDown", "dynamicMenu", "dialogBoxLauncher"}));
    EXPECT_EQ(ChildIds(group), (std::vector<std::string>{g + ".RootMenu", g + ".ItemDropDown", g + ".GroupDropDown",
                                                         g + ".RecentSearches", ""}));
    const auto controls = Children(group);
    for (std::size_t i = 0; i < c.keytips.size(); ++i)
      EXPECT_EQ(controls[i].attribute("keytip").value(), c.keytips[i]) << controls[i].attribute("id").value();
    ExpectLauncher(group, "dialogBoxLauncher." + g, "SearchGroup");
  }
}

TEST_F(RibbonGroupsTest, SearchGroupControlsCarryTheirTagsCallbacksAndItems) {
  XmlDoc doc;
  pugi::xml_node tabs = doc.append_child("tabs");
  mRibbonBar::CreateSearchRibbonGroup(doc, tabs, "", "TabCalendarTableView", "GroupCalendarTags", false, true);
  const pugi::xml_node group = tabs.first_child().first_child();
  const auto c = Children(group);
  ASSERT_EQ(c.size(), 5u);
  const std::string g = "TabCalendarTableView.grpQYSearch";

  EXPECT_EQ(AttrsOf(c[0]), (Attrs{{"id", g + ".RootMenu"},
                                  {"tag", "Explorer.grpQYSearch.RootMenu"},
                                  {"label", "Search Quillory"},
                                  {"keytip", "sz"},
                                  {"supertip", "Display the Quillory Search Menu"},
                                  {"size", "large"},
                                  {"image", "QYSearch"},
                                  {"getEnabled", "Quillory_GetEnabledRibbonCatMenu"},
                                  {"getContent", "Quillory_CreateDynamicMenu"}}));
  const Attrs dropDownCallbacks = {{"getShowLabel", "Quillory_GetShowLabel"},
                                   {"getSelectedItemIndex", "Quillory_GetSelectedDropDownItemIndex"},
                                   {"onAction", "Quillory_RibbonDropDownHandler"},
                                   {"sizeString", "Or Not"}};
  Attrs item = {
      {"id", g + ".ItemDropDown"},
      {"label", "Single Menu Items"},
      {"keytip", "si"},
      {"supertip", "Select the logical case to use when appending 'Single' menu items to the Search criteria"},
      {"tag", "ItemCombo"},
      {"image", "CategoryRed"}};
  item.insert(dropDownCallbacks.begin(), dropDownCallbacks.end());
  EXPECT_EQ(AttrsOf(c[1]), item);
  Attrs groupCombo = {
      {"id", g + ".GroupDropDown"},
      {"label", "Group Menu Items"},
      {"keytip", "sg"},
      {"supertip", "Select the logical case to use when appending 'Group' menu items to the Search criteria"},
      {"tag", "GroupCombo"},
      {"image", "GroupCategory"}};
  groupCombo.insert(dropDownCallbacks.begin(), dropDownCallbacks.end());
  EXPECT_EQ(AttrsOf(c[2]), groupCombo);
  EXPECT_EQ(AttrsOf(c[3]), (Attrs{{"id", g + ".RecentSearches"},
                                  {"label", "Recent"},
                                  {"tag", "RecentMenu"},
                                  {"keytip", "sr"},
                                  {"image", "Recent"},
                                  {"supertip", "Display a list of recently applied searches"},
                                  {"getVisible", "Quillory_GetVisibleCategorizingGroup"},
                                  {"getEnabled", "Quillory_GetEnabledRecentSearchMenu"},
                                  {"getContent", "Quillory_CreateRecentSearchDynamicMenu"}}));

  // The items in the order of the stored indexes (index - 1 is the position).
  auto items = [](const pugi::xml_node& dropDown) {
    std::vector<Attrs> out;
    for (const pugi::xml_node& i : dropDown.children()) {
      EXPECT_STREQ(i.name(), "item");
      out.push_back(AttrsOf(i));
    }
    return out;
  };
  EXPECT_EQ(items(c[1]), (std::vector<Attrs>{{{"id", g + ".And"}, {"label", "And"}},
                                             {{"id", g + ".Not"}, {"label", "Not"}},
                                             {{"id", g + ".Or"}, {"label", "Or"}},
                                             {{"id", g + ".OrNot"}, {"label", "Or Not"}}}));
  EXPECT_EQ(items(c[2]), (std::vector<Attrs>{{{"id", g + ".All"}, {"label", "All"}},
                                             {{"id", g + ".None"}, {"label", "None"}},
                                             {{"id", g + ".Any"}, {"label", "Any"}}}));

  // The drop-down callbacks tell the two apart by these words alone: no
  // other control of the group may carry them.
  std::vector<std::string> withItem, withGroup;
  ForEachWithId(group, [&](const pugi::xml_node& n) {
    const std::string id = n.attribute("id").value();
    if (id.find("ItemDropDown") != std::string::npos) withItem.push_back(id);
    if (id.find("GroupDropDown") != std::string::npos) withGroup.push_back(id);
  });
  EXPECT_EQ(withItem, std::vector<std::string>{g + ".ItemDropDown"});
  EXPECT_EQ(withGroup, std::vector<std::string>{g + ".GroupDropDown"});

  // Outlook 2013 and later: the built-in icon instead of the picture.
  G().glOutlookVersion = 15;
  XmlDoc doc15;
  pugi::xml_node tabs15 = doc15.append_child("tabs");
  mRibbonBar::CreateSearchRibbonGroup(doc15, tabs15, "", "TabMail", "GroupMailOptions", false, true);
  const pugi::xml_node recent15 = tabs15.first_child().first_child().child("dropDown").next_sibling("dynamicMenu");
  EXPECT_STREQ(recent15.attribute("imageMso").value(), "AnimationDuration");
  EXPECT_FALSE(recent15.attribute("image"));
}

TEST_F(RibbonGroupsTest, EachBuiltInTabGetsASecondTabElementAfterTheDerazozadeWrappers) {
  const std::vector<std::pair<std::string, std::string>> places = {{"TabMail", "GroupMailOptions"},
                                                                   {"TabCalendar", "GroupFind"},
                                                                   {"TabCalendarTableView", "GroupCalendarTags"},
                                                                   {"TabContacts", "GroupContactsOptions"},
                                                                   {"TabTasks", "GroupTasksOptions"},
                                                                   {"TabNotes", "GroupNotesOptions"},
                                                                   {"TabJournals", "GroupJournalOptions"}};
  XmlDoc doc;
  pugi::xml_node tabs = doc.append_child("tabs");
  for (const auto& [tab, anchor] : places) tabs.append_child("tab").append_attribute("idMso").set_value(tab.c_str());
  for (const auto& [tab, anchor] : places) mRibbonBar::CreateSearchRibbonGroup(doc, tabs, "", tab, anchor, false, true);

  const auto all = Children(tabs);
  ASSERT_EQ(all.size(), 2 * places.size());
  for (std::size_t i = 0; i < places.size(); ++i) {
    const pugi::xml_node wrapper = all[places.size() + i];
    SCOPED_TRACE(places[i].first);
    EXPECT_TRUE(all[i].children().empty());  // the earlier wrapper is not touched
    EXPECT_EQ(wrapper.attribute("idMso").value(), places[i].first);
    ASSERT_EQ(Children(wrapper).size(), 1u);
    EXPECT_EQ(wrapper.first_child().attribute("id").value(), places[i].first + ".grpQYSearch");
    EXPECT_EQ(wrapper.first_child().attribute("insertBeforeMso").value(), places[i].second);
  }
}

TEST_F(RibbonGroupsTest, SearchGroupFailureIsRecordedWithTheLabelAndPassedOn) {
  FixLanguageFacts();
  G().gbDiagnostics = true;
  XmlDoc doc;
  pugi::xml_node nothing;
  const PendingError e =
      FailureOf([&] { mRibbonBar::CreateSearchRibbonGroup(doc, nothing, "", "tabExplorerQuillory", "", true, false); });
  EXPECT_EQ(e.number, 91);
  const std::string report = HuntERR31::ErrReport();
  EXPECT_THAT(report, HasSubstr("Call Stack: mRibbonBar.CreateSearchRibbonGroup(oRibbonDoc={DOMDocument}, "
                                "oRibbonTabSetElement={Nothing}, sTabSetName='', sTabName='tabExplorerQuillory', "
                                "sBefore='', bSeparateTab=True, bHomeTab=False)"))
      << report;
  EXPECT_THAT(report, HasSubstr("Env: sLabel='Search'")) << report;
  EXPECT_TRUE(doc.children().empty());
  EXPECT_THAT(ReadAnsi(AppFolder() / "DebugCurrent.log"),
              HasSubstr("mRibbonBar.CreateSearchRibbonGroup TabName:tabExplorerQuillory"));
}

// --- Item-window groups -----------------------------------------------------------------

struct InspectorCase {
  std::string ribbonID, tabName, before;
  std::int32_t version;
  std::string ownLabel;
};

const std::vector<InspectorCase> kInspectorCases = {
    {"Quillory_MailRead", "TabReadMessage", "GroupMessageOptions", 12, "Quillory"},
    {"Quillory_Appointment", "TabAppointment", "GroupAppointmentOptions", 14, "Quillory"},
    {"Quillory_Task", "TabTask", "GroupTaskOptions", 15, "QUILLORY"},
};

// The Derazozade group's four controls under prefix P (launcher apart).
void ExpectDerazozadeControls(const pugi::xml_node& group, const std::string& p, std::int32_t version) {
  const std::string g = p + ".grpQYDerazozade";
  EXPECT_EQ(ChildNames(group),
            (std::vector<std::string>{"dynamicMenu", "button", "button", "dynamicMenu", "dialogBoxLauncher"}));
  const auto c = Children(group);
  ASSERT_EQ(c.size(), 5u);
  EXPECT_EQ(AttrsOf(c[0]), (Attrs{{"id", g + ".RootMenu"},
                                  {"tag", "Inspector.grpQYDerazozade.RootMenu"},
                                  {"label", "Quillory"},
                                  {"keytip", "z"},
                                  {"supertip", "Display the Quillory Derazozade Menu"},
                                  {"size", "large"},
                                  {"image", "Quillory"},
                                  {"getEnabled", "Quillory_GetEnabledRibbonCatMenu"},
                                  {"getContent", "Quillory_CreateDynamicMenu"}}));
  EXPECT_EQ(AttrsOf(c[1]), (Attrs{{"id", g + ".RibbonCopy"},
                                  {"label", "Copy"},
                                  {"keytip", "xc"},
                                  {"supertip", "Copy the currently assigned categories to the clipboard"},
                                  {"tag", "RibbonCopy"},
                                  {"image", "Copy"},
                                  {"onAction", "Quillory_RibbonButtonHandler"}}));
  EXPECT_EQ(AttrsOf(c[2]), (Attrs{{"id", g + ".RibbonPaste"},
                                  {"label", "Paste"},
                                  {"keytip", "xp"},
                                  {"supertip", "Paste categories from the clipboard"},
                                  {"tag", "RibbonPaste"},
                                  {"image", "Paste"},
                                  {"onAction", "Quillory_RibbonButtonHandler"}}));
  Attrs recent = {{"id", g + ".RecentCategorizations"},
                  {"label", "Recent"},
                  {"keytip", "xr"},
                  {"supertip", "Display a list of recently applied categorizations"},
                  {"getEnabled", "Quillory_GetEnabledRecentCatMenu"},
                  {"getContent", "Quillory_CreateRecentCatDynamicMenu"}};
  if (version > 14)
    recent["imageMso"] = "AnimationDuration";
  else
    recent["image"] = "Recent";
  EXPECT_EQ(AttrsOf(c[3]), recent);  // neither tag nor getVisible
  ExpectLauncher(group, "dialogBoxLauncher." + g, "Undefined");
}

TEST_F(RibbonGroupsTest, ItemWindowGetsTheBuiltInTabGroupThenTheOwnTabWithThreeGroups) {
  for (const InspectorCase& c : kInspectorCases) {
    SCOPED_TRACE(c.ribbonID + " on " + std::to_string(c.version));
    G().glOutlookVersion = c.version;
    XmlDoc doc;
    pugi::xml_node tabs = doc.append_child("customUI").append_child("ribbon").append_child("tabs");
    const pugi::xml_node original = tabs;
    mRibbonBar::CreateInspectorRibbonGroup(doc, tabs, c.ribbonID, c.tabName, c.before, false);
    EXPECT_EQ(tabs, original);
    mRibbonBar::CreateInspectorRibbonGroup(doc, tabs, c.ribbonID, "tabInspectorQuillory", "", true);
    EXPECT_EQ(tabs, original);

    ASSERT_EQ(ChildNames(tabs), (std::vector<std::string>{"tab", "tab"}));
    const auto tabList = Children(tabs);

    // The built-in tab: idMso only, one group whose id is the same for every
    // kind of item window while its tag names the ribbon id.
    EXPECT_EQ(AttrsOf(tabList[0]), (Attrs{{"idMso", c.tabName}}));
    ASSERT_EQ(Children(tabList[0]).size(), 1u);
    const pugi::xml_node builtIn = tabList[0].first_child();
    EXPECT_EQ(AttrsOf(builtIn), (Attrs{{"id", "tabInspector.grpQYDerazozade"},
                                       {"tag", c.ribbonID + ".grpQYDerazozade"},
                                       {"insertBeforeMso", c.before},
                                       {"label", "Derazozade"},
                                       {"image", "QuillorySmall"},
                                       {"getVisible", "Quillory_GetVisibleCategorizingGroup"}}));
    ExpectDerazozadeControls(builtIn, "tabInspector", c.version);

    // The own tab: Derazozade, Actions, Options, in this order.
    EXPECT_EQ(AttrsOf(tabList[1]), (Attrs{{"id", "tabInspectorQuillory"},
                                          {"tag", "tabInspectorQuillory"},
                                          {"keytip", "z"},
                                          {"label", c.ownLabel},
                                          {"getVisible", "Quillory_GetVisibleCategorizingGroup"}}));
    EXPECT_EQ(ChildIds(tabList[1]),
              (std::vector<std::string>{"tabInspectorQuillory.grpQYDerazozade", "tabInspectorQuillory.grpQYActions",
                                        "tabInspectorQuillory.grpQYOptions"}));
    const pugi::xml_node own = tabList[1].first_child();
    EXPECT_EQ(AttrsOf(own), (Attrs{{"id", "tabInspectorQuillory.grpQYDerazozade"},
                                   {"tag", "tabInspectorQuillory.grpQYDerazozade"},
                                   {"label", "Derazozade"},
                                   {"image", "QuillorySmall"},
                                   {"getVisible", "Quillory_GetVisibleCategorizingGroup"}}));
    ExpectDerazozadeControls(own, "tabInspectorQuillory", c.version);

    // No id twice in the document.
    std::map<std::string, int> seen;
    ForEachWithId(doc, [&](const pugi::xml_node& n) { ++seen[n.attribute("id").value()]; });
    for (const auto& [id, count] : seen) EXPECT_EQ(count, 1) << id;
  }
}

TEST_F(RibbonGroupsTest, ItemWindowFailureIsRecordedWithTheSignatureAndPassedOn) {
  FixLanguageFacts();
  G().gbDiagnostics = true;
  XmlDoc doc;
  pugi::xml_node nothing;
  const PendingError e = FailureOf([&] {
    mRibbonBar::CreateInspectorRibbonGroup(doc, nothing, "Quillory_Contact", "TabContact", "GroupContactOptions",
                                           false);
  });
  EXPECT_EQ(e.number, 91);
  const std::string report = HuntERR31::ErrReport();
  EXPECT_THAT(report, HasSubstr("Call Stack: mRibbonBar.CreateInspectorRibbonGroup(oRibbonDoc={DOMDocument}, "
                                "oRibbonTabsElement={Nothing}, sRibbonID='Quillory_Contact', sTabName='TabContact', "
                                "sBefore='GroupContactOptions', bSeparateTab=False)"))
      << report;
  EXPECT_TRUE(doc.children().empty());
  EXPECT_THAT(ReadAnsi(AppFolder() / "DebugCurrent.log"),
              HasSubstr("mRibbonBar.CreateInspectorRibbonGroup RibbonID:Quillory_Contact TabName:TabContact"));
}

}  // namespace
}  // namespace qy::test
