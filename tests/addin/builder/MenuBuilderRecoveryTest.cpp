// What the add-in's shared error handling and the Dialog program do to the
// open Menu Builder in the connected add-in: a failed menus load gives the
// window back, the load-error window offers the Builder's last good file
// and the file the menus came from and enables its Save after a backup was
// loaded, and a dialog of the Dialog program lays out its panes again.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "builder/frmReport.h"
#include "builder/mReport.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/frmLoadError.h"
#include "core/mFiles.h"
#include "core/mTools.h"
#include "menus/mActionsReport.h"
#include "platform/Machine.h"
#include "platform/forms/User.h"
#include "platform/win/Windows.h"
#include "tests/addin/ToolbarFixture.h"

namespace qy::test {
namespace {

namespace fs = std::filesystem;

class MenuBuilderRecoveryTest : public ToolbarTest {
protected:
  void SetUp() override {
    ToolbarTest::SetUp();
    KeepMachineInFolder();
    Begin(12);
    if (HasFatalFailure()) return;
    menus = fs::path(G().gsMenusFileName).parent_path();
    G().gsActionNode = "Node";
    mActions::ShowReport({});
    Advance(20);
    ASSERT_TRUE(frmReport::Exists() && frmReport::Instance().IsLoaded());
    ASSERT_TRUE(MB().gbReportLoaded);
    original = G().gsMenusFileName;
  }
  void TearDown() override {
    if (frmReport::Exists() && frmReport::Instance().IsLoaded()) frmReport::Instance().Unload();
    forms::User::Detach(*machine);
    ToolbarTest::TearDown();
  }
  // The Dialog program is a second process: it shares the registry and the
  // user's script of a machine kept in a folder. Before anything ran, the
  // test moves onto one and the process state starts again on it.
  void KeepMachineInFolder() {
    Process::Clear();
    machine = platform::Machine::Open(root);
    StartProcess(AppFolder());
    FixLanguageFacts();
  }
  static frmReport& Builder() { return frmReport::Instance(); }
  bool Topmost(platform::HWND hWnd) {
    return (Win().GetWindowLong(hWnd, platform::GWL_EXSTYLE) & platform::WS_EX_TOPMOST) != 0;
  }
  // A menus file that does not parse.
  std::string Damaged(const std::string& name) {
    const fs::path file = menus / name;
    WriteBytes(file, "<Node Level=\"0\"><Node.1 ");
    return file.string();
  }
  // The load-error window as the loader opens it after a failed load of the
  // menus file, with or without its backup.
  static std::shared_ptr<frmLoadError> FailedLoad(bool backup) {
    std::shared_ptr<frmLoadError> f = frmLoadError::Instance();
    f->Description("An error occurred while loading the menu file.");
    f->Error("The reported file load error:\r\n     The file is either corrupted or invalid.");
    f->FileStatus("Non-loadable Menu File:\r\n     " + G().gsMenusFileName);
    f->BackupStatus(std::string(backup ? "Available" : "Missing") + " Backup File:\r\n     " +
                    mFiles::MenuBackupName(G().gsMenusFileName));
    f->QuitOption(1);
    f->Retry(true);
    f->LoadBackup(backup);
    return f;
  }

  fs::path menus;
  std::string original;
};

// The menus load failed while the Menu Builder waited for it, disabled and
// above the other windows: the handler gives the window back.
TEST_F(MenuBuilderRecoveryTest, AFailedMenusLoadGivesTheMenuBuilderItsWindowBack) {
  frmReport& report = Builder();
  report.Enabled(false);
  Win().SetWindowPos(report.hWnd(), platform::HWND_TOPMOST, 0, 0, 0, 0, platform::SWP_NOMOVE | platform::SWP_NOSIZE);
  ASSERT_TRUE(Topmost(report.hWnd()));
  TopLevel({"Test.LoadMenus"}, [] { Raise(ERR_MENU_LOAD, "The menus could not be loaded"); });
  EXPECT_TRUE(report.Enabled());
  EXPECT_FALSE(Topmost(report.hWnd()));
}

// The user opens a damaged menus file in the Menu Builder: the load-error
// window offers the file that loaded well before, and choosing it shows
// that file again, unchanged.
TEST_F(MenuBuilderRecoveryTest, OpeningADamagedFileOffersTheLastGoodFile) {
  const std::string damaged = Damaged("Damaged.xml");
  DialogWill("when file \"Open Menus File\" choose \"" + damaged + "\"");
  bool offered = false;
  std::string lead;
  forms::User::Attach(*machine)
      .When("Quillory File Load Error", forms::WindowKind::Form)
      .Do([&](forms::UserTarget& window) {
        const std::shared_ptr<frmLoadError> f = frmLoadError::Instance();
        offered = f->cmdReloadFile.Enabled();
        lead = f->lblRemedy.Caption();
        forms::Step press;
        press.target = offered ? "Last Good File" : "Cancel";
        window.Perform(press);
      });
  Builder().CommandBars_Execute(MenuBuilderCommand::ID_FILE_OPEN);
  EXPECT_TRUE(offered) << lead;
  EXPECT_NE(lead.find("reload the last file that loaded successfully"), std::string::npos) << lead;
  EXPECT_EQ(DialogScriptLeft(), "");
  EXPECT_EQ(Builder().MenusFileName(), original);
  EXPECT_EQ(G().gsMenusFileName, original);
  EXPECT_FALSE(MB().gbChanges);
}

// While the Builder rebuilds the menus from another file than the one they
// were built from, the load-error window offers that file as the last good
// one; rebuilding from that file itself offers nothing more.
TEST_F(MenuBuilderRecoveryTest, WhileTheMenusAreRebuiltTheirFormerFileIsOffered) {
  ASSERT_EQ(mReport::CurrentComboBarMenusFileName(), original);
  const std::string other = (menus / "Other.xml").string();
  WriteBytes(other, "saved");
  struct Case {
    const char* name;
    std::string reloadingFrom;
    std::string offered;  // "" for none
  };
  const std::vector<Case> cases = {
      {"rebuilding from another file", other, original},
      {"rebuilding from the menus' own file", original, ""},
  };
  G().gbMenusReloading = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G().gsMenusFileName = c.reloadingFrom;
    Builder().gsMenusReloadingFileName = c.reloadingFrom;
    const std::shared_ptr<frmLoadError> f = FailedLoad(false);
    f->Load();
    EXPECT_EQ(f->cmdReloadFile.Enabled(), !c.offered.empty());
    if (!c.offered.empty()) {
      EXPECT_EQ(f->ReloadFileName(), c.offered);
    }
    f->Unload();
  }
  G().gbMenusReloading = false;
  G().gsMenusFileName = original;
}

// The last good file the user chooses leaves the Builder's list until it
// loads again: should it fail now, the next load-error window does not
// offer it once more.
TEST_F(MenuBuilderRecoveryTest, TheLastGoodFileChosenLeavesTheListUntilItLoads) {
  const std::string earlier = (menus / "Earlier.xml").string();
  WriteBytes(earlier, "loaded well before");
  Builder().LastGoodReportLoadFileName_Add(earlier);
  G().gsMenusFileName = Damaged("Loading.xml");
  MB().gbReportLoading = true;
  std::string offered;
  forms::User::Attach(*machine)
      .When("Quillory File Load Error", forms::WindowKind::Form)
      .Do([&](forms::UserTarget&) { offered = frmLoadError::Instance()->ReloadFileName(); })
      .Press("Last Good File");
  FailedLoad(false)->Show(forms::vbModal);
  EXPECT_EQ(offered, earlier);
  EXPECT_EQ(G().gsMenusFileName, earlier);
  EXPECT_NE(Builder().LastGoodReportLoadFileName_Get(), earlier);
  MB().gbReportLoading = false;
  G().gsMenusFileName = original;
}

// The backup loaded from the load-error window while the Builder is open
// leaves its Save command enabled, so that the user can save it again.
TEST_F(MenuBuilderRecoveryTest, LoadingTheBackupEnablesTheMenuBuildersSave) {
  const codejock::CommandBarActionPtr save = Builder().CommandBars.Action(ID_FILE_SAVE);
  ASSERT_FALSE(save->Enabled());
  const std::string damaged = Damaged("Damaged.xml");
  WriteBytes(mFiles::MenuBackupName(damaged), "backup");
  G().gsMenusFileName = damaged;
  forms::User::Attach(*machine).When("Quillory File Load Error", forms::WindowKind::Form).Press("Load Backup File");
  DialogWill("when messagebox \"Quillory\" containing \"copied to a new file\" answer ok");
  FailedLoad(true)->Show(forms::vbModal);
  EXPECT_EQ(DialogScriptLeft(), "");
  EXPECT_TRUE(G().gbBackupFile);
  EXPECT_TRUE(save->Enabled());
  G().gsMenusFileName = original;
}

// After each dialog of the Dialog program the open Builder lays out its
// panes again, unless it is closing.
TEST_F(MenuBuilderRecoveryTest, ADialogLaysOutTheMenuBuildersPanesAgain) {
  DialogWill("always when messagebox \"Quillory\" answer ok");
  for (const bool closing : {false, true}) {
    SCOPED_TRACE(closing);
    MB().gbReportClosing = closing;
    const std::int32_t before = Builder().DockingPaneManager.LayoutCount();
    EXPECT_EQ(mTools::DialogBox("The menus were saved.", 64), 1);
    EXPECT_EQ(Builder().DockingPaneManager.LayoutCount() - before, closing ? 0 : 1);
  }
  MB().gbReportClosing = false;
}

}  // namespace
}  // namespace qy::test
