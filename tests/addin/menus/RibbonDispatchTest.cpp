// The ribbon's click dispatch in Outlook 2010 and 2013: Derazozade picks
// with the modifier keys and the option ShiftReplace, item context menu
// picks, paste, recent categorizations, the re-opening keystrokes, the
// category-action switch, help, and clicks the dispatcher refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "addin/ExplWrap.h"
#include "addin/mSinkExpl.h"
#include "categories/frmCatActOpt.h"
#include "categories/mActionsCopy.h"
#include "categories/mSpecialDocs.h"
#include "core/MSendInput.h"
#include "core/mActions.h"
#include "core/mSettings.h"
#include "menus/MenuDoc.h"
#include "menus/mRibbonBar.h"
#include "platform/Processes.h"
#include "platform/forms/Form.h"
#include "platform/forms/User.h"
#include "platform/office/Ribbon.h"
#include "platform/outlook/Item.h"
#include "query/frmDatePicker.h"
#include "resources/Resources.h"
#include "settings_ui/frmUpdates.h"
#include "tests/addin/dsrAddInTestFixture.h"
#include "tests/core/OutlookVersions.h"
#include "tests/menus/MenuEntries.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

// Two mails with categories of their own; one of them in a loose spelling
// that any categorize run would normalise.
std::string DispatchMailbox() {
  // The order of the two Explorer elements matters: the tests click in Explorers()->Item(1), the
  // Inbox, and use Item(2), the Calendar, as the other main window. "Red" is left out of the
  // category list on purpose of no test, but m1 starts with it, so results that append read "Red,
  // ...".
  return "<Mailbox>"
         "<Categories><Category Name=\"Business\" Color=\"1\"/><Category Name=\"Personal\" Color=\"8\"/>"
         "</Categories>"
         "<Store Name=\"Mailbox - Anna Lee\" Default=\"True\">"
         "<Folder Name=\"Inbox\" Default=\"Inbox\">"
         "<Item Id=\"m1\" Subject=\"Budget\" Categories=\"Red\"/>"
         "<Item Id=\"m2\" Subject=\"Plans\" Categories=\"Red ,Blue,red\"/></Folder>"
         "<Folder Name=\"Calendar\" Default=\"Calendar\"/><Folder Name=\"Contacts\" Default=\"Contacts\"/>"
         "<Folder Name=\"Deleted Items\" Default=\"DeletedItems\"/><Folder Name=\"Drafts\" Default=\"Drafts\"/>"
         "<Folder Name=\"Journal\" Default=\"Journal\"/><Folder Name=\"Junk E-mail\" Default=\"Junk\"/>"
         "<Folder Name=\"Notes\" Default=\"Notes\"/><Folder Name=\"Outbox\" Default=\"Outbox\"/>"
         "<Folder Name=\"Sent Items\" Default=\"SentMail\"/><Folder Name=\"Tasks\" Default=\"Tasks\"/>"
         "</Store><Explorer Folder=\"Inbox\"/><Explorer Folder=\"Calendar\"/></Mailbox>";
}

// Runs each test on a connected add-in with the shipped menus, both mails selected and the main
// window's ribbon open. Tests click in two ways: window->Click presses an entry of a menu that was
// opened, while the fixture's own Click calls the add-in's callback directly with whatever id, tag
// and context the test wants.
class RibbonDispatchTest : public AddInTest, public ::testing::WithParamInterface<std::int32_t> {
protected:
  void SetUp() override {
    AddInTest::SetUp();
    StartOutlookOn(DispatchMailbox(), GetParam());
    ConnectWithShippedMenus();
    // A failed ASSERT inside a helper leaves just that helper, so SetUp has to look for it and
    // stop before it uses the application.
    if (HasFatalFailure()) return;
    G().gbDisableCatActions = true;
    G().gbShiftReplace = true;
    explorer = app->Explorers()->Item(1);
    explorer->Select({app->FixtureItem("m1"), app->FixtureItem("m2")});
    window = host->Ribbon()->OpenWindow("Microsoft.Outlook.Explorer", ExplorerRef());
    ASSERT_TRUE(window);
    // Opening the menu gives the window the entries that the tests press later through
    // window->Click.
    ASSERT_FALSE(window->OpenMenu(kRootMenu).empty());
  }
  // GoogleTest runs this after a failed test or SetUp too, so a key held by Hold does not stay
  // down.
  void TearDown() override {
    for (int vk : {platform::VK_CONTROL, platform::VK_SHIFT}) Win().SetKeyState(vk, false);
    AddInTest::TearDown();
  }
  office::ObjectRef ExplorerRef() { return office::ObjectRef(office::ObjectKind::Explorer, explorer, "Explorer"); }
  std::string Categories(const char* id) { return app->FixtureItem(id)->Categories(); }
  // Sets both keys every time, so nothing is left over from an earlier call. The state lasts until
  // the next Hold or TearDown.
  void Hold(bool ctrl, bool shift) {
    Win().SetKeyState(platform::VK_CONTROL, ctrl);
    Win().SetKeyState(platform::VK_SHIFT, shift);
  }
  // A click as Office passes it to the add-in's button callback.
  void Click(const std::string& id, const std::string& tag, office::ObjectRef context) {
    // The callback returns nothing, so a test has to read the outcome from the items, the error
    // log or the forms. The tag selects the command and the id says which entry it is for: the
    // same id categorizes with AddPathToComboBar and opens the Menu Builder with EditMenu.
    addIn->Quillory_RibbonButtonHandler(std::make_shared<office::RibbonControl>(id, tag, std::move(context)));
  }
  // New entries go to the end of the list, so the last node is the newest. "(none)" keeps an empty
  // list apart from a newest entry whose categories are blank.
  std::string NewestRecent() {
    pugi::xpath_node_set list = G().goComboDoc->select_nodes("/ComboBars/Categorizations/Recent/Categorization");
    return list.empty() ? "(none)" : list[list.size() - 1].node().attribute("Categories").value();
  }
  platform::HWND ExplorerWindow() {
    // Local copies are handed over, so whatever the call does with its arguments, the fixture's
    // explorer stays as it is. The result is used at once, so the window must already have its
    // wrapper.
    outlook::ExplorerPtr olExplorer = explorer;
    office::CommandBarPtr noBar;
    std::string noKey;
    return mSinkExpl::GetExplWrap(olExplorer, noBar, noKey, false)->hWndExplorer();
  }

  static constexpr const char* kRootMenu = "TabMail.grpQYDerazozade.RootMenu";
  // The node names the loaded document gives the default entries.
  std::string Entry(const char* caption, const char* criteria = nullptr) {
    return MenuEntryName(G().goGlobalDoc->document_element(), caption, criteria);
  }
  std::string Business() { return Entry("&Business", "Business"); }  // the category "Business"
  // An entry's id is a prefix, the menu's name and the node's name: a node Node.5.2 would give
  // hz.Derazozade.Node.5.2. Item context menu and search entries start with NoSendKeys instead.
  std::string BusinessId() { return "hz.Derazozade." + Business(); }
  outlook::ExplorerPtr explorer;
  office::RibbonWindowPtr window;
};
INSTANTIATE_TEST_SUITE_P(Versions, RibbonDispatchTest, ::testing::Values(14, 15), VersionName);

// Covers the three key states that matter with the option on, and the plain and Shift picks with
// it off, where the two swap their meaning.
TEST_P(RibbonDispatchTest, APickCategorizesTheSelectionByTheModifierKeysAndTheOption) {
  struct Case {
    bool shiftReplace, ctrl, shift;
    const char* before;
    const char* after;
  } cases[] = {
      {true, false, false, "Red", "Red, Business"},  // a plain pick appends
      {true, false, true, "Red", "Business"},        // Shift replaces
      {true, true, false, "Red, Business", "Red"},   // Ctrl removes
      {true, true, true, "Red, Business", "Red"},    // Ctrl wins over Shift
      {false, false, false, "Red", "Business"},      // the option turned round: a plain pick replaces
      {false, false, true, "Red", "Red, Business"},  // and Shift appends
  };
  for (const Case& c : cases) {
    // Every row writes its own starting categories, so the rows do not depend on each other. The
    // pick changes m2 as well, which is selected too, but m1 alone is compared.
    app->FixtureItem("m1")->Categories(c.before);
    G().gbShiftReplace = c.shiftReplace;
    Hold(c.ctrl, c.shift);
    ASSERT_TRUE(window->Click(BusinessId()));
    // On a failure the three flags print as digits: 101 is ShiftReplace on, Ctrl up, Shift down.
    EXPECT_EQ(Categories("m1"), c.after) << c.shiftReplace << c.ctrl << c.shift;
    // Holds for the Ctrl rows as well: taking "Business" away from the mail does not take it out
    // of the recent list.
    EXPECT_EQ(NewestRecent(), "Business");
  }
  EXPECT_TRUE(mSpecialDocs::GetUndoElement(true)) << "the picks can be undone";
  EXPECT_EQ(ErrorLog(), "");
}

TEST_P(RibbonDispatchTest, AGroupPickTakesEveryCategoryOfItsMenuAndUndoRestores) {
  Hold(false, false);
  // The Categories menu made a group with its "All" entry first.
  // The user's popup that holds "Business".
  pugi::xml_node menu = mFiles::GetMenuElement(G().goGlobalDoc, Business()).parent();
  // Kept as a string of its own, since the name is needed for the new node and for the id clicked
  // below.
  const std::string categories = menu.name();
  ASSERT_EQ(std::string(menu.attribute("Caption").value()), "&Categories");
  menu.attribute("Criteria") = "#Group.Menu.Item#";
  // Copying a working entry gives the new one the attributes a menu entry needs. Its name,
  // criterion and priority are then changed to make it the group's "All" entry.
  pugi::xml_node all = menu.prepend_copy(mFiles::GetMenuElement(G().goGlobalDoc, Business()));
  all.set_name((categories + ".99").c_str());
  all.attribute("Criteria") = "#Group.Menu.Item#";
  all.attribute("Priority") = "2";
  // Goes straight to the callback, because the window opened its menu in SetUp, before this entry
  // was added to the document.
  Click("hz.Derazozade." + categories + ".99", "AddPathToComboBar", ExplorerRef());
  // "Red" was there before; the six names after it are the criteria of the menu's other entries in
  // their order. The "All" entry adds no name of its own.
  EXPECT_EQ(Categories("m1"), "Red, Business, Personal, Important, Follow Up, Waiting, Ideas");
  Click("TabMail.grpQYDerazozade.RibbonUndo", "RibbonUndo", ExplorerRef());
  // One undo takes back the whole pick, all six added categories, and not just the last of them.
  EXPECT_EQ(Categories("m1"), "Red");
  EXPECT_EQ(ErrorLog(), "");
}

TEST_P(RibbonDispatchTest, AContextMenuPickActsOnTheWindowOfTheSelectionAndSendsNoKeys) {
  // The option is switched on both in the stored settings and in the running state, so the missing
  // keystrokes cannot be put down to an option that is off.
  mSettings::SaveXMLSetting("Options", "AutoExpandMenu", true);
  G().gbAutoExpandMenu = true;
  Win().SetForegroundWindow(ExplorerWindow());
  // The clicked window is in front and no key is held, the conditions under which the next test
  // does see keys sent. What differs here is the NoSendKeys id and the Selection context.
  Win().ClearSentInputs();
  Hold(false, false);
  Click("NoSendKeys.Derazozade." + Business(), "AddPathToComboBar",
        office::ObjectRef(office::ObjectKind::Selection, explorer->Selection(), "Selection"));
  EXPECT_EQ(Categories("m1"), "Red, Business");
  EXPECT_TRUE(Win().SentInputs().empty());
  EXPECT_EQ(ErrorLog(), "");
}

TEST_P(RibbonDispatchTest, TheMenuReopensOnlyAfterAPlainPickWhileTheClickedWindowIsInFront) {
  G().gbAutoExpandMenu = true;
  Hold(false, false);
  Win().SetForegroundWindow(ExplorerWindow());
  // Empties the record, so that what is found afterwards comes from the pick alone.
  Win().ClearSentInputs();
  ASSERT_TRUE(window->Click(BusinessId()));
  EXPECT_FALSE(Win().SentInputs().empty()) << "Alt, the tab's and the menu's keytips";
  // Ctrl: no re-opening.
  Win().ClearSentInputs();
  Hold(true, false);
  // This pick also removes the "Business" that the first pick added, so the last pick starts from
  // "Red" again and ends at "Red, Business".
  ASSERT_TRUE(window->Click(BusinessId()));
  EXPECT_TRUE(Win().SentInputs().empty());
  // Outlook's other main window in front: the keys would open its menu, so
  // they are not sent.
  Hold(false, false);
  ASSERT_TRUE(Win().SetForegroundWindow(app->Explorers()->Item(2)->Hwnd()));
  // The other main window belongs to the same process, so a check of the process alone would let
  // the keys through. The dispatcher has to compare the windows.
  ASSERT_TRUE(MSendInput::FocusInThisProcess());
  ASSERT_TRUE(window->Click(BusinessId()));
  // Holding the keys back does not hold back the pick: the categories still change.
  EXPECT_EQ(Categories("m1"), "Red, Business");
  EXPECT_TRUE(Win().SentInputs().empty());
  EXPECT_EQ(ErrorLog(), "");
}

TEST_P(RibbonDispatchTest, RemovingOrPastingNothingLeavesTheItemsAsTheyAre) {
  // Nothing copied: Paste changes nothing, whichever keys are held; nor
  // is the loosely written m2 normalised.
  const std::string before = Categories("m2");
  G().gsPasteCategories.clear();
  // Goes through all four key states, since plain, Shift and Ctrl picks take different ways and a
  // replace with nothing could empty the item.
  for (bool shift : {false, true}) {
    for (bool ctrl : {false, true}) {
      Hold(ctrl, shift);
      Click("TabMail.grpQYDerazozade.RibbonPaste", "RibbonPaste", ExplorerRef());
      EXPECT_EQ(Categories("m2"), before) << ctrl << shift;
    }
  }
  // A "Blank" recent categorization removed with Ctrl changes nothing.
  pugi::xml_node recent = G().goComboDoc->select_node("/ComboBars/Categorizations/Recent").node();
  // Appended last, the blank entry is the newest, and that is the one the id
  // RecentRibbonCategorizations1 stands for.
  pugi::xml_node blank = recent.append_child("Categorization");
  blank.append_attribute("ID") = "";
  blank.append_attribute("Categories") = "";
  Hold(true, false);
  Click("RecentRibbonCategorizations1", "RecentCategorizations", ExplorerRef());
  EXPECT_EQ(Categories("m2"), before);
  // Nor does adding or removing a group without categories.
  pugi::xml_node group = G().goGlobalDoc->document_element().append_child("Node.9");
  // The first pass fills in the popup appended above, the second adds its single entry below it.
  // Both carry the group criterion, so a pick of Node.9.1 looks for the group's categories and
  // finds none.
  for (const char* node : {"Node.9", "Node.9.1"}) {
    pugi::xml_node e = std::string(node) == "Node.9" ? group : group.append_child(node);
    e.append_attribute("Caption") = "Empty";
    e.append_attribute("Criteria") = "#Group.Menu.Item#";
    e.append_attribute("MenuType") = "Category";
  }
  for (bool ctrl : {false, true}) {
    Hold(ctrl, false);
    Click("hz.Derazozade.Node.9.1", "AddPathToComboBar", ExplorerRef());
    EXPECT_EQ(Categories("m2"), before) << ctrl;
  }
  EXPECT_EQ(ErrorLog(), "");
}

TEST_P(RibbonDispatchTest, CopyAndPasteCarryTheCategoriesOfTheSelection) {
  Hold(false, false);
  // Narrowed to m1, because SetUp selects both mails and Copy takes the categories of the
  // selection.
  explorer->Select({app->FixtureItem("m1")});
  Click("TabMail.grpQYDerazozade.RibbonCopy", "RibbonCopy", ExplorerRef());
  EXPECT_EQ(G().gsPasteCategories, "Red");
  explorer->Select({app->FixtureItem("m2")});
  Hold(false, true);  // Shift replaces
  Click("TabMail.grpQYDerazozade.RibbonPaste", "PasteExplorerCategories", ExplorerRef());
  EXPECT_EQ(Categories("m2"), "Red");
  // A paste is recorded among the recent categorizations just as a pick is.
  EXPECT_EQ(NewestRecent(), "Red");
  EXPECT_EQ(ErrorLog(), "");
}

TEST_P(RibbonDispatchTest, TheCategoryActionSwitchIsInvertedStoredAndRefreshed) {
  // Read instead of assumed, so the checks below compare with the opposite of whatever SetUp left.
  const bool before = G().gbDisableCatActions;
  auto ui = host->Ribbon()->Ui();
  // Drops the requests made while the add-in connected and the window opened, which would
  // otherwise stand in front of the click's own.
  ui->ClearRequests();
  Click("tabExplorerQuillory.grpQYActions.DisableCatActions", "DisableCatActions", ExplorerRef());
  EXPECT_EQ(G().gbDisableCatActions, !before);
  // The old value is passed as the default: had the click stored nothing, the default would come
  // back and the comparison would fail.
  EXPECT_EQ(mSettings::GetXMLSettingFlag("Options", "DisableCatActions", before), !before);
  const std::vector<std::string> ids = ui->InvalidatedControls();
  ASSERT_FALSE(ids.empty());
  // The clicked control is refreshed first. The checks sample the start and the end of the list,
  // whose last entry depends on the Outlook version.
  EXPECT_EQ(ids.front(), "tabExplorerQuillory.grpQYActions.DisableCatActions");
  EXPECT_EQ(ids[1], "tabInspectorQuillory.grpQYActions.DisableCatActions");
  EXPECT_EQ(ids.back(), GetParam() > 14 ? "TabMessage.grpQYDerazozade.DisableCatActions.2"
                                        : "TabDailyTaskList.grpQYDerazozade.DisableCatActions.2");
}

TEST_P(RibbonDispatchTest, HelpStartsTheViewerByItsFullPathWithThePageAsItsArgument) {
  const std::filesystem::path windows = root / "Machine" / "Windows";
  std::filesystem::create_directories(windows);
  // The viewer has to exist as a file, so a harmless program takes its place under the name
  // hh.exe. This needs a host that has /bin/true.
  std::filesystem::copy_file("/bin/true", windows / "hh.exe");
  // Points the machine's Windows folder at the one just made, from which the viewer's full path is
  // expected.
  machine->system().SetEnvironmentVariable("SystemRoot", windows.string());
  Click("tabExplorerQuillory.grpQYOptions.Help", "Help", ExplorerRef());
  ASSERT_EQ(machine->processes().Started().size(), 1u);
  // The first argument is the program itself, the second the help file and the page in it, joined
  // by "::/". The doubled backslash in the source is a single one in the argument.
  EXPECT_EQ(machine->processes().Started().front().arguments,
            (std::vector<std::string>{(windows / "hh.exe").string(),
                                      (AppFolder() / "Quillory.chm").string() + "::/html\\Introduction.htm"}));
  EXPECT_EQ(ErrorLog(), "");
}

TEST_P(RibbonDispatchTest, ClicksTheDispatcherCannotRunChangeNothing) {
  Hold(false, false);
  // A tag outside the table: nothing, and nothing recorded.
  Click(BusinessId(), "SomethingElse", ExplorerRef());
  EXPECT_EQ(Categories("m1"), "Red");
  // Has to be checked before the clicks below, which do write to the log. From there on the log
  // keeps growing, so the later checks look for a part of it.
  EXPECT_EQ(ErrorLog(), "");
  // A context of another kind is recorded only.
  Click(BusinessId(), "AddPathToComboBar", office::ObjectRef(office::ObjectKind::Document, explorer, "Document"));
  EXPECT_EQ(Categories("m1"), "Red");
  EXPECT_THAT(ErrorLog(), HasSubstr("Invalid Ctrl.Context of type Document"));
  // An id without its parts, and a node the document does not hold.
  Click("Node", "AddPathToComboBar", ExplorerRef());
  EXPECT_THAT(ErrorLog(), HasSubstr("Error Method: mRibbonBar.ParseExplCtrlID"));
  Click("hz.Derazozade.Node.99", "AddPathToComboBar", ExplorerRef());
  EXPECT_THAT(ErrorLog(), HasSubstr("Error Method: mRibbonBar.ExplRibbonControlReturn"));
  EXPECT_EQ(Categories("m1"), "Red");
  // Reading evens out the separators, but the second "red" is still there, which a categorize run
  // would have dropped.
  EXPECT_EQ(Categories("m2"), "Red, Blue, red");
}

TEST_P(RibbonDispatchTest, TheOtherCommandsReachTheirActions) {
  Hold(false, false);
  outlook::ExplorerPtr olExplorer = explorer;
  office::CommandBarPtr noBar;
  std::string noKey;
  // The wrapper of the clicked window, fetched once: the task pane commands below are followed
  // through it.
  const mSinkExpl::ExplWrapPtr wrap = mSinkExpl::GetExplWrap(olExplorer, noBar, noKey, false);
  // Closed first, so that EditCategories is seen to turn the pane from hidden to visible.
  Click("tabExplorerQuillory.grpQYCategoryEditor.Close", "CloseCE", ExplorerRef());
  EXPECT_FALSE(wrap->TaskPaneIsVisible());
  Click("tabExplorerQuillory.grpQYCategoryEditor.EditCategories", "EditCategories", ExplorerRef());
  EXPECT_TRUE(wrap->TaskPaneIsVisible());
  Click("tabExplorerQuillory.grpQYCategoryEditor.Right", "CEPositionRight", ExplorerRef());
  // The numbers are Office's dock positions: 2 is right, 1 is top.
  EXPECT_EQ(wrap->TaskPane()->DockPosition(), 2);
  Click("tabExplorerQuillory.grpQYCategoryEditor.Top", "CEPositionTop", ExplorerRef());
  EXPECT_EQ(wrap->TaskPane()->DockPosition(), 1);
  // Category actions run on the selection without changing its categories.
  Click("tabExplorerQuillory.grpQYActions.ApplyCatActions", "ApplyCatActions", ExplorerRef());
  EXPECT_EQ(Categories("m1"), "Red");
  Click("tabExplorerQuillory.grpQYOptions.Updates", "Updates", ExplorerRef());
  EXPECT_TRUE(frmUpdates::Loaded());
  // Unloaded here, since the later steps go through the loaded forms.
  frmUpdates::Unload();
  // A recent search goes to Instant Search and becomes the newest again.
  G().gSearchEngineType = 4;
  pugi::xml_node searches = G().goComboDoc->select_node("/ComboBars/SearchStrings/Recent").node();
  // "budget" is appended last and so is entry 1 of the recent menu, which puts "plans" at entry 2,
  // the one clicked below.
  for (const char* text : {"plans", "budget"}) searches.append_child("Search").append_attribute("SearchString") = text;
  Click("RecentRibbonSearches2", "RecentSearches", ExplorerRef());
  ASSERT_FALSE(explorer->HostSearches().empty());
  EXPECT_THAT(explorer->HostSearches().back().query, HasSubstr("plans"));
  // Every selected item loses its categories.
  Click("TabMail.grpQYDerazozade.ClearAllTags", "ClearAllTags", ExplorerRef());
  EXPECT_EQ(Categories("m1"), "");
  EXPECT_EQ(Categories("m2"), "");
  EXPECT_EQ(ErrorLog(), "");
  // The default settings of the category actions: the dialog alone, over
  // the rules of the window loaded unseen, which goes again afterwards.
  {
    // The answer to the dialog is arranged before the click, because the dialog is shown and
    // dismissed while the click runs.
    forms::User& user = forms::User::Attach(*machine);
    // Starts as false, so the check below also fails when the dialog never appears.
    bool bDefaultOnly = false;
    user.When("Category Action Settings", forms::WindowKind::Form)
        .Do([&](forms::UserTarget& t) { bDefaultOnly = dynamic_cast<frmCatActOpt::Form&>(t).DefaultOnly(); })
        .Press("Cancel");
    Click("tabExplorerQuillory.grpQYActions.dialogBoxLauncher", "SettingsCatActions", ExplorerRef());
    // Detached before the block ends, as the handler holds a reference to the local flag.
    forms::User::Detach(*machine);
    EXPECT_TRUE(bDefaultOnly);
    for (const auto& loaded : forms::LoadedForms(*machine)) EXPECT_NE(loaded->Name(), "frmCatActions");
    EXPECT_EQ(ErrorLog(), "");
  }
  // The Menu Builder entry opens the Menu Builder at the entry's menu.
  Click(BusinessId(), "EditMenu", ExplorerRef());
  // The Menu Builder stays open after the click, so it is looked up among the loaded forms by name
  // and unloaded at the end.
  std::shared_ptr<forms::Form> builder;
  for (const std::shared_ptr<forms::Form>& form : forms::LoadedForms(*machine))
    if (form->Name() == "frmReport") builder = form;
  ASSERT_TRUE(builder);
  EXPECT_THAT(ErrorLog(), ::testing::Not(HasSubstr("The Menu Builder is not built yet.")));
  builder->Unload();
}

// --- Search picks ---------------------------------------------------------------------

// A search menu with a category popup (Work: its Any entry, Projects) and a
// group of categories (Finance: its All entry, Tax, Audit), shown in the
// search menu of Instant Search.
const char* kSearchEntries = R"(<Root>
  <Node.8 Caption="Work" Criteria="Work" MenuType="Category" PopupType="4" Priority="1" BeginGroup="0" DescriptionText="">
    <Node.8.1 Caption="Any Work" Criteria="Work" MenuType="Category" PopupType="4" Priority="2" BeginGroup="0" DescriptionText="AddPathToComboBar"/>
    <Node.8.2 Caption="Projects" Criteria="Projects" MenuType="Category" PopupType="4" Priority="1" BeginGroup="0" DescriptionText="AddPathToComboBar"/>
    <Node.8.3 Caption="Nothing" Criteria="" MenuType="Category" PopupType="4" Priority="1" BeginGroup="0" DescriptionText="AddPathToComboBar"/>
  </Node.8>
  <Node.9 Caption="Finance" Criteria="#Group.Menu.Item#" MenuType="Category" PopupType="4" Priority="1" BeginGroup="0" DescriptionText="">
    <Node.9.1 Caption="All Finance" Criteria="#Group.Menu.Item#" MenuType="Category" PopupType="4" Priority="2" BeginGroup="0" DescriptionText="AddPathToComboBar"/>
    <Node.9.2 Caption="Tax" Criteria="Tax" MenuType="Category" PopupType="4" Priority="1" BeginGroup="0" DescriptionText="AddPathToComboBar"/>
    <Node.9.3 Caption="Audit" Criteria="Audit" MenuType="Category" PopupType="4" Priority="1" BeginGroup="0" DescriptionText="AddPathToComboBar"/>
  </Node.9>
  <Node.10 Caption="Standard" Criteria="" MenuType="" PopupType="4" Priority="4" BeginGroup="0" DescriptionText="">
    <Node.10.1 Caption="Received" Criteria="" MenuType="" PopupType="4" Priority="4" BeginGroup="0" DescriptionText="">
      <Node.10.1.1 Caption="On" Criteria="Received.On" MenuType="Date" PopupType="4" Priority="4" BeginGroup="0" DescriptionText="AddDateToComboBar"/>
    </Node.10.1>
  </Node.10>
</Root>)";

// Adds the search entries to the dispatch fixture and sets the search state. The tests of the base
// fixture are not run again, as GoogleTest instantiates each suite by its own name.
class RibbonSearchPickTest : public RibbonDispatchTest {
protected:
  void SetUp() override {
    RibbonDispatchTest::SetUp();
    if (HasFatalFailure()) return;
    XmlDoc entries;
    ASSERT_TRUE(entries.load_string(kSearchEntries));
    // append_copy copies whole subtrees, so the menu document keeps nothing of the local one,
    // which goes when SetUp ends.
    for (pugi::xml_node e : entries.document_element().children()) G().goGlobalDoc->document_element().append_copy(e);
    G().gSearchEngineType = 4;
    // The two drop-down positions belong to mRibbonBar and not to a window, so they are set here
    // for each test instead of being taken as found.
    mRibbonBar::GroupDropDownIndex(3);
    mRibbonBar::ItemDropDownIndex(1);
    Hold(false, false);
  }
  // The query Outlook's Instant Search ran last ("" for none).
  std::string LastSearch() { return explorer->HostSearches().empty() ? "" : explorer->HostSearches().back().query; }
  std::size_t Searches() { return explorer->HostSearches().size(); }
  void Pick(const std::string& node, const std::string& tag = "AddPathToComboBar") {
    Click("NoSendKeys.Search." + node, tag, ExplorerRef());
  }
  // Counts how often the text occurs, overlaps included, as the search resumes one character
  // further on. The tests pass names with their quotes, so "Work" is counted as a whole term.
  static std::size_t Count(const std::string& s, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
  }
};
INSTANTIATE_TEST_SUITE_P(Versions, RibbonSearchPickTest, ::testing::Values(14, 15), VersionName);

TEST_P(RibbonSearchPickTest, APickSearchesForItAndEveryEntryAboveItWithACriterion) {
  ASSERT_FALSE(window->OpenMenu("TabMail.grpQYSearch.RootMenu").empty());
  ASSERT_TRUE(window->Click("NoSendKeys.Search.Node.8.2"));
  // Projects has the popup Work above it, so the entry's term comes first and the popup's after
  // it.
  EXPECT_EQ(LastSearch(), "category:=\"Projects\" AND category:=\"Work\"");
  // The Any entry stands for its popup: Work once.
  Pick("Node.8.1");
  // The query keeps the earlier search, which held Work once. This pick adds it once more, making
  // two; counting the entry and its popup separately would give three.
  EXPECT_EQ(Count(LastSearch(), "\"Work\""), 2u) << LastSearch();  // the earlier search and this term
  EXPECT_EQ(Count(LastSearch(), "\"Projects\""), 1u) << LastSearch();
  // An entry of the built-in searches.
  Pick(Entry("&High Importance", "importance:high"));
  EXPECT_THAT(LastSearch(), HasSubstr("importance:high"));
  EXPECT_EQ(ErrorLog(), "");
}

TEST_P(RibbonSearchPickTest, AGroupOnNoneJoinsItsLeavesByOrAndNegatesTheWhole) {
  mRibbonBar::GroupDropDownIndex(2);
  // The "All" entry stands for the group's leaves, Tax and Audit. The group criterion itself does
  // not become a term.
  Pick("Node.9.1");
  const std::string query = LastSearch();
  EXPECT_THAT(query, HasSubstr("NOT"));
  EXPECT_THAT(query, HasSubstr("category:=\"Tax\" OR category:=\"Audit\""));
  // The operators the terms and the whole get.
  EXPECT_EQ(mRibbonBar::UpdatedItemDropDownIndex(true), 2);
  EXPECT_EQ(mRibbonBar::UpdatedItemDropDownIndex(false), 1);
  // From position 1 the call with true gave 2 and with false left 1. From position 3, true gives
  // 4, the next position in the same way.
  mRibbonBar::ItemDropDownIndex(3);
  EXPECT_EQ(mRibbonBar::UpdatedItemDropDownIndex(true), 4);
  EXPECT_EQ(ErrorLog(), "");
}

TEST_P(RibbonSearchPickTest, WithoutAnEngineNothingIsSentAndADateOpensThePicker) {
  G().gSearchEngineType = 0;
  Pick("Node.8.2");
  EXPECT_EQ(Searches(), 0u);
  // With the engine back, the second count of zero is down to the date entry and not to a missing
  // engine.
  G().gSearchEngineType = 4;
  Pick("Node.10.1.1", "AddDateToComboBar");
  ASSERT_TRUE(frmDatePicker::Exists());
  EXPECT_EQ(frmDatePicker::Instance()->CurrentCriteria(), "Received.On");
  EXPECT_EQ(Searches(), 0u) << "the picker applies the date itself";
  // Closes the picker that the click left open, so it does not outlast the test.
  frmDatePicker::Instance()->Unload();
  EXPECT_EQ(ErrorLog(), "");
}

}  // namespace
}  // namespace qy::test
