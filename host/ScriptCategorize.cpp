// The commands that reach the add-in's categorize engine: a pick of
// categories and a paste on the active main window's selection with the
// modifier keys the user holds, undo and redo, the watched-folders dialog,
// and the add-in's undo document and conversation memory.
#include <vector>

#include "host/Installation.h"
#include "host/OutlookHost.h"
#include "host/Output.h"
#include "host/Script.h"
#include "host/ScriptSupport.h"
#include "platform/Machine.h"
#include "platform/outlook/Explorer.h"
#include "platform/win/Windows.h"

namespace qy::host {
using namespace qy::platform;

std::string ScriptRunner::AddInRequest(const std::vector<std::string>& request) {
  LoadedAddIn& addIn = AddInFor({}, 1);
  if (!addIn.host || !addIn.host->Connected() || !addIn.loaded) Fail(addIn.registration.progId + " is not connected");
  std::string answer;
  if (!addIn.loaded->Command(outlook_.Machine(), request, answer))
    Fail(addIn.registration.progId + " does not take the request \"" + request.front() + "\"");
  return answer;
}

void ScriptRunner::SelectionLines(const outlook::ExplorerPtr& explorer) {
  const auto& selected = explorer->SelectedItems();
  if (selected.empty()) return;
  out_.Line("the selected items now:");
  Output::Nest nest(out_);
  for (const auto& item : selected) out_.Line(ItemLine(item));
}

void ScriptRunner::CategorizeCommand(const std::vector<std::string>& w) {
  const std::string usage = "categorize <categories> [shift] [ctrl]";
  Want(w, 2, 4, usage);
  RequestWithKeys(w, 2, usage, "the user picks " + Quoted(w[1]) + " in the add-in's Derazozade menu", {"pick", w[1]});
}

void ScriptRunner::PasteCommand(const std::vector<std::string>& w) {
  const std::string usage = "paste [shift] [ctrl]";
  Want(w, 1, 3, usage);
  RequestWithKeys(w, 1, usage, "the user pastes the copied categories onto the selection", {"paste"});
}

void ScriptRunner::RequestWithKeys(const std::vector<std::string>& w, std::size_t keysFrom, const std::string& usage,
                                   const std::string& action, const std::vector<std::string>& request) {
  bool shift = false, ctrl = false;
  ReadKeys(w, keysFrom, usage, shift, ctrl);
  auto explorer = ActiveExplorer();
  HeldKeys keys(outlook_.Machine().windows(), shift, ctrl);
  out_.Line(action + keys.Described());
  Output::Nest nest(out_);
  const std::string answer = AddInRequest(request);
  if (!answer.empty()) out_.Line(answer);
  SelectionLines(explorer);
}

void ScriptRunner::UndoCommand(const std::vector<std::string>& w, bool undo) {
  const std::string name = undo ? "undo" : "redo";
  Want(w, 1, 2, name + " [selected]");
  const bool selected = w.size() > 1;
  if (selected && Lower(w[1]) != "selected") Fail("usage: " + name + " [selected]");
  auto explorer = ActiveExplorer();
  out_.Line(std::string("the user ") + (undo ? "undoes" : "redoes") +
            (selected ? " the last categorization of the selected items" : " the last categorization"));
  Output::Nest nest(out_);
  AddInRequest({selected ? name + "-selected" : name});
  SelectionLines(explorer);
}

void ScriptRunner::FoldersCommand(const std::vector<std::string>& w) {
  Want(w, 1, 1, "folders");
  out_.Line("the user opens the add-in's watched-folders dialog");
  Output::Nest nest(out_);
  AddInRequest({"folders"});
  out_.Line("the dialog is closed");
}

void ScriptRunner::CopyCommand(const std::vector<std::string>& w) {
  Want(w, 1, 1, "copy");
  out_.Line("the user copies the categories of the selection");
  Output::Nest nest(out_);
  out_.Line(AddInRequest({"copy"}));
}

void ScriptRunner::WizardCommand(const std::vector<std::string>& w) {
  Want(w, 1, 1, "wizard");
  out_.Line("the user opens the Auto Derazozade wizard");
  Output::Nest nest(out_);
  AddInRequest({"wizard"});
  out_.Line("the wizard is closed");
}

void ScriptRunner::PrintAddInDocument(const std::string& request, const std::string& title) {
  const std::string text = AddInRequest({request});
  out_.Line(title + ":");
  out_.Lines(text, "| ");
}

}  // namespace qy::host
