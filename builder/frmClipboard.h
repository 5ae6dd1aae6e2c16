// frmClipboard: the Menu Builder's Clipboard pane, a form shown in the
// Menu Builder's docking pane 2. Its grid holds entries kept for pasting,
// rows of the Menu Builder's nine columns, in the order they were put there:
// copied or cut from the tree or the Editor, dragged in, or made here.
#pragma once

#include "builder/mPanes.h"
#include "categories/frmColorPicker.h"
#include "core/CallsUp.h"
#include "platform/codejock/ReportControl.h"
#include "platform/forms/Form.h"

namespace qy {

class frmClipboard : public forms::Form, public hooks::MenuClipboardPane, public ColorIconsOwner {
public:
  // The pane's one instance, made on first use (not loaded).
  static frmClipboard& Instance();
  static bool Exists();

  explicit frmClipboard(platform::Machine& machine);

  // Whether an in-place edit is open in the pane's grid.
  bool ClipboardEditing() const { return IsLoaded() && Clipboard.EditedItem() != nullptr; }
  // Re-assigns the colour icons of the clipboard rows.
  void RefreshIcons() override;
  // Enables the Menu Builder's paste commands while the clipboard holds
  // rows, disables them while it is empty.
  void EnableClipboardButtons() override;
  // Gives the input focus to the Clipboard grid and notes that the
  // Clipboard has it (glHasFocus 2).
  void ClipboardHasFocus() override;

  // What the grids' shared drag and drop reaches of the pane.
  forms::Form& Window() override { return *this; }
  codejock::ReportControl& ClipboardGrid() override { return Clipboard; }
  forms::Control& ClipboardScrollBar() override { return ScrollBarVert; }

  codejock::ReportControl Clipboard{*this, "Clipboard"};
  // The row icons the grid shows (the icon set of the Outlook version and
  // screen, as the tree's).
  forms::ImageManager ReportImages{*this, "ReportImages"};
  // The grid's separate vertical scroll bar (Outlook 2013 and later).
  codejock::ScrollBar ScrollBarVert{*this, "ScrollBarVert"};
  forms::PictureBox picOverlay{*this, "picOverlay"};
  forms::IconLabel iconOverlay{*this, "iconOverlay", &picOverlay};
  forms::Label lblOverlay{*this, "lblOverlay", &picOverlay};
  forms::Timer EditTimer{*this, "EditTimer"};

  // The cell a deferred edit opens (-1: none).
  std::int32_t mlEditRow = -1;
  std::int32_t mlEditColumn = -1;

  void Form_Load() override;
  void Form_Resize() override;
  void Form_Unload(int& Cancel) override;
  void EditTimer_Timer();
  void Clipboard_RequestEdit(const codejock::ReportRowPtr& Row, const codejock::ReportColumnPtr& Column,
                             const codejock::ReportRecordItemPtr& Item, bool& Cancel);
  void Clipboard_ValueChanged(const codejock::ReportRowPtr& Row, const codejock::ReportColumnPtr& Column,
                              const codejock::ReportRecordItemPtr& Item);
  void Clipboard_EditCanceled();
  void Clipboard_InplaceButtonDown(const codejock::ReportInplaceButton& Button);
  void Clipboard_RowExpanded(const codejock::ReportRowPtr& Row);
  void Clipboard_ColumnOrderChanged();
  void Clipboard_PreviewKeyDown(int& KeyCode, int Shift, bool& Cancel);
  void Clipboard_MouseDown(int Button, int Shift, double x, double y);
  void Clipboard_MouseUp(int Button, int Shift, double x, double y);
  void Clipboard_RowRClick(const codejock::ReportRowPtr& Row, const codejock::ReportRecordItemPtr& Item);

protected:
  void Design() override;

private:
  // The parts the handlers shared with the Editor pane work on.
  mPanes::Pane Parts();
};

}  // namespace qy
