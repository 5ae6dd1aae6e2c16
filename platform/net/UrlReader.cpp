// The asynchronous URL read over libcurl: a worker thread per read drives a
// curl multi handle (so a cancel wakes it at once), and a thread timer of
// the emulated process hands the results to the user-interface thread.
// A file read writes the body to its file on the worker as it arrives.
#include "platform/net/UrlReader.h"

#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/ComError.h"
#include "platform/win/Windows.h"

namespace qy::platform::net {

const std::vector<std::uint8_t>& AsyncProperty::Value() const {
  if (failed) throw ComError(errorNumber ? errorNumber : INET_E_DOWNLOAD_FAILURE, Status);
  return data;
}

const std::filesystem::path& AsyncProperty::File() const {
  if (failed) throw ComError(errorNumber ? errorNumber : INET_E_DOWNLOAD_FAILURE, Status);
  return file;
}

// --- UrlCache ---------------------------------------------------------------

namespace {

std::filesystem::path OwnCacheFolder() {
  static std::atomic<std::uint64_t> count{0};
  std::error_code ec;
  std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  if (ec) temp = "/tmp";
  return temp / ("qy-urlcache-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
}

}  // namespace

UrlCache::UrlCache() : folder_(OwnCacheFolder()), ownFolder_(true) {}

UrlCache::UrlCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

UrlCache::~UrlCache() {
  std::error_code ec;
  if (ownFolder_) {
    std::filesystem::remove_all(folder_, ec);
    return;
  }
  for (const auto& [url, entry] : entries_) std::filesystem::remove(entry.file, ec);
}

const UrlCache::Entry* UrlCache::Find(const std::string& url) const {
  const auto hit = entries_.find(url);
  return hit == entries_.end() ? nullptr : &hit->second;
}

std::filesystem::path UrlCache::NewFileName() {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  return folder_ / ("url-" + std::to_string(++next_) + ".tmp");
}

bool UrlCache::Keep(const std::string& url, const std::string& etag, const std::string& lastModified,
                    const std::filesystem::path& copy, bool written) {
  Remove(url);
  std::error_code ec;
  if (!written) {
    std::filesystem::remove(copy, ec);
    return false;
  }
  entries_[url] = Entry{etag, lastModified, copy};
  return true;
}

bool UrlCache::Commit(const std::string& url, const std::string& etag, const std::string& lastModified,
                      const std::filesystem::path& file) {
  const std::filesystem::path copy = NewFileName();
  std::error_code ec;
  std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing, ec);
  return Keep(url, etag, lastModified, copy, !ec);
}

bool UrlCache::Commit(const std::string& url, const std::string& etag, const std::string& lastModified,
                      const std::vector<std::uint8_t>& data) {
  const std::filesystem::path copy = NewFileName();
  bool written = false;
  {
    std::ofstream out(copy, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    out.close();
    written = static_cast<bool>(out);
  }
  return Keep(url, etag, lastModified, copy, written);
}

void UrlCache::Remove(const std::string& url) {
  const auto hit = entries_.find(url);
  if (hit == entries_.end()) return;
  std::error_code ec;
  std::filesystem::remove(hit->second.file, ec);
  entries_.erase(hit);
}

// --- UrlReader --------------------------------------------------------------

struct UrlReader::Transfer {
  std::string url;
  CURLU* parsed = nullptr;  // the parse handed to libcurl; the transfer's own
  Options options;
  std::int32_t asyncType = vbAsyncTypeByteArray;
  std::filesystem::path file;  // a file read's file; deleted with the transfer
  std::uint64_t startTick = 0;
  bool settled = false;                  // user-interface thread only
  std::int64_t deliveredBytes = -1;      // user-interface thread only
  std::uint64_t lastDataTick = 0;        // user-interface thread only: when bytes last arrived
  std::vector<std::string> conditional;  // request headers of a revalidation

  std::mutex m;
  std::condition_variable cv;
  std::vector<std::uint8_t> data;  // a byte array's
  std::FILE* out = nullptr;        // a file read's file while the worker writes it
  std::int64_t received = 0;
  bool writeFailed = false;
  std::int64_t total = 0;
  bool done = false;
  bool failed = false;
  bool notModified = false;
  bool tooLarge = false;  // more than options.maxBytes came or were announced
  std::int32_t errorNumber = 0;
  std::string error;
  std::string etag, lastModified;

  std::atomic<bool> cancel{false};
  std::mutex multiLock;  // guards multi against the wake-up after it is gone
  CURLM* multi = nullptr;
  std::thread worker;

  void Wake() {
    cancel = true;
    std::lock_guard<std::mutex> lock(multiLock);
    if (multi) curl_multi_wakeup(multi);
  }
  void Join() {
    if (worker.joinable()) worker.join();
  }
  ~Transfer() {
    Join();
    if (parsed) curl_url_cleanup(parsed);
    DropFile();
  }
  void DropFile() {
    if (file.empty()) return;
    std::error_code ec;
    std::filesystem::remove(file, ec);
  }
};

namespace {

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

std::string LowerAscii(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return s;
}

bool IsHttpsWithHost(const std::string& url) {
  if (LowerAscii(url.substr(0, 8)) != "https://") return false;
  const std::string rest = url.substr(8);
  const std::size_t end = rest.find_first_of("/?#");
  const std::string authority = rest.substr(0, end);
  return !authority.empty() && authority.find_first_of(" \t\r\n") == std::string::npos;
}

// The parser's reading of an address; no flags, so nothing is guessed.
CURLU* ParseHandle(const std::string& url) {
  CURLU* h = curl_url();
  if (!h) return nullptr;
  if (curl_url_set(h, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    curl_url_cleanup(h);
    return nullptr;
  }
  return h;
}

std::string Part(CURLU* h, CURLUPart part) {
  char* value = nullptr;
  if (curl_url_get(h, part, &value, 0) != CURLUE_OK || !value) return {};
  std::string text(value);
  curl_free(value);
  return text;
}

std::int32_t ErrorNumberOf(CURLcode code) {
  switch (code) {
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_ISSUER_ERROR:
      return INET_E_INVALID_CERTIFICATE;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
      return INET_E_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT:
      return INET_E_CONNECTION_TIMEOUT;
    case CURLE_HTTP_RETURNED_ERROR:
      return INET_E_RESOURCE_NOT_FOUND;
    default:
      return INET_E_DOWNLOAD_FAILURE;
  }
}

std::string TooLargeText(std::int64_t maxBytes) {
  return "The download is larger than " + std::to_string(maxBytes) + " bytes.";
}

// Returning less than it was given makes libcurl end the transfer.
std::size_t OnData(char* ptr, std::size_t size, std::size_t n, void* user) {
  auto* t = static_cast<UrlReader::Transfer*>(user);
  std::lock_guard<std::mutex> lock(t->m);
  const std::int64_t maxBytes = t->options.maxBytes;
  if (maxBytes > 0 && static_cast<std::int64_t>(size * n) > maxBytes - t->received) {
    t->tooLarge = true;
    return 0;
  }
  if (t->out) {
    if (std::fwrite(ptr, 1, size * n, t->out) != size * n) {
      t->writeFailed = true;
      return 0;
    }
  } else {
    t->data.insert(t->data.end(), ptr, ptr + size * n);
  }
  t->received += static_cast<std::int64_t>(size * n);
  return size * n;
}

std::size_t OnHeader(char* ptr, std::size_t size, std::size_t n, void* user) {
  auto* t = static_cast<UrlReader::Transfer*>(user);
  const std::string line(ptr, size * n);
  const std::size_t colon = line.find(':');
  if (colon != std::string::npos) {
    const std::string key = LowerAscii(line.substr(0, colon));
    std::string value = Trimmed(line.substr(colon + 1));
    value.erase(0, value.find_first_not_of(' '));
    std::lock_guard<std::mutex> lock(t->m);
    if (key == "etag") t->etag = value;
    if (key == "last-modified") t->lastModified = value;
  }
  return size * n;
}

int OnTransferInfo(void* user, curl_off_t dltotal, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<UrlReader::Transfer*>(user);
  bool tooLarge = false;
  {
    std::lock_guard<std::mutex> lock(t->m);
    t->total = static_cast<std::int64_t>(dltotal);
    if (t->options.maxBytes > 0 && t->total > t->options.maxBytes) t->tooLarge = true;
    tooLarge = t->tooLarge;
  }
  return t->cancel || tooLarge ? 1 : 0;
}

// The worker: one transfer to its end, a cancel or the real-time backstop.
// Without a file of trusted roots no server can be trusted, so nothing is
// sent at all.
void Run(UrlReader::Transfer* t) {
  std::error_code ec;
  if (t->options.caFile.empty() || !std::filesystem::is_regular_file(t->options.caFile, ec)) {
    {
      std::lock_guard<std::mutex> lock(t->m);
      t->failed = true;
      t->errorNumber = INET_E_INVALID_CERTIFICATE;
      t->error = "No trusted root certificate is installed, so the server's certificate cannot be checked.";
      t->done = true;
    }
    t->cv.notify_all();
    return;
  }
  if (t->asyncType == vbAsyncTypeFile) {
    std::FILE* out = std::fopen(t->file.c_str(), "wb");
    std::lock_guard<std::mutex> lock(t->m);
    t->out = out;
    if (!out) {
      t->failed = true;
      t->errorNumber = INET_E_DOWNLOAD_FAILURE;
      t->error = "The file could not be written.";
      t->done = true;
    }
  }
  if (t->done) {
    t->cv.notify_all();
    return;
  }
  char errorText[CURL_ERROR_SIZE] = {};
  CURL* easy = curl_easy_init();
  curl_slist* headers = nullptr;
  if (t->options.bindFlags & BINDF_GETNEWESTVERSION) {
    headers = curl_slist_append(headers, "Cache-Control: no-cache");
    headers = curl_slist_append(headers, "Pragma: no-cache");
  }
  for (const std::string& h : t->conditional) headers = curl_slist_append(headers, h.c_str());
  const std::string caFile = t->options.caFile.string();
  curl_easy_setopt(easy, CURLOPT_CURLU, t->parsed);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.c_str());
  curl_easy_setopt(easy, CURLOPT_CAPATH, static_cast<char*>(nullptr));
  // Windows trusts a chain only when it ends at a root of the store; a
  // server certificate put among the roots is no root.
  curl_easy_setopt(easy, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_NO_PARTIALCHAIN));
  curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(t->options.timeoutMs));
  if (t->options.stallMs > 0) {
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>((t->options.stallMs + 999) / 1000));
  }
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnData);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, t);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, t);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnTransferInfo);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, t);

  CURLM* multi = curl_multi_init();
  {
    std::lock_guard<std::mutex> lock(t->multiLock);
    t->multi = multi;
  }
  curl_multi_add_handle(multi, easy);
  CURLcode result = CURLE_OK;
  for (;;) {
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    bool finished = false;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg == CURLMSG_DONE) {
        result = msg->data.result;
        finished = true;
      }
    }
    if (finished || t->cancel) break;
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  {
    std::lock_guard<std::mutex> lock(t->m);
    if (t->out) {
      if (std::fclose(t->out) != 0) t->writeFailed = true;
      t->out = nullptr;
    }
    if (t->writeFailed && !t->cancel) {
      t->failed = true;
      t->errorNumber = INET_E_DOWNLOAD_FAILURE;
      t->error = "The file could not be written.";
    } else if (t->tooLarge) {
      t->failed = true;
      t->errorNumber = INET_E_DOWNLOAD_FAILURE;
      t->error = TooLargeText(t->options.maxBytes);
      t->data.clear();
      t->data.shrink_to_fit();
    } else if (t->cancel) {
      t->failed = true;
      t->errorNumber = INET_E_DOWNLOAD_FAILURE;
      t->error = "The operation was canceled.";
    } else if (result != CURLE_OK) {
      t->failed = true;
      t->errorNumber = ErrorNumberOf(result);
      t->error = errorText[0] ? errorText : curl_easy_strerror(result);
    } else if (status == 304 && !t->conditional.empty()) {
      t->notModified = true;
    } else if (status < 200 || status > 299) {
      t->failed = true;
      t->errorNumber = INET_E_DOWNLOAD_FAILURE;
      t->error = "The server answered " + std::to_string(status) + ".";
    }
    if (t->failed || t->notModified) t->DropFile();
    t->done = true;
  }
  t->cv.notify_all();
  curl_multi_remove_handle(multi, easy);
  {
    std::lock_guard<std::mutex> lock(t->multiLock);
    t->multi = nullptr;
  }
  curl_multi_cleanup(multi);
  curl_easy_cleanup(easy);
  curl_slist_free_all(headers);
}

}  // namespace

std::optional<ParsedUrl> ParseUrl(const std::string& url) {
  GlobalInit();
  CURLU* h = ParseHandle(url);
  if (!h) return std::nullopt;
  ParsedUrl p;
  p.scheme = Part(h, CURLUPART_SCHEME);
  p.user = Part(h, CURLUPART_USER);
  p.password = Part(h, CURLUPART_PASSWORD);
  p.options = Part(h, CURLUPART_OPTIONS);
  p.host = Part(h, CURLUPART_HOST);
  p.zoneId = Part(h, CURLUPART_ZONEID);
  p.port = Part(h, CURLUPART_PORT);
  p.path = Part(h, CURLUPART_PATH);
  p.query = Part(h, CURLUPART_QUERY);
  p.fragment = Part(h, CURLUPART_FRAGMENT);
  p.url = Part(h, CURLUPART_URL);
  curl_url_cleanup(h);
  return p;
}

UrlReader::UrlReader(Windows& windows, Clock& clock, std::shared_ptr<UrlCache> cache)
    : windows_(windows),
      clock_(clock),
      cache_(cache ? std::move(cache) : std::make_shared<UrlCache>()),
      alive_(std::make_shared<bool>(true)) {
  GlobalInit();
}

UrlReader::~UrlReader() {
  *alive_ = false;
  if (pollTimer_) windows_.KillTimer(0, pollTimer_);
  for (auto& [name, t] : reads_) t->Wake();
  for (auto& [name, t] : reads_) t->Join();
}

void UrlReader::AsyncRead(const std::string& url, std::int32_t asyncType, const std::string& name,
                          const Options& options) {
  if (asyncType != vbAsyncTypeByteArray && asyncType != vbAsyncTypeFile) {
    throw ComError(kInvalidArgument, "Only byte arrays and files are read.");
  }
  const std::optional<ParsedUrl> parts = ParseUrl(url);
  if (!IsHttpsWithHost(url) || !parts || LowerAscii(parts->scheme) != "https" || parts->host.empty()) {
    throw ComError(kInvalidArgument, "The address is not an https address: " + url);
  }
  if (reads_.count(name)) CancelAsyncRead(name);
  auto t = std::make_shared<Transfer>();
  t->url = url;
  t->parsed = ParseHandle(url);
  if (!t->parsed) throw ComError(kInvalidArgument, "The address is not an https address: " + url);
  t->options = options;
  t->asyncType = asyncType;
  if (asyncType == vbAsyncTypeFile) t->file = cache_->NewFileName();
  t->startTick = clock_.TickCount();
  t->lastDataTick = t->startTick;
  if (options.bindFlags & BINDF_RESYNCHRONIZE) {
    if (const UrlCache::Entry* kept = cache_->Find(url)) {
      if (!kept->etag.empty()) t->conditional.push_back("If-None-Match: " + kept->etag);
      if (!kept->lastModified.empty()) t->conditional.push_back("If-Modified-Since: " + kept->lastModified);
    }
  }
  t->worker = std::thread(Run, t.get());
  reads_[name] = t;
  ArmPoll();
}

void UrlReader::CancelAsyncRead(const std::string& name) {
  const auto it = reads_.find(name);
  if (it == reads_.end()) throw ComError(kInvalidArgument, "No read of that name is running: " + name);
  const std::shared_ptr<Transfer> t = it->second;
  reads_.erase(it);
  t->Wake();
  t->Join();
}

std::size_t UrlReader::Running() const {
  return reads_.size();
}

void UrlReader::ArmPoll() {
  if (pollTimer_ || reads_.empty()) return;
  pollTimer_ = windows_.SetTimer(0, 0, kPollMs, [this, alive = alive_](auto...) {
    if (*alive) Poll();
  });
}

void UrlReader::Poll() {
  const std::shared_ptr<bool> alive = alive_;
  const bool virtualClock = clock_.IsVirtual();
  std::vector<std::pair<std::string, std::shared_ptr<Transfer>>> snapshot(reads_.begin(), reads_.end());
  for (const auto& [name, t] : snapshot) {
    if (!*alive) return;
    const auto it = reads_.find(name);
    if (it == reads_.end() || it->second != t) continue;  // cancelled or replaced by a handler
    if (virtualClock && !t->settled) {
      std::unique_lock<std::mutex> lock(t->m);
      t->cv.wait_for(lock, std::chrono::milliseconds(kSettleMs), [&] { return t->done; });
    }
    t->settled = true;
    bool done = false;
    std::int64_t bytes = 0, total = 0;
    {
      std::lock_guard<std::mutex> lock(t->m);
      done = t->done;
      bytes = t->received;
      total = t->total;
    }
    const std::uint64_t now = clock_.TickCount();
    if (bytes > t->deliveredBytes && bytes > 0) t->lastDataTick = now;
    const bool timedOut = t->options.timeoutMs > 0 && now - t->startTick >= t->options.timeoutMs;
    const bool stalled = t->options.stallMs > 0 && now - t->lastDataTick >= t->options.stallMs;
    if (!done && (timedOut || stalled)) {
      t->Wake();
      t->Join();
      std::lock_guard<std::mutex> lock(t->m);
      t->failed = true;
      t->errorNumber = INET_E_CONNECTION_TIMEOUT;
      t->error = timedOut ? "The operation timed out."
                          : "The server sent no data for " + std::to_string(t->options.stallMs / 1000) + " seconds.";
      done = true;
    }
    if (done) {
      Deliver(name, t);
      continue;
    }
    if (bytes > t->deliveredBytes && bytes > 0) {
      t->deliveredBytes = bytes;
      AsyncProperty p;
      p.AsyncType = t->asyncType;
      p.PropertyName = name;
      p.StatusCode = vbAsyncStatusCodeDownloadingData;
      p.Status = "Downloading";
      p.BytesRead = bytes;
      p.BytesMax = total;
      if (AsyncReadProgress) AsyncReadProgress(p);
    }
  }
  if (*alive && reads_.empty() && pollTimer_) {
    windows_.KillTimer(0, pollTimer_);
    pollTimer_ = 0;
  }
}

namespace {

// The content of a kept copy, read back from its file; nullopt when the
// file cannot be read.
std::optional<std::vector<std::uint8_t>> ReadKept(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return data;
}

}  // namespace

// The kept copy of an unchanged address, or the new copy of a changed one,
// goes between the cache's files and the read; a kept copy that can no
// longer be read fails the read and is dropped.
void UrlReader::Deliver(const std::string& name, const std::shared_ptr<Transfer>& t) {
  t->Join();
  reads_.erase(name);
  AsyncProperty p;
  p.AsyncType = t->asyncType;
  p.PropertyName = name;
  p.BytesMax = t->total;
  if (!t->failed && t->notModified) {
    const UrlCache::Entry* kept = cache_->Find(t->url);
    bool copied = false;
    std::error_code ec;
    if (kept && t->asyncType == vbAsyncTypeFile) {
      copied = std::filesystem::copy_file(kept->file, t->file, std::filesystem::copy_options::overwrite_existing, ec);
    } else if (kept) {
      std::optional<std::vector<std::uint8_t>> data = ReadKept(kept->file);
      if (data) t->data = std::move(*data);
      copied = data.has_value();
    }
    if (!copied) {
      cache_->Remove(t->url);
      t->DropFile();
      t->failed = true;
      t->errorNumber = INET_E_DOWNLOAD_FAILURE;
      t->error = "The kept copy could not be read.";
    }
  } else if (!t->failed && (!t->etag.empty() || !t->lastModified.empty())) {
    if (t->asyncType == vbAsyncTypeFile) {
      cache_->Commit(t->url, t->etag, t->lastModified, t->file);
    } else {
      cache_->Commit(t->url, t->etag, t->lastModified, t->data);
    }
  }
  p.failed = t->failed;
  p.errorNumber = t->errorNumber;
  p.tooLarge = t->failed && t->tooLarge;
  if (t->failed) {
    p.StatusCode = vbAsyncStatusCodeError;
    p.Status = t->error;
  } else {
    p.StatusCode = vbAsyncStatusCodeEndDownloadData;
    p.Status = "Done";
    if (t->asyncType == vbAsyncTypeFile) {
      p.file = t->file;
      std::error_code ec;
      const std::uintmax_t size = std::filesystem::file_size(t->file, ec);
      p.BytesRead = ec ? 0 : static_cast<std::int64_t>(size);
    } else {
      p.data = std::move(t->data);
      p.BytesRead = static_cast<std::int64_t>(p.data.size());
    }
  }
  const std::shared_ptr<bool> alive = alive_;
  if (AsyncReadProgress) AsyncReadProgress(p);
  if (*alive && AsyncReadComplete) AsyncReadComplete(p);
  t->DropFile();
}

}  // namespace qy::platform::net
