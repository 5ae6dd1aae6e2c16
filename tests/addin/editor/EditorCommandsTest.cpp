// The Category Editor's command bars: the command set and its menus, what the
// commands do, the filter box and the keys of the bars, the bars' visibility
// and the grid's place; and filtering or searching the main window by the
// editor's highlighted or checked categories.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/ExplWrap.h"
#include "categories/mQueries.h"
#include "core/HuntERR31.h"
#include "core/mSettings.h"
#include "editor/mCategoriesEditorQueries.h"
#include "menus/mActionsCombos.h"
#include "platform/office/AddIn.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/NameSpace.h"
#include "settings_ui/frmLayouts.h"
#include "tests/addin/editor/ChecksFixture.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::UnorderedElementsAre;
namespace cmd = CategoryEditorCommand;

class EditorCommandsTest : public ChecksTest {
protected:
  codejock::CommandBars& Bars() { return Editor().CommandBars; }
  // The command as its event delivers it, whatever the command's state.
  void Execute(std::int32_t id) { Editor().CommandBars_Execute(id); }
  std::vector<std::string> Shown() {
    std::vector<std::string> out;
    for (const auto& row : Grid().Rows()) out.push_back(std::get<std::string>(row->Record()->Item(2)->Value()));
    return out;
  }
  bool SettingFlag(const std::string& key, bool def) {
    return mSettings::GetXMLSettingFlag("Category Editor", key, def);
  }
  std::string FilterTooltip() { return Bars().Action(cmd::ID_FILTERBAR_FILTER)->TooltipText(); }
  std::string StatusText() { return Bars().GetStatusBar().FindPane(0)->Text; }
  // The subjects of the items the window lists now.
  std::vector<std::string> Listed() {
    std::vector<std::string> out;
    for (const auto& item : Explorer()->HostListedItems()) out.push_back(item->Subject());
    return out;
  }
  void Highlight(const std::vector<std::string>& names) {
    Grid().ClearSelection();
    for (const std::string& name : names) RowOf(name)->Selected(true);
  }
  void Rename(const std::string& name, const std::string& text) { RowOf(name)->Record()->Item(2)->Value(text); }
};

// --- The command set ----------------------------------------------------------------------

TEST_F(EditorCommandsTest, TheCommandSetHoldsItsCaptionsTextsAndKeys) {
  StartEditor(12);
  struct Case {
    std::int32_t id;
    const char* caption;
    const char* tooltip;
    const char* description;
    const char* category;
    const char* shortcut;
  };
  for (const Case& c : {
           Case{57603, "Apply Categories to &Selected Item(s)", "Apply Categories to Selected Item(s)",
                "Apply Categories", "Tools", "Ctrl+S"},
           Case{2043, "Switch Focus", "Switch Focus with Outlook", "Switch Focus with Outlook", "Commands",
                "Ctrl+Shift+Z"},
           Case{2044, "&Edit Outlook Master Categories", "Edit Outlook Master Categories",
                "Edit Outlook Master Categories", "Tools", "Ctrl+Alt+Z"},
           Case{2047, "Apply Actions to Selected Item(s)", "Apply Actions to Selected Item(s)",
                "Apply Category Actions to selected item(s)", "Tools", "Ctrl+Alt+A"},
           Case{2036, "Filter Checked using \"Or\"", "Filter checked using \"OR\"", "Filter checked using \"OR\"",
                "Filter", ""},
           Case{2029, "Search for Highlighted using \"And\"", "Search for highlighted using \"And\"",
                "Search for highlighted using \"And\"", "Search", ""},
           Case{2034, "Add Categories to Search", "Add Categories to Search", "", "Search", ""},
           Case{2031, "Tools", "Categories", "", "Menu Bar", ""},
           Case{2051, "Clear Filter", "Clear the Filter", "Clear the currently applied filter", "Filter Bar", ""},
           Case{59393, "&Status Bar", "Toggle StatusBar", "Show or hide the status bar", "View", ""},
           Case{35001, "&Customize", "Customize the Toolbars", "Customize the Toolbars", "Toolbars", ""},
           Case{57665, "Close", "Close", "Close the Category Editor", "Commands", ""},
       }) {
    SCOPED_TRACE(c.id);
    const codejock::CommandBarActionPtr action = Bars().Action(c.id);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->Caption(), c.caption);
    EXPECT_EQ(action->TooltipText(), c.tooltip);
    EXPECT_EQ(action->DescriptionText(), c.description);
    EXPECT_EQ(action->Category(), c.category);
    EXPECT_EQ(action->ShortcutText(), c.shortcut);
  }
  EXPECT_EQ(Bars().ActionCount(), 34);

  // The bars in order, the Tools menu and its submenus.
  ASSERT_GE(Bars().Count(), 3);
  EXPECT_EQ(Bars().Bar(1).Title, "Menu Bar");
  EXPECT_THAT(Bars().Bar(1).Controls, ElementsAre(2031));
  EXPECT_EQ(Bars().Bar(2).Title, "Standard");
  EXPECT_THAT(Bars().Bar(2).Controls, ElementsAre(57603, 2023, 2033, 2034, 2031));
  EXPECT_EQ(Bars().Bar(3).Title, "Filter Bar");
  EXPECT_THAT(Bars().Bar(3).Controls, ElementsAre(2041, 2051));
  EXPECT_THAT(Bars().PopupControls(2031), ElementsAreArray({57603, 1026, 2023, 2024, 2025, 2045, 2046, 2047, 2044, 2049,
                                                            2021, 2020, 2033, 2034, 2039, 59393, 1034, 2043, 57665}));
  EXPECT_THAT(Bars().PopupControls(1026), ElementsAre(1027, 1028, 2042, 35001));
  EXPECT_THAT(Bars().PopupControls(2033), ElementsAre(2027, 2035, 2028, 2036));
  EXPECT_THAT(Bars().PopupControls(2034), ElementsAre(2029, 2037, 2030, 2038));

  // The keys of the set.
  struct Key {
    std::int32_t flags;
    std::int32_t key;
    std::int32_t command;
  };
  for (const Key& k : {Key{8, 'S', 57603}, Key{12, 'Z', 2043}, Key{24, 'Z', 2044}, Key{24, 'A', 2047}})
    EXPECT_EQ(Bars().BoundCommand(k.key, k.flags), k.command) << k.command;
  EXPECT_EQ(Bars().BoundCommand('S', 24), 0) << "Ctrl+Alt+S runs nothing";
}

// --- What the commands do ----------------------------------------------------------------

using EditorCommandsVersionTest = EditorCommandsTest;

TEST_P(EditorCommandsVersionTest, ViewTogglesFollowTheirCheckMarkAndKeepIt) {
  StartEditor(GetParam());
  struct Case {
    std::int32_t id;
    const char* key;
    bool initial;
    bool (frmCategories::*flag)() const;
  };
  for (const Case& c : {Case{2024, "ViewReloadAfterSave", true, &frmCategories::ViewReloadAfterSave},
                        Case{2025, "ViewReloadAfterSelection", true, &frmCategories::ReloadSelectionEnabled},
                        Case{2021, "ViewMasterCategories", true, &frmCategories::ViewMasterCategories},
                        Case{2020, "ViewMenuCategories", false, &frmCategories::ViewMenuCategories}}) {
    SCOPED_TRACE(c.key);
    ASSERT_EQ((Editor().*c.flag)(), c.initial);
    Execute(c.id);
    EXPECT_EQ(Bars().Action(c.id)->Checked(), !c.initial);
    EXPECT_EQ((Editor().*c.flag)(), !c.initial);
    EXPECT_EQ(SettingFlag(c.key, c.initial), !c.initial);
    Execute(c.id);
    EXPECT_EQ(Bars().Action(c.id)->Checked(), c.initial);
    EXPECT_EQ((Editor().*c.flag)(), c.initial);
    EXPECT_EQ(SettingFlag(c.key, !c.initial), c.initial);
  }

  // The status bar twice: as it was, and so is the setting.
  Execute(59393);
  EXPECT_FALSE(Bars().GetStatusBar().Visible());
  EXPECT_FALSE(SettingFlag("ViewStatusBar", true));
  Execute(59393);
  EXPECT_TRUE(Bars().GetStatusBar().Visible());
  EXPECT_TRUE(Bars().Action(59393)->Checked());
  EXPECT_TRUE(SettingFlag("ViewStatusBar", false));
}

TEST_P(EditorCommandsVersionTest, LeavingOutTheMasterCategoriesRebuildsTheRowsWithoutReadingAgain) {
  StartEditor(GetParam());
  SelectAndRead({"b"});
  ASSERT_THAT(Shown(), UnorderedElementsAre("Blue", "Bonus", "Red"));
  const std::size_t reads = Reads();
  Execute(cmd::ID_VIEW_MASTER_CATEGORIES);
  EXPECT_THAT(Shown(), ElementsAre("Blue"));
  Execute(cmd::ID_VIEW_MASTER_CATEGORIES);
  EXPECT_THAT(Shown(), UnorderedElementsAre("Blue", "Bonus", "Red"));
  EXPECT_EQ(Reads(), reads);
}

TEST_P(EditorCommandsVersionTest, ApplyReloadAndTheDeferredCommandsReachTheirWork) {
  StartEditor(GetParam());
  SelectAndRead({"b"});
  // Apply, from the menu and by Ctrl+S outside the filter box.
  Click("Bonus");
  ASSERT_TRUE(Bars().UserExecute(57603));
  EXPECT_EQ(Categories("b"), "Blue, Bonus");
  Click("Red");
  EXPECT_EQ(Bars().UserKeyDown('S', 2), 0);
  EXPECT_EQ(Categories("b"), "Blue, Bonus, Red");

  // Reload reads the selection again; from Outlook 2007 on Outlook's
  // changed master list comes with it.
  app->Session()->Categories()->Add("Green");
  Execute(cmd::ID_VIEW_RELOAD);
  Advance(2000);
  EXPECT_EQ(Count(Editor().Received(), "ReloadCategories"), 1u);
  EXPECT_THAT(Shown(), ::testing::Contains("Green"));

  // Adding the checked rows to Outlook's list waits for the action timer.
  Execute(cmd::ID_TOOLS_ADD_TO_OUTLOOK_CATEGORIES);
  EXPECT_TRUE(Editor().ActionTimer.Enabled());
  EXPECT_EQ(Editor().ActionTimer.Interval(), 100);

  // The layout dialog is for this window.
  Execute(cmd::ID_CATEGORIES_VIEW_LAYOUT);
  EXPECT_EQ(frmLayouts::Explorer(), Explorer());

  // Help without its viewer: logged only.
  Execute(cmd::ID_HELP_HELP);
  EXPECT_THAT(ErrorLog(), HasSubstr("Error opening Help file"));
}

TEST_P(EditorCommandsVersionTest, DisablingCategoryActionsReachesEveryEditorAndTheSetting) {
  StartEditor(GetParam());
  ASSERT_FALSE(G().gbDisableCatActions);
  Execute(cmd::ID_TOOLS_DISABLE_CAT_ACTIONS);
  EXPECT_TRUE(G().gbDisableCatActions);
  EXPECT_TRUE(mSettings::GetXMLSettingFlag("Options", "DisableCatActions", false));
  EXPECT_TRUE(Bars().Action(cmd::ID_TOOLS_DISABLE_CAT_ACTIONS)->Checked());
  Execute(cmd::ID_TOOLS_DISABLE_CAT_ACTIONS);
  EXPECT_FALSE(G().gbDisableCatActions);
  EXPECT_FALSE(Bars().Action(cmd::ID_TOOLS_DISABLE_CAT_ACTIONS)->Checked());
}

TEST_P(EditorCommandsVersionTest, CloseHidesThePaneOfTheEditor) {
  StartEditor(GetParam());
  Execute(cmd::ID_APP_EXIT);
  if (GetParam() >= 14) {
    EXPECT_FALSE(Wrap()->TaskPane()->Visible());
  } else {
    ASSERT_EQ(Editor().Tag(), "1");
    EXPECT_TRUE(Editor().Dock[1].FindPane(1)->Hidden());
  }
}

TEST_F(EditorCommandsTest, CloseWithoutADockPositionDoesNothing) {
  StartEditor(12);
  Editor().Tag("");
  Execute(cmd::ID_APP_EXIT);
  EXPECT_FALSE(Editor().Dock[1].FindPane(1)->Hidden());
}

TEST_P(EditorCommandsVersionTest, SwitchFocusGoesIntoTheGridAndBack) {
  StartEditor(GetParam());
  const platform::HWND list = Explorer()->ItemListHwnd();
  Win().SetFocus(list);
  // By its key, which no box of the bars holds.
  EXPECT_EQ(Bars().UserKeyDown('Z', 3), 0);
  EXPECT_EQ(Win().GetFocus(), Grid().hWnd());
  Execute(cmd::ID_COMMANDS_CHANGEFOCUS);
  EXPECT_EQ(Win().GetFocus(), list);
  if (GetParam() < 14) return;
  // From Outlook 2010 on the focus goes back where it came from while that
  // window is visible, else to the item list.
  const platform::HWND box = Explorer()->InstantSearchHwnd();
  ASSERT_NE(box, 0u);
  Win().SetFocus(box);
  Execute(cmd::ID_COMMANDS_CHANGEFOCUS);
  ASSERT_EQ(Win().GetFocus(), Grid().hWnd());
  Execute(cmd::ID_COMMANDS_CHANGEFOCUS);
  EXPECT_EQ(Win().GetFocus(), box);
  Win().SetFocus(box);
  Execute(cmd::ID_COMMANDS_CHANGEFOCUS);
  Win().ShowWindow(box, platform::SW_HIDE);
  Execute(cmd::ID_COMMANDS_CHANGEFOCUS);
  EXPECT_EQ(Win().GetFocus(), list);
}

// --- The filter box and the keys of the bars -------------------------------------------

TEST_P(EditorCommandsVersionTest, TypingIntoTheFilterBoxNarrowsTheRowsAndEmptyingItShowsThemAll) {
  StartEditor(GetParam());
  SelectAndRead({"b"});
  ASSERT_EQ(Shown().size(), 3u);
  Bars().UserType(cmd::ID_FILTERBAR_FILTER, "bl");
  EXPECT_THAT(Shown(), ElementsAre("Blue"));
  EXPECT_EQ(Grid().Records().Count(), 3) << "the records stay";
  EXPECT_EQ(FilterTooltip(), "Press Esc to Remove Filter");
  EXPECT_EQ(Bars().Action(cmd::ID_FILTERBAR_FILTER)->DescriptionText(), "Press Esc to Remove Filter");
  EXPECT_EQ(StatusText(), "Press Esc to Remove Filter");

  Bars().ChangeEditText(cmd::ID_FILTERBAR_FILTER, "");
  EXPECT_EQ(Shown().size(), 3u);
  EXPECT_EQ(FilterTooltip(), "Enter Text to Filter List");
  EXPECT_EQ(StatusText(), "Enter Text to Filter List");

  // Text put into the box while it has no focus filters nothing.
  Bars().FocusEdit(0);
  Bars().ChangeEditText(cmd::ID_FILTERBAR_FILTER, "red");
  EXPECT_EQ(Shown().size(), 3u);
}

TEST_P(EditorCommandsVersionTest, EscAndClearFilterEmptyTheBoxAndTabLeavesIt) {
  StartEditor(GetParam());
  SelectAndRead({"b"});
  const std::string idle = GetParam() >= 15 ? "CATEGORIES: 3" : "3 Categories";

  // Clear Filter keeps the focus in the box.
  Bars().UserType(cmd::ID_FILTERBAR_FILTER, "bo");
  ASSERT_THAT(Shown(), ElementsAre("Bonus"));
  Execute(cmd::ID_FILTERBAR_CLEARFILTER);
  EXPECT_EQ(Shown().size(), 3u);
  EXPECT_EQ(Bars().Action(cmd::ID_FILTERBAR_FILTER)->Text(), "");
  EXPECT_EQ(FilterTooltip(), "Enter Text to Filter List");
  EXPECT_EQ(Bars().FocusedEdit(), cmd::ID_FILTERBAR_FILTER);

  // Tab: the filter stays, the grid takes the keyboard after the click-away
  // (the pointer is put back where it was).
  Bars().UserType(cmd::ID_FILTERBAR_FILTER, "re");
  Win().SetCursorPos(500, 600);
  Win().ClearSentInputs();
  EXPECT_EQ(Bars().UserKeyDown(platform::VK_TAB, 0), 0);
  EXPECT_THAT(Shown(), ElementsAre("Red"));
  EXPECT_EQ(Bars().FocusedEdit(), 0);
  EXPECT_EQ(Win().GetFocus(), Grid().hWnd());
  EXPECT_EQ(Win().SentInputs().size(), 2u);
  platform::POINT cursor{};
  Win().GetCursorPos(cursor);
  EXPECT_EQ(cursor.x, 500);
  EXPECT_EQ(cursor.y, 600);

  // Esc empties the box and puts the count back, also when it is empty.
  for (const char* typed : {"bl", ""}) {
    SCOPED_TRACE(typed);
    Win().SetFocus(Explorer()->ItemListHwnd());
    Bars().UserType(cmd::ID_FILTERBAR_FILTER, typed);
    EXPECT_EQ(Bars().UserKeyDown(platform::VK_ESCAPE, 0), 0);
    EXPECT_EQ(Shown().size(), 3u);
    EXPECT_EQ(Bars().Action(cmd::ID_FILTERBAR_FILTER)->Text(), "");
    EXPECT_EQ(Win().GetFocus(), Grid().hWnd());
    EXPECT_EQ(StatusText(), idle);
  }
}

TEST_P(EditorCommandsVersionTest, CtrlSInTheFilterBoxAppliesButCtrlAltSDoesNot) {
  StartEditor(GetParam());
  SelectAndRead({"b"});
  Click("Bonus");
  Bars().UserType(cmd::ID_FILTERBAR_FILTER, "b");
  EXPECT_EQ(Bars().UserKeyDown('S', 6), 'S');
  EXPECT_EQ(Categories("b"), "Blue");
  EXPECT_EQ(Bars().UserKeyDown('S', 2), 0);
  EXPECT_EQ(Categories("b"), "Blue, Bonus");
}

TEST_P(EditorCommandsVersionTest, CtrlShiftZInTheFilterBoxGivesTheItemListTheFocus) {
  StartEditor(GetParam());
  Bars().UserType(cmd::ID_FILTERBAR_FILTER, "x");
  EXPECT_EQ(Bars().UserKeyDown('Z', 3), 0);
  EXPECT_EQ(Win().GetFocus(), Explorer()->ItemListHwnd());
  EXPECT_EQ(Bars().FocusedEdit(), 0);
  if (GetParam() >= 14) {
    EXPECT_EQ(Editor().hWndLastFocus(), Explorer()->ItemListHwnd());
  }
}

// --- The bars and the client area -------------------------------------------------------

TEST_P(EditorCommandsVersionTest, TheToolbarsSubmenuShowsTheBarsAsTheyAre) {
  StartEditor(GetParam());
  Execute(cmd::ID_TOOLBARS_FILTERBAR);
  EXPECT_FALSE(Bars().Bar(3).Visible);
  Bars().UserHighlight(cmd::ID_CATEGORIES_TOOLBARS);
  EXPECT_FALSE(Bars().Action(cmd::ID_TOOLBARS_FILTERBAR)->Checked());
  EXPECT_TRUE(Bars().Action(cmd::ID_TOOLBARS_STANDARD)->Checked());

  // Shown again through the customization dialog.
  Bars().UserCustomizeBar(3, true);
  Bars().UserCustomizeBar(1, false);
  Bars().UserHighlight(cmd::ID_CATEGORIES_TOOLBARS);
  EXPECT_TRUE(Bars().Action(cmd::ID_TOOLBARS_FILTERBAR)->Checked());
  EXPECT_FALSE(Bars().Action(cmd::ID_TOOLBARS_MENUBAR)->Checked());
  Execute(cmd::ID_TOOLBARS_MENUBAR);
  EXPECT_TRUE(Bars().Bar(1).Visible);
}

TEST_P(EditorCommandsVersionTest, TheGridFillsTheAreaTheBarsLeaveWithTheScrollBarBesideIt) {
  StartEditor(GetParam());
  // 300 x 500 pixels: the menu bar (22), two toolbars (26 each) above, the
  // status bar (22) below; 17 pixels of scroll bar at the right.
  Bars().RecalcLayout(300, 500);
  EXPECT_DOUBLE_EQ(Editor().picCategoryEditor.Top(), 74 * 15);
  EXPECT_DOUBLE_EQ(Editor().picCategoryEditor.Height(), (500 - 22 - 74) * 15);
  EXPECT_DOUBLE_EQ(Grid().Width(), 300 * 15 - 255);
  EXPECT_DOUBLE_EQ(Grid().Height(), (500 - 22 - 74) * 15);
  EXPECT_DOUBLE_EQ(Editor().ScrollBarVert.Left(), 300 * 15 - 255);
  EXPECT_EQ(Editor().ScrollBarVert.Visible(), GetParam() < 15);
  // Without the Standard bar and the status bar the grid grows.
  Execute(cmd::ID_TOOLBARS_STANDARD);
  Execute(cmd::ID_VIEW_STATUS_BAR);
  EXPECT_DOUBLE_EQ(Editor().picCategoryEditor.Top(), 48 * 15);
  EXPECT_DOUBLE_EQ(Grid().Height(), (500 - 48) * 15);
}

// --- Filter and search by the editor's categories -------------------------------------

TEST_F(EditorCommandsTest, AFilterCommandOnOutlook2010AndLaterIsOnlyLogged) {
  StartEditor(15);
  SelectAndRead({"br"});
  const std::vector<std::string> before = Listed();
  EXPECT_FALSE(Bars().UserExecute(cmd::ID_CATEGORIES_ADDCHECKEDTOFILTER)) << "hidden";
  for (std::int32_t id : {2027, 2028, 2035, 2036}) Execute(id);
  EXPECT_EQ(Listed(), before);
  EXPECT_EQ(Count(ErrorLog(), "Outlook 2010 executed a filter from the Category Editor."), 4u);
  // The record names the command under Control.ID.
  for (const char* id : {"Control.ID=2027", "Control.ID=2028", "Control.ID=2035", "Control.ID=2036"})
    EXPECT_THAT(ErrorLog(), HasSubstr(id));
}

TEST_F(EditorCommandsTest, CheckedCategoriesBecomeFilterBoxesThatFilterTheView) {
  StartEditor(12);
  PrepareComboBar();
  SelectAndRead({"br", "b"});  // Blue checked, Red mixed, Bonus unchecked
  ASSERT_TRUE(Bars().UserExecute(cmd::ID_CATEGORIES_ADDCHECKEDTOFILTER));
  EXPECT_THAT(Boxes(1), UnorderedElementsAre("Blue", "Red"));
  EXPECT_THAT(Listed(), ElementsAre("One"));
  // The boxes there take part; a second run adds none.
  ASSERT_TRUE(Bars().UserExecute(cmd::ID_CATEGORIES_ADDCHECKEDTOFILTER));
  EXPECT_EQ(Boxes(1).size(), 2u);
  EXPECT_THAT(Listed(), ElementsAre("One"));
}

TEST_F(EditorCommandsTest, HighlightedCategoriesJoinedWithOrFilterTheViewAndAreEscaped) {
  StartEditor(12);
  PrepareComboBar();
  SelectAndRead({"b"});
  // A row whose text holds a quote, an empty name and a second name.
  Highlight({"Bonus"});
  Rename("Bonus", "O'Brien; ;Blue");
  ASSERT_TRUE(Bars().UserExecute(cmd::ID_CATEGORIES_ADDTOFILTER_OR));
  EXPECT_THAT(Boxes(1), ElementsAre("O'Brien", "Blue"));
  EXPECT_THAT(mQueries::CurrentFilterString(Explorer()), HasSubstr("O''Brien"));
  EXPECT_THAT(Listed(), UnorderedElementsAre("One", "Two"));
}

TEST_F(EditorCommandsTest, CheckedCategoriesSearchedInOutlook2007BecomeSearchBoxes) {
  StartEditor(12);
  PrepareComboBar();
  G().gSearchEngineType = 4;
  G().gbApplyInstantSearch = true;
  SelectAndRead({"br", "b"});
  ASSERT_TRUE(Bars().UserExecute(cmd::ID_CATEGORIES_ADDCHECKEDTOSEARCH));
  EXPECT_THAT(Boxes(2), UnorderedElementsAre("Blue", "Red"));
  EXPECT_THAT(Boxes(1), IsEmpty());
  EXPECT_THAT(Explorer()->HostActiveSearch().query, HasSubstr("\"Blue\""));
  EXPECT_THAT(Listed(), ElementsAre("One"));
}

TEST_F(EditorCommandsTest, AHighlightedCommandWithoutSelectedRowsTakesTheFirstShownRow) {
  StartEditor(12);
  PrepareComboBar();
  SelectAndRead({"b"});
  Grid().ClearSelection();
  Grid().FocusedRow(nullptr);
  Bars().UserType(cmd::ID_FILTERBAR_FILTER, "red");
  ASSERT_TRUE(Bars().UserExecute(cmd::ID_CATEGORIES_ADDTOFILTER));
  EXPECT_THAT(Boxes(1), ElementsAre("Red"));
  EXPECT_TRUE(RowOf("Red")->Selected());
  EXPECT_THAT(Listed(), ElementsAre("One"));
}

TEST_F(EditorCommandsTest, CheckedCategoriesSearchedInOutlook2013ReachTheSearchBox) {
  StartEditor(15);
  G().gSearchEngineType = 4;
  G().gbApplyInstantSearch = true;
  SelectAndRead({"br", "b"});
  ASSERT_TRUE(Bars().UserExecute(cmd::ID_CATEGORIES_ADDCHECKEDTOSEARCH));
  EXPECT_EQ(Explorer()->HostActiveSearch().query, "category:=\"Blue\" AND category:=\"Red\"");
  EXPECT_THAT(Listed(), ElementsAre("One"));
}

TEST_F(EditorCommandsTest, SearchTermsAreEscapedAndEmptyNamesLeftOut) {
  StartEditor(15);
  G().gSearchEngineType = 4;
  G().gbApplyInstantSearch = true;
  SelectAndRead({"b"});
  // One name with Or in an empty box: no operator is left in front.
  Highlight({"Red"});
  ASSERT_TRUE(Bars().UserExecute(cmd::ID_CATEGORIES_ADDTOSEARCH_OR));
  EXPECT_EQ(Explorer()->HostActiveSearch().query, "category:=\"Red\"");
  // A row whose text holds quotes, an empty name and a second name; the
  // terms join the text in the box.
  Highlight({"Bonus"});
  Rename("Bonus", "Say \"Hi\";, ;Blue");
  ASSERT_TRUE(Bars().UserExecute(cmd::ID_CATEGORIES_ADDTOSEARCH_OR));
  EXPECT_EQ(Explorer()->HostActiveSearch().query,
            "category:=\"Red\" OR category:=\"Say \"\"Hi\"\"\" OR category:=\"Blue\"");
  EXPECT_THAT(Listed(), UnorderedElementsAre("One", "Two"));
}

TEST_F(EditorCommandsTest, WithoutASearchEngineNothingIsSent) {
  StartEditor(15);
  G().gSearchEngineType = 0;
  SelectAndRead({"br"});
  const std::size_t runs = Explorer()->HostSearches().size();
  ASSERT_TRUE(Bars().UserExecute(cmd::ID_CATEGORIES_ADDCHECKEDTOSEARCH));
  EXPECT_EQ(Explorer()->HostSearches().size(), runs);
}

TEST_F(EditorCommandsTest, TheCommandsRefuseAnEmptyGridAndCheckedRowsTheFilterHides) {
  StartEditor(15);
  G().gSearchEngineType = 4;
  SelectAndRead({"b"});
  // A filter text that hides the only checked row.
  Bars().UserType(cmd::ID_FILTERBAR_FILTER, "red");
  PendingError e = RaisedBy([&] { mCategories::AddCECategoriesToRibbonSearch(Grid(), Explorer(), 2030); });
  EXPECT_EQ(e.number, ERR_APP_MESSAGE);
  EXPECT_THAT(e.description, HasSubstr("at least one category be checked in the Category Editor."));

  // A highlighted command while no row is shown ends quietly.
  const std::size_t runs = Explorer()->HostSearches().size();
  Grid().ClearSelection();
  Bars().ChangeEditText(cmd::ID_FILTERBAR_FILTER, "nothing like it");
  ASSERT_EQ(Grid().RowCount(), 0);
  mCategories::AddCECategoriesToRibbonSearch(Grid(), Explorer(), 2029);
  EXPECT_EQ(Explorer()->HostSearches().size(), runs);

  Grid().Records().DeleteAll();
  Grid().Populate();
  e = RaisedBy([&] { mCategories::AddCECategoriesToRibbonSearch(Grid(), Explorer(), 2029); });
  EXPECT_EQ(e.number, ERR_APP_MESSAGE);
  EXPECT_THAT(e.description, HasSubstr("at least one category be listed in the Category Editor."));
  EXPECT_THAT(e.description, HasSubstr("\r\nPlease ensure that there is at least one category in the list"));
}

TEST_F(EditorCommandsTest, VerifyCheckedRowsCountsMixedRows) {
  StartEditor(12);
  SelectAndRead({"br", "b"});
  struct Case {
    std::vector<std::string> rows;
    bool checked;
  };
  for (const Case& c : {Case{{}, false}, Case{{"Bonus"}, false}, Case{{"Red"}, true}, Case{{"Bonus", "Blue"}, true}}) {
    std::vector<codejock::ReportRowPtr> rows;
    for (const std::string& name : c.rows) rows.push_back(RowOf(name));
    EXPECT_EQ(mCategories::VerifyCheckedRows(rows), c.checked) << c.rows.size();
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, EditorCommandsVersionTest, ::testing::Values(12, 15),
                         [](const ::testing::TestParamInfo<std::int32_t>& info) {
                           return "Outlook" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace qy::test
