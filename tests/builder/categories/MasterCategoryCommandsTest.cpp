// The Menu Builder's master-category commands: its warning switches kept in
// the settings, copying Outlook's list into the Clipboard pane (sorted, one
// row per name without regard to case, the pane shown), copying the menu
// file's categories into Outlook's list and erasing or thinning it out, on
// Outlook 2003 (the registry list) and 2013 (the Categories collection);
// and the Menu Builder's shared category list those commands read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "builder/frmClipboard.h"
#include "builder/frmReport.h"
#include "builder/mReport.h"
#include "categories/mCategories.h"
#include "core/CallsUp.h"
#include "core/mShared.h"
#include "editor/mConstraints.h"
#include "menus/mRibbonBar.h"
#include "platform/outlook/NameSpace.h"
#include "tests/categories/HubOutlook.h"
#include "tests/core/OutlookAppFixture.h"

namespace qy::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class MasterCategoryCommandsTest : public OutlookAppTest {
protected:
  // Outlook of the version (the master list of 2007 and later: Red Category
  // (1), Blue Category (8)) with the Menu Builder loaded; its warnings are
  // off unless a test switches them on.
  void Start(std::int32_t version, bool warnings = false) {
    // The commands work on the Menu Builder and its shared category list
    // through the hooks the connected add-in registers.
    hooks::InstallFromEditor();
    hooks::InstallFromBuilder();
    StartOutlook(version);
    HubHoldsOutlook(app, version, AppFolder());
    for (const char* key : {"WarnBeforeCopyTo", "WarnBeforeCopyFrom", "WarnBeforeErase"})
      mSettings::SaveXMLSetting("Menu Builder", key, warnings);
    Report().Load();
    // The tree stays empty: the opening tick that fills it is not waited for.
    MB().gbReportLoaded = true;
    ASSERT_TRUE(MB().gbReportLoaded);
  }
  void TearDown() override {
    if (frmReport::Exists() && Report().IsLoaded()) Report().Unload();
    OutlookAppTest::TearDown();
  }
  frmReport& Report() { return frmReport::Instance(); }
  codejock::ReportControl& Clipboard() { return frmClipboard::Instance().Clipboard; }
  codejock::PanePtr ClipboardPane() { return Report().DockingPaneManager.FindPane(kClipboardPaneId); }
  bool Checked(std::int32_t id) { return Report().CommandBars.Action(id)->Checked(); }
  bool Enabled(std::int32_t id) { return Report().CommandBars.Action(id)->Enabled(); }
  outlook::CategoriesPtr Outlook() { return app->Ns()->MasterCategories(); }
  std::vector<std::string> OutlookNames() {
    std::vector<std::string> names;
    for (const auto& c : Outlook()->All()) names.push_back(c->HostName() + "=" + std::to_string(c->HostColor()));
    return names;
  }
  // The clipboard rows as "Criteria (icon)".
  std::vector<std::string> ClipboardRows() {
    std::vector<std::string> rows;
    for (const auto& row : Clipboard().Rows()) {
      const auto& r = *row->Record();
      rows.push_back(r.Item(mReport::kColCriteria)->Caption() + " (" +
                     std::to_string(r.Item(mReport::kColType)->Icon()) + ")");
    }
    return rows;
  }
  // A tree row of the type with the criteria, taken into the shared lists
  // as a load of the menu document does.
  void TreeRow(std::int32_t type, const std::string& criteria) {
    const auto record = mReport::NewMenuRecord(Report().Report.Records());
    record->Item(mReport::kColCaption)->Value(criteria);
    record->Item(mReport::kColCriteria)->Value(criteria);
    record->Item(mReport::kColType)->Value(type);
    mConstraints::AddCriteriaConstraint(*record);
  }
  std::vector<std::string> MenuCategories() {
    std::vector<std::string> out;
    for (const auto& c : mConstraints::CategoryConstraints()->All())
      out.push_back(c.Caption + "/" + std::to_string(c.Data));
    return out;
  }
  void Run(std::int32_t id) { mCategories::OLMasterCategoriesCommands(id); }
  void MasterList2003(const std::string& names) {
    mCategories::WriteRegMasterCategories("MasterList", mCategories::MasterListBytes(names));
  }
};

TEST_F(MasterCategoryCommandsTest, TheWarningSwitchesComeFromTheSettingsAndGoBackAtUnload) {
  StartOutlook(15);
  HubHoldsOutlook(app, 15, AppFolder());
  mSettings::SaveXMLSetting("Menu Builder", "WarnBeforeCopyFrom", "False");
  Report().Load();
  // The tree stays empty: the opening tick that fills it is not waited for.
  MB().gbReportLoaded = true;
  EXPECT_TRUE(Checked(ID_TOOLS_WARN_COPY_TO)) << "a missing setting warns";
  EXPECT_FALSE(Checked(ID_TOOLS_WARN_COPY_FROM));
  EXPECT_TRUE(Checked(ID_TOOLS_WARN_ERASE));
  // Outlook 2003 erases its list; later versions purge it.
  EXPECT_EQ(Report().CommandBars.Action(ID_TOOLS_ERASE_MASTER_CATEGORIES)->Caption(),
            G().glOutlookVersion == 11 ? "Erase Outlook Categories List" : "Purge Outlook Categories List");
  // The Clipboard pane starts hidden and empty, its paste commands off.
  ASSERT_TRUE(ClipboardPane());
  EXPECT_TRUE(ClipboardPane()->Hidden());
  EXPECT_EQ(ClipboardPane()->Title(), "Clipboard");
  EXPECT_FALSE(Checked(ID_VIEW_CLIPBOARD));
  for (std::int32_t id :
       {ID_CLIPBOARD_PASTE_AS_CHILD, ID_CLIPBOARD_INSERT_BEFORE, ID_CLIPBOARD_INCLUDE_CHILDREN, ID_CLIPBOARD_EMPTY})
    EXPECT_FALSE(Enabled(id)) << id;

  // The user flips two switches.
  EXPECT_TRUE(Report().CommandBars.UserExecute(ID_TOOLS_WARN_COPY_TO));
  EXPECT_TRUE(Report().CommandBars.UserExecute(ID_TOOLS_WARN_COPY_FROM));
  Report().Unload();
  EXPECT_FALSE(MB().gbReportLoaded);
  EXPECT_EQ(mSettings::GetXMLSettingText("Menu Builder", "WarnBeforeCopyTo", ""), "False");
  EXPECT_EQ(mSettings::GetXMLSettingText("Menu Builder", "WarnBeforeCopyFrom", ""), "True");
  EXPECT_EQ(mSettings::GetXMLSettingText("Menu Builder", "WarnBeforeErase", ""), "True");
}

TEST_F(MasterCategoryCommandsTest, TheMenuFilesCategoriesAreSingleNamesOfCategoryRowsSortedAndUnique) {
  Start(15);
  const struct {
    std::int32_t type;
    const char* criteria;
  } rows[] = {{1, "Work"}, {1, "home"},    {1, "Home"},  {1, "Trip, Bus"}, {1, ""},
              {2, "a@b"},  {3, "[x] = 1"}, {1, "apple"}, {1, "WORK"},      {1, "Zoo"}};
  for (const auto& r : rows) TreeRow(r.type, r.criteria);
  EXPECT_THAT(MenuCategories(), ElementsAre("apple/1", "home/2", "Work/3", "Zoo/4"));
  std::vector<std::string> addresses;
  for (const auto& c : mConstraints::AddressConstraints()->All()) addresses.push_back(c.Caption);
  EXPECT_THAT(addresses, ElementsAre("a@b"));
}

TEST_F(MasterCategoryCommandsTest, CopyFromGivesOneSortedRowPerNameAndShowsThePane) {
  Start(15);
  Outlook()->Add("apple", outlook::olCategoryColorGreen);
  Run(ID_TOOLS_FROM_MASTER_CATEGORIES);
  // Icons show the colour of each name's category (100 + colour).
  EXPECT_THAT(ClipboardRows(), ElementsAre("apple (105)", "Blue Category (108)", "Red Category (101)"));
  const auto& first = *Clipboard().Row(0)->Record();
  EXPECT_EQ(first.Item(mReport::kColCaption)->Caption(), "apple");
  EXPECT_EQ(first.Item(mReport::kColType)->Value(), codejock::ReportValue(std::int32_t{1}));
  EXPECT_EQ(first.Item(mReport::kColLevel)->Value(), codejock::ReportValue(std::int32_t{1}));
  EXPECT_EQ(first.Item(mReport::kColAddress)->Value(), codejock::ReportValue());
  EXPECT_FALSE(ClipboardPane()->Hidden());
  EXPECT_TRUE(ClipboardPane()->Selected());
  EXPECT_TRUE(Checked(ID_VIEW_CLIPBOARD));
  EXPECT_TRUE(Enabled(ID_CLIPBOARD_PASTE_AS_CHILD));
  EXPECT_TRUE(Enabled(ID_CLIPBOARD_EMPTY));
}

TEST_F(MasterCategoryCommandsTest, CopyFromAnEmptyListEmptiesTheClipboardAndLeavesThePaneAlone) {
  Start(15);
  Run(ID_TOOLS_FROM_MASTER_CATEGORIES);
  ASSERT_EQ(Clipboard().RowCount(), 2);
  Report().CommandBars.UserExecute(ID_VIEW_CLIPBOARD);  // the user hides the pane again
  ASSERT_TRUE(ClipboardPane()->Hidden());
  mCategories::Erase2007MasterCategories({});
  Run(ID_TOOLS_FROM_MASTER_CATEGORIES);
  EXPECT_EQ(Clipboard().RowCount(), 0);
  EXPECT_TRUE(ClipboardPane()->Hidden());
  EXPECT_FALSE(Enabled(ID_CLIPBOARD_PASTE_AS_CHILD));
}

TEST_F(MasterCategoryCommandsTest, CopyFromOutlook2003KeepsTheFirstSpellingOfANameAsWritten) {
  Start(11);
  MasterList2003("Work;apple; Zed;WORK;");
  Run(ID_TOOLS_FROM_MASTER_CATEGORIES);
  // Outlook 2003 has no category colours: the one category icon.
  EXPECT_THAT(ClipboardRows(), ElementsAre("apple (1)", "Work (1)", " Zed (1)"));
}

TEST_F(MasterCategoryCommandsTest, CopyFromOutlook2003WithoutAListGivesTheTwentyDefaultNames) {
  Start(11);
  mShared::DeleteRegValue(platform::HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\11.0\\Outlook\\Categories",
                          "MasterList");
  Run(ID_TOOLS_FROM_MASTER_CATEGORIES);
  std::vector<std::string> names;
  for (const auto& row : Clipboard().Rows()) names.push_back(row->Record()->Item(mReport::kColCriteria)->Caption());
  EXPECT_EQ(names, mCategories::DefaultMasterCategories());
  EXPECT_EQ(Clipboard().Row(0)->Record()->Item(mReport::kColType)->Icon(), mReport::kIconCategory2003)
      << "Outlook 2003 has no category colours";
}

TEST_F(MasterCategoryCommandsTest, CopyToAddsTheMenuFilesCategories) {
  Start(15);
  TreeRow(1, "Trip");
  TreeRow(1, "blue category");
  TreeRow(1, "Home");
  TreeRow(1, "Alpha");
  Outlook()->faults.Fail("Add", static_cast<std::int32_t>(0x80004005), "Unspecified error", 1);
  Run(ID_TOOLS_TO_MASTER_CATEGORIES);
  // In the list's order: Alpha is refused, "blue category" is there
  // already; the ones after them go on, without a colour.
  EXPECT_THAT(OutlookNames(), ElementsAre("Red Category=1", "Blue Category=8", "Home=0", "Trip=0"));
}

TEST_F(MasterCategoryCommandsTest, CopyToOutlook2003AppendsWhatTheListDoesNotHoldExactly) {
  Start(11);
  MasterList2003("Home;work;");
  TreeRow(1, "Work");
  TreeRow(1, "Home");
  Run(ID_TOOLS_TO_MASTER_CATEGORIES);
  EXPECT_EQ(mCategories::GetRegMasterCategoriesString(), "Home;work;Work");
}

TEST_F(MasterCategoryCommandsTest, EraseKeepsOnlyTheMenuFilesCategoriesWhateverTheirCase) {
  Start(15);
  Outlook()->Add("Trip", outlook::olCategoryColorTeal);
  TreeRow(1, "RED CATEGORY");
  TreeRow(1, "Elsewhere");
  Run(ID_TOOLS_ERASE_MASTER_CATEGORIES);
  EXPECT_THAT(OutlookNames(), ElementsAre("Red Category=1"));
}

TEST_F(MasterCategoryCommandsTest, EraseWithAnEmptyMenuFileRemovesEveryCategory) {
  Start(15);
  Run(ID_TOOLS_ERASE_MASTER_CATEGORIES);
  EXPECT_THAT(OutlookNames(), IsEmpty());
  EXPECT_THAT(*mRibbonBar::Get2007MasterCategories(), IsEmpty());
}

TEST_F(MasterCategoryCommandsTest, EraseOnOutlook2003LeavesAnEmptyListNotTheDefaultOne) {
  Start(11);
  MasterList2003("Home;Work;");
  TreeRow(1, "Home");
  Run(ID_TOOLS_ERASE_MASTER_CATEGORIES);
  EXPECT_EQ(mCategories::GetRegMasterCategoriesString(), "");
  Variant vValue;
  mCategories::ReadRegMasterCategories("MasterList", vValue);
  EXPECT_EQ(vValue.as<ByteArray>(), (ByteArray{0, 0}));
}

TEST_F(MasterCategoryCommandsTest, OtherCommandIdsDoNothing) {
  Start(15);
  Run(ID_TOOLS_WARNING_MESSAGES);
  Run(0);
  EXPECT_THAT(OutlookNames(), ElementsAre("Red Category=1", "Blue Category=8"));
  EXPECT_EQ(Clipboard().RowCount(), 0);
}

}  // namespace
}  // namespace qy::test
