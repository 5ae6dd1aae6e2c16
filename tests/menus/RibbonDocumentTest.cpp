// The customUI documents the add-in gives Office per ribbon id: Office of
// each version accepts every one of them, the explorer document's frame
// (tabs, contextual tab sets, Backstage, context menus), the item-window
// documents' two tabs, the keys parts of the root menus, and the visibility
// rules read from the options.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "core/HuntERR31.h"
#include "core/mSettings.h"
#include "menus/mRibbonBar.h"
#include "platform/office/Ribbon.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

const std::vector<std::string> kItemRibbonIds = {"Quillory_Appointment",
                                                 "Quillory_MeetingRequestRead",
                                                 "Quillory_MeetingRequestSend",
                                                 "Quillory_MailRead",
                                                 "Quillory_Report",
                                                 "Quillory_ResponseRead",
                                                 "Quillory_ResponseCounterPropose",
                                                 "Quillory_RSS",
                                                 "Quillory_SharingRead",
                                                 "Quillory_MailCompose",
                                                 "Quillory_PostCompose",
                                                 "Quillory_Resend",
                                                 "Quillory_ResponseCompose",
                                                 "Quillory_SharingCompose",
                                                 "Quillory_PostRead",
                                                 "Quillory_Contact",
                                                 "Quillory_Journal",
                                                 "Quillory_Task",
                                                 "Quillory_DistributionList"};

std::vector<pugi::xml_node> Children(const pugi::xml_node& parent, const char* name = nullptr) {
  std::vector<pugi::xml_node> nodes;
  for (pugi::xml_node c : parent.children())
    if (c.type() == pugi::node_element && (!name || std::string(c.name()) == name)) nodes.push_back(c);
  return nodes;
}

std::string Attr(const pugi::xml_node& node, const char* name) {
  return node.attribute(name).value();
}

class RibbonDocumentTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    FixLanguageFacts();
  }

  pugi::xml_document Document(std::int32_t version, const std::string& sRibbonID) {
    G().glOutlookVersion = version;
    pugi::xml_document doc;
    const std::string text = mRibbonBar::RibbonMenu(sRibbonID);
    EXPECT_TRUE(doc.load_string(text.c_str())) << text;
    return doc;
  }
};

// Office of the version reads every document without a fault: the schema of
// its customUI namespace and, from 2013 on, its own control ids.
class OfficeAccepts : public RibbonDocumentTest, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(OfficeAccepts, EveryDocumentOfTheVersion) {
  const std::int32_t version = GetParam();
  G().glOutlookVersion = version;
  struct Extensibility : office::IRibbonExtensibility {
    std::string GetCustomUI(const std::string& ribbonId) override {
      // Office's ids, as the add-in object turns them into its names.
      std::string name = ribbonId.substr(ribbonId.rfind("Microsoft.Outlook.", 0) == 0 ? 18 : 0);
      std::erase(name, '.');
      return mRibbonBar::RibbonMenu("Quillory_" + name);
    }
  };
  auto callbacks = std::make_shared<office::CallbackTable>();
  callbacks->Add("Quillory_Ribbon", [](std::vector<office::CallbackArg>&) { return office::CallbackResult{}; });
  office::RibbonHost host({version, "TWQuillory.dsrAddIn", false, nullptr, true}, std::make_shared<Extensibility>(),
                          callbacks);
  host.LoadAll();
  std::string faults;
  for (const office::RibbonError& e : host.Errors())
    faults += e.ribbonId + " " + std::to_string(e.line) + ":" + std::to_string(e.column) + " " + e.message + "\n";
  EXPECT_EQ(faults, "");
  std::int32_t loaded = 0;
  for (const std::string& id : office::RibbonIdsFor(version)) loaded += host.IsLoaded(id) ? 1 : 0;
  EXPECT_GE(loaded, 19) << "every item window, and from 2010 on the main window";
  EXPECT_EQ(host.IsLoaded("Microsoft.Outlook.Explorer"), version >= 14);
}

INSTANTIATE_TEST_SUITE_P(Versions, OfficeAccepts, ::testing::Values(12, 14, 15));

TEST_F(RibbonDocumentTest, TheExplorerFrameFollowsTheVersion) {
  struct Case {
    std::int32_t version;
    const char* ns;
    std::size_t tabSets;
    bool backstageImage;
    const char* ownLabel;
  };
  for (const Case c : {Case{14, office::kCustomUINamespace2009, 5, true, "Quillory"},
                       Case{15, office::kCustomUINamespace2009, 6, false, "QUILLORY"}}) {
    SCOPED_TRACE(c.version);
    const pugi::xml_document doc = Document(c.version, "Quillory_Explorer");
    const pugi::xml_node customUI = doc.document_element();
    EXPECT_EQ(Attr(customUI, "xmlns"), c.ns);
    EXPECT_EQ(Attr(customUI, "onLoad"), "Quillory_Ribbon");
    EXPECT_EQ(Attr(customUI, "loadImage"), "Quillory_GetImage");
    std::vector<std::string> order;
    for (const pugi::xml_node& n : Children(customUI)) order.push_back(n.name());
    EXPECT_EQ(order, (std::vector<std::string>{"ribbon", "backstage", "contextMenus"}));
    const pugi::xml_node ribbon = customUI.child("ribbon");
    EXPECT_EQ(Attr(ribbon, "startFromScratch"), "0");

    // Seven built-in tabs twice (Derazozade groups, then search groups), then the own tab.
    const std::vector<pugi::xml_node> tabs = Children(ribbon.child("tabs"), "tab");
    ASSERT_EQ(tabs.size(), 15u);
    const std::vector<std::string> builtIn = {"TabMail",  "TabCalendar", "TabCalendarTableView", "TabContacts",
                                              "TabTasks", "TabNotes",    "TabJournals"};
    for (std::size_t i = 0; i < 7; ++i) {
      EXPECT_EQ(Attr(tabs[i], "idMso"), builtIn[i]);
      EXPECT_EQ(Attr(tabs[i + 7], "idMso"), builtIn[i]);
      EXPECT_EQ(Attr(tabs[i].child("group"), "id"), builtIn[i] + ".grpQYDerazozade");
      EXPECT_EQ(Attr(tabs[i + 7].child("group"), "id"), builtIn[i] + ".grpQYSearch");
      EXPECT_EQ(Attr(tabs[i].child("group"), "insertBeforeMso"), Attr(tabs[i + 7].child("group"), "insertBeforeMso"));
    }
    EXPECT_EQ(Attr(tabs[0].child("group"), "insertBeforeMso"), "GroupMailOptions");
    EXPECT_EQ(Attr(tabs[1].child("group"), "insertBeforeMso"), "GroupFind");
    const pugi::xml_node own = tabs[14];
    EXPECT_EQ(Attr(own, "id"), "tabExplorerQuillory");
    EXPECT_EQ(Attr(own, "label"), c.ownLabel);
    EXPECT_EQ(Attr(own, "keytip"), "z");
    EXPECT_EQ(Attr(own, "tag"), "tabExplorerQuillory");
    EXPECT_EQ(Attr(own, "getVisible"), "Quillory_GetVisibleCategorizingGroup");
    std::vector<std::string> groups;
    for (const pugi::xml_node& g : Children(own, "group")) {
      groups.push_back(Attr(g, "id"));
      EXPECT_EQ(Attr(g, "insertBeforeMso"), "");
    }
    EXPECT_EQ(groups,
              (std::vector<std::string>{"tabExplorerQuillory.grpQYDerazozade", "tabExplorerQuillory.grpQYSearch",
                                        "tabExplorerQuillory.grpQYCategoryEditor", "tabExplorerQuillory.grpQYActions",
                                        "tabExplorerQuillory.grpQYOptions"}));

    // Contextual tab sets: the inline reply's from 2013 on, the Search tab last.
    std::vector<std::string> sets;
    for (const pugi::xml_node& s : Children(ribbon.child("contextualTabs"), "tabSet")) {
      const pugi::xml_node tab = s.child("tab");
      sets.push_back(Attr(s, "idMso") + "/" + Attr(tab, "idMso") + "/" + Attr(tab.child("group"), "id") + "/" +
                     Attr(tab.child("group"), "insertBeforeMso"));
    }
    std::vector<std::string> expected = {
        "TabSetAppointment/TabAppointment/TabAppointment.grpQYDerazozade/GroupCalendarTags",
        "TabSetReccurringAppointment/TabRecurringAppointment/TabRecurringAppointment.grpQYDerazozade/GroupCalendarTags",
        "TabSetToDoBar/TabTaskList/TabTaskList.grpQYDerazozade/GroupTaskListTags",
        "TabSetDailyTaskList/TabDailyTaskList/TabDailyTaskList.grpQYDerazozade/GroupTaskListTags"};
    if (c.version >= 15)
      expected.push_back("TabComposeTools/TabMessage/TabMessage.grpQYDerazozade/GroupMessageOptions");
    expected.push_back("TabSetSearch/TabSearchQuery/TabSearchQuery.grpQYSearch/GroupSearchOptions");
    EXPECT_EQ(sets, expected);
    EXPECT_EQ(sets.size(), c.tabSets);

    const pugi::xml_node button = customUI.child("backstage").child("button");
    EXPECT_EQ(Attr(button, "id"), "Backstage.Options");
    EXPECT_EQ(Attr(button, "label"), "Quillory");
    EXPECT_EQ(Attr(button, "tag"), "Configure");
    EXPECT_EQ(Attr(button, "keytip"), "Z");
    EXPECT_EQ(Attr(button, "insertAfterMso"), "ApplicationOptionsDialog");
    EXPECT_EQ(Attr(button, "onAction"), "Quillory_RibbonButtonHandler");
    EXPECT_EQ(Attr(button, "isDefinitive"), "true");
    EXPECT_EQ(static_cast<bool>(button.attribute("image")), c.backstageImage);
  }
}

TEST_F(RibbonDocumentTest, EveryItemContextMenuGetsTheContextRootMenu) {
  const pugi::xml_document doc = Document(15, "Quillory_Explorer");
  const std::vector<pugi::xml_node> menus = Children(doc.document_element().child("contextMenus"), "contextMenu");
  ASSERT_EQ(menus.size(), 10u);
  const std::vector<std::string> names = {
      "ContextMenuMailItem",        "ContextMenuMultipleItems",     "ContextMenuCalendarItem", "ContextMenuTaskItem",
      "ContextMenuContactItem",     "ContextMenuJournalItem",       "ContextMenuNoteItem",     "ContextMenuCategories",
      "ContextMenuFlaggedMailItem", "ContextMenuFlaggedContactItem"};
  for (std::size_t i = 0; i < menus.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(Attr(menus[i], "idMso"), names[i]);
    const std::vector<pugi::xml_node> menu = Children(menus[i]);
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_EQ(std::string(menu[0].name()), "dynamicMenu");
    EXPECT_EQ(Attr(menu[0], "id"), names[i] + ".grpQYContext");
    EXPECT_EQ(Attr(menu[0], "tag"), "Explorer.grpQYContext.RootMenu");
    EXPECT_EQ(Attr(menu[0], "label"), "Quillory");
    EXPECT_EQ(Attr(menu[0], "insertBeforeMso"), i == 7 ? "ClearAllCategories" : "DerazozadeMenu");
    EXPECT_EQ(Attr(menu[0], "image"), "QuillorySmall");
    EXPECT_EQ(Attr(menu[0], "getVisible"), "Quillory_GetVisibleCategorizingGroup");
    EXPECT_EQ(Attr(menu[0], "getEnabled"), "Quillory_GetEnabledRibbonCatMenu");
    EXPECT_EQ(Attr(menu[0], "getContent"), "Quillory_CreateDynamicMenu");
  }
}

TEST_F(RibbonDocumentTest, ItemWindowsGetTheGroupOnTheirOwnTabAndTheAddInsTab) {
  struct Case {
    const char* id;
    const char* tab;
    const char* before;
  };
  const std::vector<Case> cases = {{"Quillory_Appointment", "TabAppointment", "GroupAppointmentOptions"},
                                   {"Quillory_MailRead", "TabReadMessage", "GroupMessageOptions"},
                                   {"Quillory_MeetingRequestSend", "TabNewMailMessage", "GroupMessageOptions"},
                                   {"Quillory_PostRead", "TabReadMessage", "GroupMessageOptions"},
                                   {"Quillory_Contact", "TabContact", "GroupContactOptions"},
                                   {"Quillory_Journal", "TabJournal", "GroupMessageOptions"},
                                   {"Quillory_Task", "TabTask", "GroupTaskOptions"},
                                   {"Quillory_DistributionList", "TabDistributionList", "GroupContactOptions"}};
  for (std::int32_t version : {12, 15}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.id) + " " + std::to_string(version));
      const pugi::xml_document doc = Document(version, c.id);
      const pugi::xml_node customUI = doc.document_element();
      EXPECT_EQ(Attr(customUI, "xmlns"),
                version < 14 ? office::kCustomUINamespace2006 : office::kCustomUINamespace2009);
      EXPECT_EQ(Children(customUI).size(), 1u) << "no backstage, no context menus";
      EXPECT_EQ(Children(customUI.child("ribbon")).size(), 1u) << "no contextual tabs";
      const std::vector<pugi::xml_node> tabs = Children(customUI.child("ribbon").child("tabs"), "tab");
      ASSERT_EQ(tabs.size(), 2u);
      EXPECT_EQ(Attr(tabs[0], "idMso"), c.tab);
      const pugi::xml_node group = tabs[0].child("group");
      EXPECT_EQ(Attr(group, "id"), "tabInspector.grpQYDerazozade");
      EXPECT_EQ(Attr(group, "tag"), std::string(c.id) + ".grpQYDerazozade");
      EXPECT_EQ(Attr(group, "insertBeforeMso"), c.before);
      EXPECT_EQ(Attr(tabs[1], "id"), "tabInspectorQuillory");
    }
  }
  // Every answered id gets a document.
  for (const std::string& id : kItemRibbonIds) EXPECT_FALSE(mRibbonBar::RibbonMenu(id).empty()) << id;
}

TEST_F(RibbonDocumentTest, AnUnknownRibbonIdGetsNoCustomizationAndNoError) {
  G().glOutlookVersion = 15;
  for (const char* id : {"Quillory_Explorer2", "quillory_explorer", "Quillory_MailReadFuture", "Explorer", ""})
    EXPECT_EQ(mRibbonBar::RibbonMenu(id), "") << id;
  EXPECT_EQ(HuntERR31::ErrNumber(), 0);
}

TEST_F(RibbonDocumentTest, KeysPartsReopenTheRootMenuFromItsTab) {
  struct Case {
    const char* id;
    const char* keys;
  };
  for (const Case c :
       {Case{"TabMail.grpQYDerazozade.RootMenu", "hz."}, Case{"tabInspector.grpQYDerazozade.RootMenu", "hz."},
        Case{"TabJournals.grpQYDerazozade.RootMenu", "hz."},
        Case{"tabExplorerQuillory.grpQYDerazozade.RootMenu", "zz."},
        Case{"tabInspectorQuillory.grpQYDerazozade.RootMenu", "zz."},
        Case{"TabTaskList.grpQYDerazozade.RootMenu", "jz."},
        Case{"TabRecurringAppointment.grpQYDerazozade.RootMenu", "jz."},
        Case{"TabMessage.grpQYDerazozade.RootMenu", "ez."}, Case{"TabSearchQuery.grpQYSearch.RootMenu", ""},
        Case{"tabmail.grpQYDerazozade.RootMenu", ""}})
    EXPECT_EQ(mRibbonBar::AutoExpandSendKeys(c.id), c.keys) << c.id;

  try {
    mRibbonBar::AutoExpandSendKeys("RootMenu");
    ADD_FAILURE() << "an id without a dot has no tab part";
  } catch (const PendingError& e) {
    EXPECT_EQ(e.number, VBERR_INVALID_CALL);
    EXPECT_THAT(HuntERR31::ErrReport(), HasSubstr("mRibbonBar.AutoExpandSendKeys(sControlID='RootMenu')"));
    HuntERR31::ClearPending();
  }
}

// --- Visibility -------------------------------------------------------------------

TEST_F(RibbonDocumentTest, WithoutOptionsEveryElementWithTheCallbackShowsAndOtherTagsDoNot) {
  for (const char* tag :
       {"RecentMenu", "Explorer.grpQYContext.RootMenu", "Explorer.grpQYDerazozade.RootMenu", "tabExplorerQuillory",
        "tabExplorerQuillory.grpQYOptions", "TabMail.grpQYDerazozade", "TabMessage.grpQYDerazozade",
        "TabCalendarTableView.grpQYSearch", "TabSearchQuery.grpQYSearch", "tabInspectorQuillory.grpQYActions",
        "Quillory_MailRead.grpQYDerazozade", "Quillory_DistributionList.grpQYDerazozade"})
    EXPECT_TRUE(mRibbonBar::Quillory_RibbonVisible(tag)) << tag;
  for (const char* tag :
       {"Inspector.grpQYDerazozade.RootMenu", "TabSearchQuery.grpQYDerazozade", "tabInspector.grpQYDerazozade",
        "TabMail", "Quillory_Explorer.grpQYDerazozade", "tabmail.grpQYDerazozade", ".grpQYDerazozade", ""})
    EXPECT_FALSE(mRibbonBar::Quillory_RibbonVisible(tag)) << tag;
}

TEST_F(RibbonDocumentTest, EachOptionHidesItsOwnElementsOnly) {
  const std::vector<std::string> tags = {"Explorer.grpQYContext.RootMenu",
                                         "tabExplorerQuillory",
                                         "tabExplorerQuillory.grpQYSearch",
                                         "TabMail.grpQYDerazozade",
                                         "TabMail.grpQYSearch",
                                         "TabMessage.grpQYDerazozade",
                                         "TabCalendar.grpQYDerazozade",
                                         "TabCalendarTableView.grpQYSearch",
                                         "TabAppointment.grpQYDerazozade",
                                         "TabRecurringAppointment.grpQYDerazozade",
                                         "TabTasks.grpQYSearch",
                                         "TabSearchQuery.grpQYSearch",
                                         "tabInspectorQuillory.grpQYOptions",
                                         "Quillory_PostCompose.grpQYDerazozade",
                                         "Quillory_PostRead.grpQYDerazozade",
                                         "Quillory_MeetingRequestRead.grpQYDerazozade",
                                         "RecentMenu"};
  struct Case {
    const char* key;
    std::vector<std::string> hidden;
  };
  const std::vector<Case> cases = {
      {"ContextMenu", {"Explorer.grpQYContext.RootMenu"}},
      {"SeparateExplorerTab", {"tabExplorerQuillory", "tabExplorerQuillory.grpQYSearch"}},
      {"TabMail", {"TabMail.grpQYDerazozade", "TabMail.grpQYSearch", "TabMessage.grpQYDerazozade"}},
      {"TabCalendar",
       {"TabCalendar.grpQYDerazozade", "TabCalendarTableView.grpQYSearch", "TabAppointment.grpQYDerazozade",
        "TabRecurringAppointment.grpQYDerazozade"}},
      {"SearchMenuInHomeTab", {"TabMail.grpQYSearch", "TabCalendarTableView.grpQYSearch", "TabTasks.grpQYSearch"}},
      {"SearchMenuInSearchTab", {"TabSearchQuery.grpQYSearch"}},
      {"SeparateTab", {"tabInspectorQuillory.grpQYOptions"}},
      {"ComposeItems", {"Quillory_PostCompose.grpQYDerazozade"}},
      {"PostItems", {"Quillory_PostRead.grpQYDerazozade"}},
      {"AppointmentItems", {"Quillory_MeetingRequestRead.grpQYDerazozade"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    mSettings::SaveXMLSetting("Options", c.key, "False");
    for (const std::string& tag : tags) {
      const bool hidden = std::find(c.hidden.begin(), c.hidden.end(), tag) != c.hidden.end();
      EXPECT_EQ(mRibbonBar::Quillory_RibbonVisible(tag), !hidden) << tag;
    }
    mSettings::SaveXMLSetting("Options", c.key, "True");
  }
}

TEST_F(RibbonDocumentTest, AStoredValueThatIsNoFlagFailsAndIsPassedOn) {
  mSettings::SaveXMLSetting("Options", "TabNotes", "Sometimes");
  try {
    mRibbonBar::Quillory_RibbonVisible("TabNotes.grpQYSearch");
    ADD_FAILURE() << "no flag";
  } catch (const PendingError& e) {
    EXPECT_EQ(e.number, VBERR_TYPE_MISMATCH);
    const std::string report = HuntERR31::ErrReport();
    EXPECT_THAT(report, HasSubstr("mRibbonBar.GetVisibleExplorerSearchGroup(sTabName='TabNotes')")) << report;
    EXPECT_THAT(report, HasSubstr("mRibbonBar.Quillory_RibbonVisible(sCtrlTag='TabNotes.grpQYSearch')")) << report;
    HuntERR31::ClearPending();
  }
  // A number counts as a flag.
  mSettings::SaveXMLSetting("Options", "TabNotes", "0");
  EXPECT_FALSE(mRibbonBar::Quillory_RibbonVisible("TabNotes.grpQYDerazozade"));
}

}  // namespace
}  // namespace qy::test
