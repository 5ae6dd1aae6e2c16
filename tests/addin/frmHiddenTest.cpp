#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "addin/frmHidden.h"
#include "core/Vb.h"
#include "core/mSettings.h"
#include "core/mShared.h"
#include "platform/forms/User.h"
#include "platform/win/Windows.h"
#include "tests/core/Fixture.h"
#include "tests/core/OutlookVersions.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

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

// Windows versions by the add-in's code: 13 Windows 2000, 14 XP, 15 Vista,
// 16 Windows 7, 17 Windows 8, 18 later.
struct LoadCase {
  const char* name;
  std::int32_t windows;
  bool aero;
  std::int32_t checkBoxBase;
  std::int32_t messageIcons;
  const char* lineBreak;
};
const LoadCase kLoadCases[] = {
    {"WindowsXP", 14, false, 1000, 1032, "\r\n"},   {"WindowsXPWithAero", 14, true, 2000, 1032, "\r\n"},
    {"WindowsVista", 15, false, 3000, 2032, ""},    {"WindowsVistaWithAero", 15, true, 2000, 2032, ""},
    {"Windows7WithAero", 16, true, 2000, 2032, ""}, {"Windows8WithAero", 17, true, 3000, 3032, ""},
    {"LaterWindows", 18, false, 3000, 3032, ""},    {"Windows2000", 13, false, 3000, 1032, "\r\n"},
};
using HiddenFormLoadTest = PerParam<HiddenFormTest, LoadCase>;
INSTANTIATE_TEST_SUITE_P(Windows, HiddenFormLoadTest, ::testing::ValuesIn(kLoadCases), CaseName<LoadCase>);

TEST_P(HiddenFormLoadTest, TheLoadSetsThePictureSetsAndLineBreakByWindowsVersion) {
  const LoadCase& c = GetParam();
  Versions(14, c.windows);
  frmHidden::SuiteControlsTheme(c.aero ? 5 : 0);
  frmHidden::Instance()->lblComboWidth();
  EXPECT_EQ(G().glCheckBoxImageBase, c.checkBoxBase);
  EXPECT_EQ(G().glMessageIconImages, c.messageIcons);
  EXPECT_EQ(G().gsMsgBreak, c.lineBreak);
  // The prompt windows' icons come from the message-icon list, in the size
  // asked for; no other id is in it.
  const std::string sList = "CheckBoxImages(" + std::to_string(c.messageIcons) + "):";
  for (std::int32_t id : {32513, 32515, 32516}) {
    const forms::PicturePtr icon = frmHidden::Instance()->MessageIcon(id, 48);
    ASSERT_TRUE(icon) << id;
    EXPECT_EQ(icon->Name, sList + std::to_string(id));
    EXPECT_EQ(icon->Width, 48);
  }
  EXPECT_FALSE(frmHidden::Instance()->MessageIcon(32514, 48));
}

struct FontCase {
  const char* name;
  std::int32_t windows;
  const char* storedName;
  const char* storedSize;
  const char* font;
  float size;
};
const FontCase kFontCases[] = {
    {"Windows7", 16, nullptr, nullptr, "Segoe UI", 9.0f},
    {"Windows7Remembered", 16, "Calibri", "10.5 pt", "Calibri", 10.5f},
    {"WindowsXP", 14, nullptr, nullptr, "Tahoma", 8.25f},
    {"WindowsXPRemembered", 14, "Verdana", "7", "Verdana", 7.0f},
};
using HiddenFormFontTest = PerParam<HiddenFormTest, FontCase>;
INSTANTIATE_TEST_SUITE_P(Windows, HiddenFormFontTest, ::testing::ValuesIn(kFontCases), CaseName<FontCase>);

TEST_P(HiddenFormFontTest, TheComboLabelStartsWithTheRememberedFont) {
  const FontCase& c = GetParam();
  Versions(12, c.windows);
  if (c.storedName) mSettings::SaveXMLSetting("Settings", "WindowsFontName", c.storedName);
  if (c.storedSize) mSettings::SaveXMLSetting("Settings", "WindowsFontSize", c.storedSize);
  frmHidden::Label& label = frmHidden::Instance()->lblComboWidth();
  EXPECT_EQ(label.FontName(), c.font);
  EXPECT_FLOAT_EQ(label.FontSize(), c.size);
  EXPECT_EQ(label.Caption, "Combo Width Label");
}

struct TaskbarCase {
  const char* name;
  const char* toolbarText;
  std::int32_t height;
  float size;
};
// 96 dots per inch: -12 pixels are 9 points; -9 are 6.75, raised to 8.
const TaskbarCase kTaskbarCases[] = {{"English12Pixels", "Notification Area", -12, 9.0f},
                                     {"German12Pixels", "Infobereich", -12, 9.0f},
                                     {"English9Pixels", "Notification Area", -9, 8.0f}};
using HiddenFormTaskbarTest = PerParam<HiddenFormTest, TaskbarCase>;
INSTANTIATE_TEST_SUITE_P(Taskbars, HiddenFormTaskbarTest, ::testing::ValuesIn(kTaskbarCases), CaseName<TaskbarCase>);

TEST_P(HiddenFormTaskbarTest, TheNotificationAreaFontReplacesTheLabelFont30sAfterTheLoad) {
  const TaskbarCase& c = GetParam();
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

TEST_F(HiddenFormTest, WithoutATaskbarTheLabelKeepsItsFontAndNothingIsSaved) {
  Versions(12, 16);
  frmHidden::Label& label = frmHidden::Instance()->lblComboWidth();
  Win().Advance(31000);
  EXPECT_EQ(label.FontName(), "Segoe UI");
  EXPECT_FLOAT_EQ(label.FontSize(), 9.0f);
  EXPECT_EQ(mSettings::GetXMLSettingText("Settings", "WindowsFontName", "(none)"), "(none)");
  EXPECT_THAT(ReadAnsi(AppFolder() / "Error.log"), HasSubstr("The font window handle is 0"));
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

using HiddenFormVersionTest = PerParam<HiddenFormTest, std::int32_t>;
INSTANTIATE_TEST_SUITE_P(Versions, HiddenFormVersionTest, ::testing::Values(12, 14), VersionName);

TEST_P(HiddenFormVersionTest, WindowsFontIsTakenOnceAndStoredFromOutlook2010) {
  const std::int32_t version = GetParam();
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

  // No New Search Folder dialog stands behind the search form here: it finds
  // no dialog under the handle and closes itself.
  mShared::SaveRegSetting("Dialog", "hWndDialog", "4242");
  forms::User& user = forms::User::Attach(*machine);
  user.When("Filtered Search Folder", forms::WindowKind::Form).Wait(1000);
  user.When("Category Actions", forms::WindowKind::Form).Close();
  form->ShowCatActions();
  form->ShowMySearch();
  Win().Advance(50);
  EXPECT_EQ(Count(DebugLog(), "frmCatActions.Form_Load"), 0u);
  Win().Advance(60);
  EXPECT_EQ(Count(DebugLog(), "frmCatActions.Form_Load"), 1u);
  EXPECT_EQ(Count(DebugLog(), "frmCatActions.Form_Unload"), 1u);
  EXPECT_EQ(Count(DebugLog(), "frmSearch.Form_Load"), 1u);
  forms::User::Detach(*machine);
}

struct EngineCase {
  const char* name;
  std::int32_t engine;  // gSearchEngineType
};
const EngineCase kEngineCases[] = {{"NoEngine", 0}, {"InstantSearch", 4}, {"Lookeen", 8}, {"Taglocity", 16}};
using HiddenFormEngineTest = PerParam<HiddenFormTest, EngineCase>;
INSTANTIATE_TEST_SUITE_P(Engines, HiddenFormEngineTest, ::testing::ValuesIn(kEngineCases), CaseName<EngineCase>);

TEST_P(HiddenFormEngineTest, SearchesAreReappliedOnlyWithInstantSearch) {
  const std::int32_t engine = GetParam().engine;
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
