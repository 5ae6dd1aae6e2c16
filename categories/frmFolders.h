// frmFolders: the dialog "Add Watch Folders" that edits the watched folders
// of Folders.xml. One line per watched folder (its FolderPath, or "Not Found:
// " and the stored path for one that cannot be opened); Add picks a folder in
// Outlook's folder picker (the default Inbox, Calendar, Tasks and Sent Items
// are refused), Remove drops the selected lines, OK writes the list and makes
// the folder sinks again. Its inner size is kept in the settings section
// "WatchFolders".
#pragma once
#include <memory>
#include <string>

#include "categories/mFolders.h"
#include "platform/forms/Form.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy {

class frmFolders : public forms::Form {
public:
  // Opens the dialog modally without owner; returns when it has closed and
  // the instance is released.
  static void ShowDialog();

  explicit frmFolders(platform::Machine& machine);

  // --- Controls -------------------------------------------------------------
  forms::Label lblInstructions{*this, "lblInstructions"};
  forms::ListBox FolderList{*this, "FolderList"};
  forms::GroupBox grpLeftButtons{*this, "grpLeftButtons"};
  forms::PushButton cmdAddFolder{*this, "cmdAddFolder", &grpLeftButtons};
  forms::PushButton cmdRemoveFolder{*this, "cmdRemoveFolder", &grpLeftButtons};
  forms::GroupBox grpRightButtons{*this, "grpRightButtons"};
  forms::PushButton cmdOk{*this, "cmdOk", &grpRightButtons};
  forms::PushButton cmdCancel{*this, "cmdCancel", &grpRightButtons};
  forms::Resizer Resizer{*this, "Resizer"};

  // --- Events -----------------------------------------------------------------
  void Form_Load() override;
  void Form_Resize() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;
  void Form_Unload(int& Cancel) override;
  void cmdAddFolder_Click();
  void cmdRemoveFolder_Click();
  void cmdOk_Click();
  void cmdCancel_Click();

  // Whether the list differs from what was loaded.
  bool Changed() const { return mbChanged; }

protected:
  void Design() override;

private:
  // The identifier (entry id "," store id) of a default folder; "" when there
  // is none or it cannot be read (logged).
  std::string FolderID(const outlook::NameSpacePtr& oNameSpace, std::int32_t lDefaultFolder);
  void LoadFolderList();
  // Asks about unsaved changes; false when the dialog is to stay open.
  bool CloseForm();
  void SaveChanges();

  mFolders::WatchFolders mcolWatchFolders;
  bool mbChanged = false;
};

}  // namespace qy
