// The looks of the add-in's themed windows and Office's colour scheme: the
// user picking Office's scheme in another Office program and coming back
// to Outlook, and a window's looks as its controls keep them (the command
// bars, the docking panes, the grids and the scroll bars of the Category
// Editor, the Menu Builder with its panes, or the Category Actions window),
// with the style file each control library holds.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "host/OutlookHost.h"
#include "host/Output.h"
#include "host/Script.h"
#include "host/ScriptSupport.h"
#include "platform/Machine.h"
#include "platform/Registry.h"
#include "platform/codejock/CommandBars.h"
#include "platform/codejock/DockingPane.h"
#include "platform/codejock/ReportControl.h"
#include "platform/codejock/Themes.h"
#include "platform/forms/Form.h"
#include "platform/office/OfficeDialogs.h"
#include "platform/outlook/Session.h"
#include "platform/win/Windows.h"

namespace qy::host {
using namespace qy::platform;

namespace {

using Words = std::vector<std::string>;

// The names of the controls' looks, by their numbers.
constexpr std::string_view kBarsThemes[] = {"Office 2000", "Office XP",   "Office 2003",          "Windows XP",
                                            "Whidbey",     "Office 2007", "Office 2010 and later"};
constexpr std::string_view kColumnStyles[] = {"Shaded", "Flat", "Explorer", "Office 2003", "Office 2007 and later"};
constexpr std::string_view kDockThemes[] = {
    "Windows Default",  "Office 2000", "Office 2003",       "Windows XP",           "Grippered", "Visio", "Whidbey",
    "ShortcutBar 2003", "Explorer",    "VisualStudio 2005", "Office 2007 and later"};
constexpr std::string_view kScrollLooks[] = {"Standard",  "Flat",        "Ultra Flat",           "Office 2000",
                                             "Office XP", "Office 2003", "Office 2007 and later"};

template <std::size_t N>
std::string Named(std::int32_t value, const std::string_view (&names)[N]) {
  std::string text = std::to_string(value);
  if (value >= 0 && static_cast<std::size_t>(value) < N) text += " (" + std::string(names[value]) + ")";
  return text;
}

std::string YesNo(bool value) {
  return value ? "yes" : "no";
}

std::string FontText(const std::string& name, double size) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", size);
  return "\"" + name + "\" " + buffer + " pt";
}

std::string FontText(const forms::Font& font) {
  return FontText(font.Name, font.Size);
}

// A colour as red + 256 green + 65536 blue (#RRGGBB), or a system colour.
std::string ColorText(std::uint32_t color) {
  char buffer[32];
  if ((color & 0x80000000u) != 0) {
    std::snprintf(buffer, sizeof buffer, "system colour %u", color & 0xFFu);
  } else {
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", color & 0xFFu, (color >> 8) & 0xFFu, (color >> 16) & 0xFFu);
  }
  return buffer;
}

// A library's style file by its name, or its built-in look.
std::string StyleFile(const codejock::GlobalSettings& settings) {
  const std::string& path = settings.ResourceImage();
  if (path.empty()) return "built-in";
  return std::filesystem::path(path).filename().string();
}

void PrintBars(Output& out, codejock::CommandBars& bars) {
  out.Line("command bars: visual theme " + Named(bars.VisualTheme(), kBarsThemes) + ", tooltips style " +
           std::to_string(bars.ToolTipContext().Style) + ", Office 2007 frame " + YesNo(bars.Office2007Frame()) +
           ", flat toolbars " + YesNo(bars.PaintManager().FlatToolBar) + ", expand buttons always " +
           YesNo(bars.Options().ShowExpandButtonAlways));
  Output::Nest nest(out);
  out.Line("fonts: bars " + FontText(bars.Options().Font) + ", status bar " + FontText(bars.GetStatusBar().Font()) +
           ", tooltips " + FontText(bars.ToolTipContext().Font) + "; status bar size gripper " +
           YesNo(bars.GetStatusBar().ShowSizeGripper()));
  for (std::int32_t i = 2; i <= bars.Count(); ++i) {
    const codejock::CommandBar& bar = bars.Bar(i);
    out.Line("bar " + std::to_string(i) + " \"" + bar.Title + "\": gripper " + YesNo(bar.ShowGripper) + ", docking " +
             std::to_string(bar.EnableDocking));
  }
}

void PrintDock(Output& out, codejock::DockingPane& dock, std::size_t number) {
  const codejock::DockingPane::Painter& caption = dock.PaintManager();
  const codejock::DockingPane::PanelPainter& panels = dock.PanelPaintManager();
  out.Line("docking panes " + std::to_string(number) + ": visual theme " + Named(dock.VisualTheme(), kDockThemes));
  Output::Nest nest(out);
  out.Line("captions: " + FontText(caption.CaptionFontName, caption.CaptionFontSize) + " weight " +
           std::to_string(caption.CaptionFontWeight) + ", text style " + std::to_string(caption.CaptionTextStyle) +
           ", highlight active caption " + YesNo(caption.HighlightActiveCaption));
  out.Line("panels: " + FontText(panels.Font) + ", icons " + (panels.ShowIcons ? "shown " : "hidden ") +
           std::to_string(panels.IconWidth) + "x" + std::to_string(panels.IconHeight));
}

void PrintGrid(Output& out, codejock::ReportControl& grid) {
  const codejock::ReportPaintManager& paint = grid.PaintManager();
  out.Line("grid " + grid.Name() + ": column style " + Named(paint.ColumnStyle, kColumnStyles) + ", tooltips style " +
           std::to_string(grid.ToolTipContext().Style));
  Output::Nest nest(out);
  out.Line("colours: selected rows " + ColorText(paint.SelectedRowBackColor) + ", highlight " +
           ColorText(paint.HighlightBackColor) + " text " + ColorText(paint.HighlightForeColor));
  out.Line("fonts: text " + FontText(paint.TextFont) + ", headers " + FontText(paint.CaptionFont) + ", tooltips " +
           FontText(grid.ToolTipContext().FontName, grid.ToolTipContext().FontSize));
  std::vector<std::string> captions;
  for (const codejock::ReportColumnPtr& column : grid.Columns().All())
    if (column->Visible()) captions.push_back("\"" + column->Caption() + "\"");
  out.Line("headers: " + (captions.empty() ? std::string("none shown") : Join(captions, 0, ", ")));
}

void PrintScrollBar(Output& out, codejock::ScrollBar& bar) {
  out.Line("scroll bar " + bar.Name() + ": " +
           (bar.UseVisualStyle() ? std::string("Windows' visual style") : Named(bar.Appearance(), kScrollLooks)) +
           ", width " + std::to_string(static_cast<long long>(bar.Width())) + " twips");
}

// Every themed part of a form the user sees: its command bars, the docking
// hosts in use (attached to a window or holding panes), and the grids and scroll bars on the screen,
// in the order of its controls.
void PrintForm(Output& out, Windows& windows, forms::Form& form, const std::string& title) {
  out.Line(title + " (window font \"" + form.Font().Name + "\")");
  Output::Nest nest(out);
  if (codejock::CommandBars* bars = codejock::CommandBars::OfForm(form)) PrintBars(out, *bars);
  std::size_t number = 0;
  for (codejock::DockingPane* dock : codejock::DockingPane::OfForm(form))
    if (dock->AttachedWindow() || dock->PaneCount() > 0) PrintDock(out, *dock, ++number);
  const auto shown = [&](const forms::Control* control) {
    return control->hWnd() && windows.IsWindowVisible(control->hWnd());
  };
  for (forms::Control* control : form.Controls())
    if (auto* grid = dynamic_cast<codejock::ReportControl*>(control); grid && shown(control)) PrintGrid(out, *grid);
  for (forms::Control* control : form.Controls())
    if (auto* bar = dynamic_cast<codejock::ScrollBar*>(control); bar && shown(control)) PrintScrollBar(out, *bar);
}

forms::Form* ShownForm(Machine& machine, std::string_view name, std::string_view caption) {
  for (const std::shared_ptr<forms::Form>& form : forms::LoadedForms(machine)) {
    if (!form->hWnd() || !machine.windows().IsWindowVisible(form->hWnd())) continue;
    if ((!name.empty() && form->Name() == name) || (!caption.empty() && form->Caption() == caption)) return form.get();
  }
  return nullptr;
}

// The colour schemes Office offers on a version, with the values it keeps.
std::vector<office::OfficeTheme> SchemesOf(std::int32_t version) {
  if (version == 12) return {{1, "Blue"}, {2, "Silver"}, {3, "Black"}};
  return office::OfficeThemes(version);
}

}  // namespace

void ScriptRunner::ThemeCommand(const Words& w) {
  Want(w, 3, 3, "print theme editor|builder|actions");
  Machine& machine = outlook_.Machine();
  const std::string which = Lower(w[2]);
  std::vector<std::pair<forms::Form*, std::string>> forms;
  if (which == "editor") {
    const std::string answer = AddInRequest({"editor-state"});
    if (answer == "not shown") Fail("the active main window shows no Category Editor (editor open shows it)");
    long long number = 0;
    for (std::size_t at = 0; at < answer.size();) {
      std::size_t end = answer.find('\n', at);
      if (end == std::string::npos) end = answer.size();
      const std::string line = answer.substr(at, end - at);
      if (line.rfind("grid ", 0) == 0) ParseNumber(line.substr(5), number);
      at = end + 1;
    }
    forms::Form* form = number ? forms::FormOfWindow(machine, static_cast<HWND>(number)) : nullptr;
    if (!form) Fail("the add-in names no Category Editor window that is on the screen");
    forms.emplace_back(form, "the Category Editor");
  } else if (which == "builder") {
    forms::Form* form = ShownForm(machine, "frmReport", "");
    if (!form) Fail("the Menu Builder is not on the screen (builder open shows it)");
    forms.emplace_back(form, "the Menu Builder");
    if (forms::Form* pane = ShownForm(machine, "frmEditor", "")) forms.emplace_back(pane, "its Editor pane");
    if (forms::Form* pane = ShownForm(machine, "frmClipboard", "")) forms.emplace_back(pane, "its Clipboard pane");
  } else if (which == "actions") {
    forms::Form* form = ShownForm(machine, "", "Category Actions");
    if (!form) Fail("the Category Actions window is not on the screen (actions open shows it)");
    forms.emplace_back(form, "the Category Actions window");
  } else {
    Fail("usage: print theme editor|builder|actions");
  }
  out_.Line("style files: command bars " + StyleFile(codejock::CommandBarsGlobalSettings()) + ", grids " +
            StyleFile(codejock::ReportGlobalSettings()) + ", docking panes " +
            StyleFile(codejock::DockingPaneGlobalSettings()) + ", suite controls " +
            StyleFile(codejock::SuiteControlsGlobalSettings()));
  for (const auto& [form, title] : forms) PrintForm(out_, machine.windows(), *form, title);
}

void ScriptRunner::OfficeThemeCommand(const Words& w) {
  Want(w, 3, 10, "office theme <name>|<n>");
  const std::int32_t version = outlook_.Version();
  const std::vector<office::OfficeTheme> schemes = SchemesOf(version);
  if (schemes.empty()) {
    // Office 2003's programs offer no colour scheme: there is nothing to pick.
    out_.Line("Office 2003 has no colour scheme: Outlook's windows keep their looks");
    return;
  }
  const std::string wanted = Join(w, 2);
  const office::OfficeTheme* scheme = nullptr;
  std::vector<std::string> names;
  long long number = 0;
  const bool byNumber = ParseNumber(wanted, number);
  for (std::size_t i = 0; i < schemes.size(); ++i) {
    names.emplace_back(schemes[i].name);
    if (byNumber ? number == static_cast<long long>(i + 1) : Lower(schemes[i].name) == Lower(wanted))
      scheme = &schemes[i];
  }
  if (!scheme) Fail("Office " + std::to_string(version) + " offers the colour schemes " + Join(names, 0, ", "));
  Machine& machine = outlook_.Machine();
  const outlook::ExplorerPtr explorer = ActiveExplorer();
  // The user switches to the other program (its button on the taskbar)...
  Windows& windows = machine.windows();
  if (const HWND taskbar = windows.FindWindow("Shell_TrayWnd", nullptr)) windows.SetForegroundWindow(taskbar);
  // ... picks the scheme in its options, which Office keeps for all its
  // programs ...
  Registry& registry = machine.registry();
  HKEY key = 0;
  const std::string path = "Software\\Microsoft\\Office\\" + std::to_string(version) + ".0\\Common";
  if (registry.RegCreateKeyEx(HKEY_CURRENT_USER, path, KEY_SET_VALUE, &key, nullptr) != ERROR_SUCCESS)
    Fail("the registry key " + path + " cannot be written");
  const std::uint32_t code = scheme->code;
  const long status = registry.RegSetValueEx(key, version < 15 ? "Theme" : "UI Theme", REG_DWORD,
                                             reinterpret_cast<const std::uint8_t*>(&code), sizeof code);
  registry.RegCloseKey(key);
  if (status != ERROR_SUCCESS) Fail("the colour scheme cannot be stored");
  out_.Line("Office's colour scheme is " + std::string(scheme->name));
  // ... and clicks back into Outlook's main window.
  outlook_.Session().Activate(explorer);
  out_.Line(Describe(explorer) + " is active again");
}

}  // namespace qy::host
