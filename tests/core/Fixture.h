// The common test fixture of the core tests: a fresh process state on an
// in-memory machine with a virtual clock, and an add-in folder of its own in
// a temporary directory that is removed after the test.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "platform/Ansi.h"
#include "platform/Machine.h"

namespace qy::test {

// Runs call and answers the pending error it raised (number 0 when it
// raised none).
template <class Call>
PendingError RaisedBy(Call&& call) {
  try {
    call();
  } catch (const PendingError& e) {
    return e;
  }
  return {};
}

class CoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    machine = platform::Machine::InMemory();
    static int counter = 0;
    root = std::filesystem::temp_directory_path() /
           ("qy-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "AddIn");
    StartProcess(AppFolder());
  }

  // A fresh process state on the fixture's machine, with its virtual clock
  // at the fixture's start, the add-in in appFolder and its version 2.1.197.
  Process& StartProcess(const std::filesystem::path& appFolder) {
    clock = &machine->UseVirtualClock({2012, 3, 7, 14, 30, 15, 0});
    Process& p = Process::Reset(*machine);
    p.module.path = appFolder / "Quillory.dll";
    p.module.major = 2;
    p.module.minor = 1;
    p.module.revision = 197;
    p.module.instance = 0x10000000;
    Globals& g = p.g;
    g.gsAppFolder = appFolder;
    g.gsErrorFileName = g.gsAppFolder / "Error.log";
    g.gsSettingsFileName = g.gsAppFolder / "Settings" / "Settings.xml";
    g.gsAppTitle = "Quillory";
    g.gsAppVersion = "2.1.197";
    return p;
  }

  void TearDown() override {
    Process::Clear();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  // Fixed language facts, so that an error report header does not look for
  // the localization file or Outlook.
  static void FixLanguageFacts() {
    SettingsState& s = P().settings;
    s.msOSLanguageID = "1033";
    s.msOSLanguageName = "English - United States";
    s.msOutlookLanguageID = "1033";
    s.msOutlookLanguageName = "English - United States";
    s.msSearchLanguageName = "(System Default)";
  }

  std::filesystem::path AppFolder() const { return root / "AddIn"; }

  // The whole file as bytes; "" when missing.
  static std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // An ANSI log file as UTF-8 text.
  static std::string ReadAnsi(const std::filesystem::path& path) { return platform::ansi::ToUtf8(ReadBytes(path)); }
  static void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }

  std::unique_ptr<platform::Machine> machine;
  platform::VirtualClock* clock = nullptr;
  std::filesystem::path root;
};

}  // namespace qy::test
