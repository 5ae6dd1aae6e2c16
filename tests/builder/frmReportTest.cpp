// The Menu Builder window's life: its first open without settings on each
// Outlook version, the opening tick that loads the tree at the entry it was
// opened from, the settings its unload stores by window state, the failed
// and the hidden load, and the mActions entry points around it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "builder/frmClipboard.h"
#include "builder/frmEditor.h"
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
  EXPECT_EQ(G().glView, 1);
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
  EXPECT_FALSE(G().gbReportLoaded);
  EXPECT_EQ(Tree().PaintManager().NoItemsText, "Loading Menus.xml...");
  EXPECT_EQ(Tree().Records().Count(), 0);
  machine->windows().Advance(20);
  EXPECT_TRUE(G().gbReportLoaded);
  EXPECT_TRUE(machine->windows().IsWindowVisible(Window().hWnd()));
  EXPECT_EQ(TreeText(), "Work[Red] Blue");
  ASSERT_TRUE(Tree().FocusedRow());
  EXPECT_EQ(ItemText(Tree().FocusedRow()->Record()), "Work");
  EXPECT_FALSE(G().gbChanges);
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
    G().glView = 0;
    Window().WindowState(c.state);
    Window().Unload();
    EXPECT_EQ(Setting(kSection, "FolderIcon"), "True");
    EXPECT_EQ(Setting(kSection, "ThemeColumn"), "1148");
    EXPECT_EQ(Setting(kSection, "View"), c.view);
    EXPECT_EQ(Setting(kSection, "WindowState"), c.windowState);
    EXPECT_EQ(Setting(kSection, "Width") != "4000", c.size);
    EXPECT_FALSE(G().gbReportLoaded);
  }
}

// The wizard's hidden load fills the tree at once, never shows the window,
// and its unload stores nothing.
TEST_F(MenuBuilderTest, AHiddenLoadFillsTheTreeAndStoresNothing) {
  Start(12);
  G().gsActionNode = "Node";
  G().gbReportWizardLoad = true;
  Window().Load();
  EXPECT_TRUE(G().gbReportLoaded);
  EXPECT_TRUE(Window().KeepHidden());
  EXPECT_EQ(TreeText(), "Work[Red] Blue");
  machine->windows().Advance(200);
  EXPECT_FALSE(machine->windows().IsWindowVisible(Window().hWnd()));
  mSettings::SaveXMLSetting(kSection, "View", "(none)");
  Window().Unload();
  EXPECT_EQ(Setting(kSection, "View"), "(none)");
  EXPECT_FALSE(G().gbReportWizardLoad);
  EXPECT_FALSE(G().gbReportLoaded);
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
  EXPECT_TRUE(G().gbChanges);
  EXPECT_FALSE(G().gbReportClosing) << "the close was given up";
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
  ASSERT_TRUE(G().gbReportLoaded);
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

// The docking layout goes into the section at the unload and comes back at
// the next load: an open Clipboard pane is open again and shows its window,
// a floating Editor pane floats where it was.
TEST_F(MenuBuilderTest, TheDockLayoutIsStoredAtUnloadAndRestoredAtLoad) {
  Start(15);
  Open();
  ASSERT_TRUE(Loaded());
  codejock::DockingPane& dock = Window().DockingPaneManager;
  Window().CommandBars_Execute(ID_VIEW_CLIPBOARD);
  ASSERT_FALSE(dock.FindPane(kClipboardPaneId)->Hidden());
  const platform::RECT rect{100, 120, 500, 420};
  dock.UserFloat(kEditorPaneId, rect);
  ASSERT_TRUE(dock.FindPane(kEditorPaneId)->Floating());
  Window().Unload();
  EXPECT_THAT(mSettings::GetXMLLayoutString(kSection, false, "Dock"), HasSubstr("Position=\"0\""));

  Open();
  ASSERT_TRUE(Loaded());
  const codejock::PanePtr clipboard = dock.FindPane(kClipboardPaneId);
  ASSERT_TRUE(clipboard);
  EXPECT_FALSE(clipboard->Hidden());
  EXPECT_EQ(clipboard->Handle(), frmClipboard::Instance().hWnd());
  EXPECT_TRUE(machine->windows().IsWindowVisible(frmClipboard::Instance().hWnd()));
  EXPECT_TRUE(Window().CommandBars.Action(ID_VIEW_CLIPBOARD)->Checked());
  const codejock::PanePtr editor = dock.FindPane(kEditorPaneId);
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->Title(), "Editor");
  EXPECT_EQ(editor->Handle(), frmEditor::Instance().hWnd());
  EXPECT_TRUE(editor->Floating());
  EXPECT_EQ(editor->FloatingRect().left, rect.left);
  EXPECT_EQ(editor->FloatingRect().bottom, rect.bottom);
}

// A stored layout the docking control refuses is reported, and the window
// opens all the same with its panes made afresh; its unload replaces the
// layout, so the next opening is clean.
TEST_F(MenuBuilderTest, ABrokenStoredDockLayoutOpensWithFreshPanesAndIsReplaced) {
  Start(15);
  Open();
  ASSERT_TRUE(Loaded());
  Window().Unload();
  ASSERT_FALSE(mSettings::GetXMLLayoutString(kSection, false, "Dock").empty());
  codejock::DockingPane& dock = Window().DockingPaneManager;
  dock.faults.Fail("LoadState", 5, "Invalid procedure call or argument", 1);
  Open();
  ASSERT_TRUE(Loaded());
  EXPECT_THAT(Log(), HasSubstr("mSettings.LoadMBDocklayout"));
  for (const std::int32_t id : {kEditorPaneId, kClipboardPaneId}) ASSERT_TRUE(dock.FindPane(id)) << id;
  EXPECT_TRUE(dock.FindPane(kClipboardPaneId)->Hidden());
  EXPECT_FALSE(dock.FindPane(kEditorPaneId)->Hidden()) << "the Item Editor View";
  Window().Unload();
  const std::string log = Log();
  Open();
  ASSERT_TRUE(Loaded());
  EXPECT_EQ(Log(), log) << "the next opening reads the new layout";
}

}  // namespace
}  // namespace qy::test
