// frmAbout: the modal about box "About Quillory": the product's banner, name
// and version, and the user's support tools: the diagnostics trace switch, a
// support mail, Windows' System Information, the licence agreement in the
// help file, the maker's web site, and the complete uninstall of the add-in
// (frmAboutUninstall.cpp).
//
// The uninstall removes what the add-in keeps below its own folder (when the
// user asks for it), the view filters of every store but the public folders,
// closes Outlook's windows and starts the Windows Installer's removal of the
// add-in's package. Only folders and files that lie inside the add-in's
// folder are removed, and the installer is started by its full path with an
// argument vector; no command line is ever handed to a shell.
#pragma once
#include <memory>
#include <string>

#include "platform/forms/Form.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy {

class frmAbout : public forms::Form {
public:
  // The Windows Installer product code of the add-in's package.
  static constexpr const char* kProductCode = "{5E3B9C41-7A2D-4F86-B1C0-9D4E2A7F3B65}";
  // The maker's web address shown and opened by the about box.
  static constexpr const char* kWebAddress = "http://www.tarnwick.com";

  // Shows a new about box modally without owner; returns when it is closed.
  static void ShowDialog();

  explicit frmAbout(platform::Machine& machine);

  // --- Controls -------------------------------------------------------------
  forms::Image imgBanner{*this, "imgBanner"};
  forms::Label lblQuillory{*this, "lblQuillory"};
  forms::Label lblVersion{*this, "lblVersion"};
  forms::CheckBox chkDiagnostics{*this, "chkDiagnostics"};
  forms::Label lblLicenseAgreement{*this, "lblLicenseAgreement"};
  forms::Image imgLicenseAgreement{*this, "imgLicenseAgreement"};
  forms::Label lblTarnwick{*this, "lblTarnwick"};
  forms::Image imgTarnwick{*this, "imgTarnwick"};
  forms::GroupBox grpLegal{*this, "grpLegal"};
  forms::Label lblWarning{*this, "lblWarning", &grpLegal};
  forms::ProgressBar ProgressBar{*this, "ProgressBar"};
  forms::PushButton cmdOK{*this, "cmdOK"};
  forms::PushButton cmdEmail{*this, "cmdEmail"};
  forms::PushButton cmdSysInfo{*this, "cmdSysInfo"};
  forms::PushButton cmdUninstall{*this, "cmdUninstall"};

  // --- Events -----------------------------------------------------------------
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  void chkDiagnostics_Click();
  void cmdEmail_Click();
  void cmdSysInfo_Click();
  void cmdOK_Click();
  void imgLicenseAgreement_Click();
  void lblTarnwick_Click();
  void cmdUninstall_Click();

  // --- The uninstall's helpers (failures pass to the caller) ------------------
  void CloseAllInspectors();
  void CloseAllExplorers();
  void RemoveAllFolderFilters();
  void RemoveFolderFilters(const outlook::FolderPtr& oFolder);

  // Whether the progress bar was shown as a busy bar during the last filter
  // walk (for tests: it is hidden again afterwards).
  bool BusyBarShown() const { return mbBusyBarShown; }
  // Whether a failed uninstall asked for the about box to be shown again
  // (the request is used up).
  bool TakeShowAgain() {
    const bool bAgain = mbShowAgain;
    mbShowAgain = false;
    return bAgain;
  }

protected:
  void Design() override;

private:
  // Removes the data folders and files below the add-in's folder and empties
  // the data-file paths, so that nothing is written back at shutdown.
  void RemoveDataFiles();
  // Starts the Windows Installer's removal of the package, not waited for.
  void StartUninstaller();

  bool mbBusyBarShown = false;
  bool mbLoading = false;
  bool mbShowAgain = false;
};

}  // namespace qy
