#include "builder/frmClipboard.h"

#include "builder/frmEditor.h"
#include "builder/frmReport.h"
#include "builder/mClipboard.h"
#include "builder/mEditor.h"
#include "builder/mPanes.h"
#include "builder/mReport.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/mSettings.h"
#include "editor/mConstraints.h"
#include "editor/mEventsDrop.h"
#include "editor/mEventsEdit.h"
#include "platform/Machine.h"
#include "platform/win/Windows.h"

namespace qy {

namespace mPanesEdit {
bool TypeWarning(codejock::ReportRecord& record);
}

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
  using codejock::ReportColumnPtr;
  using codejock::ReportRecordItemPtr;
  using codejock::ReportRowPtr;
  mEvents::WireMenuGrid(Clipboard, "frmClipboard.Clipboard");
  mEvents::WireMenuGridDrop(Clipboard, "frmClipboard.Clipboard");
  Clipboard.RequestEdit = [this](const ReportRowPtr& Row, const ReportColumnPtr& Column,
                                 const ReportRecordItemPtr& Item,
                                 bool& Cancel) { Clipboard_RequestEdit(Row, Column, Item, Cancel); };
  Clipboard.ValueChanged = [this](const ReportRowPtr& Row, const ReportColumnPtr& Column,
                                  const ReportRecordItemPtr& Item) { Clipboard_ValueChanged(Row, Column, Item); };
  Clipboard.EditCanceled = [](const ReportRowPtr&, const ReportColumnPtr&, const ReportRecordItemPtr&) {
    TopLevel({"frmClipboard.Clipboard_EditCanceled(Row,Column,Item)"}, [] { mPanes::RestoreEditKeys(); });
  };
  Clipboard.InplaceButtonDown = [this](const codejock::ReportInplaceButton& Button) {
    Clipboard_InplaceButtonDown(Button);
  };
  Clipboard.RowExpanded = [this](const ReportRowPtr& Row) { Clipboard_RowExpanded(Row); };
  Clipboard.ColumnOrderChanged = [this] { Clipboard_ColumnOrderChanged(); };
  Clipboard.PreviewKeyDown = [this](int& KeyCode, int Shift, bool& Cancel) {
    Clipboard_PreviewKeyDown(KeyCode, Shift, Cancel);
  };
  Clipboard.MouseDown = [this](int Button, int Shift, double x, double y) { Clipboard_MouseDown(Button, Shift, x, y); };
  Clipboard.MouseUp = [this](int Button, int Shift, double x, double y) { Clipboard_MouseUp(Button, Shift, x, y); };
  Clipboard.RowRClick = [this](const ReportRowPtr& Row, const ReportRecordItemPtr& Item) {
    Clipboard_RowRClick(Row, Item);
  };
  EditTimer.TimerEvent = [this] { EditTimer_Timer(); };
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
  IgnoreErrors([&] { Clipboard.Move(0, 0, width - barWidth, height + tppy); });
  IgnoreErrors([&] { mPanes::Repaint(Clipboard); });
  IgnoreErrors([&] { mEvents::UpdateScrollbar(Clipboard, ScrollBarVert); });
}

void frmClipboard::Form_Unload(int& Cancel) {
  (void)Cancel;
  // A layout that cannot be saved must not end the host: recorded only.
  TopLevel({"frmClipboard.Form_Unload"}, [&] {
    EditTimer.Enabled(false);
    mSettings::SaveReportLayout(Clipboard, "Menu Builder", -1);
  });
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
    for (const std::int32_t lId :
         {ID_CLIPBOARD_PASTE_AS_CHILD, ID_CLIPBOARD_INSERT_BEFORE, ID_CLIPBOARD_INCLUDE_CHILDREN, ID_CLIPBOARD_EMPTY})
      if (const codejock::CommandBarActionPtr action = form->CommandBars.Action(lId)) action->Enabled(bRows);
    if (!bRows) form->ReportHasFocus();
  });
}

void frmClipboard::ClipboardHasFocus() {
  Globals& g = G();
  if (g.glHasFocus == 2) {
    IgnoreErrors([] { mClipboard::FocusActiveReport(); });
    return;
  }
  // The grid that loses the focus is redrawn.
  IgnoreErrors([&] {
    if (g.glHasFocus == 0) {
      if (frmReport* form = mPanes::MenuBuilder()) form->Report.Redraw();
    } else if (g.glHasFocus == 1 && frmEditor::Loaded()) {
      frmEditor::Instance().Editor.Redraw();
    }
  });
  IgnoreErrors([&] { mPanes::Repaint(Clipboard); });
  IgnoreErrors([&] { Clipboard.SetFocus(); });
  g.glHasFocus = 2;
}

void frmClipboard::EditTimer_Timer() {
  TopLevel({"frmClipboard.EditTimer_Timer",
            {},
            "mlEditRow,mlEditColumn",
            [&] {
              return Values{mlEditRow, mlEditColumn};
            }},
           [&] {
             EditTimer.Enabled(false);
             if (mlEditRow >= 0 && mlEditColumn >= 0) {
               if (Clipboard.EditedItem()) Clipboard.EditItem(nullptr, nullptr);
               mPanes::OpenCellEdit(Clipboard, mPanes::RowAt(Clipboard, mlEditRow),
                                    Clipboard.Columns().Find(mlEditColumn));
             }
             mlEditRow = -1;
             mlEditColumn = -1;
           });
}

void frmClipboard::Clipboard_RequestEdit(const codejock::ReportRowPtr& Row, const codejock::ReportColumnPtr& Column,
                                         const codejock::ReportRecordItemPtr& Item, bool& Cancel) {
  TopLevel({"frmClipboard.Clipboard_RequestEdit(Row,Column,Item,Cancel)"}, [&] {
    if (EditTimer.Enabled()) {
      Cancel = true;
      return;
    }
    mEvents::RequestEditEvent(Row, Column, Item, Cancel, mConstraints::CategoryConstraints());
    mPanes::RemoveEditKeys();
  });
}

void frmClipboard::Clipboard_ValueChanged(const codejock::ReportRowPtr& Row, const codejock::ReportColumnPtr& Column,
                                          const codejock::ReportRecordItemPtr& Item) {
  (void)Item;
  const std::int32_t lColumn = Column ? Column->ItemIndex() : -1;
  const std::int32_t lRow = Row ? Row->Index() : -1;
  TopLevel({"frmClipboard.Clipboard_ValueChanged(Row,Column,Item)",
            {},
            "lColumn,lRow",
            [&] {
              return Values{lColumn, lRow};
            }},
           [&] {
             if (lColumn == kColItem || !Row || Row->GroupRow()) return;
             const codejock::ReportRecordPtr record = Row->Record();
             record->Item(kColItem)->Value(mEditor::MenuItemText(record->Item(kColCaption)->Caption()));
             if (lColumn == kColCriteria) {
               const std::int32_t lType = RowType(*record);
               if (lType == 1 || lType == 2) mConstraints::AddCriteriaConstraint(*record);
             } else if (lColumn == kColType) {
               mPanesEdit::TypeWarning(*record);
             }
             if ((lColumn == kColCriteria || lColumn == kColType) && !G().gbInPlaceButton) AssignIcons(record, 0);
             mPanes::RestoreEditKeys();
           });
}

void frmClipboard::Clipboard_InplaceButtonDown(const codejock::ReportInplaceButton& Button) {
  TopLevel({"frmClipboard.Clipboard_InplaceButtonDown(Button)",
            {},
            "mlEditRow,mlEditColumn",
            [&] {
              return Values{mlEditRow, mlEditColumn};
            }},
           [&] {
             if (Button.Id != codejock::xtpReportExpandButtonId) return;
             mEvents::GetButtonRC(Button, Clipboard, mlEditRow, mlEditColumn);
             mEvents::InPlaceButtonEvent(Clipboard, mlEditRow, mlEditColumn, nullptr, 0);
             const codejock::ReportRowPtr row = mPanes::RowAt(Clipboard, mlEditRow);
             Clipboard.Populate();
             if (mlEditColumn == kColCriteria && row && row->Record() && RowType(*row->Record()) == 3) return;
             EditTimer.Interval(1);
             EditTimer.Enabled(true);
           });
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
