// The script's "builder" family: the user at the add-in's Menu Builder
// window. Opening it as a menu's Menu Builder entry does and its tree as the
// add-in reads it go through the add-in; everything else is the user at the
// window's own controls while it is on the screen: rows of the tree and of
// the Editor and Clipboard panes clicked by their caption path (with Shift,
// Ctrl, or the right button, which shows a context menu), a grid given the
// focus, keys and typed characters to the control that has the keyboard
// focus, a column header clicked, the in-place buttons of the cell being
// edited and the entries of its list, rows dragged between the grids, the
// window's commands picked by id or caption, the commands' states, the
// Field Chooser (opened, a field dragged into a header or a header into it,
// closed), and the grids as the user sees them, with their rows' icons.
#include <algorithm>
#include <cctype>
#include <functional>
#include <string_view>
#include <vector>

#include "host/OutlookHost.h"
#include "host/Output.h"
#include "host/Script.h"
#include "host/ScriptGrid.h"
#include "host/ScriptSupport.h"
#include "platform/Machine.h"
#include "platform/codejock/CommandBars.h"
#include "platform/codejock/ReportControl.h"
#include "platform/forms/Form.h"
#include "platform/win/Windows.h"

namespace qy::host {
using namespace qy::platform;

namespace {

using Words = std::vector<std::string>;

// The grids of the window as the user names them, the form that holds each,
// the control's name in it and the twin that stands in its place while the
// rows are sorted (none: empty).
struct GridName {
  std::string_view word;
  std::string_view title;
  std::string_view form;
  std::string_view control;
  std::string_view twin;
};
constexpr GridName kGrids[] = {
    {"tree", "the tree", "frmReport", "Report", "ReportMask"},
    {"editor", "the Editor pane", "frmEditor", "Editor", "EditorMask"},
    {"clipboard", "the Clipboard pane", "frmClipboard", "Clipboard", ""},
};
// The columns of every grid by their item index, as the user names them.
constexpr std::string_view kColumnNames[] = {"item", "caption", "criteria", "type",    "level",
                                             "sort", "address", "selected", "expanded"};
// The item whose text names a row in a caption path.
constexpr std::int32_t kItemColumn = 0;
constexpr std::int32_t kTypeColumn = 3;
constexpr std::int32_t kSaveCommand = 57603;
constexpr std::int32_t kFieldChooserCommand = 1129;
// The command ids the window's commands may have.
constexpr std::int32_t kLastCommandId = 65535;

forms::Form* ShownForm(Machine& machine, std::string_view name) {
  for (const std::shared_ptr<forms::Form>& form : forms::LoadedForms(machine))
    if (form->Name() == name && form->hWnd() && machine.windows().IsWindowVisible(form->hWnd())) return form.get();
  return nullptr;
}

// The window while it is on the screen: the form and its command bars.
struct BuilderWindow {
  forms::Form* form = nullptr;
  codejock::CommandBars* bars = nullptr;
};

BuilderWindow FindWindow(Machine& machine) {
  BuilderWindow w;
  w.form = ShownForm(machine, "frmReport");
  if (w.form) w.bars = codejock::CommandBars::OfForm(*w.form);
  if (!w.bars) return {};
  return w;
}

BuilderWindow OpenWindow(Machine& machine) {
  const BuilderWindow w = FindWindow(machine);
  if (!w.form) Fail("the Menu Builder is not on the screen (builder open shows it)");
  return w;
}

// A grid on the screen (nullptr: its window or pane is not shown).
codejock::ReportControl* ShownGrid(Machine& machine, const GridName& name) {
  forms::Form* form = ShownForm(machine, name.form);
  if (!form) return nullptr;
  for (std::string_view wanted : {name.control, name.twin})
    for (forms::Control* control : form->Controls())
      if (!wanted.empty() && control->Name() == wanted)
        if (auto* grid = dynamic_cast<codejock::ReportControl*>(control);
            grid && grid->hWnd() && machine.windows().IsWindowVisible(grid->hWnd()))
          return grid;
  return nullptr;
}

const GridName& GridNamed(const std::string& word) {
  for (const GridName& name : kGrids)
    if (name.word == Lower(word)) return name;
  Fail("no grid " + Quoted(word) + " (tree, editor, clipboard)");
}

codejock::ReportControl& GridOf(Machine& machine, const std::string& word) {
  OpenWindow(machine);
  const GridName& name = GridNamed(word);
  codejock::ReportControl* grid = ShownGrid(machine, name);
  if (!grid) Fail("the Menu Builder does not show " + std::string(name.title));
  return *grid;
}

std::string CellText(const codejock::ReportRecord& record, std::int32_t item) {
  return item < record.ItemCount() ? record.Item(item)->Caption() : std::string();
}

// The caption path of a record: the Item texts from its top-level record
// down, joined by "/".
std::string PathOf(const codejock::ReportRecord& record) {
  std::string path = CellText(record, kItemColumn);
  for (const codejock::ReportRecord* parent = record.ParentRecord(); parent; parent = parent->ParentRecord())
    path = CellText(*parent, kItemColumn) + "/" + path;
  return path;
}

// A row as the steps name it: a group row by its caption in brackets, a
// record's row by its caption path, below a grid's one top-level entry
// without that entry.
std::string ShortPath(codejock::ReportControl& grid, const codejock::ReportRecord& record) {
  const std::string path = PathOf(record);
  if (grid.Records().Count() != 1 || !record.ParentRecord()) return path;
  return path.substr(CellText(*grid.Records().All().front(), kItemColumn).size() + 1);
}

std::string RowName(codejock::ReportControl& grid, const codejock::ReportRowPtr& row) {
  return row->GroupRow() ? "[" + row->GroupCaption() + "]" : ShortPath(grid, *row->Record());
}

codejock::ReportRecordPtr FindRecord(const codejock::ReportRecords& records, const std::string& path) {
  for (const codejock::ReportRecordPtr& record : records.All()) {
    if (PathOf(*record) == path) return record;
    if (const codejock::ReportRecordPtr found = FindRecord(record->Childs(), path)) return found;
  }
  return nullptr;
}

// The record at a caption path ("Node/Work/Projects"); below a tree's one
// top-level entry the path may leave that entry out ("Work/Projects").
codejock::ReportRecordPtr RecordAt(codejock::ReportControl& grid, const std::string& path) {
  if (codejock::ReportRecordPtr record = FindRecord(grid.Records(), path)) return record;
  if (grid.Records().Count() == 1) {
    const std::string rooted = CellText(*grid.Records().All().front(), kItemColumn) + "/" + path;
    if (codejock::ReportRecordPtr record = FindRecord(grid.Records(), rooted)) return record;
  }
  Fail("the grid holds no entry " + Quoted(path) + " (a path of Menu Item texts joined by /)");
}

// The row of the entry at the path; the collapsed entries above it are
// expanded first, as the user opens them to reach it.
codejock::ReportRowPtr RowAt(Output& out, codejock::ReportControl& grid, const std::string& path) {
  const codejock::ReportRecordPtr record = RecordAt(grid, path);
  std::vector<const codejock::ReportRecord*> above;
  for (const codejock::ReportRecord* parent = record->ParentRecord(); parent; parent = parent->ParentRecord())
    above.insert(above.begin(), parent);
  for (const codejock::ReportRecord* parent : above) {
    const codejock::ReportRowPtr row = grid.FindRow(*parent);
    if (!row) break;
    if (!row->Expanded()) {
      out.Line("the user expands " + Quoted(ShortPath(grid, *parent)));
      row->Expanded(true);
    }
  }
  codejock::ReportRowPtr row = grid.FindRow(*record);
  if (!row) Fail("the grid does not show the entry " + Quoted(path));
  return row;
}

// The column the user means by its name (item, caption, ...).
codejock::ReportColumnPtr ColumnOf(codejock::ReportControl& grid, const std::string& word) {
  const std::string name = Lower(word);
  for (std::size_t i = 0; i < std::size(kColumnNames); ++i) {
    if (kColumnNames[i] != name) continue;
    const codejock::ReportColumnPtr column = grid.Columns().Find(static_cast<std::int32_t>(i));
    if (!column || !column->Visible()) Fail("the grid shows no column " + Quoted(word));
    return column;
  }
  Fail("no column " + Quoted(word) + " (item, caption, criteria, type, level, sort, address, selected, expanded)");
}

// The first column the grid shows, where a click names no column.
codejock::ReportColumnPtr FirstColumn(codejock::ReportControl& grid) {
  for (const codejock::ReportColumnPtr& column : grid.Columns().All())
    if (column->Visible()) return column;
  Fail("the grid shows no column");
}

bool IsColumnName(const std::string& word) {
  return std::find(std::begin(kColumnNames), std::end(kColumnNames), Lower(word)) != std::end(kColumnNames);
}

// The words from index on: shift, ctrl, alt where allowed, right where allowed.
Modifiers ReadModifiers(const Words& w, std::size_t from, const std::string& usage, bool allowAlt, bool allowRight) {
  Modifiers m;
  for (std::size_t i = from; i < w.size(); ++i) {
    const std::string word = Lower(w[i]);
    if (word == "shift")
      m.shift = true;
    else if (word == "ctrl")
      m.ctrl = true;
    else if (word == "alt" && allowAlt)
      m.alt = true;
    else if (word == "right" && allowRight)
      m.right = true;
    else
      Fail("\"" + w[i] + "\" is not understood here; usage: " + usage);
  }
  return m;
}

// A press and a release of a mouse button at a point of the grid, the
// pointer moved there first.
void ClickAt(Machine& machine, codejock::ReportControl& grid, POINT p, const Modifiers& m) {
  POINT screen = p;
  machine.windows().ClientToScreen(grid.hWnd(), screen);
  machine.windows().SetCursorPos(screen.x, screen.y);
  const int button = m.right ? 2 : 1;
  grid.UserMouseMove(0, m.Flags(), p.x, p.y);
  grid.UserMouseDown(button, m.Flags(), p.x, p.y);
  grid.UserMouseUp(button, m.Flags(), p.x, p.y);
}

// The grid whose window has the keyboard focus (nullptr: none of them).
const GridName* FocusedGrid(Machine& machine, codejock::ReportControl** grid) {
  const HWND focus = machine.windows().GetFocus();
  for (const GridName& name : kGrids) {
    codejock::ReportControl* shown = ShownGrid(machine, name);
    if (shown && focus && shown->hWnd() == focus) {
      if (grid) *grid = shown;
      return &name;
    }
  }
  return nullptr;
}

// A command's states as the user sees them.
std::string CommandState(const codejock::CommandBarAction& action) {
  std::vector<std::string> states;
  states.emplace_back(action.Enabled() ? "enabled" : "disabled");
  if (action.Checked()) states.emplace_back("checked");
  if (!action.Visible()) states.emplace_back("hidden");
  return Join(states, 0, ", ");
}

std::string CommandLine(const codejock::CommandBars& bars, std::int32_t id) {
  const codejock::CommandBarActionPtr action = bars.Action(id);
  if (!action) {
    const std::string caption = bars.PopupCaption(id);
    return std::to_string(id) + (caption.empty() ? " (no such command)" : " " + Quoted(Readable(caption)) + ": menu");
  }
  return std::to_string(id) + " " + Quoted(Readable(action->Caption())) + ": " + CommandState(*action);
}

// The controls of a bar or popup, the controls of popups indented below; a
// line "----" stands for the separator before a control that begins a group.
void CommandLines(Output& out, const codejock::CommandBars& bars, const codejock::CommandBar& bar,
                  std::vector<std::int32_t>& listed, int depth) {
  for (std::size_t i = 0; i < bar.Controls.size(); ++i) {
    const std::int32_t id = bar.Controls[i];
    if (bar.SeparatorBefore(i)) out.Line("----");
    out.Line(CommandLine(bars, id));
    listed.push_back(id);
    const codejock::CommandBar* popup = bars.PopupBar(id);
    if (popup && depth < 8 && std::count(listed.begin(), listed.end(), id) == 1) {
      Output::Nest nest(out);
      CommandLines(out, bars, *popup, listed, depth + 1);
    }
  }
}

// The entries of a popup as the user reads them, a separator shown as "|"
// (none before the first entry shown).
std::string PopupEntries(const codejock::CommandBars& bars, const codejock::CommandBar& popup) {
  std::string text;
  bool group = false;
  for (std::size_t i = 0; i < popup.Controls.size(); ++i) {
    group = group || popup.SeparatorBefore(i);
    const codejock::CommandBarActionPtr action = bars.Action(popup.Controls[i]);
    if (!action || !action->Visible()) continue;
    if (!text.empty()) text += group ? " | " : ", ";
    text += Readable(action->Caption()) + (action->Enabled() ? "" : " (disabled)");
    group = false;
  }
  return text.empty() ? std::string("(no entries)") : text;
}

// A command of the bars by its caption (a path "Edit > Copy" names the menus
// on the way), found on the visible bars and in the menus below them, then
// in the context menus the window showed, the last one first. 0: none.
std::int32_t FindCommand(codejock::CommandBars& bars, const std::vector<std::string>& path) {
  // A popup without a command of its own goes by its own caption.
  const auto named = [&](std::int32_t id, const std::string& caption) {
    const codejock::CommandBarActionPtr action = bars.Action(id);
    const std::string shown = action ? action->Caption() : bars.PopupCaption(id);
    return !shown.empty() && Lower(Readable(shown)) == Lower(caption);
  };
  std::function<std::int32_t(const std::vector<std::int32_t>&, std::size_t, int)> search =
      [&](const std::vector<std::int32_t>& controls, std::size_t step, int depth) -> std::int32_t {
    for (std::int32_t id : controls) {
      const codejock::CommandBarActionPtr action = bars.Action(id);
      if (action ? !action->Visible() : bars.PopupCaption(id).empty()) continue;
      if (named(id, path[step])) {
        if (step + 1 == path.size()) return id;
        if (const std::int32_t found = search(bars.PopupControls(id), step + 1, depth + 1)) return found;
      } else if (step == 0 && path.size() == 1 && depth < 8 && bars.HasPopup(id)) {
        // A single caption is looked for in the menus below as well.
        if (const std::int32_t found = search(bars.PopupControls(id), 0, depth + 1)) return found;
      }
    }
    return 0;
  };
  for (std::int32_t i = 1; i <= bars.Count(); ++i) {
    const codejock::CommandBar& bar = bars.Bar(i);
    if (!bar.Visible) continue;
    if (const std::int32_t found = search(bar.Controls, 0, 0)) return found;
  }
  const auto& popups = bars.ShownPopups();
  for (auto it = popups.rbegin(); it != popups.rend(); ++it)
    if (const std::int32_t found = search((*it)->Controls, 0, 1)) return found;
  return 0;
}

// The key as the user names it, with its modifiers ("Ctrl+C").
std::string KeyName(const std::string& word, const Modifiers& m) {
  std::string name;
  if (m.ctrl) name += "Ctrl+";
  if (m.alt) name += "Alt+";
  if (m.shift) name += "Shift+";
  std::string key = word;
  if (!key.empty()) key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
  return name + key;
}

std::string BindingName(const codejock::KeyBinding& binding) {
  // FCONTROL 8, FSHIFT 4, FALT 16.
  std::string name;
  if (binding.Flags & 8) name += "Ctrl+";
  if (binding.Flags & 16) name += "Alt+";
  if (binding.Flags & 4) name += "Shift+";
  static const std::pair<std::int32_t, std::string_view> kNames[] = {
      {VK_RETURN, "Enter"}, {VK_ESCAPE, "Escape"}, {VK_TAB, "Tab"},       {VK_SPACE, "Space"},   {VK_UP, "Up"},
      {VK_DOWN, "Down"},    {VK_LEFT, "Left"},     {VK_RIGHT, "Right"},   {VK_HOME, "Home"},     {VK_END, "End"},
      {VK_PRIOR, "PageUp"}, {VK_NEXT, "PageDown"}, {VK_DELETE, "Delete"}, {VK_BACK, "Backspace"}};
  for (const auto& [key, text] : kNames)
    if (binding.Key == key) return name + std::string(text);
  if (binding.Key >= VK_F1 && binding.Key < VK_F1 + 12) return name + "F" + std::to_string(binding.Key - VK_F1 + 1);
  if (binding.Key >= 0 && binding.Key < 128 && std::isalnum(binding.Key))
    return name + std::string(1, static_cast<char>(binding.Key));
  return name + "key " + std::to_string(binding.Key);
}

// The key bindings: each key with the command it runs.
std::string KeysLine(codejock::CommandBars& bars) {
  std::vector<std::string> keys;
  for (const codejock::KeyBinding& binding : bars.KeyBindings())
    keys.push_back(BindingName(binding) + " " + std::to_string(binding.Command));
  return "keys: " + (keys.empty() ? std::string("none") : Join(keys, 0, ", "));
}

// One row as print shows it: focus and selection marks, indented by its
// level, the cells of the columns shown.
std::string RowLine(codejock::ReportControl& grid, const codejock::ReportRowPtr& row) {
  const codejock::ReportRowPtr focused = grid.FocusedRow();
  std::string line = focused && focused == row ? ">" : " ";
  line += row->Selected() ? "* " : "  ";
  if (row->GroupRow()) return line + "[" + row->GroupCaption() + "]";
  std::int32_t depth = 0;
  for (const codejock::ReportRecord* parent = row->Record()->ParentRecord(); parent; parent = parent->ParentRecord())
    ++depth;
  line += std::string(static_cast<std::size_t>(depth) * 2, ' ');
  if (row->ChildCount() > 0 || !row->Record()->Childs().All().empty()) line += row->Expanded() ? "- " : "+ ";
  std::vector<std::string> cells;
  for (const codejock::ReportColumnPtr& column : grid.Columns().All())
    if (column->Visible()) cells.push_back(CellText(*row->Record(), column->ItemIndex()));
  return line + Join(cells, 0, " | ");
}

// The icon a cell shows: the picture of its icon id in the grid's image
// list ("none": no icon id, or the grid's list has no such icon).
std::string IconShown(codejock::ReportControl& grid, const codejock::ReportRecord& record, std::int32_t item) {
  if (item >= record.ItemCount()) return "none";
  const std::int32_t id = record.Item(item)->Icon();
  if (id == codejock::kNoIcon || !grid.Icons()) return "none";
  const forms::PicturePtr picture = grid.Icons()->Icon(id, 0);
  return picture ? picture->Name : "none";
}

std::string IconsLine(codejock::ReportControl& grid, const codejock::ReportRowPtr& row) {
  if (row->GroupRow()) return {};
  return "  (icons: " + IconShown(grid, *row->Record(), kItemColumn) + ", " +
         IconShown(grid, *row->Record(), kTypeColumn) + ")";
}

std::string EditLine(codejock::ReportControl& grid) {
  const codejock::ReportRowPtr edited = grid.EditedRow();
  if (!edited) return {};
  std::string line = "editing " + Quoted(RowName(grid, edited)) + " " +
                     (grid.EditedColumn() ? grid.EditedColumn()->Caption() : std::string("?")) + ": " +
                     Quoted(grid.EditText());
  if (grid.EditDroppedDown()) {
    std::vector<std::string> entries;
    for (const codejock::ReportConstraint& c : grid.EditedColumn()->Constraints().All())
      entries.push_back(Quoted(c.Caption));
    line += " (its list dropped down: " + Join(entries, 0, ", ") + ")";
  }
  return line;
}

// The Field Chooser while it is on the screen: its window and its list.
struct FieldChooserWindow {
  forms::Form* form = nullptr;
  codejock::ReportFieldChooser* list = nullptr;
};

FieldChooserWindow FindFieldChooser(Machine& machine) {
  FieldChooserWindow f;
  f.form = ShownForm(machine, "frmFields");
  if (!f.form) return {};
  for (forms::Control* control : f.form->Controls())
    if (auto* list = dynamic_cast<codejock::ReportFieldChooser*>(control)) f.list = list;
  if (!f.list) return {};
  return f;
}

// The grid the Field Chooser serves, as the user names it (nullptr: none
// of the grids on the screen).
const GridName* ServedGrid(Machine& machine, const codejock::ReportFieldChooser& list) {
  for (const GridName& name : kGrids)
    if (codejock::ReportControl* grid = ShownGrid(machine, name); grid && grid == list.Grid()) return &name;
  return nullptr;
}

// What the Field Chooser shows: the grid it serves and the fields it lists.
std::string FieldChooserLine(Machine& machine) {
  const FieldChooserWindow f = FindFieldChooser(machine);
  if (!f.form) return "the Field Chooser is not on the screen";
  if (!f.list->Grid()) return "the Field Chooser serves no grid";
  const GridName* served = ServedGrid(machine, *f.list);
  const std::vector<std::string> fields = f.list->FieldCaptions();
  return "the Field Chooser lists the fields of " +
         (served ? std::string(served->title) : std::string("a grid that is not on the screen")) + ": " +
         (fields.empty() ? std::string("(no fields)") : Join(fields, 0, ", "));
}

// The columns a grid shows, in their order.
std::string ColumnsLine(codejock::ReportControl& grid) {
  std::vector<std::string> captions;
  for (const codejock::ReportColumnPtr& c : grid.Columns().All())
    if (c->Visible()) captions.push_back(c->Caption());
  return "the columns: " + Join(captions, 0, " | ");
}

}  // namespace

void ScriptRunner::BuilderCommand(const std::vector<std::string>& w) {
  using R = ScriptRunner;
  struct Verb {
    std::string_view name;
    std::size_t min, max;
    std::string_view usage;
    void (*run)(R& r, const Words& w, const std::string& usage);
  };
  // What a step left: the window closed, or the grid that has the focus
  // with its focused and selected rows, any cell being edited and the Save
  // command, as one line.
  static const auto after = [](R& r) {
    Machine& machine = r.outlook_.Machine();
    const BuilderWindow v = FindWindow(machine);
    if (!v.form) {
      r.out_.Line("the Menu Builder is not on the screen");
      return;
    }
    std::vector<std::string> parts;
    codejock::ReportControl* focusedGrid = nullptr;
    if (const GridName* name = FocusedGrid(machine, &focusedGrid)) {
      const codejock::ReportRowPtr focused = focusedGrid->FocusedRow();
      std::vector<std::string> selected;
      for (const codejock::ReportRowPtr& row : focusedGrid->SelectedRows())
        selected.push_back(RowName(*focusedGrid, row));
      parts.push_back(std::string(name->title) +
                      " has the focus; focused: " + (focused ? RowName(*focusedGrid, focused) : std::string("none")) +
                      "; selected: " + (selected.empty() ? std::string("none") : Join(selected, 0, ", ")));
    } else {
      parts.emplace_back("no grid has the focus");
    }
    for (const GridName& name : kGrids)
      if (codejock::ReportControl* grid = ShownGrid(machine, name))
        if (const std::string edit = EditLine(*grid); !edit.empty())
          parts.push_back(edit + " in " + std::string(name.title));
    const codejock::CommandBarActionPtr save = v.bars->Action(kSaveCommand);
    parts.push_back(std::string("Save ") + (save && save->Enabled() ? "enabled" : "disabled"));
    r.out_.Line(Join(parts, 0, "; "));
  };
  // A context menu the step showed: its entries.
  static const auto popupShown = [](R& r, std::size_t before) {
    const BuilderWindow now = FindWindow(r.outlook_.Machine());
    if (now.bars && now.bars->ShownPopups().size() > before)
      r.out_.Line("a context menu shows: " + PopupEntries(*now.bars, *now.bars->ShownPopups().back()));
  };
  static const auto popupCount = [](R& r) {
    const BuilderWindow v = FindWindow(r.outlook_.Machine());
    return v.bars ? v.bars->ShownPopups().size() : std::size_t{0};
  };
  // The user clicks the expand button (+ or -) of the row at the path.
  static const auto expandRow = [](R& r, const Words& w, bool expand) {
    codejock::ReportControl& grid = GridOf(r.outlook_.Machine(), w[2]);
    const codejock::ReportRowPtr row = RowAt(r.out_, grid, w[3]);
    if (row->Record()->Childs().All().empty()) Fail("the row " + Quoted(w[3]) + " has no expand button");
    r.out_.Line("the user clicks the " + std::string(expand ? "+" : "-") + " of " + Quoted(w[3]) + " in " +
                std::string(GridNamed(w[2]).title));
    Output::Nest nest(r.out_);
    if (row->Expanded() == expand)
      r.out_.Line(std::string("the row is ") + (expand ? "expanded" : "collapsed") + " already: nothing happens");
    else
      row->Expanded(expand);
    after(r);
  };
  static constexpr Verb kVerbs[] = {
      {"open", 2, 3, "builder open [<node name>]",
       [](R& r, const Words& w, const std::string&) {
         const std::string node = w.size() > 2 ? w[2] : "Node";
         r.out_.Line("the user opens the Menu Builder at the entry " + node);
         Output::Nest nest(r.out_);
         r.AddInRequest({"builder-open", node});
       }},
      {"print", 2, 4, "builder print [tree|editor|clipboard [icons]]",
       [](R& r, const Words& w, const std::string& usage) {
         if (w.size() == 2) {
           r.out_.Line("the Menu Builder's tree:");
           r.out_.Lines(r.AddInRequest({"builder-tree"}), "| ");
           return;
         }
         const bool icons = w.size() == 4;
         if (icons && Lower(w[3]) != "icons") Fail("usage: " + usage);
         const GridName& name = GridNamed(w[2]);
         codejock::ReportControl& grid = GridOf(r.outlook_.Machine(), w[2]);
         std::vector<std::string> captions;
         for (const codejock::ReportColumnPtr& column : grid.Columns().All())
           if (column->Visible()) captions.push_back(column->Caption());
         r.out_.Line(std::string(name.title) + " shows " + std::to_string(grid.RowCount()) +
                     " rows (> focused, * selected, +/- collapsed/expanded): " + Join(captions, 0, " | "));
         Output::Nest nest(r.out_);
         if (grid.RowCount() == 0) r.out_.Line("(no rows)");
         for (const codejock::ReportRowPtr& row : grid.Rows())
           r.out_.Line(RowLine(grid, row) + (icons ? IconsLine(grid, row) : std::string()));
         if (const std::string edit = EditLine(grid); !edit.empty()) r.out_.Line(edit);
       }},
      {"focus", 3, 3, "builder focus tree|editor|clipboard",
       [](R& r, const Words& w, const std::string&) {
         Machine& machine = r.outlook_.Machine();
         codejock::ReportControl& grid = GridOf(machine, w[2]);
         // A click into the empty part of the rows area, below the last row.
         RECT client{};
         machine.windows().GetClientRect(grid.hWnd(), client);
         const std::int32_t top = grid.ShowHeader() ? codejock::ReportControl::kHeaderHeight : 0;
         const std::int32_t below = top + (grid.RowCount() - grid.TopRowIndex()) * grid.RowHeight();
         if (below + 2 >= client.bottom) Fail("the grid's rows fill it: the user clicks a row instead (builder click)");
         r.out_.Line("the user clicks into " + std::string(GridNamed(w[2]).title) + " below its rows");
         Output::Nest nest(r.out_);
         ClickAt(machine, grid, {std::max<std::int32_t>(2, client.right / 2), (below + client.bottom) / 2}, {});
         after(r);
       }},
      {"click", 4, 9, "builder click tree|editor|clipboard <path> [<column>] [shift] [ctrl] [right]",
       [](R& r, const Words& w, const std::string& usage) {
         Machine& machine = r.outlook_.Machine();
         codejock::ReportControl& grid = GridOf(machine, w[2]);
         std::size_t keysFrom = 4;
         codejock::ReportColumnPtr column;
         if (w.size() > 4 && IsColumnName(w[4])) {
           column = ColumnOf(grid, w[4]);
           keysFrom = 5;
         }
         const Modifiers m = ReadModifiers(w, keysFrom, usage, false, true);
         const codejock::ReportRowPtr row = RowAt(r.out_, grid, w[3]);
         if (!column) column = FirstColumn(grid);
         const POINT p = CellPoint(grid, row, column);
         HeldKeys keys(machine.windows(), m.shift, m.ctrl);
         r.out_.Line("the user " + std::string(m.right ? "right-clicks" : "clicks") + " the " + column->Caption() +
                     " cell of " + Quoted(w[3]) + m.Described() + " in " + std::string(GridNamed(w[2]).title));
         Output::Nest nest(r.out_);
         const std::size_t popups = popupCount(r);
         ClickAt(machine, grid, p, m);
         popupShown(r, popups);
         after(r);
       }},
      {"header", 4, 6, "builder header tree|editor|clipboard <column> [shift] [right]",
       [](R& r, const Words& w, const std::string& usage) {
         Machine& machine = r.outlook_.Machine();
         codejock::ReportControl& grid = GridOf(machine, w[2]);
         const codejock::ReportColumnPtr column = ColumnOf(grid, w[3]);
         const Modifiers m = ReadModifiers(w, 4, usage, false, true);
         if (!grid.ShowHeader()) Fail("the grid shows no header");
         std::int32_t left = 0;
         for (const codejock::ReportColumnPtr& c : grid.Columns().All()) {
           if (c == column) break;
           if (c->Visible()) left += c->Width();
         }
         HeldKeys keys(machine.windows(), m.shift, false);
         r.out_.Line("the user " + std::string(m.right ? "right-clicks" : "clicks") + " the header " +
                     Quoted(column->Caption()) + m.Described() + " in " + std::string(GridNamed(w[2]).title));
         Output::Nest nest(r.out_);
         const std::size_t popups = popupCount(r);
         ClickAt(machine, grid, {left + column->Width() / 2, codejock::ReportControl::kHeaderHeight / 2}, m);
         popupShown(r, popups);
         after(r);
       }},
      {"expand", 4, 4, "builder expand tree|editor|clipboard <path>",
       [](R& r, const Words& w, const std::string&) { expandRow(r, w, true); }},
      {"collapse", 4, 4, "builder collapse tree|editor|clipboard <path>",
       [](R& r, const Words& w, const std::string&) { expandRow(r, w, false); }},
      {"drag-column", 5, 5, "builder drag-column tree|editor|clipboard <column> <onto-column>",
       [](R& r, const Words& w, const std::string&) {
         codejock::ReportControl& grid = GridOf(r.outlook_.Machine(), w[2]);
         const codejock::ReportColumnPtr column = ColumnOf(grid, w[3]);
         const codejock::ReportColumnPtr onto = ColumnOf(grid, w[4]);
         const std::vector<codejock::ReportColumnPtr>& all = grid.Columns().All();
         const auto from = static_cast<std::int32_t>(std::find(all.begin(), all.end(), column) - all.begin());
         const auto to = static_cast<std::int32_t>(std::find(all.begin(), all.end(), onto) - all.begin());
         r.out_.Line("the user drags the header " + Quoted(column->Caption()) + " onto the place of " +
                     Quoted(onto->Caption()) + " in " + std::string(GridNamed(w[2]).title));
         Output::Nest nest(r.out_);
         grid.UserMoveColumn(from, to);
         std::vector<std::string> captions;
         for (const codejock::ReportColumnPtr& c : grid.Columns().All())
           if (c->Visible()) captions.push_back(c->Caption());
         r.out_.Line("the columns: " + Join(captions, 0, " | "));
         after(r);
       }},
      {"key", 3, 6, "builder key <key> [shift] [ctrl] [alt]",
       [](R& r, const Words& w, const std::string& usage) {
         Machine& machine = r.outlook_.Machine();
         const BuilderWindow v = OpenWindow(machine);
         const int code = KeyCode(w[2]);
         const Modifiers m = ReadModifiers(w, 3, usage, true, false);
         codejock::ReportControl* grid = nullptr;
         const GridName* name = FocusedGrid(machine, &grid);
         HeldKeys keys(machine.windows(), m.shift, m.ctrl);
         r.out_.Line("the user presses " + KeyName(w[2], m) + " in the Menu Builder (" +
                     (name ? "in " + std::string(name->title) : std::string("no grid has the focus")) + ")");
         Output::Nest nest(r.out_);
         const std::size_t popups = popupCount(r);
         if (grid)
           grid->UserKey(code, m.Flags());
         else
           v.bars->UserKeyDown(code, m.Flags());
         popupShown(r, popups);
         after(r);
       }},
      {"type", 3, 3, "builder type <text>",
       [](R& r, const Words& w, const std::string&) {
         Machine& machine = r.outlook_.Machine();
         OpenWindow(machine);
         codejock::ReportControl* grid = nullptr;
         const GridName* name = FocusedGrid(machine, &grid);
         if (!grid) Fail("no grid of the Menu Builder has the keyboard focus (builder focus or click gives it)");
         r.out_.Line("the user types " + Quoted(w[2]) + " in " + std::string(name->title));
         Output::Nest nest(r.out_);
         for (const std::string& c : Characters(w[2])) {
           // An upper-case letter is typed with Shift held.
           HeldKeys keys(machine.windows(), std::isupper(static_cast<unsigned char>(c[0])) != 0, false);
           grid->UserChar(c);
         }
         after(r);
       }},
      {"button", 3, 3, "builder button expand|list",
       [](R& r, const Words& w, const std::string& usage) {
         const std::string which = Lower(w[2]);
         if (which != "expand" && which != "list") Fail("usage: " + usage);
         Machine& machine = r.outlook_.Machine();
         OpenWindow(machine);
         codejock::ReportControl* grid = nullptr;
         for (const GridName& name : kGrids)
           if (codejock::ReportControl* shown = ShownGrid(machine, name); shown && shown->EditedRow()) grid = shown;
         if (!grid) Fail("no cell is being edited (a click on a cell of the focused row edits it)");
         r.out_.Line("the user presses the " + std::string(which == "expand" ? "expand button (...)" : "list button") +
                     " of the cell being edited (" + RowName(*grid, grid->EditedRow()) + ")");
         Output::Nest nest(r.out_);
         const std::int32_t id =
             which == "expand" ? codejock::xtpReportExpandButtonId : codejock::xtpReportComboButtonId;
         if (!grid->UserPressInplaceButton(id)) r.out_.Line("the cell shows no such button");
         after(r);
       }},
      {"choose", 3, 3, "builder choose <entry>",
       [](R& r, const Words& w, const std::string&) {
         Machine& machine = r.outlook_.Machine();
         OpenWindow(machine);
         codejock::ReportControl* grid = nullptr;
         for (const GridName& name : kGrids)
           if (codejock::ReportControl* shown = ShownGrid(machine, name); shown && shown->EditDroppedDown())
             grid = shown;
         if (!grid) Fail("no list is dropped down (builder button list drops it down)");
         r.out_.Line("the user chooses " + Quoted(w[2]) + " in the dropped-down list");
         Output::Nest nest(r.out_);
         if (!grid->UserChooseConstraint(w[2])) r.out_.Line("the list offers no " + Quoted(w[2]));
         after(r);
       }},
      {"drag", 6, 8, "builder drag <grid> <path> <onto-grid> <onto-path>|end [above|below] [ctrl]",
       [](R& r, const Words& w, const std::string& usage) {
         Machine& machine = r.outlook_.Machine();
         codejock::ReportControl& source = GridOf(machine, w[2]);
         codejock::ReportControl& target = GridOf(machine, w[4]);
         bool above = false, ctrl = false;
         for (std::size_t i = 6; i < w.size(); ++i) {
           const std::string word = Lower(w[i]);
           if (word == "above" || word == "below")
             above = word == "above";
           else if (word == "ctrl")
             ctrl = true;
           else
             Fail("\"" + w[i] + "\" is not understood here; usage: " + usage);
         }
         const codejock::ReportRowPtr row = RowAt(r.out_, source, w[3]);
         const bool toEnd = Lower(w[5]) == "end";
         std::int32_t onto = target.RowCount();
         if (!toEnd) onto = RowAt(r.out_, target, w[5])->Index();
         r.out_.Line("the user drags " + Quoted(w[3]) + (row->Selected() ? " with the other selected rows" : "") +
                     " of " + std::string(GridNamed(w[2]).title) + (ctrl ? " with Ctrl held" : "") + " onto " +
                     (toEnd ? "the space below the rows"
                            : "the " + std::string(above ? "upper" : "lower") + " half of " + Quoted(w[5])) +
                     " in " + std::string(GridNamed(w[4]).title));
         Output::Nest nest(r.out_);
         // A press on a row that is not selected selects it alone first.
         if (!row->Selected()) {
           const POINT p = CellPoint(source, row, FirstColumn(source));
           source.UserMouseDown(1, 0, p.x, p.y);
           source.UserMouseUp(1, 0, p.x, p.y);
         }
         HeldKeys keys(machine.windows(), false, ctrl);
         if (source.UserDragRowsOnto(target, onto, above, ctrl ? 2 : 0) == codejock::DROPEFFECT_NONE)
           r.out_.Line("the drop was refused");
         after(r);
       }},
      {"command", 3, 3, "builder command <id>|<caption>|<menu> > <caption>",
       [](R& r, const Words& w, const std::string& usage) {
         const BuilderWindow v = OpenWindow(r.outlook_.Machine());
         long long number = 0;
         std::int32_t id = 0;
         if (ParseNumber(w[2], number)) {
           id = static_cast<std::int32_t>(number);
         } else {
           const std::vector<std::string> path = CaptionPath(w[2], usage);
           if (path.empty()) Fail("usage: " + usage);
           id = FindCommand(*v.bars, path);
           if (!id) Fail("the Menu Builder's menus, toolbars and context menus offer no " + Quoted(w[2]));
         }
         r.out_.Line("the user picks the Menu Builder's command " + w[2]);
         Output::Nest nest(r.out_);
         const codejock::CommandBarActionPtr action = v.bars->Action(id);
         if (!action) {
           r.out_.Line("the Menu Builder has no command " + std::to_string(id) + ": nothing happens");
         } else if (!action->Enabled() || !action->Visible()) {
           r.out_.Line(Quoted(Readable(action->Caption())) + " is greyed out: nothing happens");
         } else {
           r.out_.Line("picked " + Quoted(Readable(action->Caption())));
           const std::size_t popups = popupCount(r);
           v.bars->UserExecute(id);
           popupShown(r, popups);
         }
         after(r);
       }},
      {"save", 2, 2, "builder save",
       [](R& r, const Words&, const std::string&) {
         const BuilderWindow v = OpenWindow(r.outlook_.Machine());
         r.out_.Line("the user clicks the Menu Builder's Save button");
         Output::Nest nest(r.out_);
         if (!v.bars->UserExecute(kSaveCommand)) r.out_.Line("the Save button is greyed out: nothing happens");
         after(r);
       }},
      {"commands", 2, 30, "builder commands [<id> ...]",
       [](R& r, const Words& w, const std::string&) {
         const BuilderWindow v = OpenWindow(r.outlook_.Machine());
         codejock::CommandBars& bars = *v.bars;
         if (w.size() > 2) {
           r.out_.Line("the Menu Builder's commands:");
           Output::Nest nest(r.out_);
           for (std::size_t i = 2; i < w.size(); ++i) {
             long long id = 0;
             if (!ParseNumber(w[i], id)) Fail("a command is named by its id: " + Quoted(w[i]) + " is none");
             r.out_.Line(CommandLine(bars, static_cast<std::int32_t>(id)));
           }
           r.out_.Line(KeysLine(bars));
           return;
         }
         r.out_.Line("the Menu Builder's commands (id, caption: state):");
         Output::Nest nest(r.out_);
         std::vector<std::int32_t> listed;
         for (std::int32_t i = 1; i <= bars.Count(); ++i) {
           const codejock::CommandBar& bar = bars.Bar(i);
           r.out_.Line("bar " + Quoted(bar.Title) + (bar.Visible ? "" : " (hidden)") + ":");
           Output::Nest inBar(r.out_);
           CommandLines(r.out_, bars, bar, listed, 0);
         }
         // The menus on no bar (the context menus), then the other commands.
         std::vector<std::int32_t> rest;
         for (std::int32_t id = 1; id <= kLastCommandId; ++id)
           if (bars.Action(id) && std::find(listed.begin(), listed.end(), id) == listed.end()) rest.push_back(id);
         for (std::int32_t id : rest) {
           if (!bars.HasPopup(id) || std::find(listed.begin(), listed.end(), id) != listed.end()) continue;
           r.out_.Line("menu " + CommandLine(bars, id) + ":");
           Output::Nest inMenu(r.out_);
           CommandLines(r.out_, bars, *bars.PopupBar(id), listed, 1);
           listed.push_back(id);
         }
         std::vector<std::int32_t> others;
         for (std::int32_t id : rest)
           if (std::find(listed.begin(), listed.end(), id) == listed.end()) others.push_back(id);
         if (!others.empty()) {
           r.out_.Line("on no bar or menu:");
           Output::Nest inRest(r.out_);
           for (std::int32_t id : others) r.out_.Line(CommandLine(bars, id));
         }
         r.out_.Line(KeysLine(bars));
       }},
      {"fields", 2, 5, "builder fields [open|drag <field> [<onto-column>]|remove <column>|close]",
       [](R& r, const Words& w, const std::string& usage) {
         Machine& machine = r.outlook_.Machine();
         const BuilderWindow v = OpenWindow(machine);
         const std::string step = w.size() > 2 ? Lower(w[2]) : std::string();
         const auto wants = [&](std::size_t min, std::size_t max) {
           if (w.size() < min || w.size() > max) Fail("usage: " + usage);
         };
         if (step.empty()) {
           r.out_.Line(FieldChooserLine(machine));
           return;
         }
         if (step == "open") {
           wants(3, 3);
           r.out_.Line("the user picks the Menu Builder's command Field Chooser");
           Output::Nest nest(r.out_);
           const codejock::CommandBarActionPtr action = v.bars->Action(kFieldChooserCommand);
           if (!action || !action->Enabled() || !action->Visible())
             r.out_.Line("\"Field Chooser\" is greyed out: nothing happens");
           else
             v.bars->UserExecute(kFieldChooserCommand);
           r.out_.Line(FieldChooserLine(machine));
           after(r);
           return;
         }
         if (step == "close") {
           wants(3, 3);
           r.out_.Line("the user clicks the Field Chooser's close box");
           Output::Nest nest(r.out_);
           const FieldChooserWindow f = FindFieldChooser(machine);
           if (!f.form) {
             r.out_.Line("the Field Chooser is not on the screen: nothing happens");
             return;
           }
           f.form->UserClose();
           r.out_.Line(FieldChooserLine(machine));
           after(r);
           return;
         }
         if (step != "drag" && step != "remove") Fail("usage: " + usage);
         const FieldChooserWindow f = FindFieldChooser(machine);
         if (!f.form) Fail("the Field Chooser is not on the screen (builder fields open shows it)");
         codejock::ReportControl* grid = f.list->Grid();
         const GridName* served = ServedGrid(machine, *f.list);
         if (!grid || !served) Fail("the Field Chooser serves no grid on the screen");
         const std::vector<codejock::ReportColumnPtr>& all = grid->Columns().All();
         if (step == "remove") {
           wants(4, 4);
           const codejock::ReportColumnPtr column = ColumnOf(*grid, w[3]);
           r.out_.Line("the user drags the header " + Quoted(column->Caption()) + " of " + std::string(served->title) +
                       " into the Field Chooser");
           Output::Nest nest(r.out_);
           grid->UserRemoveColumn(static_cast<std::int32_t>(std::find(all.begin(), all.end(), column) - all.begin()));
           r.out_.Line(ColumnsLine(*grid));
           r.out_.Line(FieldChooserLine(machine));
           after(r);
           return;
         }
         wants(4, 5);
         std::string field;
         for (const std::string& caption : f.list->FieldCaptions())
           if (Lower(caption) == Lower(w[3])) field = caption;
         if (field.empty()) Fail("the Field Chooser lists no field " + Quoted(w[3]));
         auto position = static_cast<std::int32_t>(all.size()) - 1;
         std::string place = "after the last column";
         if (w.size() == 5) {
           const codejock::ReportColumnPtr onto = ColumnOf(*grid, w[4]);
           position = static_cast<std::int32_t>(std::find(all.begin(), all.end(), onto) - all.begin());
           place = "onto the place of " + Quoted(onto->Caption());
         }
         r.out_.Line("the user drags the field " + Quoted(field) + " from the Field Chooser into the header of " +
                     std::string(served->title) + ", " + place);
         Output::Nest nest(r.out_);
         if (!f.list->UserDragFieldToHeader(field, position)) r.out_.Line("the drop was refused");
         r.out_.Line(ColumnsLine(*grid));
         r.out_.Line(FieldChooserLine(machine));
         after(r);
       }},
      {"close", 2, 2, "builder close",
       [](R& r, const Words&, const std::string&) {
         r.out_.Line("the user clicks the Menu Builder's close box");
         Output::Nest nest(r.out_);
         const BuilderWindow v = FindWindow(r.outlook_.Machine());
         if (!v.form) {
           r.out_.Line("the Menu Builder is not open: nothing happens");
           return;
         }
         v.form->UserClose();
         r.out_.Line(FindWindow(r.outlook_.Machine()).form ? "the Menu Builder stays open"
                                                           : "the Menu Builder is closed");
       }},
  };
  const std::string name = w.size() > 1 ? Lower(w[1]) : std::string();
  for (const Verb& verb : kVerbs) {
    if (verb.name != name) continue;
    const std::string usage(verb.usage);
    Want(w, verb.min, verb.max, usage);
    verb.run(*this, w, usage);
    return;
  }
  std::string verbs;
  for (const Verb& verb : kVerbs) verbs += (verbs.empty() ? "" : "|") + std::string(verb.name);
  Fail("usage: builder " + verbs + " ...");
}

}  // namespace qy::host
