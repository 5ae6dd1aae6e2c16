// The rules document as mCatActions completes it when it loads: the root's
// version, the ActionReport element with the initial default mask and the
// twelve trigger sections, added only where the file lacks them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "categories/mCatActions.h"
#include "categories/mCatActionsDoc.h"
#include "core/mFiles.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::ElementsAreArray;

class CatActionsDocTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    G().gsActionsFileName = AppFolder() / "Settings" / "Actions.xml";
  }
  void TearDown() override {
    mCatActions::ReleaseActionsDoc();
    CoreTest::TearDown();
  }
  void WriteRules(const std::string& xml) {
    auto doc = std::make_shared<XmlDoc>();
    ASSERT_TRUE(doc->load_string(xml.c_str()));
    std::filesystem::create_directories(G().gsActionsFileName.parent_path());
    mFiles::SaveIndentedDoc(doc, G().gsActionsFileName, false, false);
  }
  // The loaded document's elements under the root, as "Name:Type:Caption"
  // ("ActionReport:<mask>" for the report).
  static std::vector<std::string> Children() {
    mCatActions::LoadActionsDoc();
    std::vector<std::string> out;
    for (pugi::xml_node n : mCatActions::detail::ActionsDoc()->document_element().children()) {
      if (std::string(n.name()) == "ActionReport") {
        const pugi::xml_attribute mask = n.attribute("DefaultActionSetting");
        out.push_back(std::string("ActionReport:") + (mask ? mask.value() : "(none)"));
      } else {
        out.push_back(std::string(n.name()) + ":" + n.attribute("Type").value() + ":" + n.attribute("Name").value());
      }
    }
    return out;
  }
  static std::string RootVersion() {
    return mCatActions::detail::ActionsDoc()->document_element().attribute("Version").value();
  }
};

const std::vector<std::string> kSections = {
    "ActionSetting:2:Menu",   "ActionSetting:4:Editor",    "ActionSetting:8:Paste",      "ActionSetting:16:Inside",
    "ActionSetting:32:Close", "ActionSetting:64:Inbox",    "ActionSetting:128:Calendar", "ActionSetting:256:Task",
    "ActionSetting:512:Sent", "ActionSetting:1024:Manual", "ActionSetting:2048:Send",    "ActionSetting:4096:Folders"};

TEST_F(CatActionsDocTest, WithoutAFileTheDocumentIsCompletedInMemoryAndNothingIsWritten) {
  std::vector<std::string> expected = {"ActionReport:1070"};
  expected.insert(expected.end(), kSections.begin(), kSections.end());
  EXPECT_THAT(Children(), ElementsAreArray(expected));
  EXPECT_EQ(RootVersion(), "1.0");
  EXPECT_FALSE(std::filesystem::exists(G().gsActionsFileName)) << "the load completes the rules in memory only";
}

// A file without its report gets one after everything it holds; sections
// already there keep their place and name, the missing ones follow in bit
// order, and the root's own version stays.
TEST_F(CatActionsDocTest, AFileWithoutItsReportGetsOneAfterItsSections) {
  WriteRules(
      "<Actions Version=\"2.0\"><ActionSetting Type=\"64\" Name=\"Mine\"><Action Categories=\"A\" Action=\"2\" "
      "Value=\"B\"/></ActionSetting><ActionSetting Type=\"2\" Name=\"Menu\"/></Actions>");
  std::vector<std::string> expected = {"ActionSetting:64:Mine", "ActionSetting:2:Menu", "ActionReport:1070"};
  for (const std::string& s : kSections)
    if (s != "ActionSetting:64:Inbox" && s != "ActionSetting:2:Menu") expected.push_back(s);
  EXPECT_THAT(Children(), ElementsAreArray(expected));
  EXPECT_EQ(RootVersion(), "2.0");
  EXPECT_TRUE(mCatActions::detail::ActionsDoc()->document_element().child("ActionSetting").child("Action"))
      << "an existing section keeps its rules";
}

// An ActionReport that is there stays as it is, even without its mask (the
// default-mask reader stands the initial default in for it).
TEST_F(CatActionsDocTest, AnExistingReportIsNotGivenADefaultMask) {
  WriteRules("<Actions><ActionReport/></Actions>");
  EXPECT_EQ(Children().front(), "ActionReport:(none)");
  EXPECT_EQ(mCatActions::GetDefaultActionSetting(), 1070);
  EXPECT_EQ(Children().front(), "ActionReport:(none)") << "reading the mask adds none";
}

}  // namespace
}  // namespace qy::test
