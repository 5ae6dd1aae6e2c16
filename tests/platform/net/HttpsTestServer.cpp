// The tests' HTTPS server: certificates made with the openssl program and
// its s_server serving a folder, started and ended by the test itself.
#include "tests/platform/net/HttpsTestServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/BuildPaths.h"

namespace qy::test {
namespace {

// Starts args in folder with stdout and stderr going to output. The child
// ends with the test program, also when that aborts.
pid_t Spawn(const std::vector<std::string>& args, const std::filesystem::path& folder,
            const std::filesystem::path& output) {
  // The array points into the strings of args and ends with the null that execv requires. It is
  // built before the fork, so the child need not allocate memory.
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("cannot start " + args[0]);
  if (pid == 0) {
    // The signal is only sent for a parent that ends after this call. If the parent was already
    // gone, the child has a new parent by now, and the next line catches that.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The output file is opened before the folder changes, so a relative output path still counts
    // from the caller's folder. Failures leave through _exit, so the child never runs on into the
    // test program's own code or exit handlers.
    if (in < 0 || out < 0 || chdir(folder.c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    execv(args[0].c_str(), argv.data());
    // Reached only when execv failed, since a successful call does not return. There is no PATH
    // search, so args[0] has to be a path to the program.
    _exit(127);
  }
  return pid;
}

// A file that does not exist yet gives an empty string, which the server's start loop relies on
// while it waits for the log.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs one openssl command to its end, so the next call can use the files it wrote. The log is
// emptied at each run, so the error text holds the output of the failed command alone. After the
// insert, args[1] is the subcommand.
void Openssl(const std::filesystem::path& folder, std::vector<std::string> args) {
  args.insert(args.begin(), OpensslProgram());
  const std::filesystem::path log = folder / "openssl.log";
  const pid_t pid = Spawn(args, folder, log);
  int status = 0;
  waitpid(pid, &status, 0);
  // A command ended by a signal has no exit code and counts as failed too.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("openssl " + args[1] + " failed: " + ReadAll(log));
  }
}

}  // namespace

// The steps build on each other: the authority's key and certificate, the server's key and
// request, then the request signed by the authority. Plain file names are enough because each
// command runs inside folder. -nodes leaves the keys without a passphrase, which nobody could type
// as stdin is /dev/null.
TestCertificates::TestCertificates(const std::filesystem::path& folder, const std::string& name) {
  std::filesystem::create_directories(folder);
  caFile = folder / "ca.pem";
  serverCert = folder / "server.pem";
  serverKey = folder / "server.key";
  const std::string curve = "ec_paramgen_curve:P-256";
  Openssl(folder, {"req", "-x509", "-newkey", "ec", "-pkeyopt", curve, "-nodes", "-keyout", "ca.key", "-out", "ca.pem",
                   "-days", "2", "-subj", "/CN=" + name + " CA"});
  Openssl(folder, {"req", "-newkey", "ec", "-pkeyopt", curve, "-nodes", "-keyout", "server.key", "-out", "server.csr",
                   "-subj", "/CN=localhost"});
  // Clients compare the host with these names, so both localhost and the loopback address have to
  // be listed. The temporary stream closes at the end of the statement, before openssl reads the
  // file.
  std::ofstream(folder / "server.ext") << "subjectAltName=DNS:localhost,IP:127.0.0.1\n";
  Openssl(folder, {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-out",
                   "server.pem", "-days", "2", "-extfile", "server.ext"});
}

PublisherKeys::PublisherKeys(const std::filesystem::path& keyFolder) : folder(keyFolder) {
  std::filesystem::create_directories(folder);
  privateKey = folder / "publisher.key";
  publicKey = folder / "publisher.pub";
  Openssl(folder, {"genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256", "-out", privateKey.string()});
  // The public key is derived from the private one, so this has to come second.
  Openssl(folder, {"pkey", "-in", privateKey.string(), "-pubout", "-out", publicKey.string()});
}

std::string PublisherKeys::PublicPem() const {
  return ReadAll(publicKey);
}

// Returns payload, signature, signature length in four bytes with the lowest first, and an
// eight-byte end mark. An ECDSA signature varies in length, so a reader starts at the end and
// works back: a signature of 70 bytes gives 46 00 00 00 in hex, and the whole is 82 bytes longer
// than the payload.
std::string PublisherKeys::Signed(const std::string& payload) const {
  static int signedCount = 0;
  // The counter gives every call its own files, so earlier payloads and signatures are not
  // overwritten.
  const std::filesystem::path input = folder / ("payload" + std::to_string(++signedCount));
  const std::filesystem::path signature = input.string() + ".sig";
  std::ofstream(input, std::ios::binary) << payload;
  Openssl(folder, {"dgst", "-sha256", "-sign", privateKey.string(), "-out", signature.string(), input.string()});
  const std::string sig = ReadAll(signature);
  std::string block = payload + sig;
  const auto size = static_cast<std::uint32_t>(sig.size());
  for (int i = 0; i < 4; ++i) block += static_cast<char>((size >> (8 * i)) & 0xFF);
  return block + "QYSIGv1\n";
}

HttpsTestServer::HttpsTestServer(const std::filesystem::path& root, const TestCertificates& certificates) {
  // A log of its own per server: the port is read from it.
  static int started = 0;
  const std::filesystem::path out =
      root.parent_path() / (root.filename().string() + ".server" + std::to_string(++started) + ".log");
  // An old log of the same name could otherwise be read as this server's and give a wrong port.
  std::filesystem::remove(out);
  // Port 0 lets the system pick a free one, so test programs can run side by side; the server
  // prints the chosen port to its log.
  pid_ = Spawn({OpensslProgram(), "s_server", "-WWW", "-accept", "127.0.0.1:0", "-cert",
                certificates.serverCert.string(), "-key", certificates.serverKey.string()},
               root, out);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    const std::string text = ReadAll(out);
    const std::size_t at = text.find("ACCEPT 127.0.0.1:");
    const std::size_t end = at == std::string::npos ? at : text.find('\n', at);
    if (end != std::string::npos) {
      port_ = std::stoi(text.substr(at + 17, end - at - 17));
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // A constructor that throws gets no destructor call, so the child has to be ended and collected
  // here.
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  throw std::runtime_error("the HTTPS test server did not start: " + ReadAll(out));
}

HttpsTestServer::~HttpsTestServer() {
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

// The slash is added here, so path comes without one. The host is localhost because the
// certificate names it.
std::string HttpsTestServer::Url(const std::string& path) const {
  return "https://localhost:" + std::to_string(port_) + "/" + path;
}

// Listens but never accepts. The system completes the TCP connection from the backlog, so a client
// connects and then waits for a TLS answer that does not come, which suits tests of timeouts.
SilentServer::SilentServer() {
  socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  // The calls run from left to right and stop at the first failure. getsockname comes last because
  // the port chosen for 0 is known only after bind.
  if (socket_ < 0 || bind(socket_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(socket_, 16) != 0 ||
      getsockname(socket_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    throw std::runtime_error("the silent test server cannot listen");
  }
  port_ = ntohs(addr.sin_port);
}

SilentServer::~SilentServer() {
  close(socket_);
}

std::string SilentServer::Url(const std::string& path) const {
  return "https://localhost:" + std::to_string(port_) + "/" + path;
}

namespace {

// The process id keeps test programs that run at the same time out of each other's folder.
std::filesystem::path SharedFolder() {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qy-https-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "www");
  return folder;
}

}  // namespace

// The server reads root and certs as it starts, so both must be ready before it. Members are
// initialised in the order of their declaration in the class, not in the order of this list.
SharedHttps::SharedHttps()
    : folder(SharedFolder()), root(folder / "www"), certs(folder / "certs"), server(root, certs) {}

SharedHttps::~SharedHttps() {
  // The error code form of remove_all reports a failed removal without throwing, which a
  // destructor must not do.
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

SharedHttps& SharedServer() {
  // Started at the first call and kept until the program exits, so tests that never ask for it do
  // not pay for certificates and a server.
  static SharedHttps shared;
  return shared;
}

// Creates missing subfolders and replaces a file of the same name. The stream closes before the
// function returns, so a request made afterwards gets the whole text.
void WriteServedFile(const std::filesystem::path& root, const std::string& path, const std::string& text) {
  const std::filesystem::path file = root / path;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

}  // namespace qy::test
