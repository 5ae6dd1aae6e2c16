// The add-in's setup on the emulated machine: its library copied into the
// machine's program folder and its registration written the way the real
// setup writes it (the add-in entry under Outlook's add-in key and the class
// registrations naming the library).
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/Win32.h"

namespace qy::platform {
class Machine;
class Registry;
}  // namespace qy::platform

namespace qy::host {

class Output;

inline constexpr const char* kAddInProgId = "TWQuillory.dsrAddIn";
inline constexpr const char* kAddInClsid = "{5B2C7E14-3A9D-4F61-8C0B-7D4E9A21F356}";
inline constexpr const char* kAddInFriendlyName = "Quillory";
inline constexpr const char* kAddInDescription = "Quillory Add-in for Outlook";
// The ActiveX control the add-in's task pane shows.
inline constexpr const char* kTaskPaneProgId = "TWQuillory.qyTaskPane";
inline constexpr const char* kTaskPaneClsid = "{5B2C7E15-3A9D-4F61-8C0B-7D4E9A21F356}";
// Where Outlook finds the COM add-ins of the user (and of the machine).
inline constexpr const char* kOutlookAddInsKey = "Software\\Microsoft\\Office\\Outlook\\Addins";
// LoadBehavior: connected (1) and loaded at start-up (2).
inline constexpr std::uint32_t kLoadAtStartup = 3;
inline constexpr std::uint32_t kNotLoaded = 2;

struct Installation {
  std::filesystem::path addInFolder;  // <machine>/Program Files/Tarnwick/Quillory
  std::filesystem::path library;      // the add-in library in it
};

// The add-in's folder inside a machine's folder.
std::filesystem::path AddInFolder(const std::filesystem::path& machineFolder);

// The machine's Windows folder (%SystemRoot%, <machine>/Windows when the
// machine names none), whose Windows Installer (System32\msiexec.exe) and
// HTML Help viewer (hh.exe) are programs of the emulated Windows: their
// starts are recorded, nothing runs.
std::filesystem::path UseWindowsFolder(platform::Machine& machine);

// Copies the library into the machine and registers the add-in. Throws
// std::runtime_error with the reason when something cannot be done.
Installation Install(platform::Machine& machine, const std::filesystem::path& library);

// Switches the add-in's trace on before it starts: the "Diagnostics" flag
// of the "Errors" section in its settings file (made when missing).
void EnableDiagnostics(const std::filesystem::path& addInFolder);

// --- Registry access in UTF-8 (the registry itself keeps ANSI text) -------------

bool WriteString(platform::Registry& reg, platform::HKEY root, const std::string& key, const std::string& name,
                 const std::string& value);
bool WriteDword(platform::Registry& reg, platform::HKEY root, const std::string& key, const std::string& name,
                std::uint32_t value);
std::optional<std::string> ReadString(platform::Registry& reg, platform::HKEY root, const std::string& key,
                                      const std::string& name);
std::optional<std::uint32_t> ReadDword(platform::Registry& reg, platform::HKEY root, const std::string& key,
                                       const std::string& name);
bool KeyExists(platform::Registry& reg, platform::HKEY root, const std::string& key);

}  // namespace qy::host
