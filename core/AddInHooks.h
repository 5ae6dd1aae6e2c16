// What the central error handler, the support mail and the error windows
// need of the add-in's units above core: the hidden form's font, theme and
// icon sets, the main-window query, the undo and redo refresh, the Menu
// Builder, and Outlook's application object made on demand. core never
// includes addin/: the add-in fills these in when it connects (one call at
// its start), and each use below says what happens while one is not set.
//
// They live in the process state, so a fresh process starts without them.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/forms/Types.h"
#include "platform/win/Types.h"

namespace qy::outlook {
class Application;
class Explorer;
}  // namespace qy::outlook

namespace qy {

// A font object: face name and size in points.
struct StdFont {
  std::string Name;
  float Size = 0;
};

struct AddInHooks {
  // --- The hidden form (frmHidden) --------------------------------------------
  // frmHidden.WindowsFont: the Windows message font the add-in's windows
  // adopt. Not set: the message font of the machine's Windows version.
  std::function<forms::Font()> windowsFont;
  // The Codejock suite controls' global theme (5: the Aero theme). Not set: 0.
  std::function<std::int32_t()> suiteControlsTheme;
  // The picture of a system icon id (32513 error, 32515 warning, 32516
  // information) at a size in pixels from the hidden form's check-box image
  // set. Not set (or no picture): the error windows' own icon pictures.
  std::function<forms::PicturePtr(std::int32_t lIconId, std::int32_t lSize)> messageIcon;

  // --- Main windows and the undo document ---------------------------------------
  // mSinkExpl.EnsureExplorer: the active main window, else the only one;
  // nullptr when there is none. Not set: golApp's active Explorer.
  std::function<std::shared_ptr<outlook::Explorer>()> ensureExplorer;
  // mSpecialDocs.EnableUndoRedoButtons. Not set: nothing to refresh.
  std::function<void()> enableUndoRedoButtons;

  // --- The Menu Builder (frmReport, mReport) ------------------------------------
  // frmReport.Enabled := True; answers the window handle (0: no window).
  std::function<platform::HWND()> enableMenuBuilder;
  // frmReport.LastGoodReportLoadFileName_Get / _Remove. Not set: no file.
  std::function<std::string()> lastGoodReportLoadFileName;
  std::function<void(const std::string& sFileName)> removeLastGoodReportLoadFileName;
  // frmReport.gsCurrentComboBarMenusFileName / gsMenusReloadingFileName.
  std::function<std::string()> currentComboBarMenusFileName;
  std::function<std::string()> menusReloadingFileName;
  // Enables the Menu Builder's Save command (ID_FILE_SAVE).
  std::function<void()> enableMenuBuilderSave;
  // mReport.SaveReport(bUpdateOldDoc): saves the Menu Builder's tree (with
  // gbNewMenusFile: only the generated entries) as gsMenusFileName. Not
  // set: creating a new menus file fails and says so.
  std::function<void(bool bUpdateOldDoc)> saveReport;
  // The docking-pane control of the Menu Builder lays out its panes again
  // (after a dialog of the Dialog program). Not set: nothing is laid out.
  std::function<void()> layoutMenuBuilderPanes;

  // --- Outlook -------------------------------------------------------------------
  // A new reference to Outlook's application object, as a program gets one
  // by creating "Outlook.Application" (the support mail's own object). Not
  // set: error 429, the component cannot be created.
  std::function<std::shared_ptr<outlook::Application>()> createOutlookApplication;
};

// The hooks of the running process (set by the add-in when it connects).
AddInHooks& Hooks();

}  // namespace qy
