// qyDownload: fetches one file for the update check. It reads a URL
// asynchronously (the machine's HTTPS read: a small file into memory, the
// installer into a file of the read, streamed to the disk), writes the
// bytes to a local file and tells its host through three events, each raised from
// a one-shot timer of its own (100 ms after completion or failure, 500 ms
// after progress), so the host's handlers run on a fresh call from the
// message loop and may start or cancel the next download themselves.
//
// The server's certificate is checked against the trusted roots named by
// the setting Settings\UpdateTrustedRoots (a PEM file); without it no
// server is trusted and every read fails.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/qyTimer.h"
#include "platform/Events.h"

namespace qy::platform::net {
class UrlReader;
struct AsyncProperty;
}  // namespace qy::platform::net

namespace qy {

class qyDownload {
public:
  qyDownload();
  // Cancels a running read; no event follows.
  ~qyDownload();
  qyDownload(const qyDownload&) = delete;
  qyDownload& operator=(const qyDownload&) = delete;

  // The address to read; no other effect.
  void url(const std::string& sURL) { msURL = sURL; }
  // The read options: 16 the server's newest copy, 512 a kept copy
  // revalidated against the server; no other effect.
  void Mode(std::int32_t lMode) { mlMode = lMode; }
  // What the read is for, which sets its bounds: a small file (the update
  // file, a status file: at most kSmallFileBytes, 60 s for the whole read)
  // or the installer (at most kInstallerBytes, no bound on the whole read,
  // but 60 s without a byte fail it). Past its size a read fails. No other
  // effect.
  void Installer(bool bInstaller) { mbInstaller = bInstaller; }
  static constexpr std::int64_t kSmallFileBytes = std::int64_t{1} << 20;
  static constexpr std::int64_t kInstallerBytes = std::int64_t{1} << 28;  // 256 MiB
  static constexpr std::uint32_t kStallMs = 60000;
  // Starts reading url into the file sDownloadFileName (trimmed of blanks).
  // With no url or a blank name nothing starts and no event follows.
  void BeginDownload(const std::string& sDownloadFileName);
  // Drops the running read without an event; true when one was running.
  bool CancelDownload();

  // Raised with the local file name of the read.
  platform::Event<const std::string&> DownloadComplete;
  platform::Event<const std::string&> DownloadFailed;
  // Raised with the bytes received so far, at most once per 500 ms, and
  // never during the automatic check of the run.
  platform::Event<std::int64_t> DownloadProgress;

  // Why the last read failed, in the transport's words (empty when it did
  // not fail or failed for a reason of its own: too little data, a write).
  const std::string& LastFailure() const { return msLastFailure; }
  // The last read failed for being larger than its bound.
  bool LastFailureTooLarge() const { return mbLastTooLarge; }

private:
  void OnProgress(const platform::net::AsyncProperty& AsyncProp);
  void OnComplete(const platform::net::AsyncProperty& AsyncProp);
  bool SaveLocalFile(const std::vector<std::uint8_t>& ByteArray, std::int64_t lNumBytes);
  // The same from the file a file read wrote, copied to the local file.
  bool SaveLocalFile(const std::filesystem::path& ReadFile, std::int64_t lNumBytes);
  void RaiseDownloadComplete();
  void RaiseDownloadFailed();
  void RaiseDownloadProgress();

  struct EventTimer {
    std::shared_ptr<qyTimer> timer;
    platform::Connection tick;
  };
  void Arm(EventTimer& slot, std::int32_t interval, void (qyDownload::*handler)());
  void DownloadCompleteTimer_Timer();
  void DownloadFailedTimer_Timer();
  void DownloadProgressTimer_Timer();

  std::string msURL;
  std::int32_t mlMode = 16;
  std::string msDownloadFileName;
  std::int64_t mlNumBytes = 0;
  bool mbInstaller = false;
  std::int32_t mlAsyncType = 2;  // the kind of the running read (vbAsyncTypeByteArray)
  bool mbDownloading = false;
  bool mbProgressPending = false;
  std::string msLastFailure;
  bool mbLastTooLarge = false;
  EventTimer DownloadCompleteTimer, DownloadFailedTimer, DownloadProgressTimer;
  std::unique_ptr<platform::net::UrlReader> reader_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qy
