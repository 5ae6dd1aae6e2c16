// The docking panes of a form: a pane shows the form window it holds, the
// window is hidden when the pane closes, and the form's Visible follows, so
// that its controls can take the focus while the pane shows them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/codejock/DockingPane.h"
#include "tests/platform/forms/FormsFixture.h"

namespace qy::forms::testing {
namespace {

class frmPaneContent : public Form {
public:
  explicit frmPaneContent(platform::Machine& machine) : Form(machine, "frmPaneContent") {}
  TextBox txtName{*this, "txtName"};
  codejock::DockingPane Dock;

protected:
  void Design() override {
    Caption("Pane content");
    txtName.Move(120, 120, 3000, 315);
  }
};

class DockingPaneTest : public FormsTest {};

TEST_F(DockingPaneTest, APaneShowsTheFormItHoldsAndHidesItWhenItCloses) {
  const HWND main = MainWindow();
  auto form = New<frmPaneContent>(machine());
  form->Load();
  form->Dock.AttachToForm(*form);
  ASSERT_FALSE(form->Visible());
  EXPECT_THROW(form->txtName.SetFocus(), platform::ComError);  // a hidden form's control takes no focus

  // Held by a shown pane: the window shows (without taking the activation
  // from the main window) and the form is visible.
  const codejock::PanePtr pane = form->Dock.CreatePane(1, 200, 400, codejock::DockLeftOf);
  pane->Handle(form->hWnd());
  EXPECT_TRUE(win().IsWindowVisible(form->hWnd()));
  EXPECT_TRUE(form->Visible());
  EXPECT_EQ(win().GetActiveWindow(), main);
  form->txtName.SetFocus();
  EXPECT_EQ(win().GetFocus(), form->txtName.hWnd());

  // Closed, the window and the form are hidden; shown again, both show.
  pane->Close();
  EXPECT_FALSE(win().IsWindowVisible(form->hWnd()));
  EXPECT_FALSE(form->Visible());
  form->Dock.ShowPane(1);
  EXPECT_TRUE(form->Visible());
  form->Unload();
}

TEST_F(DockingPaneTest, APaneNotSitedOnAFormOrClosedShowsNothing) {
  MainWindow();
  auto form = New<frmPaneContent>(machine());
  form->Load();
  // Not sited: the pane only keeps the handle.
  const codejock::PanePtr pane = form->Dock.CreatePane(1, 200, 400, codejock::DockLeftOf);
  pane->Handle(form->hWnd());
  EXPECT_FALSE(form->Visible());
  // Sited, but the pane is closed when it gets the window.
  form->Dock.AttachToForm(*form);
  pane->Close();
  pane->Handle(0);
  pane->Handle(form->hWnd());
  EXPECT_FALSE(win().IsWindowVisible(form->hWnd()));
  EXPECT_FALSE(form->Visible());
  form->Unload();
}

// Docked, the pane's window lives in the host's holder inside the window the
// host is attached to: a click into it leaves that window's top-level
// window in front. Floating, it is in a frame of its own, a top-level window
// owned by that one. A window the pane lets go of is top-level again.
TEST_F(DockingPaneTest, ADockedPaneIsAChildOfTheAttachedWindowAFloatingOneHasAFrame) {
  const HWND main = MainWindow();
  platform::WindowSpec spec;
  spec.className = "AfxWndW";
  spec.parent = main;
  spec.rect = {120, 140, 420, 780};
  const HWND paneArea = win().CreateWindowEx(spec);
  auto form = New<frmPaneContent>(machine());
  form->Load();
  form->Dock.AttachToForm(*form);
  form->Dock.Attach(paneArea);
  const codejock::PanePtr pane = form->Dock.CreatePane(1, 200, 400, codejock::DockLeftOf);
  pane->Handle(form->hWnd());
  ASSERT_NE(form->Dock.DockedHolder(), 0U);
  EXPECT_EQ(win().GetClassName(form->Dock.DockedHolder()), "XTPDockingPaneTabbedContainer");
  EXPECT_EQ(win().GetParent(form->Dock.DockedHolder()), paneArea);
  EXPECT_EQ(win().GetParent(form->hWnd()), form->Dock.DockedHolder());
  EXPECT_EQ(win().GetAncestor(form->hWnd(), platform::GA_ROOT), main);
  EXPECT_TRUE(win().IsWindowVisible(form->hWnd()));

  // The user clicks into the text box: the main window stays in front.
  platform::RECT box{};
  win().GetWindowRect(form->txtName.hWnd(), box);
  win().SetCursorPos((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  ASSERT_EQ(win().WindowFromPoint({(box.left + box.right) / 2, (box.top + box.bottom) / 2}), form->txtName.hWnd());
  win().mouse_event(platform::MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  win().mouse_event(platform::MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  EXPECT_EQ(win().GetForegroundWindow(), main);
  form->txtName.SetFocus();
  EXPECT_EQ(win().GetForegroundWindow(), main);

  // Floating: a frame of its own, owned by the main window.
  form->Dock.FloatPane(pane, {300, 300, 550, 700});
  const HWND frame = win().GetAncestor(form->hWnd(), platform::GA_ROOT);
  EXPECT_NE(frame, main);
  EXPECT_EQ(win().GetClassName(frame), "XTPDockingPaneMiniWnd");
  EXPECT_EQ(win().GetWindow(frame, platform::GW_OWNER), main);
  EXPECT_EQ(win().GetParent(win().GetParent(form->hWnd())), frame);
  // Docked again, the frame goes.
  form->Dock.DockPane(pane, codejock::DockLeftOf);
  EXPECT_EQ(win().GetAncestor(form->hWnd(), platform::GA_ROOT), main);
  EXPECT_FALSE(win().IsWindow(frame));
  // Let go of, the window is a hidden top-level window again.
  pane->Handle(0);
  EXPECT_EQ(win().GetAncestor(form->hWnd(), platform::GA_ROOT), form->hWnd());
  EXPECT_FALSE(win().IsWindowVisible(form->hWnd()));
  form->Unload();
}

// --- The host's state as XML and the user's actions -----------------------------------

TEST(DockingPaneStateTest, TheStateWrittenIsReadBackWithPanesSizesAndClosedState) {
  codejock::DockingPane host;
  const codejock::PanePtr editor = host.CreatePane(1, 150, 300, codejock::DockRightOf);
  editor->Title("Categories");
  editor->Options(16);
  const codejock::PanePtr client = host.CreatePane(2, 200, 400, codejock::DockLeftOf, editor);
  client->Title("Navigator");
  client->Close();
  const std::optional<std::string> state = host.SaveState();
  ASSERT_TRUE(state);
  EXPECT_EQ(state->rfind("<Dock>", 0), 0u) << *state;

  codejock::DockingPane other;
  other.CreatePane(3, 10, 10, codejock::DockLeftOf);
  ASSERT_TRUE(other.LoadState(*state));
  EXPECT_FALSE(other.FindPane(3)) << "a pane the state does not hold leaves the host";
  ASSERT_TRUE(other.FindPane(1));
  EXPECT_EQ(other.FindPane(1)->Title(), "Categories");
  EXPECT_EQ(other.FindPane(1)->Options(), 16);
  EXPECT_EQ(other.FindPane(1)->DockedWidth(), 150);
  EXPECT_FALSE(other.FindPane(1)->Closed());
  ASSERT_TRUE(other.FindPane(2));
  EXPECT_TRUE(other.FindPane(2)->Closed());
}

TEST(DockingPaneStateTest, AStateThatCannotBeReadLeavesTheHostUnchanged) {
  for (const char* text : {"<Dock><Pane-1", "<Layout/>", "not xml"}) {
    SCOPED_TRACE(text);
    codejock::DockingPane host;
    host.CreatePane(1, 150, 300, codejock::DockRightOf)->Title("Categories");
    EXPECT_FALSE(host.LoadState(text));
    ASSERT_TRUE(host.FindPane(1));
    EXPECT_EQ(host.FindPane(1)->Title(), "Categories");
  }
  codejock::DockingPane host;
  host.CreatePane(1, 150, 300, codejock::DockRightOf);
  EXPECT_TRUE(host.LoadState("")) << "an empty text loads nothing";
  EXPECT_EQ(host.PaneCount(), 1);
}

TEST(DockingPaneStateTest, AUsersActionIsAnnouncedBeforeAndAfterAndARefusalStopsIt) {
  codejock::DockingPane host;
  host.CreatePane(1, 150, 300, codejock::DockRightOf);
  std::vector<std::int32_t> seen;
  bool refuse = true;
  host.Action = [&](std::int32_t action, const codejock::PanePtr&, const codejock::PaneContainer&, bool& cancel) {
    seen.push_back(action);
    if (refuse && (action == codejock::PaneAction::Closing || action == codejock::PaneAction::Floating)) cancel = true;
  };
  host.UserClose(1);
  host.UserFloat(1, {10, 10, 200, 300});
  EXPECT_EQ(seen, (std::vector<std::int32_t>{codejock::PaneAction::Closing, codejock::PaneAction::Floating}));
  EXPECT_FALSE(host.FindPane(1)->Closed());
  EXPECT_FALSE(host.FindPane(1)->Floating());
  refuse = false;
  seen.clear();
  host.UserFloat(1, {10, 10, 200, 300});
  host.UserClose(1);
  EXPECT_EQ(seen, (std::vector<std::int32_t>{codejock::PaneAction::Floating, codejock::PaneAction::Floated,
                                             codejock::PaneAction::Closing, codejock::PaneAction::Closed}));
  EXPECT_TRUE(host.FindPane(1)->Floating());
  EXPECT_TRUE(host.FindPane(1)->Closed());
}

}  // namespace
}  // namespace qy::forms::testing
