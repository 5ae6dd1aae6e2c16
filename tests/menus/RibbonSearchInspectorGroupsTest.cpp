// The search group and item-window builders of the customUI documents: the
// element the caller hands over stays where it was, and a failure is
// recorded with the builder's signature and passed on. The elements they
// write are checked in the whole documents (RibbonDocumentTest and its
// golden files).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "menus/mRibbonBar.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

class RibbonGroupsTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    G().glOutlookVersion = 14;
  }
};

// --- The caller's element -------------------------------------------------------------

// Each builder appends one element into the element it is handed (the own
// tab, the tabs element or the contextual tabs) and leaves the caller's
// reference on it: unlike the Derazozade group's builder, none hands an
// element back.
TEST_F(RibbonGroupsTest, TheBuildersAppendIntoTheCallersElementAndLeaveItThere) {
  struct Case {
    const char* name;
    const char* element;  // the element the caller hands over
    std::function<void(XmlDoc&, pugi::xml_node&)> build;
  };
  const std::vector<Case> cases = {
      {"search group on the own tab", "tab",
       [](XmlDoc& d, pugi::xml_node& n) {
         mRibbonBar::CreateSearchRibbonGroup(d, n, "", "tabExplorerQuillory", "", true, false);
       }},
      {"search group on a built-in tab", "tabs",
       [](XmlDoc& d, pugi::xml_node& n) {
         mRibbonBar::CreateSearchRibbonGroup(d, n, "", "TabMail", "GroupMailOptions", false, true);
       }},
      {"search group in the search tools", "contextualTabs",
       [](XmlDoc& d, pugi::xml_node& n) {
         mRibbonBar::CreateSearchRibbonGroup(d, n, "TabSetSearch", "TabSearchQuery", "GroupSearchOptions", false,
                                             false);
       }},
      {"item window's built-in tab", "tabs",
       [](XmlDoc& d, pugi::xml_node& n) {
         mRibbonBar::CreateInspectorRibbonGroup(d, n, "Quillory_MailRead", "TabReadMessage", "GroupMessageOptions",
                                                false);
       }},
      {"item window's own tab", "tabs",
       [](XmlDoc& d, pugi::xml_node& n) {
         mRibbonBar::CreateInspectorRibbonGroup(d, n, "Quillory_MailRead", "tabInspectorQuillory", "", true);
       }},
  };
  for (const Case& c : cases) {
    XmlDoc doc;
    pugi::xml_node target = doc.append_child(c.element);
    const pugi::xml_node handed = target;
    c.build(doc, target);
    EXPECT_EQ(target, handed) << c.name;
    EXPECT_EQ(std::distance(handed.begin(), handed.end()), 1) << c.name;
  }
}

// --- Failures -----------------------------------------------------------------------------

TEST_F(RibbonGroupsTest, SearchGroupFailureIsRecordedWithTheLabelAndPassedOn) {
  FixLanguageFacts();
  G().gbDiagnostics = true;
  XmlDoc doc;
  pugi::xml_node nothing;
  const PendingError e =
      RaisedBy([&] { mRibbonBar::CreateSearchRibbonGroup(doc, nothing, "", "tabExplorerQuillory", "", true, false); });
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

TEST_F(RibbonGroupsTest, ItemWindowFailureIsRecordedWithTheSignatureAndPassedOn) {
  FixLanguageFacts();
  G().gbDiagnostics = true;
  XmlDoc doc;
  pugi::xml_node nothing;
  const PendingError e = RaisedBy([&] {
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
