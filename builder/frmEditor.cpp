#include "builder/frmEditor.h"

#include <string>

#include "builder/frmClipboard.h"
#include "builder/frmReport.h"
#include "builder/mClipboard.h"
#include "builder/mEditor.h"
#include "builder/mPanes.h"
#include "builder/mReport.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/mSettings.h"
#include "core/mTools.h"
#include "editor/mConstraints.h"
#include "editor/mEventsEdit.h"
#include "platform/Machine.h"
#include "platform/win/Windows.h"

namespace qy {
namespace {

using namespace mReport;

struct EditorFormState {
  forms::Instance<frmEditor> form{[] { return forms::New<frmEditor>(P().machine()); }};
};

EditorFormState& State() {
  return P().State<EditorFormState>();
}

}  // namespace

frmEditor& frmEditor::Instance() {
  return *State().form.Get();
}

bool frmEditor::Exists() {
  return State().form.Exists();
}

bool frmEditor::Loaded() {
  return Exists() && Instance().IsLoaded();
}

frmEditor::frmEditor(platform::Machine& machine) : Form(machine, "frmEditor") {
  using codejock::ReportColumnPtr;
  using codejock::ReportRecordItemPtr;
  using codejock::ReportRowPtr;
  Editor.RequestEdit = [this](const ReportRowPtr& Row, const ReportColumnPtr& Column, const ReportRecordItemPtr& Item,
                              bool& Cancel) { Editor_RequestEdit(Row, Column, Item, Cancel); };
  Editor.ValueChanging = [this](const ReportRowPtr& Row, const ReportColumnPtr& Column, const ReportRecordItemPtr& Item,
                                codejock::ReportValue& NewValue,
                                bool& Cancel) { Editor_ValueChanging(Row, Column, Item, NewValue, Cancel); };
  Editor.ValueChanged = [this](const ReportRowPtr& Row, const ReportColumnPtr& Column,
                               const ReportRecordItemPtr& Item) { Editor_ValueChanged(Row, Column, Item); };
  Editor.EditCanceled = [this](const ReportRowPtr&, const ReportColumnPtr&, const ReportRecordItemPtr&) {
    Editor_EditCanceled();
  };
  Editor.InplaceButtonDown = [this](const codejock::ReportInplaceButton& Button) { Editor_InplaceButtonDown(Button); };
  Editor.RowExpanded = [this](const ReportRowPtr& Row) { Editor_RowExpanded(Row); };
  Editor.SortOrderChanged = [this] { Editor_SortOrderChanged(); };
  Editor.ColumnOrderChanged = [this] { Editor_ColumnOrderChanged(); };
  Editor.PreviewKeyDown = [this](int& KeyCode, int Shift, bool& Cancel) {
    Editor_PreviewKeyDown(KeyCode, Shift, Cancel);
  };
  Editor.MouseDown = [this](int Button, int Shift, double x, double y) { Editor_MouseDown(Button, Shift, x, y); };
  Editor.MouseUp = [this](int Button, int Shift, double x, double y) { Editor_MouseUp(Button, Shift, x, y); };
  Editor.RowRClick = [this](const ReportRowPtr& Row, const ReportRecordItemPtr& Item) { Editor_RowRClick(Row, Item); };
  EditTimer.TimerEvent = [this] { EditTimer_Timer(); };
}

void frmEditor::Design() {
  Caption("Editor");
  BorderStyle(forms::vbBSNone);
  BackColor(0xFFFFFFu);
  ShowInTaskbar(false);
  Editor.Move(0, 0, 4800, 3600);
  EditorMask.Move(0, 0, 4800, 3600);
  EditorMask.Visible(false);
  EditTimer.Enabled(false);
}

bool frmEditor::EditorEditing() const {
  return IsLoaded() && Editor.EditedItem() != nullptr;
}

void frmEditor::Form_Load() {
  TopLevel({"frmEditor.Form_Load"}, [&] {
    mlEditRow = -1;
    mlEditColumn = -1;
    mbSortAscending = true;
    Editor.SetCustomVerticalScrollBar(ScrollBarVert.hWnd());
    EditTimer.Enabled(false);
    if (frmReport* form = mPanes::MenuBuilder()) form->AddPaneCommands();
    mEditor::InitializeEditor();
    if (G().glOutlookVersion >= 15) ScrollBarVert.Visible(false);
  });
}

void frmEditor::Resize() {
  Form_Resize();
}

void frmEditor::Form_Resize() {
  // Every step is tried; a failing one is skipped.
  const double tppx = TwipsPerPixelX();
  const double tppy = TwipsPerPixelY();
  const double barWidth = static_cast<std::int32_t>(255.0 / tppx) * tppx;
  const double width = ScaleWidth();
  const double height = ScaleHeight();
  IgnoreErrors([&] { ScrollBarVert.Width(barWidth); });
  IgnoreErrors([&] {
    if (G().glOutlookVersion > 14) ScrollBarVert.Visible(false);
  });
  IgnoreErrors([&] { ScrollBarVert.Move(width - barWidth, 0, barWidth, height); });
  IgnoreErrors([&] { Editor.Move(0, 0, width - barWidth, height + tppy); });
  IgnoreErrors([&] { EditorMask.Move(0, 0, width - barWidth, height + tppy); });
  IgnoreErrors([&] {
    if (Editor.Visible()) mPanes::Repaint(Editor);
  });
  IgnoreErrors([&] { mEvents::UpdateScrollbar(Editor, ScrollBarVert); });
}

void frmEditor::Form_Unload(int& Cancel) {
  (void)Cancel;
  TopLevel({"frmEditor.Form_Unload"}, [&] {
    EditTimer.Enabled(false);
    mSettings::SaveReportLayout(Editor, "Menu Builder", -1);
  });
}

void frmEditor::EditorHasFocus() {
  Globals& g = G();
  if (g.glHasFocus == 1) {
    IgnoreErrors([] { mClipboard::FocusActiveReport(); });
    return;
  }
  // The grid that loses the focus is tidied: the Clipboard is redrawn.
  IgnoreErrors([&] {
    if (g.glHasFocus == 2 && frmClipboard::Exists() && frmClipboard::Instance().IsLoaded())
      frmClipboard::Instance().Clipboard.Redraw();
  });
  IgnoreErrors([&] { mPanes::Repaint(Editor); });
  IgnoreErrors([&] { Editor.SetFocus(); });
  g.glHasFocus = 1;
}

void frmEditor::EditEditorItem(std::int32_t lEditRow, std::int32_t lEditColumn, std::int32_t lInterval) {
  PassOn({"frmEditor.EditEditorItem(lEditRow,lEditColumn,lInterval)",
          [&] {
            return Values{lEditRow, lEditColumn, lInterval};
          }},
         [&] {
           mlEditRow = lEditRow;
           mlEditColumn = lEditColumn;
           EditTimer.Interval(lInterval);
           EditTimer.Enabled(true);
         });
}

void frmEditor::EditTimer_Timer() {
  TopLevel({"frmEditor.EditTimer_Timer",
            {},
            "mlEditRow,mlEditColumn",
            [&] {
              return Values{mlEditRow, mlEditColumn};
            }},
           [&] {
             EditTimer.Enabled(false);
             if (mlEditRow >= 0 && mlEditColumn >= 0) {
               if (Editor.EditedItem()) Editor.EditItem(nullptr, nullptr);
               mPanes::OpenCellEdit(Editor, mPanes::RowAt(Editor, mlEditRow), Editor.Columns().Find(mlEditColumn));
             }
             mlEditRow = -1;
             mlEditColumn = -1;
           });
}

void frmEditor::Editor_RequestEdit(const codejock::ReportRowPtr& Row, const codejock::ReportColumnPtr& Column,
                                   const codejock::ReportRecordItemPtr& Item, bool& Cancel) {
  TopLevel({"frmEditor.Editor_RequestEdit(Row,Column,Item,Cancel)"}, [&] {
    if (EditTimer.Enabled()) {
      Cancel = true;
      return;
    }
    mEvents::RequestEditEvent(Row, Column, Item, Cancel, mConstraints::CategoryConstraints());
    mPanes::RemoveEditKeys();
  });
}

void frmEditor::Editor_ValueChanging(const codejock::ReportRowPtr&, const codejock::ReportColumnPtr& Column,
                                     const codejock::ReportRecordItemPtr& Item, codejock::ReportValue& NewValue,
                                     bool& Cancel) {
  TopLevel({"frmEditor.Editor_ValueChanging(Row,Column,Item,NewValue,Cancel)"},
           [&] { mEvents::ValueChanging(Editor, Item, Column ? Column->ItemIndex() : -1, NewValue, Cancel); });
}

namespace mPanesEdit {

// The Type warning of a committed Type change (shared by both panes):
// answers whether the row's Criteria was emptied.
bool TypeWarning(codejock::ReportRecord& record) {
  Globals& g = G();
  const std::int32_t lNew = RowType(record);
  const std::string sCriteria = record.Item(kColCriteria)->Caption();
  if (lNew == g.glOldMenuTypeIndex || sCriteria.empty() || sCriteria == kGroupCriteria) return false;
  if (g.glOldMenuTypeIndex != 3 && lNew != 3) return false;
  const std::string sMsg = std::string("Custom Filters must be entered using the Custom Filter Dialog.  ") +
                           g.gsXPLineBreak +
                           "Therefore, if you continue, the current Filter Criteria will be deleted.\r\n\r\n"
                           "Do you wish to continue?";
  mShared::WindowObject owner;
  if (frmReport* form = mPanes::MenuBuilder()) owner = mShared::WindowObject::OfForm(*form, "frmReport");
  if (mTools::DialogBox(sMsg, 305, "Criteria Edit Warning", owner) == 2) {
    record.Item(kColType)->Value(g.glOldMenuTypeIndex);
    return false;
  }
  record.Item(kColCriteria)->Value(std::string());
  return true;
}

}  // namespace mPanesEdit

void frmEditor::Editor_ValueChanged(const codejock::ReportRowPtr& Row, const codejock::ReportColumnPtr& Column,
                                    const codejock::ReportRecordItemPtr& Item) {
  (void)Item;
  std::int32_t lColumn = Column ? Column->ItemIndex() : -1;
  std::int32_t lRow = Row ? Row->Index() : -1;
  TopLevel({"frmEditor.Editor_ValueChanged(Row,Column,Item)",
            {},
            "lColumn,lRow,mlEditRow,mlEditColumn",
            [&] {
              return Values{lColumn, lRow, mlEditRow, mlEditColumn};
            }},
           [&] {
             Globals& g = G();
             if (lColumn == kColItem || !Row || Row->GroupRow()) return;
             mPanes::FlagChanges();
             const codejock::ReportRecordPtr record = Row->Record();
             record->Item(kColItem)->Value(mEditor::MenuItemText(record->Item(kColCaption)->Caption()));
             bool bCriteriaEmptied = false;
             if (lColumn == kColCriteria) {
               const std::int32_t lType = RowType(*record);
               if (lType == 1 || lType == 2) mConstraints::AddCriteriaConstraint(*record);
             } else if (lColumn == kColType) {
               bCriteriaEmptied = mPanesEdit::TypeWarning(*record);
             }
             if (!g.gbInPlaceButton) {
               frmReport* form = mPanes::MenuBuilder();
               if (lRow == 1) {
                 const codejock::ReportRowPtr treeRow = form ? form->Report.FocusedRow() : nullptr;
                 if (treeRow && treeRow->Record()) {
                   const codejock::ReportRecordPtr tree = treeRow->Record();
                   tree->Item(lColumn)->Value(record->Item(lColumn)->Value());
                   tree->Item(kColItem)->Value(record->Item(kColItem)->Value());
                   if (bCriteriaEmptied) tree->Item(kColCriteria)->Value(std::string());
                   AssignIcons(tree, 0);
                   AssignIcons(record, tree->Childs().Count());
                   form->Report.Populate();
                 }
               } else {
                 mlEditRow = lRow;
                 mlEditColumn = lColumn;
                 Editor.Populate();
                 mEditor::SyncReportOrder();
               }
               if (mlEditRow != -1 && mlEditColumn != -1) {
                 IgnoreErrors([&] {
                   mPanes::OpenCellEdit(Editor, mPanes::RowAt(Editor, mlEditRow), Editor.Columns().Find(mlEditColumn));
                 });
                 mlEditRow = -1;
                 mlEditColumn = -1;
               }
             }
             mPanes::RestoreEditKeys();
           });
}

void frmEditor::Editor_EditCanceled() {
  TopLevel({"frmEditor.Editor_EditCanceled(Row,Column,Item)"}, [] { mPanes::RestoreEditKeys(); });
}

void frmEditor::Editor_InplaceButtonDown(const codejock::ReportInplaceButton& Button) {
  TopLevel({"frmEditor.Editor_InplaceButtonDown(Button)",
            {},
            "mlEditRow,mlEditColumn",
            [&] {
              return Values{mlEditRow, mlEditColumn};
            }},
           [&] {
             if (Button.Id != codejock::xtpReportExpandButtonId) return;
             mEvents::GetButtonRC(Button, Editor, mlEditRow, mlEditColumn);
             mEvents::InPlaceButtonEvent(Editor, mlEditRow, mlEditColumn, nullptr, 0);
             const codejock::ReportRowPtr row = mPanes::RowAt(Editor, mlEditRow);
             const codejock::ReportRecordPtr record = row ? row->Record() : nullptr;
             frmReport* form = mPanes::MenuBuilder();
             if (mlEditRow == 1 && mlEditColumn == kColCriteria && record && form) {
               if (const codejock::ReportRowPtr treeRow = form->Report.FocusedRow(); treeRow && treeRow->Record()) {
                 treeRow->Record()->Item(kColCriteria)->Value(record->Item(kColCriteria)->Value());
                 AssignIcons(treeRow->Record(), 0);
               }
               Editor.Populate();
               form->Report.Populate();
             } else {
               Editor.Populate();
               mEditor::SyncReportOrder();
             }
             if (mlEditColumn == kColCriteria && record && RowType(*record) == 3) return;
             EditTimer.Interval(1);
             EditTimer.Enabled(true);
           });
}

void frmEditor::Editor_RowExpanded(const codejock::ReportRowPtr& Row) {
  TopLevel({"frmEditor.Editor_RowExpanded(Row)"}, [&] {
    if (Row && Row->GroupRow() && !Row->Expanded()) Row->Expanded(true);
    mPanes::Repaint(Editor);
  });
}

void frmEditor::Editor_SortOrderChanged() {
  TopLevel({"frmEditor.Editor_SortOrderChanged"}, [] { mEditor::SyncReportOrder(); });
}

void frmEditor::Editor_ColumnOrderChanged() {
  TopLevel({"frmEditor.Editor_ColumnOrderChanged"}, [&] { Editor.Populate(); });
}

}  // namespace qy
