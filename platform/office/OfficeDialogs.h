// Two of Office's own modal dialogs that the user opens from a main window
// and that can change what an add-in shows:
//   the Customize dialog of the command bars (Office 2003 and 2007): a window
//     of class "bosa_sdm_Mso96" captioned "Customize", whose dialog item 36 is
//     the "RichEdit20W" box that describes the selected command; the user
//     leaves it with Close (or the close box, Escape);
//   the application's options dialog (Office 2010 and later): a window of
//     class "NUIDialog" captioned "<application> Options" whose first child
//     is the "NetUIHWND" window that draws every option. Its "Office Theme"
//     list (2010: Blue, Silver, Black; 2013: White, Light Gray, Dark Gray)
//     shows the theme in HKCU\Software\Microsoft\Office\<v>.0\Common,
//     value "Theme" (2010) or "UI Theme" (2013 and later), REG_DWORD
//     (2010: 1 Blue, 2 Silver, 3 Black; 2013: 0 White, 1 Light Gray,
//     2 Dark Gray); OK stores a theme the user changed there, Cancel keeps
//     the one in force.
// Both are modal to the owner's top-level window and are answered by the
// scripted user (forms::User): press "Close" / "OK" / "Cancel",
// choose "Office Theme" "Silver".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/Types.h"

namespace qy::platform {
class Machine;
}

namespace qy::office {

void ShowCustomizeDialog(platform::Machine& machine, platform::HWND owner);

// The options dialog of the application (caption appName + " Options") of
// Office version officeVersion (14 and later).
void ShowOptionsDialog(platform::Machine& machine, platform::HWND owner, std::int32_t officeVersion,
                       const std::string& appName);

// The Office theme codes and names of the version's options dialog.
struct OfficeTheme {
  std::uint32_t code;
  const char* name;
};
std::vector<OfficeTheme> OfficeThemes(std::int32_t officeVersion);

}  // namespace qy::office
