#include <filesystem>
#include <string>
#include <vector>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/mSharedWindows.h"
#include "platform/Machine.h"
#include "platform/Processes.h"
#include "platform/Shell.h"
#include "platform/System.h"
#include "platform/Win32.h"

namespace qy::mShared {

namespace {

// A file that is started as a program rather than handed to the shell.
bool IsProgram(const std::string& sFileName) {
  if (text::InStr(sFileName, "://") > 0) return false;
  const std::string extension = std::filesystem::path(sFileName).extension().string();
  return text::EqualsNoCase(extension, ".exe") || text::EqualsNoCase(extension, ".com");
}

// The shell's answer for a failed start of a program.
std::uint32_t StartFailure(std::uint32_t lastError) {
  switch (lastError) {
    case platform::ERROR_FILE_NOT_FOUND:
      return platform::SE_ERR_FNF;
    case platform::ERROR_PATH_NOT_FOUND:
      return platform::SE_ERR_PNF;
    case platform::ERROR_DIRECTORY:
      return platform::SE_ERR_PNF;
    case platform::ERROR_ACCESS_DENIED:
      return platform::SE_ERR_ACCESSDENIED;
    case platform::ERROR_BAD_EXE_FORMAT:
      return platform::SE_ERR_BAD_FORMAT;
    default:
      return 0;
  }
}

// Starts a program by its full path with the argument vector {program,
// sParameter}, as the shell would for the verbs that run it.
std::uint32_t StartProgram(const std::string& sFileName, const std::string& sParameter, const std::string& sDirectory,
                           const std::string& sOperation) {
  if (!sOperation.empty() && !text::EqualsNoCase(sOperation, "open") && !text::EqualsNoCase(sOperation, "runas"))
    return platform::SE_ERR_NOASSOC;
  std::filesystem::path program(sFileName);
  if (!program.has_parent_path()) {
    const std::filesystem::path folder = WindowsFolder();
    if (folder.empty()) return platform::SE_ERR_FNF;
    program = folder / program;
  } else if (program.is_relative() && !sDirectory.empty()) {
    program = std::filesystem::path(sDirectory) / program;
  }
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(program, ec);
  if (ec) return platform::SE_ERR_PNF;

  std::vector<std::string> arguments{full.string()};
  if (!sParameter.empty()) arguments.push_back(sParameter);
  platform::Processes& processes = P().machine().processes();
  platform::ProcessInformation info;
  if (!processes.CreateProcess(full, arguments, sDirectory, info))
    return StartFailure(P().machine().system().GetLastError());
  processes.CloseHandle(info.hProcess);
  return platform::kShellExecuteSucceeded;
}

}  // namespace

std::filesystem::path WindowsFolder() {
  platform::System& system = P().machine().system();
  std::string folder = system.GetEnvironmentVariable("SystemRoot");
  if (folder.empty()) folder = system.GetEnvironmentVariable("windir");
  return folder;
}

std::string ShellErrorText(std::uint32_t lResult) {
  switch (lResult) {
    case 2:
      return "File not found";
    case 3:
      return "Path not found";
    case 5:
      return "Access denied";
    case 8:
      return "Out of memory";
    case 11:
      return "Invalid EXE file or error in EXE image";
    case 26:
      return "A sharing violation occurred";
    case 27:
      return "Incomplete or invalid file association";
    case 28:
      return "DDE Time out";
    case 29:
      return "DDE transaction failed";
    case 30:
      return "DDE busy";
    case 31:
      return "No association for file extension";
    case 32:
      return "DLL not found";
    default:
      return "Unknown error";
  }
}

bool ShellEx(platform::HWND hWndOwner, const std::string& sFileName, const std::string& sParameter,
             const std::string& sDirectory, const std::string& sOperation, std::int32_t lShowMode, bool bNoFNF) {
  std::uint32_t lResult = 0;
  return TopLevel(
      {"mShared.ShellEx(hWndOwner,sFileName,sParameter,sDirectory,sOperation,lShowMode,bNoFNF)",
       [&] {
         return Values{
             static_cast<std::int32_t>(hWndOwner), sFileName, sParameter, sDirectory, sOperation, lShowMode, bNoFNF};
       },
       "lResult", [&] { return Values{static_cast<std::int32_t>(lResult)}; }, ERR_SAVE_ONLY},
      [&] {
        if (IsProgram(sFileName)) {
          lResult = StartProgram(sFileName, sParameter, sDirectory, sOperation);
        } else {
          lResult =
              P().machine().shell().ShellExecute(hWndOwner, sOperation, sFileName, sParameter, sDirectory, lShowMode);
        }
        if (lResult > 32 || (bNoFNF && lResult == platform::SE_ERR_FNF)) return true;
        HuntERR31::Check(false, ERR_SAVE_ONLY, ShellErrorText(lResult));
        return false;
      },
      false);
}

}  // namespace qy::mShared
