/*
 * Checks WindowLock, which stops a window from redrawing and, when the object is destroyed,
 * switches redrawing on again and repaints. Most tests therefore hold the lock in an inner block
 * and inspect the window's paint record after it. For a toolbar, LockComboBar first has to find
 * the bar's window, then locks the dock that holds it, or the bar itself when it floats; what it
 * learns is kept on a hidden button of the bar and used by later calls. The log checks separate
 * recorded failures from lookups that merely found nothing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/WindowLock.h"
#include "core/mShared.h"
#include "platform/office/CommandBars.h"
#include "platform/win/Windows.h"
#include "platform/word/Word.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

using platform::HWND;

class WindowLockTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    FixLanguageFacts();
    outlook = Make("rctrl_renwnd32", "Inbox - Microsoft Outlook", {0, 0, 1000, 700});
  }
  platform::Windows& W() { return machine->windows(); }

  HWND Make(const std::string& cls, const std::string& text, platform::RECT rect, HWND parent = 0,
            std::uint32_t pid = 0) {
    platform::WindowSpec spec;
    spec.className = cls;
    spec.text = text;
    spec.rect = rect;
    spec.parent = parent;
    spec.processId = pid;
    return W().CreateWindowEx(spec);
  }
  bool Logged() { return std::filesystem::exists(AppFolder() / "Error.log"); }
  std::string Log() { return ReadAnsi(AppFolder() / "Error.log"); }

  // The add-in's toolbar docked at the top of the Outlook window, with one
  // button of its own.
  office::CommandBarPtr ComboBar() {
    system = office::CommandBarSystem::Create(11);
    system->SetWindows(&W());
    explorerStandIn = std::make_shared<int>(0);
    bars = office::CommandBars::Create(
        system, office::ObjectRef(office::ObjectKind::Explorer, explorerStandIn, "Explorer"), outlook);
    office::CommandBarPtr bar = bars->Add(std::string("Quillory"), office::msoBarTop, false, true);
    bar->Controls()->Add(office::msoControlButton, {}, {}, {}, true)->Caption("Categories");
    bar->Left(60);  // clear of the corner that the left dock shares with the top one
    bar->Visible(true);
    return bar;
  }
  // Finds the hidden button by its tag. Its Parameter holds the handle of the top-level window,
  // DescriptionText the handle of the bar or "0", and HelpContextId the bar's position. The result
  // is empty until LockComboBar has added the button.
  static office::CommandBarControlPtr Key(const office::CommandBarPtr& bar) {
    return bar->FindControl({}, {}, std::string("Key"));
  }
  // Searches only the direct children of the Outlook window, where the docks are told apart by
  // their text.
  HWND Dock(const char* text) { return W().FindWindowEx(outlook, 0, "MsoCommandBarDock", text); }

  HWND outlook = 0;
  std::shared_ptr<office::CommandBarSystem> system;
  std::shared_ptr<int> explorerStandIn;
  office::CommandBarsPtr bars;
};

TEST_F(WindowLockTest, LockWindowLocksUntilReleaseThenRepaints) {
  {
    WindowLock oLock;
    oLock.LockWindow(outlook, "mTest.Work");
    EXPECT_EQ(oLock.LockedWindow(), outlook);
    EXPECT_FALSE(W().Painting(outlook).redrawOn);
    // Hidden while locked, so that the release has to bring the window back as well as repaint it.
    W().ShowWindow(outlook, platform::SW_HIDE);
  }
  const platform::PaintRecord paint = W().Painting(outlook);
  EXPECT_TRUE(paint.redrawOn);
  EXPECT_EQ(paint.redrawWindowCount, 1);
  EXPECT_EQ(paint.lastRedrawFlags, 0x0181u);
  // No rectangle means that the whole window was repainted.
  EXPECT_FALSE(paint.lastRedrawRect.has_value());
  EXPECT_TRUE(W().IsWindowVisible(outlook));  // shown again without moving
  EXPECT_FALSE(Logged());
}

TEST_F(WindowLockTest, LockWindowFailuresLeaveNoLock) {
  {
    WindowLock oLock;
    oLock.LockWindow(0, "mTest.Work");
    EXPECT_EQ(oLock.LockedWindow(), 0u);
  }
  EXPECT_THAT(Log(), HasSubstr("mTest.Work tried to lock a Window, but the Window handle was missing."));

  const HWND word = Make("OpusApp", "Message", {0, 0, 500, 500}, 0, 5150);
  // The lock is requested by a message with a time-out, so a window that does not answer ends up
  // without a lock.
  W().SetHung(word, true);
  {
    WindowLock oLock;
    oLock.LockWindow(word, "mTest.Hung");
    EXPECT_EQ(oLock.LockedWindow(), 0u);
  }
  EXPECT_THAT(Log(), HasSubstr("mTest.Hung tried to lock a Window, but the Send Message timed out."));
  // A lock that was never obtained must not cause a repaint on release.
  EXPECT_EQ(W().Painting(word).redrawWindowCount, 0);
}

TEST_F(WindowLockTest, TheDockActionsFailuresAreSilent) {
  WindowLock oLock;
  // The missing handle is the same as in the test above; the caller's name alone decides that
  // nothing is recorded.
  oLock.LockWindow(0, "frmCategories.Dock_Action");
  EXPECT_EQ(oLock.LockedWindow(), 0u);
  EXPECT_FALSE(Logged());
}

TEST_F(WindowLockTest, LockNewOLWindowChecksClassAndCaption) {
  // The caption has 9 + 260 = 269 characters, long enough to show that only its beginning is
  // compared.
  const std::string caption = "Meeting: " + std::string(260, 'x');
  const HWND item = Make("rctrl_notewnd32", caption, {50, 50, 600, 500});
  struct Case {
    HWND hWnd;
    std::string caption;
    bool locked;
  };
  // The second case agrees in its first 250 characters and differs after them, yet is locked;
  // "Meeting: y" differs at the tenth character and is not. The OpusApp window has a fitting
  // caption but the wrong class.
  const Case cases[] = {
      {item, caption, true},
      {item, caption.substr(0, 250) + "differs after 250", true},
      {item, "Meeting: y", false},
      {outlook, "Inbox - Microsoft Outlook", true},
      {Make("OpusApp", "Inbox - Microsoft Outlook", {0, 0, 10, 10}), "Inbox - Microsoft Outlook", false},
      {0, "Inbox", false},
  };
  for (const Case& c : cases) {
    // A new lock for each case, released at the end of the pass, keeps one case from affecting the
    // next.
    WindowLock oLock;
    oLock.LockNewOLWindow(c.hWnd, c.caption, "mTest.NewWindow");
    EXPECT_EQ(oLock.LockedWindow() != 0, c.locked) << c.caption;
  }
  EXPECT_FALSE(Logged());  // ERR_CANCEL: neither logged nor shown
}

TEST_F(WindowLockTest, ANewKeyButtonFindsTheBarUnderItsFirstControl) {
  const office::CommandBarPtr bar = ComboBar();
  {
    WindowLock oLock;
    // The bar has no key button yet, so there is no kept handle to start from. The call adds the
    // button and fills it for the next time.
    oLock.LockComboBar(bar, "mTest.Toolbar", false);
    EXPECT_EQ(oLock.LockedWindow(), Dock("MsoDockTop"));
    EXPECT_TRUE(oLock.LockedDock());
    EXPECT_FALSE(W().Painting(Dock("MsoDockTop")).redrawOn);
  }
  const office::CommandBarControlPtr key = Key(bar);
  ASSERT_TRUE(key);
  EXPECT_FALSE(key->Visible());
  EXPECT_EQ(key->TooltipText(), "0");
  // Handles are kept as decimal text, because the button's properties are strings.
  EXPECT_EQ(key->Parameter(), std::to_string(outlook));
  EXPECT_EQ(key->DescriptionText(), std::to_string(bar->Hwnd()));
  EXPECT_EQ(key->HelpContextId(), office::msoBarTop);
  EXPECT_TRUE(W().Painting(Dock("MsoDockTop")).redrawOn);
  EXPECT_FALSE(Logged());

  // The key button's handle is used from now on.
  WindowLock oAgain;
  oAgain.LockComboBar(bar, "mTest.Toolbar", false);
  EXPECT_EQ(oAgain.LockedWindow(), Dock("MsoDockTop"));
}

TEST_F(WindowLockTest, ABarMovedToTheLeftIsFoundAgain) {
  const office::CommandBarPtr bar = ComboBar();
  { WindowLock().LockComboBar(bar, "mTest.Toolbar", false); }
  // The key button still describes the bar in the top dock at this point. The ASSERT below makes
  // sure that the move really changed the parent window before the lookup is tried.
  bar->Position(office::msoBarLeft);
  ASSERT_EQ(W().GetParent(bar->Hwnd()), Dock("MsoDockLeft"));

  WindowLock oLock;
  oLock.LockComboBar(bar, "mTest.Toolbar", false);
  EXPECT_EQ(oLock.LockedWindow(), Dock("MsoDockLeft"));
  EXPECT_EQ(Key(bar)->DescriptionText(), std::to_string(bar->Hwnd()));
  // The kept position has been brought up to date along with the lock.
  EXPECT_EQ(Key(bar)->HelpContextId(), office::msoBarLeft);
}

TEST_F(WindowLockTest, AFloatingBarLocksItsOwnWindowOnlyWhenItsTextIsTheName) {
  const office::CommandBarPtr bar = ComboBar();
  { WindowLock().LockComboBar(bar, "mTest.Toolbar", false); }
  // A floating bar has no dock around it, so its own window is locked and LockedDock is false.
  bar->Position(office::msoBarFloating);
  {
    WindowLock oLock;
    oLock.LockComboBar(bar, "mTest.Toolbar", false);
    EXPECT_EQ(oLock.LockedWindow(), bar->Hwnd());
    EXPECT_FALSE(oLock.LockedDock());
  }
  // The kept handle still belongs to the bar, but its text no longer equals the bar's name. That
  // is enough to refuse the lock without a log entry.
  W().SetWindowText(bar->Hwnd(), "Something else");
  WindowLock oLock;
  oLock.LockComboBar(bar, "mTest.Toolbar", false);
  EXPECT_EQ(oLock.LockedWindow(), 0u);
  EXPECT_FALSE(Logged());
}

TEST_F(WindowLockTest, ABarCoveredByAnotherWindowIsNotLocked) {
  const office::CommandBarPtr bar = ComboBar();
  // This window covers the corner where the bar's first control lies, so the point lookup meets
  // Notepad instead of the bar.
  Make("Notepad", "Untitled - Notepad", {0, 0, 300, 300}, 0, 4711);
  WindowLock oLock;
  oLock.LockComboBar(bar, "mTest.Toolbar", false);
  EXPECT_EQ(oLock.LockedWindow(), 0u);
  // The button is created even when the lookup fails, with "0" for the bar it did not find.
  EXPECT_EQ(Key(bar)->DescriptionText(), "0");
  EXPECT_FALSE(Logged());
}

// A window without text where the bar was looked for is not the bar: the
// lookup found nothing, which is no failure to record.
TEST_F(WindowLockTest, AWindowWithoutTextWhereTheBarWasLookedForIsNotLockedAndNotRecorded) {
  {
    SCOPED_TRACE("the point under the first control shows a window without text");
    const office::CommandBarPtr bar = ComboBar();
    Make("_WwG", "", {0, 0, 300, 300}, 0, 5150);
    WindowLock oLock;
    oLock.LockComboBar(bar, "mTest.Toolbar", false);
    EXPECT_EQ(oLock.LockedWindow(), 0u);
    EXPECT_EQ(Key(bar)->DescriptionText(), "0");
    EXPECT_FALSE(Logged()) << Log();
  }
  {
    SCOPED_TRACE("the kept window of a floating bar has lost its text");
    // Any entry found at the end must come from this block.
    std::filesystem::remove(AppFolder() / "Error.log");
    const office::CommandBarPtr bar = ComboBar();
    bar->Position(office::msoBarFloating);
    { WindowLock().LockComboBar(bar, "mTest.Toolbar", false); }
    // Without a kept handle the block would only repeat the first case, so the test stops here if
    // it is missing.
    ASSERT_EQ(Key(bar)->DescriptionText(), std::to_string(bar->Hwnd()));
    W().SetWindowText(bar->Hwnd(), "");
    WindowLock oLock;
    oLock.LockComboBar(bar, "mTest.Toolbar", false);
    EXPECT_EQ(oLock.LockedWindow(), 0u);
    EXPECT_FALSE(Logged()) << Log();
  }
}

TEST_F(WindowLockTest, NoBarIsRecordedAsTheCallersFailure) {
  WindowLock oLock;
  oLock.LockComboBar(nullptr, "mTest.Toolbar", false);
  EXPECT_EQ(oLock.LockedWindow(), 0u);
  // The entry names the caller that was passed in, so the log shows which routine had no bar.
  EXPECT_THAT(Log(), HasSubstr("mTest.Toolbar tried to lock the Combobar, but the ComboBar was Nothing"));
}

TEST_F(WindowLockTest, TheWordEditorsBarLocksItsDockInTheWordWindow) {
  system = office::CommandBarSystem::Create(11);
  system->SetWindows(&W());
  const HWND wordWindow = Make("OpusApp", "Message - Microsoft Word", {100, 100, 900, 700}, 0, 5150);
  const word::ApplicationPtr word = word::Application::Create(system, "Normal.dot", wordWindow);
  office::CommandBarPtr bar = word->CommandBars()->Add(std::string("Quillory"), office::msoBarTop, false, true);
  bar->Visible(true);
  // Outlook's window lies on top, so the point under the bar's first control
  // does not show it.
  W().SetWindowPos(outlook, platform::HWND_TOP, 0, 0, 0, 0, platform::SWP_NOMOVE | platform::SWP_NOSIZE);

  WindowLock oLock;
  oLock.LockComboBar(bar, "mTest.WordMail", false);
  // The dock is looked up below the Word window, which shows that the lock did not go to Outlook,
  // whose window is on top.
  const HWND dock = W().FindWindowEx(wordWindow, 0, "MsoCommandBarDock", "MsoDockTop");
  EXPECT_EQ(oLock.LockedWindow(), dock);
  EXPECT_TRUE(oLock.LockedDock());
  EXPECT_EQ(Key(bar)->Parameter(), std::to_string(wordWindow));
  EXPECT_EQ(Key(bar)->DescriptionText(), std::to_string(bar->Hwnd()));
  EXPECT_FALSE(Logged());
}

TEST_F(WindowLockTest, ReleasingADockLockWithDoEventsHandlesPendingMessagesFirst) {
  for (bool bDoEvents : {true, false}) {
    const office::CommandBarPtr bar = ComboBar();
    const HWND dock = Dock("MsoDockTop");
    std::vector<bool> redrawWhenHandled;
    platform::WindowSpec spec;
    spec.className = "Pending";
    // Notes whether the dock may redraw at the moment the message is handled, which tells whether
    // that happened before or after the release.
    spec.proc = [&](HWND h, std::uint32_t msg, platform::WPARAM wp, platform::LPARAM lp) -> platform::LRESULT {
      if (msg == platform::WM_APP) redrawWhenHandled.push_back(W().Painting(dock).redrawOn);
      return W().DefWindowProc(h, msg, wp, lp);
    };
    const HWND pending = W().CreateWindowEx(spec);
    {
      WindowLock oLock;
      oLock.LockComboBar(bar, "mTest.Toolbar", bDoEvents);
      ASSERT_EQ(oLock.LockedWindow(), dock);
      // PostMessage only queues the message; nothing handles it until someone runs DoEvents.
      W().PostMessage(pending, platform::WM_APP, 0, 0);
    }
    if (bDoEvents) {
      // The release ran the queue while the dock was still locked, hence the single false.
      EXPECT_EQ(redrawWhenHandled, std::vector<bool>{false});
    } else {
      EXPECT_TRUE(redrawWhenHandled.empty());
      // Without DoEvents in the release the message is still waiting, and by now the dock redraws
      // again, hence true.
      W().DoEvents();
      EXPECT_EQ(redrawWhenHandled, std::vector<bool>{true});
    }
    // The window's procedure refers to local variables of this pass, so the window has to go
    // before they do.
    W().DestroyWindow(pending);
    bars->Close();
  }
}

}  // namespace
}  // namespace qy::test
