// The theme manager's answers: the style file of each library for a theme
// choice and the Office theme code, the grid colours of the colour scheme,
// the case of the column captions, the scroll bars' looks and the Office
// font that the first call of a connection decides.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "core/CallsUp.h"
#include "core/ErrorWindows.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/mShared.h"
#include "platform/codejock/ReportControl.h"
#include "platform/codejock/Themes.h"
#include "platform/forms/Form.h"
#include "settings_ui/layouts/mThemes.h"
#include "tests/core/OutlookAppFixture.h"

namespace qy::test {
namespace {

class frmThemed : public forms::Form {
public:
  explicit frmThemed(platform::Machine& m) : forms::Form(m, "frmThemed") {}
  codejock::ReportControl Grid{*this, "Grid"};
  codejock::ScrollBar Bar{*this, "Bar"};
};

class mThemesTest : public OutlookAppTest {
protected:
  void SetUp() override {
    OutlookAppTest::SetUp();
    form = std::make_unique<frmThemed>(*machine);
    form->Load();
  }
  void TearDown() override {
    form.reset();
    codejock::HostSystemTheme(codejock::xtpSystemThemeDefault);
    OutlookAppTest::TearDown();
  }
  void Office(std::int32_t version, std::int32_t theme) {
    G().glOutlookVersion = version;
    G().glOfficeTheme = theme;
  }
  std::string File(const std::string& name) { return (G().gsThemesFolder / name).string(); }
  std::unique_ptr<frmThemed> form;
};

TEST_F(mThemesTest, CurrentOfficeThemeGivesEachLibraryTheFileOfTheOfficeCode) {
  struct Case {
    std::int32_t code;
    const char* bars;    // command bars and suite controls
    const char* report;  // report grids and the calendar
  };
  const Case cases[] = {{0, "", ""},
                        {1, "", ""},
                        {2, "qySilver.dll", "qySilver.dll"},
                        {4, "qyAqua.dll", "qyAqua.dll"},
                        {5, "qyBlue2010.dll", "qyBlue2010.dll"},
                        {15, "qySilver2010.dll", "qySilver2010.dll"},
                        {7, "qyBlack2010.dll", "qyBlack2010.dll"},
                        {19, "qyWhite2013.dll", "qyWhite2013.dll"},
                        {9, "qyLight2013.dll", "qyWhite2013.dll"},
                        {10, "qyDark2013.dll", "qyWhite2013.dll"},
                        {11, "", ""},
                        {13, "", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Office(15, c.code);
    const std::string bars = *c.bars ? File(c.bars) : "";
    const std::string report = *c.report ? File(c.report) : "";
    EXPECT_EQ(mThemes::CommandBarsOffice2007Images(mThemes::ID_COMMANDBAR_CURRENT_OUTLOOK), bars);
    EXPECT_EQ(mThemes::SuiteControlsOffice2007Images(mThemes::ID_SCROLLBAR_CURRENT_OUTLOOK), bars);
    EXPECT_EQ(mThemes::ReportControlOffice2007Images(form->Grid, mThemes::ID_COLUMN_CURRENT_OUTLOOK), report);
    EXPECT_EQ(mThemes::CalendarOffice2007Images(), report);
  }
}

TEST_F(mThemesTest, ExplicitChoicesNameTheirFilesAndOthersNone) {
  Office(14, 6);
  EXPECT_EQ(mThemes::CommandBarsOffice2007Images(1196), File("qyDark2013.dll"));
  EXPECT_EQ(mThemes::CommandBarsOffice2007Images(1054), "") << "Office 2007 Blue is the built-in look";
  EXPECT_EQ(mThemes::CommandBarsOffice2007Images(1101), "");
  EXPECT_EQ(mThemes::SuiteControlsOffice2007Images(1127), File("qySilver.dll"));
  EXPECT_EQ(mThemes::SuiteControlsOffice2007Images(1126), "");
  EXPECT_EQ(mThemes::ReportControlOffice2007Images(form->Grid, 1193), File("qyWhite2013.dll"));
  EXPECT_EQ(mThemes::ReportControlOffice2007Images(form->Grid, 1079), "");
}

TEST_F(mThemesTest, TheReportFileLookupSwitchesOnTheThemedPaintColoursWhateverTheChoice) {
  const auto& paint = form->Grid.PaintManager();
  EXPECT_FALSE(paint.ThemedHeaderColors);
  mThemes::ReportControlOffice2007Images(form->Grid, 1055);
  EXPECT_TRUE(paint.ThemedHeaderColors);
  EXPECT_TRUE(paint.ThemedGroupRowColors);
  EXPECT_TRUE(paint.ThemedShadeColors);
}

TEST_F(mThemesTest, TheGridColoursFollowTheColourSchemeAndTheOutlookVersion) {
  struct Case {
    std::int32_t scheme;
    std::int32_t version;
    std::int32_t selected, highlight, fore;
  };
  const Case cases[] = {{1, 12, 0xDFE6E6, 0xE8C8B3, 0},
                        {2, 12, 0xDFE6E6, 0xB7C9C4, 0},
                        {3, 12, 0xE6E5E5, 0xC9C5C4, 0},
                        {5, 14, 0xD8CEC5, 0xF0CDA7, 0},
                        {5, 15, 0xE8E8E8, 0xF7E6CD, 0},
                        {5, 16, 0xE5E5E5, 0xF0CDA7, 0},
                        {4, 15, -1, -1, -1},
                        {0, 12, -1, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.scheme) + " on " + std::to_string(c.version));
    codejock::HostSystemTheme(c.scheme);
    Office(c.version, 8);
    EXPECT_EQ(mThemes::ThemesSelectedRowBackColor(), c.selected);
    EXPECT_EQ(mThemes::ThemesHighlightBackColor(), c.highlight);
    EXPECT_EQ(mThemes::ThemesHighlightForeColor(), c.fore);
  }
}

TEST_F(mThemesTest, CaptionsTurnUpperCaseOnlyForOffice2013AndBackToProperCase) {
  form->Grid.Columns().Add(0, "Menu Item", 100);
  form->Grid.Columns().Add(1, "", 20);
  const auto caption = [&] { return form->Grid.Columns().Find(0)->Caption(); };
  Office(15, 10);
  mThemes::UpdateColumnCaptions(form->Grid, mThemes::ID_COLUMN_CURRENT_OUTLOOK);
  EXPECT_EQ(caption(), "MENU ITEM");
  Office(16, 8);
  mThemes::UpdateColumnCaptions(form->Grid, mThemes::ID_COLUMN_CURRENT_OUTLOOK);
  EXPECT_EQ(caption(), "Menu Item") << "a later version keeps proper case";
  mThemes::UpdateColumnCaptions(form->Grid, mThemes::ID_COLUMN_OFFICE_2013);
  EXPECT_EQ(caption(), "MENU ITEM");
  mThemes::UpdateColumnCaptions(form->Grid, 1055);
  EXPECT_EQ(caption(), "Menu Item");
  form->Grid.Columns().Find(0)->Caption("größe ärger");
  mThemes::UpdateColumnCaptions(form->Grid, 1193);
  EXPECT_EQ(caption(), "GRÖẞE ÄRGER") << "letters beyond ASCII change too";
  mThemes::UpdateColumnCaptions(form->Grid, 1055);
  EXPECT_EQ(caption(), "Größe Ärger");
  EXPECT_EQ(form->Grid.Columns().Find(1)->Caption(), "");
}

TEST_F(mThemesTest, ScrollBarsTakeTheLookOfTheChoiceAndTheOffice2013Width) {
  struct Case {
    std::int32_t choice;
    std::int32_t version;
    bool visualStyle;
    std::int32_t appearance;
    bool width;
  };
  const Case cases[] = {{1151, 11, true, 0, false},  {1151, 12, false, 6, false}, {1151, 15, false, 6, true},
                        {1151, 16, false, 6, false}, {1192, 12, false, 6, true},  {1126, 15, true, 0, false},
                        {1123, 15, false, 2, false}, {1128, 15, false, 0, false}, {4242, 15, false, 6, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.choice) + " on " + std::to_string(c.version));
    Office(c.version, 0);
    form->Bar.Width(400);
    mThemes::ConfigureScrollBarVisualStyles(form->Bar, c.choice);
    EXPECT_EQ(form->Bar.UseVisualStyle(), c.visualStyle);
    EXPECT_EQ(form->Bar.Appearance(), c.appearance);
    EXPECT_EQ(form->Bar.Width(), c.width ? 250 : 400);
  }
}

// The Office theme code from Office's own value: the version's key and
// value name, the offset of the version, 11 before the offset when there is
// no value, a number kept as text taken like a DWORD, and no range check.
TEST_F(mThemesTest, TheOfficeThemeCodeIsOfficesValuePlusTheVersionsOffset) {
  struct Case {
    std::int32_t version;
    std::int32_t type;  // 0: no value; 1 text, 4 DWORD
    const char* stored;
    std::int32_t code;
  };
  const Case cases[] = {
      {12, 4, "2", 2}, {12, 0, "", 11}, {12, 1, "1", 1}, {12, 4, "0", 0},  {14, 4, "3", 7},
      {14, 0, "", 15}, {14, 4, "0", 4}, {15, 4, "0", 8}, {15, 4, "2", 10}, {15, 4, "3", 11},
      {15, 0, "", 19}, {16, 4, "1", 9}, {16, 0, "", 19}, {12, 4, "7", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.version) + " " + c.stored);
    const std::string key = "Software\\Microsoft\\Office\\" + std::to_string(c.version) + ".0\\Common";
    for (const char* name : {"Theme", "UI Theme"}) mShared::DeleteRegValue(platform::HKEY_CURRENT_USER, key, name);
    if (c.type == 4) {
      mShared::WriteRegistry(4, platform::HKEY_CURRENT_USER, key, c.version < 15 ? "Theme" : "UI Theme",
                             std::stoi(c.stored), false);
    } else if (c.type == 1) {
      mShared::WriteRegistry(1, platform::HKEY_CURRENT_USER, key, c.version < 15 ? "Theme" : "UI Theme",
                             std::string(c.stored), false);
    }
    // The value of the other name is never read.
    mShared::WriteRegistry(4, platform::HKEY_CURRENT_USER, key, c.version < 15 ? "UI Theme" : "Theme", 2, false);
    Office(c.version, 42);
    EXPECT_EQ(mThemes::CurrentOfficeTheme(), c.code);
    EXPECT_EQ(G().glOfficeTheme, 42) << "the caller stores the code";
  }
  // Outlook 2003 reads nothing and sets the code itself.
  mShared::WriteRegistry(4, platform::HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\11.0\\Common", "Theme", 3,
                         false);
  Office(11, 42);
  EXPECT_EQ(mThemes::CurrentOfficeTheme(), 0);
  EXPECT_EQ(G().glOfficeTheme, 0);
}

// A value that is no number, or one the version's offset takes out of the
// 32-bit range, fails to the caller with the value read recorded.
TEST_F(mThemesTest, AnOfficeThemeValueThatIsNoCodeFailsToTheCaller) {
  const struct {
    std::int32_t version;
    std::int32_t type;
    const char* stored;
    std::int32_t number;
  } cases[] = {{12, 1, "Blue", 13}, {15, 4, "2147483647", 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    const std::string key = "Software\\Microsoft\\Office\\" + std::to_string(c.version) + ".0\\Common";
    const std::string name = c.version < 15 ? "Theme" : "UI Theme";
    if (c.type == 4) {
      mShared::WriteRegistry(4, platform::HKEY_CURRENT_USER, key, name, std::stoi(c.stored), false);
    } else {
      mShared::WriteRegistry(1, platform::HKEY_CURRENT_USER, key, name, std::string(c.stored), false);
    }
    Office(c.version, 3);
    try {
      mThemes::CurrentOfficeTheme();
      ADD_FAILURE() << "no failure";
    } catch (const PendingError& e) {
      EXPECT_EQ(e.number, c.number);
    }
    EXPECT_EQ(G().glOfficeTheme, 3);
    EXPECT_THAT(HuntERR31::ErrReport(), ::testing::HasSubstr("mThemes.CurrentOfficeTheme"));
  }
}

TEST_F(mThemesTest, TheFirstCallDecidesTheOfficeFontForTheConnection) {
  Office(12, 1);
  mThemes::UpdateOfficeFont(0);
  ASSERT_TRUE(mThemes::OfficeFont());
  EXPECT_EQ(mThemes::OfficeFont()->Name, "Segoe UI");
  EXPECT_FLOAT_EQ(mThemes::OfficeFont()->Size, 8.0f);
  Office(11, 0);
  mThemes::UpdateOfficeFont(0);
  EXPECT_EQ(mThemes::OfficeFont()->Name, "Segoe UI") << "kept across theme changes";
  mThemes::ReleaseOfficeFont();
  mThemes::UpdateOfficeFont(0);
  const forms::Font windowsFont = errorwindows::WindowsFont();
  EXPECT_EQ(mThemes::OfficeFont()->Name, windowsFont.Name);
  EXPECT_FLOAT_EQ(mThemes::OfficeFont()->Size, static_cast<float>(windowsFont.Size));
  mThemes::ReleaseOfficeFont();
  // With the add-in connected that is the font of the add-in's windows.
  struct Verdana : hooks::AddInView {
    forms::Font WindowsFont() override {
      forms::Font font;
      font.Name = "Verdana";
      font.Size = 10;
      return font;
    }
  };
  views::Register<hooks::AddInView>(std::make_unique<Verdana>());
  mThemes::UpdateOfficeFont(0);
  EXPECT_EQ(mThemes::OfficeFont()->Name, "Verdana");
  EXPECT_FLOAT_EQ(mThemes::OfficeFont()->Size, 10.0f);
  mThemes::ReleaseOfficeFont();
}

}  // namespace
}  // namespace qy::test
