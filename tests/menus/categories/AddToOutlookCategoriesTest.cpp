// The Category Editor's command that adds its checked categories to
// Outlook's master list: which rows count, the prompt the user can switch
// off, and what reaches Outlook 2013's collection and Outlook 2003's list.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "categories/mCategories.h"
#include "core/frmMessage.h"
#include "menus/mRibbonBar.h"
#include "platform/codejock/ReportControl.h"
#include "platform/forms/Form.h"
#include "platform/forms/User.h"
#include "platform/outlook/NameSpace.h"
#include "tests/categories/HubOutlook.h"
#include "tests/core/OutlookAppFixture.h"

namespace qy::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A window with a grid of Category Editor rows.
class EditorLike : public forms::Form {
public:
  explicit EditorLike(platform::Machine& machine) : Form(machine, "EditorLike") {}
  codejock::ReportControl CategoryEditor{*this, "CategoryEditor"};
};

class AddToOutlookCategoriesTest : public OutlookAppTest {
protected:
  void Start(std::int32_t version) {
    StartOutlook(version);
    HubHoldsOutlook(app, version, AppFolder());
    user = &forms::User::Attach(*machine);
    editor = forms::New<EditorLike>(*machine);
  }
  void TearDown() override {
    if (editor) editor->Unload();
    editor.reset();
    forms::User::Detach(*machine);
    OutlookAppTest::TearDown();
  }
  // A row with its check state (10 unchecked, 11 mixed, 12 checked).
  void Row(std::int32_t state, const std::string& criteria) {
    const auto record = editor->CategoryEditor.Records().Add();
    record->AddItem(state);
    record->AddItem(criteria);
    record->AddItem(criteria);
  }
  // Runs the command and answers the number it raised (0: none).
  std::int32_t Command() {
    editor->CategoryEditor.Populate();
    return RaisedBy([&] { mCategories::AddToOutlookCategories(editor->CategoryEditor, constraints, 0); }).number;
  }
  std::vector<std::string> Entries() {
    std::vector<std::string> out;
    for (const auto& c : constraints.All()) out.push_back(c.Caption + "/" + std::to_string(c.Data));
    return out;
  }
  std::vector<std::string> OutlookNames() {
    std::vector<std::string> names;
    for (const auto& c : app->Ns()->MasterCategories()->All()) names.push_back(c->HostName());
    return names;
  }
  std::string AskSetting() {
    return mSettings::GetXMLSettingText("Settings", "AskAddChkToOutlookCategories", "(none)");
  }

  forms::User* user = nullptr;
  std::shared_ptr<EditorLike> editor;
  codejock::ReportConstraints constraints;
};

TEST_F(AddToOutlookCategoriesTest, CheckedAndMixedRowsGiveOneEntryPerNameAndOutlookGetsTheNewOnes) {
  Start(15);
  mSettings::SaveXMLSetting("Settings", "AskAddChkToOutlookCategories", "False");
  constraints.Add("stale", 9);
  Row(10, "Skipped");
  Row(11, " Trip ; blue category");
  Row(12, "Home,Trip");
  ASSERT_EQ(mRibbonBar::Get2007MasterCategories()->size(), 2u);
  EXPECT_EQ(Command(), 0);
  EXPECT_THAT(Entries(), ElementsAre("Trip/1", "blue category/2", "Home/3", "Trip/4"));
  EXPECT_THAT(OutlookNames(), ElementsAre("Red Category", "Blue Category", "Trip", "Home"));
  // The cache follows Outlook at once.
  EXPECT_EQ(mRibbonBar::Get2007MasterCategories()->size(), 4u);
}

TEST_F(AddToOutlookCategoriesTest, WithoutACheckedRowNothingIsAskedOrAdded) {
  Start(15);
  Row(10, "Skipped");
  EXPECT_EQ(Command(), ERR_CANCEL);
  EXPECT_THAT(Entries(), IsEmpty());
  EXPECT_THAT(OutlookNames(), ElementsAre("Red Category", "Blue Category"));
  EXPECT_THAT(user->Windows(), IsEmpty());
}

TEST_F(AddToOutlookCategoriesTest, ATickedBoxWithCancelAddsNothingAndTheNextCommandDoesNotAsk) {
  Start(15);
  Row(12, "Home");
  user->When("Add Checked to Outlook Categories", forms::WindowKind::Form).Tick("chkRemind").Press("&Cancel");
  EXPECT_EQ(Command(), 0);
  EXPECT_THAT(OutlookNames(), ElementsAre("Red Category", "Blue Category"));
  EXPECT_EQ(AskSetting(), "False");
  ASSERT_EQ(user->Windows().size(), 1u);
  EXPECT_THAT(user->Windows()[0].window.Describe(), HasSubstr("Master Categories list."));
  // No expectation is left: a second prompt would be an unexpected window.
  EXPECT_EQ(Command(), 0);
  EXPECT_THAT(OutlookNames(), ElementsAre("Red Category", "Blue Category", "Home"));
}

TEST_F(AddToOutlookCategoriesTest, OnOutlook2003ConfirmedNamesAreAppendedToTheRegistryList) {
  Start(11);
  mCategories::WriteRegMasterCategories("MasterList", mCategories::MasterListBytes("Home;"));
  Row(12, "Home; Trip");
  user->When("Add Checked to Outlook Categories", forms::WindowKind::Form).Press("&OK");
  EXPECT_EQ(Command(), 0);
  EXPECT_EQ(mCategories::GetRegMasterCategoriesString(), "Home;Trip");
  EXPECT_EQ(AskSetting(), "True");
  EXPECT_THAT(user->Windows()[0].window.Describe(), HasSubstr("less than 100 items are selected."));
}

}  // namespace
}  // namespace qy::test
