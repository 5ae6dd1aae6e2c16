// The Category Editor docked in Outlook 2003 and 2007 main windows: the
// windows of the dock positions, opening the pane (at the window's last dock
// position, else beside the item list), detaching a host, the user closing
// the pane, a collapsing container and the item list's margins; the item
// list of Outlook 2010 and later.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "editor/mCategoriesEditor.h"
#include "editor/mDockData.h"
#include "platform/outlook/Explorer.h"
#include "platform/win/Windows.h"
#include "settings_ui/layouts/mLayouts.h"
#include "tests/addin/editor/ChecksFixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

class EditorDockTest : public ChecksTest {
protected:
  platform::Windows& W() { return Win(); }
  platform::HWND Main() { return Explorer()->Hwnd(); }
  platform::HWND Item(platform::HWND parent, int id) { return W().GetDlgItem(parent, id); }
  platform::HWND NavContainer() { return Item(Item(Main(), 103), 1); }
  platform::HWND ToDoContainer() { return Item(Item(Main(), 104), 1); }
  platform::HWND ListContainer() { return Item(Item(Main(), G().glOutlookVersion == 11 ? 105 : 106), 101); }
  pugi::xml_node Docks() {
    bool bTaskPane = false;
    return mLayouts::GetLayoutDocksElement(Explorer(), false, bTaskPane);
  }
  // The editor unloaded with the last dock position of the window's scope
  // set, then opened on request.
  void ReopenAt(const std::string& sLast) {
    ASSERT_TRUE(Editor().Unload());
    // The user had closed it beside the item list.
    bool bHidden = false;
    mDockData::CEClosed(Explorer(), 1, true, bHidden);
    bool bTaskPane = false;
    pugi::xml_node oDocks = mLayouts::GetLayoutDocksElement(Explorer(), true, bTaskPane);
    oDocks.remove_attribute("LastDockPosition");
    oDocks.append_attribute("LastDockPosition") = sLast.c_str();
    Editor().ForceLoad();
  }
};

class EditorDockVersionTest : public EditorDockTest {};

TEST_P(EditorDockVersionTest, TheFormRecordsTheWindowsOfEachPositionAndDocksBesideTheItemList) {
  StartEditor(GetParam());
  const mDockData::DockDataCollection& data = Editor().DockData();
  const auto nav = data.Item(0);
  ASSERT_TRUE(nav);
  EXPECT_EQ(nav->hWndContainer, NavContainer());
  EXPECT_EQ(nav->hWndClient, Explorer()->NavigationPaneHwnd());
  const auto list = data.Item(1);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->hWndContainer, ListContainer());
  EXPECT_EQ(list->hWndClient, Explorer()->ItemListHwnd());
  const auto todo = data.Item(2);
  EXPECT_EQ(todo.has_value(), GetParam() == 12) << "only Outlook 2007 has a To-Do Bar";
  if (todo) {
    EXPECT_EQ(todo->hWndClient, Explorer()->ToDoBarHwnd());
  }

  // The first opening docks beside the item list: attached, tagged with
  // the container, the form's window in the editor pane, no client pane.
  EXPECT_EQ(Editor().Tag(), "1");
  codejock::DockingPane& oDock = Editor().Dock[1];
  EXPECT_EQ(oDock.AttachedWindow(), ListContainer());
  EXPECT_EQ(oDock.Tag(), std::to_string(ListContainer()));
  const codejock::PanePtr pane = oDock.FindPane(1);
  ASSERT_TRUE(pane);
  EXPECT_EQ(pane->Title(), "Categories");
  EXPECT_EQ(pane->Handle(), Editor().hWnd());
  EXPECT_FALSE(pane->Closed());
  EXPECT_EQ(pane->Options(), 16);
  EXPECT_EQ(pane->MinTrackX(), 75);
  EXPECT_EQ(pane->MinTrackY(), 150);
  EXPECT_FALSE(oDock.FindPane(2));
  EXPECT_FALSE(oDock.Options().HideClient) << "the item list fills the host's client area";
  for (int n : {0, 2}) EXPECT_EQ(Editor().Dock[static_cast<std::size_t>(n)].Tag(), "") << n;
  EXPECT_TRUE(W().IsWindowVisible(Editor().hWnd()));
  // Opening the pane was saved as the scope's last dock position.
  EXPECT_STREQ(Docks().attribute("LastDockPosition").value(), "1");
}

TEST_P(EditorDockVersionTest, OpeningAtTheNavigationPaneShowsOutlooksPaneBesideTheEditor) {
  StartEditor(GetParam());
  ReopenAt("0");
  ASSERT_TRUE(Editor().Loaded());
  EXPECT_EQ(Editor().Tag(), "0");
  codejock::DockingPane& oDock = Editor().Dock[0];
  EXPECT_EQ(oDock.Tag(), std::to_string(NavContainer()));
  const codejock::PanePtr client = oDock.FindPane(2);
  ASSERT_TRUE(client);
  EXPECT_EQ(client->Title(), "Navigator");
  EXPECT_EQ(client->Handle(), Explorer()->NavigationPaneHwnd());
  EXPECT_EQ(client->Options(), 13);
  EXPECT_TRUE(oDock.Options().HideClient);
  EXPECT_EQ(oDock.FindPane(1)->Handle(), Editor().hWnd());

  // Detached, Outlook gets its pane back and the container keeps its size.
  platform::RECT before{};
  W().GetWindowRect(NavContainer(), before);
  Editor().UnHookDock(0);
  EXPECT_EQ(oDock.Tag(), "");
  EXPECT_EQ(oDock.AttachedWindow(), 0u);
  EXPECT_EQ(oDock.PaneCount(), 0);
  EXPECT_TRUE(W().IsWindowVisible(Explorer()->NavigationPaneHwnd()));
  platform::RECT after{};
  W().GetWindowRect(NavContainer(), after);
  EXPECT_EQ(after.right - after.left, before.right - before.left);
  // A host that is not attached is left alone.
  Editor().UnHookDock(0);
  EXPECT_EQ(ErrorLog(), "");
}

INSTANTIATE_TEST_SUITE_P(Outlook2003And2007, EditorDockVersionTest, ::testing::Values(11, 12));

TEST_F(EditorDockTest, APositionWithoutWindowsFallsBackToTheItemList) {
  StartEditor(11);
  // Outlook 2003 has no To-Do Bar: its position has no windows.
  ReopenAt("2");
  ASSERT_TRUE(Editor().Loaded());
  EXPECT_EQ(Editor().Tag(), "1");
  EXPECT_EQ(Editor().Dock[2].Tag(), "");
  EXPECT_EQ(Editor().Dock[1].FindPane(1)->Handle(), Editor().hWnd());
}

TEST_F(EditorDockTest, TheWindowSearchesTraceTheirNamesWhileDiagnosticsAreOn) {
  StartEditor(12);
  G().gbDiagnostics = true;
  mDockData::DockDataCollection data;
  platform::HWND hWndFolderBar = 0;
  std::int32_t position = -1;
  const struct {
    const char* name;
    std::function<void()> call;
  } cases[] = {
      {"mDockData.GetDockData", [&] { mDockData::GetDockData(0, data, hWndFolderBar, Main()); }},
      {"mDockData.AddDockData", [&] { mDockData::AddDockData(NavContainer(), 1, data, 0); }},
      {"mDockData.PendingToDoBar", [&] { mDockData::PendingToDoBar(Main(), Explorer()); }},
      {"mCategories.InsideContainer",
       [&] {
         mCategories::InsideContainer(data, position, {0, 0});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = Count(DebugLogText(), c.name);
    c.call();
    EXPECT_EQ(Count(DebugLogText(), c.name), before + 1);
  }
}

TEST_F(EditorDockTest, APaneThatShowsTheFormNowhereIsAFailureTheCallerSees) {
  StartEditor(12);
  ASSERT_TRUE(Editor().Unload());
  // Outlook hides every container: whichever position the pane takes, the
  // form inside it cannot be seen.
  for (platform::HWND hWnd : {NavContainer(), ListContainer(), ToDoContainer()})
    W().ShowWindow(hWnd, platform::SW_HIDE);
  bool bRaised = false;
  try {
    Editor().ForceLoad();
  } catch (const PendingError& e) {
    bRaised = true;
    EXPECT_EQ(e.number, ERR_GENERAL);
    EXPECT_THAT(e.description, HasSubstr("could not be shown"));
  }
  EXPECT_TRUE(bRaised) << "an editor that shows nowhere was taken for open";
}

// Repainting Outlook's locked client window needs the pane's position in
// the form's Tag: while the client is locked, an empty Tag or a position
// without its windows is a failure the caller sees; unlocked, nothing is
// asked of the Tag.
TEST_F(EditorDockTest, RepaintingALockedClientWithoutItsPositionIsAFailureTheCallerSees) {
  StartEditor(12);
  ASSERT_EQ(Editor().Tag(), "1");
  struct Case {
    bool locked;
    const char* tag;
    bool fails;
  };
  for (const Case& c : {Case{true, "", true}, Case{true, "7", true}, Case{true, "1", false}, Case{false, "", false}}) {
    SCOPED_TRACE(std::string(c.locked ? "locked, Tag \"" : "unlocked, Tag \"") + c.tag + "\"");
    Editor().ClientWindowLocked(c.locked);
    Editor().Tag(c.tag);
    bool bRaised = false;
    try {
      Editor().RedrawLockedClientWindow();
    } catch (const PendingError&) {
      bRaised = true;
    }
    EXPECT_EQ(bRaised, c.fails);
  }
  Editor().ClientWindowLocked(false);
  Editor().Tag("1");
}

TEST_F(EditorDockTest, TheUserClosingThePaneSavesItClosedAndTheNextLoadLeavesItClosed) {
  StartEditor(12);
  Editor().Dock[1].UserClose(1);
  EXPECT_FALSE(Editor().IsLoaded());
  bool bHidden = false;
  EXPECT_TRUE(mDockData::CEClosed(Explorer(), 1, false, bHidden));
  // An ordinary load finds no open pane anywhere and goes away again.
  Editor().Load();
  EXPECT_FALSE(Editor().Loaded());
  Advance(10);
  EXPECT_FALSE(Editor().IsLoaded());
  // On request it opens where it was.
  Editor().ForceLoad();
  EXPECT_TRUE(Editor().Loaded());
  EXPECT_EQ(Editor().Tag(), "1");
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(EditorDockTest, TheToolbarReopensAPaneTheUserClosed) {
  StartEditor(12);
  Editor().Dock[1].UserClose(1);
  Advance(1000);
  mCategories::LoadCategoryEditor(Explorer(), true);
  EXPECT_TRUE(Editor().Loaded());
  EXPECT_EQ(Editor().Tag(), "1");
  EXPECT_TRUE(W().IsWindowVisible(Editor().hWnd()));
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(EditorDockTest, OpeningOnRequestKeepsAFormWhoseOrdinaryLoadFoundNoPane) {
  StartEditor(12);
  Editor().Dock[1].UserClose(1);
  // An ordinary load finds the pane closed and asks for the form to go ...
  Editor().Load();
  ASSERT_FALSE(Editor().Loaded());
  ASSERT_TRUE(Editor().UnloadPending());
  // ... but the user asks for the editor before that happens.
  Editor().ForceLoad();
  Advance(1000);
  EXPECT_TRUE(Editor().IsLoaded());
  EXPECT_TRUE(Editor().Loaded());
  EXPECT_TRUE(W().IsWindowVisible(Editor().hWnd()));
  // Set up in full: its grid has its columns and reads the selection.
  EXPECT_GT(Editor().CategoryEditor.Columns().Count(), 0);
  Editor().ReadCategories(true, true, "test");
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(EditorDockTest, AFailedLayoutRestoreIsRetriedOnceAndLoggedOnly) {
  StartEditor(12);
  ASSERT_TRUE(Editor().Unload());
  Editor().Dock[1].faults.Fail("LoadState", 5, "Invalid procedure call or argument", 1);
  Editor().Load();
  EXPECT_TRUE(Editor().Loaded());
  EXPECT_EQ(Editor().Dock[1].Tag(), std::to_string(ListContainer()));
  EXPECT_EQ(Count(ErrorLog(), "mDockData.ConfigureDock"), 1u);
}

TEST_F(EditorDockTest, TwoFailedRestoresEndInTheMessageAndLeaveTheHostUnattached) {
  StartEditor(12);
  // The window data as the loaded form found it (the unload lets it go).
  mDockData::DockDataCollection colDockData = Editor().DockData();
  ASSERT_TRUE(Editor().Unload());
  Editor().Dock[1].faults.Fail("LoadState", 5, "Invalid procedure call or argument", 2);
  std::int32_t lErrorCount = 0;
  outlook::ExplorerPtr olExplorer = Explorer();
  Editor().Dock[1].Tag("");
  bool bRaised = false;
  try {
    mDockData::ConfigureDock(Editor().Dock[1], colDockData, olExplorer, true, &Editor(), lErrorCount);
  } catch (const PendingError& e) {
    bRaised = true;
    EXPECT_EQ(e.number, ERR_MESSAGE_DIALOG);
    EXPECT_THAT(e.helpFile, HasSubstr("it could not create a valid window handle."));
  }
  EXPECT_TRUE(bRaised);
  EXPECT_EQ(lErrorCount, 1);
  EXPECT_EQ(Editor().Dock[1].Tag(), "");
}

TEST_F(EditorDockTest, ACollapsingNavigationPaneClosesTheEditorAndWideningReopensIt) {
  StartEditor(12);
  ReopenAt("0");
  ASSERT_EQ(Editor().Tag(), "0");
  platform::RECT rect{};
  W().GetWindowRect(NavContainer(), rect);
  // The host watches its container: Outlook narrowing it raises Resize.
  W().SetWindowPos(NavContainer(), 0, 0, 0, 30, rect.bottom - rect.top, platform::SWP_NOMOVE | platform::SWP_NOZORDER);
  EXPECT_TRUE(Editor().ContainerCollapsed());
  EXPECT_TRUE(Editor().Dock[0].FindPane(1)->Closed());
  // Further narrow resizes change nothing.
  W().SetWindowPos(NavContainer(), 0, 0, 0, 25, rect.bottom - rect.top, platform::SWP_NOMOVE | platform::SWP_NOZORDER);
  EXPECT_TRUE(Editor().Dock[0].FindPane(1)->Closed());
  W().SetWindowPos(NavContainer(), 0, 0, 0, 220, rect.bottom - rect.top, platform::SWP_NOMOVE | platform::SWP_NOZORDER);
  EXPECT_FALSE(Editor().ContainerCollapsed());
  EXPECT_FALSE(Editor().Dock[0].FindPane(1)->Closed());
  EXPECT_EQ(Editor().Dock[0].FindPane(1)->Handle(), Editor().hWnd());
}

// Beside the item list the editor's container takes a band of the list's
// window below the folder bar and the list moves into what is left; let go
// of, the list fills its window again as Outlook lays it out.
TEST_F(EditorDockTest, TheItemListLiesBesideTheEditorAndFillsItsWindowAgainWhenTheEditorLeaves) {
  StartEditor(11);
  ASSERT_EQ(Editor().Tag(), "1");
  const platform::HWND hWndList = Item(ListContainer(), 4704);
  ASSERT_NE(hWndList, 0u);
  platform::RECT rList{}, rEditor{}, rContainer{}, rBar{};
  W().GetWindowRect(hWndList, rList);
  W().GetWindowRect(W().GetParent(Editor().hWnd()), rEditor);
  W().GetWindowRect(ListContainer(), rContainer);
  W().GetWindowRect(Item(ListContainer(), 1), rBar);
  const codejock::PanePtr pane = Editor().Dock[1].FindPane(1);
  ASSERT_TRUE(pane);
  ASSERT_EQ(pane->Position(), codejock::DockRightOf);
  EXPECT_EQ(rList.right + codejock::DockingPane::kSplitterWidth, rEditor.left) << "side by side, the splitter between";
  EXPECT_EQ(rEditor.right, rContainer.right);
  EXPECT_EQ(rEditor.top, rBar.bottom) << "both below the folder bar";
  EXPECT_EQ(rList.top, rBar.bottom);
  Editor().UnHookDock(1);
  W().GetWindowRect(hWndList, rList);
  EXPECT_EQ(rList.left, rContainer.left);
  EXPECT_EQ(rList.right, rContainer.right);
}

// The user resizes the frame of the floating editor: the form's resize
// saves the layout with the frame's new rectangle.
TEST_F(EditorDockTest, ResizingTheFloatingFrameSavesItsRectangle) {
  StartEditor(12);
  ASSERT_EQ(Editor().Tag(), "1");
  codejock::DockingPane& oDock = Editor().Dock[1];
  oDock.FloatPane(oDock.FindPane(1), {300, 200, 560, 600});
  oDock.UserResizeFloatingFrame(1, {300, 200, 600, 700});
  const pugi::xml_node oFrame =
      Docks().find_child_by_attribute("Dock", "Position", "1").find_child_by_attribute("Type", "3");
  ASSERT_TRUE(oFrame);
  EXPECT_EQ(oFrame.attribute("WindowRectRightPos").as_int(), 600);
  EXPECT_EQ(oFrame.attribute("WindowRectBottomPos").as_int(), 700);
  EXPECT_THAT(ErrorLog(), ::testing::Not(HasSubstr("Form_Resize")));
}

// The user drags the splitter between the editor and the navigation pane
// with the button held: the host's Resize arms the action timer, which
// carries the container's new width into the stored layout and the pane.
TEST_F(EditorDockTest, ASplitterDragIsCarriedIntoTheStoredLayoutByTheActionTimer) {
  StartEditor(12);
  ReopenAt("0");
  ASSERT_EQ(Editor().Tag(), "0");
  codejock::DockingPane& oDock = Editor().Dock[0];
  const std::int32_t lBefore = oDock.FindPane(1)->DockedWidth();
  W().SetCursorPos(1, 1);  // the press lands on no window of Outlook's
  W().mouse_event(platform::MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  oDock.UserDragSplitter(1, 40);
  W().mouse_event(platform::MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  EXPECT_TRUE(Editor().ResizeDockingHolderPending());
  EXPECT_EQ(oDock.FindPane(1)->DockedWidth(), lBefore) << "not before the timer";
  Advance(150);
  EXPECT_FALSE(Editor().ResizeDockingHolderPending());
  EXPECT_EQ(oDock.FindPane(1)->DockedWidth(), lBefore + 40);
  const pugi::xml_node oEditor =
      Docks().find_child_by_attribute("Dock", "Position", "0").find_child_by_attribute("Title", "Categories");
  EXPECT_EQ(oEditor.attribute("DockingCX").as_int(), lBefore + 40);
  EXPECT_EQ(oDock.FindPane(1)->Handle(), Editor().hWnd()) << "the editor shown in its pane again";
  // Without the button held a resize of the host arms nothing.
  oDock.UserDragSplitter(1, 10);
  EXPECT_FALSE(Editor().ResizeDockingHolderPending());
}

TEST_F(EditorDockTest, PaneActionsAreRefusedOrAnsweredAsTheEditorsStateSays) {
  StartEditor(12);
  codejock::DockingPane& oDock = Editor().Dock[1];
  const codejock::PanePtr pane = oDock.FindPane(1);
  struct Case {
    std::int32_t action;
    std::int32_t containerType;
    bool refused;
  };
  namespace act = codejock::PaneAction;
  // The user's float is always refused; docking only into a container of
  // type 0; the rest passes.
  for (const Case& c :
       {Case{act::Floating, 0, true}, Case{act::Docking, 2, true}, Case{act::Docking, 0, false},
        Case{act::Attaching, 0, false}, Case{act::Collapsing, 0, false}, Case{act::Unpinning, 0, false}}) {
    SCOPED_TRACE(c.action);
    bool cancel = false;
    Editor().Dock_Action(1, c.action, pane, codejock::PaneContainer{c.containerType}, cancel);
    EXPECT_EQ(cancel, c.refused);
  }
  // While the overlay covers the grid an auto-hidden pane does not collapse.
  Editor().picOverlay.Visible(true);
  bool cancel = false;
  Editor().Dock_Action(1, act::Collapsing, pane, {}, cancel);
  EXPECT_TRUE(cancel);
  Editor().picOverlay.Visible(false);
  // Nor while one of the editor's menus is open: until the user picks an
  // entry or clicks away from it.
  Editor().CommandBars.AddPopupBar("Popup")->ShowPopup();
  ASSERT_TRUE(Editor().CommandBars.MenuOpen());
  for (const bool open : {true, false}) {
    SCOPED_TRACE(open ? "menu open" : "clicked away");
    if (!open) Editor().CommandBars.UserDismissMenu();
    cancel = false;
    Editor().Dock_Action(1, act::Collapsing, pane, {}, cancel);
    EXPECT_EQ(cancel, open);
  }
  // Actions of the client pane are not the editor's.
  const codejock::PanePtr other = std::make_shared<codejock::Pane>();
  cancel = false;
  Editor().Dock_Action(1, act::Floating, other, {}, cancel);
  EXPECT_FALSE(cancel);
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(EditorDockTest, AnAutoHiddenPaneSlidingOutLocksOutlooksListUntilItSlidesBack) {
  StartEditor(12);
  const codejock::PanePtr pane = Editor().Dock[1].FindPane(1);
  namespace act = codejock::PaneAction;
  bool cancel = false;
  Editor().Dock_Action(1, act::Expanding, pane, {}, cancel);
  EXPECT_TRUE(Editor().ClientWindowLocked());
  EXPECT_TRUE(Editor().MouseMoveTimer.Enabled());
  EXPECT_FALSE(Editor().ReloadSelectionEnabled()) << "selection changes wait while the list is locked";
  // Activation changes nothing; the collapse lets the list paint again.
  Editor().Dock_Action(1, act::Activated, pane, {}, cancel);
  EXPECT_TRUE(Editor().ClientWindowLocked());
  Editor().Dock_Action(1, act::Collapsing, pane, {}, cancel);
  EXPECT_TRUE(Editor().ClientWindowLocked());
  EXPECT_FALSE(Editor().MouseMoveTimer.Enabled());
  Editor().Dock_Action(1, act::Collapsed, pane, {}, cancel);
  EXPECT_FALSE(Editor().ClientWindowLocked());
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(EditorDockTest, PinningThePaneSavesTheLayout) {
  StartEditor(12);
  ASSERT_TRUE(mLayouts::GetLayoutDockElement(Explorer(), 1));
  Editor().Dock[1].UserPin(1, false);
  EXPECT_TRUE(Editor().Dock[1].FindPane(1)->AutoHidden());
  // Unpinning saves nothing: a layout taken away stays away.
  Docks().remove_child(mLayouts::GetLayoutDockElement(Explorer(), 1));
  ASSERT_FALSE(mLayouts::GetLayoutDockElement(Explorer(), 1));
  Editor().Dock[1].UserPin(1, true);
  ASSERT_TRUE(mLayouts::GetLayoutDockElement(Explorer(), 1));
  bool bHidden = false;
  EXPECT_FALSE(mDockData::CEClosed(Explorer(), 1, false, bHidden));
  EXPECT_FALSE(bHidden) << "pinned, the pane is open, not hidden";
}

TEST_F(EditorDockTest, TheItemListHostKeepsTheFolderBarFreeOnOutlook2003) {
  StartEditor(11);
  const platform::HWND hWndFolderBar = Item(ListContainer(), 1);
  platform::RECT bar{};
  W().GetWindowRect(hWndFolderBar, bar);
  std::int32_t l = 7, t = 7, r = 7, b = 7;
  Editor().Dock_GetClientBordersWidth(1, l, t, r, b);
  EXPECT_EQ(l, 0);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(t, static_cast<std::int32_t>((bar.bottom - bar.top) * W().TwipsPerPixelY()));
  // A host that is not attached keeps the margins it passed.
  l = t = r = b = 7;
  Editor().Dock_GetClientBordersWidth(0, l, t, r, b);
  EXPECT_EQ(t, 7);
}

TEST_F(EditorDockTest, SavingTheLayoutsWritesEveryAttachedHostWithTheCurrentPosition) {
  StartEditor(12);
  Editor().SaveCEDockLayouts();
  pugi::xml_node oDocks = Docks();
  ASSERT_TRUE(oDocks);
  EXPECT_STREQ(oDocks.attribute("LastDockPosition").value(), "1");
  const pugi::xml_node oDock = mLayouts::GetLayoutDockElement(Explorer(), 1);
  ASSERT_TRUE(oDock);
  EXPECT_STREQ(oDock.attribute("CompactMode").value(), "1");
  EXPECT_FALSE(mLayouts::GetLayoutDockElement(Explorer(), 0)) << "a host that is not attached is skipped";
}

// --- The drag lock while the columns are re-applied -------------------------------------

TEST_F(EditorDockTest, TheDragLockEndsWhenTheReadingPaneHasPainted) {
  StartEditor(12);
  Editor().InstallNoDragDialog();
  EXPECT_TRUE(Editor().NoDrag());
  Advance(100);
  EXPECT_TRUE(Editor().NoDrag()) << "the reading pane's dialog is hooked";
  // The reading pane paints.
  W().SendMessage(Explorer()->ReadingPaneHwnd(), platform::WM_PAINT, 0, 0);
  EXPECT_FALSE(Editor().NoDrag());
  EXPECT_FALSE(Editor().NoDragTimer.Enabled());
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(EditorDockTest, TheDragLockLastsWhileTheButtonIsHeldAndAboutTwoSecondsAfter) {
  StartEditor(11);
  Editor().InstallNoDragDialog();
  Advance(100);
  W().SetKeyState(platform::VK_LBUTTON, true);
  Advance(5000);
  EXPECT_TRUE(Editor().NoDrag());
  W().SetKeyState(platform::VK_LBUTTON, false);
  Advance(2100);
  EXPECT_TRUE(Editor().NoDrag());
  Advance(300);
  EXPECT_FALSE(Editor().NoDrag());
}

// --- Outlook 2010 and later: the item list ------------------------------------------------

TEST_F(EditorDockTest, TheItemListOfOutlook2010IsFoundAndKeptForEveryWindow) {
  StartEditor(14);
  platform::HWND hWndItemList = 0;
  ASSERT_TRUE(mDockData::FindItemListHandle2010(Main(), hWndItemList));
  EXPECT_EQ(hWndItemList, Explorer()->ItemListHwnd());
  EXPECT_EQ(mDockData::LastFocusItemList(), hWndItemList);
  // A hidden window handed in is not kept: the search runs again (the
  // window kept last is not taken either).
  W().ShowWindow(Explorer()->ItemListHwnd(), platform::SW_HIDE);
  platform::HWND hWndHidden = Explorer()->ItemListHwnd();
  EXPECT_FALSE(mDockData::FindItemListHandle2010(Main(), hWndHidden));
  W().ShowWindow(Explorer()->ItemListHwnd(), platform::SW_SHOW);
  // None handed in: the window found last answers.
  platform::HWND hWndNone = 0;
  EXPECT_TRUE(mDockData::FindItemListHandle2010(Main(), hWndNone));
  EXPECT_EQ(hWndNone, Explorer()->ItemListHwnd());
}

TEST_F(EditorDockTest, TheTaskPaneHostShowsTheFormInItsEditorPane) {
  StartEditor(15);
  const codejock::PanePtr pane = Editor().DockTaskPane.FindPane(1);
  ASSERT_TRUE(pane);
  EXPECT_EQ(pane->Title(), "Categories");
  EXPECT_EQ(pane->Options(), 15);
  EXPECT_EQ(pane->Handle(), Editor().hWnd());
  EXPECT_TRUE(Editor().DockTaskPane.Options().HideClient);
  for (const codejock::DockingPane& oDock : Editor().Dock) EXPECT_EQ(oDock.Tag(), "");
}

}  // namespace
}  // namespace qy::test
