// frmUpdates' chain of status reports and checks after the update file:
// the restart report, the pending error reports, the error log's offer or
// sending, and the advice to update an old Outlook build.
#include "settings_ui/frmUpdatesStatus.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "core/HuntERR31.h"
#include "core/MainWindows.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "core/frmMessage.h"
#include "core/mActions.h"
#include "core/mDateTime.h"
#include "core/mFiles.h"
#include "core/mSettings.h"
#include "core/mShared.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/Explorer.h"
#include "settings_ui/mUpdates.h"

namespace qy::frmUpdates {
namespace {

// Outlook's own command that opens the Microsoft update web page.
constexpr std::int32_t kOutlookUpdateCommand = 9340;

// The pending error kinds in the order they are reported: the marker of
// section "Errors", the address and the local file of its report.
struct ErrorKind {
  // Also the key in section "Errors" and the entry kept in reported, so the same text links the
  // stored value, this row and the once-per-check guard.
  const char* marker;
  // Pointers to members rather than values: the table stays constant while addresses and files
  // come from whichever StatusReports object CheckErrorLog is given.
  std::string StatusReports::*url;
  std::filesystem::path StatusReports::*file;
};
// Row order is priority. CheckErrorLog takes the first row that is due, so with ErrorSaveOnlyTime
// and ErrorCatTime both pending the former is fetched first and the latter on the pass after its
// arrival.
constexpr ErrorKind kErrorKinds[] = {
    {"ErrorGeneralTime", &StatusReports::msErrorGeneralURL, &StatusReports::msErrorGeneralFileName},
    {"ErrorSaveOnlyTime", &StatusReports::msErrorSaveOnlyURL, &StatusReports::msErrorSaveOnlyFileName},
    {"ErrorCatDialogTime", &StatusReports::msErrorCatDialogURL, &StatusReports::msErrorCatDialogFileName},
    {"ErrorCatTime", &StatusReports::msErrorCatURL, &StatusReports::msErrorCatFileName},
};

// Calendar-day boundaries from a date kept as "mm/dd/yyyy" to the check's
// today.
double DaysSince(const std::string& sSection, const std::string& sKey) {
  // A date not stored yet falls back to 01/01/2000, thousands of days ago, so the 7-day tests
  // below pass on a first check. Both sides lose their time of day, so a stamp from yesterday
  // counts as 1 at any hour.
  const OleDate date = mDateTime::DateFromStr(mSettings::GetXMLSettingText(sSection, sKey, "01/01/2000"));
  return mUpdates::U().gdTodayUTC.DatePart().value - date.DatePart().value;
}

std::string TodayUTCText() {
  // The stamp is a UTC date because DaysSince subtracts it from gdTodayUTC; a local date could
  // shift the count by a day around midnight.
  return mDateTime::StrFromDate(mDateTime::UTC(vb::Now()));
}

// Both offers fill the same frmMessage instance and show it modeless, so a prompt from an earlier
// check may still be open. Callers ask here first, or they would overwrite its texts and type.
bool PromptShown() {
  return frmMessage::Exists() && frmMessage::Instance()->Loaded();
}

// Declared ahead because the chain is circular: CheckErrorLog calls DownLoadFile, which can call
// StatusFileArrived, which calls CheckErrorLog again.
void CheckErrorLog(StatusReports& r, const StatusHost& host);
void CheckOLVersion(const StatusHost& host);

// One status file: fetched 60 s later by the form. An empty address skips
// the report and the chain goes on as after an arrival.
void DownLoadFile(StatusReports& r, const StatusHost& host, const std::string& sURL,
                  const std::filesystem::path& sFileName) {
  if (sURL.empty()) {
    // Without this, StatusFileArrived would take the skipped fetch for a delivered report and
    // could reset a marker to "0".
    r.msReportMarker.clear();
    StatusFileArrived(r, host);
    return;
  }
  // The fetch is merely armed here. The chain pauses and resumes in StatusFileArrived, so callers
  // do nothing further after this call.
  host.download(sURL, sFileName);
}

void CheckRestarts(StatusReports& r, const StatusHost& host) {
  std::int32_t lStartupCount = 0;
  PassOn({"frmUpdates.CheckRestarts",
          {},
          "lStartupCount,mbCheckRestarts,mbCheckErrors",
          [&] {
            return Values{lStartupCount, r.mbCheckRestarts, r.mbCheckErrors};
          }},
         [&] {
           lStartupCount = vb::CLng(mShared::GetRegSetting("Settings", "StartupCount", "1"));
           // A count of 1 drops the restart report. A missing setting reads as "1" too, so it has
           // the same effect.
           if (lStartupCount == 1) r.mbCheckRestarts = false;
           if (r.mbCheckRestarts) {
             r.mbCheckRestarts = false;
             // An empty marker tells StatusFileArrived that this fetch has no entry in section
             // "Errors" to reset.
             r.msReportMarker.clear();
             DownLoadFile(r, host, r.msRestartURL, r.msRestartFileName);
           } else if (r.mbCheckErrors) {
             CheckErrorLog(r, host);
           } else {
             host.unload();
           }
         });
}

// The error log's offer (type 1 of the prompt window), shown without
// waiting; the window acts on the answer itself.
void OfferErrorLog(const StatusHost& host) {
  const std::shared_ptr<frmMessage> prompt = frmMessage::Instance();
  prompt->Title("Send Error Log");
  prompt->Message(G().gsAppTitle + " has detected an error file that is saved on\r\n" +
                  "your computer.  The information in this error file will help the\r\n" +
                  "Support Team at Tarnwick to improve Quillory.\r\n\r\n" +
                  "Selecting 'OK' will send this error file along with other supporting\r\n" +
                  "files to the Support Team so that the program can be improved.");
  prompt->RemindCaption("Accept this response for all future errors and do not ask again.");
  prompt->MsgStyle(1);
  prompt->hWndOwner(host.hWndOwner);
  prompt->Canceled(true);
  prompt->cmdOkDefault(true);
  prompt->MsgType(1);
  prompt->Show(forms::vbModeless);
}

// Starts at most one report per call. Each arrival leads back here through StatusFileArrived until
// no kind is due; then the error log is handled once and the chain moves to the Outlook build or
// ends.
void CheckErrorLog(StatusReports& r, const StatusHost& host) {
  std::string sMarker;
  PassOn({"frmUpdates.CheckErrorLog",
          {},
          "sMarker,mlCheckErrorsFrequency,mbCheckOLVersion",
          [&] {
            return Values{sMarker, r.mlCheckErrorsFrequency, r.mbCheckOLVersion};
          },
          ERR_SAVE_ONLY},
         [&] {
           for (const ErrorKind& kind : kErrorKinds) {
             sMarker = kind.marker;
             const std::string sValue = mSettings::GetXMLSettingText("Errors", sMarker, "0");
             if (sValue.empty() || sValue == "0") continue;
             // A marker can still be non-zero after its report arrived, when a newer error changed
             // its value meanwhile. Without this test the same kind would be fetched again on
             // every pass.
             if (std::find(r.reported.begin(), r.reported.end(), sMarker) != r.reported.end()) continue;
             // No address for this kind: its report is skipped and stays due.
             if ((r.*kind.url).empty()) continue;
             r.reported.push_back(sMarker);
             r.msReportMarker = sMarker;
             r.msReportMarkerValue = sValue;
             DownLoadFile(r, host, r.*kind.url, r.*kind.file);
             // Leaves mbCheckErrors set, which is what makes StatusFileArrived come back for the
             // next kind.
             return;
           }
           sMarker.clear();

           const Globals& g = G();
           if (mSettings::GetXMLSettingFlag("Settings", "CheckErrorLog", true) &&
               (mFiles::FileExists(g.gsErrorFileName) || mFiles::FileExists(g.gsAppFolder / "DebugRestart.log"))) {
             if (mSettings::GetXMLSettingFlag("Settings", "AutoSendEmail", false)) {
               // The update file's frequency governs automatic sending: with 3, a log sent 2 days
               // ago waits (2 >= 3 fails); with 0 even one sent today passes.
               if (DaysSince("Errors", "ErrorLogLastSent") >= r.mlCheckErrorsFrequency) {
                 mActions::SendEmail({}, false, "Auto Send Option");
               }
             } else if (DaysSince("Errors", "ErrorLogLastAsk") >= 7 && !PromptShown()) {
               OfferErrorLog(host);
               // Stored as soon as the modeless prompt is up, not when it is answered, so an
               // ignored prompt also stays away for 7 days.
               mSettings::SaveXMLSetting("Errors", "ErrorLogLastAsk", TodayUTCText());
             }
           }
           r.mbCheckErrors = false;
           if (r.mbCheckOLVersion) {
             CheckOLVersion(host);
             return;
           }
           host.unload();
         });
}

void CheckOLVersion(const StatusHost& host) {
  bool bUpdate = false;
  std::string sOutlookVersion, sOutlookUpdateVersion;
  const std::string sOutlookExtendedVersion = G().gsOutlookExtendedVersion;
  outlook::ExplorerPtr olExplorer;
  office::CommandBarControlPtr olControl;
  PassOn({"frmUpdates.CheckOLVersion",
          {},
          "bUpdate,sOutlookVersion,sOutlookExtendedVersion,sOutlookUpdateVersion",
          [&] {
            // Collecting the values for an error record also releases the Outlook objects, control
            // before explorer, as the normal path does at its end.
            olControl.reset();
            olExplorer.reset();
            return Values{bUpdate, sOutlookVersion, sOutlookExtendedVersion, sOutlookUpdateVersion};
          }},
         [&] {
           // Every version above 11 is measured against the 2007 build. A later Outlook whose text
           // starts with 14 is already newer at the first component, so no advice follows.
           if (G().glOutlookVersion <= 11) {
             sOutlookVersion = "2003";
             sOutlookUpdateVersion = "11.0.0.8000";
           } else {
             sOutlookVersion = "2007";
             sOutlookUpdateVersion = "12.0.0.6300";
           }
           bUpdate = OutlookBuildIsOlder(sOutlookExtendedVersion, sOutlookUpdateVersion);
           if (bUpdate) {
             mainwin::EnsureExplorer(olExplorer);
             if (olExplorer) olControl = olExplorer->CommandBars()->FindControl(std::nullopt, kOutlookUpdateCommand);
             // The control is only tested here, not executed: without Outlook's own update command
             // there is nothing to direct the user to, and the advice is left out.
             if (olControl && DaysSince("Settings", "OLVersionLastAsk") >= 7 && !PromptShown()) {
               const std::shared_ptr<frmMessage> prompt = frmMessage::Instance();
               prompt->Title("Update Microsoft Outlook");
               prompt->Message("Quillory has detected that there is a more recent version of\r\nMicrosoft Outlook " +
                               sOutlookVersion + " available.  We recommend that you install\r\n" +
                               "this free update to ensure compatibility with Quillory.\r\n\r\n" +
                               "Please select 'OK' to be directed to the Microsoft Update Website.");
               prompt->RemindCaption("Do not ask this again.");
               prompt->MsgStyle(0);
               prompt->hWndOwner(host.hWndOwner);
               prompt->Canceled(true);
               prompt->cmdOkDefault(true);
               prompt->MsgType(2);
               prompt->Show(forms::vbModeless);
               mSettings::SaveXMLSetting("Settings", "OLVersionLastAsk", TodayUTCText());
             }
           }
           olControl.reset();
           olExplorer.reset();
           host.unload();
         });
}

}  // namespace

// Components are compared as numbers, left to right, and the first difference decides. For
// 11.0.0.6353 against 11.0.0.8000 three passes find 11, 0 and 0 equal, then 6353 and 8000 remain
// and the answer is true. Equal versions answer false.
bool OutlookBuildIsOlder(const std::string& sOutlookExtendedVersion, const std::string& sOutlookUpdateVersion) {
  std::string sUpdate = sOutlookUpdateVersion, sOutlook = sOutlookExtendedVersion;
  std::int32_t lUpdateVal = 0, lOutlookVal = 0;
  // The text before the next "." as a whole number; the component and its
  // dot leave the text. False when there is no ".".
  const auto next = [](std::string& s, std::int32_t& value) {
    const std::size_t dot = s.find('.');
    if (dot == std::string::npos) return false;
    value = vb::CLng(vb::Val(s.substr(0, dot)));
    s.erase(0, dot + 1);
    return true;
  };
  for (int pass = 0; pass < 3; ++pass) {
    // Stops early when either text runs out of dots. An empty Outlook text stops the first pass
    // and then reads as 0, so it counts as older than 11.0.0.8000.
    if (!next(sUpdate, lUpdateVal) || !next(sOutlook, lOutlookVal)) break;
    if (lUpdateVal < lOutlookVal) return false;
    if (lUpdateVal > lOutlookVal) return true;
  }
  // What is left after the passes is the last component. A text that still contains a dot is not
  // read again and keeps the value of the component read last.
  if (sUpdate.find('.') == std::string::npos) lUpdateVal = vb::CLng(vb::Val(sUpdate));
  if (sOutlook.find('.') == std::string::npos) lOutlookVal = vb::CLng(vb::Val(sOutlook));
  return lUpdateVal > lOutlookVal;
}

void ShutDown(StatusReports& r, const StatusHost& host) {
  Handled({"frmUpdates.ShutDown"},
          [&] {
            // Only the first due step starts here; whatever follows is chosen by that step or by
            // StatusFileArrived.
            if (!G().gbAutomaticUpdateCheck) {
              host.unload();
            } else if (r.mbCheckRestarts) {
              CheckRestarts(r, host);
            } else if (r.mbCheckErrors) {
              CheckErrorLog(r, host);
            } else if (r.mbCheckOLVersion) {
              CheckOLVersion(host);
            } else {
              host.unload();
            }
          },
          {.end = mUpdates::HandleUpdateError});
}

void StatusFileArrived(StatusReports& r, const StatusHost& host) {
  if (!r.msReportMarker.empty()) {
    // A new error of the kind since the report started stays pending.
    if (mSettings::GetXMLSettingText("Errors", r.msReportMarker, "0") == r.msReportMarkerValue) {
      mSettings::SaveXMLSetting("Errors", r.msReportMarker, "0");
    }
    // Cleared whether or not the stored value was reset, so that the next arrival is not credited
    // to this kind.
    r.msReportMarker.clear();
    r.msReportMarkerValue.clear();
  }
  if (r.mbCheckErrors) {
    CheckErrorLog(r, host);
  } else {
    host.unload();
  }
}

}  // namespace qy::frmUpdates
