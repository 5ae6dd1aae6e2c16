// mFiles: the presence test of the menus file.
#include <cstdint>
#include <optional>
#include <string>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/frmLoadError.h"
#include "core/mFiles.h"
#include "platform/Machine.h"

namespace qy::mFiles {
namespace {

struct MenuFileState {
  bool bBusy = false;
  std::optional<std::uint64_t> firstCheckTicks;  // the clock's tick count at the first check
};

constexpr std::uint64_t kPromptAfterMs = 60000;

}  // namespace

std::string MenuBackupName(const std::string& sMenusFileName) {
  const std::size_t lSlash = sMenusFileName.find_last_of("\\/");
  const std::size_t lNameStart = lSlash == std::string::npos ? 0 : lSlash + 1;
  if (sMenusFileName.size() >= lNameStart + 4 && text::EqualsNoCase(text::Right(sMenusFileName, 4), ".xml")) {
    const std::size_t lDot = sMenusFileName.size() - 4;
    return sMenusFileName.substr(0, lDot) + ".bak" + sMenusFileName.substr(lDot);
  }
  return sMenusFileName + ".bak.xml";
}

bool MenuFileExists(bool bPrompt) {
  MenuFileState& s = P().State<MenuFileState>();
  bool bExists = false;
  bool bBackupExists = false;
  return PassOn({"mFiles.MenuFileExists(bPrompt)", [&] { return Values{bPrompt}; }, "bExists,bBackupExists",
                 [&] {
                   return Values{bExists, bBackupExists};
                 }},
                [&]() -> bool {
                  Globals& g = G();
                  if (g.goGlobalDoc) return true;
                  if (s.bBusy) return false;
                  s.bBusy = true;
                  struct Release {
                    MenuFileState& s;
                    ~Release() { s.bBusy = false; }
                  } release{s};
                  const std::uint64_t now = P().machine().clock().TickCount();
                  if (!s.firstCheckTicks) s.firstCheckTicks = now;
                  const std::string sMenusFileName = g.gsMenusFileName;
                  bExists = !sMenusFileName.empty() && FileExists(sMenusFileName);
                  if (bExists) return true;
                  const std::string sBackup = MenuBackupName(sMenusFileName);
                  bBackupExists = !sMenusFileName.empty() && FileExists(sBackup);
                  if (bBackupExists) return true;
                  if (bPrompt && now - *s.firstCheckTicks > kPromptAfterMs) {
                    std::shared_ptr<frmLoadError> window = frmLoadError::Instance();
                    if (!window->LoadErrorPrompted()) {
                      // Once while the add-in runs: the window that offers
                      // the remedies for the missing files.
                      window->Description("Both the menu file and the backup files are missing.");
                      window->Error("");
                      window->FileStatus("Missing Menu File:\r\n     " + sMenusFileName);
                      window->BackupStatus("Missing Backup File:\r\n     " + sBackup);
                      window->QuitOption(2);
                      window->Retry(false);
                      window->LoadBackup(false);
                      window->Show(forms::vbModal);
                      bExists = FileExists(G().gsMenusFileName);
                    }
                  }
                  return bExists;
                });
}

}  // namespace qy::mFiles
