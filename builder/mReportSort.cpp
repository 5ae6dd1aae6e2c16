// Sorting the whole Menu Builder tree: every row visited from the root
// down, each row's children put into the Editor pane's sorted order, with
// the real grids hidden behind their masks and the expanded rows and the
// focused entry restored at the end.
#include <algorithm>
#include <string>
#include <vector>

#include "builder/frmEditor.h"
#include "builder/frmReport.h"
#include "builder/mEditor.h"
#include "builder/mReport.h"
#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "menus/CBar.h"
#include "platform/codejock/Themes.h"
#include "settings_ui/layouts/mThemes.h"

namespace qy::mReport {
namespace {

// Gives the mask the grid's look and column layout.
void DressMask(codejock::ReportControl& xGrid, codejock::ReportControl& xMask, std::int32_t lColumnTheme) {
  mThemes::UpdateColumnCaptions(xMask, lColumnTheme);
  codejock::ReportPaintManager& mask = xMask.PaintManager();
  const codejock::ReportPaintManager& grid = xGrid.PaintManager();
  mask.ThemedHeaderColors = grid.ThemedHeaderColors;
  mask.ThemedGroupRowColors = grid.ThemedGroupRowColors;
  mask.ThemedShadeColors = grid.ThemedShadeColors;
  mask.TextFont = grid.TextFont;
  mask.CaptionFont = grid.CaptionFont;
  codejock::PropExchange pxOut;
  pxOut.CreateAsXML(false, "Layout");
  xGrid.DoPropExchange(pxOut);
  codejock::PropExchange pxIn;
  pxIn.CreateAsXML(true, "Layout");
  pxIn.Xml(pxOut.Xml());
  xMask.DoPropExchange(pxIn);
}

// The grid hidden behind its mask, or shown again.
void ShowMask(forms::Control* xScrollBar, codejock::ReportControl& xGrid, codejock::ReportControl* xMask, bool bMask) {
  if (xScrollBar && !bMask) xScrollBar->Visible(true);
  if (!xMask) return;
  xGrid.Visible(!bMask);
  xMask->Visible(bMask);
  if (bMask) {
    xMask->ZOrder(0);
    xMask->Redraw();
  }
}

// The navigator's move: the row becomes the focused and only selected one,
// and the Editor pane is reloaded with it and its children (as the tree's
// selection handling does), so that the write-back that follows works on
// this row's children.
void MoveTo(codejock::ReportControl& tree, std::int32_t lIndex) {
  const codejock::ReportRowPtr row = tree.Row(lIndex);
  tree.SelectOnly(row);
  tree.FocusedRow(row);
  if (frmEditor::Loaded()) mEditor::LoadEditor();
}

// The paths (child positions) of the records below xRecord that show
// expanded, parents before their children.
void NoteExpanded(const codejock::ReportRecord& xRecord, std::vector<std::int32_t> path,
                  std::vector<std::vector<std::int32_t>>& expanded) {
  for (const codejock::ReportRecordPtr& child : xRecord.Childs().All()) {
    path.push_back(child->Index());
    if (child->Expanded()) {
      expanded.push_back(path);
      NoteExpanded(*child, path, expanded);
    }
    path.pop_back();
  }
}

void ExpandAgain(codejock::ReportControl& tree, codejock::ReportRecord& xRecord,
                 const std::vector<std::vector<std::int32_t>>& expanded) {
  if (expanded.empty()) return;
  for (const std::vector<std::int32_t>& path : expanded) {
    codejock::ReportRecord* record = &xRecord;
    for (const std::int32_t i : path) {
      if (!record || i >= record->Childs().Count()) {
        record = nullptr;
        break;
      }
      record = record->Childs().Record(i).get();
    }
    if (record) record->Expanded(true);
  }
  tree.Populate();
}

// The progress panes hidden, the idle text back.
void HideProgress(frmReport& report) {
  const std::string sIdleText = GetIdleText();
  CBar::HideStatusProgressBar(report.CommandBars.GetStatusBar(), sIdleText, MB().gbStatusProgressBar);
  report.IdleText(sIdleText);
}

}  // namespace

void ShowStatusProgress(const std::string& sCaption) {
  frmReport& report = frmReport::Instance();
  codejock::StatusBar& bar = report.CommandBars.GetStatusBar();
  for (const std::int32_t lId : {CBar::kCaptionPane, CBar::kProgressPane})
    if (!bar.FindPane(lId)) bar.AddPane(lId);
  bar.FindPane(CBar::kProgressPane)->Handle = static_cast<std::uintptr_t>(report.picProgress.hWnd());
  CBar::SetStatusProgressBar(bar, MB().gbStatusProgressBar, sCaption);
  // Outlook 2010's status bar is lower: the bar is 12 pixels high, centred
  // where it was.
  if (G().glOutlookVersion == 14) {
    const double dHeight = report.picProgress.Height();
    const double dNewHeight = 12 * report.TwipsPerPixelY();
    report.picProgress.Move(report.picProgress.Left(), report.picProgress.Top() + (dHeight - dNewHeight) / 2,
                            report.picProgress.Width(), dNewHeight);
  }
}

void SortAll(const SortControls& controls) {
  std::int32_t lFocusRowIndex = 0;
  std::int32_t lProgressValue = 0;
  std::int32_t lLastProgressValue = 0;
  Globals& g = G();
  frmReport& report = frmReport::Instance();
  codejock::ReportControl& tree = report.Report;
  const auto sync = [&] {
    if (controls.syncReportOrder)
      controls.syncReportOrder();
    else
      mEditor::SyncReportOrder();
  };
  const auto restoreGrids = [&] {
    ShowMask(&report.ScrollBarVert, tree, controls.reportMask, false);
    if (controls.editor) ShowMask(controls.editorScrollBar, *controls.editor, controls.editorMask, false);
  };
  Handled({"mReport.SortAll",
           {},
           "lFocusRowIndex,lProgressValue,lLastProgressValue,gbReportSorting",
           [&] {
             return Values{lFocusRowIndex, lProgressValue, lLastProgressValue, MB().gbReportSorting};
           }},
          [&] {
            // Preparing.
            MB().gbReportSorting = true;
            report.Enabled(false);
            report.ScrollBarVert.Visible(false);
            if (controls.editorScrollBar) controls.editorScrollBar->Visible(false);
            SaveExpandedRows(tree);
            if (controls.reportMask) DressMask(tree, *controls.reportMask, controls.lColumnTheme);
            ShowMask(nullptr, tree, controls.reportMask, true);
            if (controls.editor && controls.editorMask) {
              DressMask(*controls.editor, *controls.editorMask, controls.lColumnTheme);
              ShowMask(nullptr, *controls.editor, controls.editorMask, true);
            }
            g.glProgressStep = 0;
            report.ProgressBar.Value(0);
            std::int32_t lRecordCount = 0;
            std::int32_t lMenuLevels = 0;
            CountRecords(*tree.Records().Record(0), lRecordCount, lMenuLevels, 0);
            g.glTotalProgressSteps = 1 + lRecordCount;
            if (g.glTotalProgressSteps == 0) g.glTotalProgressSteps = 1;
            ShowStatusProgress("Sorting");
            report.Refresh();

            // Walking: every row is expanded by the sync of its children, so the
            // next row is its first child, its next sibling or what follows. A
            // row without children has nothing to sort: it is passed over (the
            // rows it would have expanded and focused are put back below).
            MoveTo(tree, 0);
            sync();
            std::int32_t lRow = tree.FocusedRow() ? tree.FocusedRow()->Index() : tree.RowCount();
            while (lRow < tree.RowCount() - 1) {
              ++lRow;
              const codejock::ReportRecordPtr record = tree.Row(lRow)->Record();
              if (!record || record->Childs().Count() > 0) {
                MoveTo(tree, lRow);
                sync();
                if (!tree.FocusedRow()) break;
                lRow = tree.FocusedRow()->Index();
              }
              g.glProgressStep = std::min(g.glProgressStep + 1, g.glTotalProgressSteps);
              lProgressValue = vb::CLng(static_cast<double>(g.glProgressStep) / g.glTotalProgressSteps * 100);
              if (lProgressValue != lLastProgressValue) {
                lLastProgressValue = lProgressValue;
                report.ProgressBar.Value(lProgressValue);
              }
            }

            // Restoring.
            lFocusRowIndex = ExpandRows();
            MoveTo(tree, lFocusRowIndex);
            // The write-back makes the focused entry's children anew, which
            // loses whether they were expanded: noted first, put back after.
            const codejock::ReportRecordPtr focused = tree.Row(lFocusRowIndex)->Record();
            std::vector<std::vector<std::int32_t>> expanded;
            NoteExpanded(*focused, {}, expanded);
            sync();
            ExpandAgain(tree, *focused, expanded);
            restoreGrids();
            report.Enabled(true);
            HideProgress(report);
            MB().gbReportSorting = false;
          },
          {.cleanUp =
               [&](Failure&) {
                 IgnoreErrors([&] {
                   MB().gbReportSorting = false;
                   restoreGrids();
                   HideProgress(report);
                 });
               },
           .flags = EA_DEFAULT});
}

void SortAll() {
  frmReport& report = frmReport::Instance();
  SortControls controls;
  controls.reportMask = &report.ReportMask;
  if (frmEditor::Loaded()) {
    frmEditor& pane = frmEditor::Instance();
    controls.editor = &pane.Editor;
    controls.editorMask = &pane.EditorMask;
    controls.editorScrollBar = &pane.ScrollBarVert;
  }
  controls.lColumnTheme = MB().glColumnTheme;
  SortAll(controls);
}

}  // namespace qy::mReport
