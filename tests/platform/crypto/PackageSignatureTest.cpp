// The installer package's signature check with real keys made by openssl:
// the publisher's signature passes; an unsigned, foreign-signed, altered or
// damaged package and a missing key are refused with their reason.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/crypto/PackageSignature.h"
#include "tests/platform/TempFolder.h"
#include "tests/platform/net/HttpsTestServer.h"

namespace qy::platform::crypto {
namespace {

using ::testing::HasSubstr;

struct Keys {
  testing::TempFolder folder;
  test::PublisherKeys publisher{folder.path() / "publisher"};
  test::PublisherKeys foreign{folder.path() / "foreign"};
};

Keys& SharedKeys() {
  static Keys keys;
  return keys;
}

struct Case {
  const char* label;
  // The package from the publisher's signed payload.
  std::string (*make)(const Keys& keys);
  bool valid;
  const char* reason;
};

const std::string kPayload = std::string("MSI\0\x01 package bytes\r\n", 21) + std::string(3000, 'x');

class PackageSignatureTest : public ::testing::TestWithParam<Case> {};

TEST_P(PackageSignatureTest, OnlyThePublishersUnchangedPackagePasses) {
  const Case& c = GetParam();
  const Keys& keys = SharedKeys();
  const auto file = keys.folder.path() / (std::string(c.label) + ".msi");
  std::ofstream(file, std::ios::binary) << c.make(keys);
  const SignatureCheck check = VerifySignedPackage(file, keys.publisher.PublicPem());
  EXPECT_EQ(check.valid, c.valid);
  EXPECT_THAT(check.reason, HasSubstr(c.reason));
}

INSTANTIATE_TEST_SUITE_P(
    Packages, PackageSignatureTest,
    ::testing::Values(
        Case{"Signed", [](const Keys& k) { return k.publisher.Signed(kPayload); }, true, ""},
        Case{"Unsigned", [](const Keys&) { return kPayload; }, false, "not signed"},
        Case{"ForeignKey", [](const Keys& k) { return k.foreign.Signed(kPayload); }, false, "not the publisher's"},
        Case{"AlteredPayload",
             [](const Keys& k) {
               std::string p = k.publisher.Signed(kPayload);
               p[40] ^= 1;
               return p;
             },
             false, "was changed"},
        Case{"BytesPutInFront", [](const Keys& k) { return "MZ" + k.publisher.Signed(kPayload); }, false,
             "was changed"},
        Case{"BlockLongerThanTheFile",
             [](const Keys& k) {
               std::string p = k.publisher.Signed(kPayload);
               p[p.size() - 9] = '\x7F';  // the length's top byte
               return p;
             },
             false, "damaged"},
        Case{"OnlyTheMark", [](const Keys&) { return std::string("\0\0\0\0QYSIGv1\n", 12); }, false, "damaged"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(PackageSignatureKeyTest, WithoutAReadableKeyNothingPasses) {
  const Keys& keys = SharedKeys();
  const auto file = keys.folder.path() / "any.msi";
  std::ofstream(file, std::ios::binary) << keys.publisher.Signed(kPayload);
  EXPECT_THAT(VerifySignedPackage(file, "").reason, HasSubstr("No publisher key"));
  EXPECT_THAT(VerifySignedPackage(file, "-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n").reason,
              HasSubstr("could not be read"));
  EXPECT_THAT(VerifySignedPackage(keys.folder.path() / "missing.msi", keys.publisher.PublicPem()).reason,
              HasSubstr("could not be read"));
}

}  // namespace
}  // namespace qy::platform::crypto
