// The theme and font choices on whole windows: the Menu Builder with its
// Editor and Clipboard panes at its opening, a pick in each theme popup
// (what it restyles, what it leaves, the check marks), an Office theme
// change while the window is open, and the Category Actions window themed
// at its load from the stored choices, or from the open Menu Builder's.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/frmClipboard.h"
#include "builder/frmEditor.h"
#include "builder/frmReport.h"
#include "categories/frmCatActions.h"
#include "core/CallsUp.h"
#include "core/ErrorWindows.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/mSettings.h"
#include "platform/codejock/Themes.h"
#include "settings_ui/mThemesApply.h"
#include "tests/builder/MenuBuilderFixture.h"

namespace qy::test {
namespace {

constexpr const char* kSection = "Menu Builder";

class MBThemesTest : public MenuBuilderTest {
protected:
  void SetUp() override {
    MenuBuilderTest::SetUp();
    hooks::InstallFromSettingsUi();
    hooks::InstallFromEditor();
    hooks::InstallFromBuilder();
    G().gsActionsFileName = AppFolder() / "Settings" / "Actions.xml";
    // The libraries keep their style files for the process: each test
    // starts from their built-in looks.
    for (codejock::GlobalSettings* settings :
         {&codejock::CommandBarsGlobalSettings(), &codejock::ReportGlobalSettings(),
          &codejock::DockingPaneGlobalSettings(), &codejock::SuiteControlsGlobalSettings()})
      settings->ResourceImage("");
  }
  void TearDown() override {
    frmCatActions::Release();
    MenuBuilderTest::TearDown();
  }
  // Outlook of the version with the Office theme code, the Menu Builder open.
  void OpenOn(std::int32_t version, std::int32_t officeTheme) {
    Start(version);
    G().glOfficeTheme = officeTheme;
    Open();
    ASSERT_TRUE(Loaded());
  }
  // The user picks an entry of a theme popup: the command handler stores it
  // in its group's choice and has the group applied.
  static void Pick(std::int32_t lPopupID, std::int32_t MenuBuilderState::*global, std::int32_t lId) {
    MB().*global = lId;
    mThemes::UpdateMBThemes("frmReport.CommandBars_Execute", lPopupID);
  }
  // The entries of a popup that carry a check mark.
  static std::vector<std::int32_t> Checked(std::int32_t lPopupID) {
    std::vector<std::int32_t> out;
    codejock::CommandBars& bars = Window().CommandBars;
    for (const std::int32_t id : bars.PopupControls(lPopupID))
      if (bars.Action(id)->Checked()) out.push_back(id);
    return out;
  }
  static std::vector<codejock::ReportControl*> Grids() {
    return {&Window().Report, &frmEditor::Instance().Editor, &frmClipboard::Instance().Clipboard};
  }
  static std::vector<codejock::ScrollBar*> ScrollBars() {
    return {&Window().ScrollBarVert, &frmEditor::Instance().ScrollBarVert, &frmClipboard::Instance().ScrollBarVert};
  }
  std::string File(const std::string& name) const { return (G().gsThemesFolder / name).string(); }
};

using ::testing::ElementsAre;

// Opening the Menu Builder without stored choices applies every group's
// "Current Office" look of the Office theme code to the window and both
// panes, and checks the "Current Office" entries.
TEST_F(MBThemesTest, TheOpeningAppliesTheCurrentOfficeLooksOfEveryGroup) {
  const struct {
    std::int32_t version;
    std::int32_t officeTheme;
    std::int32_t barsTheme;
    const char* barsFile;
    std::int32_t columnStyle;
    std::int32_t dockTheme;
    const char* dockFile;
    bool scrollVisualStyle;
    std::int32_t scrollAppearance;
  } cases[] = {
      {11, 0, 2, "", 0, 7, "", true, 0},
      {12, 2, 5, "qySilver.dll", 4, 10, "qySilverDock.dll", false, 6},
      {14, 6, 6, "qySilver2010.dll", 4, 10, "qySilverDock2010.dll", false, 6},
      {15, 9, 6, "qyLight2013.dll", 4, 10, "qyLightDock2013.dll", false, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    OpenOn(c.version, c.officeTheme);
    if (::testing::Test::HasFatalFailure()) return;
    frmReport& w = Window();
    EXPECT_EQ(w.CommandBars.VisualTheme(), c.barsTheme);
    EXPECT_EQ(codejock::CommandBarsGlobalSettings().ResourceImage(), *c.barsFile ? File(c.barsFile) : "");
    EXPECT_EQ(G().glStatusPaneFlag, c.version == 11 ? 1 : 0);
    for (codejock::ReportControl* grid : Grids()) EXPECT_EQ(grid->PaintManager().ColumnStyle, c.columnStyle);
    EXPECT_EQ(w.DockingPaneManager.VisualTheme(), c.dockTheme);
    EXPECT_EQ(codejock::DockingPaneGlobalSettings().ResourceImage(), *c.dockFile ? File(c.dockFile) : "");
    for (codejock::ScrollBar* bar : ScrollBars()) {
      EXPECT_EQ(bar->UseVisualStyle(), c.scrollVisualStyle);
      EXPECT_EQ(bar->Appearance(), c.scrollAppearance);
    }
    // The Office font: "Segoe UI" 8 points from Outlook 2007 on, the
    // Windows font on 2003; one face and size on every part.
    const forms::Font font = G().glOfficeTheme == 0 ? errorwindows::WindowsFont() : forms::Font{"Segoe UI", 8};
    EXPECT_EQ(w.Font().Name, font.Name);
    EXPECT_EQ(w.CommandBars.Options().Font.Name, font.Name);
    EXPECT_EQ(w.CommandBars.GetStatusBar().Font().Size, font.Size);
    for (codejock::ReportControl* grid : Grids()) {
      EXPECT_EQ(grid->PaintManager().TextFont.Name, font.Name);
      EXPECT_EQ(grid->PaintManager().TextFont.Size, font.Size);
    }
    EXPECT_THAT(Checked(1046), ElementsAre(1149));
    EXPECT_THAT(Checked(1045), ElementsAre(1148));
    EXPECT_THAT(Checked(1059), ElementsAre(1150));
    EXPECT_THAT(Checked(1120), ElementsAre(1151));
    EXPECT_THAT(Checked(1102), ElementsAre(1110));
    EXPECT_THAT(Checked(1103), ElementsAre(1111));
    w.Unload();
    mThemes::ReleaseOfficeFont();
  }
}

// A pick in one popup restyles its own group only and leaves its entry the
// one checked entry of that popup; the other popups keep their marks.
TEST_F(MBThemesTest, APickRestylesItsGroupAndMovesItsCheckMark) {
  OpenOn(14, 6);
  frmReport& w = Window();
  // Looks that no "Current Office" choice gives on 2010, so a group that is
  // re-applied by mistake shows.
  const auto barsTheme = [&] { return w.CommandBars.VisualTheme(); };
  const auto columnStyles = [&] {
    std::vector<std::int32_t> out;
    for (codejock::ReportControl* grid : Grids()) out.push_back(grid->PaintManager().ColumnStyle);
    return out;
  };
  const auto dockTheme = [&] { return w.DockingPaneManager.VisualTheme(); };
  const auto scrollLooks = [&] {
    std::vector<std::int32_t> out;
    for (codejock::ScrollBar* bar : ScrollBars()) out.push_back(bar->Appearance());
    return out;
  };
  const auto gridFontSizes = [&] {
    std::vector<double> out;
    for (codejock::ReportControl* grid : Grids()) out.push_back(grid->PaintManager().TextFont.Size);
    return out;
  };

  Pick(1046, &MenuBuilderState::glCommandBarTheme, 1050);  // Office 2000
  EXPECT_EQ(barsTheme(), 0);
  EXPECT_EQ(w.CommandBars.ToolTipContext().Style, 2);
  EXPECT_EQ(codejock::CommandBarsGlobalSettings().ResourceImage(), File("qySilver2010.dll")) << "kept";
  EXPECT_THAT(columnStyles(), ElementsAre(4, 4, 4));
  EXPECT_THAT(Checked(1046), ElementsAre(1050));

  Pick(1045, &MenuBuilderState::glColumnTheme, 1057);  // Flat
  EXPECT_THAT(columnStyles(), ElementsAre(1, 1, 1));
  for (codejock::ReportControl* grid : Grids())
    EXPECT_EQ(grid->PaintManager().HighlightBackColor, codejock::kReportHighlightBackColor);
  EXPECT_EQ(barsTheme(), 0);
  EXPECT_EQ(dockTheme(), 10);
  EXPECT_THAT(Checked(1045), ElementsAre(1057));
  EXPECT_THAT(Checked(1046), ElementsAre(1050));

  w.CommandBars.Action(1145)->Checked(true);
  Pick(1059, &MenuBuilderState::glDockTheme, 1065);  // Visio
  EXPECT_EQ(dockTheme(), 5);
  EXPECT_EQ(codejock::DockingPaneGlobalSettings().ResourceImage(), "");
  EXPECT_TRUE(w.DockingPaneManager.PaintManager().HighlightActiveCaption);
  EXPECT_THAT(Checked(1059), ElementsAre(1065, 1145)) << "the highlight entry keeps its mark";
  EXPECT_THAT(columnStyles(), ElementsAre(1, 1, 1));

  Pick(1120, &MenuBuilderState::glScrollBarTheme, 1122);  // Flat
  EXPECT_THAT(scrollLooks(), ElementsAre(1, 1, 1));
  EXPECT_EQ(codejock::SuiteControlsGlobalSettings().ResourceImage(), "");
  EXPECT_EQ(dockTheme(), 5);
  EXPECT_THAT(Checked(1120), ElementsAre(1122));

  Pick(1103, &MenuBuilderState::glFontSize, 1108);  // 12 pt
  EXPECT_THAT(gridFontSizes(), ElementsAre(12, 12, 12));
  EXPECT_EQ(w.CommandBars.Options().Font.Size, 12);
  EXPECT_EQ(w.DockingPaneManager.PanelPaintManager().Font.Size, 12);
  EXPECT_EQ(w.Font().Name, "Segoe UI") << "the window takes the face only";
  EXPECT_THAT(Checked(1103), ElementsAre(1108));
  EXPECT_THAT(scrollLooks(), ElementsAre(1, 1, 1));
  EXPECT_EQ(barsTheme(), 0);

  Pick(1102, &MenuBuilderState::glFontName, 1105);  // Windows Default Font
  const std::string windowsFace = errorwindows::WindowsFont().Name;
  for (codejock::ReportControl* grid : Grids()) EXPECT_EQ(grid->PaintManager().TextFont.Name, windowsFace);
  EXPECT_EQ(w.Font().Name, windowsFace);
  EXPECT_THAT(gridFontSizes(), ElementsAre(12, 12, 12));
  EXPECT_THAT(Checked(1102), ElementsAre(1105));
  EXPECT_THAT(Checked(1103), ElementsAre(1108));
}

// The docking panes carry the Clipboard pane's icon (pane 2): image 7 of
// the hidden form's store of the Outlook version at half the forms' icon
// size; from Outlook 2013 on the 2013 stores serve.
TEST_F(MBThemesTest, TheDockingPanesTakeTheClipboardIconOfTheVersionAndIconSize) {
  const struct {
    std::int32_t version;  // the Outlook that runs
    std::int32_t seen;     // the major version the add-in sees
    int dpi;
    std::int32_t size;  // lIconSize
    const char* icon;
  } cases[] = {{11, 11, 96, 16, "ReportImages(11):7@16"},
               {12, 12, 96, 16, "ReportImages(12016):7@16"},
               {14, 14, 120, 20, "ReportImages(14020):7@20"},
               {15, 15, 240, 32, "ReportImages(15032):7@32"},
               {15, 16, 144, 24, "ReportImages(15024):7@24"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.icon);
    auto cfg = machine->config();
    cfg.screenLogPixelsX = cfg.screenLogPixelsY = c.dpi;
    machine->SetConfig(cfg);
    OpenOn(c.version, 8);
    if (::testing::Test::HasFatalFailure()) return;
    G().glOutlookVersion = c.seen;
    Pick(1059, &MenuBuilderState::glDockTheme, 1150);
    codejock::DockingPane& dock = Window().DockingPaneManager;
    EXPECT_EQ(dock.Icon(2), c.icon);
    EXPECT_EQ(dock.PanelPaintManager().IconWidth, c.size);
    EXPECT_TRUE(dock.PanelPaintManager().ShowIcons);
    Window().Unload();
    mThemes::ReleaseOfficeFont();
  }
}

// The Office 2013 looks of the command bars: flat bars without grippers,
// and flat toolbars too for the white look.
TEST_F(MBThemesTest, TheOffice2013LooksMakeTheBarsFlat) {
  OpenOn(15, 8);
  frmReport& w = Window();
  const struct {
    std::int32_t id;
    std::int32_t theme;
    bool flat;
    bool flatToolBar;
    const char* file;
  } cases[] = {{1172, 6, false, false, "qyBlue2010.dll"},
               {1195, 6, true, false, "qyLight2013.dll"},
               {1194, 6, true, true, "qyWhite2013.dll"},
               {1101, 6, true, true, ""},
               {1054, 5, false, false, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    Pick(1046, &MenuBuilderState::glCommandBarTheme, c.id);
    EXPECT_EQ(w.CommandBars.VisualTheme(), c.theme);
    EXPECT_EQ(w.CommandBars.ToolTipContext().Style, 5);
    EXPECT_EQ(w.CommandBars.PaintManager().FlatToolBar, c.flatToolBar);
    EXPECT_EQ(w.CommandBars.Options().ShowExpandButtonAlways, !c.flat);
    EXPECT_EQ(w.CommandBars.GetStatusBar().ShowSizeGripper(), !c.flat);
    EXPECT_EQ(codejock::CommandBarsGlobalSettings().ResourceImage(), *c.file ? File(c.file) : "");
  }
  // "Ribbon" is no entry of the menu: no entry keeps a mark.
  Pick(1046, &MenuBuilderState::glCommandBarTheme, 1101);
  EXPECT_TRUE(Checked(1046).empty());
}

// An Office theme change while the Menu Builder is open re-applies every
// "Current Office" look; the menus keep the marks of the user's choices.
TEST_F(MBThemesTest, AnOfficeThemeChangeReappliesEveryGroupAndKeepsTheMarks) {
  OpenOn(14, 5);
  frmReport& w = Window();
  Pick(1045, &MenuBuilderState::glColumnTheme, 1055);  // Shaded
  ASSERT_EQ(codejock::CommandBarsGlobalSettings().ResourceImage(), File("qyBlue2010.dll"));
  G().glOfficeTheme = 7;
  mThemes::UpdateMBThemes("molExplorer_Activate", -1);
  EXPECT_EQ(codejock::CommandBarsGlobalSettings().ResourceImage(), File("qyBlack2010.dll"));
  EXPECT_EQ(codejock::DockingPaneGlobalSettings().ResourceImage(), File("qyBlackDock2010.dll"));
  for (codejock::ReportControl* grid : Grids()) EXPECT_EQ(grid->PaintManager().ColumnStyle, 0) << "Shaded kept";
  EXPECT_THAT(Checked(1045), ElementsAre(1055));
  EXPECT_THAT(Checked(1046), ElementsAre(1149));
  EXPECT_THAT(Checked(1059), ElementsAre(1150));
  EXPECT_EQ(w.CommandBars.VisualTheme(), 6);
}

// While the Menu Builder is closed a theme change does nothing to it and
// fails nothing; the next opening reads the stored choices and the new code.
TEST_F(MBThemesTest, AClosedMenuBuilderTakesTheChoicesAtItsNextOpening) {
  OpenOn(14, 6);
  Pick(1120, &MenuBuilderState::glScrollBarTheme, 1124);  // Office 2000
  Pick(1103, &MenuBuilderState::glFontSize, 1109);        // 14 pt
  Window().Unload();
  EXPECT_EQ(Setting(kSection, "ThemeScrollBar"), "1124");
  EXPECT_EQ(Setting(kSection, "ThemeFontSize"), "1109");
  G().glOfficeTheme = 5;
  mThemes::UpdateMBThemes("molExplorer_Activate", -1);
  EXPECT_EQ(Window().CommandBars.VisualTheme(), 6);
  EXPECT_THAT(Log(), ::testing::Not(::testing::HasSubstr("UpdateMBThemes")));
  MB().glScrollBarTheme = 1151;
  MB().glFontSize = 1111;
  Open();
  ASSERT_TRUE(Loaded());
  EXPECT_EQ(MB().glScrollBarTheme, 1124);
  for (codejock::ScrollBar* bar : ScrollBars()) EXPECT_EQ(bar->Appearance(), 3);
  for (codejock::ReportControl* grid : Grids()) EXPECT_EQ(grid->PaintManager().TextFont.Size, 14);
  EXPECT_EQ(codejock::CommandBarsGlobalSettings().ResourceImage(), File("qyBlue2010.dll"));
  EXPECT_THAT(Checked(1120), ElementsAre(1124));
  EXPECT_THAT(Checked(1103), ElementsAre(1109));
}

// The Category Actions window takes the stored choices at its load (all
// but the docking one, which stays as the open Menu Builder has it), and
// gets no theme when it is loaded silently.
TEST_F(MBThemesTest, TheCategoryActionsWindowIsThemedAtLoadUnlessSilent) {
  Start(14);
  G().glOfficeTheme = 6;
  mSettings::SaveXMLSetting(kSection, "ThemeCommandBar", 1051);
  mSettings::SaveXMLSetting(kSection, "ThemeColumn", 1056);
  mSettings::SaveXMLSetting(kSection, "ThemeDock", 1061);
  mSettings::SaveXMLSetting(kSection, "ThemeScrollBar", 1123);
  mSettings::SaveXMLSetting(kSection, "ThemeFontSize", 1107);
  MB().glDockTheme = 1066;
  MB().glCommandBarTheme = 1174;

  frmCatActions::SilentLoad(true);
  frmCatActions::Load();
  ASSERT_TRUE(frmCatActions::Loaded());
  EXPECT_EQ(frmCatActions::Instance().CommandBars.VisualTheme(), 0) << "silent: no theme";
  EXPECT_EQ(frmCatActions::Instance().CatActions.PaintManager().ColumnStyle, 0);
  EXPECT_EQ(MB().glCommandBarTheme, 1174);
  frmCatActions::Unload();

  frmCatActions::SilentLoad(false);
  frmCatActions::Load();
  ASSERT_TRUE(frmCatActions::Loaded());
  frmCatActions::Form& form = frmCatActions::Instance();
  EXPECT_EQ(form.CommandBars.VisualTheme(), 2);
  EXPECT_EQ(form.CommandBars.ToolTipContext().Style, 2);
  EXPECT_EQ(form.CatActions.PaintManager().ColumnStyle, 2);
  EXPECT_EQ(form.ScrollBarVert.Appearance(), 2);
  EXPECT_EQ(form.CatActions.PaintManager().TextFont.Name, "Segoe UI");
  EXPECT_EQ(form.CatActions.PaintManager().TextFont.Size, 10);
  EXPECT_EQ(form.CommandBars.Options().Font.Size, 10);
  EXPECT_EQ(form.Font().Name, "Segoe UI");
  EXPECT_EQ(MB().glCommandBarTheme, 1051);
  EXPECT_EQ(MB().glScrollBarTheme, 1123);
  EXPECT_EQ(MB().glDockTheme, 1066) << "the docking choice is not read";
}

// The six choices from section "Menu Builder": the "Current Office"
// entries when nothing is stored, stored ids kept as they are (also ids no
// menu offers); a text that is no number fails with the choices read before
// it taken and the later ones left as they were.
TEST_F(MBThemesTest, TheChoicesAreReadInTheirOrderAndATextThatIsNoNumberStopsThere) {
  Start(12);
  mThemes::GetMBThemeSettings();
  const MenuBuilderState& mb = MB();
  EXPECT_THAT((std::vector<std::int32_t>{mb.glCommandBarTheme, mb.glColumnTheme, mb.glDockTheme, mb.glScrollBarTheme,
                                         mb.glFontName, mb.glFontSize}),
              ElementsAre(1149, 1148, 1150, 1151, 1110, 1111));
  mSettings::SaveXMLSetting(kSection, "ThemeCommandBar", 1052);
  mSettings::SaveXMLSetting(kSection, "ThemeColumn", 4711);
  mSettings::SaveXMLSetting(kSection, "ThemeDock", "Visio");
  mSettings::SaveXMLSetting(kSection, "ThemeScrollBar", 1122);
  MB().glDockTheme = 1066;
  MB().glScrollBarTheme = 1124;
  EXPECT_THROW(mThemes::GetMBThemeSettings(), PendingError);
  EXPECT_EQ(mb.glCommandBarTheme, 1052);
  EXPECT_EQ(mb.glColumnTheme, 4711) << "an id no menu offers is kept";
  EXPECT_EQ(mb.glDockTheme, 1066);
  EXPECT_EQ(mb.glScrollBarTheme, 1124);
  EXPECT_THAT(HuntERR31::ErrReport(), ::testing::HasSubstr("glCommandBarTheme"));
  EXPECT_THAT(HuntERR31::ErrReport(), ::testing::HasSubstr("mThemes.GetMBThemeSettings"));
}

// Opening the Category Actions window while the Menu Builder is open with
// picks not saved yet: the window shows those picks, the Menu Builder keeps
// them on its screen and in its choices, and its closing stores them.
TEST_F(MBThemesTest, TheCategoryActionsWindowKeepsTheMenuBuildersUnsavedPicks) {
  Start(14);
  mSettings::SaveXMLSetting(kSection, "ThemeCommandBar", 1051);
  mSettings::SaveXMLSetting(kSection, "ThemeColumn", 1056);
  G().glOfficeTheme = 6;
  Open();
  ASSERT_TRUE(Loaded());
  ASSERT_EQ(Window().CommandBars.VisualTheme(), 2);
  Pick(1046, &MenuBuilderState::glCommandBarTheme, 1114);  // Office 2007 Silver
  Pick(1045, &MenuBuilderState::glColumnTheme, 1057);      // Flat
  Pick(1103, &MenuBuilderState::glFontSize, 1108);         // 12 pt

  frmCatActions::SilentLoad(false);
  frmCatActions::Load();
  ASSERT_TRUE(frmCatActions::Loaded());
  EXPECT_EQ(MB().glCommandBarTheme, 1114) << "the pick is not replaced by the stored choice";
  EXPECT_EQ(MB().glColumnTheme, 1057);
  EXPECT_EQ(MB().glFontSize, 1108);
  frmCatActions::Form& form = frmCatActions::Instance();
  EXPECT_EQ(form.CommandBars.VisualTheme(), 5);
  EXPECT_EQ(codejock::CommandBarsGlobalSettings().ResourceImage(), File("qySilver.dll"));
  EXPECT_EQ(form.CatActions.PaintManager().ColumnStyle, 1);
  EXPECT_EQ(form.CatActions.PaintManager().TextFont.Size, 12);
  EXPECT_EQ(Window().CommandBars.VisualTheme(), 5);
  EXPECT_THAT(Checked(1046), ElementsAre(1114));

  Window().Unload();
  EXPECT_EQ(Setting(kSection, "ThemeCommandBar"), "1114");
  EXPECT_EQ(Setting(kSection, "ThemeColumn"), "1057");
  EXPECT_EQ(Setting(kSection, "ThemeFontSize"), "1108");
}

// With no stored choices the Category Actions window shows the "Current
// Office" looks: the flat Office 2013 bars on both toolbars.
TEST_F(MBThemesTest, TheCategoryActionsWindowWithoutStoredChoicesFollowsOffice) {
  Start(15);
  G().glOfficeTheme = 8;
  frmCatActions::SilentLoad(false);
  frmCatActions::Load();
  ASSERT_TRUE(frmCatActions::Loaded());
  frmCatActions::Form& form = frmCatActions::Instance();
  EXPECT_EQ(form.CommandBars.VisualTheme(), 6);
  EXPECT_TRUE(form.CommandBars.PaintManager().FlatToolBar);
  for (const std::int32_t bar : {2, 3}) EXPECT_FALSE(form.CommandBars.Bar(bar).ShowGripper) << bar;
  EXPECT_EQ(form.CommandBars.Bar(3).EnableDocking, 79);
  EXPECT_EQ(form.CatActions.PaintManager().ColumnStyle, 4);
  const std::string caption = form.CatActions.Columns().All().front()->Caption();
  EXPECT_EQ(caption.find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << caption;
  EXPECT_EQ(form.CatActions.PaintManager().TextFont.Name, "Segoe UI");
  EXPECT_EQ(form.CatActions.PaintManager().TextFont.Size, 8);
}

}  // namespace
}  // namespace qy::test
