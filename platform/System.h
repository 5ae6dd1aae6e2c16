// System information and services of the emulated Windows: computer name,
// version, languages, time zone, messages, environment, screen and regional
// settings. Every value is configurable per emulated machine.
#pragma once
#include <cstdint>
#include <string>

#include "platform/Win32.h"

namespace qy::platform {

struct OsVersionInfo {
  std::uint32_t majorVersion = 0;
  std::uint32_t minorVersion = 0;
  std::uint32_t buildNumber = 0;
  std::uint32_t platformId = 0;
  char szCSDVersion[128] = {};  // service-pack text, NUL-terminated
};

struct TimeZoneInformation {
  std::int32_t bias = 0;  // minutes, UTC = local + bias
  std::int32_t standardBias = 0;
  std::int32_t daylightBias = 0;
};

// Regional settings used for the system's default date, time and number texts.
struct RegionalSettings {
  std::string shortDate = "M/d/yyyy";   // tokens: d dd M MM yy yyyy and literals
  std::string longTime = "h:mm:ss tt";  // tokens: h hh H HH m mm s ss tt
  std::string dateSeparator = "/";
  std::string decimalSeparator = ".";
  std::string am = "AM";
  std::string pm = "PM";
  std::string listSeparator = ",";  // sList: between the entries of a list (an item's categories)
};

class System {
public:
  virtual ~System() = default;

  virtual bool GetComputerName(std::string& name) = 0;
  virtual bool GetVersionEx(OsVersionInfo& info) = 0;
  virtual std::uint16_t GetSystemDefaultUILanguage() = 0;
  // Answers TIME_ZONE_ID_STANDARD, TIME_ZONE_ID_DAYLIGHT, TIME_ZONE_ID_UNKNOWN
  // or TIME_ZONE_ID_INVALID, as the real call does.
  virtual std::uint32_t GetTimeZoneInformation(TimeZoneInformation& tzi) = 0;
  // System message text for a Win32 code (ANSI, ends in CR LF like the real
  // one); empty when the system has none.
  virtual std::string FormatMessage(std::uint32_t code) = 0;
  // As ExpandEnvironmentStringsA: returns the number of characters needed
  // including the terminator; writes at most size characters into buffer.
  virtual std::uint32_t ExpandEnvironmentStrings(const std::string& source, char* buffer, std::uint32_t size) = 0;
  virtual std::string GetEnvironmentVariable(const std::string& name) = 0;
  virtual void SetEnvironmentVariable(const std::string& name, const std::string& value) = 0;

  virtual std::uint32_t GetLastError() = 0;
  virtual void SetLastError(std::uint32_t code) = 0;

  // Horizontal pixels per logical inch of the screen (96 at 100 %).
  virtual int ScreenLogPixelsX() = 0;
  virtual const RegionalSettings& Regional() = 0;
};

}  // namespace qy::platform
