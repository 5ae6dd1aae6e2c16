#include "builder/frmReport.h"

#include <array>

#include "addin/frmClipboard.h"
#include "builder/mReport.h"
#include "categories/mCategories.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/mSettings.h"
#include "core/mSharedWindows.h"
#include "editor/mEventsDrop.h"
#include "editor/mEventsEdit.h"
#include "platform/Machine.h"
#include "platform/win/Windows.h"

namespace qy {
namespace {

struct ReportFormState {
  forms::Instance<frmReport> form{[] { return forms::New<frmReport>(P().machine()); }};
};

ReportFormState& State() {
  return P().State<ReportFormState>();
}

struct CommandDesign {
  std::int32_t id;
  const char* caption;
  const char* category;
};

constexpr std::array<CommandDesign, 13> kCommands = {{
    {ID_FILE_SAVE, "&Save", "File"},
    {ID_VIEW_CLIPBOARD, "Show &Clipboard", "View"},
    {ID_CLIPBOARD_PASTE_AS_CHILD, "&Paste as Child", "Clipboard"},
    {ID_CLIPBOARD_INSERT_BEFORE, "Insert &Before", "Clipboard"},
    {ID_CLIPBOARD_INCLUDE_CHILDREN, "Include Children when Pasting", "Clipboard"},
    {ID_CLIPBOARD_EMPTY, "Empty Clipboard", "Clipboard"},
    {ID_TOOLS_TO_MASTER_CATEGORIES, "Copy to Outlook Categories", "Tools"},
    {ID_TOOLS_FROM_MASTER_CATEGORIES, "Copy from Outlook Categories", "Tools"},
    {ID_TOOLS_ERASE_MASTER_CATEGORIES, "Erase Outlook Categories List", "Tools"},
    {ID_TOOLS_WARNING_MESSAGES, "Warning Messages", "Tools"},
    {ID_TOOLS_WARN_COPY_TO, "Warn Before Copy To", "Tools"},
    {ID_TOOLS_WARN_COPY_FROM, "Warn Before Copy From", "Tools"},
    {ID_TOOLS_WARN_ERASE, "Warn Before Erase", "Tools"},
}};

// The warning switches and the settings that keep them.
struct WarningSetting {
  std::int32_t id;
  const char* key;
};
constexpr std::array<WarningSetting, 3> kWarnings = {{
    {ID_TOOLS_WARN_COPY_TO, "WarnBeforeCopyTo"},
    {ID_TOOLS_WARN_COPY_FROM, "WarnBeforeCopyFrom"},
    {ID_TOOLS_WARN_ERASE, "WarnBeforeErase"},
}};

constexpr const char* kSection = "Menu Builder";

}  // namespace

frmReport& frmReport::Instance() {
  return *State().form.Get();
}

bool frmReport::Exists() {
  return State().form.Exists();
}

frmReport::frmReport(platform::Machine& machine) : Form(machine, "frmReport") {
  CommandBars.Execute = [this](std::int32_t lId) { CommandBars_Execute(lId); };
  mEvents::WireMenuGrid(Report, "frmReport.Report");
  mEvents::WireMenuGridDrop(Report, "frmReport.Report");
  ShowTimer.TimerEvent = [this] { ShowTimer_Timer(); };
}

void frmReport::ShowTimer_Timer() {
  TopLevel({"frmReport.ShowTimer_Timer"}, [&] {
    ShowTimer.Enabled(false);
    const platform::HWND hWndReport = hWnd();
    mShared::SWP("frmReport.ShowTimer_Timer", hWndReport,
                 platform::SWP_NOSIZE | platform::SWP_NOMOVE | platform::SWP_NOACTIVATE, 0, 0, 0, 0,
                 static_cast<std::int32_t>(platform::HWND_NOTOPMOST));
    machine().windows().SetForegroundWindow(hWndReport);
  });
}

void frmReport::Design() {
  ShowTimer.Enabled(false);
  Caption("Menu Builder");
  Width(9600);
  Height(7200);
  Report.Move(0, 0, 9480, 6600);
  Report.Tag("Report");
  picOverlay.Visible(false);
  picOverlay.BorderStyle(0);
}

void frmReport::CreateCommands() {
  CommandBars.DeleteAllActions();
  for (const CommandDesign& c : kCommands) CommandBars.AddAction(c.id, c.caption, c.category);
  for (const WarningSetting& w : kWarnings)
    CommandBars.Action(w.id)->Checked(mSettings::GetXMLSettingFlag(kSection, w.key, true));
}

void frmReport::Form_Load() {
  TopLevel({"frmReport.Form_Load"}, [&] {
    Globals& g = G();
    CreateCommands();
    mReport::InitializeReport(Report, true);
    mEvents::AddReportConstraints(Report.Columns());
    Report.AllowEdit(true);

    // The Clipboard pane starts hidden, showing its form.
    frmClipboard& clipboard = frmClipboard::Instance();
    clipboard.Load();
    const codejock::PanePtr pane = DockingPaneManager.CreatePane(kClipboardPaneId, 200, 120, codejock::DockBottomOf);
    pane->Title("Clipboard");
    pane->Handle(clipboard.hWnd());
    pane->Close();
    CommandBars.Action(ID_VIEW_CLIPBOARD)->Checked(false);
    clipboard.EnableClipboardButtons();
    Report.EnableDragDrop("MenuBuilderFormat", codejock::xtpReportAllowDrop | codejock::xtpReportAllowDragCopy);
    StatusBar.AddPane(0);
    CommandBars.Action(ID_FILE_SAVE)->Enabled(g.gbChanges);
    g.gbReportLoaded = true;
  });
}

void frmReport::Form_Unload(int& Cancel) {
  (void)Cancel;
  TopLevel({"frmReport.Form_Unload"}, [&] {
    for (const WarningSetting& w : kWarnings)
      mSettings::SaveXMLSetting(kSection, w.key, CommandBars.Action(w.id)->Checked());
  });
  mEvents::ResetDropRecords();
  IgnoreErrors([&] {
    if (frmClipboard::Exists() && frmClipboard::Instance().IsLoaded()) frmClipboard::Instance().Unload();
  });
  G().gbReportLoaded = false;
}

void frmReport::CommandBars_Execute(std::int32_t lId) {
  TopLevel({"frmReport.CommandBars_Execute(Control)", [&] { return Values{lId}; }}, [&] {
    switch (lId) {
      case ID_TOOLS_TO_MASTER_CATEGORIES:
      case ID_TOOLS_FROM_MASTER_CATEGORIES:
      case ID_TOOLS_ERASE_MASTER_CATEGORIES:
        mCategories::OLMasterCategoriesCommands(lId);
        break;
      case ID_TOOLS_WARN_COPY_TO:
      case ID_TOOLS_WARN_COPY_FROM:
      case ID_TOOLS_WARN_ERASE:
        ToggleCommand(lId);
        break;
      case ID_VIEW_CLIPBOARD:
        ToggleClipboard();
        break;
      default:
        break;
    }
  });
}

void frmReport::ToggleCommand(std::int32_t lId) {
  const codejock::CommandBarActionPtr action = CommandBars.Action(lId);
  action->Checked(!action->Checked());
}

void frmReport::ToggleClipboard() {
  const codejock::PanePtr pane = DockingPaneManager.FindPane(kClipboardPaneId);
  if (!pane) return;
  if (pane->Hidden()) {
    DockingPaneManager.ShowPane(kClipboardPaneId);
  } else {
    pane->Close();
  }
  CommandBars.Action(ID_VIEW_CLIPBOARD)->Checked(!pane->Hidden());
}

void frmReport::ReportHasFocus() {
  PassOn({"frmReport.ReportHasFocus"}, [&] {
    if (machine().windows().IsWindowVisible(Report.hWnd()) && Report.Enabled()) Report.SetFocus();
    G().glHasFocus = 0;
  });
}

void frmReport::IdleText(const std::string& sText) {
  msIdleText_ = sText;
  StatusBar.PaneText(0, sText);
}

void frmReport::RefreshIcons() {
  PassOn({"frmReport.RefreshIcons"}, [&] { mReport::AssignColorIcons(Report); });
}

}  // namespace qy
