#include "platform/crypto/PackageSignature.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace qy::platform::crypto {
namespace {

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct BioFree {
  void operator()(BIO* bio) const { BIO_free(bio); }
};
struct DigestFree {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

// A refusal leaves nothing on OpenSSL's error queue of the thread (the
// HTTPS transfers read that queue too).
SignatureCheck Refused(std::string reason) {
  ERR_clear_error();
  return {false, std::move(reason)};
}

}  // namespace

SignatureCheck VerifySignedPackage(const std::filesystem::path& package, const std::string& publisherKeyPem) {
  if (publisherKeyPem.empty()) return Refused("No publisher key is installed.");
  const std::unique_ptr<BIO, BioFree> bio(
      BIO_new_mem_buf(publisherKeyPem.data(), static_cast<int>(publisherKeyPem.size())));
  if (!bio) return Refused("The publisher key could not be read.");
  const std::unique_ptr<EVP_PKEY, KeyFree> key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
  if (!key) return Refused("The publisher key could not be read.");

  std::ifstream in(package, std::ios::binary);
  if (!in) return Refused("The package could not be read.");
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return Refused("The package could not be read.");

  constexpr std::size_t kTrailer = 4 + kSignatureMarkSize;
  if (bytes.size() < kTrailer ||
      std::memcmp(bytes.data() + bytes.size() - kSignatureMarkSize, kSignatureMark, kSignatureMarkSize) != 0) {
    return Refused("The package is not signed.");
  }
  const unsigned char* length = bytes.data() + bytes.size() - kTrailer;
  const std::uint32_t signatureSize =
      static_cast<std::uint32_t>(length[0]) | (static_cast<std::uint32_t>(length[1]) << 8) |
      (static_cast<std::uint32_t>(length[2]) << 16) | (static_cast<std::uint32_t>(length[3]) << 24);
  if (signatureSize == 0 || signatureSize > bytes.size() - kTrailer) {
    return Refused("The package's signature block is damaged.");
  }
  const std::size_t payloadSize = bytes.size() - kTrailer - signatureSize;
  const unsigned char* signature = bytes.data() + payloadSize;

  const std::unique_ptr<EVP_MD_CTX, DigestFree> ctx(EVP_MD_CTX_new());
  if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1) {
    return Refused("The signature could not be checked.");
  }
  if (EVP_DigestVerify(ctx.get(), signature, signatureSize, bytes.data(), payloadSize) != 1) {
    return Refused("The package's signature is not the publisher's, or the package was changed.");
  }
  return {true, {}};
}

}  // namespace qy::platform::crypto
