/*
 * Unpacks resources carried by the add-in to disk and reads the font another window uses. The two
 * jobs share no state, and they treat failure differently. Unpacking lets each failure travel on
 * to its caller, so a return means the file exists. The font query answers False or True itself
 * and releases its device context on failure paths as well.
 */
#include "core/mTools.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/mFiles.h"
#include "platform/Ansi.h"
#include "platform/Machine.h"
#include "platform/win/Windows.h"
#include "resources/Resources.h"

namespace qy::mTools {

// Walks in steps of two, so only aligned pairs count: 41 00 00 00 42 00 becomes 41 00 42 00. The
// zeros at offsets 1 and 2 belong to different units; dropping single zero bytes would destroy the
// high half of ordinary Latin characters.
std::string WithoutNulCodeUnits(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    if (bytes[i] == '\0' && bytes[i + 1] == '\0') continue;
    out += bytes[i];
    out += bytes[i + 1];
  }
  // With an odd size, such as 5, the loop stops at i = 4 and this keeps that last byte.
  if (i < bytes.size()) out += bytes[i];
  return out;
}

void LoadDataIntoFile(const std::string& DataName, const std::filesystem::path& FileName, bool bTextFile) {
  PassOn({"mTools.LoadDataIntoFile(DataName,FileName,bTextFile)",
          [&] {
            return Values{DataName, FileName.string(), bTextFile};
          }},
         [&] {
           // An existing file is kept whatever it holds, so a caller wanting fresh content must
           // remove it first, as EnsureDialogProgram does.
           if (mFiles::FileExists(FileName)) return;

           const std::optional<std::string_view> data = resources::Find(DataName);
           // Must come before data is dereferenced below.
           HuntERR31::Check(data.has_value(), ERR_GENERAL,
                            "The add-in's resource '%1' could not be found, so the following file could not be "
                            "written...||%2",
                            {DataName, FileName.string()});
           const std::string content = bTextFile ? WithoutNulCodeUnits(*data) : std::string(*data);

           const std::filesystem::path folder = FileName.parent_path();
           // A bare file name has an empty parent and skips this test. A missing folder is an
           // error; it is not created here.
           if (!folder.empty() && !mFiles::FolderExists(folder)) Raise(VBERR_PATH_NOT_FOUND, "Path not found");
           // Written whole or not at all: a cut-off file would stand in for
           // the resource from now on.
           if (const std::error_code ec = P().machine().files().Write(FileName, content))
             throw std::filesystem::filesystem_error("The file could not be written", FileName, ec);
         });
}

// The handles live outside the body so that the error record and the closing step can still read
// them after a failure. The output arguments may already have changed when the answer is False.
bool GetWindowFont(platform::HWND hWnd, std::string& sFontName, float& sngFontSize, const std::string& sSource) {
  bool bResult = false;
  platform::HFONT hFont = 0;
  platform::HDC hdc = 0;
  std::int32_t hObject = 0;
  platform::LRESULT lResult = 0;
  platform::Windows& w = P().machine().windows();
  const platform::HWND hWndDesktop = w.GetDesktopWindow();
  return Handled({"mTools.GetWindowFont(hWnd,sFontName,sngFontSize,sSource)",
                  [&] {
                    return Values{static_cast<std::int32_t>(hWnd), sFontName, sngFontSize, sSource};
                  },
                  "hFont,hdc,hObject,lResult",
                  [&] {
                    return Values{static_cast<std::int32_t>(hFont), static_cast<std::int32_t>(hdc), hObject,
                                  static_cast<std::int32_t>(lResult)};
                  }},
                 [&] {
                   HuntERR31::Check(hWnd != 0, ERR_SAVE_ONLY, "The font window handle is 0");
                   hdc = w.GetDC(hWndDesktop);
                   HuntERR31::Check(hdc != 0, ERR_SAVE_ONLY, "GetDC Returned 0");
                   platform::LRESULT lFont = 0;
                   // lResult tells whether the window answered in time; the font handle itself
                   // arrives in lFont.
                   lResult = w.SendMessageTimeout(hWnd, platform::WM_GETFONT, 0, 0, platform::SMTO_BLOCK, 1000, &lFont);
                   hFont = static_cast<platform::HFONT>(lFont);
                   if (lResult == 0 || hFont == 0)
                     Raise(ERR_CANCEL, "The font handle returned 0 or the SendMessage timed out");
                   // The ANSI logical-font record, read into a buffer of 61 bytes.
                   unsigned char buffer[61] = {};
                   hObject = w.GetObject(hFont, static_cast<int>(sizeof buffer), buffer);
                   HuntERR31::Check(hObject != 0, ERR_SAVE_ONLY, "GetObject Returned 0");
                   platform::LOGFONTA lf;
                   std::memcpy(&lf, buffer, sizeof lf);
                   // The bound matters when the name fills the whole array and leaves no room for
                   // a terminating zero.
                   const std::size_t faceLength = ::strnlen(lf.lfFaceName, platform::LF_FACESIZE);
                   sFontName = platform::ansi::ToUtf8(std::string_view(lf.lfFaceName, faceLength));
                   // Pixels to points: a height of -12 at 96 pixels per inch gives 12 * 72 / 96 =
                   // 9. Negative heights are normal in a logical font, hence fabs.
                   sngFontSize = std::fabs(static_cast<float>(lf.lfHeight) * 72.0f /
                                           static_cast<float>(w.GetDeviceCaps(hdc, platform::LOGPIXELSY)));
                   HuntERR31::Check(!sFontName.empty(), ERR_SAVE_ONLY, "The font name returned nothing.");
                   // Set before the release, so a failing ReleaseDC is logged but the font already
                   // read still counts.
                   bResult = true;
                   const int lReleased = w.ReleaseDC(hWndDesktop, hdc);
                   // Cleared before the check, otherwise the closing step would release the same
                   // context twice.
                   hdc = 0;
                   HuntERR31::Check(lReleased != 0, ERR_SAVE_ONLY, "ReleaseDC Returned 0");
                   return bResult;
                 },
                 // A time-out stays ERR_CANCEL (silent); everything else is only logged.
                 {.cleanUp =
                      [](Failure& failure) {
                        if (failure.error.number != ERR_CANCEL) failure.error.number = ERR_SAVE_ONLY;
                      },
                  .after =
                      [&] {
                        if (hdc != 0) IgnoreErrors([&] { w.ReleaseDC(hWndDesktop, hdc); });
                        return bResult;
                      }});
}

}  // namespace qy::mTools
