// The Menu Builder window's life: its first open without settings on each
// Outlook version, the opening tick that loads the tree at the entry it was
// opened from, the settings its unload stores by window state, the failed
// and the hidden load, and the mActions entry points around it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "builder/frmClipboard.h"
#include "builder/frmEditor.h"
#include "builder/frmFields.h"
#include "builder/frmMBCaption.h"
#include "builder/frmReport.h"
#include "core/mSettings.h"
#include "platform/codejock/DockingPane.h"
#include "platform/win/Windows.h"
#include "tests/builder/MenuBuilderFixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

constexpr const char* kSection = "Menu Builder";

class MenuBuilderVersionTest : public MenuBuilderTest, public ::testing::WithParamInterface<std::int32_t> {};

// First open without any stored settings: half the screen, the Item Editor
// View, the option commands from their defaults, both panes made closed,
// Jump to Menu disabled (no toolbar menu opened the window) and shown only
// before Outlook 2010, with the custom-filter entries; the wording of the
// master-category commands by version.
TEST_P(MenuBuilderVersionTest, AFirstOpenTakesTheDefaults) {
  const std::int32_t version = GetParam();
  Start(version);
  Open();
  ASSERT_TRUE(Loaded());
  frmReport& w = Window();
  const double screenWidth = machine->windows().GetSystemMetrics(platform::SM_CXSCREEN) * w.TwipsPerPixelX();
  EXPECT_NEAR(w.Width(), screenWidth / 2, 1.0);
  EXPECT_EQ(MB().glView, 1);
  const struct {
    std::int32_t id;
    bool checked;
  } options[] = {{ID_OPTIONS_HIGHLIGHT_ACTIVE_CAPTION, false},
                 {ID_OPTIONS_FOLDER_ICON, false},
                 {ID_OPTIONS_GROUP_ICON, true},
                 {ID_CLIPBOARD_INCLUDE_CHILDREN, true},
                 {ID_TOOLS_WARN_COPY_TO, true},
                 {ID_TOOLS_WARN_COPY_FROM, true},
                 {ID_TOOLS_WARN_ERASE, true},
                 {ID_VIEW_STATUS_BAR, true}};
  for (const auto& o : options) EXPECT_EQ(w.CommandBars.Action(o.id)->Checked(), o.checked) << o.id;
  for (const std::int32_t pane : {kEditorPaneId, kClipboardPaneId}) {
    ASSERT_TRUE(w.DockingPaneManager.FindPane(pane)) << pane;
  }
  EXPECT_TRUE(w.DockingPaneManager.FindPane(kClipboardPaneId)->Hidden());
  const codejock::CommandBarActionPtr jump = w.CommandBars.Action(ID_FILE_JUMP_TO_MENU);
  EXPECT_FALSE(jump->Enabled());
  EXPECT_EQ(jump->TooltipText(), "Jump to Menu is Disabled");
  for (const std::int32_t id : {ID_FILE_JUMP_TO_MENU, ID_INSERT_CUSTOM_FILTER, ID_ADD_CHILD_CUSTOM_FILTER})
    EXPECT_EQ(w.CommandBars.Action(id)->Visible(), version < 14) << id;
  EXPECT_EQ(w.CommandBars.Action(ID_TOOLS_ERASE_MASTER_CATEGORIES)->Caption(),
            version == 11 ? "Erase Outlook Categories List" : "Purge Outlook Categories List");
  EXPECT_EQ(w.CommandBars.Action(ID_TOOLS_WARN_ERASE)->Caption(),
            version == 11 ? "Warn Before Erase" : "Warn Before Purge");
  EXPECT_FALSE(SaveEnabled());
}

// The command icons follow the Outlook version: the category-tag commands
// have images of their own on 2007, 2010 and 2013; the column sorts share
// the whole-tree sorts' images.
TEST_P(MenuBuilderVersionTest, TheCommandIconsFollowTheVersion) {
  const std::int32_t version = GetParam();
  Start(version);
  Open();
  const codejock::CommandBars& bars = Window().CommandBars;
  const std::int32_t column = version == 11 ? 0 : version == 12 ? 1 : version == 14 ? 2 : 3;
  const struct {
    std::int32_t id;
    std::int32_t icon[4];
  } cases[] = {{1030, {1030, 1098, 1182, 1190}},
               {1029, {1029, 1099, 1183, 1191}},
               {1140, {1142, 1142, 1142, 1221}},
               {1071, {57637, 57637, 57637, 1206}},
               {57603, {57603, 57603, 57603, 1200}}};
  for (const auto& c : cases) EXPECT_EQ(bars.Action(c.id)->IconId(), c.icon[column]) << c.id;
  EXPECT_EQ(bars.IconSize(), 16) << "96 dots per inch";
}

INSTANTIATE_TEST_SUITE_P(Versions, MenuBuilderVersionTest, ::testing::Values(11, 12, 14, 15));

// The opening tick shows the window and loads the tree; until then the
// grid shows that the file is loading. The menu that holds the entry the
// window was opened at is the focused row.
TEST_F(MenuBuilderTest, TheOpeningTickLoadsTheTreeAtTheEntry) {
  Start(15);
  G().gsActionNode = "Node.1.1";
  mActions::ShowReport({});
  EXPECT_FALSE(MB().gbReportLoaded);
  for (codejock::ReportControl* grid : {&Tree(), &frmEditor::Instance().Editor}) {
    EXPECT_EQ(grid->PaintManager().NoItemsText, "Loading Menus.xml...") << grid->Tag();
    EXPECT_EQ(grid->Records().Count(), 0) << grid->Tag();
  }
  machine->windows().Advance(20);
  EXPECT_TRUE(MB().gbReportLoaded);
  EXPECT_TRUE(machine->windows().IsWindowVisible(Window().hWnd()));
  EXPECT_EQ(TreeText(), "Work[Red] Blue");
  ASSERT_TRUE(Tree().FocusedRow());
  EXPECT_EQ(ItemText(Tree().FocusedRow()->Record()), "Work");
  EXPECT_FALSE(MB().gbChanges);
}

// The opening tick gives the focus back to the grid that had it last (the
// Editor pane when the user clicked into it while the tree was loading).
TEST_F(MenuBuilderTest, TheOpeningTickFocusesTheGridThatHadTheFocus) {
  const struct {
    std::int32_t lHasFocus;
    const char* focused;
  } cases[] = {{0, "tree"}, {1, "editor"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.focused);
    Start(15);
    G().gsActionNode = "Node.1.1";
    mActions::ShowReport({});
    MB().glHasFocus = c.lHasFocus;
    machine->windows().Advance(20);
    codejock::ReportControl& editor = frmEditor::Instance().Editor;
    const platform::HWND expected = c.lHasFocus == 0 ? Tree().hWnd() : editor.hWnd();
    EXPECT_EQ(machine->windows().GetFocus(), expected);
    EXPECT_EQ(MB().glHasFocus, c.lHasFocus);
    Window().Unload();
  }
}

// The unload stores the layouts, options and themes always, the view and
// the window state unless minimized, the size only in the normal state.
TEST_F(MenuBuilderTest, TheUnloadStoresWhatTheWindowStateAllows) {
  const struct {
    int state;
    const char* view;
    const char* windowState;
    bool size;
  } cases[] = {
      {forms::vbNormal, "0", "0", true}, {forms::vbMinimized, "1", "2", false}, {forms::vbMaximized, "0", "2", false}};
  Start(15);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    // What an earlier close stored.
    mSettings::SaveXMLSetting(kSection, "View", 1);
    mSettings::SaveXMLSetting(kSection, "WindowState", 2);
    mSettings::SaveXMLSetting(kSection, "Width", 4000);
    mSettings::SaveXMLSetting(kSection, "FolderIcon", false);
    Open();
    ASSERT_TRUE(Loaded());
    Window().CommandBars.Action(ID_OPTIONS_FOLDER_ICON)->Checked(true);
    MB().glView = 0;
    Window().WindowState(c.state);
    Window().Unload();
    EXPECT_EQ(Setting(kSection, "FolderIcon"), "True");
    EXPECT_EQ(Setting(kSection, "ThemeColumn"), "1148");
    EXPECT_EQ(Setting(kSection, "View"), c.view);
    EXPECT_EQ(Setting(kSection, "WindowState"), c.windowState);
    EXPECT_EQ(Setting(kSection, "Width") != "4000", c.size);
    EXPECT_FALSE(MB().gbReportLoaded);
  }
}

// The wizard's hidden load fills the tree at once, never shows the window,
// and its unload stores nothing.
TEST_F(MenuBuilderTest, AHiddenLoadFillsTheTreeAndStoresNothing) {
  Start(12);
  G().gsActionNode = "Node";
  G().gbReportWizardLoad = true;
  Window().Load();
  EXPECT_TRUE(MB().gbReportLoaded);
  EXPECT_TRUE(Window().KeepHidden());
  EXPECT_EQ(TreeText(), "Work[Red] Blue");
  machine->windows().Advance(200);
  EXPECT_FALSE(machine->windows().IsWindowVisible(Window().hWnd()));
  mSettings::SaveXMLSetting(kSection, "View", "(none)");
  Window().Unload();
  EXPECT_EQ(Setting(kSection, "View"), "(none)");
  EXPECT_FALSE(G().gbReportWizardLoad);
  EXPECT_FALSE(MB().gbReportLoaded);
}

// A load that fails leaves the window hidden, unloads it 100 ms later and
// never overwrites the stored settings.
TEST_F(MenuBuilderTest, AFailedLoadUnloadsTheWindowUnseen) {
  Start(15);
  mSettings::SaveXMLSetting(kSection, "View", "7");
  // A stored width that is no number fails the load (13, type mismatch).
  mSettings::SaveXMLSetting(kSection, "Width", "wide");
  G().gsActionNode = "Node";
  Window().Show(forms::vbModeless);
  EXPECT_TRUE(Window().KeepHidden());
  EXPECT_FALSE(machine->windows().IsWindowVisible(Window().hWnd()));
  machine->windows().Advance(150);
  EXPECT_FALSE(Loaded());
  EXPECT_EQ(Setting(kSection, "View"), "7");
  EXPECT_THAT(Log(), HasSubstr("frmReport.Form_Load"));
}

// Closing through the close box with unsaved changes asks; Cancel keeps
// the window open with its changes, No closes it without writing.
TEST_F(MenuBuilderTest, TheCloseBoxAsksAboutUnsavedChanges) {
  Start(15);
  Open();
  const std::string before = FileText();
  AddEntry("Green");
  DialogWill("when messagebox \"Save Menu?\" containing \"Save changes to the current menu?\" answer cancel");
  Window().UserClose();
  EXPECT_TRUE(Loaded());
  EXPECT_TRUE(MB().gbChanges);
  EXPECT_FALSE(MB().gbReportClosing) << "the close was given up";
  DialogWill("when messagebox \"Save Menu?\" containing \"Save changes to the current menu?\" answer no");
  Window().UserClose();
  EXPECT_FALSE(Loaded());
  EXPECT_EQ(FileText(), before);
  EXPECT_EQ(G().gsMenusFileName, MenusFile().string());
  EXPECT_EQ(DialogScriptLeft(), "");
}

// Opening the Menu Builder while a modal window refuses a modeless one:
// shown modal when it is not open, the "Menu Builder Load Error" warning
// when it is.
TEST_F(MenuBuilderTest, AModalWindowMakesTheMenuBuilderModalOrRefusesIt) {
  Start(15);
  Open();
  ASSERT_TRUE(MB().gbReportLoaded);
  // From inside a modal window (the caption dialog stands for a locked
  // item): the open Menu Builder cannot come up again.
  DialogWill("when messagebox \"Menu Builder Load Error\" containing \"cannot be opened from within a\" answer ok");
  user->When("Menu Builder Caption")
      .Do([&](forms::UserTarget&) {
        Window().Hide();
        mActions::ShowReport({});
      })
      .Press("Cancel");
  frmMBCaption::Instance().Show(forms::vbModal);
  EXPECT_EQ(DialogScriptLeft(), "");
}

// --- The tree's columns and the twin grid -----------------------------------------

// Every load builds the tree's columns again: a stored layout that shows the
// working columns is corrected, Item is the fixed tree column and Level
// cannot be edited; the Item Editor View opens with Item alone whatever the
// user left; the tree shows the window's icon set.
TEST_F(MenuBuilderTest, EveryLoadCorrectsTheStoredColumnsOfTheTree) {
  Start(15);
  Open();
  MB().glView = 0;
  for (const std::int32_t i : {mReport::kColAddress, mReport::kColSelected, mReport::kColLevel})
    Tree().Columns().Find(i)->Visible(true);
  Window().Unload();
  mSettings::SaveXMLSetting(kSection, "View", 0);
  Open();
  ASSERT_TRUE(Loaded());
  const codejock::ReportColumns& columns = Tree().Columns();
  EXPECT_TRUE(columns.Find(mReport::kColLevel)->Visible()) << "the user's own choice stays";
  for (const std::int32_t i : {mReport::kColAddress, mReport::kColSelected, mReport::kColExpanded}) {
    EXPECT_FALSE(columns.Find(i)->Visible()) << i;
    EXPECT_FALSE(columns.Find(i)->ShowInFieldChooser()) << i;
  }
  const codejock::ReportColumnPtr item = columns.Find(mReport::kColItem);
  EXPECT_TRUE(item->TreeColumn());
  EXPECT_FALSE(item->Editable());
  EXPECT_FALSE(item->ShowInFieldChooser());
  EXPECT_FALSE(columns.Find(mReport::kColLevel)->Editable());
  EXPECT_EQ(Tree().Icons(), &Window().ReportImages);
  EXPECT_GT(Window().ReportImages.IconCount(), 0);
  // The twin: hidden, the nine columns at their wide widths.
  EXPECT_FALSE(Window().ReportMask.Visible());
  ASSERT_EQ(Window().ReportMask.Columns().Count(), mReport::kMenuColumnCount);
  EXPECT_EQ(Window().ReportMask.Columns().Find(mReport::kColCaption)->Width(), 1000);
  EXPECT_EQ(Window().ReportMask.Columns().Find(mReport::kColSort)->Width(), 500);
  // The Item Editor View: Item alone.
  MB().glView = 1;
  mReport::SetView();
  for (const codejock::ReportColumnPtr& column : columns.All())
    EXPECT_EQ(column->Visible(), column->ItemIndex() == mReport::kColItem) << column->Caption();
}

// --- Columns shown and hidden by command, the Item column kept first ------------------

TEST_F(MenuBuilderTest, TheColumnCommandsActOnTheGridTheFocusAndTheViewName) {
  Start(15);
  Open();
  frmReport& w = Window();
  const codejock::CommandBarActionPtr caption = w.CommandBars.Action(1132);
  ASSERT_TRUE(caption);
  frmEditor& editor = frmEditor::Instance();
  editor.Editor.Columns().Find(mReport::kColCaption)->Visible(true);
  // The Menu Editor View with the tree focused: the tree's column.
  MB().glView = 0;
  mReport::SetView();
  MB().glHasFocus = 0;
  caption->Checked(true);
  w.ShowField(1132);
  EXPECT_FALSE(caption->Checked());
  EXPECT_FALSE(Tree().Columns().Find(mReport::kColCaption)->Visible());
  EXPECT_TRUE(editor.Editor.Columns().Find(mReport::kColCaption)->Visible());
  w.ShowField(1132);
  EXPECT_TRUE(caption->Checked());
  EXPECT_TRUE(Tree().Columns().Find(mReport::kColCaption)->Visible());
  // The Item Editor View with the tree focused: the Editor pane's column.
  MB().glView = 1;
  w.ShowField(1132);
  EXPECT_FALSE(editor.Editor.Columns().Find(mReport::kColCaption)->Visible());
  EXPECT_TRUE(Tree().Columns().Find(mReport::kColCaption)->Visible());
}

TEST_F(MenuBuilderTest, TheItemColumnOfTheTreeComesBackToTheFirstPlace) {
  Start(15);
  Open();
  MB().glView = 0;
  mReport::SetView();
  Tree().UserMoveColumn(0, 2);
  EXPECT_EQ(Tree().Columns().Column(0)->ItemIndex(), mReport::kColItem);
  // Another column may move.
  Tree().UserMoveColumn(3, 1);
  EXPECT_EQ(Tree().Columns().Column(1)->ItemIndex(), mReport::kColType);
}

// With the Clipboard grid focused, its order of Item to Sort goes to the
// tree and the Editor grid; their working columns keep their places; the
// Editor still hides Item and the tree shows it.
TEST_F(MenuBuilderTest, TheClipboardColumnOrderGoesToTheOtherGrids) {
  Start(15);
  Open();
  frmReport& w = Window();
  MB().glView = 0;
  mReport::SetView();
  codejock::ReportControl& clip = frmClipboard::Instance().Clipboard;
  codejock::ReportControl& editor = frmEditor::Instance().Editor;
  clip.Columns().Move(clip.Columns().Find(mReport::kColType), 1);
  MB().glHasFocus = 2;
  w.ApplyColumnsToAllViews();
  const auto order = [](const codejock::ReportControl& grid) {
    std::vector<std::int32_t> out;
    for (const auto& c : const_cast<codejock::ReportControl&>(grid).Columns().All()) out.push_back(c->ItemIndex());
    return out;
  };
  EXPECT_THAT(order(Tree()), ::testing::ElementsAre(0, 3, 1, 2, 4, 5, 6, 7, 8));
  EXPECT_THAT(order(editor), ::testing::ElementsAre(0, 3, 1, 2, 4, 5, 6, 7));
  EXPECT_TRUE(Tree().Columns().Find(mReport::kColItem)->Visible());
  EXPECT_FALSE(editor.Columns().Find(mReport::kColItem)->Visible());
  EXPECT_FALSE(editor.Columns().Find(mReport::kColAddress)->Visible());
}

// --- The Field Chooser ------------------------------------------------------------------

// The first Field Chooser opens at an eighth of the screen, topmost, listing
// the tree's hidden columns that may be shown; a field dragged into the
// header shows its column there.
TEST_F(MenuBuilderTest, TheFieldChooserListsTheHiddenColumnsOfTheFocusedGrid) {
  Start(15);
  Open();
  frmReport& w = Window();
  MB().glView = 0;
  mReport::SetView();
  MB().glHasFocus = 0;
  w.ShowFieldChooser();
  ASSERT_TRUE(frmFields::IsShown());
  frmFields& fields = frmFields::Instance();
  platform::Windows& win = machine->windows();
  EXPECT_NEAR(fields.Left(), win.GetSystemMetrics(platform::SM_CXSCREEN) * fields.TwipsPerPixelX() / 8, 15);
  EXPECT_NEAR(fields.Top(), win.GetSystemMetrics(platform::SM_CYSCREEN) * fields.TwipsPerPixelY() / 8, 15);
  EXPECT_NEAR(fields.Width(), 1920, 15);
  EXPECT_NEAR(fields.Height(), 2000, 15);
  EXPECT_NE(win.GetWindowLong(fields.hWnd(), platform::GWL_EXSTYLE) & platform::WS_EX_TOPMOST, 0u);
  EXPECT_EQ(win.GetWindow(fields.hWnd(), platform::GW_OWNER), w.hWnd());
  EXPECT_EQ(fields.Caption(), "Field Chooser");
  EXPECT_EQ(fields.wndFieldChooser.Grid(), &Tree());
  EXPECT_THAT(fields.wndFieldChooser.FieldCaptions(), ::testing::UnorderedElementsAre("Level", "Sort"));
  EXPECT_TRUE(fields.wndFieldChooser.UserDragFieldToHeader("Sort", 1));
  EXPECT_TRUE(Tree().Columns().Find(mReport::kColSort)->Visible());
  EXPECT_THAT(fields.wndFieldChooser.FieldCaptions(), ::testing::ElementsAre("Level"));
  EXPECT_EQ(Tree().Columns().Column(0)->ItemIndex(), mReport::kColItem) << "Item stays first";
  // A header dragged back into the list.
  Tree().UserRemoveColumn(Tree().Columns().IndexOf(Tree().Columns().Find(mReport::kColSort)));
  EXPECT_THAT(fields.wndFieldChooser.FieldCaptions(), ::testing::UnorderedElementsAre("Level", "Sort"));
}

// Moving the focus to the Clipboard grid re-opens the chooser for its
// columns, where it stood; choosing the command again re-opens it for the
// focused grid; closing the Menu Builder closes it and keeps its place.
TEST_F(MenuBuilderTest, TheFieldChooserFollowsTheFocusAndClosesWithTheWindow) {
  Start(15);
  Open();
  frmReport& w = Window();
  w.CommandBars_Execute(ID_VIEW_CLIPBOARD);
  MB().glView = 0;
  mReport::SetView();
  MB().glHasFocus = 0;
  w.ShowFieldChooser();
  ASSERT_TRUE(frmFields::IsShown());
  frmFields::Instance().Move(3000, 2400);
  frmClipboard& clipboard = frmClipboard::Instance();
  clipboard.ClipboardHasFocus();
  ASSERT_TRUE(frmFields::IsShown());
  frmFields& fields = frmFields::Instance();
  EXPECT_EQ(fields.wndFieldChooser.Grid(), &clipboard.Clipboard);
  EXPECT_NEAR(fields.Left(), 3000, 15);
  EXPECT_NEAR(fields.Top(), 2400, 15);
  EXPECT_EQ(machine->windows().GetWindow(fields.hWnd(), platform::GW_OWNER), clipboard.hWnd());
  // Back to the tree.
  w.ReportHasFocus();
  EXPECT_EQ(frmFields::Instance().wndFieldChooser.Grid(), &Tree());
  // The command again: open and bound to the focused grid.
  w.ShowFieldChooser();
  EXPECT_TRUE(frmFields::IsShown());
  EXPECT_EQ(frmFields::Instance().wndFieldChooser.Grid(), &Tree());
  // The Item Editor View: the Editor grid.
  MB().glView = 1;
  w.ShowFieldChooser();
  EXPECT_EQ(frmFields::Instance().wndFieldChooser.Grid(), &frmEditor::Instance().Editor);
  w.Unload();
  EXPECT_FALSE(frmFields::IsOpen());
  EXPECT_EQ(Setting(kSection, "FieldChooserLeft"), "3000");
  EXPECT_EQ(Setting(kSection, "FieldChooserTop"), "2400");
}

// A hidden Field Chooser is left alone when the focus moves.
TEST_F(MenuBuilderTest, AHiddenFieldChooserDoesNotFollowTheFocus) {
  Start(15);
  Open();
  MB().glView = 0;
  MB().glHasFocus = 0;
  Window().ShowFieldChooser();
  frmFields::Instance().Hide();
  frmClipboard::Instance().ClipboardHasFocus();
  EXPECT_EQ(frmFields::Instance().wndFieldChooser.Grid(), &Tree());
  EXPECT_FALSE(frmFields::IsShown());
}

// A stored place off every monitor comes back into the work area.
TEST_F(MenuBuilderTest, AFieldChooserStoredOffTheScreenComesBackOntoIt) {
  Start(15);
  mSettings::SaveXMLSetting(kSection, "FieldChooserLeft", 400000);
  mSettings::SaveXMLSetting(kSection, "FieldChooserTop", 300000);
  Open();
  MB().glView = 0;
  MB().glHasFocus = 0;
  Window().ShowFieldChooser();
  frmFields& fields = frmFields::Instance();
  platform::Windows& win = machine->windows();
  const double screenWidth = win.GetSystemMetrics(platform::SM_CXSCREEN) * fields.TwipsPerPixelX();
  const double screenHeight = win.GetSystemMetrics(platform::SM_CYSCREEN) * fields.TwipsPerPixelY();
  EXPECT_LE(fields.Left() + fields.Width(), screenWidth);
  EXPECT_LE(fields.Top() + fields.Height(), screenHeight);
  EXPECT_GE(fields.Left(), 0);
}

// --- The panes and the progress bar ----------------------------------------------------

TEST_F(MenuBuilderTest, ClosingTheFocusedClipboardPaneGivesTheTreeTheFocus) {
  Start(15);
  Open();
  frmReport& w = Window();
  w.CommandBars_Execute(ID_VIEW_CLIPBOARD);
  ASSERT_TRUE(w.CommandBars.Action(ID_VIEW_CLIPBOARD)->Checked());
  // The Editor pane's close is left to the docking panes.
  MB().glHasFocus = 2;
  bool cancel = false;
  w.Dock_Action(codejock::PaneAction::Closed, kEditorPaneId, cancel);
  EXPECT_EQ(MB().glHasFocus, 2);
  EXPECT_TRUE(w.CommandBars.Action(ID_VIEW_CLIPBOARD)->Checked());
  w.Dock_Action(codejock::PaneAction::Closed, kClipboardPaneId, cancel);
  EXPECT_EQ(MB().glHasFocus, 0);
  EXPECT_FALSE(w.CommandBars.Action(ID_VIEW_CLIPBOARD)->Checked());
  // An auto-hidden Clipboard stays open while an in-place button works.
  G().gbInPlaceButton = true;
  w.Dock_Action(codejock::PaneAction::Collapsing, kClipboardPaneId, cancel);
  EXPECT_TRUE(cancel);
  G().gbInPlaceButton = false;
  cancel = false;
  w.Dock_Action(codejock::PaneAction::Collapsing, kClipboardPaneId, cancel);
  EXPECT_FALSE(cancel);
  // A float lays the panes out again.
  const std::int32_t layouts = w.DockingPaneManager.LayoutCount();
  w.Dock_Action(codejock::PaneAction::Floated, kClipboardPaneId, cancel);
  EXPECT_EQ(w.DockingPaneManager.LayoutCount(), layouts + 1);
}

TEST_F(MenuBuilderTest, TheProgressBarFillsItsPicture) {
  Start(15);
  Open();
  frmReport& w = Window();
  w.picProgress.Move(0, 0, 1500, 300);
  EXPECT_NEAR(w.ProgressBar.Width(), w.picProgress.ScaleWidth(), 1);
  EXPECT_NEAR(w.ProgressBar.Height(), w.picProgress.ScaleHeight(), 1);
  EXPECT_EQ(w.ProgressBar.Left(), 0);
}

// --- A Type change in the tree ----------------------------------------------------------

// From Category to Outlook Filter with criteria: Cancel restores Category
// and keeps the criteria; OK keeps Outlook Filter and empties them.
TEST_F(MenuBuilderTest, ATypeChangeToAFilterAsksBeforeTheCriteriaGo) {
  Start(15);
  Open();
  const codejock::ReportRowPtr blue = Tree().Row(Tree().RowCount() - 1);
  ASSERT_EQ(ItemText(blue->Record()), "Blue");
  const codejock::ReportColumnPtr type = Tree().Columns().Find(mReport::kColType);
  const auto change = [&] {
    G().glOldMenuTypeIndex = 1;
    blue->Record()->Item(mReport::kColType)->Value(3);
    Window().Report_ValueChanged(blue, type, blue->Record()->Item(mReport::kColType));
  };
  DialogWill("when messagebox \"Criteria Edit Warning\" containing \"Custom Filters must be entered\" answer cancel");
  change();
  EXPECT_EQ(ItemText(blue->Record(), mReport::kColType), "1");
  EXPECT_EQ(ItemText(blue->Record(), mReport::kColCriteria), "Blue Category");
  DialogWill("when messagebox \"Criteria Edit Warning\" containing \"Custom Filters must be entered\" answer ok");
  change();
  EXPECT_EQ(ItemText(blue->Record(), mReport::kColType), "3");
  EXPECT_EQ(ItemText(blue->Record(), mReport::kColCriteria), "");
  EXPECT_TRUE(SaveEnabled());
  EXPECT_EQ(DialogScriptLeft(), "");
}

}  // namespace
}  // namespace qy::test
