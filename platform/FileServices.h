// Files and INI profiles of the emulated machine. A machine kept in a folder
// writes only inside that folder: any write aimed elsewhere fails as if the
// path could not be opened. Paths may use either separator, as on Windows.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/Files.h"
#include "platform/Profile.h"

namespace qy::platform {

// The path a caller names, as the host system spells it: '\' becomes '/'.
std::filesystem::path HostPath(const std::filesystem::path& path);

// File appends and locks. Locks are held in a set shared by every machine of
// the process, so that one emulated program can lock a file that another
// emulated program (another Machine object on the same folder) then fails to
// write; paths compare as normalized absolute paths.
class FileAccess final : public Files {
public:
  // root: the only tree writes may go to; empty for no limit.
  explicit FileAccess(std::filesystem::path root);

  bool Append(const std::filesystem::path& path, const std::string& bytes) override;
  void Lock(const std::filesystem::path& path) override;
  void Unlock(const std::filesystem::path& path) override;
  bool IsLocked(const std::filesystem::path& path) override;

  // Whether path lies inside the tree writes may go to.
  bool MayWrite(const std::filesystem::path& path) const;

private:
  std::filesystem::path root_;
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
