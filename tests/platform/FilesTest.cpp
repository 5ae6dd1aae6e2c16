#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "platform/FileServices.h"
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

// --- Durability ------------------------------------------------------------------------

// The host's disk calls, each recorded as "<call> <what>" (the temporary
// file "temp", the target by its name, the folder "folder"); a call named in
// failing fails with its errno instead.
class RecordingDisk : public DiskCalls {
public:
  std::vector<std::string> calls;
  std::map<std::string, int> failing;  // "sync folder" -> EIO

  int Create(const fs::path& path) override {
    const int fd = Fail("create " + Name(path)) ? -1 : DiskCalls::Create(path);
    if (fd >= 0) names_[fd] = Name(path);
    return fd;
  }
  long Write(int fd, const char* data, std::size_t size) override {
    if (calls.empty() || calls.back() != "write " + names_[fd]) calls.push_back("write " + names_[fd]);
    return DiskCalls::Write(fd, data, size);
  }
  int Sync(int fd) override { return Fail("sync " + names_[fd]) ? -1 : DiskCalls::Sync(fd); }
  int Close(int fd) override {
    calls.push_back("close " + names_[fd]);
    return DiskCalls::Close(fd);
  }
  int Rename(const fs::path& from, const fs::path& to) override {
    return Fail("rename " + Name(from) + " " + Name(to)) ? -1 : DiskCalls::Rename(from, to);
  }
  int Remove(const fs::path& path) override {
    calls.push_back("remove " + Name(path));
    return DiskCalls::Remove(path);
  }
  int OpenFolder(const fs::path& path) override {
    const int fd = Fail("open folder") ? -1 : DiskCalls::OpenFolder(path);
    if (fd >= 0) names_[fd] = "folder";
    return fd;
  }

private:
  static std::string Name(const fs::path& path) {
    return TemporaryFileProcess(path.filename().string()) ? "temp" : path.filename().string();
  }
  // Records the call; true when it is to fail (errno set).
  bool Fail(const std::string& call) {
    calls.push_back(call);
    const auto it = failing.find(call);
    if (it == failing.end()) return false;
    errno = it->second;
    return true;
  }
  std::map<int, std::string> names_;
};

class DurableWriteTest : public FilesTest {
protected:
  DurableWriteTest() : access_(folder_.path()), dir_(folder_.path() / "Data"), file_(dir_ / "Settings.xml") {
    fs::create_directories(dir_);
    testing::WriteFile(file_, "old content");
    access_.UseDiskCalls(&disk_);
  }

  RecordingDisk disk_;
  FileAccess access_;
  fs::path dir_, file_;
};

// The new file is on the disk before it replaces the old one, and the rename
// is on the disk before the write answers: a power cut leaves the old file or
// the new one, never an empty one. A copy goes the same way.
TEST_F(DurableWriteTest, TheNewFileIsFlushedBeforeTheRenameAndTheFolderAfterIt) {
  const std::vector<std::string> expected = {
      "create temp", "write temp",  "sync temp",    "close temp", "rename temp Settings.xml",
      "open folder", "sync folder", "close folder",
  };
  ASSERT_FALSE(access_.Write(file_, "new content"));
  EXPECT_EQ(disk_.calls, expected);
  EXPECT_EQ(ReadFile(file_), "new content");

  testing::WriteFile(dir_ / "Other.xml", "copied");
  disk_.calls.clear();
  ASSERT_FALSE(access_.Copy(dir_ / "Other.xml", file_));
  EXPECT_EQ(disk_.calls, expected);
  EXPECT_EQ(ReadFile(file_), "copied");
}

// A flush the disk refuses fails the write: before the rename the old file
// stays and the temporary file goes; after it the new file stands, but the
// write is not reported done. A file system that cannot flush a folder
// (EINVAL) has nothing to flush there.
TEST_F(DurableWriteTest, AFailedFlushFailsTheWrite) {
  const struct {
    const char* call;
    int error;
    std::errc expected;  // {} for a write that succeeds
    const char* fileAfter;
  } cases[] = {
      {"sync temp", EIO, std::errc::io_error, "old content"},
      {"sync temp", ENOSPC, std::errc::no_space_on_device, "old content"},
      {"rename temp Settings.xml", EACCES, std::errc::permission_denied, "old content"},
      {"open folder", EACCES, std::errc::permission_denied, "new content"},
      {"sync folder", EIO, std::errc::io_error, "new content"},
      {"sync folder", EINVAL, std::errc{}, "new content"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.call) + " " + std::to_string(c.error));
    testing::WriteFile(file_, "old content");
    disk_.calls.clear();
    disk_.failing = {{c.call, c.error}};
    const std::error_code ec = access_.Write(file_, "new content");
    if (c.expected == std::errc{})
      EXPECT_FALSE(ec) << ec.message();
    else
      EXPECT_EQ(ec, c.expected);
    EXPECT_EQ(ReadFile(file_), c.fileAfter);
    EXPECT_EQ(Entries(dir_), std::vector<std::string>{"Settings.xml"});
    const bool beforeRename = std::string(c.fileAfter) == "old content";
    EXPECT_EQ(std::count(disk_.calls.begin(), disk_.calls.end(), "remove temp"), beforeRename ? 1 : 0);
  }
}

// The failure tests inject through the machine: a flush that fails leaves the
// old file and no temporary file; appends are not flushed and go on.
TEST_F(FilesTest, InjectedFlushFailuresLeaveTheOldFileWhole) {
  const fs::path dir = log_.parent_path() / "Data";
  fs::create_directories(dir);
  const fs::path file = dir / "Settings.xml";
  ASSERT_FALSE(files().Write(file, "old content"));
  files().FailFlushes(dir, std::errc::io_error, 2);
  EXPECT_EQ(files().Write(file, "new content"), std::errc::io_error);
  EXPECT_TRUE(files().Append(dir / "x.log", "appended"));
  EXPECT_EQ(files().Copy(dir / "x.log", file), std::errc::io_error);
  EXPECT_EQ(ReadFile(file), "old content");
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"Settings.xml", "x.log"}));
  EXPECT_FALSE(files().Write(file, "after two"));
  EXPECT_EQ(ReadFile(file), "after two");
  files().FailFlushes(file, std::errc::io_error);
  files().HealWrites();
  EXPECT_FALSE(files().Write(file, "healed"));
}

TEST(TemporaryFileNameTest, NamesTheWritingProcess) {
  EXPECT_EQ(TemporaryFileName("Settings.xml", 4242, 7), "~Settings.xml.4242.7.tmp");
  const struct {
    const char* name;
    std::optional<std::uint32_t> pid;
  } cases[] = {
      {"~Settings.xml.4242.7.tmp", 4242},
      {"~Menus.bak.xml.1.12.tmp", 1},
      {"~a.4294967295.1.tmp", 4294967295u},
      {"~x.4294967296.1.tmp", std::nullopt},
      {"~.4242.7.tmp", std::nullopt},
      {"Settings.xml.4242.7.tmp", std::nullopt},
      {"~Settings.xml.4242.tmp", std::nullopt},
      {"~Settings.xml.42a.7.tmp", std::nullopt},
      {"~Settings.xml.4242.7.tmp.bak", std::nullopt},
      {"~Settings.xml..7.tmp", std::nullopt},
      {"~Settings.xml.4242.7.TMP", std::nullopt},
      {"Settings.xml", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(TemporaryFileProcess(c.name), c.pid) << c.name;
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
