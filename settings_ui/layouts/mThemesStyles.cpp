// The theme manager's answers for a theme choice: style files, grid
// colours, column captions and scroll-bar looks.
#include <utf8proc.h>

#include <string>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "platform/codejock/ReportControl.h"
#include "platform/codejock/Themes.h"
#include "settings_ui/layouts/mThemes.h"

namespace qy::mThemes {

namespace {

// Turns a theme choice or the stored Office theme code into what the themed controls are given:
// style file paths, grid colours, caption case and scroll-bar looks. Fixed choices map straight to
// a file name, while the "current" ids go through glOfficeTheme; ThemeFile then joins the name to
// the themes folder, and the empty text stands for no file. The three colour functions read one
// shared table, chosen by the report library's system theme at the time of the call. The functions
// that take a control change it in place, including the one that returns the report's style file.
std::string ThemeFile(const char* sFileName) {
  // The file tables answer null for a code without a file, so null must be caught before the join;
  // an empty name would otherwise yield the folder's own path.
  if (!sFileName || !*sFileName) return {};
  return (G().gsThemesFolder / sFileName).string();
}

// The file of the command bars and the suite controls for "Current Office
// Theme", by the Office theme code.
const char* CurrentBarsFile(std::int32_t lOfficeTheme) {
  // Code 2 gives qySilver.dll, while codes 0, 1 and 11 have no case here and give null, which
  // ThemeFile turns into the empty text.
  switch (lOfficeTheme) {
    case 2:
      return "qySilver.dll";
    case 3:
      return "qyBlack.dll";
    case 4:
      return "qyAqua.dll";
    case 5:
      return "qyBlue2010.dll";
    // Code 15 is the 11 of a missing registry value plus the 4 added on Outlook 2010, so it shares
    // the file of code 6.
    case 6:
    case 15:
      return "qySilver2010.dll";
    case 7:
      return "qyBlack2010.dll";
    // In the same way 19 is 11 plus the 8 added from Outlook 2013 on.
    case 8:
    case 19:
      return "qyWhite2013.dll";
    case 9:
      return "qyLight2013.dll";
    case 10:
      return "qyDark2013.dll";
    default:
      return nullptr;
  }
}

// The file of the report grids and the calendar for "Current Office Theme".
const char* CurrentReportFile(std::int32_t lOfficeTheme) {
  // Codes 9 and 10 have light and dark files for the bars, but grids and calendar take the white
  // one. The other codes, null results included, come from the bars' table.
  switch (lOfficeTheme) {
    case 9:
    case 10:
      return "qyWhite2013.dll";
    default:
      return CurrentBarsFile(lOfficeTheme);
  }
}

// Red sits in the lowest byte: Rgb(230, 230, 223) is 230 + 58880 + 14614528 = 14673638. Parts must
// stay within 0 to 255, because a larger one would carry into the next colour.
constexpr std::int32_t Rgb(std::int32_t r, std::int32_t g, std::int32_t b) {
  return r + 256 * g + 65536 * b;
}

// Colours packed by Rgb are zero or more, which leaves -1 free to mean "use the grid's default".
struct GridColors {
  std::int32_t selectedRowBack;
  std::int32_t highlightBack;
  std::int32_t highlightFore;
};

GridColors CurrentGridColors() {
  switch (codejock::ReportSystemTheme()) {
    case codejock::xtpSystemThemeBlue:
      return {Rgb(230, 230, 223), Rgb(179, 200, 232), 0};
    case codejock::xtpSystemThemeOlive:
      return {Rgb(230, 230, 223), Rgb(196, 201, 183), 0};
    case codejock::xtpSystemThemeSilver:
      return {Rgb(229, 229, 230), Rgb(196, 197, 201), 0};
    case codejock::xtpSystemThemeDefault: {
      // The Outlook version counts only under the default scheme. Version 16 matches neither test
      // and takes the last line, which has the highlight of version 14 but a row colour of its
      // own.
      const std::int32_t lVersion = G().glOutlookVersion;
      if (lVersion == 14) return {Rgb(197, 206, 216), Rgb(167, 205, 240), 0};
      if (lVersion == 15) return {Rgb(232, 232, 232), Rgb(205, 230, 247), 0};
      return {Rgb(229, 229, 229), Rgb(167, 205, 240), 0};
    }
    default:
      return {-1, -1, -1};
  }
}

// Hyphens and apostrophes are not in this list, so in proper case "e-mail" becomes "E-mail" and
// not "E-Mail".
bool WordBreak(utf8proc_int32_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == 0;
}

// The text in upper case, or in proper case (the first letter of each word
// capital, the others small).
std::string ChangeCase(const std::string& sText, bool bUpper) {
  std::string out;
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(sText.data());
  utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(sText.size());
  // True at the start so that the first letter becomes a capital; after that the character just
  // read decides for the next one. "hELLO wORLD" comes out as "Hello World".
  bool bWordStart = true;
  while (left > 0) {
    utf8proc_int32_t c = 0;
    const utf8proc_ssize_t n = utf8proc_iterate(p, left, &c);
    if (n <= 0) {  // not UTF-8: the byte stays as it is
      out.push_back(static_cast<char>(*p));
      // Moving on by a single byte keeps the loop advancing on bad input and lets decoding resume
      // at the next valid character. bWordStart keeps its value.
      ++p;
      --left;
      continue;
    }
    p += n;
    left -= n;
    utf8proc_int32_t changed = c;
    if (bUpper || bWordStart) {
      changed = utf8proc_toupper(c);
    } else {
      changed = utf8proc_tolower(c);
    }
    bWordStart = WordBreak(c);
    // Four bytes are the longest UTF-8 sequence. The changed letter may need more or fewer bytes
    // than the original, which is why the result is built in a new string.
    utf8proc_uint8_t buffer[4];
    const utf8proc_ssize_t written = utf8proc_encode_char(changed, buffer);
    out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(written));
  }
  return out;
}

}  // namespace

// Unlike the bars' table, this one has a file for codes 1 and 11. It returns a bare file name, so
// the caller has to add the themes folder.
const char* OfficeDockFile(std::int32_t lOfficeTheme) {
  switch (lOfficeTheme) {
    case 1:
    case 11:
      return "qyBlueDock.dll";
    case 2:
      return "qySilverDock.dll";
    case 3:
      return "qyBlackDock.dll";
    case 4:
      return "qyAquaDock.dll";
    case 5:
      return "qyBlueDock2010.dll";
    case 6:
    case 15:
      return "qySilverDock2010.dll";
    case 7:
      return "qyBlackDock2010.dll";
    case 8:
    case 19:
      return "qyWhiteDock2013.dll";
    case 9:
      return "qyLightDock2013.dll";
    case 10:
      return "qyDarkDock2013.dll";
    default:
      return nullptr;
  }
}

std::string SuiteControlsOffice2007Images(std::int32_t lScrollBarTheme) {
  return PassOn({"mThemes.SuiteControlsOffice2007Images(lScrollBarTheme)", [&] { return Values{lScrollBarTheme}; }},
                [&]() -> std::string {
                  switch (lScrollBarTheme) {
                    case 1127:
                      return ThemeFile("qySilver.dll");
                    case 1178:
                      return ThemeFile("qyBlue2010.dll");
                    case 1192:
                      return ThemeFile("qyWhite2013.dll");
                    case ID_SCROLLBAR_CURRENT_OUTLOOK:
                      return ThemeFile(CurrentBarsFile(G().glOfficeTheme));
                    default:
                      return {};
                  }
                });
}

// Each theme menu has its own ids: qySilver.dll is 1114 here, 1116 for columns and 1127 for scroll
// bars. A choice from another menu would end in the default case and give the empty text.
std::string CommandBarsOffice2007Images(std::int32_t lCommandBarTheme) {
  return PassOn({"mThemes.CommandBarsOffice2007Images(lCommandBarTheme)", [&] { return Values{lCommandBarTheme}; }},
                [&]() -> std::string {
                  switch (lCommandBarTheme) {
                    case 1114:
                      return ThemeFile("qySilver.dll");
                    case 1115:
                      return ThemeFile("qyBlack.dll");
                    case 1160:
                      return ThemeFile("qyAqua.dll");
                    case 1172:
                      return ThemeFile("qyBlue2010.dll");
                    case 1173:
                      return ThemeFile("qySilver2010.dll");
                    case 1174:
                      return ThemeFile("qyBlack2010.dll");
                    case 1194:
                      return ThemeFile("qyWhite2013.dll");
                    case 1195:
                      return ThemeFile("qyLight2013.dll");
                    case 1196:
                      return ThemeFile("qyDark2013.dll");
                    case ID_COMMANDBAR_CURRENT_OUTLOOK:
                      return ThemeFile(CurrentBarsFile(G().glOfficeTheme));
                    default:
                      return {};
                  }
                });
}

std::string ReportControlOffice2007Images(codejock::ReportControl& xReport, std::int32_t lColumnTheme) {
  return PassOn({"mThemes.ReportControlOffice2007Images(xReport,lColumnTheme)",
                 [&] {
                   return Values{Variant::Object("ReportControl", true), lColumnTheme};
                 }},
                [&]() -> std::string {
                  codejock::ReportPaintManager& paint = xReport.PaintManager();
                  // Set before the choice is looked at, so they are on even when the result is the
                  // empty text.
                  paint.ThemedShadeColors = true;
                  paint.ThemedHeaderColors = true;
                  paint.ThemedGroupRowColors = true;
                  switch (lColumnTheme) {
                    case 1116:
                      return ThemeFile("qySilver.dll");
                    case 1117:
                      return ThemeFile("qyBlack.dll");
                    case 1161:
                      return ThemeFile("qyAqua.dll");
                    case 1175:
                      return ThemeFile("qyBlue2010.dll");
                    case 1176:
                      return ThemeFile("qySilver2010.dll");
                    case 1177:
                      return ThemeFile("qyBlack2010.dll");
                    case ID_COLUMN_OFFICE_2013:
                      return ThemeFile("qyWhite2013.dll");
                    case ID_COLUMN_CURRENT_OUTLOOK:
                      return ThemeFile(CurrentReportFile(G().glOfficeTheme));
                    default:
                      return {};
                  }
                });
}

std::string CalendarOffice2007Images() {
  return PassOn({"mThemes.CalendarOffice2007Images"},
                [&]() -> std::string { return ThemeFile(CurrentReportFile(G().glOfficeTheme)); });
}

std::int32_t ThemesSelectedRowBackColor() {
  return PassOn({"mThemes.ThemesSelectedRowBackColor"}, [&] { return CurrentGridColors().selectedRowBack; });
}

std::int32_t ThemesHighlightBackColor() {
  return PassOn({"mThemes.ThemesHighlightBackColor"}, [&] { return CurrentGridColors().highlightBack; });
}

// The result is 0 (black) or -1, so a caller must compare with -1 and not treat zero as "no
// colour".
std::int32_t ThemesHighlightForeColor() {
  return PassOn({"mThemes.ThemesHighlightForeColor"}, [&] { return CurrentGridColors().highlightFore; });
}

void UpdateColumnCaptions(codejock::ReportControl& xReport, std::int32_t lColumnTheme) {
  PassOn({"mThemes.UpdateColumnCaptions(xReport,lColumnTheme)",
          [&] {
            return Values{Variant::Object("ReportControl", true), lColumnTheme};
          }},
         [&] {
           const bool bUpper = lColumnTheme == ID_COLUMN_OFFICE_2013 ||
                               (lColumnTheme == ID_COLUMN_CURRENT_OUTLOOK && G().glOutlookVersion == 15);
           // The new case is worked out from the caption the column has now, not from a stored
           // original: "Due by" becomes "DUE BY" under 1193 and "Due By" under a later choice.
           for (const codejock::ReportColumnPtr& column : xReport.Columns().All())
             column->Caption(ChangeCase(column->Caption(), bUpper));
         });
}

void ConfigureScrollBarVisualStyles(codejock::ScrollBar& xScrollBar, std::int32_t lScrollBarTheme) {
  // Declared outside the body so that the lambda handed to PassOn can report the value reached.
  std::int32_t xScrollBarVisualStyle = 6;
  PassOn({"mThemes.ConfigureScrollBarVisualStyles(xScrollBar,lScrollBarTheme)",
          [&] {
            return Values{Variant::Object("ScrollBar", true), lScrollBarTheme};
          },
          "xScrollBarVisualStyle", [&] { return Values{xScrollBarVisualStyle}; }},
         [&] {
           const std::int32_t lVersion = G().glOutlookVersion;
           bool bWidth = false;
           switch (lScrollBarTheme) {
             case 1121:
             case 1128:
               xScrollBarVisualStyle = 0;
               break;
             case 1122:
               xScrollBarVisualStyle = 1;
               break;
             case 1123:
               xScrollBarVisualStyle = 2;
               break;
             case 1124:
               xScrollBarVisualStyle = 3;
               break;
             case 1125:
               xScrollBarVisualStyle = 4;
               break;
             case 1126:
               xScrollBarVisualStyle = 5;
               break;
             case ID_SCROLLBAR_CURRENT_OUTLOOK:
               // Outlook version 11 gets style 5 and the others style 6; version 15 also gets the
               // width that choice 1192 sets.
               xScrollBarVisualStyle = lVersion == 11 ? 5 : 6;
               bWidth = lVersion == 15;
               break;
             case 1192:
               xScrollBarVisualStyle = 6;
               bWidth = true;
               break;
             default:
               xScrollBarVisualStyle = 6;
               break;
           }
           if (bWidth) xScrollBar.Width(250);
           // Style 5 is not passed on as an appearance number: it means visual styles on with
           // appearance 0. The other values go through unchanged with visual styles off, so 1126
           // gives true and 0, and 1122 gives false and 1.
           if (xScrollBarVisualStyle == 5) {
             xScrollBar.UseVisualStyle(true);
             xScrollBar.Appearance(0);
           } else {
             xScrollBar.UseVisualStyle(false);
             xScrollBar.Appearance(xScrollBarVisualStyle);
           }
         });
}

}  // namespace qy::mThemes
