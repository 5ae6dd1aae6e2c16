#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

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

// --- Whole-file writes ---------------------------------------------------------

// The entries of a folder, by name.
std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(FilesTest, WriteAndCopyReplaceTheWholeFile) {
  const fs::path dir = log_.parent_path() / "Files";
  fs::create_directories(dir);
  const fs::path file = dir / "Settings.xml";
  const fs::path copy = dir / "Copy.xml";
  ASSERT_FALSE(files().Write(file, std::string("first\0\r\n", 8)));
  EXPECT_EQ(ReadFile(file), std::string("first\0\r\n", 8));
  ASSERT_FALSE(files().Write(file, "second, longer than the first"));
  EXPECT_EQ(ReadFile(file), "second, longer than the first");
  ASSERT_FALSE(files().Write(file, "3rd"));
  EXPECT_EQ(ReadFile(file), "3rd");
  testing::WriteFile(copy, "an older and longer copy");
  ASSERT_FALSE(files().Copy(file, copy));
  EXPECT_EQ(ReadFile(copy), "3rd");
  EXPECT_EQ(files().Copy(dir / "missing.xml", copy), std::errc::no_such_file_or_directory);
  EXPECT_EQ(ReadFile(copy), "3rd");
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"Copy.xml", "Settings.xml"}));

  EXPECT_EQ(files().Write(dir / "missing" / "x.xml", "x"), std::errc::no_such_file_or_directory);
  files().Lock(file);
  EXPECT_EQ(files().Write(file, "while locked"), std::errc::permission_denied);
  EXPECT_EQ(files().Copy(copy, file), std::errc::permission_denied);
  files().Unlock(file);
  EXPECT_EQ(ReadFile(file), "3rd");
}

// A failing disk: the failed write leaves the old file and no temporary
// file; the fault hits the files below its path only, as often as asked.
TEST_F(FilesTest, InjectedWriteFailuresLeaveTheOldFileWhole) {
  const fs::path dir = log_.parent_path() / "Data";
  fs::create_directories(dir);
  const fs::path file = dir / "Settings.xml";
  const fs::path other = log_.parent_path() / "Other.xml";
  ASSERT_FALSE(files().Write(file, "old content"));
  ASSERT_FALSE(files().Write(other, "other"));

  files().FailWrites(dir, std::errc::no_space_on_device, 3, 2);
  EXPECT_EQ(files().Write(file, "new content"), std::errc::no_space_on_device);
  EXPECT_EQ(files().Copy(other, file), std::errc::no_space_on_device);
  EXPECT_EQ(ReadFile(file), "old content");
  EXPECT_EQ(Entries(dir), std::vector<std::string>{"Settings.xml"});
  EXPECT_FALSE(files().Write(file, "healed after two"));
  EXPECT_EQ(ReadFile(file), "healed after two");

  files().FailWrites(file, std::errc::io_error);
  EXPECT_EQ(files().Write(file, "x"), std::errc::io_error);
  EXPECT_EQ(files().Write(file, "y"), std::errc::io_error);
  EXPECT_FALSE(files().Write(other, "another file"));
  EXPECT_FALSE(files().Append(file, "appended"));
  EXPECT_EQ(ReadFile(file), "healed after two");
  files().HealWrites();
  EXPECT_TRUE(files().Append(file, "!"));
  EXPECT_EQ(ReadFile(file), "healed after two!");
}

// --- Links ------------------------------------------------------------------------

// The write check follows every link of the target: a link to a file
// outside, a folder linked outside, a dangling link whose target is outside,
// a link to a link, ".." after a linked folder. Links that stay inside are
// followed.
TEST_F(FilesTest, WritesThatLinksLeadOutsideAreRefused) {
  testing::TempFolder elsewhere;
  const fs::path out = elsewhere.path();
  const fs::path in = folder_.path() / "Users" / "User";
  testing::WriteFile(out / "victim.xml", "outside");
  fs::create_directories(out / "Backup");
  fs::create_symlink(out / "victim.xml", in / "Settings.xml");
  fs::create_directory_symlink(out / "Backup", in / "Backup");
  fs::create_symlink(out / "log.txt", in / "Error.log");  // dangling
  fs::create_symlink(in / "Settings.xml", in / "Chain.xml");
  fs::create_directory_symlink(out / "Backup", in / "Deep");
  fs::create_directories(in / "Real");
  fs::create_directory_symlink(in / "Real", in / "Alias");
  testing::WriteFile(in / "source.xml", "source");

  for (const fs::path& target : {in / "Settings.xml", in / "Backup" / "Settings.xml", in / "Error.log",
                                 in / "Chain.xml", in / "Deep" / ".." / "escaped.xml", in / "Backup" / "New"}) {
    SCOPED_TRACE(target.string());
    EXPECT_FALSE(files().MayWrite(target));
    EXPECT_EQ(files().Write(target, "x"), std::errc::permission_denied);
    EXPECT_EQ(files().Copy(in / "source.xml", target), std::errc::permission_denied);
    EXPECT_FALSE(files().Append(target, "x"));
    EXPECT_EQ(files().CreateFolder(target), std::errc::permission_denied);
  }
  EXPECT_EQ(ReadFile(out / "victim.xml"), "outside");
  EXPECT_FALSE(fs::exists(out / "log.txt"));
  EXPECT_FALSE(fs::exists(out / "escaped.xml"));
  EXPECT_TRUE(fs::is_empty(out / "Backup"));

  // Deleting goes through a linked folder neither: the link itself goes.
  testing::WriteFile(out / "Backup" / "keep.xml", "keep");
  EXPECT_EQ(files().Delete(in / "Backup" / "keep.xml"), std::errc::permission_denied);
  EXPECT_FALSE(files().Delete(in / "Backup"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(in / "Backup")));
  EXPECT_EQ(ReadFile(out / "Backup" / "keep.xml"), "keep");

  EXPECT_FALSE(files().Write(in / "Alias" / "Layouts.xml", "inside"));
  EXPECT_EQ(ReadFile(in / "Real" / "Layouts.xml"), "inside");
}

}  // namespace
}  // namespace qy::platform
