// INI files, the signature check of installer packages and the update
// addresses against libcurl's URL parser.
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cctype>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/MakerHosts.h"
#include "core/Text.h"
#include "core/mSettings.h"
#include "core/qyINI.h"
#include "platform/crypto/PackageSignature.h"
#include "platform/net/UrlReader.h"
#include "tests/fuzz/Fuzz.h"

namespace qy::fuzz {

namespace {

std::string AsciiLower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string Trimmed(std::string_view s) {
  const std::size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  const std::size_t e = s.find_last_not_of(" \t");
  return std::string(s.substr(b, e - b + 1));
}

}  // namespace

// An INI file of the input: every key of its lines reads without a fault;
// values written to them read back, the last one written to a key
// (sections and keys compare without regard to case).
void IniFiles(std::string_view input) {
  World world;
  const std::filesystem::path file = world.AppFolder() / "Fuzz.ini";
  WriteBytes(file, input);
  struct Pair {
    std::string section, key;
  };
  std::vector<Pair> pairs;
  std::string section;
  std::size_t begin = 0;
  // The names checked: printable ASCII, where letter case is plain (what
  // Windows takes as the same letter beyond ASCII depends on the locale).
  const auto plain = [](const std::string& name) {
    for (unsigned char c : name)
      if (c < 0x20 || c >= 0x7F || c == '[' || c == ']' || c == '=' || c == ';') return false;
    return !name.empty();
  };
  while (begin < input.size() && pairs.size() < 16) {
    std::size_t end = input.find('\n', begin);
    if (end == std::string_view::npos) end = input.size();
    std::string_view raw = input.substr(begin, end - begin);
    begin = end + 1;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const std::string line = Trimmed(raw);
    if (line.empty()) continue;
    if (line.front() == '[') {
      // Only a section line of a plain name, closed, names the section of
      // the keys below it.
      const std::size_t close = line.find(']');
      section = close == std::string::npos || close + 1 != line.size() ? "" : Trimmed(line.substr(1, close - 1));
      if (!plain(section)) section.clear();
    } else if (line.find('=') != std::string::npos && !section.empty()) {
      const std::string key = Trimmed(line.substr(0, line.find('=')));
      if (plain(key)) pairs.push_back({section, key});
    }
  }
  for (const Pair& p : pairs) {
    MustNotFail("a key of an INI file is read", input, [&] {
      qyINI ini;
      ini.FileName(file);
      ini.Section(p.section);
      ini.ReadINI(p.key, "(none)");
    });
  }
  std::map<std::pair<std::string, std::string>, std::string> expected;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const std::string value = "value " + std::to_string(i);
    MustNotFail("a key of an INI file is written", input, [&] {
      qyINI ini;
      ini.FileName(file);
      ini.Section(pairs[i].section);
      ini.WriteINI(pairs[i].key, value);
    });
    expected[{AsciiLower(pairs[i].section), AsciiLower(pairs[i].key)}] = value;
  }
  for (const Pair& p : pairs) {
    std::string value;
    MustNotFail("a key written is read", input, [&] {
      qyINI ini;
      ini.FileName(file);
      ini.Section(p.section);
      value = ini.ReadINI(p.key, "(none)");
    });
    ExpectEqual("[" + p.section + "] " + p.key + " reads back the value written last", input, value,
                expected[{AsciiLower(p.section), AsciiLower(p.key)}]);
  }
}

namespace {

// The publisher's key pair of the harness, made once.
struct Publisher {
  EVP_PKEY* key = nullptr;
  std::string publicPem;

  Publisher() {
    key = EVP_EC_gen("P-256");
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(bio, key);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    publicPem.assign(data, static_cast<std::size_t>(size));
    BIO_free(bio);
  }
  ~Publisher() { EVP_PKEY_free(key); }

  std::string Sign(std::string_view payload) const {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    std::size_t size = 0;
    std::string signature;
    if (EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, key) == 1 &&
        EVP_DigestSign(ctx, nullptr, &size, reinterpret_cast<const unsigned char*>(payload.data()), payload.size()) ==
            1) {
      signature.resize(size);
      EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(signature.data()), &size,
                     reinterpret_cast<const unsigned char*>(payload.data()), payload.size());
      signature.resize(size);
    }
    EVP_MD_CTX_free(ctx);
    return signature;
  }
};

std::string SignedPackage(std::string_view payload, const std::string& signature) {
  std::string package(payload);
  package += signature;
  const auto n = static_cast<std::uint32_t>(signature.size());
  for (int i = 0; i < 4; ++i) package += static_cast<char>((n >> (8 * i)) & 0xFF);
  package += platform::crypto::kSignatureMark;
  return package;
}

}  // namespace

// The input as a package is refused with a reason (it carries no signature
// of the publisher); signed, it passes; changed after signing, or with its
// signature's length changed, it is refused.
void PackageSignature(std::string_view input) {
  static const Publisher publisher;
  World world;
  const std::filesystem::path file = world.AppFolder() / "Setup.msi";
  const auto check = [&](std::string_view bytes) {
    WriteBytes(file, bytes);
    return platform::crypto::VerifySignedPackage(file, publisher.publicPem);
  };
  const platform::crypto::SignatureCheck raw = check(input);
  Expect(!raw.valid && !raw.reason.empty(), "a package without the publisher's signature is refused", input,
         raw.valid ? "valid" : "refused without a reason", "refused: <reason>");
  const std::string signature = publisher.Sign(input);
  const std::string package = SignedPackage(input, signature);
  const platform::crypto::SignatureCheck good = check(package);
  Expect(good.valid, "a package signed by the publisher passes", input, good.reason, "valid");
  if (!input.empty()) {
    std::string changed = package;
    changed[static_cast<unsigned char>(input[0]) % input.size()] ^= 0x01;
    const platform::crypto::SignatureCheck bad = check(changed);
    Expect(!bad.valid, "a package changed after signing is refused", input, "valid", "refused");
  }
  std::string longer = package;
  longer[input.size() + signature.size()] = static_cast<char>(longer[input.size() + signature.size()] + 1);
  const platform::crypto::SignatureCheck wrongLength = check(longer);
  Expect(!wrongLength.valid, "a package whose signature's length is changed is refused", input, "valid", "refused");
}

// An update address the check accepts is one libcurl's URL parser reads as
// https to exactly an allowed host, with no user information, and the
// parser's writing of it, which the download fetches, reads the same.
void UpdateAddresses(std::string_view input) {
  World world;
  mSettings::LoadSettingsDoc();
  mSettings::SaveXMLSetting("Settings", "UpdateHosts", "localhost;127.0.0.1");
  const std::string url(input);
  std::optional<std::string> fetched;
  MustNotFail("the address is checked", input, [&] { fetched = makerhosts::AllowedAddress(url); });
  if (!fetched) return;
  const std::optional<platform::net::ParsedUrl> given = platform::net::ParseUrl(url);
  const std::optional<platform::net::ParsedUrl> written = platform::net::ParseUrl(*fetched);
  Expect(given && written, "the parser reads an accepted address and its writing", input, *fetched, "two parses");
  for (const platform::net::ParsedUrl& p : {*given, *written}) {
    ExpectEqual("the scheme is https", input, p.scheme, "https");
    ExpectEqual("no user information", input, p.user + p.password + p.options + p.zoneId, "");
    Expect(makerhosts::HostAllowed(p.host), "the host connected to is allowed", input, p.host, "an allowed host");
  }
  ExpectEqual("the written address connects to the same host", input, written->host + ":" + written->port,
              given->host + ":" + given->port);
  ExpectEqual("the written address is written the same again", input, written->url, *fetched);
}

}  // namespace qy::fuzz
