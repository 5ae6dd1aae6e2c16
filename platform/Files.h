// File access of the emulated Windows: appending to logs, writing and
// copying whole files, folders. It can refuse: a test (or another emulated
// process) may hold a file locked, as Windows does for a file open without
// sharing, and writing to a locked file fails like a sharing violation.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace qy::platform {

class Files {
public:
  virtual ~Files() = default;
  // Appends bytes to the file, creating it when missing. False when the file
  // is locked or cannot be written.
  virtual bool Append(const std::filesystem::path& path, const std::string& bytes) = 0;
  // Replaces the whole file as a careful Windows program does: the bytes go
  // to a new temporary file in the same folder (TemporaryFileName), which is
  // flushed to the disk (FlushFileBuffers) and then moved over the file
  // (MoveFileEx with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH,
  // which returns once the move itself is on the disk). A reader sees the old
  // file or the new one, never a part of either, also after a power cut; a
  // failed write, or a flush the disk refuses, leaves the old file as it was
  // and no temporary file behind. Answers the failure (none on success).
  virtual std::error_code Write(const std::filesystem::path& path, std::string_view bytes) = 0;
  // Copies a file in the same way: the copy appears whole or not at all.
  virtual std::error_code Copy(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // Creates a folder; its parent must exist.
  virtual std::error_code CreateFolder(const std::filesystem::path& path) = 0;
  // Deletes a file, or a folder with everything in it. A link is deleted
  // itself, never what it leads to.
  virtual std::error_code Delete(const std::filesystem::path& path) = 0;
  // Whether a write to path stays inside the tree the machine may write to,
  // after every link on the way has been followed.
  virtual bool MayWrite(const std::filesystem::path& path) const = 0;

  virtual void Lock(const std::filesystem::path& path) = 0;
  virtual void Unlock(const std::filesystem::path& path) = 0;
  virtual bool IsLocked(const std::filesystem::path& path) = 0;

  // For tests: writes of file contents (Write, Copy, Append) to path, or to
  // any file below it when it is a folder, fail as a failing disk's do: the
  // first `written` bytes of each write reach the file, then the write fails
  // with `error` (no_space_on_device for a full disk, io_error for a bad
  // one). count: for the next count writes; -1 until HealWrites.
  virtual void FailWrites(const std::filesystem::path& path, std::errc error, std::uintmax_t written = 0,
                          int count = -1) = 0;
  // For tests: the flush of a whole-file write (Write, Copy) to path, or
  // below it, fails with `error` after every byte was written, as a disk's
  // does that cannot keep them. count as for FailWrites.
  virtual void FailFlushes(const std::filesystem::path& path, std::errc error, int count = -1) = 0;
  // Ends every failure of FailWrites and FailFlushes.
  virtual void HealWrites() = 0;
};

// The name of the temporary file that a whole-file write of the file named
// targetName makes beside it: "~<targetName>.<pid>.<n>.tmp", pid being the
// writing process's id and n a count of that process.
std::string TemporaryFileName(const std::string& targetName, std::uint32_t pid, std::uint32_t n);
// The id of the process that made the temporary file of this name; nullopt
// for a name of any other form.
std::optional<std::uint32_t> TemporaryFileProcess(std::string_view fileName);

}  // namespace qy::platform
