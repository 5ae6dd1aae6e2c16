// frmEditor: the Menu Builder's Editor pane, shown in the docking pane
// "Editor" (pane 1) in the Item Editor View. Its grid lists the entry of the
// tree's focused row under the group "Selected Item" and the entry's direct
// children under "Child Item(s)"; every change is written back into the
// tree at once (mEditor).
#pragma once
#include <cstdint>

#include "builder/mPanes.h"
#include "platform/codejock/ReportControl.h"
#include "platform/forms/Form.h"

namespace qy {

class frmEditor : public forms::Form {
public:
  // The pane's one instance, made on first use (not loaded).
  static frmEditor& Instance();
  static bool Exists();
  // Whether the pane's form is loaded (nothing is made or loaded).
  static bool Loaded();

  explicit frmEditor(platform::Machine& machine);

  // Whether an in-place edit is open in the pane's grid.
  bool EditorEditing() const;
  // Lays the pane out (Form_Resize).
  void Resize();
  // Nothing to do: the Editor's icons are renewed by reloading it.
  void RefreshIcons() {}
  // Gives the Editor grid the focus (glHasFocus 1).
  void EditorHasFocus();
  // Opens the edit of the cell (row index, column item index) lInterval ms
  // from now; the grid refuses every other edit until then.
  void EditEditorItem(std::int32_t lEditRow, std::int32_t lEditColumn, std::int32_t lInterval);

  codejock::ReportControl Editor{*this, "Editor"};
  // The row icons the grid shows (the icon set of the Outlook version and
  // screen, as the tree's).
  forms::ImageManager ReportImages{*this, "ReportImages"};
  // Stands in the Editor's place while the whole tree is sorted.
  codejock::ReportControl EditorMask{*this, "EditorMask"};
  codejock::ScrollBar ScrollBarVert{*this, "ScrollBarVert"};
  forms::Timer EditTimer{*this, "EditTimer"};

  // The cell a deferred edit opens (-1: none) and the direction of the next
  // header sort.
  std::int32_t mlEditRow = -1;
  std::int32_t mlEditColumn = -1;
  bool mbSortAscending = true;

  // --- Events -----------------------------------------------------------------
  void Form_Load() override;
  void Form_Resize() override;
  void Form_Unload(int& Cancel) override;
  void EditTimer_Timer();
  void Editor_RequestEdit(const codejock::ReportRowPtr& Row, const codejock::ReportColumnPtr& Column,
                          const codejock::ReportRecordItemPtr& Item, bool& Cancel);
  void Editor_ValueChanging(const codejock::ReportRowPtr& Row, const codejock::ReportColumnPtr& Column,
                            const codejock::ReportRecordItemPtr& Item, codejock::ReportValue& NewValue, bool& Cancel);
  void Editor_ValueChanged(const codejock::ReportRowPtr& Row, const codejock::ReportColumnPtr& Column,
                           const codejock::ReportRecordItemPtr& Item);
  void Editor_EditCanceled();
  void Editor_InplaceButtonDown(const codejock::ReportInplaceButton& Button);
  void Editor_RowExpanded(const codejock::ReportRowPtr& Row);
  void Editor_SortOrderChanged();
  void Editor_ColumnOrderChanged();
  void Editor_PreviewKeyDown(int& KeyCode, int Shift, bool& Cancel);
  void Editor_MouseDown(int Button, int Shift, double x, double y);
  void Editor_MouseUp(int Button, int Shift, double x, double y);
  void Editor_RowRClick(const codejock::ReportRowPtr& Row, const codejock::ReportRecordItemPtr& Item);

protected:
  void Design() override;

private:
  // The parts the handlers shared with the Clipboard pane work on.
  mPanes::Pane Parts();
};

}  // namespace qy
