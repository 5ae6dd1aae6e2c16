// The print commands: the state of Outlook, the machine and the add-in,
// laid out for a person to read.
#include <algorithm>
#include <cstdio>
#include <sstream>

#include "host/Installation.h"
#include "host/OutlookHost.h"
#include "host/Output.h"
#include "host/Script.h"
#include "host/ScriptSupport.h"
#include "platform/Ansi.h"
#include "platform/Machine.h"
#include "platform/Registry.h"
#include "platform/forms/Form.h"
#include "platform/forms/User.h"
#include "platform/office/Ribbon.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/Inspector.h"
#include "platform/outlook/Item.h"
#include "platform/outlook/NameSpace.h"
#include "platform/win/Types.h"
#include "platform/win/Windows.h"

namespace qy::host {
namespace fs = std::filesystem;
using namespace qy::platform;

namespace {

std::string DockName(std::int32_t dock) {
  switch (dock) {
    case office::msoCTPDockPositionLeft:
      return "docked left";
    case office::msoCTPDockPositionTop:
      return "docked at the top";
    case office::msoCTPDockPositionRight:
      return "docked right";
    case office::msoCTPDockPositionBottom:
      return "docked at the bottom";
    default:
      return "floating";
  }
}

std::string BarPositionName(std::int32_t position) {
  switch (position) {
    case office::msoBarLeft:
      return "left";
    case office::msoBarTop:
      return "top";
    case office::msoBarRight:
      return "right";
    case office::msoBarBottom:
      return "bottom";
    case office::msoBarFloating:
      return "floating";
    case office::msoBarPopup:
      return "shortcut menu";
    case office::msoBarMenuBar:
      return "menu bar";
    default:
      return std::to_string(position);
  }
}

// A registry key path with its root: HKCU\..., HKEY_LOCAL_MACHINE\..., ...
bool ParseKeyPath(const std::string& text, HKEY& root, std::string& rest, std::string& shortRoot) {
  const std::size_t slash = text.find('\\');
  const std::string head = Lower(text.substr(0, slash));
  rest = slash == std::string::npos ? std::string() : text.substr(slash + 1);
  while (!rest.empty() && rest.back() == '\\') rest.pop_back();
  if (head == "hkcu" || head == "hkey_current_user") {
    root = HKEY_CURRENT_USER;
    shortRoot = "HKCU";
  } else if (head == "hklm" || head == "hkey_local_machine") {
    root = HKEY_LOCAL_MACHINE;
    shortRoot = "HKLM";
  } else if (head == "hkcr" || head == "hkey_classes_root") {
    root = HKEY_CLASSES_ROOT;
    shortRoot = "HKCR";
  } else {
    return false;
  }
  return true;
}

std::string RegValueText(std::uint32_t type, const std::vector<std::uint8_t>& data) {
  const auto text = [&] {
    std::string s(data.begin(), data.end());
    while (!s.empty() && s.back() == '\0') s.pop_back();
    return ansi::ToUtf8(s);
  };
  switch (type) {
    case REG_SZ:
      return Quoted(text());
    case REG_EXPAND_SZ:
      return "expand:" + Quoted(text());
    case REG_DWORD:
      if (data.size() == 4) {
        const std::uint32_t v = data[0] | data[1] << 8 | data[2] << 16 | static_cast<std::uint32_t>(data[3]) << 24;
        return "dword:" + std::to_string(v);
      }
      break;
    case REG_QWORD:
      if (data.size() == 8) {
        std::uint64_t v = 0;
        for (int i = 7; i >= 0; --i) v = v << 8 | data[static_cast<std::size_t>(i)];
        return "qword:" + std::to_string(v);
      }
      break;
    case REG_MULTI_SZ: {
      std::string all;
      std::string current;
      for (std::uint8_t b : data) {
        if (b == 0) {
          if (!current.empty()) all += (all.empty() ? "" : ",") + Quoted(ansi::ToUtf8(current));
          current.clear();
        } else {
          current += static_cast<char>(b);
        }
      }
      return "multi:" + all;
    }
    default:
      break;
  }
  std::string hex = "hex(" + std::to_string(type) + "):";
  char buf[4];
  for (std::size_t i = 0; i < data.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%02x", data[i]);
    hex += (i ? "," : "") + std::string(buf);
  }
  return hex;
}

void DumpKey(Output& out, Registry& reg, HKEY root, const std::string& path, const std::string& shown) {
  HKEY key = 0;
  if (reg.RegOpenKeyEx(root, ansi::FromUtf8(path), KEY_READ, &key) != ERROR_SUCCESS) return;
  out.Line("[" + shown + "]");
  {
    Output::Nest nest(out);
    char name[16384];
    for (std::uint32_t i = 0;; ++i) {
      std::uint32_t cchName = sizeof name, type = 0, size = 0;
      long rc = reg.RegEnumValue(key, i, name, &cchName, &type, nullptr, &size);
      if (rc != ERROR_SUCCESS) break;
      std::vector<std::uint8_t> data(size);
      cchName = sizeof name;
      rc = reg.RegEnumValue(key, i, name, &cchName, &type, data.data(), &size);
      if (rc != ERROR_SUCCESS) break;
      data.resize(size);
      const std::string valueName = ansi::ToUtf8(name);
      out.Line((valueName.empty() ? std::string("@") : valueName) + " = " + RegValueText(type, data));
    }
  }
  std::vector<std::string> children;
  char child[512];
  for (std::uint32_t i = 0; reg.RegEnumKey(key, i, child, sizeof child) == ERROR_SUCCESS; ++i)
    children.push_back(ansi::ToUtf8(child));
  reg.RegCloseKey(key);
  for (const std::string& c : children) DumpKey(out, reg, root, path.empty() ? c : path + "\\" + c, shown + "\\" + c);
}

}  // namespace

// --- print ---------------------------------------------------------------------------------------

void ScriptRunner::PrintWindows() {
  auto app = outlook_.App();
  const auto active = app->ActiveWindow();
  const auto explorers = app->OpenExplorers();
  const auto inspectors = app->OpenInspectors();
  if (explorers.empty() && inspectors.empty()) out_.Line("no window is open");
  for (const auto& e : explorers) {
    auto view = e->ShownView();
    out_.Line(Describe(e) + ": " + e->ShownFolder()->HostPath() +
              (view ? ", view " + Quoted(view->HostName()) : std::string()) + (active.Get() == e ? ", active" : ""));
  }
  for (const auto& i : inspectors) {
    outlook::ItemPtr item;
    try {
      item = i->CurrentItem();
    } catch (const std::exception&) {
    }
    out_.Line(Describe(i) + ": " + (item ? ItemLine(item) : std::string("no item")) +
              (active.Get() == i ? ", active" : ""));
  }
  // The add-in's windows of their own on the screen (not the forms docked
  // into Outlook's), as the user sees them.
  platform::Windows& win = outlook_.Machine().windows();
  const platform::HWND foreground = win.GetForegroundWindow();
  for (const auto& form : forms::LoadedForms(outlook_.Machine())) {
    if (!form->Visible() || !form->hWnd() ||
        (static_cast<std::uint32_t>(win.GetWindowLong(form->hWnd(), platform::GWL_STYLE)) & platform::WS_CHILD))
      continue;
    const forms::WindowInfo info = form->DescribeWindow();
    std::istringstream lines(info.Describe());
    std::string line;
    std::getline(lines, line);
    out_.Line(line + (info.hwnd != 0 && info.hwnd == foreground ? ", in the foreground" : ""));
    Output::Nest nest(out_);
    while (std::getline(lines, line))
      if (!line.empty()) out_.Line(line.substr(line.rfind("  ", 0) == 0 ? 2 : 0));
  }
}

void ScriptRunner::PrintItems(const std::vector<std::string>& w) {
  Want(w, 2, 3, "print items [<folder>]");
  auto folder = w.size() > 2 ? FindFolder(w[2]) : ActiveExplorer()->ShownFolder();
  // A search folder holds the items its definition finds, not items of its own.
  const std::vector<outlook::ItemPtr> items = folder->ListedItems();
  out_.Line(folder->HostPath() + ": " + std::to_string(items.size()) + " item(s)" +
            (folder->searchDefinition ? " (a search folder)" : ""));
  Output::Nest nest(out_);
  for (const auto& item : items) out_.Line(ItemLine(item));
  if (!folder->Children().empty()) {
    std::vector<std::string> names;
    for (const auto& c : folder->Children()) names.push_back(c->HostName());
    out_.Line("subfolders: " + Join(names, 0, ", "));
  }
}

void ScriptRunner::PrintView() {
  auto explorer = ActiveExplorer();
  auto view = explorer->ShownView();
  if (!view) Fail("the folder shown has no view");
  out_.Line("the view " + Quoted(view->HostName()) + " of " + explorer->ShownFolder()->HostPath() + " in " +
            Describe(explorer) + (view->Standard() ? " (a standard view)" : "") + ":");
  out_.Lines(view->HostXML(), "| ");
}

void ScriptRunner::PrintList() {
  auto explorer = ActiveExplorer();
  auto view = explorer->ShownView();
  const auto search = explorer->HostActiveSearch();
  const auto items = explorer->HostListedItems();
  out_.Line(Describe(explorer) + " lists " + std::to_string(items.size()) + " item(s) of " +
            explorer->ShownFolder()->HostPath() + (view ? ", view " + Quoted(view->HostName()) : std::string()) +
            (search.query.empty() ? std::string() : ", search " + Quoted(search.query)) + ":");
  Output::Nest nest(out_);
  for (const auto& item : items) out_.Line(ItemLine(item));
}

void ScriptRunner::PrintCategories() {
  if (outlook_.Version() < 12) Fail(ProductName(outlook_.Version()) + " keeps no master category list of its own");
  auto categories = outlook_.App()->Ns()->MasterCategories();
  out_.Line("the master category list: " + std::to_string(categories->All().size()) + " categories");
  Output::Nest nest(out_);
  for (const auto& c : categories->All())
    if (!c->IsRemoved()) out_.Line(Quoted(c->HostName()) + " colour " + std::to_string(c->HostColor()));
}

void ScriptRunner::PrintCommandBars() {
  auto window = ActiveWindow();
  auto bars = BarsOf(window);
  if (!bars) Fail("the active window has no command bars");
  out_.Line("the command bars of " + Describe(window) + ":");
  Output::Nest nest(out_);
  for (const auto& bar : bars->Bars()) {
    if (bar->Deleted()) continue;
    std::size_t builtInControls = 0;
    for (const auto& c : bar->Items())
      if (!c->Deleted() && c->BuiltIn()) ++builtInControls;
    out_.Line(Quoted(bar->Name()) + (bar->BuiltIn() ? " built-in" : " added") + ", " +
              BarPositionName(bar->Position()) + (bar->Visible() ? ", visible" : ", hidden") +
              (bar->Enabled() ? "" : ", disabled") +
              (builtInControls ? ", " + std::to_string(builtInControls) + " built-in control(s)" : std::string()));
    Output::Nest inner(out_);
    PrintControls(out_, bar->Items(), bar->BuiltIn());
  }
}

void ScriptRunner::PrintRibbon(const std::vector<std::string>& w) {
  Want(w, 2, 3, "print ribbon [<control id>]");
  if (outlook_.Version() < 12) Fail(ProductName(outlook_.Version()) + " has no ribbon");
  if (w.size() > 2) {
    PrintRibbonControl(w[2]);
    return;
  }
  auto window = ActiveWindow();
  bool any = false;
  for (const auto& a : outlook_.AddIns()) {
    auto it = a->ribbons.find(window.Get().get());
    if (it == a->ribbons.end() || !it->second.ribbon) continue;
    any = true;
    auto ribbon = it->second.ribbon;
    out_.Line("the ribbon " + ribbon->RibbonId() + " of " + Describe(window) + " with the controls of " +
              a->registration.progId + ":");
    Output::Nest nest(out_);
    if (ribbon->Controls().empty()) out_.Line("(the add-in's customUI has no controls for this ribbon)");
    for (const auto& c : ribbon->Controls()) {
      const std::string id = !c.id.empty() ? c.id : !c.idMso.empty() ? c.idMso : c.idQ;
      std::string line = std::string(static_cast<std::size_t>(std::max(0, c.depth)) * 2, ' ') + c.type + " " + id;
      if (!c.id.empty()) {
        const std::string label = ribbon->Label(c.id);
        if (!label.empty()) line += " " + Quoted(label);
        if (!ribbon->Visible(c.id)) line += " hidden";
        if (!ribbon->Enabled(c.id)) line += " disabled";
        if ((c.type == "toggleButton" || c.type == "checkBox") && ribbon->Pressed(c.id)) line += " pressed";
      }
      out_.Line(line);
    }
  }
  if (!any) out_.Line(Describe(window) + " shows no ribbon controls of an add-in");
}

void ScriptRunner::PrintPanes() {
  bool any = false;
  for (const auto& a : outlook_.AddIns()) {
    if (!a->panes) continue;
    for (const auto& pane : a->panes->Panes()) {
      if (pane->Deleted()) continue;
      any = true;
      out_.Line(Quoted(pane->Title()) + " of " + a->registration.progId + " in " + Describe(pane->Window()) + ": " +
                (pane->Visible() ? "shown, " : "hidden, ") + DockName(pane->DockPosition()) + ", " +
                std::to_string(pane->Width()) + " x " + std::to_string(pane->Height()) + ", control " +
                pane->ContentControl()->ProgId());
    }
  }
  if (!any) out_.Line("no add-in has a task pane");
}

void ScriptRunner::PrintRegistry(const std::vector<std::string>& w) {
  if (w.size() < 3) Fail("usage: print registry <key> (HKCU\\..., HKLM\\..., HKCR\\...)");
  const std::string path = Join(w, 2);
  HKEY root = 0;
  std::string rest, shortRoot;
  if (!ParseKeyPath(path, root, rest, shortRoot)) Fail("a key path starts with HKCU, HKLM or HKCR: " + path);
  Registry& reg = outlook_.Machine().registry();
  if (!KeyExists(reg, root, rest)) {
    out_.Line(shortRoot + (rest.empty() ? "" : "\\" + rest) + ": no such key");
    return;
  }
  DumpKey(out_, reg, root, rest, shortRoot + (rest.empty() ? "" : "\\" + rest));
}

void ScriptRunner::PrintFiles() {
  const fs::path& folder = outlook_.AddInFolder();
  std::vector<std::pair<std::string, std::uintmax_t>> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) files.emplace_back(fs::relative(it->path(), folder, ec).string(), it->file_size(ec));
  std::sort(files.begin(), files.end());
  out_.Line("the add-in folder " + folder.string() + ":");
  Output::Nest nest(out_);
  for (const auto& [name, size] : files) out_.Line(name + " (" + std::to_string(size) + " bytes)");
}

void ScriptRunner::PrintFile(const std::vector<std::string>& w) {
  if (w.size() < 3) Fail("usage: print file <path below the add-in folder>");
  const fs::path relative = fs::path(Join(w, 2)).lexically_normal();
  if (relative.is_absolute() || relative.empty() || *relative.begin() == "..")
    Fail("the path must lie below the add-in folder: " + Join(w, 2));
  const fs::path file = outlook_.AddInFolder() / relative;
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) Fail("no file " + relative.string() + " in the add-in folder");
  out_.Line(relative.string() + ":");
  out_.Lines(FileText(file), "| ");
}

void ScriptRunner::PrintLog(const std::string& name, const std::string& missing) {
  const fs::path file = outlook_.AddInFolder() / name;
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    out_.Line("(" + missing + ")");
    return;
  }
  const std::string text = FileText(file);
  if (text.empty()) {
    out_.Line("(" + name + " is empty)");
    return;
  }
  out_.Line(name + ":");
  out_.Lines(text, "| ");
}

void ScriptRunner::PrintCalls(bool callbacks) {
  LoadedAddIn& addIn = AddInFor({}, 1);
  out_.Line(std::string(callbacks ? "the ribbon callbacks Office called on " : "what Office told ") +
            addIn.registration.progId + ":");
  Output::Nest nest(out_);
  // Entries keep their numbers from the start of the run.
  const auto print = [&](const auto& calls, std::size_t dropped) {
    if (dropped > 0) out_.Line("(the first " + std::to_string(dropped) + " are no longer kept)");
    std::size_t n = dropped;
    for (const OfficeCall& call : calls) out_.Line(std::to_string(++n) + ". " + call.text);
    if (n == 0) out_.Line("(nothing)");
  };
  if (callbacks) {
    print(addIn.log->Callbacks().Entries(), addIn.log->Callbacks().Dropped());
  } else {
    print(addIn.log->Calls(), 0);
  }
}

void ScriptRunner::PrintMessages() {
  const auto& shown = outlook_.Machine().ui().Shown();
  if (shown.empty()) out_.Line("(no message box was shown)");
  std::size_t n = 0;
  for (const auto& box : shown) {
    out_.Line(std::to_string(++n) + ". " + Quoted(box.caption) + ":");
    Output::Nest nest(out_);
    out_.Lines(box.text, "| ");
  }
}

void ScriptRunner::PrintTime() {
  out_.Line("it is " + Now() + " on the machine's clock");
}

}  // namespace qy::host
