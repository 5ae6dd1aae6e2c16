#include "host/Installation.h"

#include <pugixml.hpp>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "host/Output.h"
#include "platform/Ansi.h"
#include "platform/Machine.h"
#include "platform/Processes.h"
#include "platform/Registry.h"
#include "platform/System.h"

namespace qy::host {
namespace fs = std::filesystem;
using namespace qy::platform;

fs::path AddInFolder(const fs::path& machineFolder) {
  return machineFolder / "Program Files" / "Tarnwick" / "Quillory";
}

namespace {

void Require(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error("the registry refused to write " + what);
}

// The class registration of one COM class served by the library.
void RegisterClass(Registry& reg, const std::string& progId, const std::string& clsid, const fs::path& library) {
  const std::string clsidKey = "CLSID\\" + clsid;
  Require(WriteString(reg, HKEY_CLASSES_ROOT, progId, "", progId), "HKCR\\" + progId);
  Require(WriteString(reg, HKEY_CLASSES_ROOT, progId + "\\Clsid", "", clsid), "HKCR\\" + progId + "\\Clsid");
  Require(WriteString(reg, HKEY_CLASSES_ROOT, clsidKey, "", progId), "HKCR\\" + clsidKey);
  Require(WriteString(reg, HKEY_CLASSES_ROOT, clsidKey + "\\InprocServer32", "", library.string()),
          "HKCR\\" + clsidKey + "\\InprocServer32");
  Require(WriteString(reg, HKEY_CLASSES_ROOT, clsidKey + "\\InprocServer32", "ThreadingModel", "Apartment"),
          "HKCR\\" + clsidKey + "\\InprocServer32");
  Require(WriteString(reg, HKEY_CLASSES_ROOT, clsidKey + "\\ProgID", "", progId), "HKCR\\" + clsidKey + "\\ProgID");
}

}  // namespace

fs::path UseWindowsFolder(Machine& machine) {
  System& system = machine.system();
  std::string windows = system.GetEnvironmentVariable("SystemRoot");
  if (windows.empty()) {
    windows = (machine.folder() / "Windows").string();
    system.SetEnvironmentVariable("SystemRoot", windows);
  }
  std::error_code ec;
  fs::create_directories(fs::path(windows) / "System32", ec);
  machine.processes().EmulateProgram(fs::path(windows) / "System32" / "msiexec.exe");
  // HTML Help's viewer, which every Windows has in its Windows folder.
  machine.processes().EmulateProgram(fs::path(windows) / "hh.exe");
  return windows;
}

Installation Install(Machine& machine, const fs::path& library) {
  std::error_code ec;
  if (!fs::is_regular_file(library, ec))
    throw std::runtime_error("the add-in library " + library.string() + " does not exist (build the target Quillory)");
  Installation inst;
  inst.addInFolder = AddInFolder(machine.folder());
  inst.library = inst.addInFolder / "Quillory.dll";
  fs::create_directories(inst.addInFolder, ec);
  if (ec) throw std::runtime_error("cannot create " + inst.addInFolder.string() + ": " + ec.message());
  // Put beside and renamed over the old copy, so that a program still
  // running on the old library keeps its file. The copy is a hard link of
  // the built library where both lie on one file system (a sanitizer build
  // of it is half a gigabyte, and every test starts a machine of its own):
  // nothing writes into the machine's library in place, whole-file writes
  // rename a new file over it, and the linker replaces the built one by a
  // new file too.
  const fs::path partial = inst.addInFolder / "Quillory.dll.partial";
  fs::remove(partial, ec);
  fs::create_hard_link(library, partial, ec);
  if (ec) fs::copy_file(library, partial, fs::copy_options::overwrite_existing, ec);
  if (!ec) fs::rename(partial, inst.library, ec);
  if (ec) throw std::runtime_error("cannot copy the add-in library to " + inst.library.string() + ": " + ec.message());

  Registry& reg = machine.registry();
  const std::string entry = std::string(kOutlookAddInsKey) + "\\" + kAddInProgId;
  Require(WriteDword(reg, HKEY_CURRENT_USER, entry, "LoadBehavior", kLoadAtStartup), "HKCU\\" + entry);
  Require(WriteString(reg, HKEY_CURRENT_USER, entry, "FriendlyName", kAddInFriendlyName), "HKCU\\" + entry);
  Require(WriteString(reg, HKEY_CURRENT_USER, entry, "Description", kAddInDescription), "HKCU\\" + entry);
  RegisterClass(reg, kAddInProgId, kAddInClsid, inst.library);
  RegisterClass(reg, kTaskPaneProgId, kTaskPaneClsid, inst.library);
  UseWindowsFolder(machine);
  return inst;
}

void EnableDiagnostics(const fs::path& addInFolder) {
  const fs::path file = addInFolder / "Settings" / "Settings.xml";
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  pugi::xml_document doc;
  if (fs::exists(file, ec)) {
    // No document type is read, no entity resolved.
    const pugi::xml_parse_result result = doc.load_file(file.c_str(), pugi::parse_default & ~pugi::parse_doctype);
    if (!result)
      throw std::runtime_error("the settings file " + file.string() + " cannot be read: " + result.description());
  }
  pugi::xml_node root = doc.document_element();
  if (!root) {
    doc.reset();
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    root = doc.append_child("Settings");
    root.append_attribute("Version") = "4.0";
  }
  pugi::xml_node section;
  for (pugi::xml_node s : root.children("Section"))
    if (std::string(s.attribute("Name").value()) == "Errors") section = s;
  if (!section) {
    section = root.append_child("Section");
    section.append_attribute("Name") = "Errors";
  }
  pugi::xml_node properties = section.child("Properties");
  if (!properties) properties = section.append_child("Properties");
  pugi::xml_node property;
  for (pugi::xml_node p : properties.children("Property"))
    if (p.attribute("Diagnostics")) property = p;
  if (!property) property = properties.append_child("Property");
  pugi::xml_attribute flag = property.attribute("Diagnostics");
  if (!flag) flag = property.append_attribute("Diagnostics");
  flag = "True";
  if (!doc.save_file(file.c_str(), "  ", pugi::format_default | pugi::format_write_bom, pugi::encoding_utf16_le))
    throw std::runtime_error("cannot write the settings file " + file.string());
}

// --- Registry access ---------------------------------------------------------------

namespace {

bool WriteValue(Registry& reg, HKEY root, const std::string& key, const std::string& name, std::uint32_t type,
                const std::vector<std::uint8_t>& data) {
  HKEY h = 0;
  if (reg.RegCreateKeyEx(root, ansi::FromUtf8(key), KEY_ALL_ACCESS_LEGACY, &h, nullptr) != ERROR_SUCCESS) return false;
  const long rc =
      reg.RegSetValueEx(h, ansi::FromUtf8(name), type, data.data(), static_cast<std::uint32_t>(data.size()));
  reg.RegCloseKey(h);
  return rc == ERROR_SUCCESS;
}

std::optional<std::pair<std::uint32_t, std::vector<std::uint8_t>>> ReadValue(Registry& reg, HKEY root,
                                                                             const std::string& key,
                                                                             const std::string& name) {
  HKEY h = 0;
  if (reg.RegOpenKeyEx(root, ansi::FromUtf8(key), KEY_READ, &h) != ERROR_SUCCESS) return std::nullopt;
  std::uint32_t type = 0, size = 0;
  std::optional<std::pair<std::uint32_t, std::vector<std::uint8_t>>> result;
  if (reg.RegQueryValueEx(h, ansi::FromUtf8(name), &type, nullptr, &size) == ERROR_SUCCESS) {
    std::vector<std::uint8_t> data(size);
    if (reg.RegQueryValueEx(h, ansi::FromUtf8(name), &type, data.data(), &size) == ERROR_SUCCESS) {
      data.resize(size);
      result.emplace(type, std::move(data));
    }
  }
  reg.RegCloseKey(h);
  return result;
}

}  // namespace

bool WriteString(Registry& reg, HKEY root, const std::string& key, const std::string& name, const std::string& value) {
  const std::string ansiValue = ansi::FromUtf8(value);
  std::vector<std::uint8_t> data(ansiValue.begin(), ansiValue.end());
  data.push_back(0);
  return WriteValue(reg, root, key, name, REG_SZ, data);
}

bool WriteDword(Registry& reg, HKEY root, const std::string& key, const std::string& name, std::uint32_t value) {
  std::vector<std::uint8_t> data{static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                 static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
  return WriteValue(reg, root, key, name, REG_DWORD, data);
}

std::optional<std::string> ReadString(Registry& reg, HKEY root, const std::string& key, const std::string& name) {
  auto value = ReadValue(reg, root, key, name);
  if (!value || (value->first != REG_SZ && value->first != REG_EXPAND_SZ)) return std::nullopt;
  std::string text(value->second.begin(), value->second.end());
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return ansi::ToUtf8(text);
}

std::optional<std::uint32_t> ReadDword(Registry& reg, HKEY root, const std::string& key, const std::string& name) {
  auto value = ReadValue(reg, root, key, name);
  if (!value || value->first != REG_DWORD || value->second.size() != 4) return std::nullopt;
  const auto& d = value->second;
  return static_cast<std::uint32_t>(d[0] | d[1] << 8 | d[2] << 16 | static_cast<std::uint32_t>(d[3]) << 24);
}

bool KeyExists(Registry& reg, HKEY root, const std::string& key) {
  HKEY h = 0;
  if (reg.RegOpenKeyEx(root, ansi::FromUtf8(key), KEY_READ, &h) != ERROR_SUCCESS) return false;
  reg.RegCloseKey(h);
  return true;
}

}  // namespace qy::host
