// The installer step of the update check: the download with its progress,
// the size test, the publisher signature, the shutdown prompt, the start of
// the Windows Installer and the closing of Outlook's windows.
#include "settings_ui/frmUpdatesInstall.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/HuntERR31.h"
#include "core/Installation.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "core/mActions.h"
#include "core/mFiles.h"
#include "core/mSharedWindows.h"
#include "core/mTools.h"
#include "core/qyRegistry.h"
#include "platform/Machine.h"
#include "platform/Processes.h"
#include "platform/System.h"
#include "platform/crypto/PackageSignature.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Inspector.h"
#include "platform/win/Windows.h"
#include "settings_ui/frmUD.h"
#include "settings_ui/frmUpdates.h"
#include "settings_ui/mUpdates.h"
#include "settings_ui/qyDownload.h"

namespace qy::frmUpdatesInstall {
namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kPromptForSave = 2;  // olPromptForSave
constexpr std::int32_t kOkCancelInformation = 65;
constexpr std::int32_t kAnswerOK = 1;

struct InstallState {
  std::int32_t mlSize = 0;
};

InstallState& State() {
  return P().State<InstallState>();
}

void UnloadWhenLoaded() {
  if (frmUpdates::Loaded()) frmUpdates::Unload();
}

std::int32_t ExplorerCount() {
  return G().golApp ? G().golApp->Explorers()->Count() : 0;
}

void CloseAllInspectors() {
  PassOn({"frmUpdates.CloseAllInspectors"}, [&] {
    if (!G().golApp) return;
    const outlook::InspectorsPtr olInspectors = G().golApp->Inspectors();
    for (std::int32_t lIndex = olInspectors->Count(); lIndex >= 1; --lIndex) {
      olInspectors->Item(lIndex)->Close(kPromptForSave);
    }
  });
}

void CloseAllExplorers() {
  PassOn({"frmUpdates.CloseAllExplorers"}, [&] {
    if (!G().golApp) return;
    const outlook::ExplorersPtr olExplorers = G().golApp->Explorers();
    for (std::int32_t lIndex = olExplorers->Count(); lIndex >= 1; --lIndex) olExplorers->Item(lIndex)->Close();
  });
}

// The package of the received file is the publisher's, unchanged; otherwise
// the reason is logged and the download counts as failed.
void CheckSignature(const std::string& sPackage) {
  const platform::crypto::SignatureCheck check = platform::crypto::VerifySignedPackage(sPackage, PublisherKey());
  if (check.valid) return;
  HuntERR31::CheckContinue(false, ERR_SAVE_ONLY, "The installer package was refused: " + check.reason,
                           "frmUpdates.FileDownload_DownloadComplete", "gsDownloadFile", Values{sPackage});
  Raise(ERR_GENERAL, "The download failed.");
}

// The Windows Installer on the package: a program by its full path with an
// argument vector; nothing goes through a shell or a command line. A start
// that fails is logged with its reason and shows nothing.
void StartInstaller(const std::string& sPackage) {
  const fs::path windows = mShared::WindowsFolder();
  const fs::path msiexec = windows.empty() ? fs::path() : windows / "System32" / "msiexec.exe";
  std::uint32_t lError = platform::ERROR_FILE_NOT_FOUND;
  bool bStarted = false;
  if (!msiexec.empty()) {
    platform::Processes& processes = P().machine().processes();
    platform::ProcessInformation info;
    bStarted = processes.CreateProcess(msiexec, {msiexec.string(), "/i", fs::absolute(sPackage).string()}, {}, info);
    if (bStarted) {
      processes.CloseHandle(info.hProcess);
    } else {
      lError = P().machine().system().GetLastError();
    }
  }
  HuntERR31::CheckContinue(bStarted, ERR_SAVE_ONLY, "The Windows Installer could not be started.",
                           "frmUpdates.FileDownload_DownloadComplete", "sProgram,lError",
                           Values{msiexec.string(), static_cast<std::int64_t>(lError)});
}

}  // namespace

std::string PublisherKey() {
  qyRegistry reg;
  reg.ClassKey(platform::HKEY_LOCAL_MACHINE);
  reg.SectionKey(std::string(installation::kMakerKey) + "\\" + std::string(installation::kProductTitle));
  reg.ValueKey(kPublisherKeyValue);
  reg.Default(std::string());
  return vb::CStr(reg.RegValue());
}

std::string MegabytesText(double dMegabytes) {
  const std::string& sDecimal = P().machine().system().Regional().decimalSeparator;
  const std::string sGroup = sDecimal == "," ? "." : ",";
  const double dRounded = std::round(std::fabs(dMegabytes) * 100.0);
  const auto lCents = static_cast<long long>(dRounded);
  std::string sWhole = std::to_string(lCents / 100);
  for (std::size_t i = sWhole.size(); i > 3; i -= 3) sWhole.insert(i - 3, sGroup);
  const long long lFraction = lCents % 100;
  return (dMegabytes < 0 && lCents > 0 ? "-" : "") + sWhole + sDecimal + (lFraction < 10 ? "0" : "") +
         std::to_string(lFraction);
}

void StartInstallerDownload(qyDownload& download, const std::string& sURL, std::int32_t lSize,
                            const fs::path& sInstallerFileName) {
  PassOn({"frmUpdates.StartInstallerDownload",
          {},
          "sURL,mlSize",
          [&] {
            return Values{sURL, lSize};
          }},
         [&] {
           mUpdates::UpdateGlobals& u = mUpdates::U();
           G().gbAutomaticUpdateCheck = false;
           u.gbUpdateFileRead = false;
           u.glDownloadType = 1;
           u.gsDownloadFile = sInstallerFileName.string();
           State().mlSize = lSize;
           download.url(sURL);
           download.Mode(512);
           download.Installer(true);
           frmUDProgress& progress = frmUDProgress::Instance();
           const auto keep = progress.shared_from_this();
           progress.Load();
           if (!progress.Loaded()) return;
           progress.ProgressBar.Value(0);
           progress.lblVersion.Caption("Version: " + frmUpdates::NewVersion());
           progress.Show(forms::vbModal);
         });
}

void FileDownload_DownloadProgress(std::int64_t CurDownloadedBytes) {
  std::int32_t lPercent = 0;
  Handled(
      {"frmUpdates.FileDownload_DownloadProgress(CurDownloadedBytes)",
       [&] { return Values{static_cast<double>(CurDownloadedBytes)}; }, "lPercent", [&] { return Values{lPercent}; }},
      [&] {
        const std::int32_t mlSize = State().mlSize;
        if (mUpdates::U().glDownloadType == 1 && frmUD::ProgressLoaded()) {
          if (mlSize > 0) lPercent = vb::CLng(static_cast<double>(CurDownloadedBytes) / mlSize * 100.0);
          if (mlSize == 0 || lPercent > 100) lPercent = 100;
          frmUDProgress& progress = frmUDProgress::Instance();
          progress.ProgressBar.Value(lPercent);
          progress.lblStatus.Caption("Status:  Downloading " + MegabytesText(CurDownloadedBytes / 1024.0 / 1000.0) +
                                     " Mb / " + MegabytesText(mlSize / 1024.0 / 1000.0) + " Mb");
          progress.Caption("Downloading " + std::to_string(lPercent) + "%");
        }
        P().machine().windows().DoEvents();
      },
      {.end = mUpdates::HandleUpdateError});
}

void InstallerArrived() {
  mUpdates::UpdateGlobals& u = mUpdates::U();
  Globals& g = G();
  std::int32_t lAnswer = 0;
  PassOn({"frmUpdates.InstallNewVersion",
          {},
          "gsDownloadFile,lAnswer",
          [&] {
            return Values{u.gsDownloadFile, lAnswer};
          }},
         [&] {
           const std::int32_t mlSize = State().mlSize;
           const bool bProgressShown = frmUD::ProgressLoaded();
           const double dBar = bProgressShown ? frmUDProgress::Instance().ProgressBar.Value() : 0;
           if (dBar > 0 && mFiles::GetFileSize(u.gsDownloadFile) < mlSize) {
             u.gbUpdateFileRead = false;
             u.gsUpdateMessage =
                 "Sorry, but the downloaded file size was less than the expected file size.\r\nIf the problem "
                 "repeats, then please select the Send Email button below.";
             u.gsMailToLink =
                 mUpdates::MailToLink(mActions::SupportAddress(),
                                      "Download File Size Error in " + g.gsAppTitle + " " + mUpdates::AppVersionText(),
                                      "The downloaded file size was less than the expected minimum file size.");
             frmUDFalse& box = frmUDFalse::Instance();
             const auto keep = box.shared_from_this();
             box.Load();
             box.Caption("Download File Size Error");
             box.cmdSchedule.Caption(frmUDFalse::kSendEmail);
             frmUD::ShowModal(box);
             UnloadWhenLoaded();
             return;
           }
           CheckSignature(u.gsDownloadFile);
           if (bProgressShown) frmUDProgress::Instance().ProgressBar.Value(100);
           lAnswer = mTools::DialogBox("Outlook will now shutdown so that " + g.gsAppTitle + " can be re-installed.",
                                       kOkCancelInformation, "Shutting Down Outlook");
           if (lAnswer != kAnswerOK) {
             UnloadWhenLoaded();
             return;
           }
           if (frmUD::ProgressLoaded()) frmUDProgress::Instance().Hide();
           if (ExplorerCount() > 0) CloseAllInspectors();
           StartInstaller(u.gsDownloadFile);
           if (ExplorerCount() == 0) {
             CloseAllInspectors();
           } else {
             CloseAllExplorers();
           }
           UnloadWhenLoaded();
         });
}

}  // namespace qy::frmUpdatesInstall
