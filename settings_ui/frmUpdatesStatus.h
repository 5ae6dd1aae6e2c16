// The status reports of the update check (frmUpdates): after an automatic
// check has read the update file, a chain of small steps reports an unclean
// restart of Outlook and the kinds of errors pending since the last report,
// offers or sends the error log, and advises an Outlook update when Outlook
// 2003 or 2007 is older than a given build; then the form unloads.
//
// A report is only the fetch of a file from an address the update file
// names (on the maker's hosts: addresses elsewhere count as empty); nothing
// is added to the address and the file's content is never read. Each fetch
// starts 60 s after the step before, through the form's automatic download.
//
// A report whose address is empty is skipped and the chain goes on. The
// marker of a pending error kind (section "Errors") is set back to "0" only
// once its report went out (the file arrived), and only when it still holds
// the time it held when the report started; a report that fails leaves it
// pending for the next check.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/win/Types.h"

namespace qy::frmUpdates {

// What the update file asked of the chain, and where the reports go; part
// of the form's state, empty at each load.
struct StatusReports {
  bool mbCheckRestarts = false;
  bool mbCheckErrors = false;
  bool mbCheckOLVersion = false;
  std::int32_t mlCheckErrorsFrequency = 0;
  std::string msErrorGeneralURL, msErrorSaveOnlyURL, msErrorCatDialogURL, msErrorCatURL, msRestartURL;
  std::filesystem::path msErrorGeneralFileName, msErrorSaveOnlyFileName, msErrorCatDialogFileName, msErrorCatFileName,
      msRestartFileName;
  // The report under way: its marker (empty for the restart report) and the
  // value the marker held when it started.
  std::string msReportMarker, msReportMarkerValue;
  // The markers reported in this check: each kind goes out once a check.
  std::vector<std::string> reported;
};

// What the chain asks of the form.
struct StatusHost {
  // Arms the automatic download of one status file (glDownloadType 2, 60 s
  // later, under the watchdog).
  std::function<void(const std::string& sURL, const std::filesystem::path& sFileName)> download;
  // Unloads the form when it is loaded: the check ends.
  std::function<void()> unload;
  // The window the prompts are centred on.
  platform::HWND hWndOwner = 0;
};

// The check's end after the update file: a requested check unloads at once;
// an automatic one runs the first due step (restart report, error reports,
// Outlook build check) or unloads. A failure goes to the check's end handler.
void ShutDown(StatusReports& r, const StatusHost& host);
// A status file arrived: its marker is reset, then the error step follows
// while error reports are due, else the check ends. Failures pass on.
void StatusFileArrived(StatusReports& r, const StatusHost& host);

// Outlook's version text is older than the minimum build (both texts
// compared component by component, as the check does).
bool OutlookBuildIsOlder(const std::string& sOutlookExtendedVersion, const std::string& sOutlookUpdateVersion);

}  // namespace qy::frmUpdates
