// frmUpdates: the hidden update form; while it is loaded exactly one update
// check runs. It fetches the update file (Updates<version>.ini) from the
// maker's server, keeps the settings the file carries, decides whether a
// newer version is offered, and ends by unloading itself.
//
// The automatic check of a run waits 60 s after the load (ActionTimer) and
// another 60 s before its download (BeginDownloadTimer); its watchdog
// (DownloadTimer) drops a download still running after 18 s. A requested
// check starts 100 ms after the load and shows the connection bar, which
// starts the download a second later. A newer version is offered in a modal
// dialog (settings_ui/frmUD.h); when the user accepts, the installer is
// downloaded, checked and started (settings_ui/frmUpdatesInstall.h).
//
// The update file may only move the check within the maker's hosts
// (mUpdates::AllowedHosts): a next update address, installer or status
// address elsewhere, or a support address outside their mail domains, is
// refused with a logged record and the value in force stays.
#pragma once
#include <cstdint>
#include <string>

#include "platform/win/Types.h"

namespace qy {
class qyDownload;
}

namespace qy::frmUpdates {

// The form is loaded and a check is running (reading this loads nothing).
bool Loaded();
// The window on which its dialog windows are centred (0: the foreground
// monitor).
void hWndOwner(platform::HWND hWnd);
platform::HWND hWndOwner();
// The version being compared, at the end the version offered.
std::string NewVersion();
// Loads the form without showing it: the check starts. Loading a loaded form
// does nothing.
void Load();
// Starts the download of the update file (the ActionTimer's step).
void StartDownload();
// The interval of the running check's action timer (0 when none is armed).
std::int32_t ActionTimerInterval();
// The form's download control (while the form is loaded).
qyDownload* FileDownload();
// Unloads the form: the download is cancelled, the files the check wrote
// are deleted, its timers stop.
void Unload();

}  // namespace qy::frmUpdates
