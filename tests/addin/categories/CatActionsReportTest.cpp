// The rules as the Category Actions window's grid takes them from the rules
// file and gives them back: texts brought to the running Outlook, folder
// names, the index by trigger rebuilt at each save, and the default mask.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/addin/categories/CatActionsFixture.h"

namespace qy::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace cmd = frmCatActions::cmd;

struct LoadCase {
  std::int32_t version;
  std::int32_t action;
  const char* stored;
  const char* shown;
};

TEST_F(CatActionsTest, LoadedValuesFollowTheRunningOutlook) {
  const LoadCase cases[] = {
      {14, 16, "Not Applicable", "Add Both"},
      {14, 32, "No Attachment", "Add Neither"},
      {14, 128, "Add Flag", "Today"},
      {14, 128, "Next Week", "Next Week"},
      {11, 16, "Not Applicable", "Add Attachment"},
      {11, 32, "Add Email Text", "No Attachment"},
      {11, 32, "Add Neither", "No Attachment"},
      {11, 128, "Next Week", "Add Flag"},
      {11, 128, "Clear Flag", "Clear Flag"},
      {12, 64, "High", "High"},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.version) + " " + c.stored);
    Start(c.version, Record("Work", c.action, c.stored, 2));
    Load();
    ASSERT_EQ(Grid().Records().Count(), 1);
    EXPECT_EQ(std::get<std::string>(Cell(0, 2)->Value()), c.shown);
    // The file keeps its text until the next save.
    EXPECT_EQ(
        std::string(
            ReadRules()->document_element().child("ActionReport").child("ReportRecord").attribute("Value").value()),
        c.stored);
    frmCatActions::Release();
    app.reset();
  }
}

TEST_F(CatActionsTest, Outlook2003LeavesOutTheFollowUpDaysAndTextRulesButKeepsThem) {
  Start(11, Record("A", 512, "3", 2) + Record("B", 2, "X", 2) + Record("C", 256, "Call", 1), "6");
  Load();
  EXPECT_THAT(Rows(), ElementsAre("B"));
  // A save there loses none of them: they follow the rules shown.
  Window().SaveChanges();
  const XmlDocPtr doc = ReadRules();
  std::vector<std::string> report;
  for (pugi::xml_node r : doc->document_element().child("ActionReport").children("ReportRecord"))
    report.push_back(std::string(r.attribute("Categories").value()) + " " + r.attribute("Value").value());
  EXPECT_THAT(report, ElementsAre("B X", "A 3", "C Call"));
  EXPECT_THAT(Section(doc, 2), ElementsAre("B", "A", "C"));
  EXPECT_THAT(Section(doc, 4), ElementsAre("C"));
}

TEST_F(CatActionsTest, MoveToFolderRowsShowTheFolderNameAndSaveTheIdentifier) {
  Start(14);
  const std::string projects = FolderID("\\\\Mailbox\\Inbox\\Projects");
  const std::string gone = "0000DEAD," + session->Folder("Inbox")->StoreID();
  WriteRules("<Actions><ActionReport DefaultActionSetting=\"1070\">" + Record("A", 1, projects, 2) +
             Record("B", 1, "NoComma", 2) + Record("C", 1, gone, 2) + "</ActionReport></Actions>");
  Load();
  EXPECT_EQ(Text(0, 2), "Projects");
  EXPECT_EQ(Text(1, 2), "Folder not found");
  EXPECT_NE(Text(2, 2), "");
  EXPECT_EQ(std::get<std::string>(Cell(2, 2)->Value()), gone);
  Window().SaveChanges();
  const XmlDocPtr doc = ReadRules();
  std::vector<std::string> values;
  for (pugi::xml_node r : doc->document_element().child("ActionReport").children("ReportRecord"))
    values.emplace_back(r.attribute("Value").value());
  EXPECT_THAT(values, ElementsAre(projects, "NoComma", gone));
}

TEST_F(CatActionsTest, TheSaveRebuildsEachTriggerSectionInGridOrder) {
  // A on Menu only; B follows the default mask (Menu and Editor).
  Start(14, Record("A", 2, "X", 2) + Record("B", 2, "Y", 1), "6");
  Load();
  Window().SaveChanges();
  XmlDocPtr doc = ReadRules();
  EXPECT_THAT(Section(doc, 2), ElementsAre("A", "B"));
  EXPECT_THAT(Section(doc, 4), ElementsAre("B"));
  EXPECT_THAT(Section(doc, 8), IsEmpty());

  Select({1});
  ASSERT_TRUE(Window().MoveRecords(true));
  Window().SaveChanges();
  doc = ReadRules();
  EXPECT_THAT(Section(doc, 2), ElementsAre("B", "A"));
  // Every section is there once, in bit order, after the report.
  std::vector<std::string> order;
  for (pugi::xml_node n : doc->document_element().children())
    order.push_back(n.name() + std::string(":") + n.attribute("Type").value());
  EXPECT_THAT(order,
              ElementsAre("ActionReport:", "ActionSetting:2", "ActionSetting:4", "ActionSetting:8", "ActionSetting:16",
                          "ActionSetting:32", "ActionSetting:64", "ActionSetting:128", "ActionSetting:256",
                          "ActionSetting:512", "ActionSetting:1024", "ActionSetting:2048", "ActionSetting:4096"));
}

TEST_F(CatActionsTest, ADefaultRuleFollowsTheDefaultMaskAsItStandsAtTheSave) {
  // Bit 1 replaces the whole mask: Menu (2) does not count.
  Start(14, Record("A", 2, "X", 3) + Record("Never", 2, "X", 0) + Record("Always", 2, "X", 8190), "1024");
  Load();
  mCatActions::SaveDefaultActionSetting(2048);
  Window().SaveChanges();
  const XmlDocPtr doc = ReadRules();
  EXPECT_THAT(Section(doc, 2048), ElementsAre("A", "Always"));
  EXPECT_THAT(Section(doc, 1024), ElementsAre("Always"));
  EXPECT_THAT(Section(doc, 2), ElementsAre("Always"));
  EXPECT_EQ(std::string(doc->document_element().child("ActionReport").attribute("DefaultActionSetting").value()),
            "2048");
  // The rule set to never is kept in the report.
  EXPECT_EQ(std::distance(doc->document_element().child("ActionReport").children("ReportRecord").begin(),
                          doc->document_element().child("ActionReport").children("ReportRecord").end()),
            3);
}

TEST_F(CatActionsTest, RowsWithoutCategoriesOrValueAreNotSaved) {
  Start(14, Record("A", 2, "X", 2));
  Load();
  Window().InsertNewCatActionRecord();
  ASSERT_EQ(Grid().Records().Count(), 2);
  Grid().EditItem(nullptr, nullptr);
  Window().SaveChanges();
  const std::string first = ReadBytes(G().gsActionsFileName);
  Window().SaveChanges();
  EXPECT_EQ(ReadBytes(G().gsActionsFileName), first);
  frmCatActions::Release();
  mCatActions::ReleaseActionsDoc();
  Load();
  EXPECT_THAT(Rows(), ElementsAre("A"));
}

TEST_F(CatActionsTest, AnEmptyGridSavesAnEmptyReportAndTwelveEmptySections) {
  Start(14);
  Load();
  EXPECT_EQ(Grid().Records().Count(), 0);
  Window().SaveChanges();
  const XmlDocPtr doc = ReadRules();
  EXPECT_FALSE(doc->document_element().child("ActionReport").child("ReportRecord"));
  std::int32_t sections = 0;
  for (pugi::xml_node s : doc->document_element().children("ActionSetting")) {
    ++sections;
    EXPECT_FALSE(s.first_child());
  }
  EXPECT_EQ(sections, 12);
}

TEST_F(CatActionsTest, TheDefaultMaskIsHeldInMemoryUntilTheRulesAreSaved) {
  Start(14, {}, "1070");
  EXPECT_EQ(mCatActions::GetDefaultActionSetting(), 1070);
  mCatActions::SaveDefaultActionSetting(0);
  EXPECT_EQ(mCatActions::GetDefaultActionSetting(), 0);
  mCatActions::ReleaseActionsDoc();
  EXPECT_EQ(mCatActions::GetDefaultActionSetting(), 1070);
}

// A report without its default mask (a file written by hand or by an older
// release): the rules set to the default settings save and read as the
// initial default, Menu, Editor, Paste, Close and Manual.
TEST_F(CatActionsTest, WithoutADefaultMaskADefaultRuleFollowsTheInitialDefault) {
  Start(14);
  WriteRules("<Actions Version=\"1.0\"><ActionReport>" + Record("A", 2, "X", 1) + Record("B", 2, "Y", 4096) +
             "</ActionReport></Actions>");
  EXPECT_EQ(mCatActions::GetDefaultActionSetting(), 1070);
  Load();
  ASSERT_TRUE(frmCatActions::Loaded());
  EXPECT_EQ(Text(0, 3), "Use Default Settings");
  // Saved as the user saves: a failure would be recorded and shown.
  user->OnUnexpected(forms::Unexpected::DefaultButton);
  Window().Changes(true);
  Window().CommandBars_Execute(cmd::ID_FILE_SAVE);
  EXPECT_FALSE(std::filesystem::exists(AppFolder() / "Error.log")) << ErrorLogText();
  EXPECT_FALSE(Window().Changes());
  const XmlDocPtr doc = ReadRules();
  for (std::int32_t bit : {2, 4, 8, 32, 1024}) EXPECT_THAT(Section(doc, bit), ElementsAre("A")) << bit;
  for (std::int32_t bit : {16, 64, 128, 256, 512, 2048}) EXPECT_THAT(Section(doc, bit), IsEmpty()) << bit;
  EXPECT_THAT(Section(doc, 4096), ElementsAre("B"));
}

TEST_F(CatActionsTest, ARuleWithoutItsActionStopsTheLoad) {
  Start(14, "<ReportRecord Categories=\"A\" Value=\"X\" Setting=\"2\"/>");
  // The error window that reports it is closed by its default button.
  user->OnUnexpected(forms::Unexpected::DefaultButton);
  Load();
  EXPECT_FALSE(frmCatActions::Loaded());
  EXPECT_THAT(ErrorLogText(), ::testing::HasSubstr("Call Stack: mCatActions.LoadActionReport(xReport="));
}

}  // namespace
}  // namespace qy::test
