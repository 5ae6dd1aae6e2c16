#include <gtest/gtest.h>

#include "core/mShared.h"
#include "core/qyRegistry.h"
#include "platform/Win32.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using platform::HKEY_CURRENT_USER;

class RegistryValueDeleteTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    FixLanguageFacts();
  }
  Variant Read(const std::string& key, const std::string& value) {
    return mShared::ReadRegistry(HKEY_CURRENT_USER, key, value, "<none>", false);
  }
};

TEST_F(RegistryValueDeleteTest, DeletesOneValueAndIgnoresWhatIsMissing) {
  const std::string key = "Software\\Tarnwick\\Quillory\\Dialog";
  mShared::WriteRegistry(1, HKEY_CURRENT_USER, key, "Result", "6", false);
  mShared::WriteRegistry(1, HKEY_CURRENT_USER, key, "Title", "Quillory", false);

  mShared::DeleteRegValue(HKEY_CURRENT_USER, key, "Result");
  EXPECT_EQ(Read(key, "Result"), Variant("<none>"));
  EXPECT_EQ(Read(key, "Title"), Variant("Quillory"));

  // A missing value and a missing key are no errors and change nothing.
  mShared::DeleteRegValue(HKEY_CURRENT_USER, key, "Result");
  mShared::DeleteRegValue(HKEY_CURRENT_USER, "Software\\Tarnwick\\NoSuchKey", "Result");
  EXPECT_EQ(Read(key, "Title"), Variant("Quillory"));
  qyRegistry r;
  r.ClassKey(HKEY_CURRENT_USER);
  r.SectionKey("Software\\Tarnwick\\NoSuchKey");
  EXPECT_FALSE(r.KeyExists());
  EXPECT_FALSE(std::filesystem::exists(AppFolder() / "Error.log"));
}

}  // namespace
}  // namespace qy::test
