// File access that the emulated Windows can refuse: a test (or another
// emulated process) may hold a file locked, as Windows does for a file open
// without sharing. Appending to a locked file fails like a sharing violation.
#pragma once
#include <filesystem>
#include <string>

namespace qy::platform {

class Files {
public:
  virtual ~Files() = default;
  // Appends bytes to the file, creating it when missing. False when the file
  // is locked or cannot be written.
  virtual bool Append(const std::filesystem::path& path, const std::string& bytes) = 0;
  virtual void Lock(const std::filesystem::path& path) = 0;
  virtual void Unlock(const std::filesystem::path& path) = 0;
  virtual bool IsLocked(const std::filesystem::path& path) = 0;
};

}  // namespace qy::platform
