// The theme and font choices put on whole windows: the Menu Builder with its
// Editor and Clipboard panes (UpdateMBThemes, one popup group at a time or
// all of them) and the Category Actions window (UpdateCATheme, at its load).
#include "settings_ui/mThemesApply.h"

#include <string>

#include "builder/frmClipboard.h"
#include "builder/frmEditor.h"
#include "builder/frmReport.h"
#include "builder/mReport.h"
#include "categories/frmCatActions.h"
#include "core/ErrorWindows.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "core/mGraphics.h"
#include "core/mSettings.h"
#include "menus/CBar.h"
#include "platform/codejock/Themes.h"

namespace qy::mThemes {
namespace {

// Puts the theme and font choices held in MB() on the Menu Builder and Category Actions windows.
// The small lookup functions turn a choice id into a library style number, and the Configure
// functions set the style file first and the style after it. UpdateMBThemes hands its popup id to
// the group steps, which act on their own id or on -1 and report their choice through lActionID
// for the check marks. UpdateOfficeFont has to run before WindowFont, which reads the font it
// builds. Font assignments wrapped in FontStep may fail singly, while a failure elsewhere ends the
// update.
constexpr const char* kSection = "Menu Builder";
constexpr std::int32_t kStandardBar = 2;
constexpr std::int32_t kFilterBar = 3;
// Used twice: its check mark switches the highlighted caption of the docking panes, and the
// check-mark loop in UpdateMBThemes passes over it because it is a switch and not one of the
// exclusive looks.
constexpr std::int32_t kHighlightCaption = 1145;
constexpr std::int32_t kClipboardPane = 2;

// The Office 2007 docking looks, by choice or by the Office theme code.
bool Office2007Dock(std::int32_t lDockTheme) {
  switch (lDockTheme) {
    case 1070:
    case 1118:
    case 1119:
    case 1162:
      return true;
    case ID_DOCKINGPANE_CURRENT_OUTLOOK: {
      const std::int32_t lOfficeTheme = G().glOfficeTheme;
      // These are the codes for which OfficeDockFile names a dock file without a year, and the
      // same ones that give look 5 in CommandBarLookOf. A change to one of the three places
      // concerns the others.
      return (lOfficeTheme >= 1 && lOfficeTheme <= 4) || lOfficeTheme == 11;
    }
    default:
      return false;
  }
}

// Null stands for no style file; the caller then hands the library an empty path. The plain looks
// 1060 to 1069 end there, as do Office theme codes that OfficeDockFile does not list, such as 0.
const char* DockFile(std::int32_t lDockTheme) {
  switch (lDockTheme) {
    case 1070:
      return "qyBlueDock.dll";
    case 1118:
      return "qySilverDock.dll";
    case 1119:
      return "qyBlackDock.dll";
    case 1162:
      return "qyAquaDock.dll";
    case 1179:
      return "qyBlueDock2010.dll";
    case 1180:
      return "qySilverDock2010.dll";
    case 1181:
      return "qyBlackDock2010.dll";
    case 1197:
      return "qyWhiteDock2013.dll";
    case 1198:
      return "qyLightDock2013.dll";
    case 1199:
      return "qyDarkDock2013.dll";
    case ID_DOCKINGPANE_CURRENT_OUTLOOK:
      return mThemes::OfficeDockFile(G().glOfficeTheme);
    default:
      return nullptr;
  }
}

std::uint32_t GridColor(std::int32_t lColor, std::uint32_t lDefault) {
  // The test has to come before the cast, since -1 would turn into 4294967295 and be taken for a
  // colour.
  return lColor == -1 ? lDefault : static_cast<std::uint32_t>(lColor);
}

// A font given to a control: recorded with ERR_SAVE_ONLY when it fails, and
// the caller goes on.
template <class Body>
void FontStep(std::string_view sSignature, const std::function<Values()>& args, std::string_view sVarNames,
              const std::function<Values()>& vars, Body&& body) {
  // Handling the failure at this inner level keeps it from reaching the PassOn around the whole
  // update, which would skip the steps that follow.
  TopLevel({sSignature, args, sVarNames, vars, ERR_SAVE_ONLY}, std::forward<Body>(body));
}

// The command bars' look of a command-bar choice: the Office 2007 and later
// looks with their images, tooltips, frame and flat toolbars; the older
// looks plainly. The bars' own grippers are the window's.
void ApplyBarsLook(codejock::CommandBars& bars, const CommandBarLook& look, std::int32_t lCommandBarTheme) {
  // Look 5 is the first that works with style files; below it the choice has no images to load.
  if (look.xCommandBarTheme >= 5) {
    // The images go in ahead of the visual theme, so the file of this choice is in place when the
    // theme is switched on.
    bars.GetGlobalSettings().ResourceImage(CommandBarsOffice2007Images(lCommandBarTheme));
    bars.VisualTheme(look.xCommandBarTheme);
    bars.ToolTipContext().Style = 5;
    bars.EnableOffice2007Frame(true);
    const bool bFlat = look.bFlatTheme;
    // The two flat flags are separate: choice 1195 has a flat theme without flat toolbars, so
    // FlatToolBar is false here while the expand button and the size gripper are still turned off.
    bars.PaintManager().FlatToolBar = bFlat ? look.bFlatToolBar : false;
    bars.Options().ShowExpandButtonAlways = !bFlat;
    bars.GetStatusBar().ShowSizeGripper(!bFlat);
  } else {
    // The same bars may have had an Office 2007 or later look before, so the tooltip style and the
    // frame are set back explicitly.
    bars.ToolTipContext().Style = 2;
    bars.EnableOffice2007Frame(false);
    bars.VisualTheme(look.xCommandBarTheme);
  }
}

}  // namespace

void GetMBThemeSettings() {
  MenuBuilderState& mb = MB();
  PassOn({"mThemes.GetMBThemeSettings",
          {},
          "glCommandBarTheme,glColumnTheme,glDockTheme,glScrollBarTheme,glFontName,glFontSize",
          [&] {
            return Values{mb.glCommandBarTheme, mb.glColumnTheme, mb.glDockTheme,
                          mb.glScrollBarTheme,  mb.glFontName,    mb.glFontSize};
          }},
         [&] {
           // The values are stored one by one as they are read. If a later conversion fails, the
           // lambda above reports the new values up to that point and the old ones after it.
           mb.glCommandBarTheme =
               vb::CLng(mSettings::GetXMLSetting(kSection, "ThemeCommandBar", ID_COMMANDBAR_CURRENT_OUTLOOK));
           mb.glColumnTheme = vb::CLng(mSettings::GetXMLSetting(kSection, "ThemeColumn", ID_COLUMN_CURRENT_OUTLOOK));
           mb.glDockTheme = vb::CLng(mSettings::GetXMLSetting(kSection, "ThemeDock", ID_DOCKINGPANE_CURRENT_OUTLOOK));
           mb.glScrollBarTheme =
               vb::CLng(mSettings::GetXMLSetting(kSection, "ThemeScrollBar", ID_SCROLLBAR_CURRENT_OUTLOOK));
           mb.glFontName = vb::CLng(mSettings::GetXMLSetting(kSection, "ThemeFontName", ID_FONT_CURRENT_OUTLOOK));
           mb.glFontSize = vb::CLng(mSettings::GetXMLSetting(kSection, "ThemeFontSize", ID_FONT_CURRENT_OUTLOOK_SIZE));
         });
}

forms::Font WindowFont() {
  const MenuBuilderState& mb = MB();
  forms::Font font;
  // Empty until UpdateOfficeFont has built it. In that case the "current" choices below leave the
  // new font's own face or size.
  const std::shared_ptr<StdFont> office = OfficeFont();
  // Face and size are chosen independently, so the Windows face can go with the Office size.
  switch (mb.glFontName) {
    case ID_FONT_CURRENT_OUTLOOK:
      if (office) font.Name = office->Name;
      break;
    case ID_FONT_WINDOWS_DEFAULT:
      font.Name = errorwindows::WindowsFont().Name;
      break;
    default:
      break;
  }
  switch (mb.glFontSize) {
    case ID_FONT_CURRENT_OUTLOOK_SIZE:
      if (office) font.Size = office->Size;
      break;
    case ID_FONT_WINDOWS_DEFAULT_SIZE:
      font.Size = static_cast<double>(errorwindows::WindowsFont().Size);
      break;
    // The four fixed sizes are ids and not point values: 1106 to 1109 stand for 8, 10, 12 and 14
    // points.
    case 1106:
      font.Size = 8;
      break;
    case 1107:
      font.Size = 10;
      break;
    case 1108:
      font.Size = 12;
      break;
    case 1109:
      font.Size = 14;
      break;
    default:
      break;
  }
  return font;
}

// The three values are the visual theme, the flat theme flag and the flat toolbar flag, in the
// order of the struct.
CommandBarLook CommandBarLookOf(std::int32_t lCommandBarTheme) {
  switch (lCommandBarTheme) {
    case 1050:
      return {0, false, false};
    case 1048:
      return {1, false, false};
    case 1051:
      return {2, false, false};
    case 1052:
      return {3, false, false};
    case 1053:
      return {4, false, false};
    case 1054:
    case 1114:
    case 1115:
    case 1160:
      return {5, false, false};
    case 1172:
    case 1173:
    case 1174:
      return {6, false, false};
    case 1195:
    case 1196:
      return {6, true, false};
    case ID_COMMANDBAR_CURRENT_OUTLOOK: {
      const std::int32_t lOfficeTheme = G().glOfficeTheme;
      // Code 0 gives look 2, code 3 look 5 and code 15 look 6 without flat flags. Codes 9 and 10
      // have the flat theme only; the rest, 8 and 19 among them, have both flags.
      if (lOfficeTheme == 0) return {2, false, false};
      if ((lOfficeTheme >= 1 && lOfficeTheme <= 4) || lOfficeTheme == 11) return {5, false, false};
      if ((lOfficeTheme >= 5 && lOfficeTheme <= 7) || lOfficeTheme == 15) return {6, false, false};
      if (lOfficeTheme == 9 || lOfficeTheme == 10) return {6, true, false};
      return {6, true, true};
    }
    default:
      // Choice 1194 arrives here, and so does an id that no case names. The latter gets the same
      // flat look, but CommandBarsOffice2007Images has no file for it.
      return {6, true, true};
  }
}

std::int32_t ColumnStyleOf(std::int32_t lColumnTheme) {
  switch (lColumnTheme) {
    case 1055:
      return 0;
    case 1057:
      return 1;
    case 1056:
      return 2;
    case 1058:
      return 3;
    case ID_COLUMN_CURRENT_OUTLOOK:
      // Theme code 0 takes the shaded style, which also means the default grid colours, because
      // ConfigureReportVisualStyles uses the theme's colours with style 4 alone.
      return G().glOfficeTheme == 0 ? 0 : 4;
    default:
      return 4;
  }
}

std::int32_t DockStyleOf(std::int32_t lDockTheme) {
  // The plain looks are numbered in the library's order, so the offset is the style: 1060 gives 0
  // and 1065 gives 5. Choice 1070 lies outside the range and gives 10.
  if (lDockTheme >= 1060 && lDockTheme <= 1069) return lDockTheme - 1060;
  if (lDockTheme == ID_DOCKINGPANE_CURRENT_OUTLOOK) return G().glOfficeTheme == 0 ? 7 : 10;
  return 10;
}

void ConfigureCommandBarsVisualStyles(std::int32_t lPopupID, std::int32_t& lActionID, const forms::Font& MBFont,
                                      const std::string& sSource) {
  const MenuBuilderState& mb = MB();
  // Filled inside the body but declared out here, so that an error record shows the look that had
  // been chosen.
  CommandBarLook look;
  const auto args = [&] { return Values{lPopupID, lActionID, Variant::Object("StdFont", true), sSource}; };
  PassOn(
      {"mThemes.ConfigureCommandBarsVisualStyles(lPopupID,lActionID,MBFont,sSource)", args,
       "bFlatTheme,bFlatToolBar,xCommandBarTheme,glCommandBarTheme",
       [&] {
         return Values{look.bFlatTheme, look.bFlatToolBar, look.xCommandBarTheme, mb.glCommandBarTheme};
       }},
      [&] {
        if (lPopupID != ID_OPTIONS_COMMANDBAR && lPopupID != -1) return;
        // With -1 the caller's lActionID stays as it is, since no single popup owns the update.
        if (lPopupID == ID_OPTIONS_COMMANDBAR) lActionID = mb.glCommandBarTheme;
        look = CommandBarLookOf(mb.glCommandBarTheme);
        frmReport& form = frmReport::Instance();
        codejock::CommandBars& bars = form.CommandBars;
        Globals& g = G();
        ApplyBarsLook(bars, look, mb.glCommandBarTheme);
        if (look.xCommandBarTheme >= 5) {
          form.ProgressBar.UseVisualStyle(false);
          // Looks 5 and 6 and, in the branch below, look 3 set the flag to 0; looks 0, 1, 2 and 4
          // set it to 1.
          g.glStatusPaneFlag = 0;
          const bool bFlat = look.bFlatTheme;
          // Bar 2 is touched only when that many bars exist, so the update can run on a window
          // with fewer of them.
          if (bars.Count() >= kStandardBar) {
            codejock::CommandBar& standard = bars.Bar(kStandardBar);
            standard.ShowGripper = !bFlat;
            standard.EnableDocking = 15;
          }
        } else {
          form.ProgressBar.UseVisualStyle(true);
          g.glStatusPaneFlag = look.xCommandBarTheme == 3 ? 0 : 1;
        }
        FontStep(
            "mThemes.ConfigureCommandBarsVisualStyles(lPopupID,lActionID,MBFont,sSource)", args,
            "bFlatToolBar,xCommandBarTheme,glCommandBarTheme,MBFont.Name,MBFont.Size",
            [&] {
              return Values{look.bFlatToolBar, look.xCommandBarTheme, mb.glCommandBarTheme, MBFont.Name, MBFont.Size};
            },
            [&] { bars.Options().Font = MBFont; });
        // Font, metrics, layout, status bar: the order lets the sizes be worked out with the new
        // font before the bars are arranged and the status bar is built again.
        bars.PaintManager().RefreshMetrics();
        bars.RecalcLayout();
        CBar::CreateStatusBar(bars.GetStatusBar(), form.ProgressBar.hWnd(), mReport::GetIdleText(), true);
      });
}

void ConfigureDockingPaneVisualStyles(std::int32_t lPopupID, std::int32_t& lActionID, const forms::Font& MBFont) {
  const MenuBuilderState& mb = MB();
  // Both values live outside the body so that the lambda for the error record can read them; they
  // are 0 until the steps below set them.
  std::int32_t lDockTheme = 0;
  std::int32_t lIconSize = 0;
  PassOn({"mThemes.ConfigureDockingPaneVisualStyles(lPopupID,lActionID,MBFont)",
          [&] {
            return Values{lPopupID, lActionID, Variant::Object("StdFont", true)};
          },
          "lIconSize,lDockTheme,glDockTheme",
          [&] {
            return Values{lIconSize, lDockTheme, mb.glDockTheme};
          }},
         [&] {
           if (lPopupID != ID_OPTIONS_DOCKINGPANE && lPopupID != -1) return;
           if (lPopupID == ID_OPTIONS_DOCKINGPANE) lActionID = mb.glDockTheme;
           lDockTheme = DockStyleOf(mb.glDockTheme);
           const char* sFile = DockFile(mb.glDockTheme);
           // The empty path is passed on as well, because the setting is global and would
           // otherwise keep the file of the earlier choice.
           codejock::DockingPaneGlobalSettings().ResourceImage(sFile ? (G().gsThemesFolder / sFile).string()
                                                                     : std::string());
           frmReport& form = frmReport::Instance();
           codejock::DockingPane& dock = form.DockingPaneManager;
           dock.VisualTheme(lDockTheme);
           // Only the face is set here. The whole font with its size follows in the font group of
           // UpdateMBThemes.
           dock.PanelPaintManager().Font.Name = MBFont.Name;
           codejock::DockingPane::Painter& caption = dock.PaintManager();
           // These looks get a caption font of their own. Without an Office font the present face
           // stays, but weight, style and size still change.
           if (Office2007Dock(mb.glDockTheme)) {
             caption.CaptionFontWeight = 1000;
             caption.CaptionTextStyle = 3;
             if (const std::shared_ptr<StdFont> office = OfficeFont()) caption.CaptionFontName = office->Name;
             caption.CaptionFontSize = 12;
           }
           const codejock::CommandBarActionPtr highlight = form.CommandBars.Action(kHighlightCaption);
           // If the action is missing, the highlight is simply off.
           caption.HighlightActiveCaption = highlight && highlight->Checked();
           caption.CaptionTextFormat = 512;
           // The icons are half the form's icon size: 32 gives 16. Dividing by 2.0 keeps a
           // fraction for CLng to convert, where whole-number division would drop it.
           lIconSize = static_cast<std::int32_t>(vb::CLng(mGraphics::FormIconSize() / 2.0));
           // The Clipboard pane's icon: image 7 of the hidden form's image
           // store of the Outlook version and icon size.
           const std::int32_t lVersion = G().glOutlookVersion;
           // The store number joins version and icon size: version 14 with size 16 gives 14016.
           // Versions above 15 share the images of 15, so version 16 gives 15016. Version 11 has
           // one store, number 11, and no size is added.
           const std::int32_t lStore = lVersion == 11 ? 11 : (lVersion > 15 ? 15000 : lVersion * 1000) + lIconSize;
           dock.AddIcon(kClipboardPane, "ReportImages(" + std::to_string(lStore) + "):7@" + std::to_string(lIconSize),
                        0);
           // Must match the size named in the icon text above, which is why both use lIconSize.
           dock.PanelPaintManager().SetIconSize(lIconSize, lIconSize);
           dock.PanelPaintManager().ShowIcons = true;
           dock.RecalcLayout();
           dock.RedrawPanes();
         });
}

// xColumnTheme is the style number from ColumnStyleOf and not a choice id. The style file and the
// captions need the id and take it from glColumnTheme, so the two must belong together when this
// is called.
void ConfigureReportVisualStyles(codejock::ReportControl& xReport, std::int32_t xColumnTheme) {
  const MenuBuilderState& mb = MB();
  PassOn({"mThemes.ConfigureReportVisualStyles(xReport,xColumnTheme)",
          [&] {
            return Values{Variant::Object("ReportControl", true), xColumnTheme};
          }},
         [&] {
           xReport.ToolTipContext().Style = xColumnTheme == 4 ? 5 : 2;
           codejock::ReportPaintManager& paint = xReport.PaintManager();
           // The inner call does more than find the path: it also switches on the paint manager's
           // themed colours, whatever the style is.
           xReport.GetGlobalSettings().ResourceImage(ReportControlOffice2007Images(xReport, mb.glColumnTheme));
           paint.ColumnStyle = xColumnTheme;
           if (xColumnTheme == 4) {
             paint.SelectedRowBackColor =
                 GridColor(ThemesSelectedRowBackColor(), codejock::kReportSelectedRowBackColor);
             paint.HighlightBackColor = GridColor(ThemesHighlightBackColor(), codejock::kReportHighlightBackColor);
             paint.HighlightForeColor = GridColor(ThemesHighlightForeColor(), codejock::kReportHighlightForeColor);
           } else {
             // The colours stay on the grid from one call to the next, so leaving style 4 has to
             // put the defaults back.
             paint.SelectedRowBackColor = codejock::kReportSelectedRowBackColor;
             paint.HighlightBackColor = codejock::kReportHighlightBackColor;
             paint.HighlightForeColor = codejock::kReportHighlightForeColor;
           }
           // Comes before Redraw so that the new captions and colours appear together.
           UpdateColumnCaptions(xReport, mb.glColumnTheme);
           xReport.Redraw();
         });
}

void UpdateMBThemes(const std::string& sSource, std::int32_t lPopupID) {
  const MenuBuilderState& mb = MB();
  std::int32_t xColumnTheme = 0;
  forms::Font MBFont;
  const auto args = [&] { return Values{sSource, lPopupID}; };
  const auto vars = [&] {
    return Values{mb.glColumnTheme, mb.glScrollBarTheme, xColumnTheme, mb.glFontName, mb.glFontSize};
  };
  constexpr std::string_view kSignature = "mThemes.UpdateMBThemes(sSource,lPopupID)";
  constexpr std::string_view kVarNames = "glColumnTheme,glScrollBarTheme,xColumnTheme,glFontName,glFontSize";
  const auto fontVars = [&] {
    return Values{mb.glColumnTheme, mb.glScrollBarTheme, xColumnTheme, mb.glFontName,
                  mb.glFontSize,    MBFont.Name,         MBFont.Size};
  };
  constexpr std::string_view kFontVarNames =
      "glColumnTheme,glScrollBarTheme,xColumnTheme,glFontName,glFontSize,MBFont.Name,MBFont.Size";
  PassOn({kSignature, args, kVarNames, vars}, [&] {
    // A closed Menu Builder reads the choices afresh when it opens.
    if (!frmReport::Exists() || !frmReport::Instance().IsLoaded()) return;
    // Receives the choice of the group whose popup was used. It is compared with the popup's
    // entries at the end, so 0 would leave them all unchecked.
    std::int32_t lActionID = 0;
    // Has to come before WindowFont, which takes the "current" face and size from the font built
    // here. The handle is 0 because it only serves the error record.
    UpdateOfficeFont(0);
    MBFont = WindowFont();
    // Done for every popup id, since this setting is shared by the suite controls and depends on
    // the scroll-bar choice alone.
    codejock::SuiteControlsGlobalSettings().ResourceImage(SuiteControlsOffice2007Images(mb.glScrollBarTheme));
    // Called without a test because the function checks the popup id itself, as the docking one
    // does further down; the column, scroll-bar and font groups are tested here.
    ConfigureCommandBarsVisualStyles(lPopupID, lActionID, MBFont, sSource);

    frmReport& form = frmReport::Instance();
    frmEditor& editor = frmEditor::Instance();
    frmClipboard& clipboard = frmClipboard::Instance();
    if (lPopupID == ID_OPTIONS_COLUMN || lPopupID == -1) {
      if (lPopupID == ID_OPTIONS_COLUMN) lActionID = mb.glColumnTheme;
      // The choice id becomes a style number once, and the three grids then get the same one.
      xColumnTheme = ColumnStyleOf(mb.glColumnTheme);
      ConfigureReportVisualStyles(form.Report, xColumnTheme);
      ConfigureReportVisualStyles(editor.Editor, xColumnTheme);
      ConfigureReportVisualStyles(clipboard.Clipboard, xColumnTheme);
    }
    ConfigureDockingPaneVisualStyles(lPopupID, lActionID, MBFont);
    if (lPopupID == ID_OPTIONS_SCROLLBAR || lPopupID == -1) {
      if (lPopupID == ID_OPTIONS_SCROLLBAR) lActionID = mb.glScrollBarTheme;
      ConfigureScrollBarVisualStyles(form.ScrollBarVert, mb.glScrollBarTheme);
      ConfigureScrollBarVisualStyles(editor.ScrollBarVert, mb.glScrollBarTheme);
      ConfigureScrollBarVisualStyles(clipboard.ScrollBarVert, mb.glScrollBarTheme);
    }
    if (lPopupID == ID_OPTIONS_FONT || lPopupID == ID_FONT_SIZE || lPopupID == -1) {
      // Both font popups run the whole block but mark different choices: popup 1103 with
      // glFontSize 1107 checks the entry for 10 points, while popup 1102 checks the face.
      if (lPopupID == ID_OPTIONS_FONT) lActionID = mb.glFontName;
      if (lPopupID == ID_FONT_SIZE) lActionID = mb.glFontSize;
      codejock::CommandBars& bars = form.CommandBars;
      // The window's own font takes the face only.
      form.FontName(MBFont.Name);
      // With -1 the command-bar step has already set this font and built the status bar. The
      // repeat is needed for the font popups, for which that step returns at once.
      FontStep(kSignature, args, kFontVarNames, fontVars, [&] { bars.Options().Font = MBFont; });
      FontStep(kSignature, args, kFontVarNames, fontVars, [&] { bars.GetStatusBar().Font(MBFont); });
      FontStep(kSignature, args, kFontVarNames, fontVars, [&] { bars.ToolTipContext().Font = MBFont; });
      bars.PaintManager().RefreshMetrics();
      bars.RecalcLayout();
      CBar::CreateStatusBar(bars.GetStatusBar(), form.ProgressBar.hWnd(), mReport::GetIdleText(), true);
      // Each assignment below is a step of its own, so a grid that refuses the caption font still
      // gets its text font, and the next grid still gets its turn.
      for (codejock::ReportControl* grid : {&form.Report, &editor.Editor, &clipboard.Clipboard}) {
        FontStep(kSignature, args, kFontVarNames, fontVars, [&] {
          grid->ToolTipContext().FontName = MBFont.Name;
          grid->ToolTipContext().FontSize = MBFont.Size;
        });
        FontStep(kSignature, args, kFontVarNames, fontVars, [&] { grid->PaintManager().TextFont = MBFont; });
        FontStep(kSignature, args, kFontVarNames, fontVars, [&] { grid->PaintManager().CaptionFont = MBFont; });
        grid->Redraw();
      }
      // Replaces the face-only setting of the docking step. It is not wrapped in FontStep, so a
      // failure here ends the update before the check marks are moved.
      form.DockingPaneManager.PanelPaintManager().Font = MBFont;
      form.DockingPaneManager.RecalcLayout();
    }

    // The check marks of the popup the user acted in: the entry of the
    // group's choice is checked, the others are not; the highlight entry of
    // the docking popup keeps its own.
    codejock::CommandBars& bars = form.CommandBars;
    // The popup is looked up by the same id that selected the group, so lActionID holds that
    // group's choice by now.
    const codejock::CommandBarActionPtr popup = bars.Action(lPopupID);
    if (!popup || !popup->Visible() || !bars.HasPopup(lPopupID)) return;
    for (const std::int32_t lId : bars.PopupControls(lPopupID)) {
      if (lId == kHighlightCaption) continue;
      // With popup 1045 and choice 1176, entry 1176 is checked and 1175 is cleared. An id without
      // an action is passed over.
      if (const codejock::CommandBarActionPtr entry = bars.Action(lId)) entry->Checked(lId == lActionID);
    }
  });
}

void UpdateCATheme() {
  MenuBuilderState& mb = MB();
  // The look, the column style and the font are kept outside the body so that the error lambdas
  // show how far the update got.
  CommandBarLook look;
  std::int32_t xColumnTheme = 0;
  forms::Font CAFont;
  constexpr std::string_view kSignature = "mThemes.UpdateCATheme";
  const auto vars = [&] {
    return Values{look.bFlatToolBar, look.xCommandBarTheme, mb.glCommandBarTheme,
                  xColumnTheme,      mb.glColumnTheme,      mb.glScrollBarTheme};
  };
  const auto fontVars = [&] {
    return Values{look.bFlatTheme,  look.bFlatToolBar,   look.xCommandBarTheme, mb.glCommandBarTheme, xColumnTheme,
                  mb.glColumnTheme, mb.glScrollBarTheme, CAFont.Name,           CAFont.Size};
  };
  constexpr std::string_view kFontVarNames =
      "bFlatTheme,bFlatToolBar,xCommandBarTheme,glCommandBarTheme,xColumnTheme,glColumnTheme,glScrollBarTheme,"
      "CAFont.Name,CAFont.Size";
  PassOn(
      {kSignature,
       {},
       "bFlatToolBar,xCommandBarTheme,glCommandBarTheme,xColumnTheme,glColumnTheme,glScrollBarTheme",
       vars},
      [&] {
        // Exists is asked first, so that Instance is not called for a window that is not there.
        if (!frmCatActions::Exists() || !frmCatActions::Instance().IsLoaded()) return;
        frmCatActions::Form& form = frmCatActions::Instance();
        UpdateOfficeFont(0);
        // An open Menu Builder's choices are the ones on its screen, picks
        // the user has not saved yet among them (its closing stores them):
        // the window takes them as they stand and leaves them alone.
        // Otherwise the stored choices, all but the docking one.
        if (!MB().gbReportLoaded) {
          // These values go into the same MB() fields the Menu Builder uses, because the lookup
          // functions and ConfigureReportVisualStyles read their choices from there.
          mb.glCommandBarTheme =
              vb::CLng(mSettings::GetXMLSetting(kSection, "ThemeCommandBar", ID_COMMANDBAR_CURRENT_OUTLOOK));
          mb.glColumnTheme = vb::CLng(mSettings::GetXMLSetting(kSection, "ThemeColumn", ID_COLUMN_CURRENT_OUTLOOK));
          mb.glScrollBarTheme =
              vb::CLng(mSettings::GetXMLSetting(kSection, "ThemeScrollBar", ID_SCROLLBAR_CURRENT_OUTLOOK));
          mb.glFontName = vb::CLng(mSettings::GetXMLSetting(kSection, "ThemeFontName", ID_FONT_CURRENT_OUTLOOK));
          mb.glFontSize = vb::CLng(mSettings::GetXMLSetting(kSection, "ThemeFontSize", ID_FONT_CURRENT_OUTLOOK_SIZE));
        }
        // Comes after the choices are settled, since glScrollBarTheme may just have been read
        // again.
        codejock::SuiteControlsGlobalSettings().ResourceImage(SuiteControlsOffice2007Images(mb.glScrollBarTheme));
        look = CommandBarLookOf(mb.glCommandBarTheme);
        codejock::CommandBars& bars = form.CommandBars;
        // Shares the bars' look with the Menu Builder; the grippers and docking of this window's
        // own two bars follow separately.
        ApplyBarsLook(bars, look, mb.glCommandBarTheme);
        if (look.xCommandBarTheme >= 5) {
          const bool bFlat = look.bFlatTheme;
          // Bars 2 and 3 are fetched without a count test, so both must have been added to the
          // window before this runs.
          codejock::CommandBar& standard = bars.Bar(kStandardBar);
          standard.ShowGripper = !bFlat;
          standard.EnableDocking = 15;
          codejock::CommandBar& filter = bars.Bar(kFilterBar);
          filter.ShowGripper = !bFlat;
          filter.EnableDocking = 79;
        }
        xColumnTheme = ColumnStyleOf(mb.glColumnTheme);
        // Also sets the style file, colours and caption case, all from glColumnTheme, so the grid
        // matches those of the Menu Builder.
        ConfigureReportVisualStyles(form.CatActions, xColumnTheme);
        ConfigureScrollBarVisualStyles(form.ScrollBarVert, mb.glScrollBarTheme);
        // Needs both the Office font built above and the final glFontName and glFontSize, so it
        // cannot move up before the settings are read.
        CAFont = WindowFont();
        form.FontName(CAFont.Name);
        FontStep(kSignature, {}, kFontVarNames, fontVars, [&] { bars.Options().Font = CAFont; });
        FontStep(kSignature, {}, kFontVarNames, fontVars, [&] { bars.GetStatusBar().Font(CAFont); });
        FontStep(kSignature, {}, kFontVarNames, fontVars, [&] { bars.ToolTipContext().Font = CAFont; });
        // Face and size share one step, so if the face is refused the size is not tried.
        FontStep(kSignature, {}, kFontVarNames, fontVars, [&] {
          form.CatActions.ToolTipContext().FontName = CAFont.Name;
          form.CatActions.ToolTipContext().FontSize = CAFont.Size;
        });
        FontStep(kSignature, {}, kFontVarNames, fontVars, [&] { form.CatActions.PaintManager().TextFont = CAFont; });
        FontStep(kSignature, {}, kFontVarNames, fontVars, [&] { form.CatActions.PaintManager().CaptionFont = CAFont; });
        // Drawn once more after the fonts, because the redraw inside ConfigureReportVisualStyles
        // came before them.
        form.CatActions.Redraw();
      });
}

}  // namespace qy::mThemes
