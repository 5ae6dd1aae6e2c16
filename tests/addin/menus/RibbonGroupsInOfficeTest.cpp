// The ribbon's groups in Office of 2010 and 2013 with the default menu
// document: what the user's choices in one group or window change in what
// Office shows elsewhere (the search group's drop-downs and root menus, the
// Category Editor's Close button, the category-action switch of every window).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/mRibbonBar.h"
#include "platform/office/Ribbon.h"
#include "resources/Resources.h"
#include "tests/addin/dsrAddInTestFixture.h"
#include "tests/core/OutlookVersions.h"

namespace qy::test {
namespace {

class RibbonGroupsInOffice : public AddInTest, public ::testing::WithParamInterface<std::int32_t> {
protected:
  void SetUp() override {
    AddInTest::SetUp();
    StartOutlook(GetParam(), "<Explorer Folder=\"Inbox\"/><Explorer Folder=\"Inbox\"/>");
    WriteBytes(MenusFile(), std::string(*resources::Find("MENUS.XML")));
    MakeHost();
    ASSERT_TRUE(host->Connect(office::ext_cm_Startup));
    host->StartupComplete();
    ASSERT_TRUE(G().gbInit);
    G().gSearchEngineType = 4;
    for (int i = 1; i <= 2; ++i) {
      windows.push_back(host->Ribbon()->OpenWindow("Microsoft.Outlook.Explorer", ExplorerRef(i)));
      ASSERT_TRUE(windows.back());
    }
  }
  void TearDown() override {
    windows.clear();
    AddInTest::TearDown();
  }
  office::ObjectRef ExplorerRef(int i) {
    return office::ObjectRef(office::ObjectKind::Explorer, app->Explorers()->Item(i), "Explorer");
  }
  // The labels of the group entries ("All ...", "Any ...", "No ...") that
  // the search menu shows in the window.
  std::vector<std::string> GroupEntries(const office::RibbonWindowPtr& window, const std::string& menu) {
    std::vector<std::string> out;
    for (const office::RibbonControlInfo& c : window->OpenMenu(menu)) {
      const std::string label = window->Label(c.id);
      for (const char* word : {"All ", "Any ", "No "})
        if (c.type == "button" && label.rfind(word, 0) == 0) out.push_back(label);
    }
    return out;
  }
  std::string Faults() {
    std::string out;
    for (const office::RibbonError& e : host->Ribbon()->Errors()) out += e.message + "\n";
    return out;
  }
  std::vector<office::RibbonWindowPtr> windows;
};
INSTANTIATE_TEST_SUITE_P(Versions, RibbonGroupsInOffice, ::testing::Values(14, 15), VersionName);

TEST_P(RibbonGroupsInOffice, TheGroupDropDownRelabelsTheSearchMenusOfEveryGroupAndWindow) {
  const office::RibbonWindowPtr& first = windows[0];
  const office::RibbonWindowPtr& second = windows[1];
  const std::vector<std::string> menus = {"TabMail.grpQYSearch.RootMenu", "tabExplorerQuillory.grpQYSearch.RootMenu",
                                          "TabContacts.grpQYSearch.RootMenu"};
  // Right after start-up: "And" and "Any".
  EXPECT_EQ(first->SelectedItemIndex("TabMail.grpQYSearch.ItemDropDown"), 0);
  EXPECT_EQ(first->SelectedItemIndex("TabMail.grpQYSearch.GroupDropDown"), 2);
  const std::vector<std::string> any = GroupEntries(first, menus[0]);
  ASSERT_FALSE(any.empty()) << "the default search menu has group entries";
  for (const std::string& label : any) EXPECT_EQ(label.rfind("Any ", 0), 0u) << label;
  for (const auto& window : windows)
    for (const std::string& menu : menus) EXPECT_EQ(GroupEntries(window, menu), any) << menu;

  // "None" chosen on the mail tab of the first window.
  ASSERT_TRUE(first->SelectItem("TabMail.grpQYSearch.GroupDropDown", 1));
  host->Ribbon()->Idle();
  std::vector<std::string> none;
  for (std::string label : any) none.push_back("No " + label.substr(4));
  for (const auto& window : windows) {
    for (const std::string& menu : menus) EXPECT_EQ(GroupEntries(window, menu), none) << menu;
    EXPECT_EQ(window->SelectedItemIndex("tabExplorerQuillory.grpQYSearch.GroupDropDown"), 1);
    EXPECT_EQ(window->SelectedItemIndex("TabSearchQuery.grpQYSearch.GroupDropDown"), 1);
  }
  // "Or" in an item drop-down changes the item drop-downs only.
  ASSERT_TRUE(second->SelectItem("TabContacts.grpQYSearch.ItemDropDown", 2));
  host->Ribbon()->Idle();
  EXPECT_EQ(first->SelectedItemIndex("TabMail.grpQYSearch.ItemDropDown"), 2);
  EXPECT_EQ(mRibbonBar::ItemDropDownIndex(), 3);
  EXPECT_EQ(GroupEntries(first, menus[0]), none);
  EXPECT_EQ(Faults(), "");
  EXPECT_EQ(ErrorLog(), "");
}

TEST_P(RibbonGroupsInOffice, TheActionSwitchAndTheEditorsCloseButtonFollowTheirStateInEveryWindow) {
  const office::RibbonWindowPtr& first = windows[0];
  const std::string toggle = "tabExplorerQuillory.grpQYActions.DisableCatActions";
  const std::string toolsToggle = "TabMail.grpQYDerazozade.DisableCatActions.2";
  const bool before = G().gbDisableCatActions;
  for (const auto& window : windows) {
    EXPECT_EQ(window->Pressed(toggle), before);
    EXPECT_EQ(window->Pressed(toolsToggle), before);
  }
  ASSERT_TRUE(first->Toggle(toggle));
  host->Ribbon()->Idle();
  EXPECT_EQ(G().gbDisableCatActions, !before);
  for (const auto& window : windows) {
    EXPECT_EQ(window->Pressed(toggle), !before);
    EXPECT_EQ(window->Pressed(toolsToggle), !before) << "the Tools menu's switch is the same flag";
  }

  // The Close button of the Category Editor group is enabled while the
  // window shows the pane, without the ribbon being built again.
  const std::string close = "tabExplorerQuillory.grpQYCategoryEditor.Close";
  const std::int32_t documents = host->Ribbon()->GetCustomUICount("Microsoft.Outlook.Explorer");
  const bool shown = first->Enabled(close);
  ASSERT_TRUE(first->Click(shown ? close : "tabExplorerQuillory.grpQYCategoryEditor.CategoryEditor"));
  host->Ribbon()->Idle();
  EXPECT_EQ(first->Enabled(close), !shown);
  ASSERT_TRUE(first->Click(shown ? "tabExplorerQuillory.grpQYCategoryEditor.CategoryEditor" : close));
  host->Ribbon()->Idle();
  EXPECT_EQ(first->Enabled(close), shown);
  EXPECT_EQ(host->Ribbon()->GetCustomUICount("Microsoft.Outlook.Explorer"), documents);
  EXPECT_EQ(Faults(), "");
  EXPECT_EQ(ErrorLog(), "");
}

}  // namespace
}  // namespace qy::test
