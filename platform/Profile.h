// The Windows profile (INI file) calls of the emulated Windows, ANSI form.
#pragma once
#include <cstdint>
#include <string>

namespace qy::platform {

class Profile {
public:
  virtual ~Profile() = default;
  // As GetPrivateProfileStringA: copies at most size-1 characters and a NUL;
  // answers the number of characters copied without the NUL.
  virtual std::uint32_t GetPrivateProfileString(const std::string& section, const std::string& key,
                                                const std::string& defaultValue, char* buffer, std::uint32_t size,
                                                const std::string& fileName) = 0;
  // As WritePrivateProfileStringA; value is taken up to its first NUL.
  virtual bool WritePrivateProfileString(const std::string& section, const std::string& key, const char* value,
                                         const std::string& fileName) = 0;
};

}  // namespace qy::platform
