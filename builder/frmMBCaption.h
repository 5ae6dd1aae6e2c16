// frmMBCaption: the small modal dialog in which the user edits the caption
// of the Menu Builder entry at the foot of every drop-down menu. It keeps the
// caption and whether one was accepted; the Menu Builder writes the setting
// "MenuBuilderCaption" when it saves its menus file.
#pragma once
#include <memory>
#include <string>

#include "platform/forms/Form.h"

namespace qy {

class frmMBCaption : public forms::Form {
public:
  // The dialog object lives as long as the add-in; its window exists only
  // while it is shown, and the members keep their values in between.
  static frmMBCaption& Instance();

  explicit frmMBCaption(platform::Machine& machine);

  // A caption was accepted in the dialog and is not saved yet.
  bool Changes() const { return mbChanges; }
  void Changes(bool bChanges) { mbChanges = bChanges; }
  // The caption with its "&" accelerator marks as typed.
  const std::string& MenuBuilderCaption() const { return msMenuBuilderCaption; }
  void MenuBuilderCaption(const std::string& sCaption) { msMenuBuilderCaption = sCaption; }

  // Whether the dialog may close: unloads it unless the user cancels the
  // question about an edited caption.
  bool CloseForm();

  // --- Controls -----------------------------------------------------------------
  forms::Label lblInstructions0{*this, "lblInstructions", nullptr, 0};
  forms::Label lblInstructions1{*this, "lblInstructions", nullptr, 1};
  forms::Label lblCaption{*this, "lblCaption"};
  forms::FlatEdit editCaption{*this, "editCaption"};
  forms::GroupBox grpRightButtons{*this, "grpRightButtons"};
  forms::PushButton cmdOk{*this, "cmdOk", &grpRightButtons};
  forms::PushButton cmdCancel{*this, "cmdCancel", &grpRightButtons};

  // --- Events -------------------------------------------------------------------
  void Form_Load() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;
  void editCaption_Change();
  void cmdOk_Click();
  void cmdCancel_Click();

protected:
  void Design() override;

private:
  void TakeCaption();

  std::string msMenuBuilderCaption;
  bool mbChanges = false;
  bool mbNewChanges = false;
};

}  // namespace qy
