// Where the update form's hidden window stands: centred on the owner the
// check was given, else on the foreground window's monitor (becoming the
// owner of the check's dialogs itself), and gone with the form.
#include <gtest/gtest.h>

#include "core/Process.h"
#include "core/mSettings.h"
#include "platform/Machine.h"
#include "platform/win/Windows.h"
#include "settings_ui/frmUpdates.h"
#include "settings_ui/frmUpdatesWindow.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using platform::HWND;
using platform::RECT;

class frmUpdatesWindowTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    FixLanguageFacts();
    G().gbAutomaticUpdateCheck = true;
    mSettings::LoadSettingsDoc();
    // Two monitors: the primary one with a task bar, a second one to its right.
    auto cfg = machine->config();
    cfg.monitors = {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true},
                    {{1920, 0, 3200, 1024}, {1920, 0, 3200, 1024}, false}};
    machine->SetConfig(cfg);
  }
  void TearDown() override {
    if (frmUpdates::Loaded()) frmUpdates::Unload();
    CoreTest::TearDown();
  }
  platform::Windows& W() { return machine->windows(); }
  HWND Window(RECT rect) {
    platform::WindowSpec spec;
    spec.className = "rctrl_renwnd32";
    spec.text = "Inbox - Microsoft Outlook";
    spec.rect = rect;
    return W().CreateWindowEx(spec);
  }
  RECT Rect(HWND h) {
    RECT r;
    W().GetWindowRect(h, r);
    return r;
  }
};

TEST_F(frmUpdatesWindowTest, WithoutAnOwnerItStandsOnTheForegroundMonitorAndOwnsTheDialogs) {
  const HWND foreground = Window({2000, 100, 2800, 700});
  W().SetForegroundWindow(foreground);
  frmUpdates::hWndOwner(0);
  frmUpdates::Load();
  const HWND hidden = frmUpdates::WindowHandle();
  ASSERT_NE(hidden, 0u);
  EXPECT_EQ(frmUpdates::hWndOwner(), hidden);
  EXPECT_EQ(W().GetClassName(hidden), "ThunderFormDC");
  EXPECT_FALSE(W().IsWindowVisible(hidden)) << "the form is never drawn";
  EXPECT_EQ(Rect(hidden), (RECT{2560, 512, 2560, 512})) << "the centre of the second monitor's work area";

  frmUpdates::Unload();
  EXPECT_EQ(frmUpdates::WindowHandle(), 0u);
  EXPECT_FALSE(W().IsWindow(hidden));
}

TEST_F(frmUpdatesWindowTest, WithAnOwnerItStandsOnTheOwnersCentreAndTheOwnerStays) {
  const HWND owner = Window({100, 200, 900, 800});
  frmUpdates::hWndOwner(owner);
  frmUpdates::Load();
  EXPECT_EQ(frmUpdates::hWndOwner(), owner);
  EXPECT_EQ(Rect(frmUpdates::WindowHandle()), (RECT{500, 500, 500, 500}));
  EXPECT_EQ(Rect(owner), (RECT{100, 200, 900, 800})) << "the owner does not move";
}

}  // namespace
}  // namespace qy::test
