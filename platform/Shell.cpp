/*
 * Judges requests to open a file, address or program and records them with their answer, starting
 * nothing. The constructor fills the tables of program names, extensions with their verbs, and
 * schemes; callers may add to them later. ShellExecute takes a queued answer if there is one,
 * otherwise asks Judge, which reads the tables and the disk but changes neither. Table entries and
 * the texts looked up are both lowercased, and a match depends on that.
 */
#include "platform/Shell.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace qy::platform {
namespace fs = std::filesystem;
namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Turns "TXT" and ".txt" into the same key ".txt", the form in which Judge gets an extension from
// a path. An empty text stays empty, and so stands for files without an extension.
std::string DottedLower(const std::string& extension) {
  std::string e = Lower(extension);
  if (!e.empty() && e.front() != '.') e.insert(e.begin(), '.');
  return e;
}

// The scheme of an address ("http" of "http://x"), or empty for a file name.
// One letter before the colon is a drive, not a scheme.
std::string SchemeOf(const std::string& file) {
  const auto colon = file.find(':');
  if (colon == std::string::npos || colon < 2) return {};
  if (!std::isalpha(static_cast<unsigned char>(file[0]))) return {};
  for (std::size_t i = 1; i < colon; ++i) {
    const auto c = static_cast<unsigned char>(file[i]);
    // A character that no scheme may hold means the text is a path: "my file:x" stops at the
    // space, while "mailto:a" passes with its colon at 6.
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
  }
  return Lower(file.substr(0, colon));
}

bool IsProgramExtension(const std::string& ext) {
  return ext == ".exe" || ext == ".com" || ext == ".bat" || ext == ".cmd";
}

}  // namespace

Shell::Shell() {
  for (const char* program :
       {"hh.exe", "notepad.exe", "explorer.exe", "iexplore.exe", "winword.exe", "outlook.exe", "rundll32.exe"}) {
    AddProgram(program);
  }
  for (const char* ext : {".txt", ".log", ".ini", ".xml", ".htm", ".html", ".chm", ".rtf", ".doc", ".docx", ".csv",
                          ".pdf", ".oft", ".msg", ".png", ".jpg", ".gif", ".bmp", ".url"}) {
    Associate(ext);
  }
  for (const char* scheme : {"http", "https", "ftp", "mailto", "news", "file"}) AddUrlScheme(scheme);
}

void Shell::AddProgram(const std::string& fileName) {
  programs_.insert(Lower(fileName));
}

// Replaces the verbs set before for this extension rather than adding to them. With an empty set,
// a document of this kind answers 31 whatever the verb.
void Shell::Associate(const std::string& extension, std::set<std::string> verbs) {
  std::set<std::string> folded;
  for (const auto& v : verbs) folded.insert(Lower(v));
  associations_[DottedLower(extension)] = std::move(folded);
}

void Shell::RemoveAssociation(const std::string& extension) {
  associations_.erase(DottedLower(extension));
}

void Shell::AddUrlScheme(const std::string& scheme) {
  schemes_.insert(Lower(scheme));
}

std::uint32_t Shell::Judge(const std::string& verbText, const std::string& file, const std::string& directory) const {
  if (file.empty()) return SE_ERR_FNF;
  const std::string verb = verbText.empty() ? "open" : Lower(verbText);

  const std::string scheme = SchemeOf(file);
  if (!scheme.empty()) {
    if (!schemes_.count(scheme)) return SE_ERR_NOASSOC;
    return verb == "open" ? kShellExecuteSucceeded : SE_ERR_NOASSOC;
  }

  const bool programVerb = verb == "open" || verb == "runas";
  const fs::path given(file);
  if (!given.has_parent_path() && programs_.count(Lower(file))) {
    // A known program is found wherever the working folder is.
    return programVerb ? kShellExecuteSucceeded : SE_ERR_NOASSOC;
  }

  const fs::path path = given.is_relative() && !directory.empty() ? fs::path(directory) / given : given;
  std::error_code ec;
  const fs::path parent = path.parent_path();
  // A bare name with no working folder has an empty parent; testing that would answer 3 where a
  // missing file has to answer 2.
  if (!parent.empty() && !fs::is_directory(parent, ec)) return SE_ERR_PNF;
  const fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) return SE_ERR_FNF;

  if (fs::is_directory(status)) {
    return verb == "open" || verb == "explore" || verb == "find" ? kShellExecuteSucceeded : SE_ERR_NOASSOC;
  }
  const std::string ext = Lower(path.extension().string());
  if (IsProgramExtension(ext)) return programVerb ? kShellExecuteSucceeded : SE_ERR_NOASSOC;
  const auto association = associations_.find(ext);
  if (association == associations_.end()) return SE_ERR_NOASSOC;
  return association->second.count(verb) ? kShellExecuteSucceeded : SE_ERR_NOASSOC;
}

std::uint32_t Shell::ShellExecute(HWND hwnd, const std::string& verb, const std::string& file,
                                  const std::string& parameters, const std::string& directory, int showCmd) {
  std::uint32_t result = 0;
  if (!answers_.empty()) {
    result = answers_.front();
    answers_.pop_front();
  } else {
    result = Judge(verb, file, directory);
  }
  // Recorded before the event is raised, so a handler already finds the request in the list. The
  // verb is kept as given, not lowercased.
  executions_.push_back({hwnd, verb, file, parameters, directory, showCmd, result});
  const ShellExecution recorded = executions_.back();  // a handler may clear the list
  Executed.Raise(recorded);
  return result;
}

}  // namespace qy::platform
