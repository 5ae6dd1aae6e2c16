// qyINI: reads and writes the keys of one section of one INI file through the
// system's profile calls. Keys and values pass through the ANSI code page.
#pragma once
#include <filesystem>
#include <string>

namespace qy {

class qyINI {
public:
  void FileName(const std::filesystem::path& sFileName) { msFilename = sFileName; }
  void Section(const std::string& sSection) { msSection = sSection; }

  // Writes the key (at most the first 4096 characters of the value); creates
  // the file and the section when they are missing.
  void WriteINI(const std::string& sKey, const std::string& sValue);
  // The key's value (at most its first 4095 characters), or sDefault when the
  // file, section or key is missing or the value is empty.
  std::string ReadINI(const std::string& sKey, const std::string& sDefault);

private:
  std::filesystem::path msFilename;
  std::string msSection;
};

}  // namespace qy
