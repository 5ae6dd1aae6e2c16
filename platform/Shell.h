// The Windows shell's execute function of the emulated Windows. A request is
// judged the way the shell would judge it (does the document or program
// exist, is there a program for its kind of file, does the verb apply) and
// recorded with its answer; nothing is ever run. Tests and the host read the
// recorded requests (and the host may show them).
//
// How a request is judged, in this order:
//  1. An answer queued with WillAnswer is given as it is.
//  2. No file: 2 (file not found).
//  3. An address with a scheme ("http://...", "mailto:..."): accepted when
//     the scheme is one the machine has a handler for (http, https, ftp,
//     mailto, news and file by default; see AddUrlScheme), else 31.
//  4. A name without a folder that is a known program (hh.exe, notepad.exe,
//     explorer.exe, iexplore.exe, winword.exe, outlook.exe, rundll32.exe by
//     default; see AddProgram, names compared without regard to case):
//     accepted for the verbs "open" and "runas" (and the default verb).
//  5. Otherwise the file is a path, taken relative to the working folder
//     when it is relative and a folder was given: a missing parent folder
//     answers 3, a missing file 2. A folder takes "open", "explore" and
//     "find"; a program (.exe, .com, .bat, .cmd) "open" and "runas"; a
//     document the verbs of its extension's association ("open", "edit",
//     "print"; see Associate), and 31 when its extension has none.
//  6. A verb that does not apply answers 31.
// Verbs compare without regard to case; an empty verb is the default verb.
// Accepted requests answer 42, as the shell's answer for a started program.
#pragma once
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Events.h"
#include "platform/win/Types.h"

namespace qy::platform {

// The shell's error answers (any answer of 32 or less is a failure).
inline constexpr std::uint32_t SE_ERR_OUTOFMEMORY = 0;
inline constexpr std::uint32_t SE_ERR_FNF = 2;
inline constexpr std::uint32_t SE_ERR_PNF = 3;
inline constexpr std::uint32_t SE_ERR_ACCESSDENIED = 5;
inline constexpr std::uint32_t SE_ERR_OOM = 8;
inline constexpr std::uint32_t SE_ERR_BAD_FORMAT = 11;
inline constexpr std::uint32_t SE_ERR_SHARE = 26;
inline constexpr std::uint32_t SE_ERR_ASSOCINCOMPLETE = 27;
inline constexpr std::uint32_t SE_ERR_DDETIMEOUT = 28;
inline constexpr std::uint32_t SE_ERR_DDEFAIL = 29;
inline constexpr std::uint32_t SE_ERR_DDEBUSY = 30;
inline constexpr std::uint32_t SE_ERR_NOASSOC = 31;
inline constexpr std::uint32_t SE_ERR_DLLNOTFOUND = 32;
// What an accepted request answers.
inline constexpr std::uint32_t kShellExecuteSucceeded = 42;

// One request as the shell received it, with its answer.
struct ShellExecution {
  HWND hwnd = 0;
  std::string verb;
  std::string file;
  std::string parameters;
  std::string directory;
  int showCmd = 0;
  std::uint32_t result = 0;
  bool Succeeded() const { return result > 32; }
};

class Shell {
public:
  Shell();
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  // ShellExecute: texts are UTF-8. Answers above 32 on success, the shell's
  // error answer otherwise (see the order above). Every request is recorded.
  std::uint32_t ShellExecute(HWND hwnd, const std::string& verb, const std::string& file, const std::string& parameters,
                             const std::string& directory, int showCmd);

  // Every request so far, in order; Executed is raised for each as it is
  // recorded.
  const std::vector<ShellExecution>& Executions() const { return executions_; }
  void ClearExecutions() { executions_.clear(); }
  Event<const ShellExecution&> Executed;

  // The next requests answer these results, in order, whatever they ask.
  void WillAnswer(std::uint32_t result) { answers_.push_back(result); }
  // The machine knows the program by its file name (found without a path).
  void AddProgram(const std::string& fileName);
  // Documents with the extension (".txt") open with the verbs given.
  void Associate(const std::string& extension, std::set<std::string> verbs = {"open", "edit", "print"});
  void RemoveAssociation(const std::string& extension);
  void AddUrlScheme(const std::string& scheme);

private:
  std::uint32_t Judge(const std::string& verb, const std::string& file, const std::string& directory) const;

  std::vector<ShellExecution> executions_;
  std::deque<std::uint32_t> answers_;
  std::set<std::string> programs_;                             // folded file names
  std::map<std::string, std::set<std::string>> associations_;  // folded extension -> folded verbs
  std::set<std::string> schemes_;                              // folded
};

}  // namespace qy::platform
