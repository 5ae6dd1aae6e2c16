// frmReport: the Menu Builder window (loaded while gbReportLoaded is True).
//
// Built so far: the window with its tree grid (Report), its command set with
// the master-category commands and their warning switches (kept in the
// settings section "Menu Builder"), the Clipboard pane (pane 2, made hidden,
// showing frmClipboard), the colour icons of its rows, its status bar with the
// idle text, the Save command's state and the drag and drop of its entries
// (mEventsDrop). Loading the tree
// from the menu document, its editing and the other commands are not built
// yet: rows come into the tree through Report's records.
#pragma once
#include <cstdint>
#include <string>

#include "platform/codejock/CommandBars.h"
#include "platform/codejock/DockingPane.h"
#include "platform/codejock/ReportControl.h"
#include "platform/forms/Form.h"

namespace qy {

// The Menu Builder's commands this window knows.
inline constexpr std::int32_t ID_VIEW_CLIPBOARD = 1031;
inline constexpr std::int32_t ID_CLIPBOARD_INSERT_BEFORE = 1071;
inline constexpr std::int32_t ID_CLIPBOARD_INCLUDE_CHILDREN = 1086;
inline constexpr std::int32_t ID_CLIPBOARD_EMPTY = 1089;
inline constexpr std::int32_t ID_TOOLS_TO_MASTER_CATEGORIES = 1152;
inline constexpr std::int32_t ID_TOOLS_FROM_MASTER_CATEGORIES = 1153;
inline constexpr std::int32_t ID_TOOLS_ERASE_MASTER_CATEGORIES = 1154;
inline constexpr std::int32_t ID_TOOLS_WARNING_MESSAGES = 1155;
inline constexpr std::int32_t ID_TOOLS_WARN_COPY_TO = 1156;
inline constexpr std::int32_t ID_TOOLS_WARN_COPY_FROM = 1157;
inline constexpr std::int32_t ID_TOOLS_WARN_ERASE = 1158;
inline constexpr std::int32_t ID_CLIPBOARD_PASTE_AS_CHILD = 57637;
inline constexpr std::int32_t ID_FILE_SAVE = 57603;
// The docking pane of the Clipboard.
inline constexpr std::int32_t kClipboardPaneId = 2;

class frmReport : public forms::Form {
public:
  // The window's one instance, made on first use (not loaded).
  static frmReport& Instance();
  static bool Exists();

  explicit frmReport(platform::Machine& machine);

  // Whether an in-place edit is active in the tree grid.
  bool ReportEditing() const { return false; }
  // Re-assigns the colour icons of every tree row.
  void RefreshIcons();
  // Gives the input focus to the tree and notes that the tree has it
  // (glHasFocus 0).
  void ReportHasFocus();
  // The status bar's idle text: shown in its first pane now and whenever
  // the bar is idle again.
  const std::string& IdleText() const { return msIdleText_; }
  void IdleText(const std::string& sText);

  // --- Controls and the Codejock objects --------------------------------------
  codejock::ReportControl Report{*this, "Report"};
  forms::PictureBox picOverlay{*this, "picOverlay"};
  forms::IconLabel iconOverlay{*this, "iconOverlay", &picOverlay};
  forms::Label lblOverlay{*this, "lblOverlay", &picOverlay};
  // The progress of a rebuild of the menus, shown while gbStatusProgressBar
  // is set (0 to 100).
  forms::ProgressBar ProgressBar{*this, "ProgressBar"};
  // The status bar (first pane: hints and the idle text) and the tree's
  // separate vertical scroll bar (Outlook 2013 and later).
  forms::StatusBar StatusBar{*this, "StatusBar"};
  codejock::ScrollBar ScrollBarVert{*this, "ScrollBarVert"};
  codejock::CommandBars CommandBars;
  codejock::DockingPane DockingPaneManager;
  // Brings the window back after a dialog that made it topmost: one tick
  // ends the topmost state and puts the window in front.
  forms::Timer ShowTimer{*this, "ShowTimer"};

  // --- Events -----------------------------------------------------------------
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  void CommandBars_Execute(std::int32_t lId);
  void ShowTimer_Timer();

protected:
  void Design() override;

private:
  void CreateCommands();
  void ToggleCommand(std::int32_t lId);
  void ToggleClipboard();
  std::string msIdleText_;
};

}  // namespace qy
