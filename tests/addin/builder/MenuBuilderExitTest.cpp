// The Menu Builder opened from the add-in's own menus and left again: Jump
// to Menu from the main window's toolbar (Outlook 2003 and 2007) re-opens
// the toolbar menu down to the marked entry, and an entry's categories
// taken into the paste buffer or the recent categorizations reach the
// add-in's menus.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "builder/frmReport.h"
#include "builder/mEditor.h"
#include "builder/mReport.h"
#include "core/Process.h"
#include "core/mSettings.h"
#include "menus/mActionsReport.h"
#include "menus/mComboDoc.h"
#include "platform/office/CommandBars.h"
#include "platform/office/Ribbon.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/NameSpace.h"
#include "tests/addin/dsrAddInTestFixture.h"
#include "tests/core/OutlookVersions.h"
#include "tests/menus/MenuEntries.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

std::string ExitMailbox() {
  return "<Mailbox>"
         "<Categories><Category Name=\"Business\" Color=\"1\"/><Category Name=\"Personal\" Color=\"8\"/>"
         "</Categories>"
         "<Store Name=\"Mailbox - Anna Lee\" Default=\"True\">"
         "<Folder Name=\"Inbox\" Default=\"Inbox\"><Item Id=\"m1\" Subject=\"Budget\"/></Folder>"
         "<Folder Name=\"Calendar\" Default=\"Calendar\"/><Folder Name=\"Contacts\" Default=\"Contacts\"/>"
         "<Folder Name=\"Deleted Items\" Default=\"DeletedItems\"/><Folder Name=\"Drafts\" Default=\"Drafts\"/>"
         "<Folder Name=\"Journal\" Default=\"Journal\"/><Folder Name=\"Junk E-mail\" Default=\"Junk\"/>"
         "<Folder Name=\"Notes\" Default=\"Notes\"/><Folder Name=\"Outbox\" Default=\"Outbox\"/>"
         "<Folder Name=\"Sent Items\" Default=\"SentMail\"/><Folder Name=\"Tasks\" Default=\"Tasks\"/>"
         "</Store><Explorer Folder=\"Inbox\"/></Mailbox>";
}

class MenuBuilderExitTest : public AddInTest, public ::testing::WithParamInterface<std::int32_t> {
protected:
  void SetUp() override {
    AddInTest::SetUp();
    StartOutlookOn(ExitMailbox(), GetParam());
    ConnectWithShippedMenus();
    if (HasFatalFailure()) return;
    Win().Advance(5000);
    mComboDoc::LoadGlobalDoc(false, false);
    ASSERT_TRUE(G().goGlobalDoc);
  }
  void TearDown() override {
    if (frmReport::Exists() && frmReport::Instance().IsLoaded()) frmReport::Instance().Unload();
    AddInTest::TearDown();
  }
  static bool BuilderShown() { return frmReport::Exists() && frmReport::Instance().IsLoaded(); }
  static frmReport& Builder() { return frmReport::Instance(); }
  // The node name the add-in's menu document gives the category entry now.
  static std::string Node(const char* caption, const char* criteria) {
    return MenuEntryName(G().goGlobalDoc->document_element(), caption, criteria);
  }
  // The main window's toolbar and its Derazozade menu.
  office::CommandBarPtr ComboBar() { return app->Explorers()->Item(1)->CommandBars()->Item(G().gsAppTitle); }
  office::CommandBarPopupPtr DerazozadeRoot() {
    return std::dynamic_pointer_cast<office::CommandBarPopup>(
        ComboBar()->FindControl(office::msoControlPopup, {}, std::string("Derazozade.RootMenu")));
  }
  // The popup of the Derazozade menu with this caption.
  office::CommandBarPopupPtr MenuPopup(const char* caption) {
    for (const office::CommandBarControlPtr& c : DerazozadeRoot()->CommandBar()->Controls()->All())
      if (c->Caption() == caption) return std::dynamic_pointer_cast<office::CommandBarPopup>(c);
    return nullptr;
  }
  static std::string Tags(const office::CommandBarPtr& bar) {
    std::string out;
    for (const office::CommandBarControlPtr& c : bar->Controls()->All()) out += " " + c->Tag();
    return out;
  }
  // The Menu Builder entry at the foot of a popup.
  static office::CommandBarControlPtr MenuBuilderEntry(const office::CommandBarPopupPtr& popup) {
    for (const office::CommandBarControlPtr& c : popup->CommandBar()->Controls()->All())
      if (c->DescriptionText() == "EditMenu") return c;
    return nullptr;
  }
  // The tree's row of the entry with this item text becomes the focused
  // one (the menus above it are opened as the user would).
  static void FocusTreeEntry(const std::string& sItem) {
    codejock::ReportControl& tree = Builder().Report;
    for (std::size_t i = 0; i < tree.Rows().size(); ++i) {
      const codejock::ReportRowPtr row = tree.Rows()[i];
      if (row->Record() && row->Record()->Childs().Count() > 0 && !row->Expanded()) row->Expanded(true);
    }
    for (const codejock::ReportRowPtr& row : tree.Rows()) {
      if (!row->Record() || row->Record()->Item(mReport::kColItem)->Caption() != sItem) continue;
      tree.SelectOnly(row);
      tree.FocusedRow(row);
      mEditor::LoadEditor();
      MB().glHasFocus = 0;
      return;
    }
    std::string shown;
    for (const codejock::ReportRowPtr& row : tree.Rows())
      if (row->Record()) shown += " " + row->Record()->Item(mReport::kColItem)->Caption();
    ADD_FAILURE() << sItem << " is not shown in the tree:" << shown;
  }
  // The Menu Builder as a ribbon menu's Menu Builder entry opens it, at the
  // menu of the entry.
  void OpenBuilderAt(const std::string& sNodeName) {
    G().gsActionNode = sNodeName;
    G().goEditMenuRootPopup.reset();
    mActions::ShowReport(app->Explorers()->Item(1));
    Win().Advance(100);
    ASSERT_TRUE(BuilderShown());
  }
};

class JumpToMenuTest : public MenuBuilderExitTest {};
INSTANTIATE_TEST_SUITE_P(Versions, JumpToMenuTest, ::testing::Values(11, 12), VersionName);

// The toolbar's Menu Builder entry remembers the menu it was opened from:
// Jump to Menu is enabled and named after it, and once the window has
// closed the toolbar menu opens again down to the entry focused in the
// tree.
TEST_P(JumpToMenuTest, TheToolbarMenuOpensAgainAtTheFocusedEntry) {
  const office::CommandBarPopupPtr categories = MenuPopup("&Categories");
  ASSERT_TRUE(categories) << Tags(DerazozadeRoot()->CommandBar());
  const office::CommandBarControlPtr entry = MenuBuilderEntry(categories);
  ASSERT_TRUE(entry);
  entry->Execute();
  Win().Advance(100);
  ASSERT_TRUE(BuilderShown());
  const codejock::CommandBarActionPtr jump = Builder().CommandBars.Action(ID_FILE_JUMP_TO_MENU);
  EXPECT_TRUE(jump->Visible());
  EXPECT_TRUE(jump->Enabled());
  EXPECT_EQ(jump->TooltipText(), "Jump to Derazozade Menu");

  FocusTreeEntry("Personal");
  DerazozadeRoot()->CloseMenu();
  Builder().CommandBars.UserExecute(ID_FILE_JUMP_TO_MENU);
  EXPECT_FALSE(BuilderShown());
  EXPECT_TRUE(DerazozadeRoot()->IsOpen());
  const office::CommandBarPopupPtr reopened = MenuPopup("&Categories");
  ASSERT_TRUE(reopened);
  EXPECT_TRUE(reopened->IsOpen()) << "the menu holding the entry is open";
  EXPECT_EQ(ErrorLog(), "");
}

// Opened from one main window and left while another one is in front, the
// menu opens in the window whose toolbar it belongs to, which comes to the
// front first.
TEST_P(JumpToMenuTest, TheWindowOfTheToolbarComesToTheFrontFirst) {
  const outlook::ExplorerPtr first = app->Explorers()->Item(1);
  const office::CommandBarPopupPtr categories = MenuPopup("&Categories");
  ASSERT_TRUE(categories);
  MenuBuilderEntry(categories)->Execute();
  Win().Advance(100);
  ASSERT_TRUE(BuilderShown());
  FocusTreeEntry("Personal");
  DerazozadeRoot()->CloseMenu();
  const outlook::ExplorerPtr second =
      app->OpenExplorer(app->GetNamespace("MAPI")->GetDefaultFolder(outlook::olFolderDrafts), true);
  Win().Advance(100);
  second->Activate();
  ASSERT_EQ(app->ActiveExplorer(), second);
  Builder().CommandBars.UserExecute(ID_FILE_JUMP_TO_MENU);
  EXPECT_EQ(app->ActiveExplorer(), first);
  EXPECT_TRUE(DerazozadeRoot()->IsOpen());
}

// Opened from the ribbon there is no toolbar menu to go back to.
TEST_P(JumpToMenuTest, IsDisabledWhenNoToolbarMenuOpenedTheWindow) {
  OpenBuilderAt("Node");
  const codejock::CommandBarActionPtr jump = Builder().CommandBars.Action(ID_FILE_JUMP_TO_MENU);
  EXPECT_FALSE(jump->Enabled());
  EXPECT_EQ(jump->TooltipText(), "Jump to Menu is Disabled");
}

INSTANTIATE_TEST_SUITE_P(Versions, MenuBuilderExitTest, ::testing::Values(11, 12, 15), VersionName);

// "Add to Paste and Exit" leaves the entry's categories in the add-in's
// paste buffer and closes the window; "Add to Recent Categorizations" puts
// them at the top of the recent categorizations that the menus offer.
TEST_P(MenuBuilderExitTest, AnEntrysCategoriesReachThePasteBufferAndTheRecentMenus) {
  OpenBuilderAt(Node("&Business", "Business"));
  FocusTreeEntry("Business");
  Builder().CommandBars.UserExecute(ID_TOOLS_COPY_ON_EXIT);
  EXPECT_FALSE(BuilderShown());
  EXPECT_EQ(G().gsPasteCategories, "Business");
  EXPECT_EQ(G().gsMenusFileName, MenusFile().string());

  OpenBuilderAt("Node");
  FocusTreeEntry("Personal");
  Builder().AddRecentCategorization();
  EXPECT_TRUE(BuilderShown());
  const pugi::xpath_node_set recent = G().goComboDoc->select_nodes("/ComboBars/Categorizations/Recent/Categorization");
  ASSERT_FALSE(recent.empty());
  EXPECT_STREQ(recent[recent.size() - 1].node().attribute("Categories").value(), "Personal");
  std::vector<std::string> shown;
  std::string menus;  // what the ribbon's menu held, for a failure's message
  if (GetParam() < 14) {
    const auto popup = std::dynamic_pointer_cast<office::CommandBarPopup>(DerazozadeRoot()->CommandBar()->FindControl(
        office::msoControlPopup, {}, std::string("RecentCategorizations"), {}, true));
    ASSERT_TRUE(popup);
    for (const office::CommandBarControlPtr& c : popup->CommandBar()->Controls()->All()) shown.push_back(c->Caption());
  } else {
    const office::RibbonWindowPtr window = host->Ribbon()->OpenWindow(
        "Microsoft.Outlook.Explorer",
        office::ObjectRef(office::ObjectKind::Explorer, app->Explorers()->Item(1), "Explorer"));
    ASSERT_TRUE(window);
    for (const office::RibbonControlInfo& c : window->OpenMenu("TabMail.grpQYDerazozade.RecentCategorizations")) {
      shown.push_back(c.label);
      menus += " " + c.id + "/" + c.label;
    }
  }
  EXPECT_THAT(shown, ::testing::Contains(HasSubstr("Personal"))) << menus;
  EXPECT_EQ(ErrorLog(), "");
}

}  // namespace
}  // namespace qy::test
