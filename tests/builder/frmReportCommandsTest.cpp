// The Menu Builder's commands: the command set with its texts, keys and
// bars; where each kind of command goes (new entries by the focus, views,
// options, themes, sorting, the Clipboard commands, Enter); Save As with its
// cancel, its failure and the tree it writes; and the popups whose check
// marks refresh when they open.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "builder/frmClipboard.h"
#include "builder/frmEditor.h"
#include "builder/frmReport.h"
#include "builder/mEditor.h"
#include "builder/mPanes.h"
#include "builder/mReport.h"
#include "core/CallsUp.h"
#include "core/Process.h"
#include "platform/Files.h"
#include "platform/win/Windows.h"
#include "tests/builder/MenuBuilderFixture.h"

namespace qy::test {
namespace {

namespace fs = std::filesystem;
namespace cmd = MenuBuilderCommand;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// A theme manager and about box that only report the calls they get (a call
// without its report does nothing, as without the settings windows).
class SettingsCalls : public hooks::SettingsUiView {
public:
  std::function<void(const std::string&, std::int32_t)> updateMBThemes;
  std::function<void()> showAbout;
  void UpdateMBThemes(const std::string& s, std::int32_t p) override {
    if (updateMBThemes) updateMBThemes(s, p);
  }
  void ShowAbout() override {
    if (showAbout) showAbout();
  }
};

// Registers a SettingsCalls in place of the settings windows and gives it.
SettingsCalls& RegisterSettingsCalls() {
  auto calls = std::make_unique<SettingsCalls>();
  SettingsCalls& view = *calls;
  views::Register<hooks::SettingsUiView>(std::move(calls));
  return view;
}

class MenuBuilderCommandsTest : public MenuBuilderTest {
protected:
  void OpenOn(std::int32_t version = 15) {
    Start(version);
    Open();
    ASSERT_TRUE(Loaded());
  }
  static codejock::CommandBars& Bars() { return Window().CommandBars; }
  static void Run(std::int32_t id) { Window().CommandBars_Execute(id); }
  static bool Checked(std::int32_t id) { return Bars().Action(id)->Checked(); }
  // The tree's row of the entry with the caption, focused and alone
  // selected.
  static void FocusTree(const std::string& sItem) {
    for (const codejock::ReportRowPtr& row : Tree().Rows()) {
      if (row->Record() && ItemText(row->Record()) == sItem) {
        Tree().SelectOnly(row);
        Tree().FocusedRow(row);
        MB().glHasFocus = 0;
        return;
      }
    }
    FAIL() << "no row " << sItem;
  }
  static std::int32_t TypeOf(const codejock::ReportRecordPtr& record) {
    return mPanes::NumberOf(*record->Item(mReport::kColType));
  }
  static codejock::ReportControl& Clip() { return frmClipboard::Instance().Clipboard; }
};

// --- The command set -----------------------------------------------------------------

// Every command of the window is defined once with its caption and
// category; the texts the user reads in menus and the status bar.
TEST_F(MenuBuilderCommandsTest, TheCommandSetHoldsEveryCommandWithItsTexts) {
  OpenOn();
  EXPECT_EQ(Bars().ActionCount(), 151);
  const struct {
    std::int32_t id;
    const char* caption;
    const char* category;
    const char* description;
  } cases[] = {
      {57604, "Save &As...", "File", ""},
      {1213, "Add to Paste and Exit", "Tools", ""},
      {1030, "&Insert Category Tag", "Edit", "Insert a new Cagtegory Tag below the selected location"},
      {1095, "Add Child Custom Search", "Edit", "Add a new Child Custom Search below the selected location"},
      {1073, "&Resequence Sort Index", "Fields", "Generate a new consecutive numbered sequence for the sort index"},
      {1074, "Clear Sort &Index", "Fields", "Reset every item in the sort index to '1'"},
      {1196, "Office 2013 Dark Gray", "CommandBar", ""},
      {1069, "VisualStudio 2005", "DockingPane", ""},
      {1112, "Windows Default Size", "Fonts", ""},
      {1170, "&Standard", "Toolbars", ""},
      {1032, "Popup", "", ""},
      {57664, "&About Quillory", "Help", ""},
  };
  for (const auto& c : cases) {
    const codejock::CommandBarActionPtr action = Bars().Action(c.id);
    ASSERT_TRUE(action) << c.id;
    EXPECT_EQ(action->Caption(), c.caption) << c.id;
    EXPECT_EQ(action->Category(), c.category) << c.id;
    if (*c.description) {
      EXPECT_EQ(action->DescriptionText(), c.description) << c.id;
    }
  }
  EXPECT_EQ(Bars().Action(57603)->TooltipText(), "Save Menu File");
  EXPECT_EQ(Bars().Action(1142)->TooltipText(), "Sort All Ascending");
}

// Each key runs its command and the menus show its key beside it.
TEST_F(MenuBuilderCommandsTest, TheKeysAreBoundToTheirCommands) {
  OpenOn();
  constexpr std::int32_t S = 4, C = 8;
  const struct {
    std::int32_t flags;
    std::int32_t key;
    std::int32_t id;
    const char* text;
  } keys[] = {
      {C, 'C', 57634, "Ctrl+C"},
      {C, 'X', 57635, "Ctrl+X"},
      {C, 'V', 1071, "Ctrl+V"},
      {C, platform::VK_SPACE, 57637, "Ctrl+Space"},
      {S, platform::VK_SPACE, 1086, "Shift+Space"},
      {0, platform::VK_RETURN, 1039, "Enter"},
      {C, platform::VK_RETURN, 1030, "Ctrl+Enter"},
      {C | S, platform::VK_RETURN, 1029, "Ctrl+Shift+Enter"},
      {C, platform::VK_DELETE, 1033, "Ctrl+Del"},
      {S, platform::VK_DELETE, 1089, "Shift+Del"},
      {C, 'S', 57603, "Ctrl+S"},
      {C, 'J', 1040, "Ctrl+J"},
      {C, 'E', 1213, "Ctrl+E"},
      {C, 'R', 1212, "Ctrl+R"},
      {C, 'A', 1167, "Ctrl+A"},
      {C, 'M', 1024, "Ctrl+M"},
      {C, 'I', 1025, "Ctrl+I"},
      {C, 'B', 1031, "Ctrl+B"},
      {C, 'F', 1078, "Ctrl+F"},
      {C, 'G', 1159, "Ctrl+G"},
  };
  EXPECT_EQ(Bars().KeyBindings().size(), std::size(keys));
  for (const auto& k : keys) {
    EXPECT_EQ(Bars().BoundCommand(k.key, k.flags), k.id) << k.text;
    EXPECT_EQ(Bars().Action(k.id)->ShortcutText(), k.text) << k.id;
  }
}

// The menu bar, the toolbar with its Paste split button and the context
// menus hold their commands in order.
TEST_F(MenuBuilderCommandsTest, TheBarsHoldTheirCommands) {
  OpenOn();
  ASSERT_GE(Bars().Count(), 2);
  EXPECT_EQ(Bars().Bar(1).Title, "Menu Bar");
  EXPECT_EQ(Bars().Bar(2).Title, "Standard");
  EXPECT_THAT(Bars().PopupControls(cmd::ID_CLIPBOARD_POPUP), ElementsAre(1086, 1033, 1089));
  EXPECT_THAT(Bars().PopupControls(cmd::ID_FIELDS_POPUP), ElementsAre(1140, 1141, 1073, 1074, 1131, 1144, 1129));
  EXPECT_THAT(Bars().PopupControls(cmd::ID_TOOLBARS), ElementsAre(1170, 35001));
  EXPECT_THAT(Bars().SplitPopupControls(2, 1071), ElementsAre(1071, 57637, 1086));
  EXPECT_TRUE(Bars().SplitPopupControls(1, 1071).empty()) << "Insert Before of the Edit menu is a plain entry";
  for (const std::int32_t id : {1142, 1185, 1089, 1155}) {
    EXPECT_EQ(Bars().BarOf(id), 1) << id << " is in the Tools menu";
  }
  EXPECT_EQ(Bars().BarOf(1094), 1);
  EXPECT_EQ(Bars().Bar(2).Controls.back(), 1034);
}

// Each menu, context menu and the toolbar begin their groups where the
// design puts a separator; the row context menu shown keeps them.
TEST_F(MenuBuilderCommandsTest, TheBarsAndMenusBeginTheirGroupsAtTheirSeparators) {
  OpenOn();
  const auto groups = [](const codejock::CommandBar& bar) {
    std::vector<std::int32_t> ids;
    for (std::size_t i = 0; i < bar.Controls.size(); ++i)
      if (bar.SeparatorBefore(i)) ids.push_back(bar.Controls[i]);
    return ids;
  };
  const struct {
    std::int32_t popup;  // 0: the toolbar
    std::vector<std::int32_t> groups;
  } cases[] = {
      {0, {57635, 1030, 1035, 1075, 1094, 1167, 1024, 1031, 1142, 1034}},
      {Bars().Bar(1).Controls[0], {1213}},
      {Bars().Bar(1).Controls[1], {1039, 1030, 1035, 1075, 1094, 1033}},
      {cmd::ID_VIEW, {1031, 1078, 1131, 1046, 1169, 59393}},
      {cmd::ID_TOOLS, {1185, 1077, 1212, 1152, 1089}},
      {cmd::ID_FIELDS_COLUMNS, {1137}},
      {cmd::ID_OPTIONS_DOCKINGPANE, {1060, 1145}},
      {cmd::ID_FONT_SIZE, {1112}},
      {cmd::ID_POPUP, {1039, 1030, 1035, 1075, 1033}},
      {cmd::ID_FIELDS_POPUP, {1073, 1131}},
      {cmd::ID_CLIPBOARD_POPUP, {1033}},
      {cmd::ID_TOOLS_WARNING_MESSAGES, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.popup);
    const codejock::CommandBar* bar = c.popup == 0 ? &Bars().Bar(2) : Bars().PopupBar(c.popup);
    ASSERT_TRUE(bar);
    EXPECT_EQ(groups(*bar), c.groups);
  }
  Window().Report_RowRClick(Tree().Row(0), nullptr);
  ASSERT_FALSE(Bars().ShownPopups().empty());
  EXPECT_EQ(groups(*Bars().ShownPopups().back()), (std::vector<std::int32_t>{1039, 1030, 1035, 1075, 1033}));
}

// --- New entries -----------------------------------------------------------------------

// The eight insert and add-child commands make an entry of their type in the
// tree when it has the focus: after the focused entry, or as its first
// child; the search type follows the search engine.
TEST_F(MenuBuilderCommandsTest, NewEntriesInTheTreeTakeTheirTypeAndPlace) {
  const struct {
    std::int32_t id;
    std::int32_t engine;
    std::int32_t type;
    bool child;
  } cases[] = {
      {1030, 0, 1, false}, {1029, 0, 1, true},   {1035, 0, 2, false}, {1037, 0, 2, true},
      {1075, 0, 3, false}, {1076, 0, 3, true},   {1094, 0, 4, false}, {1094, 4, 4, false},
      {1094, 8, 5, false}, {1094, 16, 6, false}, {1095, 8, 5, true},  {1095, 16, 6, true},
  };
  OpenOn();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " engine " << c.engine);
    G().gSearchEngineType = c.engine;
    FocusTree("Blue");
    const codejock::ReportRecordPtr blue = Root()->Childs().Record(1);
    const std::int32_t before = Root()->Childs().Count();
    const std::int32_t childrenBefore = blue->Childs().Count();
    Run(c.id);
    if (Tree().EditedItem()) Tree().EditItem(nullptr, nullptr);
    if (c.child) {
      ASSERT_EQ(blue->Childs().Count(), childrenBefore + 1);
      EXPECT_EQ(TypeOf(blue->Childs().Record(0)), c.type);
    } else {
      ASSERT_EQ(Root()->Childs().Count(), before + 1);
      EXPECT_EQ(TypeOf(Root()->Childs().Record(2)), c.type);
      Root()->Childs().RemoveAt(2);
    }
    blue->Childs().DeleteAll();
    Tree().Populate();
    EXPECT_TRUE(SaveEnabled());
  }
}

// With the Clipboard pane focused the same command makes a Clipboard row
// and leaves the tree alone; an unknown focus makes nothing.
TEST_F(MenuBuilderCommandsTest, NewEntriesFollowTheFocusOnly) {
  OpenOn();
  Run(cmd::ID_VIEW_CLIPBOARD);
  const std::string tree = TreeText();
  MB().glHasFocus = 2;
  Run(1035);
  if (Clip().EditedItem()) Clip().EditItem(nullptr, nullptr);
  ASSERT_EQ(Clip().Records().Count(), 1);
  EXPECT_EQ(TypeOf(Clip().Records().Record(0)), 2);
  EXPECT_EQ(TreeText(), tree);
  MB().glHasFocus = 7;
  Run(1030);
  EXPECT_EQ(Clip().Records().Count(), 1);
  EXPECT_EQ(TreeText(), tree);
}

// --- Views and options -------------------------------------------------------------------

// A view command in its own view does nothing; in the other it switches,
// storing the layout of the view left, and gives the tree the focus.
TEST_F(MenuBuilderCommandsTest, AViewCommandSwitchesOnlyFromTheOtherView) {
  OpenOn();
  ASSERT_EQ(MB().glView, 1);
  MB().glHasFocus = 2;
  Run(cmd::ID_VIEW_EXPLORER_VIEW);
  EXPECT_EQ(MB().glView, 1);
  EXPECT_EQ(MB().glHasFocus, 2) << "the focus stays";
  Run(cmd::ID_VIEW_REPORT_VIEW);
  EXPECT_EQ(MB().glView, 0);
  EXPECT_EQ(MB().glHasFocus, 0);
  Run(cmd::ID_VIEW_EXPLORER_VIEW);
  EXPECT_EQ(MB().glView, 1);
}

// Folder Icon and Group Icon: at most one is ticked, both may be clear.
TEST_F(MenuBuilderCommandsTest, FolderAndGroupIconExcludeEachOther) {
  OpenOn();
  Bars().Action(1078)->Checked(false);
  Bars().Action(1159)->Checked(true);
  const struct {
    std::int32_t id;
    bool folder;
    bool group;
  } steps[] = {{1078, true, false}, {1078, false, false}, {1159, false, true}, {1078, true, false}};
  for (const auto& s : steps) {
    Run(s.id);
    EXPECT_EQ(Checked(1078), s.folder) << s.id;
    EXPECT_EQ(Checked(1159), s.group) << s.id;
  }
}

// The option commands flip their own check mark; the toolbar and the
// status bar follow theirs.
TEST_F(MenuBuilderCommandsTest, OptionCommandsFlipTheirCheckMarks) {
  OpenOn();
  for (const std::int32_t id : {1145, 1156, 1157, 1158, 1086}) {
    const bool before = Checked(id);
    Run(id);
    EXPECT_NE(Checked(id), before) << id;
    Run(id);
    EXPECT_EQ(Checked(id), before) << id;
  }
  Run(cmd::ID_TOOLBARS_STANDARD);
  EXPECT_FALSE(Bars().Bar(2).Visible);
  EXPECT_FALSE(Checked(cmd::ID_TOOLBARS_STANDARD));
  const bool status = Bars().GetStatusBar().Visible();
  Run(cmd::ID_VIEW_STATUS_BAR);
  EXPECT_NE(Bars().GetStatusBar().Visible(), status);
  EXPECT_EQ(Checked(cmd::ID_VIEW_STATUS_BAR), Bars().GetStatusBar().Visible());
}

// Each theme and font entry stores its id in its group's choice and has the
// theme manager apply that popup.
TEST_F(MenuBuilderCommandsTest, ThemeEntriesStoreTheChoiceAndApplyTheirPopup) {
  OpenOn();
  std::vector<std::pair<std::string, std::int32_t>> applied;
  RegisterSettingsCalls().updateMBThemes = [&](const std::string& s, std::int32_t p) { applied.emplace_back(s, p); };
  const struct {
    std::int32_t id;
    std::int32_t popup;
    std::int32_t MenuBuilderState::*global;
  } cases[] = {
      {1053, 1046, &MenuBuilderState::glCommandBarTheme}, {1101, 1046, &MenuBuilderState::glCommandBarTheme},
      {1193, 1045, &MenuBuilderState::glColumnTheme},     {1069, 1059, &MenuBuilderState::glDockTheme},
      {1192, 1120, &MenuBuilderState::glScrollBarTheme},  {1105, 1102, &MenuBuilderState::glFontName},
      {1109, 1103, &MenuBuilderState::glFontSize},
  };
  for (const auto& c : cases) {
    applied.clear();
    Run(c.id);
    EXPECT_EQ(MB().*c.global, c.id);
    EXPECT_THAT(applied, ElementsAre(std::pair<std::string, std::int32_t>{"frmReport.CommandBars_Execute", c.popup}))
        << c.id;
  }
  applied.clear();
  const std::int32_t dock = MB().glDockTheme;
  Run(1145);
  EXPECT_EQ(MB().glDockTheme, dock) << "Highlight Active Caption is no theme choice";
  EXPECT_THAT(applied, ElementsAre(std::pair<std::string, std::int32_t>{"frmReport.CommandBars_Execute", 1059}));
}

// --- Popups opening -------------------------------------------------------------------------

// The Columns popup shows the columns of the grid the focus and the view
// name; the Toolbars popup the toolbar's visibility.
TEST_F(MenuBuilderCommandsTest, OpeningPopupsRefreshesTheirCheckMarks) {
  OpenOn();
  ASSERT_EQ(MB().glView, 1);
  MB().glHasFocus = 0;
  frmEditor::Instance().Editor.Columns().Find(mReport::kColCriteria)->Visible(false);
  Tree().Columns().Find(mReport::kColCriteria)->Visible(true);
  Bars().Action(1133)->Checked(true);
  Bars().UserHighlight(cmd::ID_FIELDS_COLUMNS);
  EXPECT_FALSE(Checked(1133)) << "the tree in the Item Editor View shows the Editor's columns";
  Bars().ShowBar(2, false);
  Bars().Action(1170)->Checked(true);
  Bars().UserHighlight(cmd::ID_TOOLBARS);
  EXPECT_FALSE(Checked(1170));
  Bars().UserHighlight(0);
  EXPECT_EQ(Log(), "");
}

// --- Sorting, the Clipboard commands, Enter -------------------------------------------------

// Sort All sorts the whole tree by Sort and Item, whatever header was
// right-clicked before, and counts as a change.
TEST_F(MenuBuilderCommandsTest, SortAllSortsTheWholeTreeByItem) {
  OpenOn();
  AddEntry("Amber");
  MB().glSortColumn = mReport::kColCriteria;
  MB().glHasFocus = 2;
  Run(cmd::ID_TOOLS_SORT_DESCENDING);
  EXPECT_EQ(MB().glSortColumn, mReport::kColItem);
  EXPECT_EQ(MB().glHasFocus, 0);
  EXPECT_EQ(TreeText(), "Blue Work[Red] Amber") << "Sort descending (2, 1, 1), then Item descending";
  EXPECT_TRUE(SaveEnabled());
  EXPECT_TRUE(Tree().Columns().SortOrder().All().empty());
  EXPECT_EQ(Log(), "");
}

// A sort by Caption sorts by Item and leaves glSortColumn at Item.
TEST_F(MenuBuilderCommandsTest, ASortByCaptionSortsByItem) {
  OpenOn();
  MB().glSortColumn = mReport::kColCaption;
  MB().glHasFocus = 0;
  Window().SortReport(true);
  EXPECT_EQ(MB().glSortColumn, mReport::kColItem);
  EXPECT_EQ(TreeText(), "Work[Red] Blue");
}

// Empty Clipboard removes every row but is no change of the menu; deleting
// with nothing selected changes nothing.
TEST_F(MenuBuilderCommandsTest, ClipboardCommandsEmptyAndDeleteOnlyTheClipboard) {
  OpenOn();
  Run(cmd::ID_VIEW_CLIPBOARD);
  MB().glHasFocus = 2;
  Run(1030);
  if (Clip().EditedItem()) Clip().EditItem(nullptr, nullptr);
  ASSERT_EQ(Clip().Records().Count(), 1);
  MB().gbChanges = false;
  Bars().Action(ID_FILE_SAVE)->Enabled(false);
  const std::string tree = TreeText();
  Clip().SelectOnly(nullptr);
  Run(1033);
  EXPECT_EQ(Clip().Records().Count(), 1);
  EXPECT_FALSE(SaveEnabled());
  Run(1089);
  EXPECT_EQ(Clip().Records().Count(), 0);
  EXPECT_FALSE(SaveEnabled());
  EXPECT_EQ(TreeText(), tree);
}

// Show Clipboard opens and closes the pane with its check mark, also after
// the pane's own close button closed it; closing the focused pane gives the
// tree the focus.
TEST_F(MenuBuilderCommandsTest, ShowClipboardFollowsThePane) {
  OpenOn();
  frmReport& w = Window();
  const auto pane = [&] { return w.DockingPaneManager.FindPane(kClipboardPaneId); };
  ASSERT_TRUE(pane()->Hidden());
  Run(cmd::ID_VIEW_CLIPBOARD);
  EXPECT_FALSE(pane()->Hidden());
  EXPECT_TRUE(Checked(cmd::ID_VIEW_CLIPBOARD));
  w.DockingPaneManager.UserClose(kClipboardPaneId);
  EXPECT_TRUE(pane()->Hidden());
  EXPECT_FALSE(Checked(cmd::ID_VIEW_CLIPBOARD));
  Run(cmd::ID_VIEW_CLIPBOARD);
  EXPECT_FALSE(pane()->Hidden());
  MB().glHasFocus = 2;
  Run(cmd::ID_VIEW_CLIPBOARD);
  EXPECT_TRUE(pane()->Hidden());
  EXPECT_FALSE(Checked(cmd::ID_VIEW_CLIPBOARD));
  EXPECT_EQ(MB().glHasFocus, 0);
}

// Delete Row(s) with the Clipboard pane focused deletes its selected rows
// only, never the tree's, and counts as a change.
TEST_F(MenuBuilderCommandsTest, DeleteInTheClipboardNeverTouchesTheTree) {
  OpenOn();
  Run(cmd::ID_VIEW_CLIPBOARD);
  if (Tree().EditedItem()) Tree().EditItem(nullptr, nullptr);
  FocusTree("Blue");
  Run(cmd::ID_EDIT_COPY);
  ASSERT_EQ(Clip().Records().Count(), 1);
  MB().gbChanges = false;
  Bars().Action(ID_FILE_SAVE)->Enabled(false);
  MB().glHasFocus = 2;
  Clip().SelectOnly(Clip().Row(0));
  Run(cmd::ID_EDIT_DELETE_SELECTION);
  EXPECT_EQ(Clip().Records().Count(), 0);
  EXPECT_EQ(TreeText(), "Work[Red] Blue");
  EXPECT_TRUE(SaveEnabled());
}

// Enter: nothing with the root alone or in an empty pane; with the root
// focused the edit starts on the first entry; a second Enter ends it.
TEST_F(MenuBuilderCommandsTest, EnterStartsAndEndsTheEdit) {
  OpenOn();
  Run(cmd::ID_VIEW_REPORT_VIEW);
  MB().glHasFocus = 0;
  if (Tree().EditedItem()) Tree().EditItem(nullptr, nullptr);
  FocusTree(ItemText(Root()));
  Tree().FocusedColumn(Tree().Columns().Find(mReport::kColLevel));
  Run(1039);
  ASSERT_TRUE(Tree().EditedItem());
  EXPECT_EQ(Tree().EditedRow()->Index(), 1);
  EXPECT_NE(Tree().EditedColumn()->ItemIndex(), mReport::kColLevel);
  Run(1039);
  EXPECT_FALSE(Tree().EditedItem());
  EXPECT_FALSE(Tree().FocusedColumn());

  Run(cmd::ID_VIEW_CLIPBOARD);
  MB().glHasFocus = 2;
  ASSERT_EQ(Clip().Records().Count(), 0);
  Run(1039);
  EXPECT_FALSE(Clip().EditedItem());
  EXPECT_EQ(Log(), "") << "Enter in an empty pane does nothing";

  MB().glHasFocus = 0;
  Root()->Childs().DeleteAll();
  Tree().Populate();
  Run(1039);
  EXPECT_FALSE(Tree().EditedItem());
}

// Item Editor View: Enter in the tree edits the entry in the Editor pane, in
// the Editor's column of the tree's focused column when the Editor shows it
// (the tree's Item column is hidden there: the first visible one instead);
// Enter again ends that edit and gives the tree the focus back.
TEST_F(MenuBuilderCommandsTest, EnterInTheItemEditorViewEditsInTheEditor) {
  OpenOn();
  ASSERT_EQ(MB().glView, 1);
  if (Tree().EditedItem()) Tree().EditItem(nullptr, nullptr);
  FocusTree("Blue");
  mEditor::LoadEditor();
  codejock::ReportControl& editor = frmEditor::Instance().Editor;
  ASSERT_FALSE(editor.Columns().Find(mReport::kColItem)->Visible());
  Tree().FocusedColumn(Tree().Columns().Find(mReport::kColItem));
  Run(1039);
  EXPECT_EQ(MB().glHasFocus, 1);
  ASSERT_TRUE(editor.EditedItem());
  EXPECT_EQ(editor.EditedRow()->Index(), 1) << "the shown entry's row";
  EXPECT_TRUE(editor.EditedColumn()->Visible());
  EXPECT_NE(editor.EditedColumn()->ItemIndex(), mReport::kColLevel);
  Run(1039);
  EXPECT_FALSE(editor.EditedItem());
  EXPECT_EQ(MB().glHasFocus, 0);
}

// Copy, Cut and Delete act on the selected rows of the grid with the focus:
// Copy and Cut fill the Clipboard pane, Cut and Delete take the entry out of
// the tree.
TEST_F(MenuBuilderCommandsTest, TheEditCommandsWorkOnTheTreesSelection) {
  OpenOn();
  Run(cmd::ID_VIEW_CLIPBOARD);
  if (Tree().EditedItem()) Tree().EditItem(nullptr, nullptr);
  FocusTree("Blue");
  Run(cmd::ID_EDIT_COPY);
  ASSERT_EQ(Clip().Records().Count(), 1);
  EXPECT_EQ(ItemText(Clip().Records().Record(0)), "Blue");
  EXPECT_EQ(TreeText(), "Work[Red] Blue");
  FocusTree("Work");
  Run(cmd::ID_EDIT_CUT);
  EXPECT_EQ(TreeText(), "Blue");
  EXPECT_EQ(ItemText(Clip().Records().Record(0)), "Work");
  EXPECT_TRUE(SaveEnabled());
  FocusTree("Blue");
  Run(cmd::ID_EDIT_DELETE_SELECTION);
  EXPECT_EQ(TreeText(), "");
  EXPECT_EQ(Log(), "");
}

// --- Save As ---------------------------------------------------------------------------------

// Save As writes the tree as edited under the chosen name; the window then
// edits that file. With unsaved changes the menus keep their file and Save
// stays enabled (the next Save moves them to the chosen file); without, the
// chosen file becomes the menus' file.
TEST_F(MenuBuilderCommandsTest, SaveAsWritesTheEditedTreeUnderTheNewName) {
  for (const bool changes : {false, true}) {
    SCOPED_TRACE(changes ? "with changes" : "without changes");
    OpenOn();
    if (changes) AddEntry("Green");
    const fs::path chosen = AppFolder() / "Menus" / (changes ? "Changed.xml" : "Same.xml");
    DialogWill("when file \"Save Menus File As\" choose \"" + chosen.string() + "\"");
    Run(cmd::ID_FILE_SAVE_AS);
    EXPECT_EQ(DialogScriptLeft(), "");
    ASSERT_TRUE(fs::exists(chosen));
    EXPECT_THAT(SavedCaptions(chosen), HasSubstr("&Work All Work Red &1 Menu Builder... Blue"));
    EXPECT_EQ(SavedCaptions(chosen).find("Green") != std::string::npos, changes);
    EXPECT_EQ(Window().MenusFileName(), chosen.string());
    const codejock::StatusBarPane* filePane = Window().CommandBars.GetStatusBar().FindPane(300);
    ASSERT_NE(filePane, nullptr);
    EXPECT_EQ(filePane->Text, chosen.filename().string()) << "the file-name pane shows the name without its folder";
    EXPECT_TRUE(filePane->Visible);
    EXPECT_THAT(SavedCaptions(MenusFile()), Not(HasSubstr("Green"))) << "the menus file is not written";
    EXPECT_EQ(SaveEnabled(), changes);
    const std::string menus = changes ? MenusFile().string() : chosen.string();
    EXPECT_EQ(G().gsMenusFileName, menus);
    EXPECT_EQ(mReport::CurrentComboBarMenusFileName(), menus);
    EXPECT_EQ(Log(), "");
    if (changes) {
      // The next Save writes the chosen file and the menus move to it.
      AddEntry("Teal");
      Run(cmd::ID_FILE_SAVE);
      EXPECT_THAT(SavedCaptions(chosen), HasSubstr("Teal"));
      EXPECT_EQ(G().gsMenusFileName, chosen.string());
      EXPECT_FALSE(SaveEnabled());
    }
    Window().Unload();
    if (frmReport::Instance().IsLoaded()) FAIL() << "the window stays";
  }
}

// Cancel writes nothing and changes nothing, silently.
TEST_F(MenuBuilderCommandsTest, ACancelledSaveAsChangesNothing) {
  OpenOn();
  AddEntry("Green");
  DialogWill("when file \"Save Menus File As\" cancel");
  Run(cmd::ID_FILE_SAVE_AS);
  EXPECT_EQ(Window().MenusFileName(), MenusFile().string());
  EXPECT_EQ(G().gsMenusFileName, MenusFile().string());
  EXPECT_TRUE(SaveEnabled());
  EXPECT_EQ(Log(), "");
  EXPECT_THAT(Captions(), Not(::testing::Contains("Quillory Error")));
}

// A file that cannot be written fails visibly; no other name is tried and
// no name is taken.
TEST_F(MenuBuilderCommandsTest, ASaveAsThatCannotWriteFailsAndKeepsTheNames) {
  OpenOn();
  AddEntry("Green");
  const fs::path chosen = AppFolder() / "Menus" / "Broken.xml";
  P().machine().files().FailWrites(chosen, std::errc::io_error);
  DialogWill("when file \"Save Menus File As\" choose \"" + chosen.string() + "\"");
  Run(cmd::ID_FILE_SAVE_AS);
  P().machine().files().HealWrites();
  EXPECT_FALSE(fs::exists(AppFolder() / "Menus" / "New Menus.xml")) << "no other name is tried";
  EXPECT_EQ(Window().MenusFileName(), MenusFile().string());
  EXPECT_EQ(G().gsMenusFileName, MenusFile().string());
  EXPECT_EQ(mReport::CurrentComboBarMenusFileName(), MenusFile().string());
  EXPECT_TRUE(SaveEnabled());
  EXPECT_THAT(Log(), HasSubstr("frmReport.CommandBars_Execute(Control="));
  EXPECT_THAT(Captions(), ::testing::Contains("Quillory Error")) << "the user sees the failure";
}

// --- Help, about, ids without a case -----------------------------------------------------------

// Help that cannot open its file is recorded, not shown; the about box
// opens through the settings windows' hook; ids without a case do nothing.
TEST_F(MenuBuilderCommandsTest, HelpAboutAndIdsWithoutACase) {
  OpenOn();
  Run(cmd::ID_HELP_HELP);
  EXPECT_THAT(Log(), HasSubstr("Error opening Help file"));
  EXPECT_THAT(Captions(), Not(::testing::Contains("Quillory Error")));
  int abouts = 0;
  RegisterSettingsCalls().showAbout = [&] { ++abouts; };
  Run(cmd::ID_APP_ABOUT);
  EXPECT_EQ(abouts, 1);
  const std::string log = Log();
  const std::string tree = TreeText();
  for (const std::int32_t id : {1038, 1147, 1020, 1043}) Run(id);
  EXPECT_EQ(Log(), log);
  EXPECT_EQ(TreeText(), tree);
}

// --- The client area ----------------------------------------------------------------------------

// The tree fills the area the bars leave free beside its scroll bar; from
// Outlook 2013 on the scroll bar is hidden first.
TEST_F(MenuBuilderCommandsTest, TheTreeFillsTheFreeArea) {
  OpenOn(15);
  frmReport& w = Window();
  w.CommandBars_Resize(0, 48, 500, 378);
  const double tx = machine->windows().TwipsPerPixelX();
  const double ty = machine->windows().TwipsPerPixelY();
  EXPECT_NEAR(w.Report.Top(), 48 * ty, 1);
  EXPECT_NEAR(w.Report.Width() + w.ScrollBarVert.Width(), 500 * tx, 1);
  EXPECT_NEAR(w.Report.Height(), 331 * ty, 1);
  EXPECT_NEAR(w.ScrollBarVert.Left(), w.Report.Width(), 1);
  EXPECT_FALSE(w.ScrollBarVert.Visible());

  // A new size of the window lays the bars out again: the menu bar and the
  // toolbar above the tree, the status bar below it.
  w.Width(w.Width() + 1500);
  EXPECT_NEAR(w.Report.Top(), (22 + 26) * ty, 1);
  EXPECT_NEAR(w.Report.Width() + w.ScrollBarVert.Width(), w.ScaleWidth(), tx);
}

}  // namespace
}  // namespace qy::test
