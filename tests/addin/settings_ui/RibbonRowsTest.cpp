// The ribbon's "About" and "Configure" buttons, of the main window and of an
// item window, open the about box and the options dialog.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/User.h"
#include "platform/office/Ribbon.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Inspector.h"
#include "platform/outlook/Item.h"
#include "tests/addin/dsrAddInTestFixture.h"

namespace qy::test {
namespace {

using ::testing::ElementsAre;

// Calls the add-in's ribbon handler for its two buttons, first with an explorer as the control's
// context and then with an inspector, under each Outlook version in the parameter list. A scripted
// user answers the windows, and the captions it recorded show which ones opened and in what order.
class RibbonRowsTest : public AddInTest, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(RibbonRowsTest, AboutAndConfigureOpenTheirWindowsFromBothKindsOfWindow) {
  StartOutlook(GetParam(), "<Explorer Folder=\"Inbox\"/>");
  MakeHost();
  ASSERT_TRUE(host->Connect(office::ext_cm_Startup));
  host->StartupComplete();
  const outlook::ExplorerPtr explorer = app->Explorers()->Item(1);
  const outlook::ItemPtr mail = app->CreateItem(0);
  mail->Save();
  const outlook::InspectorPtr inspector = app->OpenInspector(mail, true);
  forms::User& user = forms::User::Attach(*machine);
  // Two rounds of answers, one for each context, are set up before the first button call, since
  // each call is expected to open a window that has to be closed.
  for (int i = 0; i < 2; ++i) {
    user.When("About Quillory").Press("&OK");
    user.When("Quillory Options").Press("Cancel");
  }
  const office::ObjectRef contexts[] = {office::ObjectRef(office::ObjectKind::Explorer, explorer, "Explorer"),
                                        office::ObjectRef(office::ObjectKind::Inspector, inspector, "Inspector")};
  for (const office::ObjectRef& context : contexts) {
    for (const char* tag : {"About", "Configure"}) {
      addIn->Quillory_RibbonButtonHandler(
          std::make_shared<office::RibbonControl>(std::string("tabQuillory.grpQYOptions.") + tag, tag, context));
    }
  }
  // The captions are copied out before Detach, so the checks do not depend on the user object
  // after that.
  std::vector<std::string> seen;
  for (const forms::User::Seen& s : user.Windows()) seen.push_back(s.window.caption);
  forms::User::Detach(*machine);
  EXPECT_THAT(seen, ElementsAre("About Quillory", "Quillory Options", "About Quillory", "Quillory Options"));
  EXPECT_EQ(ErrorLog(), "");
}

// GetParam hands 14 and then 15 to StartOutlook.
INSTANTIATE_TEST_SUITE_P(Versions, RibbonRowsTest, ::testing::Values(14, 15));

}  // namespace
}  // namespace qy::test
