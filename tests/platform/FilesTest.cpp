#include <gtest/gtest.h>

#include <string>

#include "platform/Files.h"
#include "platform/Machine.h"
#include "tests/platform/TempFolder.h"

namespace qy::platform {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;

class FilesTest : public ::testing::Test {
protected:
  FilesTest() : machine_(Machine::Open(folder_.path())), log_(folder_.path() / "Users" / "User" / "quillory.log") {}

  Files& files() { return machine_->files(); }

  testing::TempFolder folder_;
  std::unique_ptr<Machine> machine_;
  fs::path log_;
};

TEST_F(FilesTest, AppendCreatesTheFileAndAddsBytesAsGiven) {
  ASSERT_TRUE(files().Append(log_, "first\r\n"));
  ASSERT_TRUE(files().Append(log_, std::string("\xE9\0\n", 3)));
  EXPECT_EQ(ReadFile(log_), std::string("first\r\n\xE9\0\n", 10));
}

TEST_F(FilesTest, AppendFailsWhereNoFileCanBeWritten) {
  EXPECT_FALSE(files().Append(folder_.path() / "missing" / "x.log", "x"));
  EXPECT_FALSE(files().Append(folder_.path() / "Users", "x"));  // a folder

  testing::TempFolder elsewhere;
  EXPECT_FALSE(files().Append(elsewhere.path() / "x.log", "x"));
  EXPECT_FALSE(fs::exists(elsewhere.path() / "x.log"));
}

TEST_F(FilesTest, ALockedFileRefusesAppendsUntilUnlocked) {
  ASSERT_TRUE(files().Append(log_, "before\n"));
  files().Lock(log_);
  EXPECT_FALSE(files().Append(log_, "while locked\n"));
  files().Unlock(log_);
  EXPECT_TRUE(files().Append(log_, "after\n"));
  EXPECT_EQ(ReadFile(log_), "before\nafter\n");
}

TEST_F(FilesTest, LocksMatchEverySpellingOfThePath) {
  const fs::path dir = log_.parent_path();
  files().Lock(dir / "sub" / ".." / "quillory.log");
  for (const fs::path& spelling : {log_, dir / "." / "quillory.log", fs::path(dir.string() + "\\quillory.log")}) {
    EXPECT_TRUE(files().IsLocked(spelling)) << spelling;
  }
  EXPECT_FALSE(files().IsLocked(dir / "other.log"));

  files().Unlock(log_);
  EXPECT_FALSE(files().IsLocked(log_));
}

TEST_F(FilesTest, AnotherMachineOnTheFolderSeesTheLock) {
  auto dialog = Machine::Open(folder_.path());
  files().Lock(log_);
  EXPECT_TRUE(dialog->files().IsLocked(log_));
  EXPECT_FALSE(dialog->files().Append(log_, "x"));
  dialog->files().Unlock(log_);
  EXPECT_TRUE(files().Append(log_, "x"));
}

}  // namespace
}  // namespace qy::platform
