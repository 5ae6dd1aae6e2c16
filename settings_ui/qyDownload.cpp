// qyDownload: the update check's download of one file, over the machine's
// asynchronous HTTPS read, with its three events raised from timers. The
// installer is read into a file of the read's own (so it is never held in
// memory while it arrives) and copied from there.
#include "settings_ui/qyDownload.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/mFiles.h"
#include "core/mSettings.h"
#include "platform/ComError.h"
#include "platform/Machine.h"
#include "platform/net/UrlReader.h"

namespace qy {
namespace {

std::string TrimBlanks(const std::string& s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The copies kept for reads in mode 512, one set for the process (as the
// Internet cache serves every control of it), so a later check revalidates
// what an earlier one fetched.
struct DownloadCacheState {
  std::shared_ptr<platform::net::UrlCache> cache = std::make_shared<platform::net::UrlCache>();
};

}  // namespace

qyDownload::qyDownload() {
  platform::Machine& machine = P().machine();
  reader_ = std::make_unique<platform::net::UrlReader>(machine.windows(), machine.clock(),
                                                       P().State<DownloadCacheState>().cache);
  reader_->AsyncReadProgress = [this](const platform::net::AsyncProperty& p) { OnProgress(p); };
  reader_->AsyncReadComplete = [this](const platform::net::AsyncProperty& p) { OnComplete(p); };
}

qyDownload::~qyDownload() {
  *alive_ = false;
  CancelDownload();
}

void qyDownload::BeginDownload(const std::string& sDownloadFileName) {
  const std::string sName = TrimBlanks(sDownloadFileName);
  if (msURL.empty() || sName.empty()) return;
  const bool bStarted = IgnoreErrors([&] {
    CancelDownload();
    msDownloadFileName = sName;
    msLastFailure.clear();
    mbLastTooLarge = false;
    platform::net::UrlReader::Options options;
    options.bindFlags = mlMode;
    options.caFile = mSettings::GetXMLSettingText("Settings", "UpdateTrustedRoots", "");
    mlAsyncType = mbInstaller ? platform::net::vbAsyncTypeFile : platform::net::vbAsyncTypeByteArray;
    if (mbInstaller) {
      options.maxBytes = kInstallerBytes;
      options.timeoutMs = 0;
      options.stallMs = kStallMs;
    } else {
      options.maxBytes = kSmallFileBytes;
    }
    try {
      reader_->AsyncRead(msURL, mlAsyncType, msDownloadFileName, options);
    } catch (const platform::ComError& e) {
      msLastFailure = e.what();
      throw;
    }
    mbProgressPending = false;
    mbDownloading = true;
  });
  if (bStarted) return;
  HuntERR31::ClearPending();
  RaiseDownloadFailed();
}

bool qyDownload::CancelDownload() {
  const bool bDownloading = mbDownloading;
  if (!bDownloading) return false;
  mbDownloading = false;
  IgnoreErrors([&] { reader_->CancelAsyncRead(msDownloadFileName); });
  return true;
}

void qyDownload::OnProgress(const platform::net::AsyncProperty& AsyncProp) {
  if (mbProgressPending) return;
  IgnoreErrors([&] {
    if (AsyncProp.AsyncType != mlAsyncType) return;
    if (AsyncProp.StatusCode == platform::net::vbAsyncStatusCodeError) {
      msLastFailure = AsyncProp.Status;
      mbLastTooLarge = AsyncProp.tooLarge;
      CancelDownload();
      RaiseDownloadFailed();
      return;
    }
    if (G().gbAutomaticUpdateCheck) return;
    mlNumBytes = AsyncProp.BytesRead;
    RaiseDownloadProgress();
  });
}

void qyDownload::OnComplete(const platform::net::AsyncProperty& AsyncProp) {
  if (AsyncProp.AsyncType != mlAsyncType) return;
  if (!mbDownloading) return;
  mbDownloading = false;
  bool bArmed = false;
  const bool bDone = IgnoreErrors([&] {
    if (AsyncProp.PropertyName != msDownloadFileName) {
      RaiseDownloadFailed();
      bArmed = true;
      return;
    }
    const std::vector<std::uint8_t>* data = nullptr;
    const std::filesystem::path* file = nullptr;
    try {
      if (mlAsyncType == platform::net::vbAsyncTypeFile) {
        file = &AsyncProp.File();
      } else {
        data = &AsyncProp.Value();
      }
    } catch (const platform::ComError& e) {
      msLastFailure = e.what();
      mbLastTooLarge = AsyncProp.tooLarge;
      throw;
    }
    const bool bSaved = file ? SaveLocalFile(*file, AsyncProp.BytesRead)
                             : SaveLocalFile(*data, static_cast<std::int64_t>(data->size()));
    if (bSaved) {
      RaiseDownloadComplete();
    } else {
      RaiseDownloadFailed();
    }
    bArmed = true;
  });
  if (!bDone) HuntERR31::ClearPending();
  if (!bArmed) RaiseDownloadFailed();
}

namespace {

// The downloaded bytes written to the download's file, which goes first;
// write writes them and answers how that went.
template <class Write>
bool SaveDownload(const std::string& sDownloadFileName, std::int64_t lNumBytes, Write&& write) {
  if (sDownloadFileName.empty() || lNumBytes <= 1) return false;
  return TopLevel(
      {"qyDownload.SaveLocalFile(ByteArray,lNumBytes)",
       [&] {
         return Values{"(bytes)", lNumBytes};
       },
       "msDownloadFileName", [&] { return Values{sDownloadFileName}; }, ERR_SAVE_ONLY},
      [&] {
        const std::filesystem::path path(sDownloadFileName);
        if (mFiles::FileExists(path)) mFiles::DeleteFile(path);
        const std::error_code ec = write(path);
        if (ec) throw std::filesystem::filesystem_error("The file could not be written.", path, ec);
        return true;
      },
      false);
}

}  // namespace

bool qyDownload::SaveLocalFile(const std::vector<std::uint8_t>& ByteArray, std::int64_t lNumBytes) {
  return SaveDownload(msDownloadFileName, lNumBytes, [&](const std::filesystem::path& path) {
    const std::string_view bytes(reinterpret_cast<const char*>(ByteArray.data()), static_cast<std::size_t>(lNumBytes));
    return P().machine().files().Write(path, bytes);
  });
}

bool qyDownload::SaveLocalFile(const std::filesystem::path& ReadFile, std::int64_t lNumBytes) {
  return SaveDownload(msDownloadFileName, lNumBytes,
                      [&](const std::filesystem::path& path) { return P().machine().files().Copy(ReadFile, path); });
}

void qyDownload::Arm(EventTimer& slot, std::int32_t interval, void (qyDownload::*handler)()) {
  slot.tick.Disconnect();
  slot.timer = qyTimer::Create();
  slot.tick = slot.timer->Timer.Connect([this, handler] { (this->*handler)(); });
  slot.timer->Interval(interval);
  slot.timer->Enabled(true);
}

void qyDownload::RaiseDownloadComplete() {
  TopLevel({"qyDownload.RaiseDownloadComplete"},
           [&] { Arm(DownloadCompleteTimer, 100, &qyDownload::DownloadCompleteTimer_Timer); });
}

void qyDownload::RaiseDownloadFailed() {
  TopLevel({"qyDownload.RaiseDownloadFailed"},
           [&] { Arm(DownloadFailedTimer, 100, &qyDownload::DownloadFailedTimer_Timer); });
}

void qyDownload::RaiseDownloadProgress() {
  if (mbProgressPending) return;
  TopLevel({"qyDownload.RaiseDownloadProgress"}, [&] {
    mbProgressPending = true;
    Arm(DownloadProgressTimer, 500, &qyDownload::DownloadProgressTimer_Timer);
  });
}

namespace {

// Switches the slot's timer off and lets it go (the handler is the one
// running now, so the release happens after it returns).
template <class Slot>
void Release(Slot& slot) {
  if (slot.timer) slot.timer->Enabled(false);
  slot.tick.Disconnect();
  slot.timer.reset();
}

}  // namespace

void qyDownload::DownloadCompleteTimer_Timer() {
  TopLevel({"qyDownload.DownloadCompleteTimer_Timer"}, [&] {
    Release(DownloadCompleteTimer);
    const std::string sFileName = msDownloadFileName;
    DownloadComplete.Raise(sFileName);
  });
}

void qyDownload::DownloadFailedTimer_Timer() {
  TopLevel({"qyDownload.DownloadFailedTimer_Timer"}, [&] {
    Release(DownloadFailedTimer);
    const std::string sFileName = msDownloadFileName;
    DownloadFailed.Raise(sFileName);
  });
}

void qyDownload::DownloadProgressTimer_Timer() {
  TopLevel({"qyDownload.DownloadProgressTimer_Timer"}, [&] {
    Release(DownloadProgressTimer);
    const std::shared_ptr<bool> alive = alive_;
    DownloadProgress.Raise(mlNumBytes);
    if (*alive) mbProgressPending = false;
  });
}

}  // namespace qy
