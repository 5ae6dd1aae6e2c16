#include "builder/frmEditor.h"

#include <string>

#include "builder/frmClipboard.h"
#include "builder/frmFields.h"
#include "builder/frmReport.h"
#include "builder/mEditor.h"
#include "builder/mPanes.h"
#include "builder/mReport.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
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
  mPanes::WireGrid<frmEditor>(*this, Parts(),
                              {.RequestEdit = &frmEditor::Editor_RequestEdit,
                               .ValueChanged = &frmEditor::Editor_ValueChanged,
                               .EditCanceled = &frmEditor::Editor_EditCanceled,
                               .InplaceButtonDown = &frmEditor::Editor_InplaceButtonDown,
                               .RowExpanded = &frmEditor::Editor_RowExpanded,
                               .ColumnOrderChanged = &frmEditor::Editor_ColumnOrderChanged,
                               .PreviewKeyDown = &frmEditor::Editor_PreviewKeyDown,
                               .MouseDown = &frmEditor::Editor_MouseDown,
                               .MouseUp = &frmEditor::Editor_MouseUp,
                               .RowRClick = &frmEditor::Editor_RowRClick,
                               .EditTimer = &frmEditor::EditTimer_Timer});
  Editor.ValueChanging = [this](const ReportRowPtr& Row, const ReportColumnPtr& Column, const ReportRecordItemPtr& Item,
                                codejock::ReportValue& NewValue,
                                bool& Cancel) { Editor_ValueChanging(Row, Column, Item, NewValue, Cancel); };
  Editor.SortOrderChanged = [this] { Editor_SortOrderChanged(); };
}

mPanes::Pane frmEditor::Parts() {
  return {Editor, ScrollBarVert, EditTimer, mlEditRow, mlEditColumn};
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
  mPanes::Resize(*this, Parts(), &EditorMask);
}

void frmEditor::Form_Unload(int& Cancel) {
  (void)Cancel;
  mPanes::Unload("frmEditor.Form_Unload", Parts());
}

void frmEditor::EditorHasFocus() {
  mPanes::TakeFocus(
      Editor, 1,
      // An open Field Chooser lists this grid's columns now.
      [this] { frmFields::FollowFocus(*this, Editor); },
      [] {
        // The grid that loses the focus is tidied: the Clipboard is redrawn.
        if (MB().glHasFocus == 2 && frmClipboard::Exists() && frmClipboard::Instance().IsLoaded())
          frmClipboard::Instance().Clipboard.Redraw();
      });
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
  mPanes::EditTimerTick("frmEditor.EditTimer_Timer", Parts());
}

void frmEditor::Editor_RequestEdit(const codejock::ReportRowPtr& Row, const codejock::ReportColumnPtr& Column,
                                   const codejock::ReportRecordItemPtr& Item, bool& Cancel) {
  mPanes::RequestEdit("frmEditor.Editor_RequestEdit(Row,Column,Item,Cancel)", Parts(), Row, Column, Item, Cancel);
}

void frmEditor::Editor_ValueChanging(const codejock::ReportRowPtr&, const codejock::ReportColumnPtr& Column,
                                     const codejock::ReportRecordItemPtr& Item, codejock::ReportValue& NewValue,
                                     bool& Cancel) {
  TopLevel({"frmEditor.Editor_ValueChanging(Row,Column,Item,NewValue,Cancel)"},
           [&] { mEvents::ValueChanging(Editor, Item, Column ? Column->ItemIndex() : -1, NewValue, Cancel); });
}

void frmEditor::Editor_ValueChanged(const codejock::ReportRowPtr& Row, const codejock::ReportColumnPtr& Column,
                                    const codejock::ReportRecordItemPtr& Item) {
  (void)Item;
  std::int32_t lColumn = Column ? Column->ItemIndex() : -1;
  std::int32_t lRow = Row ? Row->Index() : -1;
  // Last of all, whatever happens before: the edit keys come back.
  const mPanes::EditKeysBack keysBack;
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
             const bool bCriteriaEmptied = mPanes::CommitCell(*record, lColumn);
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
           });
}

void frmEditor::Editor_EditCanceled() {
  mPanes::EditCanceled("frmEditor.Editor_EditCanceled(Row,Column,Item)");
}

void frmEditor::Editor_InplaceButtonDown(const codejock::ReportInplaceButton& Button) {
  // The entry's own criteria go into the tree entry; other rows are put
  // into the tree's order.
  const auto afterDialog = [&](const codejock::ReportRecordPtr& record) {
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
  };
  mPanes::InplaceButtonDown("frmEditor.Editor_InplaceButtonDown(Button)", Parts(), Button, afterDialog);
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
