// Files and INI profiles of the emulated machine. A machine kept in a folder
// writes only inside that folder: any write aimed elsewhere fails as if the
// path could not be opened. Paths may use either separator, as on Windows.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/Files.h"
#include "platform/Profile.h"

namespace qy::platform {

// The path a caller names, as the host system spells it: '\' becomes '/'.
std::filesystem::path HostPath(const std::filesystem::path& path);

// The path with every link on it followed (also a last part that is a link
// to something not there yet), "." and ".." taken as the folders they reach;
// nullopt for a loop of links. With followLast false a last part that is a
// link stays as it is. Parts that do not exist are taken as written.
std::optional<std::filesystem::path> ResolvedPath(const std::filesystem::path& path, bool followLast = true);

// The host system's calls that a whole-file write makes, in its order:
// create the temporary file, write, flush it (fsync), close, rename it over
// the target, then open, flush and close the folder so that the rename is on
// the disk too. Each answers as its POSIX namesake (-1 with errno set on a
// failure). FileAccess makes the host's own calls unless a test gives others
// (to see their order, or to make one fail).
class DiskCalls {
public:
  virtual ~DiskCalls() = default;
  virtual int Create(const std::filesystem::path& path);  // a new file only, never through a link
  virtual long Write(int fd, const char* data, std::size_t size);
  virtual int Sync(int fd);
  virtual int Close(int fd);
  virtual int Rename(const std::filesystem::path& from, const std::filesystem::path& to);
  virtual int Remove(const std::filesystem::path& path);
  virtual int OpenFolder(const std::filesystem::path& path);
};

// File writes, appends and locks. Locks are held in a set shared by every
// machine of the process, so that one emulated program can lock a file that
// another emulated program (another Machine object on the same folder) then
// fails to write; paths compare as normalized absolute paths. Every write
// first resolves its whole target, links included, and is refused (as access
// denied) when that leads outside the tree writes may go to.
class FileAccess final : public Files {
public:
  // root: the only tree writes may go to; empty for no limit.
  explicit FileAccess(std::filesystem::path root);

  bool Append(const std::filesystem::path& path, const std::string& bytes) override;
  std::error_code Write(const std::filesystem::path& path, std::string_view bytes) override;
  std::error_code Copy(const std::filesystem::path& from, const std::filesystem::path& to) override;
  std::error_code CreateFolder(const std::filesystem::path& path) override;
  std::error_code Delete(const std::filesystem::path& path) override;
  bool MayWrite(const std::filesystem::path& path) const override;
  void Lock(const std::filesystem::path& path) override;
  void Unlock(const std::filesystem::path& path) override;
  bool IsLocked(const std::filesystem::path& path) override;
  void FailWrites(const std::filesystem::path& path, std::errc error, std::uintmax_t written, int count) override;
  void FailFlushes(const std::filesystem::path& path, std::errc error, int count) override;
  void HealWrites() override;

  // The calls the whole-file writes make from now on; nullptr: the host's.
  // The object stays the caller's.
  void UseDiskCalls(DiskCalls* calls);

  // A failure to come of the writes below a path.
  struct WriteFault {
    std::filesystem::path path;  // resolved
    std::errc error;
    std::uintmax_t written;
    int remaining;         // < 0: until healed
    bool atFlush = false;  // the flush fails, after every byte was written
  };

private:
  // The resolved target when it lies inside the tree writes may go to.
  std::optional<std::filesystem::path> Target(const std::filesystem::path& path, bool followLast = true) const;
  // The fault of a write to the resolved target, counted as used; nullopt
  // when the write goes through.
  std::optional<WriteFault> FaultFor(const std::filesystem::path& target, bool atFlush = false);
  std::error_code Replace(const std::filesystem::path& path, std::string_view bytes);
  DiskCalls& Disk();

  std::filesystem::path root_;
  std::vector<WriteFault> faults_;
  DiskCalls* disk_ = nullptr;
};

// GetPrivateProfileString / WritePrivateProfileString on real files. File
// names are ANSI like the rest of the "A" calls; a name without a folder
// refers to the machine's Windows folder (<folder>/Windows), as on Windows,
// and cannot be used on a machine without a folder. A locked file (see
// Files::Lock) cannot be read or written. A file that starts with the
// UTF-16LE byte-order mark is read as Unicode (values reach the caller in the
// ANSI code page) and written back in UTF-16LE with its mark; every other
// file, and every file the calls create, is ANSI.
class ProfileFiles final : public Profile {
public:
  ProfileFiles(std::filesystem::path root, FileAccess& files);

  std::uint32_t GetPrivateProfileString(const std::string& section, const std::string& key,
                                        const std::string& defaultValue, char* buffer, std::uint32_t size,
                                        const std::string& fileName) override;
  bool WritePrivateProfileString(const std::string& section, const std::string& key, const char* value,
                                 const std::string& fileName) override;

private:
  std::optional<std::filesystem::path> Resolve(const std::string& fileName) const;

  std::filesystem::path root_;
  FileAccess& files_;
};

}  // namespace qy::platform
