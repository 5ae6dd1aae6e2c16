/*
 * Checks how mShared places windows: centred on an owner, on themselves, on a stored rectangle or
 * on the foreground monitor, and how an owner's rectangle is stored for later. Windows are made on
 * the fixture machine's desktop and their rectangles read back after the call. Window rectangles
 * are in pixels and forms in twips, 15 to the pixel here. Most centring keeps the result inside a
 * work area, so the expected numbers depend on the monitors configured. Several tests also check
 * whether a failure reached Error.log.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/mSettings.h"
#include "core/mShared.h"
#include "platform/win/Windows.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

using platform::HWND;
using platform::RECT;

constexpr std::int32_t kNoZOrder = 532;  // SWP_NOZORDER + SWP_NOACTIVATE + SWP_NOOWNERZORDER

// A simple stand-in for one of the add-in's forms (twips).
struct TestForm {
  std::string caption = "Options";
  // At 15 twips per pixel the default form measures 300 x 200 pixels.
  float left = 0, top = 0, width = 4500, height = 3000;
  std::string Caption() const { return caption; }
  float Left() const { return left; }
  float Top() const { return top; }
  float Width() const { return width; }
  float Height() const { return height; }
  void Left(float v) { left = v; }
  void Top(float v) { top = v; }
};

class WindowPlacementTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    FixLanguageFacts();
  }
  platform::Windows& W() { return machine->windows(); }

  HWND Window(RECT rect, std::uint32_t pid = 0) {
    platform::WindowSpec spec;
    spec.className = "ThunderDFrame";
    spec.text = "Window";
    spec.rect = rect;
    spec.processId = pid;
    return W().CreateWindowEx(spec);
  }
  RECT Rect(HWND h) {
    RECT r;
    W().GetWindowRect(h, r);
    return r;
  }
  std::string Log() { return ReadAnsi(AppFolder() / "Error.log"); }
  static std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  // Two monitors: the primary one with a task bar at the bottom, a second
  // one to its right.
  void TwoMonitors() {
    auto cfg = machine->config();
    // Each entry gives the monitor's rectangle, its work area and whether it is the primary one.
    // The task bar takes the lowest 40 pixels of the first monitor.
    cfg.monitors = {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true},
                    {{1920, 0, 3200, 1024}, {1920, 0, 3200, 1024}, false}};
    machine->SetConfig(cfg);
  }
};

TEST_F(WindowPlacementTest, ZeroHandlesMoveNothingAndRecordNothing) {
  const HWND h = Window({10, 20, 110, 70});
  EXPECT_FALSE(mShared::SWP("mTest.Place", 0, 0, 5, 5, 10, 10, 0));
  EXPECT_FALSE(mShared::CenterToWindowRect(h, 0, 0, kNoZOrder));
  EXPECT_EQ(Rect(h), (RECT{10, 20, 110, 70}));
  EXPECT_FALSE(std::filesystem::exists(AppFolder() / "Error.log"));

  // Without a window there is no rectangle to centre.
  EXPECT_FALSE(mShared::CenterToForegroundMonitor(0, 0, kNoZOrder));
  EXPECT_THAT(Log(), HasSubstr("GetWindowRect failed"));
}

TEST_F(WindowPlacementTest, CentringOnAnOwnerRoundsHalvesToEvenAndKeepsTheSize) {
  const HWND owner = Window({0, 100, 1001, 501});
  const HWND h = Window({700, 700, 800, 760});
  // The position must be the same for all three flag values. Only 532 contains SWP_NOZORDER, with
  // which the insert-after value -2 is ignored.
  for (std::int32_t flags : {0, 528, 532}) {
    ASSERT_TRUE(mShared::CenterToWindowRect(h, owner, -2, flags));
    // (0 + 1001) / 2 - 100 / 2 = 450.5 -> 450; (100 + 501) / 2 - 30 = 270.5 -> 270.
    EXPECT_EQ(Rect(h), (RECT{450, 270, 550, 330})) << flags;
  }
}

TEST_F(WindowPlacementTest, CentredRectangleStaysInsideTheWorkArea) {
  struct Case {
    const char* what;
    RECT owner;
    RECT dialog;
    RECT expected;
    RECT ownerAfter;
  };
  // The owner is first cut to the work area, then the dialog is centred on what is left and pushed
  // back inside. The owner right of the screen shrinks to zero width at 1920, so the dialog would
  // span 1770 to 2070 and moves left by 150. The one below the task bar has its centre at 1020, so
  // 970 to 1070 moves up by 30. A dialog that is too wide keeps its left edge at 0 and runs over
  // on the right.
  const Case cases[] = {
      {"wider than the work area", {100, 100, 300, 300}, {0, 0, 2000, 100}, {0, 150, 2000, 250}, {100, 100, 300, 300}},
      {"owner half off the left edge", {-400, 0, 400, 400}, {0, 0, 100, 100}, {150, 150, 250, 250}, {0, 0, 400, 400}},
      {"owner on no monitor, right of the screen",
       {5000, 100, 5400, 300},
       {0, 0, 300, 100},
       {1620, 150, 1920, 250},
       {1920, 100, 1920, 300}},
      {"owner below the task bar",
       {100, 1000, 300, 1080},
       {0, 0, 100, 100},
       {150, 940, 250, 1040},
       {100, 1000, 300, 1040}},
  };
  for (const Case& c : cases) {
    // A copy, because GetCenteredRect changes the owner it is given.
    RECT owner = c.owner;
    RECT centred;
    mShared::GetCenteredRect(c.dialog, owner, centred);
    EXPECT_EQ(centred, c.expected) << c.what;
    EXPECT_EQ(owner, c.ownerAfter) << c.what;
  }
}

TEST_F(WindowPlacementTest, OwnerOnTheSecondMonitorKeepsTheWindowInThatWorkArea) {
  TwoMonitors();
  RECT owner{3000, 0, 3400, 200};  // hangs off the right edge of the second monitor
  RECT centred;
  mShared::GetCenteredRect({0, 0, 400, 100}, owner, centred);
  EXPECT_EQ(owner, (RECT{3000, 0, 3200, 200}));
  // The cut owner has its centre at 3100, which would give 2900 to 3300; the dialog moves left by
  // 100 to end at the monitor's edge.
  EXPECT_EQ(centred, (RECT{2800, 50, 3200, 150}));
}

TEST_F(WindowPlacementTest, CenterWindowToSelfOnlyMovesAWindowThatHangsOff) {
  // The odd width of 401 checks that centring a window on itself does not shift it by a pixel
  // through rounding.
  const HWND inside = Window({200, 200, 601, 400});
  EXPECT_TRUE(mShared::CenterWindowToSelf(inside, 0, kNoZOrder));
  EXPECT_EQ(Rect(inside), (RECT{200, 200, 601, 400}));

  const HWND off = Window({-200, 300, 200, 500});
  EXPECT_TRUE(mShared::CenterWindowToSelf(off, 0, kNoZOrder));
  // Size and top stay as they were; the window only moves right until its left edge is at 0.
  EXPECT_EQ(Rect(off), (RECT{0, 300, 400, 500}));
}

TEST_F(WindowPlacementTest, CenterToRegRectUsesTheStoredOwnerOrThePrimaryScreen) {
  const HWND h = Window({0, 0, 300, 200});
  EXPECT_TRUE(mShared::CenterToRegRect(h, "Dialog", 0, kNoZOrder));
  // The primary screen 1920 x 1080, clamped to its work area 1920 x 1040.
  EXPECT_EQ(Rect(h), (RECT{810, 420, 1110, 620}));

  mShared::SaveRegSetting("Dialog", "OwnerLeft", 100);
  mShared::SaveRegSetting("Dialog", "OwnerRight", 500);
  mShared::SaveRegSetting("Dialog", "OwnerTop", 100);
  mShared::SaveRegSetting("Dialog", "OwnerBottom", 300);
  EXPECT_TRUE(mShared::CenterToRegRect(h, "Dialog", 0, kNoZOrder));
  // The stored owner has its centre at (300, 200), so the window of 300 x 200 starts at (150,
  // 100).
  EXPECT_EQ(Rect(h), (RECT{150, 100, 450, 300}));
  EXPECT_FALSE(std::filesystem::exists(AppFolder() / "Error.log"));
}

TEST_F(WindowPlacementTest, CenterToRegRectWithAStoredValueThatIsNoNumberFallsBackToTheForegroundMonitor) {
  TwoMonitors();
  const HWND h = Window({0, 0, 300, 200});
  const HWND fg = Window({2000, 100, 2400, 300}, 4242);  // another program's window on the second monitor
  W().SetForegroundWindow(fg);
  mShared::SaveRegSetting("Dialog", "OwnerLeft", "left");
  EXPECT_TRUE(mShared::CenterToRegRect(h, "Dialog", 0, kNoZOrder));
  // The second monitor's work area (1920..3200, 0..1024).
  EXPECT_EQ(Rect(h), (RECT{2410, 412, 2710, 612}));
  const std::string log = Log();
  // The unreadable value is recorded once, and the call still succeeds through the fallback.
  EXPECT_EQ(Count(log, "Call Stack: mShared.CenterToRegRect("), 1u) << log;
  EXPECT_THAT(log, HasSubstr("Error Name: ERR_SAVE_ONLY"));
}

TEST_F(WindowPlacementTest, CenterToForegroundMonitorDoesNotClamp) {
  const HWND h = Window({0, 0, 2200, 1200});
  EXPECT_TRUE(mShared::CenterToForegroundMonitor(h, 0, 0));
  // No foreground window: the desktop's monitor, the primary work area 1920 x 1040.
  EXPECT_EQ(Rect(h), (RECT{-140, -80, 2060, 1120}));
}

TEST_F(WindowPlacementTest, AFailedSetWindowPosIsRecordedByTheWrapperAndTheFallback) {
  const HWND owner = Window({0, 0, 400, 400});
  // The desktop window can be read but not placed.
  EXPECT_FALSE(mShared::CenterToWindowRect(W().GetDesktopWindow(), owner, 0, kNoZOrder));
  const std::string log = Log();
  EXPECT_THAT(log, HasSubstr("Set Window Position failed"));
  EXPECT_THAT(log, HasSubstr("Call Stack: mShared.CenterToWindowRect(")) << log;
  EXPECT_THAT(log, HasSubstr("Call Stack: mShared.CenterToForegroundMonitor(")) << log;
}

TEST_F(WindowPlacementTest, CenterObjToScreenCentresAFormOnTheWholeScreenInTwips) {
  TestForm form;
  mShared::CenterObjToScreen(mShared::WindowObject::OfForm(form, "frmOptions"));
  // 1920 x 1080 pixels at 15 twips per pixel.
  EXPECT_FLOAT_EQ(form.left, 28800.0f / 2 - 4500.0f / 2);
  // The height is the full 1080 * 15 = 16200 twips; the task bar is not deducted, unlike in the
  // centring by work area.
  EXPECT_FLOAT_EQ(form.top, 16200.0f / 2 - 3000.0f / 2);

  // An empty object is recorded as a failure and raises nothing.
  mShared::CenterObjToScreen(mShared::WindowObject());
  EXPECT_THAT(Log(), HasSubstr("There was no object to center"));
}

TEST_F(WindowPlacementTest, SaveObjRectStoresPixels) {
  TestForm form;
  form.left = 1500;
  form.top = 300;
  mShared::SaveObjRect("Dialog", mShared::WindowObject::OfForm(form, "frmOptions"), false);
  // The edges come from left 1500 / 15 = 100, right (1500 + 4500) / 15 = 400, top 300 / 15 = 20
  // and bottom (300 + 3000) / 15 = 220, and are read back as text.
  EXPECT_EQ(mShared::GetRegSetting("Dialog", "OwnerLeft", ""), Variant("100"));
  EXPECT_EQ(mShared::GetRegSetting("Dialog", "OwnerRight", ""), Variant("400"));
  EXPECT_EQ(mShared::GetRegSetting("Dialog", "OwnerTop", ""), Variant("20"));
  EXPECT_EQ(mShared::GetRegSetting("Dialog", "OwnerBottom", ""), Variant("220"));

  // Nothing: the foreground monitor's work area.
  mShared::SaveObjRect("Progress Bar", mShared::WindowObject(), false);
  EXPECT_EQ(mShared::GetRegSetting("Progress Bar", "OwnerLeft", ""), Variant("0"));
  EXPECT_EQ(mShared::GetRegSetting("Progress Bar", "OwnerRight", ""), Variant("1920"));
  // The bottom is 1040 and not 1080, because the work area excludes the task bar.
  EXPECT_EQ(mShared::GetRegSetting("Progress Bar", "OwnerBottom", ""), Variant("1040"));
  EXPECT_FALSE(std::filesystem::exists(AppFolder() / "Error.log"));
}

TEST_F(WindowPlacementTest, SaveObjRectIntoTheSettingsDocument) {
  G().goSettingsDoc = std::make_shared<XmlDoc>();
  G().goSettingsDoc->load_string(
      "<Settings Version=\"4.0\"><Section Name=\"Layout\"><Properties/></Section></Settings>");
  TestForm form;
  form.left = 150;
  // The last argument sends the values to the settings document instead of the registry, so a
  // document with the section is set up first.
  mShared::SaveObjRect("Layout", mShared::WindowObject::OfForm(form, "frmLayouts"), true);
  EXPECT_EQ(mSettings::GetXMLSetting("Layout", "OwnerLeft", "").Text(), "10");
  // The right edge is (150 + 4500) / 15 = 310.
  EXPECT_EQ(mSettings::GetXMLSetting("Layout", "OwnerRight", "").Text(), "310");
}

}  // namespace
}  // namespace qy::test
