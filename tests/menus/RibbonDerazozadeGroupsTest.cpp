// The explorer ribbon's Derazozade group builder and the own tabs'
// Category Editor and Actions group builders: how they use the element they
// are handed, their failure records and their trace lines. The elements
// they write are checked in the whole documents (RibbonDocumentTest and its
// golden files).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/HuntERR31.h"
#include "menus/mRibbonBar.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

// An element's name and id, for checking the order of children.
using Entry = std::pair<std::string, std::string>;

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

// --- The handed-back element --------------------------------------------------------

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
