// The recording HTTPS server of the download tests: a listening socket on
// 127.0.0.1, OpenSSL's server side, one connection at a time.
#include "tests/platform/net/RecordingHttpsServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace qy::test {
namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return s;
}

std::string Trim(const std::string& s) {
  const std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

std::string HttpDate(std::time_t t) {
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[64];
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &tm);
  return text;
}

// Seconds of an HTTP date; -1 when it does not read as one.
long long ParseHttpDate(const std::string& text) {
  std::tm tm{};
  const char* end = strptime(text.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &tm);
  if (!end) return -1;
  return static_cast<long long>(timegm(&tm));
}

std::string EntityTag(const std::string& body) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : body) h = (h ^ c) * 1099511628211ull;
  char text[32];
  std::snprintf(text, sizeof text, "\"%016llx\"", static_cast<unsigned long long>(h));
  return text;
}

}  // namespace

RecordingHttpsServer::RecordingHttpsServer(const std::filesystem::path& root, const TestCertificates& certificates)
    : root_(root) {
  // A client that leaves in the middle of a streamed answer must not end
  // the test program.
  std::signal(SIGPIPE, SIG_IGN);
  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  if (!ctx || SSL_CTX_use_certificate_chain_file(ctx, certificates.serverCert.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(ctx, certificates.serverKey.c_str(), SSL_FILETYPE_PEM) != 1) {
    if (ctx) SSL_CTX_free(ctx);
    throw std::runtime_error("the recording HTTPS server cannot take its certificate");
  }
  context_ = ctx;
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      listen(listener_, 16) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    throw std::runtime_error("the recording HTTPS server cannot listen");
  }
  port_ = ntohs(addr.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

RecordingHttpsServer::~RecordingHttpsServer() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) close(listener_);
  SSL_CTX_free(static_cast<SSL_CTX*>(context_));
}

std::string RecordingHttpsServer::Url(const std::string& path) const {
  return "https://localhost:" + std::to_string(port_) + "/" + path;
}

std::vector<RecordingHttpsServer::Request> RecordingHttpsServer::Requests() const {
  std::lock_guard<std::mutex> lock(m_);
  return requests_;
}

std::vector<RecordingHttpsServer::Request> RecordingHttpsServer::RequestsFor(const std::string& path) const {
  std::vector<Request> found;
  for (const Request& r : Requests())
    if (r.path == path) found.push_back(r);
  return found;
}

void RecordingHttpsServer::LastModified(const std::string& path, const std::string& httpDate) {
  std::lock_guard<std::mutex> lock(m_);
  lastModified_[path] = httpDate;
}

void RecordingHttpsServer::Stream(const std::string& path, std::size_t chunk, int pauseMs, long long total) {
  std::lock_guard<std::mutex> lock(m_);
  streams_[path] = Streamed{chunk, pauseMs, total};
}

void RecordingHttpsServer::SendStream(void* ssl, const Streamed& stream) {
  const auto write = [ssl](const std::string& text) {
    return SSL_write(static_cast<SSL*>(ssl), text.data(), static_cast<int>(text.size())) > 0;
  };
  if (!write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nTransfer-Encoding: chunked\r\n"
             "Connection: close\r\n\r\n"))
    return;
  long long sent = 0;
  while (!stop_ && (stream.total < 0 || sent < stream.total)) {
    const std::size_t n =
        stream.total < 0
            ? stream.chunk
            : static_cast<std::size_t>(std::min<long long>(static_cast<long long>(stream.chunk), stream.total - sent));
    std::ostringstream size;
    size << std::hex << n;
    if (!write(size.str() + "\r\n" + std::string(n, 'z') + "\r\n")) return;
    sent += static_cast<long long>(n);
    for (int waited = 0; waited < stream.pauseMs && !stop_; waited += 10)
      std::this_thread::sleep_for(std::chrono::milliseconds(std::min(10, stream.pauseMs - waited)));
  }
  if (!stop_) write("0\r\n\r\n");
}

void RecordingHttpsServer::Serve() {
  while (!stop_) {
    pollfd p{listener_, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    const int client = accept(listener_, nullptr, nullptr);
    if (client < 0) continue;
    timeval timeout{5, 0};
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    Answer(client);
    close(client);
  }
}

void RecordingHttpsServer::Answer(int client) {
  SSL* ssl = SSL_new(static_cast<SSL_CTX*>(context_));
  SSL_set_fd(ssl, client);
  if (SSL_accept(ssl) != 1) {
    ERR_clear_error();
    SSL_free(ssl);
    return;
  }
  std::string head;
  char buffer[4096];
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
    const int n = SSL_read(ssl, buffer, sizeof buffer);
    if (n <= 0) break;
    head.append(buffer, static_cast<std::size_t>(n));
  }
  Request request;
  std::istringstream lines(head);
  std::string line;
  std::getline(lines, line);
  std::istringstream first(line);
  first >> request.method >> request.path;
  while (std::getline(lines, line) && line != "\r" && !line.empty()) {
    const std::size_t colon = line.find(':');
    if (colon != std::string::npos) request.headers[Lower(line.substr(0, colon))] = Trim(line.substr(colon + 1));
  }

  std::optional<Streamed> stream;
  {
    std::lock_guard<std::mutex> lock(m_);
    const auto found = streams_.find(request.path);
    if (request.method == "GET" && found != streams_.end()) stream = found->second;
  }
  if (stream) {
    request.status = 200;
    {
      std::lock_guard<std::mutex> lock(m_);
      requests_.push_back(request);
    }
    SendStream(ssl, *stream);
    SSL_shutdown(ssl);
    SSL_free(ssl);
    ERR_clear_error();
    return;
  }
  std::string status = "404 Not Found", headers, body = "not found\n";
  const std::filesystem::path relative = std::filesystem::path(request.path).relative_path();
  bool inside = !relative.empty();
  for (const auto& part : relative)
    if (part == "..") inside = false;
  const std::filesystem::path file = root_ / relative;
  struct stat info {};
  if (request.method == "GET" && inside && stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    body = content.str();
    std::string modified = HttpDate(info.st_mtime);
    {
      std::lock_guard<std::mutex> lock(m_);
      const auto set = lastModified_.find(request.path);
      if (set != lastModified_.end()) modified = set->second;
    }
    const std::string tag = EntityTag(body);
    bool unchanged = false;
    if (etags_ && request.headers.count("if-none-match")) {
      unchanged = request.headers["if-none-match"] == tag || request.headers["if-none-match"] == "*";
    } else if (request.headers.count("if-modified-since")) {
      const long long since = ParseHttpDate(request.headers["if-modified-since"]);
      unchanged = since >= 0 && ParseHttpDate(modified) <= since;
    }
    headers = (etags_ ? "ETag: " + tag + "\r\n" : std::string()) + "Last-Modified: " + modified + "\r\n";
    if (unchanged) {
      status = "304 Not Modified";
      body.clear();
    } else {
      status = "200 OK";
    }
  }
  request.status = std::stoi(status.substr(0, 3));
  {
    std::lock_guard<std::mutex> lock(m_);
    requests_.push_back(request);
  }
  const std::string answer =
      "HTTP/1.1 " + status + "\r\n" + headers +
      "Content-Type: application/octet-stream\r\nContent-Length: " + std::to_string(body.size()) +
      "\r\nConnection: close\r\n\r\n" + body;
  SSL_write(ssl, answer.data(), static_cast<int>(answer.size()));
  SSL_shutdown(ssl);
  SSL_free(ssl);
  ERR_clear_error();
}

}  // namespace qy::test
