// The fixture of the tests of the menus-file load-error window: a menus
// folder with the current menus file's name, the window as each situation of
// the loader opens it, the remedies it offers, and fakes of the Menu
// Builder's view that answer and note its flags.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/CallsUp.h"
#include "core/Process.h"
#include "core/frmLoadError.h"
#include "tests/core/ErrorUiFixture.h"

namespace qy::test {

namespace fs = std::filesystem;

// The window has whole pixels (15 twips) once it is placed.
inline double Pixels(double twips) {
  return 15.0 * static_cast<int>(twips / 15.0 + 0.5);
}

inline const std::string kQuit0 = "disable the add-in.";
inline const std::string kQuit1 =
    "cancel.\r\n\r\nIf cancel is selected, then the operation that called the load routine will be canceled.";
inline const std::string kQuit2 =
    "continue.\r\n\r\nIf continue is selected, then Quillory will continue to look for the menu file and will load "
    "the menu file as soon as it is found.  This option is useful if the menu file is saved on a network and you "
    "are waiting for the network to connect.";
inline const std::string kLead = "To remedy the error, you have the options to either ";

inline std::string Status(const std::string& label, const std::string& path) {
  return label + "\r\n     " + path;
}

// The Menu Builder's flags as the window reads and marks them through its
// view; the fakes below answer them.
struct BuilderFlags {
  bool loaded = false, loading = false, changed = false;
};
struct FlagsView : hooks::MenuBuilderView {
  BuilderFlags& flags;
  explicit FlagsView(BuilderFlags& f) : flags(f) {}
  bool Loaded() override { return flags.loaded; }
  bool Loading() override { return flags.loading; }
  void MarkChanged() override { flags.changed = true; }
};

class LoadErrorTest : public ErrorUiTest {
protected:
  void SetUp() override {
    ErrorUiTest::SetUp();
    menus = AppFolder() / "Menus";
    fs::create_directories(menus);
    G().gsMenusFileName = (menus / "Menus.xml").string();
  }

  std::shared_ptr<frmLoadError> Window(const std::string& description, const std::string& error,
                                       const std::string& fileStatus, const std::string& backupStatus,
                                       std::int32_t quit, bool retry, bool backup) {
    std::shared_ptr<frmLoadError> f = frmLoadError::Instance();
    f->Description(description);
    f->Error(error);
    f->FileStatus(fileStatus);
    f->BackupStatus(backupStatus);
    f->QuitOption(quit);
    f->Retry(retry);
    f->LoadBackup(backup);
    return f;
  }
  // A window the way the loader opens it after a failed load of a menus
  // file whose backup is present.
  std::shared_ptr<frmLoadError> FailedLoad(std::int32_t quit, bool retry = true, bool backup = true) {
    return Window(
        "An error occurred while loading the menu file.  Fortunately the backup file was found and is "
        "available for loading.",
        "The reported file load error:\r\n     The file is either corrupted or invalid.",
        Status("Non-loadable Menu File:", G().gsMenusFileName), Status("Available Backup File:", Backup()), quit, retry,
        backup);
  }
  std::string Backup() const { return (menus / "Menus.bak.xml").string(); }

  // The offered buttons (enabled and in sight), left to right, with their
  // places in the group.
  std::vector<std::pair<std::string, double>> Offered(frmLoadError& f) {
    std::vector<std::pair<std::string, double>> out;
    for (forms::PushButton* b :
         {&f.cmdRetry, &f.cmdReloadFile, &f.cmdLoadBackup, &f.cmdBrowse, &f.cmdNewFile, &f.cmdQuit}) {
      if (b->Enabled() && b->Left() < 20000) out.emplace_back(b->Caption(), b->Left());
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return out;
  }
  // The Menu Builder is loading a file after an earlier one loaded well.
  void MenuBuilderLoadingAfterAGoodFile() {
    lastGood = (menus / "Good.xml").string();
    WriteBytes(lastGood, "good");
    mb.loaded = true;
    mb.loading = true;
    struct GoodFiles : FlagsView {
      LoadErrorTest& t;
      explicit GoodFiles(LoadErrorTest& test) : FlagsView(test.mb), t(test) {}
      std::string LastGoodReportLoadFileName() override { return t.lastGood; }
      void RemoveLastGoodReportLoadFileName(const std::string& f) override { t.removed.push_back(f); }
    };
    views::Register<hooks::MenuBuilderView>(std::make_unique<GoodFiles>(*this));
  }
  void Show(const std::shared_ptr<frmLoadError>& f) { f->Show(forms::vbModal); }

  BuilderFlags mb;
  fs::path menus;
  std::string lastGood;
  std::vector<std::string> removed;
};

}  // namespace qy::test
