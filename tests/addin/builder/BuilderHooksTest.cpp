// What the Menu Builder's calls to the parts above it do before those parts
// have registered (the folder on its own) and after they have.
#include <gtest/gtest.h>

#include <string>

#include "builder/frmReport.h"
#include "core/CallsUp.h"
#include "tests/addin/mSinkInspFixture.h"

namespace qy::test {
namespace {

class BuilderHooksTest : public OutlookTest {
protected:
  // Outlook 2003 with Word as the e-mail editor, one mail open whose Word
  // document carries the add-in's toolbar.
  void SetUp() override {
    OutlookTest::SetUp();
    StartOutlook(11, kRegistryMailbox, true);
    inspector = Open("mail");
    bar = word->CommandBars()->Add(std::string("Quillory.1"));
  }

  outlook::InspectorPtr inspector;
  office::CommandBarPtr bar;
};

TEST_F(BuilderHooksTest, WithNothingRegisteredTheMenuBuilderGoesOnAlone) {
  EXPECT_EQ(hooks::AddIn().WordComboBar(inspector), nullptr) << "no item-window part, no Word toolbar of the add-in";
  MB().gbReportLoaded = true;
  EXPECT_EQ(RaisedBy([] { hooks::SettingsUi().UpdateMBThemes("BuilderHooksTest", -1); }).number, 0)
      << "no theme manager, nothing to re-apply to the loaded Menu Builder";
  hooks::AddIn().ReloadInspectors();
  EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(BuilderHooksTest, RegisteredCallsReachTheItemWindows) {
  hooks::InstallFromAddIn();
  EXPECT_EQ(hooks::AddIn().WordComboBar(inspector), bar);
}

}  // namespace
}  // namespace qy::test
