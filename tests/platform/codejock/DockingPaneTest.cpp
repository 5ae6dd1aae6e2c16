// The docking panes of a form: a pane shows the form window it holds, the
// window is hidden when the pane closes, and the form's Visible follows, so
// that its controls can take the focus while the pane shows them.
#include <gtest/gtest.h>

#include <algorithm>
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

// --- The layout inside the attached window ---------------------------------------------

class DockingPaneLayoutTest : public FormsTest {
protected:
  // A window of Outlook's (600 x 400 pixels) that the host is attached to,
  // and a second form for a second pane.
  HWND Area() {
    platform::WindowSpec spec;
    spec.className = "AfxWndW";
    spec.parent = MainWindow();
    spec.rect = {100, 100, 700, 500};
    return win().CreateWindowEx(spec);
  }
  platform::RECT Rect(HWND hwnd) {
    platform::RECT r{};
    win().GetWindowRect(hwnd, r);
    return r;
  }
  void Log(codejock::DockingPane& host) {
    host.GetClientBordersWidth = [this](std::int32_t& l, std::int32_t& t, std::int32_t& r, std::int32_t& b) {
      events.push_back("GetClientBordersWidth");
      t = top;
      (void)l, (void)r, (void)b;
    };
    host.ResizeClient = [this](std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
      events.push_back("ResizeClient " + std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(r) + "," +
                       std::to_string(b));
    };
    host.Resize = [this] { events.push_back("Resize"); };
  }
  // A loaded form with its host sited on it, the host's layout events
  // logged.
  std::shared_ptr<frmPaneContent> SitedForm() {
    auto form = New<frmPaneContent>(machine());
    form->Load();
    form->Dock.AttachToForm(*form);
    Log(form->Dock);
    return form;
  }
  // The form's host attached to the area with its client hidden, the form
  // in pane 1 and a pane of Outlook's (a window of the area) in pane 2.
  std::pair<codejock::PanePtr, codejock::PanePtr> BesideOutlooksPane(frmPaneContent& form, HWND area) {
    codejock::DockingPane& host = form.Dock;
    host.Options().HideClient = true;
    host.Attach(area);
    platform::WindowSpec spec;
    spec.className = "NetUINavPane";
    spec.parent = area;
    spec.rect = {100, 100, 700, 500};
    const HWND outlookPane = win().CreateWindowEx(spec);
    const codejock::PanePtr editor = host.CreatePane(1, 150, 300, codejock::DockLeftOf);
    const codejock::PanePtr client = host.CreatePane(2, 400, 400, codejock::DockLeftOf, editor);
    editor->Handle(form.hWnd());
    client->Handle(outlookPane);
    return {editor, client};
  }
  std::vector<std::string> events;
  std::int32_t top = 0;
};

// With its client area shown (the item-list host), the pane's container is a
// band at its side as wide as the pane, below the borders the handler asks
// for, and the rest is the client area in twips; a change of the attached
// window's size lays out again and then raises Resize, a move does not.
TEST_F(DockingPaneLayoutTest, TheClientAreaIsWhatThePanesLeaveAndASizeChangeRaisesResizeLast) {
  const HWND area = Area();
  auto form = SitedForm();
  codejock::DockingPane& host = form->Dock;
  top = 30 * 15;  // a folder bar of 30 pixels
  host.Attach(area);
  const codejock::PanePtr pane = host.CreatePane(1, 150, 300, codejock::DockRightOf);
  pane->Handle(form->hWnd());
  const HWND holder = host.DockedHolder(1);
  ASSERT_NE(holder, 0U);
  EXPECT_EQ(Rect(holder), (platform::RECT{550, 130, 700, 500}));
  EXPECT_EQ(Rect(form->hWnd()), (platform::RECT{550, 130 + codejock::DockingPane::kCaptionHeight, 700, 500}))
      << "the window fills its holder below the caption band";
  ASSERT_TRUE(host.ClientArea());
  // Between the container and the client area lies the splitter.
  EXPECT_EQ(*host.ClientArea(), (platform::RECT{0, 30, 450 - codejock::DockingPane::kSplitterWidth, 400}));
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), "ResizeClient 0,450,6690,6000");
  EXPECT_EQ(std::count(events.begin(), events.end(), "Resize"), 0) << "no size change yet";

  events.clear();
  win().SetWindowPos(area, 0, 0, 0, 500, 300, platform::SWP_NOMOVE | platform::SWP_NOZORDER);
  EXPECT_EQ(events, (std::vector<std::string>{"GetClientBordersWidth", "ResizeClient 0,450,5190,4500", "Resize"}));
  EXPECT_EQ(Rect(holder), (platform::RECT{450, 130, 600, 400}));
  events.clear();
  win().SetWindowPos(area, 0, 10, 10, 0, 0, platform::SWP_NOSIZE | platform::SWP_NOZORDER);
  EXPECT_TRUE(events.empty()) << "a move is no size change";

  // A splitter dragged by the user: the container takes the size, the
  // pane keeps its own until laid out again; then Resize.
  events.clear();
  host.UserDragSplitter(1, 50);
  EXPECT_EQ(Rect(holder).right - Rect(holder).left, 200);
  EXPECT_EQ(pane->DockedWidth(), 150);
  EXPECT_EQ(events.back(), "Resize");
  // The same with the mouse: pressed on the splitter, moved 30 pixels away
  // from the container and let go, the container shrinks by 30; Resize
  // follows the release, with the button's press still reported.
  const std::optional<platform::POINT> grab = host.SplitterPoint(1);
  ASSERT_TRUE(grab);
  EXPECT_EQ(win().WindowFromPoint(*grab), area) << "the splitter is the attached window's";
  events.clear();
  win().SetCursorPos(grab->x, grab->y);
  win().mouse_event(platform::MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  win().mouse_event(platform::MOUSEEVENTF_MOVE, 30, 0, 0, 0);
  win().DoEvents();
  EXPECT_TRUE(events.empty()) << "nothing changes while the button is held";
  bool pressed = false;
  host.Resize = [&] { pressed = win().GetAsyncKeyState(platform::VK_LBUTTON) != 0; };
  win().mouse_event(platform::MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  win().DoEvents();
  EXPECT_EQ(Rect(holder).right - Rect(holder).left, 170);
  EXPECT_TRUE(pressed);
  host.Resize = {};
  // The client area keeps its smallest width: the container gives way.
  host.Options().MinClientWidth = 50;
  host.UserDragSplitter(1, 1000);
  ASSERT_TRUE(host.ClientArea());
  EXPECT_EQ(host.ClientArea()->right - host.ClientArea()->left, 50);
  // Let go of, the window is no longer watched.
  host.DestroyAll();
  host.Attach(0);
  events.clear();
  win().SetWindowPos(area, 0, 0, 0, 400, 300, platform::SWP_NOMOVE | platform::SWP_NOZORDER);
  EXPECT_TRUE(events.empty());
  form->Unload();
}

// With the client area hidden (beside Outlook's own pane), the panes share
// the window out: the editor's band at its side, Outlook's pane the rest;
// closing the editor gives Outlook's pane the whole window.
TEST_F(DockingPaneLayoutTest, WithTheClientHiddenTheLastContainerFillsWhatIsLeft) {
  const HWND area = Area();
  auto form = SitedForm();
  codejock::DockingPane& host = form->Dock;
  const codejock::PanePtr editor = BesideOutlooksPane(*form, area).first;
  EXPECT_EQ(Rect(host.DockedHolder(1)), (platform::RECT{100, 100, 250, 500}));
  // The splitter between the two containers.
  EXPECT_EQ(Rect(host.DockedHolder(2)), (platform::RECT{250 + codejock::DockingPane::kSplitterWidth, 100, 700, 500}));
  EXPECT_NE(host.DockedHolder(1), host.DockedHolder(2)) << "a holder per container";
  EXPECT_FALSE(host.ClientArea());
  EXPECT_EQ(
      std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.rfind("ResizeClient", 0) == 0; }),
      0);
  editor->Close();
  EXPECT_EQ(Rect(host.DockedHolder(2)), (platform::RECT{100, 100, 700, 500}));
  form->Unload();
}

// A floating pane let go of over a dock target: the edge bands of the host
// (container type 0) and, with the stickers shown, the stickers of another
// docked pane (1 into its container, 2 beside it); a refusal leaves the
// frame floating.
TEST_F(DockingPaneLayoutTest, TheDockTargetsNameTheirContainerAndARefusalKeepsTheFrameFloating) {
  struct Case {
    std::int32_t sticker;  // -2: the host's left edge band
    std::int32_t type;
    bool refuse;
  };
  for (const Case c : {Case{-2, 0, false}, Case{-1, 1, false}, Case{codejock::DockRightOf, 2, true},
                       Case{codejock::DockTopOf, 2, false}}) {
    SCOPED_TRACE(c.sticker);
    const HWND area = Area();
    auto form = SitedForm();
    codejock::DockingPane& host = form->Dock;
    host.Options().ShowDockingContextStickers = true;
    const codejock::PanePtr editor = BesideOutlooksPane(*form, area).first;
    host.FloatPane(editor, {800, 100, 1000, 400});
    std::vector<std::int32_t> docking;
    host.Action = [&](std::int32_t action, const codejock::PanePtr&, const codejock::PaneContainer& container,
                      bool& cancel) {
      if (action != codejock::PaneAction::Docking) return;
      docking.push_back(container.Type);
      cancel = c.refuse;
    };
    const std::optional<platform::POINT> grab = host.CaptionPoint(1);
    ASSERT_TRUE(grab);
    const std::optional<platform::POINT> target =
        c.sticker == -2 ? host.DockTargetPoint(codejock::DockLeftOf) : host.StickerPoint(2, c.sticker);
    ASSERT_TRUE(target);
    win().SetCursorPos(grab->x, grab->y);
    win().mouse_event(platform::MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    win().mouse_event(platform::MOUSEEVENTF_MOVE, target->x - grab->x, target->y - grab->y, 0, 0);
    win().mouse_event(platform::MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    win().DoEvents();
    EXPECT_EQ(docking, (std::vector<std::int32_t>{c.type}));
    EXPECT_EQ(editor->Floating(), c.refuse);
    if (!c.refuse && c.type == 1) {
      EXPECT_EQ(host.DockedHolder(1), host.DockedHolder(2)) << "one container";
    }
    if (!c.refuse && c.type == 2) {
      EXPECT_EQ(editor->Position(), codejock::DockTopOf);
      EXPECT_LT(Rect(host.DockedHolder(1)).bottom, Rect(host.DockedHolder(2)).bottom) << "above Outlook's pane";
    }
    form->Unload();
    win().DestroyWindow(area);
  }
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

// A state that names no sides (one the add-in wrote itself) is read by its
// splitters: the first child of a splitter lies left or on top, the last
// right or below.
TEST(DockingPaneStateTest, AStateWithoutSidesTakesThemFromItsSplitters) {
  struct Case {
    const char* splitters;
    std::int32_t editor;
  };
  const char* const panes =
      "<Pane-1 Type=\"0\" Title=\"Categories\" DockingHolder=\"5\"/>"
      "<Pane-2 Type=\"0\" Title=\"Navigator\" DockingHolder=\"4\"/>";
  for (const Case& c : {Case{"<Pane-3 Type=\"2\" Horiz=\"1\" Panes=\"3\" Pane-1=\"6\" Pane-2=\"4\" Pane-3=\"5\"/>",
                             codejock::DockRightOf},
                        Case{"<Pane-3 Type=\"2\" Horiz=\"1\" Panes=\"3\" Pane-1=\"5\" Pane-2=\"4\" Pane-3=\"6\"/>",
                             codejock::DockLeftOf},
                        Case{"<Pane-3 Type=\"2\" Panes=\"2\" Pane-1=\"7\" Pane-2=\"6\"/><Pane-7 Type=\"2\" Panes=\"2\" "
                             "Pane-1=\"5\" Pane-2=\"4\"/>",
                             codejock::DockTopOf},
                        Case{"<Pane-3 Type=\"2\" Panes=\"2\" Pane-1=\"7\" Pane-2=\"6\"/><Pane-7 Type=\"2\" Panes=\"2\" "
                             "Pane-1=\"4\" Pane-2=\"5\"/>",
                             codejock::DockBottomOf}}) {
    SCOPED_TRACE(c.splitters);
    codejock::DockingPane host;
    ASSERT_TRUE(host.LoadState(std::string("<Dock>") + panes + c.splitters +
                               "<Pane-4 Type=\"1\" Panes=\"1\" Pane-1=\"2\"/><Pane-5 Type=\"1\" Panes=\"1\" "
                               "Pane-1=\"1\"/><Pane-6 Type=\"4\"/></Dock>"));
    ASSERT_TRUE(host.FindPane(1));
    EXPECT_EQ(host.FindPane(1)->Position(), c.editor);
  }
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
