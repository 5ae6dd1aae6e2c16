// The host program's requests for the Category Actions window: it is opened
// as the toolbar opens it, or worked on unseen (loaded as the ribbon's
// settings launcher loads it) to add a rule cell by cell as the user edits
// one, to save, to list the rules; and the default settings dialog.
#include <sstream>
#include <string>
#include <vector>

#include "addin/HostCommands.h"
#include "addin/frmHidden.h"
#include "addin/mSinkExpl.h"
#include "categories/frmCatActOpt.h"
#include "categories/frmCatActions.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"

namespace qy::HostCommands {
namespace {

// The window loaded, unseen when nobody shows it.
frmCatActions::Form& LoadedWindow() {
  if (!frmCatActions::Loaded()) {
    frmCatActions::SilentLoad(true);
    frmCatActions::Load();
  }
  HuntERR31::Check(frmCatActions::Loaded(), ERR_GENERAL, "The Category Actions window could not be loaded");
  return frmCatActions::Instance();
}

// A new value for the cell, given as the grid gives it when an edit ends.
bool EditCell(frmCatActions::Form& form, const codejock::ReportRowPtr& row, std::int32_t lColumn,
              codejock::ReportValue value) {
  const codejock::ReportColumnPtr column = form.CatActions.Columns().Find(lColumn);
  const codejock::ReportRecordItemPtr item = row->Record()->Item(lColumn);
  bool bCancel = false;
  form.CatActions_RequestEdit(row, column, item, bCancel);
  form.CatActions_ValueChanging(row, column, item, value, bCancel);
  if (bCancel) return false;
  item->Value(value);
  form.CatActions_ValueChanged(row, column, item);
  return true;
}

void AddRule(const std::vector<std::string>& words, std::string& answer) {
  frmCatActions::Form& form = LoadedWindow();
  codejock::ReportControl& grid = form.CatActions;
  std::int32_t lAction = -1;
  for (const codejock::ReportConstraint& entry : grid.Columns().Find(frmCatActions::kColAction)->Constraints().All())
    if (entry.Caption == words[2]) lAction = entry.Data;
  if (lAction < 0) {
    answer = "the Action list offers no \"" + words[2] + "\": nothing changes";
    return;
  }
  grid.FocusedRow(nullptr);
  form.InsertNewCatActionRecord();
  grid.EditItem(nullptr, nullptr);
  const codejock::ReportRowPtr row = grid.Row(grid.RowCount() - 1);
  std::vector<std::string> refused;
  if (!EditCell(form, row, frmCatActions::kColCategories, words[1])) refused.push_back("Categories");
  if (!EditCell(form, row, frmCatActions::kColAction, lAction)) refused.push_back("Action");
  if (words.size() > 3 && !EditCell(form, row, frmCatActions::kColValue, words[3])) refused.push_back("Value");
  if (words.size() > 4 && !EditCell(form, row, frmCatActions::kColSetting, words[4])) refused.push_back("Setting");
  answer = "rule " + std::to_string(grid.RowCount());
  for (const std::string& column : refused) answer += "; the " + column + " cell refused the value";
}

std::string RuleLines() {
  std::ostringstream text;
  frmCatActions::Form& form = LoadedWindow();
  for (const codejock::ReportRecordPtr& record : form.CatActions.Records().All()) {
    text << record->Item(0)->Caption() << " | " << record->Item(1)->Caption() << " | " << record->Item(2)->Caption()
         << " | " << record->Item(3)->Caption() << "\n";
  }
  text << form.IdleText() << (form.Changes() ? ", not saved" : "");
  return text.str();
}

// A window loaded for the request alone goes again.
void UnloadUnseen() {
  if (frmCatActions::Loaded() && frmCatActions::Instance().SilentLoad()) frmCatActions::Unload();
}

}  // namespace

bool RunCatActions(const std::vector<std::string>& words, std::string& answer) {
  const std::string& request = words.front();
  const std::string argument = words.size() > 1 ? words[1] : std::string();
  auto run = [&](std::string_view signature, auto&& body) {
    TopLevel({signature, [&] { return Values{argument}; }}, [&] { body(); });
  };
  if (request == "actions-open") {
    run("HostCommands.CatActionsOpen", [&] {
      outlook::ExplorerPtr olExplorer = G().golApp->ActiveExplorer();
      office::CommandBarPtr olNoBar;
      if (olExplorer)
        frmCatActions::hWndOwner(mSinkExpl::GetExplorerHandle("HostCommands.CatActionsOpen", olExplorer, olNoBar));
      frmHidden::Instance()->ShowCatActions();
    });
  } else if (request == "actions-add") {
    run("HostCommands.CatActionsAdd", [&] {
      if (words.size() < 3) Raise(5, "Invalid procedure call or argument");
      AddRule(words, answer);
    });
  } else if (request == "actions-save") {
    run("HostCommands.CatActionsSave", [&] {
      LoadedWindow().SaveChanges();
      answer = "the rules are saved to Actions.xml";
      UnloadUnseen();
    });
  } else if (request == "actions-print") {
    run("HostCommands.CatActionsPrint", [&] { answer = RuleLines(); });
  } else if (request == "actions-settings") {
    run("HostCommands.CatActionsSettings", [&] {
      if (!frmCatActions::Loaded()) {
        frmCatActions::SilentLoad(true);
        frmCatActions::Load();
      }
      frmCatActOpt::ShowDefaultOnly();
      if (frmCatActions::Loaded()) frmCatActions::Unload();
    });
  } else {
    return false;
  }
  return true;
}

}  // namespace qy::HostCommands
