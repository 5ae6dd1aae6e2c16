// The Menu Builder's window state kept in the settings: the stored layout of the tree, corrected at
// the next load, and the docking layout stored at the unload and restored at
// the load, a broken one replaced.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/frmClipboard.h"
#include "builder/frmEditor.h"
#include "builder/frmReport.h"
#include "builder/mReport.h"
#include "platform/codejock/DockingPane.h"
#include "platform/win/Windows.h"
#include "settings_ui/layouts/mSettingsLayouts.h"
#include "tests/builder/MenuBuilderFixture.h"
#include "tests/builder/MenuTreeFixture.h"

namespace qy::test {
namespace {

using mReport::kColAddress;
using mReport::kColCaption;
using mReport::kColCriteria;
using mReport::kColExpanded;
using mReport::kColItem;
using mReport::kColLevel;
using mReport::kColSelected;
using mReport::kColSort;
using mReport::kColType;
using ::testing::HasSubstr;

constexpr const char* kSection = "Menu Builder";

class MBTreeLayoutTest : public ColumnsTest {};

TEST_F(MBTreeLayoutTest, AStoredLayoutShowingTheWorkingColumnsIsCorrectedAtTheNextLoad) {
  Start(15);
  Initialize();
  MB().glView = 0;
  mReport::SetView();
  for (const std::int32_t i : {kColLevel, kColAddress, kColSelected, kColExpanded})
    Tree().Columns().Find(i)->Visible(true);
  mSettings::SaveReportLayout(Tree(), "Menu Builder", 0);
  Initialize();
  mReport::SetView();
  EXPECT_EQ(VisibleColumns(), (std::vector<std::int32_t>{kColItem, kColCaption, kColCriteria, kColType, kColLevel}));
  for (const std::int32_t i : {kColItem, kColAddress, kColSelected, kColExpanded})
    EXPECT_FALSE(Tree().Columns().Find(i)->ShowInFieldChooser()) << i;
  for (const std::int32_t i : {kColCaption, kColLevel, kColSort})
    EXPECT_TRUE(Tree().Columns().Find(i)->ShowInFieldChooser()) << i;
  // The Item Editor View offers none of them.
  MB().glView = 1;
  mReport::SetView();
  for (const std::int32_t i : {kColCaption, kColLevel, kColSort})
    EXPECT_FALSE(Tree().Columns().Find(i)->ShowInFieldChooser()) << i;
}

class MBDockLayoutTest : public MenuBuilderTest {};

// The docking layout goes into the section at the unload and comes back at
// the next load: an open Clipboard pane is open again and shows its window,
// a floating Editor pane floats where it was.
TEST_F(MBDockLayoutTest, TheDockLayoutIsStoredAtUnloadAndRestoredAtLoad) {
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
TEST_F(MBDockLayoutTest, ABrokenStoredDockLayoutOpensWithFreshPanesAndIsReplaced) {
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
