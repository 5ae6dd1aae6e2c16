#include "settings_ui/frmUpdates.h"

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "core/HuntERR31.h"
#include "core/Installation.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "core/mDateTime.h"
#include "core/mFiles.h"
#include "core/mSettings.h"
#include "core/qyINI.h"
#include "core/qyTimer.h"
#include "platform/Events.h"
#include "settings_ui/frmUD.h"
#include "settings_ui/frmUpdatesInstall.h"
#include "settings_ui/frmUpdatesStatus.h"
#include "settings_ui/frmUpdatesWindow.h"
#include "settings_ui/mUpdates.h"
#include "settings_ui/qyDownload.h"

namespace qy::frmUpdates {
namespace {

// The files the check writes into the add-in's folder; only these are
// deleted when a check starts and ends.
constexpr std::array<std::string_view, 6> kCheckFiles = {"Updates.ini",        "ErrorGeneral.ini", "ErrorSaveOnly.ini",
                                                         "ErrorCatDialog.ini", "ErrorCat.ini",     "Restart.ini"};

struct FormTimer {
  std::shared_ptr<qyTimer> timer;
  platform::Connection tick;

  void Arm(std::int32_t interval, void (*handler)()) {
    if (!timer) {
      timer = qyTimer::Create();
      tick = timer->Timer.Connect(handler);
    }
    timer->Enabled(false);
    timer->Interval(interval);
    timer->Enabled(true);
  }
  void Off() {
    if (timer) timer->Enabled(false);
  }
  void Release() {
    Off();
    tick.Disconnect();
    timer.reset();
  }
};

struct UpdatesFormState {
  bool loaded = false;
  platform::HWND owner = 0;
  std::string msNewVersion;
  std::int32_t mlSize = 0;
  bool mbUnload = false;
  bool mbStartDownload = false;
  StatusReports status;  // the status reports the update file asks for
  std::filesystem::path msUpdatesFileName, msInstallerFileName;
  std::optional<qyINI> moUpdateINI;
  std::shared_ptr<qyDownload> fileDownload;
  platform::Connection downloadComplete, downloadFailed, downloadProgress;
  FormTimer ActionTimer, BeginDownloadTimer, DownloadTimer;
};

UpdatesFormState& State() {
  return P().State<UpdatesFormState>();
}

void UnloadWhenLoaded() {
  if (State().loaded) Unload();
}

void DeleteCheckFiles() {
  for (std::string_view name : kCheckFiles) {
    const std::filesystem::path path = G().gsAppFolder / name;
    IgnoreErrors([&] {
      if (mFiles::FileExists(path)) mFiles::DeleteFile(path);
    });
  }
  HuntERR31::ClearPending();
}

// An address the update file names for the check to fetch: empty stays
// empty; one on the maker's hosts is taken as the URL parser writes it; one
// outside them is refused (logged) and counts as empty.
std::string CheckedAddress(const std::string& sKey, const std::string& sURL) {
  if (sURL.empty()) return sURL;
  if (const std::optional<std::string> allowed = mUpdates::AllowedAddress(sURL)) return *allowed;
  HuntERR31::CheckContinue(false, ERR_SAVE_ONLY, "The update file names an address outside the maker's hosts.",
                           "frmUpdates.UpdateNewVersion", "sKey,sURL", Values{sKey, sURL});
  return {};
}

std::string ReadURL(const std::string& sKey) {
  return mUpdates::CleanURL(State().moUpdateINI->ReadINI(sKey, ""));
}

bool ReadFlag(const std::string& sKey, bool bDefault) {
  return vb::CBool(std::string_view(State().moUpdateINI->ReadINI(sKey, vb::BoolText(bDefault))));
}

std::int32_t ReadNumber(const std::string& sKey, const std::string& sDefault) {
  return vb::CLng(std::string_view(State().moUpdateINI->ReadINI(sKey, sDefault)));
}

void BeginDownloadTimer_Timer();

// What the status reports ask of the form: a status file's download (60 s
// later, as every automatic download) and the end of the check.
StatusHost StatusHostOfForm() {
  StatusHost host;
  host.download = [](const std::string& sURL, const std::filesystem::path& sFileName) {
    UpdatesFormState& st = State();
    mUpdates::UpdateGlobals& u = mUpdates::U();
    u.glDownloadType = 2;
    u.gsDownloadFile = sFileName.string();
    st.fileDownload->url(sURL);
    st.fileDownload->Mode(16);
    st.fileDownload->Installer(false);
    st.BeginDownloadTimer.Arm(60000, BeginDownloadTimer_Timer);
  };
  host.unload = UnloadWhenLoaded;
  host.hWndOwner = State().owner;
  return host;
}

// The check ends: a requested check at once; an automatic one after its
// status reports.
void ShutDown() {
  frmUpdates::ShutDown(State().status, StatusHostOfForm());
}

void UpdateNewVersion() {
  UpdatesFormState& s = State();
  mUpdates::UpdateGlobals& u = mUpdates::U();
  Globals& g = G();
  std::string sURL;
  PassOn({"frmUpdates.UpdateNewVersion",
          {},
          "sURL,msNewVersion",
          [&] {
            return Values{sURL, s.msNewVersion};
          }},
         [&] {
           const std::string sDate = s.moUpdateINI->ReadINI("Date", "");
           u.gbUpdateFileRead = false;
           HuntERR31::Check(!sDate.empty(), ERR_GENERAL,
                            "The INI file was not found, therefore the download did not succeed.");
           u.gbUpdateFileRead = true;

           sURL = CheckedAddress("Update URL", ReadURL("Update URL"));
           if (!sURL.empty()) mSettings::SaveXMLSetting("Settings", "UpdateURL", sURL);

           const std::string sEmail = s.moUpdateINI->ReadINI("Email", g.gsEmailAddress);
           if (!sEmail.empty() && sEmail != g.gsEmailAddress) {
             g.gsEmailAddress = makerhosts::CheckedSupportAddress(sEmail, "the update file's Email");
           }
           mSettings::SaveXMLSetting("Settings", "EmailAddress", g.gsEmailAddress);

           s.status.mbCheckErrors = ReadFlag("CheckErrors", false);
           g.gbReportCatStats = ReadFlag("ReportCatStats", true);
           mSettings::SaveXMLSetting("Errors", "ReportCatStats", vb::BoolText(g.gbReportCatStats));
           if (s.status.mbCheckErrors) {
             s.status.mlCheckErrorsFrequency = ReadNumber("CheckErrorsFrequency", "14");
             s.status.msErrorGeneralURL = CheckedAddress("ErrorGeneral URL", ReadURL("ErrorGeneral URL"));
             s.status.msErrorSaveOnlyURL = CheckedAddress("ErrorSaveOnly URL", ReadURL("ErrorSaveOnly URL"));
             s.status.msErrorCatDialogURL = CheckedAddress("ErrorCatDialog URL", ReadURL("ErrorCatDialog URL"));
             s.status.msErrorCatURL = CheckedAddress("ErrorCat URL", ReadURL("ErrorCat URL"));
           }
           s.status.mbCheckRestarts = ReadFlag("CheckRestart", false);
           if (s.status.mbCheckRestarts) s.status.msRestartURL = CheckedAddress("Restart URL", ReadURL("Restart URL"));
           s.status.mbCheckOLVersion = ReadFlag("CheckOLVersion", false);
           if (s.status.mbCheckOLVersion)
             s.status.mbCheckOLVersion = mSettings::GetXMLSettingFlag("Settings", "CheckOLVersion", true);

           bool bCheckUpdate = true;
           if (g.gbAutomaticUpdateCheck) {
             const std::int32_t lFrequency =
                 vb::CLng(std::string_view(mSettings::GetXMLSettingText("Settings", "UpdateFrequency", "7")));
             const OleDate LastCheckDate =
                 mDateTime::DateFromStr(mSettings::GetXMLSettingText("Settings", "UpdateLastCheck", "01/01/2000"));
             const double days = u.gdTodayUTC.DatePart().value - LastCheckDate.DatePart().value;
             bCheckUpdate = lFrequency != 0 && days >= lFrequency;
           }
           if (!bCheckUpdate) {
             ShutDown();
             return;
           }
           mSettings::SaveXMLSetting("Settings", "UpdateLastCheck", mDateTime::StrFromDate(u.gdTodayUTC));

           bool bUpgrade = false;
           sURL.clear();
           if (ReadFlag("CheckNewerThan", false)) {
             const std::string sNewerThan = s.moUpdateINI->ReadINI("NewerThan", "");
             if (mUpdates::IsAtLeastVersion(g.gsAppVersion, sNewerThan)) {
               s.msNewVersion = s.moUpdateINI->ReadINI("NewerThan Download", "");
               if (mUpdates::IsNewerVersion(s.msNewVersion, g.gsAppVersion)) {
                 bUpgrade = true;
                 s.mlSize = ReadNumber("NewerThan Size", "");
                 sURL = CheckedAddress("NewerThan Download URL", ReadURL("NewerThan Download URL"));
               }
             }
           }
           if (!bUpgrade) {
             s.msNewVersion = s.moUpdateINI->ReadINI("Version", "");
             if (mUpdates::IsNewerVersion(s.msNewVersion, g.gsAppVersion)) {
               bUpgrade = true;
               s.mlSize = ReadNumber("Size", "");
               sURL = CheckedAddress("Download URL", ReadURL("Download URL"));
             }
           }
           if (!bUpgrade) {
             s.msNewVersion = s.moUpdateINI->ReadINI("SubVersion", "");
             if (mUpdates::IsNewerSubVersion(s.msNewVersion, g.gsAppVersion)) {
               bUpgrade = true;
               s.mlSize = ReadNumber("SubVersion Size", "");
               sURL = CheckedAddress("SubVersion Download URL", ReadURL("SubVersion Download URL"));
             }
           }
           if (bUpgrade && !sURL.empty()) {
             u.gsUpdateMessage = "No";
             frmUD::ShowModal(frmUDTrue::Instance());
             if (u.gsUpdateMessage == "Yes" && s.loaded && s.fileDownload) {
               frmUpdatesInstall::StartInstallerDownload(*s.fileDownload, sURL, s.mlSize, s.msInstallerFileName);
             } else {
               ShutDown();
             }
             return;
           }
           if (g.gbAutomaticUpdateCheck) {
             ShutDown();
             return;
           }
           u.gsUpdateMessage = "You currently have the latest version of " + g.gsAppTitle + "." + "\r\n" +
                               "There are no newer versions to download.";
           frmUD::ShowModal(frmUDFalse::Instance());
           UnloadWhenLoaded();
         });
}

void FileDownload_DownloadComplete(const std::string& sFileName) {
  UpdatesFormState& s = State();
  mUpdates::UpdateGlobals& u = mUpdates::U();
  Handled({"frmUpdates.FileDownload_DownloadComplete(sFileName)", [&] { return Values{sFileName}; }},
          [&] {
            if (frmUD::ConnectLoaded()) frmUDConnect::Instance().Unload();
            s.DownloadTimer.Off();
            if (G().gbDockDragStarted && G().gbAutomaticUpdateCheck) {
              UnloadWhenLoaded();
              return;
            }
            if (sFileName != u.gsDownloadFile) {
              HuntERR31::CheckContinue(false, ERR_SAVE_ONLY, "The filename did not match the download filename",
                                       "frmUpdates.FileDownload_DownloadComplete",
                                       "sFileName,glDownloadType, gsDownloadFile",
                                       Values{sFileName, u.glDownloadType, u.gsDownloadFile});
              Raise(ERR_GENERAL, "The filename did not match the download filename");
            }
            if (u.glDownloadType == 2) {
              StatusFileArrived(s.status, StatusHostOfForm());
              return;
            }
            u.gbUpdateFileRead = true;
            if (u.glDownloadType == 0) {
              UpdateNewVersion();
            } else {
              frmUpdatesInstall::InstallerArrived();
            }
          },
          {.end = mUpdates::HandleUpdateError});
}

void FileDownload_DownloadFailed(const std::string& sFileName) {
  Handled({"frmUpdates.FileDownload_DownloadStateChange(sFileName)", [&] { return Values{sFileName}; }},
          [&] {
            // Why the transport failed (an untrusted certificate, a refused
            // address) goes into the log when the user asked for the check;
            // the failure itself is the check's outcome, and an automatic
            // check that cannot reach its server ends in silence. An answer
            // past the bound of its file is logged in either check.
            const qyDownload* control = State().fileDownload.get();
            if (control && !control->LastFailure().empty() &&
                (!G().gbAutomaticUpdateCheck || control->LastFailureTooLarge())) {
              HuntERR31::CheckContinue(false, ERR_SAVE_ONLY, "The download failed: " + control->LastFailure(),
                                       "frmUpdates.FileDownload_DownloadFailed", "sFileName", Values{sFileName});
            }
            HuntERR31::Check(false, ERR_GENERAL, "The download failed.");
          },
          {.end = mUpdates::HandleUpdateError});
}

void BeginDownloadTimer_Timer() {
  UpdatesFormState& s = State();
  Handled({"frmUpdates.BeginDownloadTimer_Timer"},
          [&] {
            s.BeginDownloadTimer.Off();
            if (G().gbDockDragStarted && G().gbAutomaticUpdateCheck) {
              UnloadWhenLoaded();
              return;
            }
            s.DownloadTimer.Arm(18000, [] {
              UpdatesFormState& st = State();
              Handled({"frmUpdates.DownloadTimer_Timer"},
                      [&] {
                        st.DownloadTimer.Off();
                        if (G().gbDockDragStarted && G().gbAutomaticUpdateCheck) {
                          UnloadWhenLoaded();
                          return;
                        }
                        if (st.fileDownload->CancelDownload()) UnloadWhenLoaded();
                      },
                      {.end = mUpdates::HandleUpdateError});
            });
            s.fileDownload->BeginDownload(mUpdates::U().gsDownloadFile);
          },
          {.end = mUpdates::HandleUpdateError});
}

void ActionTimer_Timer() {
  UpdatesFormState& s = State();
  Handled({"frmUpdates.ActionTimer_Timer"},
          [&] {
            s.ActionTimer.Off();
            if (s.mbUnload) {
              UnloadWhenLoaded();
              return;
            }
            if (s.mbStartDownload) StartDownload();
          },
          {.end = mUpdates::HandleUpdateError});
}

}  // namespace

bool Loaded() {
  return State().loaded;
}

void hWndOwner(platform::HWND hWnd) {
  State().owner = hWnd;
}

platform::HWND hWndOwner() {
  return State().owner;
}

std::string NewVersion() {
  return State().msNewVersion;
}

qyDownload* FileDownload() {
  return State().fileDownload.get();
}

void Load() {
  UpdatesFormState& s = State();
  if (s.loaded) return;
  HuntERR31::Trace("frmUpdates.Form_Load");
  Handled({"frmUpdates.Form_Load"},
          [&] {
            s.ActionTimer.Off();
            s.DownloadTimer.Off();
            s.BeginDownloadTimer.Off();
            mUpdates::U().gbUpdateErrorHandled = false;
            s.loaded = true;
            s.mbUnload = true;
            s.status = {};
            s.mbStartDownload = false;
            s.fileDownload = std::make_shared<qyDownload>();
            s.downloadComplete = s.fileDownload->DownloadComplete.Connect(FileDownload_DownloadComplete);
            s.downloadFailed = s.fileDownload->DownloadFailed.Connect(FileDownload_DownloadFailed);
            s.downloadProgress =
                s.fileDownload->DownloadProgress.Connect(frmUpdatesInstall::FileDownload_DownloadProgress);
            DeleteCheckFiles();
            const std::filesystem::path& folder = G().gsAppFolder;
            s.msUpdatesFileName = folder / "Updates.ini";
            s.status.msErrorGeneralFileName = folder / "ErrorGeneral.ini";
            s.status.msErrorSaveOnlyFileName = folder / "ErrorSaveOnly.ini";
            s.status.msErrorCatDialogFileName = folder / "ErrorCatDialog.ini";
            s.status.msErrorCatFileName = folder / "ErrorCat.ini";
            s.status.msRestartFileName = folder / "Restart.ini";
            s.msInstallerFileName = folder / "Quillory.msi";
            s.owner = PlaceWindow(s.owner);
            if (G().gbAutomaticUpdateCheck && mUpdates::U().gdTodayUTC.value == 0) {
              mUpdates::U().gdTodayUTC = mDateTime::UTC(vb::Now());
            }
            s.mbStartDownload = true;
            s.mbUnload = false;
            s.ActionTimer.Arm(G().gbAutomaticUpdateCheck ? 60000 : 100, ActionTimer_Timer);
          },
          {.end = [] {
            UpdatesFormState& st = State();
            st.mbUnload = true;
            st.ActionTimer.Arm(100, ActionTimer_Timer);
          }});
}

void StartDownload() {
  UpdatesFormState& s = State();
  mUpdates::UpdateGlobals& u = mUpdates::U();
  std::string sUpateURL;
  PassOn({"frmUpdates.StartDownload", {}, "sUpateURL", [&] { return Values{sUpateURL}; }}, [&] {
    sUpateURL = mSettings::GetXMLSettingText("Settings", "UpdateURL", std::string(installation::kUpdateURL));
    // A check without an address, or with one outside the maker's hosts,
    // ends at once, with its reason in the log. The address checked is the
    // one fetched, after the Outlook version went into it.
    std::optional<std::string> allowed;
    if (!sUpateURL.empty()) {
      sUpateURL = mUpdates::UpdateFileAddress(sUpateURL, G().glOutlookVersion);
      allowed = mUpdates::AllowedAddress(sUpateURL);
    }
    const char* sRefusal = sUpateURL.empty() ? "There is no update address."
                           : !allowed        ? "The update address is not on one of the maker's hosts."
                                             : nullptr;
    if (sRefusal) {
      HuntERR31::CheckContinue(false, ERR_SAVE_ONLY, sRefusal, "frmUpdates.StartDownload", "sUpateURL",
                               Values{sUpateURL});
      Raise(ERR_GENERAL, sRefusal);
    }
    sUpateURL = *allowed;
    s.moUpdateINI.emplace();
    s.moUpdateINI->FileName(s.msUpdatesFileName);
    s.moUpdateINI->Section("Update");
    u.gbUpdateFileRead = false;
    u.gbUpdateErrorHandled = false;
    u.glDownloadType = 0;
    u.gsDownloadFile = s.msUpdatesFileName.string();
    s.fileDownload->url(sUpateURL);
    s.fileDownload->Mode(16);
    s.fileDownload->Installer(false);
    if (G().gbAutomaticUpdateCheck) {
      s.BeginDownloadTimer.Arm(60000, BeginDownloadTimer_Timer);
      return;
    }
    // The connection window starts the download a second after it opens.
    if (frmUD::ConnectLoaded()) frmUDConnect::Instance().Unload();
    frmUD::ShowModal(frmUDConnect::Instance());
  });
}

std::int32_t ActionTimerInterval() {
  const UpdatesFormState& s = State();
  return s.ActionTimer.timer && s.ActionTimer.timer->Enabled() ? s.ActionTimer.timer->Interval() : 0;
}

void Unload() {
  UpdatesFormState& s = State();
  s.loaded = false;
  HuntERR31::Trace("frmUpdates.Form_Unload");
  IgnoreErrors([&] {
    if (s.fileDownload) s.fileDownload->CancelDownload();
  });
  DeleteCheckFiles();
  IgnoreErrors(frmUD::UnloadAll);
  CloseWindow();
  s.BeginDownloadTimer.Release();
  s.DownloadTimer.Release();
  s.ActionTimer.Release();
  s.moUpdateINI.reset();
  s.downloadComplete.Disconnect();
  s.downloadFailed.Disconnect();
  s.downloadProgress.Disconnect();
  // (The control may be raising the event whose handler unloads the form:
  // it touches nothing of its own after raising one.)
  s.fileDownload.reset();
  HuntERR31::ClearPending();
  s.owner = 0;
}

}  // namespace qy::frmUpdates
