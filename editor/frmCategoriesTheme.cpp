// The editor's looks: its bars, status bar, progress bar, grid, docking
// panes and scroll bar follow the Office theme and take the Office font.
#include <string>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "core/mActions.h"
#include "editor/frmCategories.h"
#include "editor/mCategoriesEditor.h"
#include "editor/mEventsEdit.h"
#include "menus/CBar.h"
#include "settings_ui/layouts/mThemes.h"

namespace qy {
namespace {

constexpr std::int32_t kStandardBar = 2;
constexpr std::int32_t kFilterBar = 3;

std::uint32_t GridColor(std::int32_t lColor, std::uint32_t lDefault) {
  return lColor == -1 ? lDefault : static_cast<std::uint32_t>(lColor);
}

}  // namespace

void frmCategories::UpdateCETheme(const std::string& sSource) {
  PassOn({"frmCategories.UpdateCETheme(sSource)", [&] { return Values{sSource}; }}, [&] { Note("UpdateCETheme"); });
  ApplyCETheme(sSource);
}

void frmCategories::ApplyCETheme(const std::string& sSource) {
  std::int32_t xCommandBarTheme = 0;
  const auto fontValues = [] {
    const std::shared_ptr<StdFont> font = mThemes::OfficeFont();
    return std::pair<Variant, Variant>{font ? Variant(font->Name) : Variant(),
                                       font ? Variant(static_cast<double>(font->Size)) : Variant()};
  };
  const auto args = [&] { return Values{sSource}; };
  const auto vars = [&] {
    const auto [name, size] = fontValues();
    return Values{xCommandBarTheme, G().glOfficeTheme, name, size};
  };
  // A font that cannot be given is recorded and passed over; without an
  // Office font the controls keep their own.
  std::shared_ptr<StdFont> officeFont;
  const auto fontStep = [&](auto&& body) {
    if (!officeFont) return;
    TopLevel({"frmCategories.UpdateCETheme(sSource)", args,
              "Err.Number,xCommandBarTheme,glOfficeTheme,gOfficeFont.Name,gOfficeFont.Size",
              [&] {
                const auto [name, size] = fontValues();
                return Values{HuntERR31::ErrNumber(), xCommandBarTheme, G().glOfficeTheme, name, size};
              },
              ERR_SAVE_ONLY},
             body);
  };
  PassOn({"frmCategories.UpdateCETheme(sSource)", args,
          "xCommandBarTheme,glOfficeTheme,gOfficeFont.Name,gOfficeFont.Size", vars},
         [&] {
           const Globals& g = G();
           const std::int32_t lTheme = g.glOfficeTheme;
           const std::int32_t lVersion = g.glOutlookVersion;
           HuntERR31::Trace("frmCategories.UpdateCETheme ID:", msExplWrapKey_);
           mThemes::UpdateOfficeFont(mhWndExplorer_);
           // The editor's own copy of the Office font (without one the
           // controls keep their own fonts).
           officeFont = mThemes::OfficeFont();
           forms::Font font;
           if (officeFont) {
             font.Name = officeFont->Name;
             font.Size = officeFont->Size;
           }

           codejock::SuiteControlsGlobalSettings().ResourceImage(
               mThemes::SuiteControlsOffice2007Images(mThemes::ID_SCROLLBAR_CURRENT_OUTLOOK));

           if (lTheme == 0) {
             xCommandBarTheme = 2;
           } else if ((lTheme >= 1 && lTheme <= 4) || lTheme == 11) {
             xCommandBarTheme = 5;
           } else {
             xCommandBarTheme = 6;
           }

           if (xCommandBarTheme == 2) {
             ProgressBar.UseVisualStyle(true);
             CommandBars.VisualTheme(2);
             CommandBars.ToolTipContext().Style = 2;
             picProgress.BackColor(forms::vbButtonFace);
           } else {
             ProgressBar.UseVisualStyle(false);
             std::string sStyleFile;
             if (lTheme == 9) {
               sStyleFile = (g.gsThemesFolder / "qyLightCE2013.dll").string();
             } else if (lTheme == 10) {
               sStyleFile = (g.gsThemesFolder / "qyDarkCE2013.dll").string();
             } else {
               sStyleFile = mThemes::CommandBarsOffice2007Images(mThemes::ID_COMMANDBAR_CURRENT_OUTLOOK);
             }
             CommandBars.GetGlobalSettings().ResourceImage(sStyleFile);
             CommandBars.VisualTheme(xCommandBarTheme);
             CommandBars.ToolTipContext().Style = 5;
             if (lVersion >= 15) {
               // The flat bars of Office 2013 and later: no expand buttons,
               // no grippers, docked on any side and never floating.
               CommandBars.PaintManager().FlatToolBar = true;
               CommandBars.Options().ShowExpandButtonAlways = false;
               codejock::CommandBar& standard = CommandBars.Bar(kStandardBar);
               standard.ShowGripper = false;
               standard.EnableDocking = 15;
               codejock::CommandBar& filter = CommandBars.Bar(kFilterBar);
               filter.ShowGripper = false;
               filter.EnableDocking = 79;
               if (lTheme == 8 || lTheme == 19) {
                 picFrame.BorderStyle(0);
               } else if (lVersion == 15) {
                 picFrame.BorderStyle(1);
               }
             }
           }

           fontStep([&] { CommandBars.Options().Font = font; });
           fontStep([&] { CommandBars.GetStatusBar().Font(font); });
           fontStep([&] { CommandBars.ToolTipContext().Font = font; });
           CommandBars.PaintManager().RefreshMetrics();
           CBar::CreateStatusBar(CommandBars.GetStatusBar(), picProgress.hWnd(), msIdleText_, false);

           codejock::ReportGlobalSettings().ResourceImage(
               mThemes::ReportControlOffice2007Images(CategoryEditor, mThemes::ID_COLUMN_CURRENT_OUTLOOK));
           codejock::ReportPaintManager& paint = CategoryEditor.PaintManager();
           if (lTheme == 0) {
             CategoryEditor.ToolTipContext().Style = 2;
             paint.ColumnStyle = 0;
             paint.SelectedRowBackColor = codejock::kReportSelectedRowBackColor;
             paint.HighlightBackColor = codejock::kReportHighlightBackColor;
             paint.HighlightForeColor = codejock::kReportHighlightForeColor;
           } else {
             CategoryEditor.ToolTipContext().Style = 5;
             paint.ColumnStyle = 4;
             paint.SelectedRowBackColor =
                 GridColor(mThemes::ThemesSelectedRowBackColor(), codejock::kReportSelectedRowBackColor);
             paint.HighlightBackColor =
                 GridColor(mThemes::ThemesHighlightBackColor(), codejock::kReportHighlightBackColor);
             paint.HighlightForeColor =
                 GridColor(mThemes::ThemesHighlightForeColor(), codejock::kReportHighlightForeColor);
             mThemes::UpdateColumnCaptions(CategoryEditor, mThemes::ID_COLUMN_CURRENT_OUTLOOK);
           }
           fontStep([&] {
             CategoryEditor.ToolTipContext().FontName = font.Name;
             CategoryEditor.ToolTipContext().FontSize = font.Size;
           });
           fontStep([&] { paint.TextFont = font; });
           fontStep([&] { paint.CaptionFont = font; });
           CategoryEditor.Redraw();

           if (lVersion < 14) {
             const char* sDockFile = mThemes::OfficeDockFile(lTheme);
             codejock::DockingPaneGlobalSettings().ResourceImage(sDockFile ? (g.gsThemesFolder / sDockFile).string()
                                                                           : std::string());
             // Every host in use (its Tag holds its container window).
             for (codejock::DockingPane& oDock : Dock)
               if (!oDock.Tag().empty()) mCategories::SetDockTheme(oDock);
           }
           mThemes::ConfigureScrollBarVisualStyles(ScrollBarVert, mThemes::ID_SCROLLBAR_CURRENT_OUTLOOK);
           if (lVersion > 14) mEvents::UpdateScrollbar(CategoryEditor, ScrollBarVert);
         });
}

void frmCategories::picProgress_Resize() {
  IgnoreErrors([&] {
    ProgressBar.Move(0, 0, picProgress.ScaleWidth(), picProgress.ScaleHeight());
    if (ProgressBar.Visible()) {
      ProgressBar.Visible(false);
      ProgressBar.Visible(true);
    }
  });
}

}  // namespace qy
