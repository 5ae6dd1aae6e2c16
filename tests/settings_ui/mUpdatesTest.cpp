// The update check's rules: the maker's hosts an address or a support
// address must be on (and how a test installation adds its own), the update
// file's address per Outlook version, the cleaning of address values and
// the version comparisons.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/HuntERR31.h"
#include "core/mSettings.h"
#include "settings_ui/mUpdates.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::ElementsAre;

class mUpdatesTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    mSettings::LoadSettingsDoc();
  }
};

TEST_F(mUpdatesTest, OnlyHttpsAddressesOnTheMakersHostsAreAllowed) {
  struct Case {
    const char* url;
    bool allowed;
  };
  const Case cases[] = {
      {"https://updates.tarnwick.example/updates/Updates.ini", true},
      {"https://tarnwick.example/a.msi", true},
      {"HTTPS://Updates.Tarnwick.Example:8443/a.msi", true},
      {"http://updates.tarnwick.example/updates/Updates.ini", false},  // not https
      {"https://updates.tarnwick.example.evil.test/a.msi", false},     // the maker's name inside another host
      {"https://eviltarnwick.example/a.msi", false},                   // not below the maker's domain
      {"https://tarnwick.example@evil.test/a.msi", false},             // a user name hides the real host
      {"https://evil.test/tarnwick.example/a.msi", false},
      {"https://updates.tarnwick.example:x/a", false},
      {"https://updates.tarnwick.example:1/a", true},  // the ports of TCP: 1 to 65535
      {"https://updates.tarnwick.example:65535/a", true},
      {"https://updates.tarnwick.example:065535/a", false},
      {"https://updates.tarnwick.example:65536/a", false},
      {"https://updates.tarnwick.example:99999/a", false},
      {"https://updates.tarnwick.example:4294967739/a", false},  // 443 past 32 bits
      {"https://updates.tarnwick.example:0/a", false},
      {"https://updates.tarnwick.example:/a", false},
      {"https://localhost:4433/a.msi", false},  // the test host until the setting names it
      {"ftp://tarnwick.example/a", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(mUpdates::IsAllowedAddress(c.url), c.allowed) << c.url;
}

// The host the check accepts is the host libcurl's URL parser, which the
// download hands the library, reads: whatever the two would read
// differently is refused, and an accepted address comes back as the parser
// writes it.
TEST_F(mUpdatesTest, TheCheckedHostIsTheOneTheUrlParserConnectsTo) {
  mSettings::SaveXMLSetting("Settings", "UpdateHosts", "127.0.0.1");
  struct Case {
    const char* url;
    const char* fetched;  // nullptr: refused
  };
  const Case cases[] = {
      {"https://tarnwick.example\\@evil.example/Updates.ini", nullptr},  // the parser connects to evil.example
      {"https://tarnwick.example%5c@evil.example/Updates.ini", nullptr},
      {"https://tarnwick.example%5C@evil.example/", nullptr},
      {"https://user:secret@tarnwick.example/a", nullptr},
      {"https://tarnwick.example:443@evil.example/a", nullptr},
      {"https://evil.example#@tarnwick.example/a", nullptr},
      {"https://evil.example?@tarnwick.example/a", nullptr},
      {"https://tarnwick.example/a\\b.msi", nullptr},  // no backslash anywhere
      {"https:\\\\tarnwick.example/a", nullptr},
      {"https://[::1]/a", nullptr},  // IPv6 literals are on no list
      {"https://[::ffff:127.0.0.1]/a", nullptr},
      {"https://[fe80::1%25eth0]/a", nullptr},
      {"https://tarnwick.example./a", nullptr},  // a trailing dot is another name to the check
      {"https://updates.tarnwick.example../a", nullptr},
      {"https://tarnwick%2Eexample/a", nullptr},
      {"https://2130706433/a", nullptr},  // the parser reads 127.0.0.1
      {"https://0x7f.0.0.1/a", nullptr},
      {"https://tarnwick.example /a", nullptr},
      {"https:tarnwick.example/a", nullptr},
      {"https://127.0.0.1/a", "https://127.0.0.1/a"},
      {"https://UPDATES.TARNWICK.EXAMPLE/a", "https://UPDATES.TARNWICK.EXAMPLE/a"},
      {"HTTPS://tarnwick.example:8443/a?b=c", "https://tarnwick.example:8443/a?b=c"},
      {"https://tarnwick.example:443/a", "https://tarnwick.example:443/a"},
      {"https://tarnwick.example", "https://tarnwick.example/"},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> fetched = mUpdates::AllowedAddress(c.url);
    EXPECT_EQ(mUpdates::IsAllowedAddress(c.url), c.fetched != nullptr) << c.url;
    if (!c.fetched) {
      EXPECT_EQ(fetched, std::nullopt) << c.url;
      continue;
    }
    ASSERT_TRUE(fetched.has_value()) << c.url;
    EXPECT_EQ(*fetched, c.fetched) << c.url;
    EXPECT_EQ(mUpdates::AllowedAddress(*fetched), fetched) << "the parser's writing reads the same: " << c.url;
  }
}

TEST_F(mUpdatesTest, TheSettingAddsHostsToTheOnePlaceTheyAreKept) {
  mSettings::SaveXMLSetting("Settings", "UpdateHosts", " LocalHost ;; bad host;127.0.0.1");
  EXPECT_THAT(mUpdates::AllowedHosts(), ElementsAre("tarnwick.example", "localhost", "127.0.0.1"));
  EXPECT_TRUE(mUpdates::IsAllowedAddress("https://localhost:4433/a.msi"));
  EXPECT_TRUE(mUpdates::IsAllowedEmail("support@mail.localhost"));
  EXPECT_FALSE(mUpdates::IsAllowedAddress("http://localhost:4433/a.msi"));
}

TEST_F(mUpdatesTest, SupportAddressesArePlainAndOnTheMakersDomains) {
  struct Case {
    const char* address;
    bool plain, allowed;
  };
  const Case cases[] = {
      {"support@tarnwick.example", true, true},
      {"help.desk+x@mail.tarnwick.example", true, true},
      {"support@evil.test", true, false},
      {"support@tarnwick.example?cc=a@evil.test", false, false},
      {"Support <support@tarnwick.example>", false, false},
      {"a@b@tarnwick.example", false, false},
      {"support@tarnwick.example\r\nBcc: x@evil.test", false, false},
      {"\"x\"@tarnwick.example", false, false},
      {"@tarnwick.example", false, false},
      {"support@tarnwick", false, false},  // no domain with a dot
      {"support@", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mUpdates::IsPlainEmail(c.address), c.plain) << c.address;
    EXPECT_EQ(mUpdates::IsAllowedEmail(c.address), c.allowed) << c.address;
  }
}

TEST_F(mUpdatesTest, TheUpdateFileAddressCarriesTheOutlookVersion) {
  EXPECT_EQ(mUpdates::UpdateFileAddress("https://updates.tarnwick.example/updates/Updates.ini", 15),
            "https://updates.tarnwick.example/updates/Updates15.ini");
  EXPECT_EQ(mUpdates::UpdateFileAddress("https://h/x.ini/Updates.ini", 11), "https://h/x11.ini/Updates11.ini");
  EXPECT_EQ(mUpdates::UpdateFileAddress("https://h/updates/Updates.INI", 14), "https://h/updates/Updates.INI")
      << "an extension in capitals is used unchanged";
}

TEST_F(mUpdatesTest, AddressValuesLoseBlanksNulsAndLineBreaks) {
  using namespace std::string_literals;
  EXPECT_EQ(mUpdates::CleanURL("  https://h/a\r\n.msi\0  "s), "https://h/a.msi");
  EXPECT_EQ(mUpdates::CleanURL("https://h/a\rb\nc"), "https://h/a\rb\nc") << "only CR LF pairs go";
}

TEST_F(mUpdatesTest, VersionsCompareByMajorMinorThenRevision) {
  struct Case {
    const char* candidate;
    bool newer, subVersion;
  };
  // The installed version is 3.5.120.
  const Case cases[] = {
      {"3.5.121", true, true},   {"3.6.0", true, false},   {"3.5.120", false, false},
      {"3.4.999", false, false}, {"", false, false},       {"4.0", true, false},
      {"3.5.1200", true, true},  {"3.5.12", false, false}, {"x.y.z", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mUpdates::IsNewerVersion(c.candidate, "3.5.120"), c.newer) << c.candidate;
    EXPECT_EQ(mUpdates::IsNewerSubVersion(c.candidate, "3.5.120"), c.subVersion) << c.candidate;
  }
  EXPECT_TRUE(mUpdates::IsAtLeastVersion("3.5.120", "3.5.120")) << "equal counts";
  EXPECT_FALSE(mUpdates::IsAtLeastVersion("3.5.120", "3.5.121"));
  EXPECT_TRUE(mUpdates::IsAtLeastVersion("3.6.0", "3.5.999"));
  EXPECT_EQ(mUpdates::ReadVersion("3.5.120").majorMinor, 3.5);
  EXPECT_EQ(mUpdates::ReadVersion("3.5.120").revision, 120);
}

// Each part is the longest leading decimal number of its text: digits with
// at most one period, blanks skipped, no exponent, sign or other base; a
// part that does not fit 32 bits makes the whole version unreadable.
TEST_F(mUpdatesTest, EachVersionPartIsItsLeadingDecimalNumber) {
  struct Case {
    const char* version;
    double majorMinor, revision;
  };
  const Case cases[] = {
      {"2.1.1e999", 2.1, 1},
      {"2.1.1E5", 2.1, 1},
      {"2.1.1d9", 2.1, 1},
      {"3.5.1 20", 3.5, 120},
      {"3.5.&H10", 3.5, 0},
      {"3.5.-5", 3.5, 0},
      {"3.5.+5", 3.5, 0},
      {"3.5.120.7", 3.5, 120.7},
      {"3.5.00000000000120", 3.5, 120},
      {"3.5.2147483647", 3.5, 2147483647},
      {"1e9.0", 1, 0},
      {"x.y.z", 0, 0},
      {"3.5", 3.5, 0},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    const mUpdates::VersionNumbers v = mUpdates::ReadVersion(c.version);
    EXPECT_EQ(v.majorMinor, c.majorMinor) << c.version;
    EXPECT_EQ(v.revision, c.revision) << c.version;
  }
  EXPECT_FALSE(mUpdates::IsNewerVersion("3.5.1e999", "3.5.120")) << "no infinite revision";
  EXPECT_FALSE(mUpdates::IsNewerSubVersion("3.5.1e999", "3.5.120"));
  for (const char* unreadable : {"3.5.2147483648", "3.5.99999999999", "3.5.1 0000000000", "3.5.4294967416"}) {
    try {
      mUpdates::IsNewerVersion(unreadable, "3.5.120");
      ADD_FAILURE() << unreadable << " was read";
    } catch (const PendingError& e) {
      EXPECT_EQ(e.number, VBERR_TYPE_MISMATCH) << unreadable;
      EXPECT_THAT(e.what(), ::testing::HasSubstr(unreadable));
    }
  }
}

TEST_F(mUpdatesTest, AMailLinkCarriesEveryPartPercentEncoded) {
  EXPECT_EQ(mUpdates::MailToLink("support@tarnwick.example", "Unhandled Error in Quillory 2.1.197",
                                 "Line 1\r\nA&B?c=d#e %f\n"),
            "mailto:support@tarnwick.example?subject=Unhandled%20Error%20in%20Quillory%202.1.197"
            "&body=Line%201%0AA%26B%3Fc%3Dd%23e%20%25f%0A");
  // An address that is no plain address cannot add fields or recipients.
  for (const char* hostile : {"a@evil.test?bcc=b@evil.test", "x@evil.test&body=y", "<a@b.c>", "a@b.c\r\nBcc: d@e.f"}) {
    EXPECT_EQ(mUpdates::MailToLink(hostile, "s", "b"), "mailto:support@tarnwick.example?subject=s&body=b") << hostile;
  }
}

}  // namespace
}  // namespace qy::test
