// Closing the Category Actions window with unsaved changes: the question is
// asked by the Dialog program (a real second process on a machine kept in a
// folder); Cancel keeps the window, Yes saves, No drops the changes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "categories/frmCatActions.h"
#include "categories/mCatActions.h"
#include "core/CallsUp.h"
#include "core/mFiles.h"
#include "tests/addin/categories/DialogOutlookFixture.h"

namespace qy::test {
namespace {

class CatActionsCloseTest : public DialogOutlookTest {
protected:
  void SetUp() override {
    DialogOutlookTest::SetUp();
    // The shared grid editing, the Menu Builder and the theme manager, as the
    // connected add-in registers them for the window.
    hooks::InstallFromEditor();
    hooks::InstallFromBuilder();
    hooks::InstallFromSettingsUi();
    StartOutlook(MailboxXml(true));
    G().gsActionsFileName = AppFolder() / "Settings" / "Actions.xml";
    std::filesystem::create_directories(AppFolder() / "Settings");
    auto doc = std::make_shared<XmlDoc>();
    doc->load_string(
        "<Actions Version=\"1.0\"><ActionReport DefaultActionSetting=\"1070\">"
        "<ReportRecord Categories=\"A\" Action=\"2\" Value=\"X\" Setting=\"2\"/></ActionReport></Actions>");
    std::filesystem::path file = G().gsActionsFileName;
    mFiles::SaveIndentedDoc(doc, file, false, false);
  }
  void TearDown() override {
    frmCatActions::Release();
    DialogOutlookTest::TearDown();
  }
  void Answer(const std::string& answer) {
    DialogWill(
        "when messagebox \"Save Category Actions?\" containing \"Save changes to the Category Actions?\" answer " +
        answer);
  }
  // Opens the window and deletes its rule, unsaved.
  void OpenAndDelete() {
    frmCatActions::Load();
    frmCatActions::Form& form = frmCatActions::Instance();
    form.CatActions.Row(0)->Selected(true);
    form.CommandBars_Execute(frmCatActions::cmd::ID_DELETE_CATEGORY_ACTIONS);
    ASSERT_TRUE(form.Changes());
  }
  std::int32_t RulesOnDisk() {
    XmlDocPtr doc = std::make_shared<XmlDoc>();
    bool bNew = false;
    mFiles::LoadDoc(doc, G().gsActionsFileName, "Actions", bNew);
    std::int32_t n = 0;
    for (pugi::xml_node r : doc->document_element().child("ActionReport").children("ReportRecord")) {
      (void)r;
      ++n;
    }
    return n;
  }
};

TEST_F(CatActionsCloseTest, CancelKeepsTheWindowNoDropsTheChangesYesSavesThem) {
  OpenAndDelete();
  Answer("cancel");
  EXPECT_FALSE(frmCatActions::Instance().CloseForm());
  EXPECT_TRUE(frmCatActions::Loaded());
  EXPECT_EQ(frmCatActions::Instance().CatActions.Records().Count(), 0);

  Answer("no");
  EXPECT_TRUE(frmCatActions::Instance().CloseForm());
  EXPECT_FALSE(frmCatActions::Loaded());
  EXPECT_EQ(RulesOnDisk(), 1);
  // The next opening shows the rules as stored.
  OpenAndDelete();
  Answer("yes");
  EXPECT_TRUE(frmCatActions::Instance().CloseForm());
  EXPECT_FALSE(frmCatActions::Loaded());
  EXPECT_EQ(RulesOnDisk(), 0);
  EXPECT_EQ(DialogScriptLeft(), "");
}

}  // namespace
}  // namespace qy::test
