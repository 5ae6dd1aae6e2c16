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
#include "platform/office/CommandBars.h"
#include "platform/office/Ribbon.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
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

namespace {

// The modifier keys named at the end of the words, from index first on.
std::size_t KeysFrom(const std::vector<std::string>& w, std::size_t first) {
  std::size_t keysFrom = w.size();
  while (keysFrom > first && (Lower(w[keysFrom - 1]) == "shift" || Lower(w[keysFrom - 1]) == "ctrl")) --keysFrom;
  return keysFrom;
}

}  // namespace

void ScriptRunner::CategorizeCommand(const std::vector<std::string>& w) {
  const std::string usage = "categorize <caption> [> <caption> ...] [shift] [ctrl]";
  Want(w, 2, 10000, usage);
  const std::size_t keysFrom = KeysFrom(w, 2);
  bool shift = false, ctrl = false;
  ReadKeys(w, keysFrom, usage, shift, ctrl);
  const std::vector<std::string> path = CaptionPath(
      Join(std::vector<std::string>(w.begin(), w.begin() + static_cast<std::ptrdiff_t>(keysFrom)), 1), usage);
  auto explorer = ActiveExplorer();
  HeldKeys keys(outlook_.Machine().windows(), shift, ctrl);
  out_.Line("the user picks " + Quoted(Join(path, 0, " > ")) + " in the add-in's Derazozade menu" + keys.Described());
  Output::Nest nest(out_);
  if (!PickInAddInMenu(explorer, "Derazozade", "grpQYDerazozade", path)) return;
  outlook_.Turn();
  SelectionLines(explorer);
}

void ScriptRunner::TagItemsCommand(const std::vector<std::string>& w) {
  const std::string usage = "tag-items <categories> [shift] [ctrl]";
  Want(w, 2, 4, usage);
  RequestWithKeys(w, 2, usage,
                  "the add-in's categorize engine takes " + Quoted(w[1]) + " for the selection (a shortcut)",
                  {"pick", w[1]});
}

void ScriptRunner::PasteCommand(const std::vector<std::string>& w) {
  const std::string usage = "paste [shift] [ctrl]";
  Want(w, 1, 3, usage);
  bool shift = false, ctrl = false;
  ReadKeys(w, 1, usage, shift, ctrl);
  auto explorer = ActiveExplorer();
  HeldKeys keys(outlook_.Machine().windows(), shift, ctrl);
  ClickDerazozadeButton(explorer, "ExplorerPaste", "RibbonPaste", "Paste", keys.Described());
  outlook_.Turn();
  SelectionLines(explorer);
}

void ScriptRunner::CopyCommand(const std::vector<std::string>& w) {
  Want(w, 1, 1, "copy");
  auto explorer = ActiveExplorer();
  ClickDerazozadeButton(explorer, "ExplorerCopy", "RibbonCopy", "Copy", "");
  outlook_.Turn();
  Output::Nest nest(out_);
  out_.Line(AddInRequest({"copy-buffer"}));
}

void ScriptRunner::ClickDerazozadeButton(const outlook::ExplorerPtr& explorer, const std::string& toolbarTag,
                                         const std::string& ribbonSuffix, const std::string& what,
                                         const std::string& described) {
  if (outlook_.Version() < 14) {
    // The button of the add-in's toolbar.
    const office::CommandBarsPtr bars = explorer->HostCommandBars();
    if (!bars) Fail("the active main window has no command bars");
    office::CommandBarControlPtr button;
    for (const auto& c : bars->FindControls(std::nullopt, std::nullopt, toolbarTag, false))
      if (!c->Deleted()) button = c;
    if (!button)
      Fail("the add-in's toolbar in " + Describe(explorer) + " has no " + what + " button (tag " + toolbarTag + ")");
    out_.Line("the user clicks " + Quoted(Readable(button->Caption())) + " on the add-in's toolbar in " +
              Describe(explorer) + described);
    Output::Nest nest(out_);
    if (!button->UserClick()) Fail("the button cannot be clicked (hidden or disabled)");
    return;
  }
  // The button of the add-in's group on the Home tab shown.
  const std::string id =
      std::string(HomeTab(explorer->ShownFolder()->HostItemType())) + ".grpQYDerazozade." + ribbonSuffix;
  office::RibbonWindowPtr ribbon;
  for (const auto& a : outlook_.AddIns()) {
    auto it = a->ribbons.find(static_cast<const void*>(explorer.get()));
    if (it != a->ribbons.end() && it->second.ribbon && it->second.ribbon->Visible(id)) ribbon = it->second.ribbon;
  }
  if (!ribbon) Fail("the ribbon of " + Describe(explorer) + " shows no button " + id);
  out_.Line("the user clicks the button " + id + " " + Quoted(ribbon->Label(id)) + " in " + Describe(explorer) +
            described);
  Output::Nest nest(out_);
  if (!ribbon->Click(id)) Fail("the button cannot be clicked (hidden or disabled)");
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
