// Sorting the whole Menu Builder tree: every row visited from the root
// down, each row's children put into the Editor pane's sorted order, with
// the real grids hidden behind their masks and the expanded rows and the
// focused entry restored at the end.
#include <algorithm>
#include <string>

#include "builder/BuilderHooks.h"
#include "builder/frmReport.h"
#include "builder/mEditor.h"
#include "builder/mReport.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "platform/codejock/Themes.h"

namespace qy::mReport {
namespace {

// Gives the mask the grid's look and column layout.
void DressMask(codejock::ReportControl& xGrid, codejock::ReportControl& xMask, std::int32_t lColumnTheme) {
  hooks::builder::UpdateColumnCaptions(xMask, lColumnTheme);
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

void MoveTo(codejock::ReportControl& tree, std::int32_t lIndex) {
  const codejock::ReportRowPtr row = tree.Row(lIndex);
  tree.SelectOnly(row);
  tree.FocusedRow(row);
}

}  // namespace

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
             return Values{lFocusRowIndex, lProgressValue, lLastProgressValue, g.gbReportSorting};
           }},
          [&] {
            // Preparing.
            g.gbReportSorting = true;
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
            g.gbStatusProgressBar = true;
            report.Refresh();

            // Walking: every row is expanded by the sync of its children, so the
            // next row is its first child, its next sibling or what follows.
            MoveTo(tree, 0);
            sync();
            while (tree.FocusedRow() && tree.FocusedRow()->Index() < tree.RowCount() - 1) {
              MoveTo(tree, tree.FocusedRow()->Index() + 1);
              sync();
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
            sync();
            restoreGrids();
            report.Enabled(true);
            g.gbStatusProgressBar = false;
            report.IdleText(GetIdleText());
            g.gbReportSorting = false;
          },
          {.cleanUp =
               [&](Failure&) {
                 IgnoreErrors([&] {
                   g.gbReportSorting = false;
                   restoreGrids();
                   g.gbStatusProgressBar = false;
                   report.IdleText(GetIdleText());
                 });
               },
           .flags = EA_DEFAULT});
}

}  // namespace qy::mReport
