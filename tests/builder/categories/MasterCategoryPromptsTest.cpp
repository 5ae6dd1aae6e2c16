// The Menu Builder's master-category commands with their warnings on: each
// asks through the Dialog program (a real second process) and goes on only
// when the user answers OK.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/frmClipboard.h"
#include "builder/frmReport.h"
#include "builder/mReport.h"
#include "categories/mCategories.h"
#include "core/CallsUp.h"
#include "core/mSettings.h"
#include "editor/mConstraints.h"
#include "platform/outlook/NameSpace.h"
#include "tests/categories/HubOutlook.h"
#include "tests/core/ErrorUiFixture.h"

namespace qy::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class MasterCategoryPromptsTest : public ErrorUiTest {
protected:
  // Outlook 2013 with the master category "Old" and a Menu Builder whose
  // tree holds the category "Trip", with every warning on.
  void SetUp() override {
    ErrorUiTest::SetUp();
    // The commands work on the Menu Builder and its shared category list
    // through the hooks the connected add-in registers.
    hooks::InstallFromEditor();
    hooks::InstallFromBuilder();
    HubHoldsOutlook(true, 15);
    qy::test::HubHoldsOutlook(app, 15, AppFolder());
    G().gsMsgBreak.clear();
    app->Ns()->MasterCategories()->Add("Old", outlook::olCategoryColorTeal);
    for (const char* key : {"WarnBeforeCopyTo", "WarnBeforeCopyFrom", "WarnBeforeErase"})
      mSettings::SaveXMLSetting("Menu Builder", key, true);
    frmReport::Instance().Load();
    // The tree stays empty: the opening tick that fills it is not waited for.
    MB().gbReportLoaded = true;
    const auto record = mReport::NewMenuRecord(frmReport::Instance().Report.Records());
    record->Item(mReport::kColCaption)->Value(std::string("Trip"));
    record->Item(mReport::kColCriteria)->Value(std::string("Trip"));
    record->Item(mReport::kColType)->Value(1);
    mConstraints::AddCriteriaConstraint(*record);
  }
  void TearDown() override {
    if (frmReport::Exists() && frmReport::Instance().IsLoaded()) frmReport::Instance().Unload();
    ErrorUiTest::TearDown();
  }
  std::vector<std::string> OutlookNames() {
    std::vector<std::string> names;
    for (const auto& c : app->Ns()->MasterCategories()->All()) names.push_back(c->HostName());
    return names;
  }
  // The user picks the command in the Menu Builder.
  void Run(std::int32_t id) { EXPECT_TRUE(frmReport::Instance().CommandBars.UserExecute(id)); }
  std::size_t ClipboardRows() { return frmClipboard::Instance().Clipboard.Rows().size(); }
};

TEST_F(MasterCategoryPromptsTest, EachCommandAsksFirstAndOnlyOkGoesOn) {
  const struct {
    std::int32_t id;
    const char* title;
    const char* text;
  } commands[] = {
      {ID_TOOLS_TO_MASTER_CATEGORIES, "Copy to Master Categories",
       "This option appends the Menu Builder categories to the Outlook Master Categories list."},
      {ID_TOOLS_FROM_MASTER_CATEGORIES, "Copy from Master Categories",
       "This option copies the Outlook Master Categories to the Menu Builder clipboard"},
      {ID_TOOLS_ERASE_MASTER_CATEGORIES, "Erase Master Categories",
       "This option will delete the color icon association for any Outlook items"},
  };
  // Cancel first: nothing changes, and the Menu Builder shows nothing.
  for (const auto& c : commands) {
    DialogWill(std::string("when messagebox \"") + c.title + "\" containing \"" + c.text + "\" answer cancel");
    Run(c.id);
  }
  EXPECT_EQ(DialogScriptLeft(), "");
  EXPECT_THAT(OutlookNames(), ElementsAre("Old"));
  EXPECT_EQ(ClipboardRows(), 0u);
  EXPECT_THAT(Unanswered(), IsEmpty());
  EXPECT_THAT(Boxes(), IsEmpty());

  // Then OK: each command does its work.
  DialogWill(std::string("when messagebox \"") + commands[0].title + "\" containing \"" + commands[0].text +
             "\" answer ok");
  Run(commands[0].id);
  EXPECT_THAT(OutlookNames(), ElementsAre("Old", "Trip"));
  DialogWill(std::string("when messagebox \"") + commands[1].title + "\" containing \"" + commands[1].text +
             "\" answer ok");
  Run(commands[1].id);
  EXPECT_EQ(ClipboardRows(), 2u);
  DialogWill(std::string("when messagebox \"") + commands[2].title + "\" containing \"" + commands[2].text +
             "\" answer ok");
  Run(commands[2].id);
  EXPECT_THAT(OutlookNames(), ElementsAre("Trip"));
  EXPECT_EQ(DialogScriptLeft(), "");
  EXPECT_EQ(DialogRuns(), 6u);
}

}  // namespace
}  // namespace qy::test
