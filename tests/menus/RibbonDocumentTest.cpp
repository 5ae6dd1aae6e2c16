// The customUI documents the add-in gives Office per ribbon id: Office of
// each version accepts every one of them, each document is the one its
// golden file holds, the rules the documents keep (no id twice, ids led by
// the tab they are invalidated under, the drop-downs' words), the keys
// parts of the root menus, and the visibility rules read from the options.
//
// Golden files: tests/menus/golden/<ribbon id>.<Outlook>.xml holds the whole
// document of that ribbon id on that Outlook version (for example
// Quillory_MailRead.Outlook2007.xml), one element a line, so that a change
// reads as a diff. The test compares what the add-in builds with the file,
// and the text Office gets with the file's document without declaration or
// whitespace. After a deliberate change to the documents, rewrite the files
// with
//   QY_UPDATE_GOLDEN=1 <build dir>/tests/menus/qy_menus_tests --gtest_filter='Golden/CustomUIDocument.*'
// (those cases then report themselves skipped: they checked nothing) and
// read the difference with git diff before committing it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/HuntERR31.h"
#include "core/mSettings.h"
#include "menus/mRibbonBar.h"
#include "platform/office/Ribbon.h"
#include "tests/BuildPaths.h"
#include "tests/core/Fixture.h"
#include "tests/core/OutlookVersions.h"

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

// The item-window ids with a golden file: one for each built-in tab and
// anchor an item window's group goes to, a read and a compose window of
// the message tabs.
const std::vector<std::string> kGoldenItemRibbonIds = {
    "Quillory_Appointment", "Quillory_MailRead", "Quillory_MeetingRequestSend", "Quillory_PostRead", "Quillory_Contact",
    "Quillory_Journal",     "Quillory_Task",     "Quillory_DistributionList"};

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

INSTANTIATE_TEST_SUITE_P(Versions, OfficeAccepts, ::testing::Values(12, 14, 15), VersionName);

// --- Whole documents ----------------------------------------------------------------

// A document as its golden file holds it: two spaces a level, one element a
// line, no declaration.
std::string Indented(const pugi::xml_document& doc) {
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
  return out.str();
}
// The same document as Office gets it: no declaration, no whitespace.
std::string Compact(const pugi::xml_document& doc) {
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return out.str();
}

struct DocumentCase {
  std::string ribbonId;
  std::int32_t version;

  std::string Name() const { return ribbonId + "_" + OutlookName(version); }
  friend void PrintTo(const DocumentCase& c, std::ostream* os) { *os << c.Name(); }
  std::filesystem::path GoldenFile() const {
    return std::filesystem::path(qy::test::RibbonGoldenDir()) / (ribbonId + "." + OutlookName(version) + ".xml");
  }
};

// Every version with a ribbon: the item windows from 2007 on, the main
// window from 2010 on (Office 2007 never asks for it).
std::vector<DocumentCase> DocumentCases() {
  std::vector<DocumentCase> cases;
  for (const std::int32_t version : {12, 14, 15}) {
    if (version >= 14) cases.push_back({"Quillory_Explorer", version});
    for (const std::string& id : kGoldenItemRibbonIds) cases.push_back({id, version});
  }
  return cases;
}

class CustomUIDocument : public RibbonDocumentTest, public ::testing::WithParamInterface<DocumentCase> {
protected:
  // The document of the case: its text (as Office gets it) and the parsed
  // document.
  pugi::xml_document Build(std::string* text = nullptr) {
    G().glOutlookVersion = GetParam().version;
    const std::string built = mRibbonBar::RibbonMenu(GetParam().ribbonId);
    if (text) *text = built;
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(built.c_str())) << built;
    return doc;
  }
};

INSTANTIATE_TEST_SUITE_P(Golden, CustomUIDocument, ::testing::ValuesIn(DocumentCases()),
                         [](const ::testing::TestParamInfo<DocumentCase>& info) { return info.param.Name(); });

TEST_P(CustomUIDocument, IsTheOneItsGoldenFileHolds) {
  std::string text;
  const pugi::xml_document doc = Build(&text);
  const std::filesystem::path file = GetParam().GoldenFile();
  const char* update = std::getenv("QY_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << Indented(doc);
    GTEST_SKIP() << "rewrote " << file;
  }
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in) << file << " is missing: write it with QY_UPDATE_GOLDEN=1";
  const std::string golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(Indented(doc), golden) << file;
  pugi::xml_document goldenDoc;
  ASSERT_TRUE(goldenDoc.load_string(golden.c_str())) << file;
  EXPECT_EQ(text, Compact(goldenDoc)) << "the text Office gets has no declaration and no whitespace";
}

// Every element with an id, in document order.
void CollectIds(const pugi::xml_node& node, std::vector<pugi::xml_node>& out) {
  for (const pugi::xml_node& c : node.children()) {
    if (c.attribute("id")) out.push_back(c);
    CollectIds(c, out);
  }
}

TEST_P(CustomUIDocument, NoTwoControlsShareAnId) {
  const pugi::xml_document doc = Build();
  std::vector<pugi::xml_node> controls;
  CollectIds(doc, controls);
  ASSERT_FALSE(controls.empty());
  std::set<std::string> seen;
  for (const pugi::xml_node& c : controls)
    EXPECT_TRUE(seen.insert(c.attribute("id").value()).second) << c.attribute("id").value();
}

// In the main window an invalidation reaches a control by its tab part:
// every id below a tab starts with the tab's id (idMso for a built-in tab),
// the dialog launchers' buttons after their own word.
TEST_F(RibbonDocumentTest, InTheMainWindowEveryIdBelowATabStartsWithTheTab) {
  for (const std::int32_t version : {14, 15}) {
    const pugi::xml_document doc = Document(version, "Quillory_Explorer");
    std::size_t checked = 0;
    for (const pugi::xpath_node& t : doc.select_nodes("//tab")) {
      const pugi::xml_node tab = t.node();
      const std::string part = tab.attribute("id") ? tab.attribute("id").value() : tab.attribute("idMso").value();
      std::vector<pugi::xml_node> controls;
      CollectIds(tab, controls);
      for (const pugi::xml_node& c : controls) {
        const std::string id = c.attribute("id").value();
        EXPECT_TRUE(id.rfind(part + ".", 0) == 0 || id.rfind("dialogBoxLauncher." + part + ".", 0) == 0)
            << id << " below the tab " << part << " on " << version;
        ++checked;
      }
    }
    EXPECT_GT(checked, 0u);
  }
}

// The drop-downs' callbacks tell the item and the group drop-down apart by
// these words in the id alone: no other control may carry them.
TEST_F(RibbonDocumentTest, OnlyTheSearchDropDownsCarryTheirWordsInTheirIds) {
  for (const std::int32_t version : {14, 15}) {
    const pugi::xml_document doc = Document(version, "Quillory_Explorer");
    std::vector<pugi::xml_node> controls;
    CollectIds(doc, controls);
    std::size_t dropDowns = 0;
    for (const pugi::xml_node& c : controls) {
      const std::string id = c.attribute("id").value();
      for (const auto& [word, tag] :
           {std::pair{"ItemDropDown", "ItemCombo"}, std::pair{"GroupDropDown", "GroupCombo"}}) {
        if (id.find(word) == std::string::npos) continue;
        ++dropDowns;
        EXPECT_STREQ(c.name(), "dropDown") << id;
        EXPECT_STREQ(c.attribute("tag").value(), tag) << id;
      }
    }
    // Two in each of the seven built-in tabs, the own tab and the search tools.
    EXPECT_EQ(dropDowns, 18u) << version;
  }
}

TEST_F(RibbonDocumentTest, EveryAnsweredIdGetsADocument) {
  for (const std::int32_t version : {12, 14, 15}) {
    G().glOutlookVersion = version;
    for (const std::string& id : kItemRibbonIds) EXPECT_FALSE(mRibbonBar::RibbonMenu(id).empty()) << id;
  }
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
