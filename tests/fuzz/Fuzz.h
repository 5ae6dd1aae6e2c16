// The fuzz harnesses of the add-in's readers of outside input. Each harness
// takes one input (the bytes of a file, a text) and checks a property on it;
// when the property breaks it prints the input and both sides and aborts.
// The same harnesses run under libFuzzer (FuzzerMain.cpp, built by
// scripts/fuzz with clang) and, with a plain main, over their checked-in
// corpus in tests/fuzz/corpus/<harness>/ (ReplayMain.cpp, in the test
// command).
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/HuntERR31.h"
#include "platform/Machine.h"

namespace qy::fuzz {

using Harness = void (*)(std::string_view input);

struct HarnessEntry {
  const char* name;
  Harness run;
};

// Every harness, by name.
const std::vector<HarnessEntry>& Harnesses();
// The harness of that name, or null.
Harness Find(std::string_view name);

// The text with every byte outside printable ASCII as \xHH, for the report.
std::string Shown(std::string_view bytes);

// Prints the property that broke, the input and both sides, then aborts.
[[noreturn]] void Broken(std::string_view property, std::string_view input, std::string_view actual,
                         std::string_view expected);

inline void Expect(bool holds, std::string_view property, std::string_view input, std::string_view actual,
                   std::string_view expected) {
  if (!holds) Broken(property, input, actual, expected);
}

inline void ExpectEqual(std::string_view property, std::string_view input, std::string_view actual,
                        std::string_view expected) {
  if (actual != expected) Broken(property, input, actual, expected);
}

// Runs call, which must not fail: a failure it raises breaks the property.
template <class Call>
void MustNotFail(std::string_view property, std::string_view input, Call&& call) {
  try {
    call();
  } catch (const PendingError& e) {
    Broken(property, input, "failed with " + std::to_string(e.number) + ": " + e.description, "no failure");
  }
}

// Runs call and answers the number of the failure it raised (0: none).
template <class Call>
std::int32_t FailureOf(Call&& call) {
  try {
    call();
  } catch (const PendingError& e) {
    return e.number;
  }
  return 0;
}

// Whether the bytes are well-formed UTF-8 (no overlong form, no surrogate,
// nothing past U+10FFFF).
bool IsUtf8(std::string_view s);

// A fresh add-in process for one input: the process state on an emulated
// machine in memory with a virtual clock, and an add-in folder of its own
// (on a tmpfs where there is one), emptied for every world.
class World {
public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  platform::Machine& machine() { return *machine_; }
  const std::filesystem::path& AppFolder() const { return appFolder_; }

private:
  std::unique_ptr<platform::Machine> machine_;
  std::filesystem::path appFolder_;
};

// The whole file as bytes; "" when missing.
std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);

// The harnesses, by the unit that holds them.
void XmlReader(std::string_view input);
void XmlWriter(std::string_view input);
void XmlEscape(std::string_view input);
void CategoryStrings(std::string_view input);
void DateTexts(std::string_view input);
void FilterSearch(std::string_view input);
void SearchJoin(std::string_view input);
void MasterList2003(std::string_view input);
void RunTimeBranch(std::string_view input);
void DialogRequest(std::string_view input);
void IniFiles(std::string_view input);
void PackageSignature(std::string_view input);
void SettingsFile(std::string_view input);
void CategoriesFile(std::string_view input);
void ActionsFile(std::string_view input);
void FoldersFile(std::string_view input);
void ComboBarFile(std::string_view input);
void LayoutsFile(std::string_view input);
void ConversationsFile(std::string_view input);
void LocalizationsFile(std::string_view input);
void MenusFile(std::string_view input);
void UpdateAddresses(std::string_view input);

}  // namespace qy::fuzz
