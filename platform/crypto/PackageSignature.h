// The signature check of a downloaded installer package (WinVerifyTrust's
// part for the add-in's updates): a package carries the signature of its
// publisher in a block appended to it, and the check answers whether that
// signature was made over the bytes before the block with the private key
// that belongs to the publisher key given (OpenSSL).
//
// A signed package is laid out as
//
//   payload | signature | length | "QYSIGv1\n"
//
// where signature is the DER signature of the SHA-256 digest of payload
// (what `openssl dgst -sha256 -sign key.pem payload` writes; an RSA or an
// EC key), length its size in bytes as a 4-byte little-endian number, and
// the last 8 bytes the block's mark. The publisher key is the public key in
// PEM ("-----BEGIN PUBLIC KEY-----").
#pragma once
#include <filesystem>
#include <string>

namespace qy::platform::crypto {

inline constexpr char kSignatureMark[] = "QYSIGv1\n";
inline constexpr std::size_t kSignatureMarkSize = 8;

struct SignatureCheck {
  bool valid = false;
  // Why the package was refused (empty when valid).
  std::string reason;
};

// Checks the package file against the publisher key (PEM text). Refused:
// no key or one that cannot be read, a file that cannot be read, no
// signature block, a block that does not fit the file, a signature made
// with another key, or a payload that was changed after signing.
SignatureCheck VerifySignedPackage(const std::filesystem::path& package, const std::string& publisherKeyPem);

}  // namespace qy::platform::crypto
