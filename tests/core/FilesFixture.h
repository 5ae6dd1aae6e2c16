// What the tests of the data files' loading and saving share: the language
// facts fixed, files of the machine locked until the test ends, and the text
// of a saved UTF-16 file.
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Process.h"
#include "core/Text.h"
#include "platform/Files.h"
#include "platform/Machine.h"
#include "tests/core/Fixture.h"

namespace qy::test {

class FilesTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    FixLanguageFacts();
  }
  void TearDown() override {
    for (const std::filesystem::path& p : locked_) P().machine().files().Unlock(p);
    CoreTest::TearDown();
  }
  void Lock(const std::filesystem::path& p) {
    P().machine().files().Lock(p);
    locked_.push_back(p);
  }
  // The text of a UTF-16LE file with byte-order mark; "" when it has no mark.
  static std::string Utf16Text(const std::string& bytes) {
    if (bytes.size() < 2 || bytes[0] != '\xFF' || bytes[1] != '\xFE') return {};
    std::u16string wide;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
      wide +=
          static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
    return text::FromUtf16(wide);
  }

private:
  std::vector<std::filesystem::path> locked_;
};

}  // namespace qy::test
