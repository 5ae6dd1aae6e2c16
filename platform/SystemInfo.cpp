#include "platform/SystemInfo.h"

#include <cstring>

#include "platform/Names.h"

namespace qy::platform {
namespace {

constexpr std::uint32_t ERROR_MR_MID_NOT_FOUND = 317;

struct Message {
  std::uint32_t code;
  const char* text;
};

// The system's wording for the codes the add-in can meet.
constexpr Message kMessages[] = {
    {0, "The operation completed successfully.\r\n"},
    {1, "Incorrect function.\r\n"},
    {2, "The system cannot find the file specified.\r\n"},
    {3, "The system cannot find the path specified.\r\n"},
    {4, "The system cannot open the file.\r\n"},
    {5, "Access is denied.\r\n"},
    {6, "The handle is invalid.\r\n"},
    {8, "Not enough memory resources are available to process this command.\r\n"},
    {13, "The data is invalid.\r\n"},
    {32, "The process cannot access the file because it is being used by another process.\r\n"},
    {80, "The file exists.\r\n"},
    {87, "The parameter is incorrect.\r\n"},
    {120, "This function is not supported on this system.\r\n"},
    {122, "The data area passed to a system call is too small.\r\n"},
    {183, "Cannot create a file when that file already exists.\r\n"},
    {203, "The system could not find the environment option that was entered.\r\n"},
    {234, "More data is available.\r\n"},
    {259, "No more data is available.\r\n"},
    {1009, "The configuration registry database is corrupt.\r\n"},
    {1010, "The configuration registry key is invalid.\r\n"},
    {1011, "The configuration registry key could not be opened.\r\n"},
    {1012, "The configuration registry key could not be read.\r\n"},
    {1013, "The configuration registry key could not be written.\r\n"},
    {1016,
     "An I/O operation initiated by the registry failed unrecoverably. The registry could not read in, or write "
     "out, or flush, one of the files that contain the system's image of the registry.\r\n"},
    {1018, "Illegal operation attempted on a registry key that has been marked for deletion.\r\n"},
    {1020, "Cannot create a symbolic link in a registry key that already has subkeys or values.\r\n"},
};

}  // namespace

SystemInfo::SystemInfo(const MachineConfig& config) : config_(config) {
  ResetEnvironment();
}

void SystemInfo::ResetEnvironment() {
  std::lock_guard lock(envMutex_);
  env_.clear();
  for (const auto& [name, value] : config_.environment) {
    if (!value.empty()) env_.emplace(names::Fold(name), std::make_pair(name, value));  // first spelling wins
  }
}

bool SystemInfo::GetComputerName(std::string& name) {
  name = config_.computerName;
  return true;
}

bool SystemInfo::GetVersionEx(OsVersionInfo& info) {
  info = config_.version;
  info.szCSDVersion[sizeof info.szCSDVersion - 1] = '\0';
  return true;
}

std::uint16_t SystemInfo::GetSystemDefaultUILanguage() {
  return config_.uiLanguage;
}

std::uint32_t SystemInfo::GetTimeZoneInformation(TimeZoneInformation& tzi) {
  tzi = config_.timeZone;
  return config_.timeZoneId;
}

std::string SystemInfo::FormatMessage(std::uint32_t code) {
  for (const auto& message : kMessages) {
    if (message.code == code) return message.text;
  }
  SetLastError(ERROR_MR_MID_NOT_FOUND);
  return {};
}

bool SystemInfo::Lookup(const std::string& name, std::string& value) {
  std::lock_guard lock(envMutex_);
  const auto it = env_.find(names::Fold(name));
  if (it == env_.end()) return false;
  value = it->second.second;
  return true;
}

std::uint32_t SystemInfo::ExpandEnvironmentStrings(const std::string& source, char* buffer, std::uint32_t size) {
  std::string out;
  std::size_t pos = 0;
  while (pos < source.size()) {
    const std::size_t open = source.find('%', pos);
    if (open == std::string::npos) {
      out.append(source, pos);
      break;
    }
    out.append(source, pos, open - pos);
    const std::size_t close = source.find('%', open + 1);
    if (close == std::string::npos) {  // a lone '%' stays as it is
      out.append(source, open);
      break;
    }
    std::string value;
    const std::string name = source.substr(open + 1, close - open - 1);
    if (!name.empty() && Lookup(name, value)) {
      out += value;
    } else {  // unknown: keep "%NAME%" and go on after it
      out.append(source, open, close - open + 1);
    }
    pos = close + 1;
  }

  const auto needed = static_cast<std::uint32_t>(out.size() + 1);
  if (buffer != nullptr && size >= needed) std::memcpy(buffer, out.c_str(), needed);
  return needed;
}

std::string SystemInfo::GetEnvironmentVariable(const std::string& name) {
  std::string value;
  if (!Lookup(name, value)) SetLastError(static_cast<std::uint32_t>(ERROR_ENVVAR_NOT_FOUND));
  return value;
}

void SystemInfo::SetEnvironmentVariable(const std::string& name, const std::string& value) {
  std::lock_guard lock(envMutex_);
  const std::string folded = names::Fold(name);
  if (value.empty()) {
    env_.erase(folded);
    return;
  }
  auto it = env_.find(folded);
  if (it == env_.end()) {
    env_.emplace(folded, std::make_pair(name, value));
  } else {
    it->second.second = value;  // the name keeps its first spelling
  }
}

std::uint32_t SystemInfo::GetLastError() {
  return lastError_.load();
}

void SystemInfo::SetLastError(std::uint32_t code) {
  lastError_.store(code);
}

int SystemInfo::ScreenLogPixelsX() {
  return config_.screenLogPixelsX;
}

const RegionalSettings& SystemInfo::Regional() {
  return config_.regional;
}

}  // namespace qy::platform
