#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "addin/frmHidden.h"
#include "core/Vb.h"
#include "core/mSettings.h"
#include "platform/win/Windows.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

class HiddenFormTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    FixLanguageFacts();
  }
  void TearDown() override {
    frmHidden::Unload();
    CoreTest::TearDown();
  }
  void Versions(std::int32_t outlook, std::int32_t windows) {
    G().glOutlookVersion = outlook;
    P().hardware.mlOSVersion = windows;
  }
  platform::Windows& Win() { return machine->windows(); }
  std::string DebugLog() const { return ReadAnsi(AppFolder() / "DebugCurrent.log"); }
  static std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + part.size())) ++n;
    return n;
  }
  // The taskbar's notification area: a toolbar of that text inside a pager,
  // using a font of the height (pixels, negative: character height).
  void Taskbar(const char* toolbarText, std::int32_t fontHeight, const char* face = "Segoe UI") {
    platform::LOGFONTA lf;
    lf.lfHeight = fontHeight;
    std::strcpy(lf.lfFaceName, face);
    const platform::HFONT font = Win().CreateFontIndirect(lf);
    platform::WindowSpec tray;
    tray.className = "Shell_TrayWnd";
    const platform::HWND hTray = Win().CreateWindowEx(tray);
    platform::WindowSpec notify;
    notify.className = "TrayNotifyWnd";
    notify.parent = hTray;
    const platform::HWND hNotify = Win().CreateWindowEx(notify);
    platform::WindowSpec clock;
    clock.className = "TrayClockWClass";
    clock.parent = hNotify;
    Win().CreateWindowEx(clock);
    platform::WindowSpec pager;
    pager.className = "SysPager";
    pager.parent = hNotify;
    const platform::HWND hPager = Win().CreateWindowEx(pager);
    platform::WindowSpec toolbar;
    toolbar.className = "ToolbarWindow32";
    toolbar.text = toolbarText;
    toolbar.parent = hPager;
    toolbar.font = font;
    Win().CreateWindowEx(toolbar);
  }
};

TEST_F(HiddenFormTest, ReadingLoadedLoadsNothing) {
  Versions(12, 16);
  EXPECT_FALSE(frmHidden::Exists());
  EXPECT_FALSE(frmHidden::Instance()->Loaded());
  EXPECT_FALSE(frmHidden::Instance()->Loaded());
  EXPECT_TRUE(frmHidden::Exists());
  EXPECT_EQ(G().glMessageIconImages, 0);
  frmHidden::Instance()->lblComboWidth();
  EXPECT_TRUE(frmHidden::Instance()->Loaded());
  EXPECT_FALSE(frmHidden::Instance()->Visible());
  EXPECT_EQ(frmHidden::Instance()->Left(), 100000);
  EXPECT_EQ(frmHidden::Instance()->Width(), 0);
}

TEST_F(HiddenFormTest, TheLoadSetsThePictureSetsAndLineBreakByWindowsVersion) {
  struct Case {
    std::int32_t windows;
    bool aero;
    std::int32_t checkBoxBase;
    std::int32_t messageIcons;
    const char* lineBreak;
  };
  const Case cases[] = {
      {14, false, 1000, 1032, "\r\n"}, {14, true, 2000, 1032, "\r\n"},  {15, false, 3000, 2032, ""},
      {15, true, 2000, 2032, ""},      {16, true, 2000, 2032, ""},      {17, true, 3000, 3032, ""},
      {18, false, 3000, 3032, ""},     {13, false, 3000, 1032, "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.windows) + (c.aero ? " Aero" : ""));
    TearDown();
    SetUp();
    Versions(14, c.windows);
    frmHidden::SuiteControlsTheme(c.aero ? 5 : 0);
    frmHidden::Instance()->lblComboWidth();
    EXPECT_EQ(G().glCheckBoxImageBase, c.checkBoxBase);
    EXPECT_EQ(G().glMessageIconImages, c.messageIcons);
    EXPECT_EQ(G().gsMsgBreak, c.lineBreak);
  }
}

TEST_F(HiddenFormTest, TheComboLabelStartsWithTheRememberedFont) {
  struct Case {
    std::int32_t windows;
    const char* storedName;
    const char* storedSize;
    const char* name;
    float size;
  };
  const Case cases[] = {
      {16, nullptr, nullptr, "Segoe UI", 9.0f},
      {16, "Calibri", "10.5 pt", "Calibri", 10.5f},
      {14, nullptr, nullptr, "Tahoma", 8.25f},
      {14, "Verdana", "7", "Verdana", 7.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.windows);
    TearDown();
    SetUp();
    Versions(12, c.windows);
    if (c.storedName) mSettings::SaveXMLSetting("Settings", "WindowsFontName", c.storedName);
    if (c.storedSize) mSettings::SaveXMLSetting("Settings", "WindowsFontSize", c.storedSize);
    frmHidden::Label& label = frmHidden::Instance()->lblComboWidth();
    EXPECT_EQ(label.FontName(), c.name);
    EXPECT_FLOAT_EQ(label.FontSize(), c.size);
    EXPECT_EQ(label.Caption, "Combo Width Label");
  }
}

TEST_F(HiddenFormTest, TheNotificationAreaFontReplacesTheLabelFont30sAfterTheLoad) {
  struct Case {
    const char* toolbarText;
    std::int32_t height;
    float size;
  };
  // 96 dots per inch: -12 pixels are 9 points; -9 are 6.75, raised to 8.
  const Case cases[] = {{"Notification Area", -12, 9.0f}, {"Infobereich", -12, 9.0f}, {"Notification Area", -9, 8.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.toolbarText) + " " + std::to_string(c.height));
    TearDown();
    SetUp();
    Versions(12, 16);
    Taskbar(c.toolbarText, c.height, "Tahoma");
    frmHidden::Label& label = frmHidden::Instance()->lblComboWidth();
    Win().Advance(29000);
    EXPECT_EQ(label.FontName(), "Segoe UI");
    Win().Advance(1500);
    EXPECT_EQ(label.FontName(), "Tahoma");
    EXPECT_FLOAT_EQ(label.FontSize(), c.size);
    EXPECT_EQ(mSettings::GetXMLSettingText("Settings", "WindowsFontName", ""), "Tahoma");
    EXPECT_EQ(vb::Val(mSettings::GetXMLSettingText("Settings", "WindowsFontSize", "")), c.size);
    EXPECT_FALSE(frmHidden::Instance()->GetFontTimer()->Enabled());
  }
}

TEST_F(HiddenFormTest, WithoutATaskbarTheLabelKeepsItsFontAndNothingIsSaved) {
  Versions(12, 16);
  frmHidden::Label& label = frmHidden::Instance()->lblComboWidth();
  Win().Advance(31000);
  EXPECT_EQ(label.FontName(), "Segoe UI");
  EXPECT_FLOAT_EQ(label.FontSize(), 9.0f);
  EXPECT_EQ(mSettings::GetXMLSettingText("Settings", "WindowsFontName", "(none)"), "(none)");
  EXPECT_NE(ReadAnsi(AppFolder() / "Error.log").find("The font window handle is 0"), std::string::npos);
}

TEST_F(HiddenFormTest, FromOutlook2010NoFontTimerRuns) {
  Versions(14, 16);
  Taskbar("Notification Area", -16, "Tahoma");
  frmHidden::Label& label = frmHidden::Instance()->lblComboWidth();
  EXPECT_FALSE(frmHidden::Instance()->GetFontTimer()->Enabled());
  Win().Advance(31000);
  EXPECT_EQ(label.FontName(), "Tahoma");
  EXPECT_FLOAT_EQ(label.FontSize(), 8.25f);
}

TEST_F(HiddenFormTest, WindowsFontIsTakenOnceAndStoredFromOutlook2010) {
  for (std::int32_t version : {12, 14}) {
    SCOPED_TRACE(version);
    TearDown();
    SetUp();
    Versions(version, 16);
    const std::shared_ptr<StdFont> first = frmHidden::Instance()->WindowsFont();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Name, "Tahoma");
    EXPECT_FLOAT_EQ(first->Size, 8.25f);
    const bool stored = version >= 14;
    EXPECT_EQ(mSettings::GetXMLSettingText("Settings", "WindowsFontName", "(none)"), stored ? "Tahoma" : "(none)");
    mSettings::SaveXMLSetting("Settings", "WindowsFontName", "Changed");
    EXPECT_EQ(frmHidden::Instance()->WindowsFont(), first);
    EXPECT_EQ(mSettings::GetXMLSettingText("Settings", "WindowsFontName", ""), "Changed");
  }
}

TEST_F(HiddenFormTest, DeferredWindowsOpenOnceAfterTheirDelay) {
  Versions(14, 16);
  G().gbDiagnostics = true;
  const std::shared_ptr<frmHidden> form = frmHidden::Instance();
  form->ShowViewLayouts();
  form->ShowViewLayouts();
  EXPECT_EQ(Count(DebugLog(), "frmLayouts.Show"), 0u);
  Win().Advance(20);
  EXPECT_EQ(Count(DebugLog(), "frmLayouts.Show"), 1u);
  Win().Advance(1000);
  EXPECT_EQ(Count(DebugLog(), "frmLayouts.Show"), 1u);

  form->ShowCatActions();
  form->ShowMySearch();
  Win().Advance(50);
  EXPECT_EQ(Count(DebugLog(), "frmCatActions.Show"), 0u);
  Win().Advance(60);
  EXPECT_EQ(Count(DebugLog(), "frmCatActions.Show"), 1u);
  EXPECT_EQ(Count(DebugLog(), "frmSearch.Show"), 1u);
}

TEST_F(HiddenFormTest, SearchesAreReappliedOnlyWithInstantSearch) {
  for (std::int32_t engine : {0, 4, 8, 16}) {
    SCOPED_TRACE(engine);
    TearDown();
    SetUp();
    Versions(12, 16);
    G().gSearchEngineType = engine;
    frmHidden::Instance()->ReApplyAllSearches();
    EXPECT_EQ(frmHidden::Instance()->Loaded(), engine == 4);
    if (engine == 4) {
      EXPECT_TRUE(frmHidden::Instance()->SetSearchTimer()->Enabled());
      Win().Advance(150);
      EXPECT_FALSE(frmHidden::Instance()->SetSearchTimer()->Enabled());
    }
  }
}

TEST_F(HiddenFormTest, UnloadEndsTheInstance) {
  Versions(12, 16);
  G().gbDiagnostics = true;
  std::shared_ptr<frmHidden> form = frmHidden::Instance();
  const std::shared_ptr<StdFont> font = form->WindowsFont();
  form->ShowViewLayouts();
  form.reset();
  frmHidden::Unload();
  EXPECT_FALSE(frmHidden::Exists());
  EXPECT_EQ(Count(DebugLog(), "frmHidden.Form_Unload"), 1u);
  // A pending window is not shown once the form is gone.
  Win().Advance(1000);
  EXPECT_EQ(Count(DebugLog(), "frmLayouts.Show"), 0u);
  EXPECT_FALSE(frmHidden::Instance()->Loaded());
  EXPECT_NE(frmHidden::Instance()->WindowsFont(), font);
}

}  // namespace
}  // namespace qy::test
