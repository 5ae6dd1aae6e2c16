// frmClipboard: the Menu Builder's Clipboard pane, a form shown in the
// Menu Builder's docking pane 2. Its grid holds entries kept for pasting,
// rows of the Menu Builder's nine columns. Built so far: the grid, the
// clipboard commands' enabled state, the rows' colour icons and the drag and
// drop of its entries (mEventsDrop); pasting and the pane's editing are not
// built yet.
#pragma once

#include "platform/codejock/ReportControl.h"
#include "platform/forms/Form.h"

namespace qy {

class frmClipboard : public forms::Form {
public:
  // The pane's one instance, made on first use (not loaded).
  static frmClipboard& Instance();
  static bool Exists();

  explicit frmClipboard(platform::Machine& machine);

  // Whether an in-place edit is active in the pane's grid.
  bool ClipboardEditing() const { return false; }
  // Re-assigns the colour icons of the clipboard rows.
  void RefreshIcons();
  // Enables the Menu Builder's paste commands while the clipboard holds
  // rows, disables them while it is empty.
  void EnableClipboardButtons();
  // Gives the input focus to the Clipboard grid and notes that the
  // Clipboard has it (glHasFocus 2).
  void ClipboardHasFocus();

  codejock::ReportControl Clipboard{*this, "Clipboard"};
  // The grid's separate vertical scroll bar (Outlook 2013 and later).
  codejock::ScrollBar ScrollBarVert{*this, "ScrollBarVert"};
  forms::PictureBox picOverlay{*this, "picOverlay"};
  forms::IconLabel iconOverlay{*this, "iconOverlay", &picOverlay};
  forms::Label lblOverlay{*this, "lblOverlay", &picOverlay};

  void Form_Load() override;

protected:
  void Design() override;
};

}  // namespace qy
