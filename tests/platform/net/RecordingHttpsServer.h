// An HTTPS server inside the test program (OpenSSL on a thread of its own)
// that serves a folder as a web server with validators does: every file
// with an ETag and a Last-Modified date, "304 Not Modified" to a GET whose
// If-None-Match (or, without it, If-Modified-Since) still matches, 404 for
// a missing file. It keeps every request it received, so a test sees what
// reached the server. Connections are closed after each answer.
#pragma once
#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/net/HttpsTestServer.h"

namespace qy::test {

class RecordingHttpsServer {
public:
  struct Request {
    std::string method, path;
    std::map<std::string, std::string> headers;  // names in lower case
    int status = 0;                              // what the server answered
  };

  RecordingHttpsServer(const std::filesystem::path& root, const TestCertificates& certificates);
  ~RecordingHttpsServer();
  RecordingHttpsServer(const RecordingHttpsServer&) = delete;
  RecordingHttpsServer& operator=(const RecordingHttpsServer&) = delete;

  int Port() const { return port_; }
  // "https://localhost:<port>/<path>".
  std::string Url(const std::string& path) const;
  // The requests received so far, in order.
  std::vector<Request> Requests() const;
  // The requests for one path ("/updates/Restart.ini").
  std::vector<Request> RequestsFor(const std::string& path) const;
  // The Last-Modified date the server gives a file: its modification time
  // unless set here (an HTTP date, "Tue, 01 Dec 2026 10:00:00 GMT").
  void LastModified(const std::string& path, const std::string& httpDate);
  // Whether answers carry an ETag (default true); without it only the
  // Last-Modified date validates a kept copy.
  void SendEntityTags(bool send) { etags_ = send; }
  // Answers a GET of path ("/endless") with a chunked "200 OK" of its own
  // instead of a file: `chunk` bytes every pauseMs, `total` bytes in all (a
  // negative total: until the client goes or the server ends).
  void Stream(const std::string& path, std::size_t chunk, int pauseMs, long long total);

private:
  void Serve();
  void Answer(int client);

  std::filesystem::path root_;
  void* context_ = nullptr;  // SSL_CTX
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<bool> etags_{true};
  mutable std::mutex m_;
  std::vector<Request> requests_;
  std::map<std::string, std::string> lastModified_;
  struct Streamed {
    std::size_t chunk = 0;
    int pauseMs = 0;
    long long total = -1;
  };
  std::map<std::string, Streamed> streams_;
  void SendStream(void* ssl, const Streamed& stream);
  std::thread thread_;
};

}  // namespace qy::test
