// The asynchronous URL read against a real HTTPS server of this machine:
// what a read delivers and when, the certificate check, the refusal of
// anything but https, cancelling, a server that never answers while the
// window's own timers keep running, reads into files, and kept copies on the
// disk.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's allocation hooks and block sizes.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*));
extern "C" std::size_t __sanitizer_get_allocated_size(const volatile void* block);
#define QY_HEAP_HOOKS 1
#else
#define QY_HEAP_HOOKS 0
#endif

#include "platform/ComError.h"
#include "platform/net/UrlReader.h"
#include "tests/platform/net/HttpsTestServer.h"
#include "tests/platform/net/RecordingHttpsServer.h"
#include "tests/platform/win/WinFixture.h"

namespace qy::platform::testing {
namespace {

using test::HttpsTestServer;
using test::TestCertificates;
using ::testing::HasSubstr;

struct Seen {
  std::string what;  // "progress" or "complete"
  std::string name;
  std::int32_t status;
  std::string text;            // the data, or the status text of a failure
  std::uint64_t at;            // machine time
  std::filesystem::path file;  // a file read's file
};

std::string Slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void Spit(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// The files in folder (none when it is missing).
std::size_t FilesIn(const std::filesystem::path& folder) {
  std::error_code ec;
  std::size_t n = 0;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) ++n;
  return n;
}

class UrlReaderTest : public WinTest {
protected:
  static void SetUpTestSuite() {
    folder_ = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                        ("qy-urlreader-" + std::to_string(::getpid())));
    std::filesystem::create_directories(*folder_ / "www");
    certs_ = new TestCertificates(*folder_ / "certs");
    foreign_ = new TestCertificates(*folder_ / "foreign", "Someone Else");
    test::WriteServedFile(*folder_ / "www", "updates/Updates14.ini", "[Update]\r\nDate=12/01/2026\r\n");
    test::WriteServedFile(*folder_ / "www", "big.bin", std::string(300000, 'x'));
    server_ = new HttpsTestServer(*folder_ / "www", *certs_);
    foreignServer_ = new HttpsTestServer(*folder_ / "www", *foreign_);
  }
  static void TearDownTestSuite() {
    delete foreignServer_;
    delete server_;
    delete foreign_;
    delete certs_;
    std::filesystem::remove_all(*folder_);
    delete folder_;
  }

  UrlReaderTest() : reader_(std::make_unique<net::UrlReader>(win(), clock_)) {
    reader_->AsyncReadProgress = [this](const net::AsyncProperty& p) { Record("progress", p); };
    reader_->AsyncReadComplete = [this](const net::AsyncProperty& p) { Record("complete", p); };
  }
  void Record(const std::string& what, const net::AsyncProperty& p) {
    std::string text = p.Status;
    std::filesystem::path file;
    if (what == "complete") {
      try {
        if (p.AsyncType == net::vbAsyncTypeFile) {
          file = p.File();
          text = Slurp(file);
        } else {
          text = std::string(p.Value().begin(), p.Value().end());
        }
      } catch (const ComError& e) {
        text = "failed " + std::to_string(e.number()) + ": " + e.what();
      }
    }
    seen_.push_back({what, p.PropertyName, p.StatusCode, text, Now(), file});
  }
  net::UrlReader::Options Trusting(const TestCertificates& certs, std::uint32_t timeoutMs = 60000) {
    net::UrlReader::Options o;
    o.caFile = certs.caFile;
    o.timeoutMs = timeoutMs;
    return o;
  }

  static std::filesystem::path* folder_;
  static TestCertificates* certs_;
  static TestCertificates* foreign_;
  static HttpsTestServer* server_;
  static HttpsTestServer* foreignServer_;
  std::unique_ptr<net::UrlReader> reader_;
  std::vector<Seen> seen_;
};

std::filesystem::path* UrlReaderTest::folder_ = nullptr;
TestCertificates* UrlReaderTest::certs_ = nullptr;
TestCertificates* UrlReaderTest::foreign_ = nullptr;
HttpsTestServer* UrlReaderTest::server_ = nullptr;
HttpsTestServer* UrlReaderTest::foreignServer_ = nullptr;

TEST_F(UrlReaderTest, AServedFileArrivesThroughTheLoopWithProgressThenCompletion) {
  const std::uint64_t start = Now();
  reader_->AsyncRead(server_->Url("updates/Updates14.ini"), net::vbAsyncTypeByteArray, "C:\\a\\Updates.ini",
                     Trusting(*certs_));
  EXPECT_EQ(reader_->Running(), 1u);
  EXPECT_TRUE(seen_.empty()) << "nothing is delivered outside the message loop";

  win().Advance(1000);
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_EQ(seen_[0].what, "progress");
  EXPECT_EQ(seen_[0].status, net::vbAsyncStatusCodeEndDownloadData);
  EXPECT_EQ(seen_[1].what, "complete");
  EXPECT_EQ(seen_[1].name, "C:\\a\\Updates.ini");
  EXPECT_EQ(seen_[1].text, "[Update]\r\nDate=12/01/2026\r\n");
  EXPECT_EQ(seen_[1].at - start, net::kPollMs) << "a server that answers does so at the first poll";
  EXPECT_EQ(reader_->Running(), 0u);
  EXPECT_EQ(win().TimerCount(), 0u) << "the poll stops with the last read";
}

TEST_F(UrlReaderTest, ALargeFileArrivesWhole) {
  reader_->AsyncRead(server_->Url("big.bin"), net::vbAsyncTypeByteArray, "big", Trusting(*certs_));
  win().Advance(1000);
  ASSERT_FALSE(seen_.empty());
  EXPECT_EQ(seen_.back().what, "complete");
  EXPECT_EQ(seen_.back().text.size(), 300000u);
}

// A read may receive its bound and no byte more: past it the read fails,
// with the bound in its message, and keeps nothing of what came.
TEST_F(UrlReaderTest, AReadPastItsBoundFailsAndKeepsNothing) {
  for (const std::int64_t bound : {std::int64_t{300000}, std::int64_t{299999}}) {
    seen_.clear();
    net::UrlReader::Options o = Trusting(*certs_);
    o.maxBytes = bound;
    reader_->AsyncRead(server_->Url("big.bin"), net::vbAsyncTypeByteArray, "big", o);
    win().Advance(1000);
    ASSERT_FALSE(seen_.empty()) << bound;
    EXPECT_EQ(seen_.back().what, "complete") << bound;
    if (bound == 300000) {
      EXPECT_EQ(seen_.back().text.size(), 300000u);
    } else {
      EXPECT_EQ(seen_.back().text, "failed " + std::to_string(net::INET_E_DOWNLOAD_FAILURE) +
                                       ": The download is larger than 299999 bytes.");
      EXPECT_EQ(seen_.front().status, net::vbAsyncStatusCodeError);
    }
  }
}

// A file read writes the body into a file of the cache's folder; the file is
// there while the completion handler runs and gone after it, and a read past
// its bound leaves no file behind.
TEST_F(UrlReaderTest, AFileReadHandsItsFileToTheHandlersAndLeavesNoFile) {
  const auto cache = std::make_shared<net::UrlCache>(*folder_ / "file-reads");
  reader_ = std::make_unique<net::UrlReader>(win(), clock_, cache);
  bool existedInHandler = false;
  reader_->AsyncReadComplete = [&](const net::AsyncProperty& p) {
    Record("complete", p);
    existedInHandler = !p.failed && std::filesystem::is_regular_file(p.file);
  };
  struct Case {
    std::int64_t bound;
    bool completes;
  };
  for (const Case c : {Case{0, true}, Case{300000, true}, Case{299999, false}}) {
    seen_.clear();
    existedInHandler = false;
    net::UrlReader::Options o = Trusting(*certs_);
    o.maxBytes = c.bound;
    reader_->AsyncRead(server_->Url("big.bin"), net::vbAsyncTypeFile, "big", o);
    win().Advance(1000);
    ASSERT_FALSE(seen_.empty()) << c.bound;
    const Seen& done = seen_.back();
    EXPECT_EQ(done.what, "complete") << c.bound;
    EXPECT_EQ(existedInHandler, c.completes) << c.bound;
    if (c.completes) {
      EXPECT_EQ(done.text, std::string(300000, 'x')) << c.bound;
      EXPECT_EQ(done.file.parent_path(), cache->folder()) << c.bound;
    } else {
      EXPECT_EQ(done.text, "failed " + std::to_string(net::INET_E_DOWNLOAD_FAILURE) +
                               ": The download is larger than 299999 bytes.");
    }
    EXPECT_EQ(FilesIn(cache->folder()), 0u) << c.bound << ": the read's file is deleted after the handlers";
  }
}

// The memory a piece of work adds at its peak. A plain build takes the
// resident size's peak (VmHWM, reset to the current size first); under the
// address sanitizer, whose quarantine keeps every freed block resident, it
// is the peak of the live heap, counted by the sanitizer's allocation hooks.
class PeakGrowth {
public:
  PeakGrowth() {
#if QY_HEAP_HOOKS
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    hooked_ = installed;
    live_ = 0;
    peak_ = 0;
    armed_ = hooked_;
#endif
    if (!hooked_) {
      std::ofstream("/proc/self/clear_refs") << "5";
      before_ = StatusKiB("VmRSS:");
    }
  }
  ~PeakGrowth() {
    armed_ = false;
  }
  PeakGrowth(const PeakGrowth&) = delete;
  PeakGrowth& operator=(const PeakGrowth&) = delete;

  std::int64_t Bytes() const {
    return hooked_ ? peak_.load() : (StatusKiB("VmHWM:") - before_) * 1024;
  }

private:
  static std::int64_t StatusKiB(const char* field) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);) {
      if (line.rfind(field, 0) == 0) return std::stoll(line.substr(std::string(field).size()));
    }
    return -1;
  }
#if QY_HEAP_HOOKS
  static void OnMalloc(const volatile void*, std::size_t size) {
    if (!armed_) return;
    const std::int64_t now = live_ += static_cast<std::int64_t>(size);
    for (std::int64_t peak = peak_; now > peak && !peak_.compare_exchange_weak(peak, now);) {
    }
  }
  static void OnFree(const volatile void* block) {
    if (armed_ && block) live_ -= static_cast<std::int64_t>(__sanitizer_get_allocated_size(block));
  }
#endif
  static inline std::atomic<bool> armed_{false};
  static inline std::atomic<std::int64_t> live_{0}, peak_{0};
  bool hooked_ = false;
  std::int64_t before_ = 0;
};

// What a read adds to memory while it is cut at its bound: an endless body
// (served from /dev/zero by a server in a process of its own, so only the
// reader counts) read into a file is not held in memory.
TEST_F(UrlReaderTest, AnEndlessFileReadIsCutAtItsBoundWithoutHoldingItInMemory) {
  std::error_code ec;
  std::filesystem::remove(*folder_ / "www" / "endless.bin", ec);
  std::filesystem::create_symlink("/dev/zero", *folder_ / "www" / "endless.bin", ec);
  ASSERT_FALSE(ec) << ec.message();
  constexpr std::int64_t kBound = std::int64_t{32} << 20;
  const auto cache = std::make_shared<net::UrlCache>();
  reader_ = std::make_unique<net::UrlReader>(win(), clock_, cache);
  reader_->AsyncReadComplete = [this](const net::AsyncProperty& p) { Record("complete", p); };
  net::UrlReader::Options o = Trusting(*certs_);
  o.maxBytes = kBound;
  o.timeoutMs = 0;
  std::int64_t growth = 0;
  {
    const PeakGrowth peak;
    reader_->AsyncRead(server_->Url("endless.bin"), net::vbAsyncTypeFile, "endless", o);
    for (int i = 0; i < 600 && seen_.empty(); ++i) win().Advance(100);
    growth = peak.Bytes();
  }
  ASSERT_FALSE(seen_.empty());
  EXPECT_EQ(seen_.back().text, "failed " + std::to_string(net::INET_E_DOWNLOAD_FAILURE) +
                                   ": The download is larger than " + std::to_string(kBound) + " bytes.");
  EXPECT_EQ(FilesIn(cache->folder()), 0u);
  RecordProperty("PeakGrowthBytes", std::to_string(growth));
  EXPECT_LT(growth, kBound / 4) << "the body went to memory";
}

struct FailureCase {
  const char* label;
  enum Server { kOurs, kForeign } server;
  bool trustOurs;
  const char* path;
  std::int32_t number;
  const char* message;
};

class UrlReaderFailureTest : public UrlReaderTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(UrlReaderFailureTest, EndsInAnErrorStatusThenAFailedCompletion) {
  const FailureCase& c = GetParam();
  const HttpsTestServer& server = c.server == FailureCase::kOurs ? *server_ : *foreignServer_;
  net::UrlReader::Options o = c.trustOurs ? Trusting(*certs_) : net::UrlReader::Options{};
  reader_->AsyncRead(server.Url(c.path), net::vbAsyncTypeByteArray, "f", o);
  win().Advance(1000);
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_EQ(seen_[0].what, "progress");
  EXPECT_EQ(seen_[0].status, net::vbAsyncStatusCodeError);
  EXPECT_EQ(seen_[1].what, "complete");
  EXPECT_THAT(seen_[1].text, HasSubstr("failed " + std::to_string(c.number)));
  EXPECT_THAT(seen_[1].text, HasSubstr(c.message));
}

INSTANTIATE_TEST_SUITE_P(
    Reads, UrlReaderFailureTest,
    ::testing::Values(FailureCase{"ForeignCertificate", FailureCase::kForeign, true, "updates/Updates14.ini",
                                  net::INET_E_INVALID_CERTIFICATE, "certificate"},
                      FailureCase{"NoTrustedRoots", FailureCase::kOurs, false, "updates/Updates14.ini",
                                  net::INET_E_INVALID_CERTIFICATE, "certificate"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(UrlReaderTest, OnlyHttpsAddressesWithAHostAreRead) {
  for (const std::string url : {"http://localhost/updates/Updates14.ini", "ftp://localhost/a", "file:///etc/passwd",
                                "https:///nohost", "updates/Updates14.ini", ""}) {
    try {
      reader_->AsyncRead(url, net::vbAsyncTypeByteArray, "f", Trusting(*certs_));
      ADD_FAILURE() << url << " was read";
    } catch (const ComError& e) {
      EXPECT_EQ(e.number(), net::kInvalidArgument) << url;
    }
  }
  EXPECT_THROW(reader_->AsyncRead(server_->Url("a"), net::vbAsyncTypePicture, "f", Trusting(*certs_)), ComError);
  EXPECT_EQ(reader_->Running(), 0u);
}

TEST_F(UrlReaderTest, ACancelledReadDeliversNothingAndANewReadOfTheNameReplacesIt) {
  reader_->AsyncRead(server_->Url("big.bin"), net::vbAsyncTypeByteArray, "a", Trusting(*certs_));
  reader_->CancelAsyncRead("a");
  EXPECT_EQ(reader_->Running(), 0u);
  EXPECT_THROW(reader_->CancelAsyncRead("a"), ComError) << "nothing of that name runs any more";

  reader_->AsyncRead(server_->Url("big.bin"), net::vbAsyncTypeByteArray, "b", Trusting(*certs_));
  reader_->AsyncRead(server_->Url("updates/Updates14.ini"), net::vbAsyncTypeByteArray, "b", Trusting(*certs_));
  win().Advance(1000);
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_EQ(seen_[1].name, "b");
  EXPECT_THAT(seen_[1].text, HasSubstr("Date=12/01/2026")) << "only the second read of the name reports";
}

TEST_F(UrlReaderTest, ASilentServerTimesOutOnTheMachineClockWhileTheWindowsTimersRun) {
  test::SilentServer silent;
  int ticks = 0;
  const std::uintptr_t timer = win().SetTimer(0, 0, 1000, [&](auto...) { ++ticks; });
  const std::uint64_t start = Now();
  reader_->AsyncRead(silent.Url("updates/Updates14.ini"), net::vbAsyncTypeByteArray, "s", Trusting(*certs_, 18000));

  win().Advance(17000);
  EXPECT_TRUE(seen_.empty());
  EXPECT_EQ(ticks, 17) << "the loop kept running while the read waited";
  win().Advance(1000);
  win().KillTimer(0, timer);
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_EQ(seen_[0].status, net::vbAsyncStatusCodeError);
  EXPECT_EQ(seen_[1].text, "failed " + std::to_string(net::INET_E_CONNECTION_TIMEOUT) + ": The operation timed out.");
  EXPECT_EQ(seen_[1].at - start, 18000u);
  EXPECT_EQ(reader_->Running(), 0u);
}

TEST_F(UrlReaderTest, DroppingTheReaderEndsItsReadsWithoutANotification) {
  test::SilentServer silent;
  reader_->AsyncRead(silent.Url("a"), net::vbAsyncTypeByteArray, "s", Trusting(*certs_));
  reader_.reset();
  win().Advance(1000);
  EXPECT_TRUE(seen_.empty());
  EXPECT_EQ(win().TimerCount(), 0u);
}

// Reads against a server that gives its files validators (ETag and
// Last-Modified) and answers conditional requests.
class UrlReaderCacheTest : public UrlReaderTest {
protected:
  UrlReaderCacheTest() : root_(*folder_ / ("cached-" + std::to_string(++served_))), server_(root_, *certs_) {
    test::WriteServedFile(root_, "Quillory.msi", "the first package");
  }
  // One read of the package to its end; the data or the failure.
  std::string Read(net::UrlReader& reader, std::int32_t bindFlags) {
    net::UrlReader::Options o = Trusting(*certs_);
    o.bindFlags = bindFlags;
    seen_.clear();
    reader.AsyncRead(server_.Url("Quillory.msi"), net::vbAsyncTypeByteArray, "msi", o);
    win().Advance(1000);
    return seen_.empty() ? "(nothing)" : seen_.back().text;
  }
  std::vector<test::RecordingHttpsServer::Request> Requests() { return server_.RequestsFor("/Quillory.msi"); }

  static inline int served_ = 0;
  std::filesystem::path root_;
  test::RecordingHttpsServer server_;
};

TEST_F(UrlReaderCacheTest, ResynchronizingFetchesAgainOnlyWhenTheServersCopyChanged) {
  EXPECT_EQ(Read(*reader_, net::BINDF_RESYNCHRONIZE), "the first package");
  EXPECT_EQ(Read(*reader_, net::BINDF_RESYNCHRONIZE), "the first package") << "the kept copy, unchanged";
  test::WriteServedFile(root_, "Quillory.msi", "the second package");
  EXPECT_EQ(Read(*reader_, net::BINDF_RESYNCHRONIZE), "the second package");

  const auto requests = Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].headers.count("if-none-match"), 0u) << "nothing kept yet";
  EXPECT_EQ(requests[0].status, 200);
  EXPECT_FALSE(requests[1].headers.at("if-none-match").empty());
  EXPECT_EQ(requests[1].headers.count("if-modified-since"), 1u);
  EXPECT_EQ(requests[1].status, 304) << "the server sent nothing again";
  EXPECT_EQ(requests[2].status, 200);
}

TEST_F(UrlReaderCacheTest, WithoutAnEntityTagTheLastModifiedDateDecides) {
  server_.SendEntityTags(false);
  server_.LastModified("/Quillory.msi", "Tue, 01 Dec 2026 10:00:00 GMT");
  EXPECT_EQ(Read(*reader_, net::BINDF_RESYNCHRONIZE), "the first package");
  test::WriteServedFile(root_, "Quillory.msi", "a package of the same date");
  EXPECT_EQ(Read(*reader_, net::BINDF_RESYNCHRONIZE), "the first package") << "not newer by its date";
  server_.LastModified("/Quillory.msi", "Wed, 02 Dec 2026 10:00:00 GMT");
  EXPECT_EQ(Read(*reader_, net::BINDF_RESYNCHRONIZE), "a package of the same date");

  const auto requests = Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[1].headers.count("if-none-match"), 0u);
  EXPECT_EQ(requests[1].headers.at("if-modified-since"), "Tue, 01 Dec 2026 10:00:00 GMT");
  EXPECT_EQ(requests[1].status, 304);
  EXPECT_EQ(requests[2].status, 200);
}

TEST_F(UrlReaderCacheTest, TheNewestVersionIsAlwaysAskedForWhateverIsKept) {
  EXPECT_EQ(Read(*reader_, net::BINDF_RESYNCHRONIZE), "the first package");
  EXPECT_EQ(Read(*reader_, net::BINDF_GETNEWESTVERSION), "the first package");
  const auto requests = Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].headers.count("if-none-match"), 0u);
  EXPECT_EQ(requests[1].headers.count("if-modified-since"), 0u);
  EXPECT_EQ(requests[1].headers.at("cache-control"), "no-cache");
  EXPECT_EQ(requests[1].status, 200);
}

TEST_F(UrlReaderCacheTest, ACacheSharedByReadersKeepsWhatAnEarlierReaderFetched) {
  const auto cache = std::make_shared<net::UrlCache>();
  auto first = std::make_unique<net::UrlReader>(win(), clock_, cache);
  first->AsyncReadComplete = [this](const net::AsyncProperty& p) { Record("complete", p); };
  EXPECT_EQ(Read(*first, net::BINDF_RESYNCHRONIZE), "the first package");
  first.reset();
  net::UrlReader second(win(), clock_, cache);
  second.AsyncReadComplete = [this](const net::AsyncProperty& p) { Record("complete", p); };
  EXPECT_EQ(Read(second, net::BINDF_RESYNCHRONIZE), "the first package");
  ASSERT_EQ(Requests().size(), 2u);
  EXPECT_EQ(Requests()[1].status, 304);

  net::UrlReader own(win(), clock_);
  own.AsyncReadComplete = [this](const net::AsyncProperty& p) { Record("complete", p); };
  EXPECT_EQ(Read(own, net::BINDF_RESYNCHRONIZE), "the first package");
  EXPECT_EQ(Requests().back().status, 200) << "a reader with a cache of its own has nothing kept";
}

// Kept copies are files of the cache's folder, read back from the disk when
// the server answers that nothing changed: what is on the disk is what the
// read gets, a copy gone from the disk fails the read once and is fetched
// again, and the files go with the cache.
TEST_F(UrlReaderCacheTest, KeptCopiesAreFilesOnTheDiskReadBackOnRevalidation) {
  for (const std::int32_t kind : {net::vbAsyncTypeByteArray, net::vbAsyncTypeFile}) {
    SCOPED_TRACE(kind);
    const std::filesystem::path folder = root_.parent_path() / ("kept-" + std::to_string(kind));
    auto cache = std::make_shared<net::UrlCache>(folder);
    auto reader = std::make_unique<net::UrlReader>(win(), clock_, cache);
    reader->AsyncReadComplete = [this](const net::AsyncProperty& p) { Record("complete", p); };
    const std::string url = server_.Url("Quillory.msi");
    const auto read = [&] {
      net::UrlReader::Options o = Trusting(*certs_);
      o.bindFlags = net::BINDF_RESYNCHRONIZE;
      seen_.clear();
      reader->AsyncRead(url, kind, "msi", o);
      win().Advance(1000);
      return seen_.empty() ? "(nothing)" : seen_.back().text;
    };
    const std::size_t requestsBefore = Requests().size();
    EXPECT_EQ(read(), "the first package");
    const net::UrlCache::Entry* kept = cache->Find(url);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->file.parent_path(), folder);
    EXPECT_EQ(Slurp(kept->file), "the first package");
    const std::filesystem::path keptFile = kept->file;

    Spit(keptFile, "the copy on the disk");
    EXPECT_EQ(read(), "the copy on the disk");
    std::filesystem::remove(keptFile);
    EXPECT_EQ(read(), "failed " + std::to_string(net::INET_E_DOWNLOAD_FAILURE) + ": The kept copy could not be read.");
    EXPECT_EQ(cache->Find(url), nullptr);
    EXPECT_EQ(read(), "the first package") << "fetched again";

    const auto requests = Requests();
    ASSERT_EQ(requests.size(), requestsBefore + 4);
    EXPECT_EQ(requests[requestsBefore + 1].status, 304);
    EXPECT_EQ(requests[requestsBefore + 2].status, 304);
    EXPECT_EQ(requests[requestsBefore + 3].status, 200);
    EXPECT_EQ(FilesIn(folder), 1u) << "the one kept copy and no read's file";
    reader.reset();
    cache.reset();
    EXPECT_EQ(FilesIn(folder), 0u) << "the kept copies go with the cache";
  }
}

}  // namespace
}  // namespace qy::platform::testing
