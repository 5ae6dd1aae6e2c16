// The add-in's popup in the item context menu of Outlook 2007: its entries,
// opened level by level as the user sees them, categorize the selection by
// the modifier keys; Clear All Categories ignores the keys; a recent
// categorization is found by its control's place; other actions do nothing;
// the popup cannot be opened while no menu document is loaded.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "core/mSettings.h"
#include "menus/MenuDoc.h"
#include "menus/mComboDoc.h"
#include "menus/mRibbonBarContext.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Item.h"
#include "resources/Resources.h"
#include "tests/addin/dsrAddInTestFixture.h"
#include "tests/core/Fixture.h"
#include "tests/menus/MenuEntries.h"

namespace qy::test {
namespace {

std::string ContextMailbox() {
  return "<Mailbox>"
         "<Categories><Category Name=\"Business\" Color=\"1\"/><Category Name=\"Personal\" Color=\"8\"/>"
         "</Categories>"
         "<Store Name=\"Mailbox - Anna Lee\" Default=\"True\">"
         "<Folder Name=\"Inbox\" Default=\"Inbox\">"
         "<Item Id=\"m1\" Subject=\"Budget\" Categories=\"Red\"/>"
         "<Item Id=\"m2\" Subject=\"Plans\" Categories=\"Blue\"/></Folder>"
         "<Folder Name=\"Calendar\" Default=\"Calendar\"/><Folder Name=\"Contacts\" Default=\"Contacts\"/>"
         "<Folder Name=\"Deleted Items\" Default=\"DeletedItems\"/><Folder Name=\"Drafts\" Default=\"Drafts\"/>"
         "<Folder Name=\"Journal\" Default=\"Journal\"/><Folder Name=\"Junk E-mail\" Default=\"Junk\"/>"
         "<Folder Name=\"Notes\" Default=\"Notes\"/><Folder Name=\"Outbox\" Default=\"Outbox\"/>"
         "<Folder Name=\"Sent Items\" Default=\"SentMail\"/><Folder Name=\"Tasks\" Default=\"Tasks\"/>"
         "</Store><Explorer Folder=\"Inbox\"/></Mailbox>";
}

class ContextMenuDispatchTest : public AddInTest {
protected:
  void SetUp() override {
    AddInTest::SetUp();
    StartOutlookOn(ContextMailbox(), 12);
    ConnectWithShippedMenus();
    if (HasFatalFailure()) return;
    G().gbDisableCatActions = true;
    G().gbShiftReplace = true;
    explorer = app->Explorers()->Item(1);
    explorer->Select({app->FixtureItem("m1"), app->FixtureItem("m2")});
  }
  void TearDown() override {
    for (int vk : {platform::VK_CONTROL, platform::VK_SHIFT}) Win().SetKeyState(vk, false);
    AddInTest::TearDown();
  }
  void Hold(bool ctrl, bool shift) {
    Win().SetKeyState(platform::VK_CONTROL, ctrl);
    Win().SetKeyState(platform::VK_SHIFT, shift);
  }
  std::string Categories(const char* id) { return app->FixtureItem(id)->Categories(); }
  std::string NewestRecent() {
    pugi::xpath_node_set list = G().goComboDoc->select_nodes("/ComboBars/Categorizations/Recent/Categorization");
    return list.empty() ? "(none)" : list[list.size() - 1].node().attribute("Categories").value();
  }
  // The control with the tag anywhere in the menu.
  office::CommandBarControlPtr Find(const office::CommandBarPtr& menu, const std::string& tag) {
    return menu->FindControl(std::nullopt, std::nullopt, tag, false, true);
  }
  // The user right-clicks, opens the add-in's popup and the menu tagged
  // menuTag, each level filled by the add-in's timers, and clicks the
  // entry tagged entryTag.
  bool RightClickAndPick(const std::string& menuTag, const std::string& entryTag) {
    const office::CommandBarPtr menu = app->ShowItemContextMenu(explorer);
    if (!menu) return false;
    Win().Advance(20);
    const auto root = std::dynamic_pointer_cast<office::CommandBarPopup>(Find(menu, "Derazozade.RootMenu"));
    if (!root || !root->UserClick()) return false;
    const auto sub = std::dynamic_pointer_cast<office::CommandBarPopup>(Find(menu, menuTag));
    if (!sub || !sub->UserClick()) return false;
    Win().Advance(600);
    const office::CommandBarControlPtr entry = Find(menu, entryTag);
    return entry && entry->UserClick();
  }
  // A button of the context menu with the action and tag, as the menu
  // loader makes them.
  office::CommandBarButtonPtr Button(const std::string& action, const std::string& tag) {
    const office::CommandBarPtr menu = app->ShowItemContextMenu(explorer);
    auto button = std::dynamic_pointer_cast<office::CommandBarButton>(
        menu->Controls()->Add(office::msoControlButton, std::nullopt, std::nullopt, std::nullopt, true));
    button->DescriptionText(action);
    button->Tag(tag);
    return button;
  }

  outlook::ExplorerPtr explorer;
};

TEST_F(ContextMenuDispatchTest, ACategoryEntryCategorizesTheSelectionByTheKeysAndIsRememberedAsRecent) {
  struct Case {
    bool shiftReplace, ctrl, shift;
    const char* before;
    const char* after;
  } cases[] = {
      {true, false, false, "Red", "Red, Business"},  // a plain pick appends
      {true, false, true, "Red", "Business"},        // Shift replaces
      {true, true, false, "Red, Business", "Red"},   // Ctrl removes
      {true, true, true, "Red, Business", "Red"},    // Ctrl wins over Shift
      {false, false, false, "Red", "Business"},      // the option turned round
      {false, false, true, "Red", "Red, Business"},
  };
  const pugi::xml_node root = G().goGlobalDoc->document_element();
  const std::string business = MenuEntryName(root, "&Business", "Business");
  ASSERT_NE(business, "");
  // The popup that holds it, the user's "Categories".
  const std::string categories = mFiles::GetMenuElement(G().goGlobalDoc, business).parent().name();
  for (const Case& c : cases) {
    app->FixtureItem("m1")->Categories(c.before);
    app->FixtureItem("m1")->Save();
    G().gbShiftReplace = c.shiftReplace;
    Hold(c.ctrl, c.shift);
    ASSERT_TRUE(RightClickAndPick(categories, "Context." + business));
    EXPECT_EQ(Categories("m1"), c.after) << c.shiftReplace << c.ctrl << c.shift;
    // Also a Ctrl pick is remembered.
    EXPECT_EQ(NewestRecent(), "Business");
  }
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(ContextMenuDispatchTest, ClearAllCategoriesEmptiesTheSelectionWhateverKeysAreHeld) {
  for (bool ctrl : {false, true}) {
    app->FixtureItem("m1")->Categories("Red");
    app->FixtureItem("m1")->Save();
    Hold(ctrl, !ctrl);
    mRibbonBar::ContextControlReturn(explorer, Button("ClearAllTags", "Context.Node.9"));
    EXPECT_EQ(Categories("m1"), "") << ctrl;
    EXPECT_EQ(Categories("m2"), "") << ctrl;
  }
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(ContextMenuDispatchTest, ARecentCategorizationIsFoundByItsPlaceAndBecomesTheNewest) {
  mComboDoc::SaveRecentCategorization("Personal", nullptr, "test");
  mComboDoc::SaveRecentCategorization("Business", nullptr, "test");
  // The command-bar popup holds the scope popup first: place 2 is the
  // newest, place 3 the one before; without a window place 1 is the newest.
  EXPECT_EQ(mRibbonBar::ContextRecentCategories("Recent.ContextCategorizations3", 3, explorer), "Personal");
  EXPECT_EQ(NewestRecent(), "Personal");
  EXPECT_EQ(mRibbonBar::ContextRecentCategories("Recent.RibbonCategorizations", 1, nullptr), "Personal");
  EXPECT_EQ(
      RaisedBy([&] { mRibbonBar::ContextRecentCategories("Recent.ContextCategorizations9", 9, explorer); }).number,
      ERR_CANCEL);
  // A click on such an entry (second in its popup: the newest) categorizes
  // by the keys like a category entry.
  const office::CommandBarPtr menu = app->ShowItemContextMenu(explorer);
  auto recent = std::dynamic_pointer_cast<office::CommandBarPopup>(
      menu->Controls()->Add(office::msoControlPopup, std::nullopt, std::nullopt, std::nullopt, true));
  recent->Controls()->Add(office::msoControlPopup, std::nullopt, std::nullopt, std::nullopt, true);
  auto button = std::dynamic_pointer_cast<office::CommandBarButton>(
      recent->Controls()->Add(office::msoControlButton, std::nullopt, std::nullopt, std::nullopt, true));
  ASSERT_EQ(button->Index(), 2);
  button->DescriptionText("RecentCategorizations");
  button->Tag("Recent.ContextCategorizations2");
  Hold(false, false);
  mRibbonBar::ContextControlReturn(explorer, button);
  EXPECT_EQ(Categories("m1"), "Red, Personal");
  EXPECT_EQ(Categories("m2"), "Blue, Personal");
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(ContextMenuDispatchTest, AnActionOutsideTheTableDoesNothing) {
  Hold(false, false);
  mRibbonBar::ContextControlReturn(explorer, Button("NoSuchAction", "Context.Node.1.1"));
  EXPECT_EQ(Categories("m1"), "Red");
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(ContextMenuDispatchTest, WithoutAMenuDocumentThePopupCannotBeOpened) {
  G().goGlobalDoc.reset();
  const office::CommandBarPtr menu = app->ShowItemContextMenu(explorer);
  ASSERT_TRUE(menu);
  const auto root = Find(menu, "Derazozade.RootMenu");
  ASSERT_TRUE(root);
  EXPECT_FALSE(root->Enabled());
  Win().Advance(1000);
  EXPECT_EQ(std::dynamic_pointer_cast<office::CommandBarPopup>(root)->Controls()->Count(), 0);
}

}  // namespace
}  // namespace qy::test
