// frmSearch: the "Filtered Search Folder" form, the front end of the custom
// search. It works on top of Outlook's New Search Folder dialog, which its
// requester (mQueries::CustomSearch) has opened: it chooses the dialog's
// custom search-folder entry, opens Outlook's custom dialog behind it and
// mirrors its mailbox list and folder text, lets the user name the folder,
// pick the folders (Outlook's own folder picker), choose the item count
// shown, add a custom filter (Outlook's Filter dialog) and keep the toolbar's
// boxes or open the folder in a new window. Create Folder completes Outlook's
// dialogs with their window messages; Cancel closes them.
//
// Outlook's dialog boxes are found by Pellwin's dialog watcher, which writes
// each one's handle into the run-time value "hWndDialog" of the section
// "Dialog"; the form's timer reads it (its Tag holds what it waits for) and
// gives up after 3 seconds.
//
// One global instance; the requester reads SQLString, Canceled and the
// choices after the form has hidden itself, then unloads it.
#pragma once
#include <memory>
#include <string>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/win/Types.h"

namespace qy::pellwin {
class DialogWatcher;
}

namespace qy {

class frmSearch : public forms::Form {
public:
  // The global instance, made on first use (not loaded).
  static std::shared_ptr<frmSearch> Instance();
  static bool Exists();
  // Shows the global instance modally without owner (the hidden form's
  // timer, inside the modal loop of Outlook's New Search Folder dialog).
  static void ShowModal();
  // Unloads the global instance (when loaded) and drops it.
  static void Release();

  explicit frmSearch(platform::Machine& machine);
  ~frmSearch() override;

  // The custom filter chosen with Criteria; empty at load.
  const std::string& SQLString() const { return msSQLString; }
  // True once Cancel ran.
  bool Canceled() const { return mbCanceled; }
  // Outlook's dialogs as the form knows them (0: not open / not found).
  platform::HWND SearchFolderDialog() const { return mhWndSearchFolderDialog; }
  platform::HWND CustomSearchDialog() const { return mhWndCustomSearchDialog; }

  // --- Controls -------------------------------------------------------------
  forms::Frame tabSearch{*this, "tabSearch"};
  forms::IconLabel imgFolders{*this, "imgFolders", &tabSearch};
  forms::Label lblFolderName{*this, "lblFolderName", &tabSearch};
  forms::TextBox txtFolderName{*this, "txtFolderName", &tabSearch};
  forms::CommandButton cmdLearn{*this, "cmdLearn", &tabSearch};
  forms::Frame grpSearchFolder{*this, "grpSearchFolder", &tabSearch};
  forms::Label lblSearchIn{*this, "lblSearchIn", &grpSearchFolder};
  forms::ComboBox cmbSearchIn{*this, "cmbSearchIn", &grpSearchFolder};
  forms::Label lblIn{*this, "lblIn", &grpSearchFolder};
  forms::TextBox txtInclude{*this, "txtInclude", &grpSearchFolder};
  forms::CommandButton cmdBrowse{*this, "cmdBrowse", &grpSearchFolder};
  forms::Frame grpDisplayOptions{*this, "grpDisplayOptions", &tabSearch};
  forms::OptionButton optNumberUnread{*this, "optNumberUnread", &grpDisplayOptions};
  forms::OptionButton optNumberTotal{*this, "optNumberTotal", &grpDisplayOptions};
  forms::CheckBox chkNewWindow{*this, "chkNewWindow", &grpDisplayOptions};
  forms::Frame grpCriteria{*this, "grpCriteria", &tabSearch};
  forms::CheckBox chkUseExisting{*this, "chkUseExisting", &grpCriteria};
  forms::Label lblCriteria{*this, "lblCriteria", &grpCriteria};
  forms::CommandButton cmdCriteria{*this, "cmdCriteria", &grpCriteria};
  forms::CommandButton cmdCreateFolder{*this, "cmdCreateFolder"};
  forms::CommandButton cmdCancel{*this, "cmdCancel"};
  forms::Timer SearchTimer{*this, "SearchTimer"};
  forms::ImageManager ImageManager{*this, "ImageManager"};

  // --- Events -----------------------------------------------------------------
  void Form_Load() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;
  void Form_Unload(int& Cancel) override;
  void Form_Terminate() override;
  void cmdCriteria_Click();
  void cmdLearn_Click();
  void cmdBrowse_Click();
  void cmdCreateFolder_Click();
  void cmdCancel_Click();
  void cmbSearchIn_Click();
  void txtFolderName_Change();
  void txtInclude_KeyPress(int& KeyAscii);
  void SearchTimer_Timer();

protected:
  void Design() override;

private:
  void InitMySearchFolderDialog();
  void OpenCustomSearchDialog();
  void InitCustomSearchDialog();
  // Cancel: closes Outlook's dialogs and hides the form.
  void CancelSearch();
  // Sets the timer's state and interval and starts it.
  void StartTimer(const std::string& sTag, std::int32_t lInterval);
  void CheckTimeOut();
  std::unique_ptr<pellwin::DialogWatcher> NewWatcher();

  platform::HWND mhWndDialog = 0;
  platform::HWND mhWndSearchFolderDialog = 0;
  platform::HWND mhWndCustomSearchDialog = 0;
  platform::HWND mhSearchFolderList = 0;
  platform::HWND mhSearchInCombo = 0;
  std::string msSQLString;
  bool mbCanceled = false;
  double mStartTime = 0;
  std::unique_ptr<pellwin::DialogWatcher> moDialogWatcher;
  std::unique_ptr<pellwin::DialogWatcher> moOwnerWatcher;
};

}  // namespace qy
