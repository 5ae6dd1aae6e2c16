// The Category Editor's pane dragged by its caption on Outlook 2003 and
// 2007: the user's mouse on the real docking host, the virtual docks laid
// over the dock positions while the drag runs, the commit to the real host
// of the position where the pane was docked, the drop outside every dock,
// the double-click clock and the caption's menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "editor/frmVDock.h"
#include "platform/outlook/Explorer.h"
#include "platform/win/Windows.h"
#include "tests/addin/editor/ChecksFixture.h"
#include "tests/platform/codejock/ShownPopups.h"

namespace qy::test {
namespace {

class PaneDragTest : public ChecksTest {
protected:
  platform::Windows& W() { return Win(); }
  platform::HWND Main() { return Explorer()->Hwnd(); }
  platform::HWND NavContainer() { return W().GetDlgItem(W().GetDlgItem(Main(), 103), 1); }
  // Moves the cursor in steps of 20 pixels, 10 ms apart, as a hand does.
  void MoveTo(platform::POINT to) {
    for (int i = 0; i < 1000; ++i) {
      platform::POINT at{};
      W().GetCursorPos(at);
      const int dx = std::clamp(to.x - at.x, -20, 20);
      const int dy = std::clamp(to.y - at.y, -20, 20);
      if (dx == 0 && dy == 0) return;
      W().mouse_event(platform::MOUSEEVENTF_MOVE, dx, dy, 0, 0);
      W().Advance(10);
    }
  }
  void PressCaption() {
    const std::optional<platform::POINT> at = Editor().Dock[1].CaptionPoint(1);
    ASSERT_TRUE(at.has_value()) << "the editor's pane shows its caption";
    W().SetCursorPos(at->x, at->y);
    W().mouse_event(platform::MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    W().Advance(10);
  }
  void Release() {
    W().mouse_event(platform::MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    W().Advance(1000);
  }
};

class PaneDragVersionTest : public PaneDragTest {};

// Pressed on the caption, moved over the navigation pane and let go on the
// left dock target of its virtual dock: the editor leaves the item-list host
// for the navigation pane's, and no virtual dock is left.
TEST_P(PaneDragVersionTest, ThePaneDraggedOntoTheNavigationPanesLeftTargetDocksThere) {
  StartEditor(GetParam());
  W().Advance(5000);
  ASSERT_EQ(Editor().Tag(), "1");
  PressCaption();
  EXPECT_TRUE(Editor().Dragging()) << "the refused float starts the add-in's own drag";
  platform::RECT nav{};
  W().GetWindowRect(NavContainer(), nav);
  MoveTo({(nav.left + nav.right) / 2, (nav.top + nav.bottom) / 2});
  W().Advance(100);
  ASSERT_TRUE(Editor().VDock(0)) << "a virtual dock lies over the navigation pane while the drag runs";
  EXPECT_TRUE(Editor().VDock(1));
  EXPECT_EQ(Editor().CurrentDockPosition(), 0) << "the editor followed the cursor into that virtual dock";
  MoveTo({nav.left + codejock::DockingPane::kDockTargetBand / 2, (nav.top + nav.bottom) / 2});
  Release();
  EXPECT_EQ(Editor().Tag(), "0");
  const codejock::PanePtr pane = Editor().Dock[0].FindPane(1);
  ASSERT_TRUE(pane);
  EXPECT_EQ(pane->Handle(), Editor().hWnd());
  EXPECT_FALSE(pane->Floating());
  EXPECT_EQ(pane->Position(), codejock::DockLeftOf);
  EXPECT_TRUE(Editor().Dock[1].Tag().empty()) << "the item-list host was let go";
  for (std::int32_t i = 0; i <= 2; ++i) EXPECT_FALSE(Editor().VDock(i)) << i;
  EXPECT_FALSE(Editor().Dragging());
  EXPECT_FALSE(Editor().DragTimer.Enabled());
  EXPECT_EQ(ErrorLog(), "");
}

// Let go outside every dock target, the pane floats from the host where the
// drag began.
TEST_P(PaneDragVersionTest, ThePaneLetGoOutsideEveryDockFloatsFromItsFirstHost) {
  StartEditor(GetParam());
  W().Advance(5000);
  PressCaption();
  platform::POINT at{};
  W().GetCursorPos(at);
  MoveTo({at.x + 40, at.y + 200});
  W().Advance(100);
  Release();
  EXPECT_EQ(Editor().Tag(), "1");
  const codejock::PanePtr pane = Editor().Dock[1].FindPane(1);
  ASSERT_TRUE(pane);
  EXPECT_TRUE(pane->Floating());
  EXPECT_EQ(pane->Handle(), Editor().hWnd());
  for (std::int32_t i = 0; i <= 2; ++i) EXPECT_FALSE(Editor().VDock(i)) << i;
  EXPECT_FALSE(Editor().Dragging());
  EXPECT_EQ(ErrorLog(), "");
}

INSTANTIATE_TEST_SUITE_P(Outlook, PaneDragVersionTest, ::testing::Values(11, 12),
                         [](const ::testing::TestParamInfo<std::int32_t>& info) {
                           return "Outlook" + std::to_string(info.param);
                         });

// A second float action less than 0.4 s after the first is a double click,
// counted on the machine's monotonic clock.
TEST_F(PaneDragTest, ASecondFloatWithinFourTenthsOfASecondIsADoubleClick) {
  StartEditor(12);
  W().Advance(5000);
  const codejock::PanePtr pane = Editor().Dock[1].FindPane(1);
  struct Case {
    std::uint64_t gapMs;
    bool doubleClick;
  };
  for (const Case& c : {Case{300, true}, Case{500, false}, Case{399, true}, Case{400, false}}) {
    SCOPED_TRACE(c.gapMs);
    W().Advance(2000);
    bool cancel = false;
    Editor().Dock_Action(1, codejock::PaneAction::Floating, pane, {}, cancel);
    EXPECT_TRUE(cancel);
    W().Advance(c.gapMs);
    cancel = false;
    Editor().Dock_Action(1, codejock::PaneAction::Floating, pane, {}, cancel);
    EXPECT_EQ(Editor().PaneDoubleClick(), c.doubleClick);
    W().Advance(1000);
    EXPECT_FALSE(Editor().Dragging()) << "the click ends once the button has stayed up";
  }
  EXPECT_EQ(ErrorLog(), "");
}

// The caption's menu is the editor's Tools menu, and nothing while a drag
// runs.
TEST_F(PaneDragTest, TheCaptionMenuIsTheToolsMenuExceptDuringADrag) {
  StartEditor(12);
  W().Advance(5000);
  const codejock::PanePtr pane = Editor().Dock[1].FindPane(1);
  bool handled = false;
  Editor().Dock_PanePopupMenu(1, pane, 0, 0, handled);
  EXPECT_FALSE(handled);
  EXPECT_EQ(ShownPopupIds(Editor().CommandBars), std::vector<std::int32_t>{CategoryEditorCommand::ID_CATEGORIES});
  Editor().Dragging(true);
  Editor().Dock_PanePopupMenu(1, pane, 0, 0, handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(Editor().CommandBars.ShownPopups().size(), 1u);
  Editor().Dragging(false);
}

// The client-lock flag stands for a lock that holds Outlook's window: a lock
// that could not take a window leaves it clear and the focus tracking off,
// and a real lock is flagged until an unlocking action lets it go.
TEST_F(PaneDragTest, TheClientLockFlagIsSetOnlyWhileTheLockHoldsTheWindow) {
  StartEditor(11);
  W().Advance(5000);
  const codejock::PanePtr pane = Editor().Dock[1].FindPane(1);
  namespace act = codejock::PaneAction;
  bool cancel = false;
  // Outlook 2003 has no To-Do Bar: that position has no client window.
  Editor().Dock_Action(2, act::Expanding, pane, {}, cancel);
  EXPECT_FALSE(Editor().ClientWindowLocked());
  EXPECT_FALSE(Editor().MouseMoveTimer.Enabled());
  Editor().Dock_Action(1, act::Expanding, pane, {}, cancel);
  EXPECT_TRUE(Editor().ClientWindowLocked());
  Editor().Dock_Action(1, act::Collapsed, pane, {}, cancel);
  EXPECT_FALSE(Editor().ClientWindowLocked());
  EXPECT_EQ(ErrorLog(), "");
}

}  // namespace
}  // namespace qy::test
