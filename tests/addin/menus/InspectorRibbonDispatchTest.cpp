// The ribbon's click dispatch in item windows (Outlook 2007 and 2013): a
// Derazozade pick, Paste and a recent categorization categorize the open
// item by the modifier keys; a received item is saved, one being written is
// not; an occurrence of a series refuses; the re-opening keystrokes go only
// to the item window clicked; a failed write of the categories is told.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "core/mSettings.h"
#include "menus/MenuDoc.h"
#include "menus/mComboDoc.h"
#include "menus/mRibbonBar.h"
#include "menus/mRibbonBarInspDispatch.h"
#include "platform/forms/User.h"
#include "platform/office/Ribbon.h"
#include "platform/outlook/Inspector.h"
#include "platform/outlook/Item.h"
#include "resources/Resources.h"
#include "tests/addin/dsrAddInTestFixture.h"
#include "tests/core/Fixture.h"
#include "tests/core/OutlookVersions.h"
#include "tests/menus/MenuEntries.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

// The items differ in what they can prove. m1 starts with one tidy category, d1 is a draft, and
// standup is a series with the single occurrence "monday". m2 holds "Red ,Blue,red" on purpose:
// uneven spacing and a repeat in another case, so a rewrite that merely normalizes the list shows
// up as a changed string.
std::string InspectorMailbox() {
  return "<Mailbox>"
         "<Categories><Category Name=\"Business\" Color=\"1\"/><Category Name=\"Personal\" Color=\"8\"/>"
         "</Categories>"
         "<Store Name=\"Mailbox - Anna Lee\" Default=\"True\">"
         "<Folder Name=\"Inbox\" Default=\"Inbox\">"
         "<Item Id=\"m1\" Subject=\"Budget\" Categories=\"Red\"/>"
         "<Item Id=\"m2\" Subject=\"Plans\" Categories=\"Red ,Blue,red\"/></Folder>"
         "<Folder Name=\"Drafts\" Default=\"Drafts\"><Item Id=\"d1\" Subject=\"Draft\" Categories=\"Red\"/></Folder>"
         "<Folder Name=\"Calendar\" Default=\"Calendar\">"
         "<Item Id=\"standup\" Subject=\"Standup\" IsRecurring=\"True\" RecurrenceState=\"1\" "
         "Start=\"2012-03-05 09:00\" End=\"2012-03-05 09:15\"><Occurrence Id=\"monday\" Start=\"2012-03-12 09:00\"/>"
         "</Item></Folder>"
         "<Folder Name=\"Contacts\" Default=\"Contacts\"/>"
         "<Folder Name=\"Deleted Items\" Default=\"DeletedItems\"/>"
         "<Folder Name=\"Journal\" Default=\"Journal\"/><Folder Name=\"Junk E-mail\" Default=\"Junk\"/>"
         "<Folder Name=\"Notes\" Default=\"Notes\"/><Folder Name=\"Outbox\" Default=\"Outbox\"/>"
         "<Folder Name=\"Sent Items\" Default=\"SentMail\"/><Folder Name=\"Tasks\" Default=\"Tasks\"/>"
         "</Store><Explorer Folder=\"Inbox\"/></Mailbox>";
}

// Clicks go in through Click or Pick and the outcome is read back from the item, the recent list
// and the error log. The test parameter is the Outlook version, handed to StartOutlookOn, so every
// test here runs once for 12 and once for 15.
class InspectorRibbonDispatchTest : public AddInTest, public ::testing::WithParamInterface<std::int32_t> {
protected:
  void SetUp() override {
    AddInTest::SetUp();
    StartOutlookOn(InspectorMailbox(), GetParam());
    ConnectWithShippedMenus();
    // A fatal assertion inside a helper returns only from that helper, so the setup has to look
    // for it itself before it goes on to load the document.
    if (HasFatalFailure()) return;
    mComboDoc::LoadGlobalDoc(false, false);
    ASSERT_TRUE(G().goGlobalDoc);
    // Ribbon ids carry a node name rather than a caption, so the name is looked up in the loaded
    // document instead of being written into the tests.
    business = MenuEntryName(G().goGlobalDoc->document_element(), "&Business", "Business");
    ASSERT_NE(business, "");
    // These options are pinned so that each test starts alike. Tests that need another value for
    // Shift or for the re-opening of the menu set it themselves after this point.
    G().gbDisableCatActions = true;
    G().gbShiftReplace = true;
    G().gbAutoExpandMenu = false;
  }
  // The keys are released and the scripted user is detached while the machine still exists; the
  // base class is torn down last. Detach also runs after tests that never attached a user.
  void TearDown() override {
    for (int vk : {platform::VK_CONTROL, platform::VK_SHIFT}) Win().SetKeyState(vk, false);
    forms::User::Detach(*machine);
    AddInTest::TearDown();
  }
  // The item must be displayed before its window can be fetched. The result can be null, which is
  // why some callers assert it first.
  outlook::InspectorPtr Open(const char* id) {
    app->FixtureItem(id)->Display();
    return app->FixtureItem(id)->OpenInspector();
  }
  // Both keys are set on each call, so a key left down by an earlier step is released by passing
  // false.
  void Hold(bool ctrl, bool shift) {
    Win().SetKeyState(platform::VK_CONTROL, ctrl);
    Win().SetKeyState(platform::VK_SHIFT, shift);
  }
  // A click as Office passes it to the add-in's button callback.
  void Click(const outlook::InspectorPtr& inspector, const std::string& id, const std::string& tag) {
    addIn->Quillory_RibbonButtonHandler(std::make_shared<office::RibbonControl>(id, tag, inspector->Ref()));
  }
  // The part before the first dot stands for the menu keys and the rest is the node, so
  // "hz.Node.5" would pick Node.5. The tag, not the id, chooses the command.
  void Pick(const outlook::InspectorPtr& inspector, const std::string& node) {
    Click(inspector, "hz." + node, "AddPathToComboBar");
  }
  std::string Categories(const char* id) { return app->FixtureItem(id)->Categories(); }
  // The last entry in the list counts as the newest. "(none)" keeps an empty list apart from a
  // blank entry, whose Categories text is empty too.
  std::string NewestRecent() {
    pugi::xpath_node_set list = G().goComboDoc->select_nodes("/ComboBars/Categorizations/Recent/Categorization");
    return list.empty() ? "(none)" : list[list.size() - 1].node().attribute("Categories").value();
  }
  std::string business;  // the node name of the category "Business"
};
INSTANTIATE_TEST_SUITE_P(Versions, InspectorRibbonDispatchTest, ::testing::Values(12, 15), VersionName);

TEST_P(InspectorRibbonDispatchTest, APickCategorizesTheOpenItemByTheModifierKeysAndTheOption) {
  // Without Ctrl, the pick replaces the list exactly when shift equals shiftReplace and appends
  // otherwise. With Ctrl down it removes, whatever Shift says.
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
  const outlook::InspectorPtr inspector = Open("m1");
  ASSERT_TRUE(inspector);
  for (const Case& c : cases) {
    // Each case sets its own starting list and saves it. Without that save the item would already
    // carry unsaved changes, and the check of Saved below would no longer show what the pick
    // itself did.
    app->FixtureItem("m1")->Categories(c.before);
    app->FixtureItem("m1")->Save();
    G().gbShiftReplace = c.shiftReplace;
    Hold(c.ctrl, c.shift);
    Pick(inspector, business);
    EXPECT_EQ(Categories("m1"), c.after) << c.shiftReplace << c.ctrl << c.shift;
    // A received mail without other changes is saved at once.
    EXPECT_TRUE(app->FixtureItem("m1")->Saved()) << c.shiftReplace << c.ctrl << c.shift;
  }
  // The item's final categories are the newest recent categorization.
  EXPECT_EQ(NewestRecent(), "Red, Business");
  EXPECT_EQ(ErrorLog(), "");
}

TEST_P(InspectorRibbonDispatchTest, AnItemBeingWrittenOrChangedByTheUserIsNotSaved) {
  Hold(false, false);
  const outlook::InspectorPtr draft = Open("d1");
  Pick(draft, business);
  EXPECT_EQ(Categories("d1"), "Red, Business");
  EXPECT_FALSE(app->FixtureItem("d1")->Saved()) << "an unsent item keeps its changes in the window";

  const outlook::InspectorPtr mail = Open("m1");
  // This edit leaves m1 unsaved before the click. It is the one thing that separates this pick
  // from those of the previous test, where the same mail was saved.
  app->FixtureItem("m1")->Subject("Budget (edited)");
  Pick(mail, business);
  EXPECT_EQ(Categories("m1"), "Red, Business");
  EXPECT_FALSE(app->FixtureItem("m1")->Saved()) << "the user's own changes are not saved for them";
  EXPECT_EQ(ErrorLog(), "");
}

TEST_P(InspectorRibbonDispatchTest, RemovingOrPastingNothingLeavesTheItemAsItIs) {
  const outlook::InspectorPtr inspector = Open("m2");
  const std::string before = Categories("m2");
  G().gsPasteCategories.clear();
  // All four key states are tried because each could do harm with an empty text: replacing by
  // nothing, for instance, would wipe the list.
  for (bool shift : {false, true}) {
    for (bool ctrl : {false, true}) {
      Hold(ctrl, shift);
      Click(inspector, "tabInspector.grpQYDerazozade.RibbonPaste", "RibbonPaste");
      EXPECT_EQ(Categories("m2"), before) << ctrl << shift;
    }
  }
  // A "Blank" recent categorization removed with Ctrl: nothing to remove,
  // and the loosely written categories are not rewritten either.
  pugi::xml_node recent = G().goComboDoc->select_node("/ComboBars/Categorizations/Recent").node();
  pugi::xml_node blank = recent.append_child("Categorization");
  // Both attributes are present but empty, so the click finds an entry and asks for an empty list
  // to be removed.
  blank.append_attribute("ID") = "";
  blank.append_attribute("Categories") = "";
  Hold(true, false);
  Click(inspector, "RecentRibbonCategorizations1", "RecentCategorizations");
  EXPECT_EQ(Categories("m2"), before);
  // Something copied: Paste appends it.
  G().gsPasteCategories = "Personal";
  // Ctrl is still down from the step before and has to be released, as Paste follows the modifier
  // keys too.
  Hold(false, false);
  Click(inspector, "tabInspector.grpQYDerazozade.RibbonPaste", "RibbonPaste");
  // A real change does normalize the list: "Red ,Blue,red" loses its uneven spaces, "red" falls
  // away as a repeat of "Red" whatever its case, and Personal goes to the end.
  EXPECT_EQ(Categories("m2"), "Red, Blue, Personal");
  EXPECT_EQ(ErrorLog(), "");
}

// A tag the item window's ribbon has no row for, the main window's own
// commands among them, changes nothing and records nothing.
TEST_P(InspectorRibbonDispatchTest, TagsWithoutARowOfTheItemRibbonDoNothing) {
  const outlook::InspectorPtr inspector = Open("m2");
  const std::string before = Categories("m2");
  // With text ready to paste, a tag wrongly routed to Paste would change the item. The last tag,
  // "ribbonpaste", shows that the match is case-sensitive, since "RibbonPaste" does work.
  G().gsPasteCategories = "Personal";
  for (const char* tag : {"SomethingElse", "PasteExplorerCategories", "CopyExplorerCategories", "RibbonUndo",
                          "UndoSelected", "DerazozadeBySubject", "ClearTagsByFolder", "CloseCE", "ribbonpaste"}) {
    Click(inspector, "tabInspector.grpQYDerazozade.x", tag);
    EXPECT_EQ(Categories("m2"), before) << tag;
  }
  // The list above includes a copy command, which would have overwritten this text had it run.
  EXPECT_EQ(G().gsPasteCategories, "Personal");
  EXPECT_EQ(ErrorLog(), "");
}

TEST_P(InspectorRibbonDispatchTest, ApplyingTheCategoryActionsWithoutARuleLeavesTheItemAsItIs) {
  const outlook::InspectorPtr inspector = Open("m2");
  const std::string before = Categories("m2");
  Hold(true, false);  // keys play no part in a manual run
  Click(inspector, "tabInspectorQuillory.grpQYActions.ApplyCatActions", "ApplyCatActions");
  EXPECT_EQ(Categories("m2"), before) << "not even rewritten in its normal form";
  EXPECT_TRUE(app->FixtureItem("m2")->Saved());
  // The node of an entry id and the keys that re-open its menu.
  std::string sNode, sKeys;
  // The id is split at its first dot only, so the later dots stay in the node name. "zz" becomes
  // "%zz", where % means Alt in SendKeys notation.
  mRibbonBar::ParseInspCtrlID(
      std::make_shared<office::RibbonControl>("zz.Node.1.2", "AddPathToComboBar", inspector->Ref()), sNode, sKeys);
  EXPECT_EQ(sNode, "Node.1.2");
  EXPECT_EQ(sKeys, "%zz");
  // An id without a dot raises an error instead of yielding an empty node name.
  EXPECT_EQ(RaisedBy([&] {
              mRibbonBar::ParseInspCtrlID(
                  std::make_shared<office::RibbonControl>("NoDot", "AddPathToComboBar", inspector->Ref()), sNode,
                  sKeys);
            }).number,
            VBERR_INVALID_CALL);
}

TEST_P(InspectorRibbonDispatchTest, AnOccurrenceOfASeriesRefusesWhileTheSeriesTakesThePick) {
  Hold(false, false);
  const outlook::InspectorPtr occurrence = Open("monday");
  ASSERT_TRUE(occurrence);
  for (const char* tag : {"AddPathToComboBar", "RibbonPaste", "ClearAllTags"}) {
    // Paste needs something to apply here; with an empty text it would leave the item alone anyway
    // and the refusal would prove little.
    G().gsPasteCategories = "Personal";
    const PendingError refused = RaisedBy([&] {
      // The dispatcher is called directly, not through the button handler, so that the raised
      // error itself can be caught and its number and text compared.
      mRibbonBar::InspRibbonControlReturn(
          std::make_shared<office::RibbonControl>("hz." + business, tag, occurrence->Ref()));
    });
    EXPECT_EQ(refused.number, ERR_APP_MESSAGE) << tag;
    EXPECT_EQ(refused.description, "You can only change categories by opening the series.") << tag;
  }
  // The refused commands must not have reached the series through its occurrence either.
  EXPECT_EQ(app->FixtureItem("standup")->Categories(), "");
  const outlook::InspectorPtr series = Open("standup");
  Pick(series, business);
  EXPECT_EQ(app->FixtureItem("standup")->Categories(), "Business");
}

TEST_P(InspectorRibbonDispatchTest, TheMenuReopensOnlyWhileTheClickedItemWindowIsInFrontAndCtrlIsUp) {
  G().gbAutoExpandMenu = true;
  const outlook::InspectorPtr inspector = Open("m1");
  Hold(false, true);
  Win().SetForegroundWindow(inspector->Hwnd());
  // Sent keystrokes pile up in the machine's record, so it is emptied before a pick whose own
  // keystrokes are to be judged.
  Win().ClearSentInputs();
  Pick(inspector, business);
  EXPECT_FALSE(Win().SentInputs().empty()) << "Shift held: the menu opens again";
  Win().ClearSentInputs();
  Hold(true, false);
  Pick(inspector, business);
  EXPECT_TRUE(Win().SentInputs().empty()) << "Ctrl held: it does not";
  // Another window in front: the keys would reach it, so they are not sent.
  Hold(false, false);
  Win().SetForegroundWindow(app->Explorers()->Item(1)->Hwnd());
  Pick(inspector, business);
  // Traced from "Red": the Shift pick gives "Business", the Ctrl pick empties the list, and the
  // last pick adds "Business" again. So the last pick did its work even though it sent no keys.
  EXPECT_EQ(Categories("m1"), "Business") << "Shift replaced, Ctrl removed, a plain pick appended";
  EXPECT_TRUE(Win().SentInputs().empty());
  EXPECT_EQ(ErrorLog(), "");
}

TEST_P(InspectorRibbonDispatchTest, AFailedWriteOfTheCategoriesIsRecordedAndToldToTheUser) {
  forms::User& user = forms::User::Attach(*machine);
  int told = 0;
  // The script counts the message before pressing OK, so told ends at 1 only if the form came up
  // exactly once.
  user.When("Categorization Error", forms::WindowKind::Form).Do([&](forms::UserTarget&) { ++told; }).Press("OK");
  const outlook::InspectorPtr inspector = Open("m1");
  // The fault hits the write of Categories, not the read, so the list can still be checked
  // afterwards. The cast is needed because 0x80004005 does not fit a positive 32-bit integer.
  app->FixtureItem("m1")->faults.Fail("Categories=", static_cast<std::int32_t>(0x80004005), "The item is read-only");
  Hold(false, false);
  Pick(inspector, business);
  app->FixtureItem("m1")->faults.HealAll();
  EXPECT_EQ(Categories("m1"), "Red");
  EXPECT_EQ(told, 1);
  EXPECT_THAT(ErrorLog(), HasSubstr("The item is read-only"));
  EXPECT_THAT(ErrorLog(), HasSubstr("mRibbonBar.DerazozadeCurrentItem"));
}

}  // namespace
}  // namespace qy::test
