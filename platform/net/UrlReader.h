// The asynchronous URL read that a control's container offers (the
// AsyncRead of an ActiveX control, built on URL monikers on Windows): one
// read fetches a URL under a name, into memory (a byte array) or into a
// file of the URL cache's folder (a file: the body goes to the disk as it
// arrives, so a large download holds no copy of itself in memory), reports
// its progress and ends with one completion, all delivered on the
// user-interface thread through the message loop.
//
// The transfer itself runs over HTTPS only (libcurl, on a worker thread of
// its own), so the emulated window keeps working while a server is slow or
// silent. The server's certificate is checked against the trusted roots
// given in Options (a PEM file); a certificate that does not lead to them,
// or that names another host, fails the read with the library's message.
//
// Delivery: while reads run, a thread timer of the process polls them every
// kPollMs of the machine clock and raises, in this order, a progress
// notification when more data arrived (or the status Error when the
// transfer failed) and the completion once the transfer ended. A read that
// has not ended after Options::timeoutMs of the machine clock is dropped
// and fails with "The operation timed out.". Under a virtual clock the
// first poll of a read waits (in real time, at most kSettleMs) for the
// transfer to end, so a server that answers does so at the same machine
// time on every run; a server that does not answer is seen only through
// the time-out. A read may instead (or as well) be limited by a stall: it
// fails with "The server sent no data for N seconds." once Options::stallMs
// of the machine clock passed without a byte (libcurl's low-speed limit
// keeps the same bound in real time). A read that would receive more than
// Options::maxBytes, or whose server announces more, ends at once and fails
// with "The download is larger than N bytes."; the bytes received so far
// are dropped (a file read's file is deleted).
//
// Bind options (Options::bindFlags): BINDF_GETNEWESTVERSION asks the server
// for its newest copy and keeps no cached one in the way; BINDF_RESYNCHRONIZE
// keeps the copy of an earlier read of the same address and asks the server
// whether it changed (If-None-Match / If-Modified-Since), taking the kept
// copy when it did not. Kept copies are files on the disk (UrlCache).
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"

namespace qy::platform {
class Windows;
}

namespace qy::platform::net {

// An address as libcurl's own URL parser reads it (curl_url with no
// flags: the scheme must be given and be one the library speaks): the parts
// it connects with, each as the parser gives it (user, password and options
// empty when the address has none, the port as written or empty), and the
// parser's own serialisation of the whole address. A read hands the library
// the parse of its address itself, so what a caller checked in these parts
// is what is connected to. nullopt when the parser refuses the text.
struct ParsedUrl {
  std::string scheme, user, password, options, host, zoneId, port, path, query, fragment;
  std::string url;
};
std::optional<ParsedUrl> ParseUrl(const std::string& url);

inline constexpr std::int32_t BINDF_GETNEWESTVERSION = 16;
inline constexpr std::int32_t BINDF_RESYNCHRONIZE = 512;

// The kinds of asynchronous read (AsyncTypeConstants); byte arrays and
// files are read here, pictures are not.
inline constexpr std::int32_t vbAsyncTypePicture = 0;
inline constexpr std::int32_t vbAsyncTypeFile = 1;
inline constexpr std::int32_t vbAsyncTypeByteArray = 2;

// Status codes of a progress notification (AsyncStatusCodeConstants).
inline constexpr std::int32_t vbAsyncStatusCodeError = 0;
inline constexpr std::int32_t vbAsyncStatusCodeConnecting = 2;
inline constexpr std::int32_t vbAsyncStatusCodeBeginDownloadData = 4;
inline constexpr std::int32_t vbAsyncStatusCodeDownloadingData = 5;
inline constexpr std::int32_t vbAsyncStatusCodeEndDownloadData = 6;

// Failures of a read (the URL moniker errors of Windows).
inline constexpr std::int32_t kInvalidArgument = static_cast<std::int32_t>(0x80070057u);
inline constexpr std::int32_t INET_E_CANNOT_CONNECT = static_cast<std::int32_t>(0x800C0004u);
inline constexpr std::int32_t INET_E_RESOURCE_NOT_FOUND = static_cast<std::int32_t>(0x800C0005u);
inline constexpr std::int32_t INET_E_DOWNLOAD_FAILURE = static_cast<std::int32_t>(0x800C0008u);
inline constexpr std::int32_t INET_E_CONNECTION_TIMEOUT = static_cast<std::int32_t>(0x800C000Bu);
inline constexpr std::int32_t INET_E_INVALID_CERTIFICATE = static_cast<std::int32_t>(0x800C0019u);

inline constexpr std::uint32_t kPollMs = 50;
inline constexpr std::uint32_t kSettleMs = 10000;

// One notification of a read (AsyncProperty).
struct AsyncProperty {
  std::int32_t AsyncType = vbAsyncTypeByteArray;
  std::string PropertyName;  // the name the read was started under
  std::int32_t StatusCode = vbAsyncStatusCodeDownloadingData;
  std::string Status;              // the status in words (the error message for vbAsyncStatusCodeError)
  std::int64_t BytesRead = 0;      // received so far
  std::int64_t BytesMax = 0;       // the size the server announced (0: not known)
  bool failed = false;             // the transfer failed: Value() raises
  std::int32_t errorNumber = 0;    // one of the INET_E_ numbers when failed
  bool tooLarge = false;           // failed for more than Options::maxBytes
  std::vector<std::uint8_t> data;  // a byte array's data
  // A file read's file (in the cache's folder). It is the reader's: it
  // stays while the completion handlers run and is deleted after them, so
  // a caller that keeps the data copies the file.
  std::filesystem::path file;

  // The data read; a failed transfer raises ComError with Status.
  const std::vector<std::uint8_t>& Value() const;
  // The file a file read wrote; a failed transfer raises as Value does.
  const std::filesystem::path& File() const;
};

// The copies kept for revalidation (BINDF_RESYNCHRONIZE), by address: the
// content of the last complete read with the server's validators. As the
// URL cache of Windows does, each copy is a file in the cache's folder and
// is read back from the disk when the server says it did not change; only
// the validators and the file's name are held in memory. The folder also
// takes the files of file reads. One cache may serve several readers (all
// on the user-interface thread), as the process's Internet cache does.
class UrlCache {
public:
  struct Entry {
    std::string etag, lastModified;
    std::filesystem::path file;  // the kept copy
  };

  // A folder of its own under the system's temporary folder, made on first
  // use and deleted with the cache.
  UrlCache();
  // The files go into folder (made on first use); the files of the entries
  // are deleted with the cache, the folder is left.
  explicit UrlCache(std::filesystem::path folder);
  ~UrlCache();
  UrlCache(const UrlCache&) = delete;
  UrlCache& operator=(const UrlCache&) = delete;

  const std::filesystem::path& folder() const { return folder_; }
  // The entry kept for url; nullptr when none.
  const Entry* Find(const std::string& url) const;
  // Keeps a copy of the file, or of data, for url with its validators,
  // in place of an earlier one. False when the copy could not be written:
  // then nothing is kept for url.
  bool Commit(const std::string& url, const std::string& etag, const std::string& lastModified,
              const std::filesystem::path& file);
  bool Commit(const std::string& url, const std::string& etag, const std::string& lastModified,
              const std::vector<std::uint8_t>& data);
  // Drops the entry of url and its file.
  void Remove(const std::string& url);
  // The name of a new file in the folder (the folder made when missing),
  // not given before.
  std::filesystem::path NewFileName();

private:
  bool Keep(const std::string& url, const std::string& etag, const std::string& lastModified,
            const std::filesystem::path& copy, bool written);

  std::filesystem::path folder_;
  bool ownFolder_ = false;
  std::uint64_t next_ = 0;
  std::map<std::string, Entry> entries_;
};

class UrlReader {
public:
  struct Options {
    std::int32_t bindFlags = BINDF_GETNEWESTVERSION;
    std::filesystem::path caFile;     // trusted roots (PEM); empty: none, so no server is trusted
    std::uint32_t timeoutMs = 60000;  // machine-clock milliseconds a read may take; 0: no limit
    // Machine-clock milliseconds a running read may go without receiving a
    // byte (from its start, or since its last byte); 0: no such limit.
    std::uint32_t stallMs = 0;
    // The most bytes a read may receive (the server's announced size
    // included); 0: no limit.
    std::int64_t maxBytes = 0;
  };

  // cache: the kept copies to use (none: a cache of the reader's own).
  UrlReader(Windows& windows, Clock& clock, std::shared_ptr<UrlCache> cache = nullptr);
  // Cancels every read (no notification follows) and waits for the workers.
  ~UrlReader();
  UrlReader(const UrlReader&) = delete;
  UrlReader& operator=(const UrlReader&) = delete;

  // Raised for each progress notification and for each completion.
  std::function<void(const AsyncProperty&)> AsyncReadProgress;
  std::function<void(const AsyncProperty&)> AsyncReadComplete;

  // AsyncRead: starts reading url under name; libcurl is handed the parse of
  // ParseUrl, not the text. Raises ComError kInvalidArgument for an address
  // that the parser refuses or that is not https with a host, and
  // for another kind than a byte array or a file. A running read of the
  // same name is dropped first, without a notification.
  void AsyncRead(const std::string& url, std::int32_t asyncType, const std::string& name, const Options& options);
  // CancelAsyncRead: drops the read of that name; no notification follows.
  // Raises ComError E_INVALIDARG when no read of that name runs.
  void CancelAsyncRead(const std::string& name);
  // Reads running (started, completion not yet delivered).
  std::size_t Running() const;

  struct Transfer;

private:
  void Poll();
  void ArmPoll();
  void Deliver(const std::string& name, const std::shared_ptr<Transfer>& t);

  Windows& windows_;
  Clock& clock_;
  std::map<std::string, std::shared_ptr<Transfer>> reads_;
  std::uintptr_t pollTimer_ = 0;
  std::shared_ptr<UrlCache> cache_;
  std::shared_ptr<bool> alive_;
};

}  // namespace qy::platform::net
