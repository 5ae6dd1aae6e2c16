#include "core/TraceLogs.h"

#include <string>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "core/mFiles.h"
#include "core/mSettings.h"

namespace qy::HuntERR31 {

void CleanUpDebugLogs() {
  Globals& g = G();
  TopLevel(
      {"dsrAddIn.CleanUpDebugLogs", {}, "gbDiagnostics", [&] { return Values{g.gbDiagnostics}; }, ERR_SAVE_ONLY}, [&] {
        g.gbDiagnostics = mSettings::GetXMLSettingFlag("Errors", "Diagnostics", false);
        const auto current = g.gsAppFolder / "DebugCurrent.log";
        const auto previous = g.gsAppFolder / "DebugPrevious.log";
        if (mFiles::FileExists(current)) {
          if (g.gbDiagnostics) {
            mFiles::CopyFile(current, previous, true);
          } else if (mFiles::FileExists(previous)) {
            mFiles::DeleteFile(previous);
          }
          mFiles::DeleteFile(current);
        }
        std::string& startText = g.startTimes[0];
        if (g.gbDiagnostics) {
          HuntERR31::DebugLog(startText.size() >= 2 ? startText.substr(0, startText.size() - 2) : std::string(), false);
        }
        startText = "  App: " + vb::TimeStamp(vb::Now());
      });
}

}  // namespace qy::HuntERR31
