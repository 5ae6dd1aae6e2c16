#include "builder/frmClipboard.h"

#include "builder/frmEditor.h"
#include "builder/frmFields.h"
#include "builder/frmReport.h"
#include "builder/mClipboard.h"
#include "builder/mPanes.h"
#include "builder/mReport.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "editor/mEventsDrop.h"
#include "editor/mEventsEdit.h"
#include "platform/Machine.h"
#include "platform/win/Windows.h"

namespace qy {

namespace {

using namespace mReport;

struct ClipboardFormState {
  forms::Instance<frmClipboard> form{[] { return forms::New<frmClipboard>(P().machine()); }};
};

ClipboardFormState& State() {
  return P().State<ClipboardFormState>();
}

}  // namespace

frmClipboard& frmClipboard::Instance() {
  return *State().form.Get();
}

bool frmClipboard::Exists() {
  return State().form.Exists();
}

frmClipboard::frmClipboard(platform::Machine& machine) : Form(machine, "frmClipboard") {
  mEvents::WireMenuGrid(Clipboard, "frmClipboard.Clipboard");
  mEvents::WireMenuGridDrop(Clipboard, "frmClipboard.Clipboard");
  mPanes::WireGrid<frmClipboard>(*this, Parts(),
                                 {.RequestEdit = &frmClipboard::Clipboard_RequestEdit,
                                  .ValueChanged = &frmClipboard::Clipboard_ValueChanged,
                                  .EditCanceled = &frmClipboard::Clipboard_EditCanceled,
                                  .InplaceButtonDown = &frmClipboard::Clipboard_InplaceButtonDown,
                                  .RowExpanded = &frmClipboard::Clipboard_RowExpanded,
                                  .ColumnOrderChanged = &frmClipboard::Clipboard_ColumnOrderChanged,
                                  .PreviewKeyDown = &frmClipboard::Clipboard_PreviewKeyDown,
                                  .MouseDown = &frmClipboard::Clipboard_MouseDown,
                                  .MouseUp = &frmClipboard::Clipboard_MouseUp,
                                  .RowRClick = &frmClipboard::Clipboard_RowRClick,
                                  .EditTimer = &frmClipboard::EditTimer_Timer});
}

mPanes::Pane frmClipboard::Parts() {
  return {Clipboard, ScrollBarVert, EditTimer, mlEditRow, mlEditColumn};
}

void frmClipboard::Design() {
  Caption("Clipboard");
  Tag("Clipboard");
  BorderStyle(forms::vbBSNone);
  ShowInTaskbar(false);
  Clipboard.Move(0, 0, 4800, 3600);
  Clipboard.Tag("Clipboard");
  picOverlay.Visible(false);
  picOverlay.BorderStyle(0);
  lblOverlay.Caption("Overlay");
  EditTimer.Enabled(false);
}

void frmClipboard::Form_Load() {
  TopLevel({"frmClipboard.Form_Load"}, [&] {
    mlEditRow = -1;
    mlEditColumn = -1;
    picOverlay.Visible(false);
    Clipboard.EnableDragDrop("MenuBuilderFormat", codejock::xtpReportAllowDrop | codejock::xtpReportAllowDragCopy);
    Clipboard.SetCustomVerticalScrollBar(ScrollBarVert.hWnd());
    EditTimer.Enabled(false);
    if (frmReport* form = mPanes::MenuBuilder()) form->AddPaneCommands();
    mClipboard::InitializeClipboard();
    if (G().glOutlookVersion > 14) ScrollBarVert.Visible(false);
  });
}

void frmClipboard::Form_Resize() {
  mPanes::Resize(*this, Parts(), nullptr);
}

void frmClipboard::Form_Unload(int& Cancel) {
  (void)Cancel;
  mPanes::Unload("frmClipboard.Form_Unload", Parts());
}

void frmClipboard::RefreshIcons() {
  PassOn({"frmClipboard.RefreshIcons"}, [&] {
    for (const codejock::ReportRowPtr& row : Clipboard.Rows())
      if (row->Record()) AssignIcons(row->Record(), 0);
    Clipboard.Redraw();
  });
}

void frmClipboard::EnableClipboardButtons() {
  PassOn({"frmClipboard.EnableClipboardButtons"}, [&] {
    const bool bRows = Clipboard.Records().Count() > 0;
    frmReport* form = mPanes::MenuBuilder();
    if (!form) return;
    // The rows changed: an edit that went with them has ended without an
    // event, and while no cell of either pane is edited the edit keys are
    // the window's.
    if (!ClipboardEditing() && !(frmEditor::Exists() && frmEditor::Instance().EditorEditing()))
      mPanes::RestoreEditKeys();
    for (const std::int32_t lId :
         {ID_CLIPBOARD_PASTE_AS_CHILD, ID_CLIPBOARD_INSERT_BEFORE, ID_CLIPBOARD_INCLUDE_CHILDREN, ID_CLIPBOARD_EMPTY})
      if (const codejock::CommandBarActionPtr action = form->CommandBars.Action(lId)) action->Enabled(bRows);
    if (!bRows) form->ReportHasFocus();
  });
}

void frmClipboard::ClipboardHasFocus() {
  mPanes::TakeFocus(
      Clipboard, 2,
      // An open Field Chooser lists this grid's columns now.
      [this] { frmFields::FollowFocus(*this, Clipboard); },
      [] {
        // The grid that loses the focus is redrawn.
        if (MB().glHasFocus == 0) {
          if (frmReport* form = mPanes::MenuBuilder()) form->Report.Redraw();
        } else if (MB().glHasFocus == 1 && frmEditor::Loaded()) {
          frmEditor::Instance().Editor.Redraw();
        }
      });
}

void frmClipboard::EditTimer_Timer() {
  mPanes::EditTimerTick("frmClipboard.EditTimer_Timer", Parts());
}

void frmClipboard::Clipboard_RequestEdit(const codejock::ReportRowPtr& Row, const codejock::ReportColumnPtr& Column,
                                         const codejock::ReportRecordItemPtr& Item, bool& Cancel) {
  mPanes::RequestEdit("frmClipboard.Clipboard_RequestEdit(Row,Column,Item,Cancel)", Parts(), Row, Column, Item, Cancel);
}

void frmClipboard::Clipboard_EditCanceled() {
  mPanes::EditCanceled("frmClipboard.Clipboard_EditCanceled(Row,Column,Item)");
}

void frmClipboard::Clipboard_ValueChanged(const codejock::ReportRowPtr& Row, const codejock::ReportColumnPtr& Column,
                                          const codejock::ReportRecordItemPtr& Item) {
  (void)Item;
  const std::int32_t lColumn = Column ? Column->ItemIndex() : -1;
  const std::int32_t lRow = Row ? Row->Index() : -1;
  // Last of all, whatever happens before: the edit keys come back.
  const mPanes::EditKeysBack keysBack;
  TopLevel({"frmClipboard.Clipboard_ValueChanged(Row,Column,Item)",
            {},
            "lColumn,lRow",
            [&] {
              return Values{lColumn, lRow};
            }},
           [&] {
             if (lColumn == kColItem || !Row || Row->GroupRow()) return;
             const codejock::ReportRecordPtr record = Row->Record();
             mPanes::CommitCell(*record, lColumn);
             if ((lColumn == kColCriteria || lColumn == kColType) && !G().gbInPlaceButton) AssignIcons(record, 0);
           });
}

void frmClipboard::Clipboard_InplaceButtonDown(const codejock::ReportInplaceButton& Button) {
  mPanes::InplaceButtonDown("frmClipboard.Clipboard_InplaceButtonDown(Button)", Parts(), Button,
                            [&](const codejock::ReportRecordPtr&) { Clipboard.Populate(); });
}

void frmClipboard::Clipboard_RowExpanded(const codejock::ReportRowPtr& Row) {
  (void)Row;
  TopLevel({"frmClipboard.Clipboard_RowExpanded(Row)"}, [&] {
    RefreshIcons();
    mEvents::UpdateScrollbar(Clipboard, ScrollBarVert);
  });
}

void frmClipboard::Clipboard_ColumnOrderChanged() {
  TopLevel({"frmClipboard.Clipboard_ColumnOrderChanged"}, [&] {
    const codejock::ReportColumnPtr item = Clipboard.Columns().Find(kColItem);
    if (item && Clipboard.Columns().IndexOf(item) != 0) Clipboard.Columns().Move(item, 0);
    Clipboard.Populate();
  });
}

}  // namespace qy
