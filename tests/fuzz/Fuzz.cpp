#include "tests/fuzz/Fuzz.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "core/Process.h"

namespace qy::fuzz {

const std::vector<HarnessEntry>& Harnesses() {
  static const std::vector<HarnessEntry> harnesses = {
      {"xml-reader", XmlReader},
      {"xml-writer", XmlWriter},
      {"xml-escape", XmlEscape},
      {"category-strings", CategoryStrings},
      {"date-texts", DateTexts},
      {"filter-search", FilterSearch},
      {"search-join", SearchJoin},
      {"master-list-2003", MasterList2003},
      {"ini-files", IniFiles},
      {"package-signature", PackageSignature},
      {"settings-file", SettingsFile},
      {"categories-file", CategoriesFile},
      {"actions-file", ActionsFile},
      {"folders-file", FoldersFile},
      {"combobar-file", ComboBarFile},
      {"layouts-file", LayoutsFile},
      {"conversations-file", ConversationsFile},
      {"localizations-file", LocalizationsFile},
      {"menus-file", MenusFile},
      {"run-time-branch", RunTimeBranch},
      {"dialog-request", DialogRequest},
      {"update-addresses", UpdateAddresses},
  };
  return harnesses;
}

Harness Find(std::string_view name) {
  for (const HarnessEntry& h : Harnesses())
    if (name == h.name) return h.run;
  return nullptr;
}

std::string Shown(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

void Broken(std::string_view property, std::string_view input, std::string_view actual, std::string_view expected) {
  std::fprintf(stderr,
               "\nFUZZ PROPERTY BROKEN: %.*s\n  input (%zu bytes): \"%s\"\n  actual:   \"%s\"\n  expected: \"%s\"\n",
               static_cast<int>(property.size()), property.data(), input.size(), Shown(input).c_str(),
               Shown(actual).c_str(), Shown(expected).c_str());
  std::fflush(stderr);
  std::abort();
}

bool IsUtf8(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* end = p + s.size();
  while (p < end) {
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int n = 0;
    char32_t cp = 0;
    if (c >= 0xC2 && c <= 0xDF) {
      n = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (end - p <= n) return false;
    for (int i = 1; i <= n; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp < 0xE000))
      return false;
    p += n + 1;
  }
  return true;
}

namespace {

std::filesystem::path Scratch() {
  std::error_code ec;
  std::filesystem::path base = "/dev/shm";
  if (!std::filesystem::is_directory(base, ec) || ::access(base.c_str(), W_OK) != 0)
    base = std::filesystem::temp_directory_path();
  return base / ("qy-fuzz-" + std::to_string(::getpid()));
}

}  // namespace

World::World() : machine_(platform::Machine::InMemory()), appFolder_(Scratch() / "AddIn") {
  machine_->UseVirtualClock({2012, 3, 7, 14, 30, 15, 0});
  Process& p = Process::Reset(*machine_);
  std::error_code ec;
  std::filesystem::remove_all(appFolder_, ec);
  std::filesystem::create_directories(appFolder_ / "Settings");
  p.module.path = appFolder_ / "Quillory.dll";
  p.module.major = 2;
  p.module.minor = 1;
  p.module.revision = 197;
  p.module.instance = 0x10000000;
  Globals& g = p.g;
  g.gsAppFolder = appFolder_;
  g.gsErrorFileName = appFolder_ / "Error.log";
  g.gsSettingsFileName = appFolder_ / "Settings" / "Settings.xml";
  g.gsAppTitle = "Quillory";
  g.gsAppVersion = "2.1.197";
  SettingsState& s = p.settings;
  s.msOSLanguageID = "1033";
  s.msOSLanguageName = "English - United States";
  s.msOutlookLanguageID = "1033";
  s.msOutlookLanguageName = "English - United States";
  s.msSearchLanguageName = "(System Default)";
  s.msLocalizationsFileName = appFolder_ / "Settings" / "Localizations.xml";
}

World::~World() {
  Process::Clear();
  std::error_code ec;
  std::filesystem::remove_all(appFolder_.parent_path(), ec);
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace qy::fuzz
