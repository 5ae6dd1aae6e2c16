// The explorer ribbon's Derazozade group (built-in tabs and the own tab) and
// the own tabs' Category Editor and Actions groups, as customUI elements.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/HuntERR31.h"
#include "menus/mRibbonBar.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

using Attrs = std::map<std::string, std::string>;
// An element's name and id, for checking the order of children.
using Entry = std::pair<std::string, std::string>;

Attrs AttrsOf(const pugi::xml_node& node) {
  Attrs out;
  for (const pugi::xml_attribute& a : node.attributes()) out[a.name()] = a.value();
  return out;
}

std::vector<pugi::xml_node> Elements(const pugi::xml_node& parent) {
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) out.push_back(c);
  return out;
}

std::vector<Entry> Entries(const pugi::xml_node& parent) {
  std::vector<Entry> out;
  for (const pugi::xml_node& c : Elements(parent)) out.emplace_back(c.name(), c.attribute("id").value());
  return out;
}

// The child whose id is id; an empty node when there is none.
pugi::xml_node ChildById(const pugi::xml_node& parent, const std::string& id) {
  for (const pugi::xml_node& c : Elements(parent))
    if (id == c.attribute("id").value()) return c;
  return {};
}

void CollectIds(const pugi::xml_node& node, std::vector<std::string>& ids) {
  for (const pugi::xml_node& c : Elements(node)) {
    if (c.attribute("id")) ids.push_back(c.attribute("id").value());
    CollectIds(c, ids);
  }
}

class DerazozadeGroupsTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    tabs = doc.append_child("tabs");
  }

  XmlDoc doc;
  pugi::xml_node tabs;
};

// --- Derazozade group -------------------------------------------------------------

struct TabCase {
  std::int32_t version;
  std::string tab;
  std::string before;
  bool separate;
};

void PrintTo(const TabCase& c, std::ostream* os) {
  *os << c.tab << " on " << c.version;
}

class DerazozadeTabTest : public DerazozadeGroupsTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(DerazozadeTabTest, WritesTheTabTheGroupAndItsControls) {
  const TabCase& c = GetParam();
  G().glOutlookVersion = c.version;
  pugi::xml_node ref = tabs;
  mRibbonBar::CreateTabElement(doc, ref, c.tab, c.before, c.separate);

  ASSERT_EQ(Elements(tabs).size(), 1u);
  const pugi::xml_node tab = tabs.first_child();
  EXPECT_STREQ(tab.name(), "tab");
  // The own tab is handed back to the caller; a built-in tab is not.
  EXPECT_EQ(ref, c.separate ? tab : tabs);
  const Attrs ownTab = {{"id", c.tab},
                        {"label", c.version < 15 ? "Quillory" : "QUILLORY"},
                        {"keytip", "z"},
                        {"tag", c.tab},
                        {"getVisible", "Quillory_GetVisibleCategorizingGroup"}};
  EXPECT_EQ(AttrsOf(tab), (c.separate ? ownTab : Attrs{{"idMso", c.tab}}));

  ASSERT_EQ(Elements(tab).size(), 1u);
  const pugi::xml_node group = tab.first_child();
  const std::string g = c.tab + ".grpQYDerazozade";
  Attrs groupAttrs = {{"id", g},
                      {"label", "Derazozade"},
                      {"image", "QuillorySmall"},
                      {"tag", g},
                      {"getVisible", "Quillory_GetVisibleCategorizingGroup"}};
  if (!c.separate) groupAttrs["insertBeforeMso"] = c.before;
  EXPECT_STREQ(group.name(), "group");
  EXPECT_EQ(AttrsOf(group), groupAttrs);

  const std::vector<Entry> top = {{"dynamicMenu", g + ".RootMenu"}, {"button", g + ".RibbonCopy"},
                                  {"button", g + ".RibbonPaste"},   {"dynamicMenu", g + ".RecentCategorizations"},
                                  {"button", g + ".RibbonUndo"},    {"button", g + ".RibbonRedo"},
                                  {"menu", g + ".Tools"},           {"dialogBoxLauncher", ""}};
  EXPECT_EQ(Entries(group), top);

  // The group's own controls, every attribute.
  const std::string onAction = "Quillory_RibbonButtonHandler";
  Attrs recent = {{"id", g + ".RecentCategorizations"},
                  {"label", "Recent"},
                  {"keytip", "xr"},
                  {"tag", "RecentMenu"},
                  {"supertip", "Display a list of recently applied categorizations"},
                  {"getVisible", "Quillory_GetVisibleCategorizingGroup"},
                  {"getEnabled", "Quillory_GetEnabledRecentCatMenu"},
                  {"getContent", "Quillory_CreateRecentCatDynamicMenu"}};
  if (c.version < 15) {
    recent["image"] = "Recent";
  } else {
    recent["imageMso"] = "AnimationDuration";
  }
  const std::vector<Attrs> controls = {
      {{"id", g + ".RootMenu"},
       {"label", "Quillory"},
       {"keytip", "z"},
       {"image", "Quillory"},
       {"tag", "Explorer.grpQYDerazozade.RootMenu"},
       {"supertip", "Display the Quillory Derazozade Menu"},
       {"size", "large"},
       {"getVisible", "Quillory_GetVisibleCategorizingGroup"},
       {"getEnabled", "Quillory_GetEnabledRibbonCatMenu"},
       {"getContent", "Quillory_CreateDynamicMenu"}},
      {{"id", g + ".RibbonCopy"},
       {"label", "Copy"},
       {"keytip", "xc"},
       {"image", "Copy"},
       {"tag", "RibbonCopy"},
       {"supertip", "Copy the currently assigned categories to the clipboard"},
       {"onAction", onAction}},
      {{"id", g + ".RibbonPaste"},
       {"label", "Paste"},
       {"keytip", "xp"},
       {"image", "Paste"},
       {"tag", "RibbonPaste"},
       {"supertip", "Paste categories from the clipboard"},
       {"onAction", onAction}},
      recent,
      {{"id", g + ".RibbonUndo"},
       {"label", "Undo"},
       {"keytip", "xu"},
       {"image", "Undo"},
       {"tag", "RibbonUndo"},
       {"supertip", "Undo the last categorization"},
       {"getEnabled", "Quillory_GetEnabledRibbonUndo"},
       {"onAction", onAction}},
      {{"id", g + ".RibbonRedo"},
       {"label", "Redo"},
       {"keytip", "xe"},
       {"image", "Redo"},
       {"tag", "RibbonRedo"},
       {"supertip", "Redo the last Undo categorization"},
       {"getEnabled", "Quillory_GetEnabledRibbonRedo"},
       {"onAction", onAction}},
      {{"id", g + ".Tools"},
       {"label", "Tools"},
       {"keytip", "t"},
       {"image", "Tools"},
       {"tag", "Tools"},
       {"supertip", "Quillory Tools"}},
  };
  const std::vector<pugi::xml_node> children = Elements(group);
  for (std::size_t i = 0; i < controls.size() && i < children.size(); ++i)
    EXPECT_EQ(AttrsOf(children[i]), controls[i]) << "control " << i;

  // The Tools menu: the full set on Outlook's tabs, the shared part on the
  // own tab, whose other groups hold the rest.
  std::vector<Entry> tools;
  if (!c.separate) {
    tools = {{"button", g + ".EditCategories"},        {"button", g + ".Layout"},
             {"menu", g + ".CategoryEditor.Position"}, {"menuSeparator", g + ".Separator.1"},
             {"button", g + ".EditCatActions.2"},      {"toggleButton", g + ".DisableCatActions.2"},
             {"menuSeparator", g + ".Separator.2"}};
  }
  const std::vector<Entry> common = {{"button", g + ".DerazozadeBySubject"}, {"menuSeparator", g + ".Separator.3"},
                                     {"button", g + ".ClearTagsByFolder"},   {"menuSeparator", g + ".Separator.4"},
                                     {"button", g + ".UndoSelected"},        {"button", g + ".RedoSelected"},
                                     {"menuSeparator", g + ".Separator.5"}};
  tools.insert(tools.end(), common.begin(), common.end());
  if (!c.separate) {
    const std::vector<Entry> tail = {{"button", c.tab + ".Help"},
                                     {"button", c.tab + ".About"},
                                     {"button", c.tab + ".Updates"},
                                     {"menuSeparator", g + ".Separator.6"},
                                     {"button", g + ".Configure"}};
    tools.insert(tools.end(), tail.begin(), tail.end());
  }
  const pugi::xml_node toolsMenu = ChildById(group, g + ".Tools");
  EXPECT_EQ(Entries(toolsMenu), tools);
  EXPECT_EQ(tools.size(), c.separate ? 7u : 19u);

  // Every id names its tab first; the launcher's button names the group
  // after its own word.
  const pugi::xml_node launcher = group.last_child();
  EXPECT_STREQ(launcher.name(), "dialogBoxLauncher");
  ASSERT_EQ(Elements(launcher).size(), 1u);
  EXPECT_EQ(std::string(launcher.first_child().attribute("id").value()), "dialogBoxLauncher." + g);
  EXPECT_EQ(std::string(launcher.first_child().attribute("tag").value()), "Undefined");
  std::vector<std::string> ids;
  CollectIds(tab, ids);
  for (const std::string& id : ids) {
    if (id == "dialogBoxLauncher." + g) continue;
    EXPECT_EQ(id.rfind(c.tab + ".", 0), 0u) << id;
  }
  // The position buttons stand only on Outlook's tabs.
  bool bPositions = false;
  for (const std::string& id : ids)
    if (id.find(".grpQYCategoryEditor.Position") != std::string::npos) bPositions = true;
  EXPECT_EQ(bPositions, !c.separate);
}

INSTANTIATE_TEST_SUITE_P(Tabs, DerazozadeTabTest,
                         ::testing::Values(TabCase{14, "TabCalendar", "GroupFind", false},
                                           TabCase{15, "TabMail", "GroupMailOptions", false},
                                           TabCase{15, "TabMessage", "GroupMessageOptions", false},
                                           TabCase{14, "tabExplorerQuillory", "", true},
                                           TabCase{15, "tabExplorerQuillory", "", true}));

TEST_F(DerazozadeGroupsTest, ToolsMenuEntriesOfABuiltInTab) {
  G().glOutlookVersion = 14;
  pugi::xml_node ref = tabs;
  mRibbonBar::CreateTabElement(doc, ref, "TabContacts", "GroupContactsOptions", false);
  const std::string g = "TabContacts.grpQYDerazozade";
  const pugi::xml_node tools = ChildById(tabs.first_child().first_child(), g + ".Tools");
  ASSERT_TRUE(tools);
  const std::string onAction = "Quillory_RibbonButtonHandler";
  const std::map<std::string, Attrs> expected = {
      {".EditCategories",
       {{"label", "Display the Category &Editor"},
        {"image", "CategoryEditor"},
        {"tag", "EditCategories"},
        {"supertip", "Display the Category Editor for use in editing Outlook item categories"},
        {"onAction", onAction}}},
      {".Layout",
       {{"label", "Category Editor &Layout..."},
        {"image", "Layout"},
        {"tag", "Layout"},
        {"supertip", "Select to configure the Category Editor layout options"},
        {"onAction", onAction}}},
      {".CategoryEditor.Position",
       {{"label", "Category Editor &Position"},
        {"imageMso", "FrameCreateLeft"},
        {"tag", "CEPosition"},
        {"supertip", "Select to change the Category Editor position"}}},
      {".EditCatActions.2",
       {{"label", "&Create Category Actions..."},
        {"image", "Actions"},
        {"tag", "EditCatActions"},
        {"supertip", "Open the Category Actions dialog to create new or edit existing Category Actions"},
        {"onAction", onAction}}},
      {".DisableCatActions.2",
       {{"label", "&Disable All Category Actions"},
        {"image", "DisableActions"},
        {"tag", "DisableCatActions"},
        {"supertip", "Temporarily disable all Category Actions"},
        {"getPressed", "Quillory_GetPressedDisableCatActions"},
        {"onAction", "Quillory_RibbonToggleHandler"}}},
      {".DerazozadeBySubject",
       {{"label", "Apply Categories by &Subject"},
        {"tag", "DerazozadeBySubject"},
        {"supertip", "Apply categories by subject to the currently selected item(s)"},
        {"onAction", onAction}}},
      {".ClearTagsByFolder",
       {{"label", "Clear Categories by &Folder..."},
        {"tag", "ClearTagsByFolder"},
        {"supertip", "Clear categories for all item(s) in specified folder(s)"},
        {"onAction", onAction}}},
      {".UndoSelected",
       {{"label", "&Undo Selected Item(s)"},
        {"imageMso", "Undo"},
        {"tag", "UndoSelected"},
        {"supertip", "Undo previous categorizations for all selected item(s)"},
        {"onAction", onAction}}},
      {".RedoSelected",
       {{"label", "&Redo Selected Item(s)"},
        {"imageMso", "Redo"},
        {"tag", "RedoSelected"},
        {"supertip", "Redo previous Undo categorizations for all selected item(s)"},
        {"onAction", onAction}}},
      {".Configure",
       {{"label", "&Options..."},
        {"imageMso", "AddInCommandsMenu"},
        {"tag", "Configure"},
        {"supertip", "Select to customize the behavior of Quillory"},
        {"onAction", onAction}}},
  };
  for (const auto& [suffix, attrs] : expected) {
    Attrs want = attrs;
    want["id"] = g + suffix;
    EXPECT_EQ(AttrsOf(ChildById(tools, g + suffix)), want) << suffix;
  }
  for (int i = 1; i <= 6; ++i) {
    const std::string id = g + ".Separator." + std::to_string(i);
    EXPECT_EQ(AttrsOf(ChildById(tools, id)), (Attrs{{"id", id}}));
  }
  // The entries written by the shared builders: the menu form of the help
  // buttons (no keytips) and the position buttons under the tab's name.
  for (const char* id : {"TabContacts.Help", "TabContacts.About", "TabContacts.Updates"}) {
    const pugi::xml_node button = ChildById(tools, id);
    ASSERT_TRUE(button) << id;
    EXPECT_FALSE(button.attribute("keytip")) << id;
  }
  EXPECT_STREQ(ChildById(tools, "TabContacts.Help").attribute("label").value(), "Quillory &Help");
  const std::vector<Entry> positions = {{"button", "TabContacts.grpQYCategoryEditor.PositionLeft"},
                                        {"button", "TabContacts.grpQYCategoryEditor.PositionRight"},
                                        {"button", "TabContacts.grpQYCategoryEditor.PositionTop"},
                                        {"button", "TabContacts.grpQYCategoryEditor.PositionBottom"}};
  EXPECT_EQ(Entries(ChildById(tools, g + ".CategoryEditor.Position")), positions);
}

TEST_F(DerazozadeGroupsTest, OwnTabReceivesTheGroupsThatFollow) {
  // The frame's use of the handed-back reference: the next builders append
  // to the own tab, behind the Derazozade group, in call order.
  G().glOutlookVersion = 15;
  pugi::xml_node ref = tabs;
  mRibbonBar::CreateTabElement(doc, ref, "TabMail", "GroupMailOptions", false);
  ASSERT_EQ(ref, tabs);
  mRibbonBar::CreateTabElement(doc, ref, "tabExplorerQuillory", "", true);
  const pugi::xml_node ownTab = ref;
  mRibbonBar::CreateCategoryEditorRibbonGroup(doc, ref);
  mRibbonBar::CreateActionsRibbonGroup(doc, ref, "tabExplorerQuillory");
  EXPECT_EQ(ref, ownTab);
  EXPECT_EQ(Entries(tabs), (std::vector<Entry>{{"tab", ""}, {"tab", "tabExplorerQuillory"}}));
  EXPECT_EQ(Entries(ownTab), (std::vector<Entry>{{"group", "tabExplorerQuillory.grpQYDerazozade"},
                                                 {"group", "tabExplorerQuillory.grpQYCategoryEditor"},
                                                 {"group", "tabExplorerQuillory.grpQYActions"}}));
  // No two controls of the document share an id.
  std::vector<std::string> ids;
  CollectIds(tabs, ids);
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

// --- Category Editor and Actions groups ------------------------------------------

TEST_F(DerazozadeGroupsTest, CategoryEditorGroup) {
  pugi::xml_node ref = tabs;
  mRibbonBar::CreateCategoryEditorRibbonGroup(doc, ref);
  EXPECT_EQ(ref, tabs);
  ASSERT_EQ(Elements(tabs).size(), 1u);
  const pugi::xml_node group = tabs.first_child();
  const std::string g = "tabExplorerQuillory.grpQYCategoryEditor";
  const std::string onAction = "Quillory_RibbonButtonHandler";
  EXPECT_STREQ(group.name(), "group");
  EXPECT_EQ(AttrsOf(group), (Attrs{{"id", g},
                                   {"label", "Edit Categories"},
                                   {"tag", g},
                                   {"getVisible", "Quillory_GetVisibleCategorizingGroup"},
                                   {"image", "CategoryEditor"}}));
  EXPECT_EQ(Entries(group), (std::vector<Entry>{{"button", g + ".CategoryEditor"},
                                                {"button", g + ".Layout"},
                                                {"menu", g + ".Position"},
                                                {"button", g + ".Close"}}));
  const std::vector<Attrs> expected = {
      {{"id", g + ".CategoryEditor"},
       {"size", "large"},
       {"label", "Category Editor"},
       {"supertip", "Display the Category Editor for use in editing Outlook item categories"},
       {"tag", "EditCategories"},
       {"keytip", "ce"},
       {"image", "CategoryEditorLarge"},
       {"onAction", onAction}},
      {{"id", g + ".Layout"},
       {"label", "Layout"},
       {"supertip", "Select to configure the Category Editor layout options"},
       {"tag", "Layout"},
       {"keytip", "cl"},
       {"image", "Layout"},
       {"onAction", onAction}},
      {{"id", g + ".Position"},
       {"label", "Position"},
       {"supertip", "Select to change the Category Editor position"},
       {"tag", "CEPosition"},
       {"keytip", "cp"},
       {"imageMso", "FrameCreateLeft"}},
      {{"id", g + ".Close"},
       {"label", "Close"},
       {"supertip", "Select to close the Category Editor"},
       {"tag", "CloseCE"},
       {"keytip", "cc"},
       {"imageMso", "CancelEditing"},
       {"getEnabled", "Quillory_GetEnabledCategoryEditorClose"},
       {"onAction", onAction}},
  };
  const std::vector<pugi::xml_node> children = Elements(group);
  for (std::size_t i = 0; i < expected.size() && i < children.size(); ++i)
    EXPECT_EQ(AttrsOf(children[i]), expected[i]) << "control " << i;
  const std::vector<Entry> positions = {{"button", g + ".PositionLeft"},
                                        {"button", g + ".PositionRight"},
                                        {"button", g + ".PositionTop"},
                                        {"button", g + ".PositionBottom"}};
  EXPECT_EQ(Entries(ChildById(group, g + ".Position")), positions);
}

class DerazozadeActionsGroupTest : public DerazozadeGroupsTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(DerazozadeActionsGroupTest, WritesTheGroupWithItsOwnLauncher) {
  const std::string tab = GetParam();
  pugi::xml_node ref = tabs;
  mRibbonBar::CreateActionsRibbonGroup(doc, ref, tab);
  EXPECT_EQ(ref, tabs);
  ASSERT_EQ(Elements(tabs).size(), 1u);
  const pugi::xml_node group = tabs.first_child();
  const std::string g = tab + ".grpQYActions";
  const std::string onAction = "Quillory_RibbonButtonHandler";
  EXPECT_STREQ(group.name(), "group");
  EXPECT_EQ(AttrsOf(group), (Attrs{{"id", g},
                                   {"label", "Category Actions"},
                                   {"tag", g},
                                   {"getVisible", "Quillory_GetVisibleCategorizingGroup"},
                                   {"image", "Actions"}}));
  EXPECT_EQ(Entries(group), (std::vector<Entry>{{"button", g + ".EditCatActions"},
                                                {"toggleButton", g + ".DisableCatActions"},
                                                {"button", g + ".ApplyCatActions"},
                                                {"dialogBoxLauncher", ""}}));
  const std::vector<Attrs> expected = {
      {{"id", g + ".EditCatActions"},
       {"size", "large"},
       {"label", "Create"},
       {"supertip", "Open the Category Actions dialog to create new or edit existing Category Actions"},
       {"tag", "EditCatActions"},
       {"keytip", "ac"},
       {"image", "ActionsLarge"},
       {"onAction", onAction}},
      {{"id", g + ".DisableCatActions"},
       {"size", "large"},
       {"label", "Disable"},
       {"supertip", "Temporarily disable all Category Actions"},
       {"tag", "DisableCatActions"},
       {"keytip", "ad"},
       {"image", "DisableActionsLarge"},
       {"getPressed", "Quillory_GetPressedDisableCatActions"},
       {"onAction", "Quillory_RibbonToggleHandler"}},
      {{"id", g + ".ApplyCatActions"},
       {"size", "large"},
       {"label", "Apply Manually"},
       {"supertip", "Apply Category Actions to the currently selected item(s)"},
       {"tag", "ApplyCatActions"},
       {"keytip", "aa"},
       {"image", "ApplyActionsLarge"},
       {"onAction", onAction}},
      {},
  };
  const std::vector<pugi::xml_node> children = Elements(group);
  for (std::size_t i = 0; i < expected.size() && i < children.size(); ++i)
    EXPECT_EQ(AttrsOf(children[i]), expected[i]) << "control " << i;
  const pugi::xml_node launcher = group.last_child();
  ASSERT_EQ(Elements(launcher).size(), 1u);
  EXPECT_STREQ(launcher.first_child().name(), "button");
  EXPECT_EQ(AttrsOf(launcher.first_child()),
            (Attrs{{"id", g + ".dialogBoxLauncher"},
                   {"tag", "SettingsCatActions"},
                   {"label", "Category Actions Default Settings"},
                   {"keytip", "as"},
                   {"supertip", "Select to configure the default settings for Category Actions"},
                   {"onAction", onAction}}));
}

INSTANTIATE_TEST_SUITE_P(OwnTabs, DerazozadeActionsGroupTest,
                         ::testing::Values("tabExplorerQuillory", "tabInspectorQuillory"));

// --- Failures and traces -----------------------------------------------------------

TEST_F(DerazozadeGroupsTest, NoElementToAppendToFailsWith91UnderTheBuildersSignature) {
  struct Case {
    std::string callStack;  // the builder's line in the report
    std::function<void(pugi::xml_node&)> call;
  };
  const std::vector<Case> cases = {
      {"mRibbonBar.CreateTabElement(oRibbonDoc={DOMDocument}, oRibbonTabsElement={Nothing}, sTabName='TabMail', "
       "sBefore='GroupMailOptions', bSeparateTab=False)",
       [&](pugi::xml_node& n) { mRibbonBar::CreateTabElement(doc, n, "TabMail", "GroupMailOptions", false); }},
      {"mRibbonBar.CreateTabElement(oRibbonDoc={DOMDocument}, oRibbonTabsElement={Nothing}, "
       "sTabName='tabExplorerQuillory', sBefore='', bSeparateTab=True)",
       [&](pugi::xml_node& n) { mRibbonBar::CreateTabElement(doc, n, "tabExplorerQuillory", "", true); }},
      {"mRibbonBar.CreateCategoryEditorRibbonGroup(oRibbonDoc={DOMDocument}, oRibbonTabsElement={Nothing})",
       [&](pugi::xml_node& n) { mRibbonBar::CreateCategoryEditorRibbonGroup(doc, n); }},
      {"mRibbonBar.CreateActionsRibbonGroup(oRibbonDoc={DOMDocument}, oRibbonTabsElement={Nothing}, "
       "sTabName='tabInspectorQuillory')",
       [&](pugi::xml_node& n) { mRibbonBar::CreateActionsRibbonGroup(doc, n, "tabInspectorQuillory"); }},
  };
  for (const Case& c : cases) {
    HuntERR31::ClearPending();
    pugi::xml_node none;
    std::int32_t number = 0;
    try {
      c.call(none);
    } catch (const PendingError& e) {
      number = e.number;
    }
    EXPECT_EQ(number, VBERR_OBJECT_NOT_SET) << c.callStack;
    EXPECT_FALSE(none) << c.callStack;  // the reference is left as it was
    EXPECT_THAT(HuntERR31::ErrReport(), HasSubstr("Call Stack: " + c.callStack)) << HuntERR31::ErrReport();
  }
  EXPECT_EQ(Elements(tabs).size(), 0u);
}

TEST_F(DerazozadeGroupsTest, DiagnosticsTraceEachBuilder) {
  G().gbDiagnostics = true;
  pugi::xml_node ref = tabs;
  mRibbonBar::CreateTabElement(doc, ref, "TabNotes", "GroupNotesOptions", false);
  mRibbonBar::CreateCategoryEditorRibbonGroup(doc, ref);
  mRibbonBar::CreateActionsRibbonGroup(doc, ref, "tabExplorerQuillory");
  const std::string log = ReadAnsi(AppFolder() / "DebugCurrent.log");
  for (const char* line :
       {"Source: mRibbonBar.CreateTabElement TabName:TabNotes\r\n",
        "Source: mRibbonBar.CreateCategoryEditorRibbonGroup\r\n", "Source: mRibbonBar.CreateActionRibbonGroup\r\n"})
    EXPECT_THAT(log, HasSubstr(line)) << line << "\n" << log;
}

}  // namespace
}  // namespace qy::test
