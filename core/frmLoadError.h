// frmLoadError: the modal window "Quillory File Load Error" that the menu
// loader opens when the menus file (gsMenusFileName) cannot be found or
// parsed. It says what went wrong and where the files are, and offers up to
// six remedies: retry the file, load the last file that loaded well (only
// while the Menu Builder is open), load the backup, browse for a file,
// create a new file, or leave (disable the add-in, cancel, or go on
// waiting). It carries out the chosen remedy itself and tells the loader
// only through the process-wide values:
//
//   Retry This File   the backup copied again when the loader's copy is gone
//   Last Good File    gsMenusFileName := that file; gbBackupFile := False
//   Load Backup File  the backup copied (to a new free name when the menus
//                     file exists); the Menu Builder's document
//                     marked as changed; gbBackupFile := True
//   Browse for File   gsMenusFileName := the chosen file; gbBackupFile := False
//   Create New File   a new menus file under a free name; the Menu
//                     Builder's document marked as changed
//   quit              gbDisconnect := True (quit options 0 and 1)
//
// The caller takes the instance, sets Description, Error, FileStatus,
// BackupStatus, QuitOption, Retry and LoadBackup in this order and shows the
// window modally without an owner. Closing keeps the instance and its
// members (LoadErrorPrompted among them).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/forms/Form.h"

namespace qy {

class frmLoadError : public forms::Form {
public:
  // The window's one instance, made on first use (not loaded).
  static std::shared_ptr<frmLoadError> Instance();
  static bool Exists();

  explicit frmLoadError(platform::Machine& machine);

  // --- Members ------------------------------------------------------------
  // True once the window has been loaded since the instance was made.
  bool LoadErrorPrompted() const { return mbPrompted; }
  void Description(const std::string& strDescription) { msDescription = strDescription; }
  void Error(const std::string& strError) { msError = strError; }
  void FileStatus(const std::string& strFileStatus) { msFileStatus = strFileStatus; }
  void BackupStatus(const std::string& strBackupStatus) { msBackupStatus = strBackupStatus; }
  // 0 the global menu document ("Disable Add-in"), 1 the Menu Builder's
  // load ("Cancel"), 2 the wait for a missing file ("Continue").
  void QuitOption(std::int32_t lLoadErrorQuitOption) { mlLoadErrorQuitOption = lLoadErrorQuitOption; }
  void Retry(bool blnRetry) { mbRetry = blnRetry; }
  void LoadBackup(bool blnLoadBackup) { mbLoadBackup = blnLoadBackup; }
  // Decides Last Good File, the offered buttons and the remedy text, and
  // lays out, sizes and centres the window (the end of Form_Load). Failures
  // are recorded and passed on.
  void ConfigureDialog();

  // The file Last Good File loads (set by ConfigureDialog).
  const std::string& ReloadFileName() const { return msReloadFileName; }
  std::int32_t QuitOptionValue() const { return mlLoadErrorQuitOption; }

  // --- Controls -------------------------------------------------------------
  forms::PictureBox picTitle{*this, "picTitle"};
  forms::IconLabel imgWarning{*this, "imgWarning", &picTitle};
  forms::Label lblErrorTitle{*this, "lblErrorTitle", &picTitle};
  forms::Label lblSoftwareName{*this, "lblSoftwareName", &picTitle};
  forms::Line Line1{*this, "Line1"};
  forms::Line Line2{*this, "Line2"};
  forms::Label titleDescription{*this, "titleDescription"};
  forms::Label lblDescription{*this, "lblDescription"};
  forms::Label lblError{*this, "lblError"};
  forms::Label titleFileStatus{*this, "titleFileStatus"};
  forms::Label lblFileStatus{*this, "lblFileStatus"};
  forms::Label lblBackupStatus{*this, "lblBackupStatus"};
  forms::Label titleRemedy{*this, "titleRemedy"};
  forms::Label lblRemedy{*this, "lblRemedy"};
  forms::GroupBox grpOptions{*this, "grpOptions"};
  forms::PushButton cmdRetry{*this, "cmdRetry", &grpOptions};
  forms::PushButton cmdReloadFile{*this, "cmdReloadFile", &grpOptions};
  forms::PushButton cmdLoadBackup{*this, "cmdLoadBackup", &grpOptions};
  forms::PushButton cmdBrowse{*this, "cmdBrowse", &grpOptions};
  forms::PushButton cmdNewFile{*this, "cmdNewFile", &grpOptions};
  forms::PushButton cmdQuit{*this, "cmdQuit", &grpOptions};
  forms::ImageManager ErrorImages{*this, "ErrorImages"};

  // --- Events -----------------------------------------------------------------
  void Form_Load() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;
  void cmdRetry_Click();
  void cmdReloadFile_Click();
  void cmdLoadBackup_Click();
  void cmdBrowse_Click();
  void cmdNewFile_Click();
  void cmdQuit_Click();

protected:
  void Design() override;

private:
  // Fits a label that grows in height to the window's width.
  void FitLabel(forms::Label& label);

  std::int32_t mlLoadErrorQuitOption = 0;
  bool mbPrompted = false;
  std::string msDescription;
  std::string msError;
  std::string msFileStatus;
  std::string msBackupStatus;
  bool mbRetry = false;
  bool mbLoadBackup = false;
  std::string msReloadFileName;
};

}  // namespace qy
