#include <gtest/gtest.h>

#include "tests/platform/forms/FormsFixture.h"

namespace qy::forms::testing {
namespace {

using namespace qy::platform;
using FormLifeTest = FormsTest;
using FormModalTest = FormsTest;

TEST_F(FormLifeTest, LoadShowHideUnloadAndTheInstanceOutlivesTheWindow) {
  Instance<frmSample> frm([this] { return New<frmSample>(machine()); });
  auto terminated = std::make_shared<bool>(false);
  frm->terminated = terminated;
  EXPECT_EQ(frm->log, (std::vector<std::string>{"Initialize"}));
  EXPECT_FALSE(frm->IsLoaded());

  // Reading a control loads the form without showing it.
  EXPECT_EQ(frm->cmdOK.Caption(), "&OK");
  EXPECT_TRUE(frm->IsLoaded());
  EXPECT_FALSE(frm->Visible());
  const HWND hwnd = frm->hWnd();
  EXPECT_EQ(win().GetClassName(hwnd), "ThunderFormDC");
  EXPECT_EQ(win().GetWindowText(hwnd), "Sample Window");
  EXPECT_EQ(win().FindWindow("ThunderFormDC", "Sample Window"), hwnd);
  EXPECT_EQ(win().GetDlgItem(hwnd, frm->cmdOK.DialogId()), frm->cmdOK.hWnd());
  EXPECT_EQ(win().GetWindowText(frm->cmdOK.hWnd()), "&OK");
  EXPECT_EQ(win().GetParent(frm->optA.hWnd()), frm->fraChoice.hWnd());  // inside its container

  frm->Show();
  EXPECT_EQ(frm->log, (std::vector<std::string>{"Initialize", "Load", "Resize", "Activate", "chkRemind_GotFocus"}));
  EXPECT_TRUE(win().IsWindowVisible(hwnd));
  EXPECT_EQ(win().GetActiveWindow(), hwnd);
  // The first control in tab order that takes the focus has it.
  EXPECT_EQ(frm->ActiveControl(), &frm->chkRemind);

  frm->Hide();
  EXPECT_TRUE(frm->IsLoaded());
  EXPECT_FALSE(win().IsWindowVisible(hwnd));

  frm->memberValue = 42;
  frm->chkRemind.Value(vbChecked);
  frm->log.clear();
  EXPECT_TRUE(frm->Unload());
  EXPECT_EQ(frm->log, (std::vector<std::string>{"QueryUnload 1", "Unload"}));
  EXPECT_FALSE(frm->IsLoaded());
  EXPECT_FALSE(win().IsWindow(hwnd));
  EXPECT_EQ(frm->memberValue, 42);  // members stay until the instance goes
  EXPECT_FALSE(*terminated);

  // The next use loads fresh controls with their designed values.
  frm->log.clear();
  EXPECT_EQ(frm->chkRemind.Value(), vbUnchecked);
  EXPECT_EQ(frm->log, (std::vector<std::string>{"Load"}));
  EXPECT_TRUE(frm->Unload());

  frm.Release();
  EXPECT_TRUE(*terminated);
  EXPECT_FALSE(frm.Exists());
}

TEST_F(FormLifeTest, ALoadedFormHoldsItselfUntilItIsUnloaded) {
  auto terminated = std::make_shared<bool>(false);
  Instance<frmSample> frm([this] { return New<frmSample>(machine()); });
  frm->terminated = terminated;
  frm->Show();
  frm.Release();
  EXPECT_FALSE(*terminated);  // the Forms collection still has it
  ASSERT_EQ(LoadedForms(machine()).size(), 1u);
  EXPECT_TRUE(UnloadAll(machine(), vbAppWindows));
  EXPECT_TRUE(*terminated);
  EXPECT_TRUE(LoadedForms(machine()).empty());
}

TEST_F(FormLifeTest, QueryUnloadCanRefuseTheUsersCloseButNotAfterItIsAllowed) {
  auto frm = New<frmSample>(machine());
  frm->Show();
  frm->cancelQueryUnload = true;
  frm->log.clear();
  frm->UserClose();  // the control box
  EXPECT_EQ(frm->log, (std::vector<std::string>{"QueryUnload 0"}));
  EXPECT_TRUE(frm->IsLoaded());
  EXPECT_FALSE(frm->Unload());  // code is refused the same way
  EXPECT_TRUE(frm->IsLoaded());

  frm->cancelQueryUnload = false;
  frm->log.clear();
  EXPECT_TRUE(frm->CloseBy(vbAppTaskManager));
  EXPECT_EQ(frm->log, (std::vector<std::string>{"QueryUnload 3", "Unload"}));
  EXPECT_FALSE(frm->IsLoaded());
}

TEST_F(FormLifeTest, UnloadingAnOwnerUnloadsTheFormsItOwnsFirst) {
  auto owner = New<frmSample>(machine());
  auto owned = New<frmSample>(machine());
  owner->Show();
  owned->Show(vbModeless, *owner);
  EXPECT_EQ(win().GetWindow(owned->hWnd(), GW_OWNER), owner->hWnd());
  owner->log.clear();
  owned->log.clear();
  EXPECT_TRUE(owner->Unload());
  EXPECT_EQ(owned->log, (std::vector<std::string>{"QueryUnload 5", "Unload"}));
  ASSERT_FALSE(owner->log.empty());
  EXPECT_EQ(owner->log.front(), "QueryUnload 1");
  EXPECT_EQ(owner->log.back(), "Unload");
  EXPECT_FALSE(owned->IsLoaded());
}

TEST_F(FormLifeTest, GeometryIsInTwipsAndFollowsTheWindow) {
  auto frm = New<frmSample>(machine());
  frm->Load();
  // Fixed dialog: 3 px borders and a 22 px caption around the 4500 x 3000 twips inside.
  EXPECT_DOUBLE_EQ(frm->ScaleWidth(), 4500);
  EXPECT_DOUBLE_EQ(frm->ScaleHeight(), 3000);
  EXPECT_DOUBLE_EQ(frm->Width(), 4500 + 6 * 15);
  EXPECT_DOUBLE_EQ(frm->Height(), 3000 + 28 * 15);
  RECT r;
  win().GetWindowRect(frm->hWnd(), r);
  EXPECT_EQ(r.right - r.left, 306);
  EXPECT_EQ(r.bottom - r.top, 228);
  // Centred on the screen (1920 x 1080) at load.
  EXPECT_EQ(r.left, (1920 - 306) / 2);
  EXPECT_EQ(r.top, (1080 - 228) / 2);
  // A control's window sits in the form's client area, in pixels.
  RECT c;
  win().GetWindowRect(frm->cmdOK.hWnd(), c);
  EXPECT_EQ(c.left - r.left, 3 + 1560 / 15);
  EXPECT_EQ(c.top - r.top, 25 + 2460 / 15);
  EXPECT_EQ(c.right - c.left, 88);

  // Someone else moves the window: the form's values follow it.
  win().SetWindowPos(frm->hWnd(), 0, 10, 20, 400, 300, SWP_NOZORDER);
  EXPECT_DOUBLE_EQ(frm->Left(), 150);
  EXPECT_DOUBLE_EQ(frm->Top(), 300);
  EXPECT_DOUBLE_EQ(frm->Width(), 6000);
  EXPECT_DOUBLE_EQ(frm->ScaleHeight(), 300 * 15 - 28 * 15);
}

TEST_F(FormLifeTest, TimerControlFiresThroughTheLoopWhileLoaded) {
  auto frm = New<frmSample>(machine());
  frm->Load();
  frm->tmrTick.Interval(100);
  win().Advance(1000);
  EXPECT_EQ(frm->ticks, 0);  // designed disabled
  frm->tmrTick.Enabled(true);
  win().Advance(1000);
  EXPECT_EQ(frm->ticks, 10);
  EXPECT_TRUE(frm->Unload());
  EXPECT_EQ(win().TimerCount(), 0u);
  EXPECT_FALSE(frm->tmrTick.Armed());
}

TEST_F(FormModalTest, ModalShowRunsANestedLoopWithTheOtherWindowsDisabled) {
  const HWND main = MainWindow();
  auto frm = New<frmSample>(machine());
  auto other = New<frmSample>(machine());
  other->Show();
  win().DoEvents();  // the user looks at the modeless window: nothing to do there
  // A timer elsewhere keeps firing while the modal window waits for the user.
  int fired = 0;
  win().SetTimer(main, 7, 100, [&](HWND, std::uint32_t, std::uintptr_t, std::uint32_t) { ++fired; });
  bool mainEnabledMeanwhile = true;
  bool otherEnabledMeanwhile = true;
  int depthMeanwhile = 0;
  std::uint64_t shownAt = 0;
  user()
      .When("Sample Window")
      .Do([&](UserTarget&) {
        shownAt = Now();
        mainEnabledMeanwhile = win().IsWindowEnabled(main);
        otherEnabledMeanwhile = win().IsWindowEnabled(other->hWnd());
        depthMeanwhile = win().LoopDepth();
      })
      .Wait(1000)
      .Tick("chkRemind")
      .Press("OK");
  frm->Show(vbModal, main);

  EXPECT_FALSE(mainEnabledMeanwhile);
  EXPECT_FALSE(otherEnabledMeanwhile);
  EXPECT_GE(depthMeanwhile, 1);
  EXPECT_EQ(Now() - shownAt, 1000u);
  EXPECT_GE(fired, 10);
  // Back from the modal show: hidden (still loaded), the others enabled again.
  EXPECT_TRUE(frm->IsLoaded());
  EXPECT_FALSE(frm->Visible());
  EXPECT_EQ(frm->chkRemind.Value(), vbChecked);
  EXPECT_TRUE(win().IsWindowEnabled(main));
  EXPECT_TRUE(win().IsWindowEnabled(other->hWnd()));
  EXPECT_EQ(win().GetWindow(frm->hWnd(), GW_OWNER), main);
  EXPECT_TRUE(user().Unused().empty());
}

TEST_F(FormModalTest, ShowRulesOfModalForms) {
  auto modal = New<frmSample>(machine());
  auto viewer = New<frmSample>(machine());
  bool refused = false;
  int number = 0;
  user()
      .When("Sample Window")
      .Do([&](UserTarget&) {
        // A modeless form cannot be shown while a modal one is open.
        try {
          viewer->Show(vbModeless);
        } catch (const platform::ComError& e) {
          refused = true;
          number = e.number();
        }
      })
      .Press("OK");
  modal->Show(vbModal);
  EXPECT_TRUE(refused);
  EXPECT_EQ(number, kErrModelessWhileModal);

  // A visible form cannot be shown modally.
  viewer->Show(vbModeless);
  try {
    viewer->Show(vbModal);
    ADD_FAILURE() << "shown modally twice";
  } catch (const platform::ComError& e) {
    EXPECT_EQ(e.number(), kErrAlreadyShown);
  }
}

TEST_F(FormModalTest, AFormUnloadedInItsOwnLoadIsNotShown) {
  struct frmFailing : public frmSample {
    using frmSample::frmSample;
    void Form_Load() override {
      frmSample::Form_Load();
      Unload();
    }
  };
  auto frm = New<frmFailing>(machine());
  frm->Show(vbModal);  // returns at once: nothing to wait for, nobody asked
  EXPECT_FALSE(frm->IsLoaded());
  EXPECT_TRUE(user().Windows().empty());

  struct frmClosing : public frmSample {
    using frmSample::frmSample;
    void Form_Activate() override { Unload(); }
  };
  auto closing = New<frmClosing>(machine());
  closing->Show(vbModal);  // unloaded while it shows: the modal loop ends at once
  EXPECT_FALSE(closing->IsLoaded());
}

// Hiding a modal form ends its modal showing at once, even before its own
// event returns: shown again there, it is an ordinary (modeless) window, the
// modal Show returns and another form may be shown modeless meanwhile.
TEST_F(FormModalTest, AModalFormHiddenAndShownAgainInItsOwnEventBecomesModeless) {
  const HWND main = MainWindow();
  auto frm = New<frmSample>(machine());
  auto viewer = New<frmSample>(machine());
  bool viewerShown = false;
  user().When("Sample Window").Do([&](UserTarget&) {
    frm->Hide();
    frm->Visible(true);
    viewer->Show(vbModeless);
    viewerShown = viewer->Visible();
  });
  frm->Show(vbModal, main);
  EXPECT_TRUE(viewerShown);
  EXPECT_TRUE(frm->Visible()) << "the modal Show returned with the form on the screen";
  EXPECT_FALSE(frm->IsModal());
  EXPECT_TRUE(win().IsWindowEnabled(main));
  // Modal again later, as its host shows it.
  viewer->Unload();
  frm->Hide();
  user().When("Sample Window").Press("OK");
  frm->Show(vbModal, main);
  EXPECT_FALSE(frm->Visible());
}

}  // namespace
}  // namespace qy::forms::testing
