// The host's requests of the Menu Builder: opening it as a menu's Menu
// Builder entry does, and its tree and panes as text. The host works the window's
// own controls for everything else. Each request runs as a click on one of
// the add-in's controls would: its failures are recorded and handed to the
// central error handler.
#include "builder/HostCommandsReport.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "builder/frmClipboard.h"
#include "builder/frmEditor.h"
#include "builder/frmReport.h"
#include "builder/mReport.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "menus/CBar.h"
#include "menus/mActionsReport.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"

namespace qy::HostCommands {
namespace {

// The text of a cell as the grid shows it.
std::string Cell(const codejock::ReportRecord& xRecord, std::int32_t lColumn) {
  return xRecord.Item(lColumn)->Caption();
}

void TreeLines(const codejock::ReportRecord& xRecord, std::int32_t lDepth, std::ostringstream& text) {
  text << std::string(static_cast<std::size_t>(lDepth) * 2, ' ') << Cell(xRecord, mReport::kColItem);
  if (lDepth > 0)
    text << " | " << Cell(xRecord, mReport::kColCaption) << " | " << Cell(xRecord, mReport::kColCriteria) << " | "
         << Cell(xRecord, mReport::kColType);
  text << "\n";
  for (const codejock::ReportRecordPtr& xChild : xRecord.Childs().All()) TreeLines(*xChild, lDepth + 1, text);
}

bool Shown() {
  return frmReport::Exists() && frmReport::Instance().IsLoaded();
}

// A pane's rows as its grid lists them: > focused, * selected, a group row
// by its caption in brackets, a record's Item | Caption | Criteria | Type
// indented by its depth below the pane's top level.
void PaneLines(const std::string& sTitle, const codejock::ReportControl* xGrid, std::ostringstream& text) {
  text << "\n" << sTitle << ": ";
  if (!xGrid) {
    text << "not open";
    return;
  }
  text << xGrid->RowCount() << " rows";
  const codejock::ReportRowPtr focused = xGrid->FocusedRow();
  for (const codejock::ReportRowPtr& row : xGrid->Rows()) {
    text << "\n  " << (row == focused ? ">" : " ") << (row->Selected() ? "* " : "  ");
    if (row->GroupRow() || !row->Record()) {
      text << "[" << row->GroupCaption() << "]";
      continue;
    }
    const codejock::ReportRecord& xRecord = *row->Record();
    std::int32_t lDepth = 0;
    for (const codejock::ReportRecord* parent = xRecord.ParentRecord(); parent; parent = parent->ParentRecord())
      ++lDepth;
    text << std::string(static_cast<std::size_t>(lDepth) * 2, ' ');
    for (std::int32_t lColumn : {mReport::kColItem, mReport::kColCaption, mReport::kColCriteria, mReport::kColType})
      text << (lColumn == mReport::kColItem ? "" : " | ")
           << (lColumn < xRecord.ItemCount() ? Cell(xRecord, lColumn) : std::string());
  }
}

// The panes of the window's status bar, left to right: each by its use, its
// text and whether it is hidden; the progress pane with the window it holds.
std::string StatusPanes(frmReport& report) {
  codejock::StatusBar& bar = report.CommandBars.GetStatusBar();
  std::vector<std::string> panes;
  for (std::int32_t i = 0; i < bar.PaneCount(); ++i) {
    const codejock::StatusBarPane& pane = *bar.PaneAt(i);
    std::string line;
    switch (pane.Id) {
      case CBar::kIdlePane:
        line = "idle \"" + bar.IdleText() + "\"";
        break;
      case CBar::kCaptionPane:
        line = "caption \"" + pane.Text + "\"";
        break;
      case CBar::kProgressPane:
        line = "progress " + std::to_string(static_cast<std::int32_t>(report.ProgressBar.Value())) + "% in " +
               (pane.Handle == static_cast<std::uintptr_t>(report.picProgress.hWnd())   ? "picProgress"
                : pane.Handle == static_cast<std::uintptr_t>(report.ProgressBar.hWnd()) ? "ProgressBar"
                : pane.Handle == 0                                                      ? "no window"
                                                                                        : "another window");
        break;
      case CBar::kFileNamePane:
        line = "file \"" + pane.Text + "\"";
        break;
      default:
        line = std::to_string(pane.Id) + " \"" + pane.Text + "\"";
        break;
    }
    if (!pane.Visible) line += " (hidden)";
    panes.push_back(line);
  }
  if (panes.empty()) return "(no panes)";
  std::string out;
  for (const std::string& pane : panes) out += (out.empty() ? "" : "; ") + pane;
  return out;
}

}  // namespace

bool RunMenuBuilder(const std::vector<std::string>& words, std::string& answer) {
  const std::string& request = words[0];
  const std::string argument = words.size() > 1 ? words[1] : std::string();
  const auto run = [&](std::string_view signature, const std::function<void()>& body) {
    TopLevel({signature, [&] { return Values{argument}; }}, [&] { body(); });
  };
  if (request == "builder-open") {
    // The Menu Builder entry at the foot of a ribbon menu: no toolbar menu
    // is re-opened afterwards.
    run("HostCommands.BuilderOpen(sNodeName)", [&] {
      Globals& g = G();
      g.gsActionNode = argument.empty() ? "Node" : argument;
      g.gsExpandedNodeName.clear();
      g.goEditMenuRootPopup.reset();
      outlook::ExplorerPtr olExplorer;
      if (g.golApp) olExplorer = g.golApp->ActiveExplorer();
      mActions::ShowReport(olExplorer);
    });
  } else if (request == "builder-tree") {
    if (!Shown()) {
      answer = "the Menu Builder is not open";
      return true;
    }
    frmReport& report = frmReport::Instance();
    std::ostringstream text;
    for (const codejock::ReportRecordPtr& xRecord : report.Report.Records().All()) TreeLines(*xRecord, 0, text);
    const codejock::ReportRowPtr focused = report.Report.FocusedRow();
    text << "focused: " << (focused && focused->Record() ? Cell(*focused->Record(), mReport::kColItem) : "(none)")
         << "\nfile: " << report.MenusFileName() << "\nchanges: " << (MB().gbChanges ? "yes" : "no") << ", Save "
         << (report.CommandBars.Action(ID_FILE_SAVE)->Enabled() ? "enabled" : "disabled")
         << "\nstatus: " << report.IdleText() << "\nstatus bar: " << StatusPanes(report);
    PaneLines("the Editor pane", frmEditor::Loaded() ? &frmEditor::Instance().Editor : nullptr, text);
    PaneLines(
        "the Clipboard pane",
        frmClipboard::Exists() && frmClipboard::Instance().IsLoaded() ? &frmClipboard::Instance().Clipboard : nullptr,
        text);
    static constexpr const char* kFocus[] = {"the tree", "the Editor pane", "the Clipboard pane"};
    const std::int32_t lHasFocus = MB().glHasFocus;
    text << "\nthe row commands work on: " << (lHasFocus >= 0 && lHasFocus <= 2 ? kFocus[lHasFocus] : "no grid");
    answer = text.str();
  } else {
    return false;
  }
  return true;
}

}  // namespace qy::HostCommands
