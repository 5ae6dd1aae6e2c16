// System calls of the emulated machine, answered from its MachineConfig. The
// environment block belongs to the process: it starts as the configured
// environment and SetEnvironmentVariable changes it for this process only.
#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "platform/Machine.h"

namespace qy::platform {

class SystemInfo final : public System {
public:
  // Keeps a reference to config, which must outlive this object; changes to
  // it show at once.
  explicit SystemInfo(const MachineConfig& config);

  // Starts the process environment over from config.environment.
  void ResetEnvironment();

  bool GetComputerName(std::string& name) override;
  bool GetVersionEx(OsVersionInfo& info) override;
  std::uint16_t GetSystemDefaultUILanguage() override;
  std::uint32_t GetTimeZoneInformation(TimeZoneInformation& tzi) override;
  std::string FormatMessage(std::uint32_t code) override;
  std::uint32_t ExpandEnvironmentStrings(const std::string& source, char* buffer, std::uint32_t size) override;
  // Answers "" (and sets ERROR_ENVVAR_NOT_FOUND) for a variable that is not set.
  std::string GetEnvironmentVariable(const std::string& name) override;
  // An empty value removes the variable, as a null value does on Windows.
  void SetEnvironmentVariable(const std::string& name, const std::string& value) override;
  std::uint32_t GetLastError() override;
  void SetLastError(std::uint32_t code) override;
  int ScreenLogPixelsX() override;
  const RegionalSettings& Regional() override;

private:
  bool Lookup(const std::string& name, std::string& value);

  const MachineConfig& config_;
  std::mutex envMutex_;
  std::map<std::string, std::pair<std::string, std::string>> env_;  // folded name -> (name, value)
  std::atomic<std::uint32_t> lastError_{0};
};

}  // namespace qy::platform
