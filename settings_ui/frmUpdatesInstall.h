// The update form's installer step: after the user accepted the offered
// version, the installer package is downloaded into the add-in's folder
// while the progress window shows how far it got, its size is compared
// with the update file's, its publisher signature is checked, the user is
// asked to let Outlook shut down, Outlook's item and main windows are
// closed and the Windows Installer is started on the package.
//
// The package must carry the publisher's signature (an appended block,
// platform/crypto/PackageSignature.h) made with the private key that
// belongs to the publisher key of the installation: the registry value
// HKEY_LOCAL_MACHINE\Software\Tarnwick\Quillory\PublisherKey (PEM), which
// the add-in's setup writes. A package that is unsigned, signed with
// another key or changed after signing is never started: the check ends
// with the failed-download message and the reason goes to the error log.
//
// The installer is started as a program, never through the shell or a
// command line: %SystemRoot%\System32\msiexec.exe with the argument vector
// {msiexec, "/i", <the package's full path>}.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace qy {
class qyDownload;
}

namespace qy::frmUpdatesInstall {

// Where the setup keeps the publisher key.
inline constexpr const char* kPublisherKeyValue = "PublisherKey";

// The download of the installer from sURL into sInstallerFileName, with the
// expected size lSize; shows the progress window modally (it starts the
// download). Failures pass to the caller.
void StartInstallerDownload(qyDownload& download, const std::string& sURL, std::int32_t lSize,
                            const std::filesystem::path& sInstallerFileName);
// The download control's progress event while the installer downloads.
void FileDownload_DownloadProgress(std::int64_t CurDownloadedBytes);
// The installer arrived (gsDownloadFile): the size test, the signature, the
// shutdown prompt, the installer's start and the closing of Outlook's
// windows. Failures pass to the caller.
void InstallerArrived();
// The publisher key of the installation (empty when none is installed).
std::string PublisherKey();
// "##,##0.00" of a number in the user's number format.
std::string MegabytesText(double dMegabytes);

}  // namespace qy::frmUpdatesInstall
