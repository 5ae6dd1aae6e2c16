// HostCommands' look at the update check: whether it runs, what it fetches
// next, and the pending error kinds its status reports go out for.
#include <filesystem>
#include <string>
#include <vector>

#include "addin/HostCommands.h"
#include "core/Process.h"
#include "core/mSettings.h"
#include "core/mShared.h"
#include "settings_ui/frmUpdates.h"
#include "settings_ui/mUpdates.h"

namespace qy::HostCommands {

bool RunUpdateStatus(const std::vector<std::string>& words, std::string& answer) {
  if (words.empty() || words[0] != "update-check") return false;
  std::string text;
  if (frmUpdates::Loaded()) {
    text += std::string("update check: running, ") + (G().gbAutomaticUpdateCheck ? "automatic" : "requested") + "\n";
    const mUpdates::UpdateGlobals& u = mUpdates::U();
    const char* kinds[] = {"the update file", "the installer", "a status file"};
    const std::string kind = u.glDownloadType >= 0 && u.glDownloadType <= 2 ? kinds[u.glDownloadType] : "?";
    if (!u.gsDownloadFile.empty()) {
      text += "download: " + kind + ", " + std::filesystem::path(u.gsDownloadFile).filename().string() + "\n";
    } else {
      text += "download: none yet\n";
    }
  } else {
    text += "update check: not running\n";
  }
  text += "pending errors:";
  for (const char* marker : {"ErrorGeneralTime", "ErrorSaveOnlyTime", "ErrorCatDialogTime", "ErrorCatTime"}) {
    text += std::string(" ") + marker + "=" + mSettings::GetXMLSettingText("Errors", marker, "0");
  }
  text += "\nstartup count: " + mShared::GetRegSetting("Settings", "StartupCount", "1").Text();
  answer = text;
  return true;
}

}  // namespace qy::HostCommands
