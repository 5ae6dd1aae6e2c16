// A real HTTPS server on this machine for the tests of downloads: the tests
// make their own certificate authority and a server certificate for
// "localhost" and 127.0.0.1 (nothing is kept in the tree), and serve a
// folder with OpenSSL's own web server (`openssl s_server -WWW`), which
// answers every GET with "200 ok" and the file, or with its error text when
// the file is missing. A silent server accepts connections and never
// answers.
#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string>

namespace qy::test {

// A certificate authority and a server certificate signed by it, made with
// the openssl program in folder.
struct TestCertificates {
  explicit TestCertificates(const std::filesystem::path& folder, const std::string& name = "Quillory Test");
  std::filesystem::path caFile, serverCert, serverKey;
};

class HttpsTestServer {
public:
  // Serves root (the folder itself, its files by their relative paths).
  HttpsTestServer(const std::filesystem::path& root, const TestCertificates& certificates);
  ~HttpsTestServer();
  HttpsTestServer(const HttpsTestServer&) = delete;
  HttpsTestServer& operator=(const HttpsTestServer&) = delete;

  int Port() const { return port_; }
  // "https://localhost:<port>/<path>".
  std::string Url(const std::string& path) const;

private:
  pid_t pid_ = 0;
  int port_ = 0;
};

// Listens on 127.0.0.1 and never accepts: a client's connection is made by
// the system's backlog, and then nothing comes.
class SilentServer {
public:
  SilentServer();
  ~SilentServer();
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;
  int Port() const { return port_; }
  std::string Url(const std::string& path) const;

private:
  int socket_ = -1;
  int port_ = 0;
};

// One certificate authority and one server per test program, made on first
// use in a folder of its own and ended when the program ends; tests put the
// files they serve into root.
struct SharedHttps {
  SharedHttps();
  ~SharedHttps();
  std::filesystem::path folder, root;
  TestCertificates certs;
  HttpsTestServer server;
};
SharedHttps& SharedServer();

// A publisher's key pair for signed installer packages, made with the
// openssl program in folder (an EC key on P-256).
struct PublisherKeys {
  explicit PublisherKeys(const std::filesystem::path& folder);
  std::filesystem::path folder, privateKey, publicKey;
  // The public key in PEM, as the setup keeps it.
  std::string PublicPem() const;
  // payload followed by the signature block of this key
  // (platform/crypto/PackageSignature.h), signed with `openssl dgst`.
  std::string Signed(const std::string& payload) const;
};

// Writes text into root/path, making its folders.
void WriteServedFile(const std::filesystem::path& root, const std::string& path, const std::string& text);

}  // namespace qy::test
