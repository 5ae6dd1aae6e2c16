// The host's requests of the Menu Builder: opening it as a menu's Menu
// Builder entry does, and its tree as text. The host works the window's
// own controls for everything else. Each request runs as a click on one of
// the add-in's controls would: its failures are recorded and handed to the
// central error handler.
#include "builder/HostCommandsReport.h"

#include <functional>
#include <sstream>

#include "builder/frmReport.h"
#include "builder/mActionsReport.h"
#include "builder/mReport.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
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
         << "\nfile: " << report.MenusFileName() << "\nchanges: " << (G().gbChanges ? "yes" : "no") << ", Save "
         << (report.CommandBars.Action(ID_FILE_SAVE)->Enabled() ? "enabled" : "disabled")
         << "\nstatus: " << report.IdleText();
    answer = text.str();
  } else {
    return false;
  }
  return true;
}

}  // namespace qy::HostCommands
