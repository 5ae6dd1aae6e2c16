/*
 * Works out a numeric code for the Office theme in force and keeps one shared font that suits it.
 * CurrentOfficeTheme only computes the code, except for version 11, where it also sets
 * glOfficeTheme. UpdateOfficeFont reads glOfficeTheme, so the code has to be stored before the
 * font is first built. The font then stays in ThemesState until ReleaseOfficeFont; a later theme
 * change reaches it only through a release and a new build.
 */
#include "settings_ui/layouts/mThemes.h"

#include <limits>
#include <string>

#include "core/ErrorWindows.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "core/mShared.h"

namespace qy::mThemes {
namespace {

struct ThemesState {
  std::shared_ptr<StdFont> gOfficeFont;
};

}  // namespace

std::int32_t CurrentOfficeTheme() {
  std::int32_t lCurrentOfficeTheme = 0;
  return PassOn({"mThemes.CurrentOfficeTheme", {}, "lCurrentOfficeTheme", [&] { return Values{lCurrentOfficeTheme}; }},
                [&]() -> std::int32_t {
                  Globals& g = G();
                  const std::int32_t lVersion = g.glOutlookVersion;
                  if (lVersion == 11) {
                    g.glOfficeTheme = 0;
                    return 0;
                  }
                  const std::string sKey = "Software\\Microsoft\\Office\\" + std::to_string(lVersion) + ".0\\Common";
                  const std::string sValue = lVersion < 15 ? "Theme" : "UI Theme";
                  const Variant vTheme = mShared::ReadRegistry(platform::HKEY_CURRENT_USER, sKey, sValue, 11, true);
                  lCurrentOfficeTheme = vb::CLng(vTheme);
                  // Added up in 64 bits so that a huge registry value is caught by the range check
                  // and does not wrap. A stored 1 gives 1 on version 12, 5 on version 14 and 9 on
                  // version 15.
                  std::int64_t lTheme = lCurrentOfficeTheme;
                  if (lVersion == 14) {
                    lTheme += 4;
                  } else if (lVersion > 14) {
                    lTheme += 8;
                  }
                  if (lTheme > std::numeric_limits<std::int32_t>::max()) Raise(VBERR_OVERFLOW, "Overflow");
                  lCurrentOfficeTheme = static_cast<std::int32_t>(lTheme);
                  return lCurrentOfficeTheme;
                });
}

void UpdateOfficeFont(platform::HWND hWndExplorer) {
  PassOn({"mThemes.UpdateOfficeFont(hWndExplorer)",
          [&] { return Values{vb::Hex(static_cast<std::int32_t>(hWndExplorer))}; }},
         [&] {
           std::shared_ptr<StdFont>& gOfficeFont = P().State<ThemesState>().gOfficeFont;
           if (gOfficeFont) return;
           gOfficeFont = std::make_shared<StdFont>();
           if (G().glOfficeTheme == 0) {
             const forms::Font windowsFont = errorwindows::WindowsFont();
             gOfficeFont->Name = windowsFont.Name;
             gOfficeFont->Size = static_cast<float>(windowsFont.Size);
           } else {
             gOfficeFont->Name = "Segoe UI";
             gOfficeFont->Size = 8;
           }
         });
}

// Returned by reference to the stored pointer itself, so assigning to the result replaces the
// shared font.
std::shared_ptr<StdFont>& OfficeFont() {
  return P().State<ThemesState>().gOfficeFont;
}

void ReleaseOfficeFont() {
  P().State<ThemesState>().gOfficeFont.reset();
}

}  // namespace qy::mThemes
