// What the Menu Builder's calls to the parts above it do before those parts
// have registered (the folder on its own) and after they have.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "builder/BuilderHooks.h"
#include "builder/frmReport.h"
#include "platform/codejock/ReportControl.h"
#include "platform/forms/Form.h"
#include "tests/addin/mSinkInspFixture.h"

namespace qy::test {
namespace {

class frmGrid : public forms::Form {
public:
  explicit frmGrid(platform::Machine& m) : forms::Form(m, "frmGrid") {}
  codejock::ReportControl Grid{*this, "Grid"};
};

class BuilderHooksTest : public OutlookTest {
protected:
  // Outlook 2003 with Word as the e-mail editor, one mail open whose Word
  // document carries the add-in's toolbar, and a grid with one column
  // ("Menu Item"); the column theme that follows Outlook gives 2013's upper
  // case on the version set afterwards.
  void SetUp() override {
    OutlookTest::SetUp();
    StartOutlook(11, kRegistryMailbox, true);
    inspector = Open("mail");
    bar = word->CommandBars()->Add(std::string("Quillory.1"));
    form = std::make_unique<frmGrid>(*machine);
    form->Load();
    form->Grid.Columns().Add(0, "Menu Item", 100);
    G().glOutlookVersion = 15;
  }
  void TearDown() override {
    form.reset();
    OutlookTest::TearDown();
  }

  // The Word toolbar the lookup finds, and the caption after the captions'
  // update.
  std::pair<office::CommandBarPtr, std::string> WordBarAndCaption() {
    const office::CommandBarPtr found = hooks::builder::AddIn().WordComboBar(inspector);
    hooks::builder::Settings().UpdateColumnCaptions(form->Grid, 1148);
    return {found, form->Grid.Columns().Find(0)->Caption()};
  }

  outlook::InspectorPtr inspector;
  office::CommandBarPtr bar;
  std::unique_ptr<frmGrid> form;
};

TEST_F(BuilderHooksTest, WithNothingRegisteredTheMenuBuilderGoesOnAlone) {
  const auto [wordBar, caption] = WordBarAndCaption();
  EXPECT_EQ(wordBar, nullptr) << "no item-window part, no Word toolbar of the add-in";
  EXPECT_EQ(caption, "Menu Item") << "no theme manager, the captions stay";
  MB().gbReportLoaded = true;
  EXPECT_EQ(RaisedBy([] { hooks::builder::Settings().UpdateMBThemes("BuilderHooksTest", -1); }).number, 0)
      << "no theme manager, nothing to re-apply to the loaded Menu Builder";
  hooks::builder::AddIn().ReloadInspectors();
  EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(BuilderHooksTest, RegisteredCallsReachTheThemeManagerAndTheItemWindows) {
  hooks::builder::InstallFromSettingsUi();
  hooks::builder::InstallFromAddIn();
  const auto [wordBar, caption] = WordBarAndCaption();
  EXPECT_EQ(wordBar, bar);
  EXPECT_EQ(caption, "MENU ITEM");
}

}  // namespace
}  // namespace qy::test
