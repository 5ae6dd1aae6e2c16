// The Category Editor follows Office's theme: for each Outlook version and
// theme value its bars, status bar, progress bar, grid, docking hosts and
// scroll bar get their looks, style files and the Office font, and a theme
// change while Outlook runs dresses every open editor again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "addin/frmHidden.h"
#include "core/Process.h"
#include "core/mShared.h"
#include "editor/frmCategories.h"
#include "platform/codejock/Themes.h"
#include "settings_ui/layouts/mThemes.h"
#include "tests/addin/ExplWrapFixture.h"

namespace qy::test {
namespace {

struct ThemeCase {
  const char* name;
  std::int32_t version;
  std::optional<std::int32_t> stored;  // Office's theme value (none: missing)
  std::int32_t code;                   // the code it gives
  std::int32_t barsTheme;
  const char* barsFile;  // "" none, "-" not handed over
  bool flat;
  int frameBorder;
  const char* caption;
  const char* dockFile;  // "-" not handed over
};

const ThemeCase kCases[] = {
    {"Outlook2003", 11, std::nullopt, 0, 2, "-", false, 1, "Categories", ""},
    {"Outlook2007Missing", 12, std::nullopt, 11, 5, "", false, 1, "Categories", "qyBlueDock.dll"},
    {"Outlook2007Black", 12, 3, 3, 5, "qyBlack.dll", false, 1, "Categories", "qyBlackDock.dll"},
    {"Outlook2010Silver", 14, 2, 6, 6, "qySilver2010.dll", false, 1, "Categories", "-"},
    {"Outlook2013DarkGray", 15, 2, 10, 6, "qyDarkCE2013.dll", true, 1, "CATEGORIES", "-"},
    {"Outlook2013LightGray", 15, 1, 9, 6, "qyLightCE2013.dll", true, 1, "CATEGORIES", "-"},
    {"Outlook2013White", 15, 0, 8, 6, "qyWhite2013.dll", true, 0, "CATEGORIES", "-"},
};

class EditorThemeTest : public ExplWrapTest, public ::testing::WithParamInterface<ThemeCase> {
protected:
  void StartThemed(const ThemeCase& c) {
    if (c.stored) {
      const std::string key = "Software\\Microsoft\\Office\\" + std::to_string(c.version) + ".0\\Common";
      mShared::WriteRegistry(1, platform::HKEY_CURRENT_USER, key, c.version < 15 ? "Theme" : "UI Theme",
                             std::to_string(*c.stored), false);
    }
    docksBefore = codejock::DockingPaneGlobalSettings().ResourceLoads();
    Start(c.version);
    ShowEditor();
  }
  std::string ThemeFile(const std::string& name) { return (G().gsThemesFolder / name).string(); }
  std::int32_t docksBefore = 0;
};

INSTANTIATE_TEST_SUITE_P(Themes, EditorThemeTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ThemeCase>& info) { return info.param.name; });

TEST_P(EditorThemeTest, TheLoadDressesTheEditorForTheOfficeTheme) {
  const ThemeCase& c = GetParam();
  StartThemed(c);
  ASSERT_EQ(G().glOfficeTheme, c.code);
  frmCategories& form = *Form();
  auto& bars = form.CommandBars;
  const bool b2003 = c.code == 0;

  EXPECT_EQ(bars.VisualTheme(), c.barsTheme);
  EXPECT_EQ(bars.ToolTipContext().Style, b2003 ? 2 : 5);
  EXPECT_EQ(form.ProgressBar.UseVisualStyle(), b2003) << "the progress bar matches its bars";
  if (b2003) {
    EXPECT_EQ(form.picProgress.BackColor(), forms::vbButtonFace);
  }
  if (std::string(c.barsFile) != "-") {
    EXPECT_EQ(codejock::CommandBarsGlobalSettings().ResourceImage(), *c.barsFile ? ThemeFile(c.barsFile) : "");
  }
  EXPECT_EQ(bars.PaintManager().FlatToolBar, c.flat);
  EXPECT_EQ(bars.Options().ShowExpandButtonAlways, !c.flat);
  EXPECT_EQ(bars.Bar(2).ShowGripper, !c.flat);
  if (c.flat) {
    EXPECT_EQ(bars.Bar(2).EnableDocking, 15) << "docked on any side, never floating";
    EXPECT_EQ(bars.Bar(3).EnableDocking, 79);
  } else {
    EXPECT_EQ(bars.Bar(3).EnableDocking, 83);
  }
  EXPECT_EQ(form.picFrame.BorderStyle(), c.frameBorder);

  // The Office font: the Windows font on Outlook 2003, else Segoe UI 8.
  const std::string fontName = b2003 ? frmHidden::Instance()->WindowsFont()->Name : "Segoe UI";
  EXPECT_EQ(bars.Options().Font.Name, fontName);
  EXPECT_EQ(bars.GetStatusBar().Font().Name, fontName);
  EXPECT_EQ(bars.ToolTipContext().Font.Name, fontName);
  auto& grid = form.CategoryEditor;
  EXPECT_EQ(grid.PaintManager().TextFont.Name, fontName);
  EXPECT_EQ(grid.PaintManager().CaptionFont.Name, fontName);
  EXPECT_EQ(grid.ToolTipContext().FontName, fontName);
  if (!b2003) {
    EXPECT_DOUBLE_EQ(grid.PaintManager().TextFont.Size, 8.0);
  }

  // The status bar is built afresh around the progress bar's host.
  auto& status = bars.GetStatusBar();
  ASSERT_EQ(status.PaneCount(), 3);
  auto* progress = status.FindPane(103);
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->Handle, form.picProgress.hWnd());
  EXPECT_FALSE(progress->Visible);
  EXPECT_FALSE(status.FindPane(301)->Visible);
  EXPECT_EQ(bars.GetStatusBar().IdleText(), form.IdleText());

  // The grid.
  EXPECT_EQ(grid.ToolTipContext().Style, b2003 ? 2 : 5);
  EXPECT_EQ(grid.PaintManager().ColumnStyle, b2003 ? 0 : 4);
  EXPECT_EQ(grid.Columns().Find(2)->Caption(), c.caption);
  if (b2003) {
    EXPECT_EQ(grid.PaintManager().SelectedRowBackColor, codejock::kReportSelectedRowBackColor);
    EXPECT_EQ(grid.PaintManager().HighlightBackColor, codejock::kReportHighlightBackColor);
  } else {
    EXPECT_EQ(grid.PaintManager().HighlightBackColor, static_cast<std::uint32_t>(mThemes::ThemesHighlightBackColor()));
  }

  // The docking hosts (Outlook 2003 and 2007 only).
  if (std::string(c.dockFile) == "-") {
    EXPECT_EQ(codejock::DockingPaneGlobalSettings().ResourceLoads(), docksBefore) << "the editor is in a task pane";
  } else {
    EXPECT_EQ(codejock::DockingPaneGlobalSettings().ResourceImage(), *c.dockFile ? ThemeFile(c.dockFile) : "");
    std::int32_t themedHosts = 0;
    for (auto& host : form.Dock) {
      const auto pane = host.FindPane(1);
      if (!pane || pane->Handle() != form.hWnd()) continue;
      ++themedHosts;
      EXPECT_EQ(host.VisualTheme(), b2003 ? 7 : 10);
      EXPECT_EQ(host.TabPaintManager().Appearance, b2003 ? 2 : 5);
      EXPECT_FALSE(host.PaintManager().HighlightActiveCaption);
      EXPECT_EQ(host.PaintManager().CaptionFontSize, b2003 ? 8.25 : 12);
    }
    EXPECT_EQ(themedHosts, 1) << "the host the editor is attached to";
  }

  // The scroll bar.
  EXPECT_EQ(form.ScrollBarVert.UseVisualStyle(), c.version == 11);
  EXPECT_EQ(form.ScrollBarVert.Appearance(), c.version == 11 ? 0 : 6);
  if (c.version == 15) {
    EXPECT_EQ(form.ScrollBarVert.Width(), 250);
  }
}

TEST_P(EditorThemeTest, ASecondCallLeavesTheEditorAsTheFirstDid) {
  StartThemed(GetParam());
  frmCategories& form = *Form();
  const auto caption = form.CategoryEditor.Columns().Find(2)->Caption();
  const auto theme = form.CommandBars.VisualTheme();
  const auto panes = form.CommandBars.GetStatusBar().PaneCount();
  form.UpdateCETheme("Test");
  EXPECT_EQ(form.CategoryEditor.Columns().Find(2)->Caption(), caption);
  EXPECT_EQ(form.CommandBars.VisualTheme(), theme);
  EXPECT_EQ(form.CommandBars.GetStatusBar().PaneCount(), panes);
}

TEST_F(ExplWrapTest, AThemeChangeWhileOutlookRunsDressesEveryOpenEditorAgain) {
  Start(15, "<Explorer Folder=\"Inbox\"/><Explorer Folder=\"Calendar\"/>");
  ShowEditor(1);
  ShowEditor(2);
  ASSERT_EQ(G().glOfficeTheme, 19);
  EXPECT_EQ(Form(1)->picFrame.BorderStyle(), 0) << "white";
  session->Activate(Explorer(2));
  session->Activate(Explorer(1));
  mShared::WriteRegistry(1, platform::HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\15.0\\Common", "UI Theme", "2",
                         false);
  session->Activate(Explorer(2));
  ASSERT_EQ(G().glOfficeTheme, 10);
  for (std::size_t i : {1u, 2u}) {
    EXPECT_EQ(Form(i)->picFrame.BorderStyle(), 1) << i;
    EXPECT_EQ(codejock::CommandBarsGlobalSettings().ResourceImage(),
              (G().gsThemesFolder / "qyDarkCE2013.dll").string());
  }
  EXPECT_EQ(mThemes::OfficeFont()->Name, "Segoe UI") << "the font stays";
}

// Outlook 2007: every docking host in use (its Tag set) is dressed, also one
// that does not hold the editor's window at the moment; a host not in use is
// left alone.
TEST_F(ExplWrapTest, EveryDockingHostInUseIsDressedForTheTheme) {
  Start(12);
  ShowEditor();
  frmCategories& form = *Form();
  ASSERT_EQ(form.Tag(), "1");
  ASSERT_FALSE(form.Dock[1].Tag().empty());
  ASSERT_TRUE(form.Dock[0].Tag().empty());
  form.Dock[2].Tag("4242");  // configured for a move, the editor not yet in it
  form.UpdateCETheme("Test");
  EXPECT_EQ(form.Dock[1].VisualTheme(), 10);
  EXPECT_EQ(form.Dock[2].VisualTheme(), 10);
  EXPECT_EQ(form.Dock[2].PaintManager().CaptionFontSize, 12);
  EXPECT_NE(form.Dock[0].VisualTheme(), 10) << "not in use";
  EXPECT_EQ(ErrorLog(), "");
  form.Dock[2].Tag("");
}

TEST_F(ExplWrapTest, TheProgressBarFillsItsHostAsItResizesAndKeepsItsVisibility) {
  Start(15);
  ShowEditor();
  frmCategories& form = *Form();
  form.ProgressBar.Visible(false);
  form.picProgress.Move(0, 0, 3000, 300);
  EXPECT_EQ(form.ProgressBar.Width(), form.picProgress.ScaleWidth());
  EXPECT_EQ(form.ProgressBar.Height(), form.picProgress.ScaleHeight());
  EXPECT_FALSE(form.ProgressBar.Visible()) << "a hidden bar stays hidden";
  form.ProgressBar.Visible(true);
  form.picProgress.Move(0, 0, 1500, 300);
  EXPECT_TRUE(form.ProgressBar.Visible());
  EXPECT_EQ(form.ProgressBar.Width(), form.picProgress.ScaleWidth());
}

}  // namespace
}  // namespace qy::test
