#include "builder/frmReport.h"

#include <array>
#include <cmath>

#include "builder/frmClipboard.h"
#include "builder/frmEditor.h"
#include "builder/frmFields.h"
#include "builder/frmMBCaption.h"
#include "builder/mClipboard.h"
#include "builder/mEditor.h"
#include "builder/mReport.h"
#include "categories/frmDerazozade.h"
#include "categories/mCategories.h"
#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "core/mSettings.h"
#include "core/mSharedWindows.h"
#include "editor/mEventsDrop.h"
#include "editor/mEventsEdit.h"
#include "menus/mActionsReport.h"
#include "platform/Machine.h"
#include "platform/win/Windows.h"
#include "settings_ui/layouts/mSettingsLayouts.h"

namespace qy {
namespace {

struct ReportFormState {
  forms::Instance<frmReport> form{[] { return forms::New<frmReport>(P().machine()); }};
  MenuBuilderState mb;
};

ReportFormState& State() {
  return P().State<ReportFormState>();
}

// The option commands that mirror a setting of the section, in the order the
// load reads them; the unload writes them in its own order (kSaveOrder).
struct OptionSetting {
  std::int32_t id;
  const char* key;
  bool bDefault;
};
constexpr std::array<OptionSetting, 8> kOptions = {{
    {ID_OPTIONS_HIGHLIGHT_ACTIVE_CAPTION, "HighlightActiveCaption", false},
    {ID_OPTIONS_FOLDER_ICON, "FolderIcon", false},
    {ID_OPTIONS_GROUP_ICON, "GroupIcon", true},
    {ID_CLIPBOARD_INCLUDE_CHILDREN, "PasteIncludeChildren", true},
    {ID_TOOLS_WARN_COPY_TO, "WarnBeforeCopyTo", true},
    {ID_TOOLS_WARN_COPY_FROM, "WarnBeforeCopyFrom", true},
    {ID_TOOLS_WARN_ERASE, "WarnBeforeErase", true},
    {ID_VIEW_STATUS_BAR, "ViewStatusBar", true},
}};
constexpr std::array<std::size_t, 8> kSaveOrder = {7, 1, 2, 3, 4, 5, 6, 0};

// The six theme choices and their "Current Office" defaults.
struct ThemeSetting {
  std::int32_t MenuBuilderState::*global;
  const char* key;
  std::int32_t lDefault;
};
constexpr std::array<ThemeSetting, 6> kThemes = {{
    {&MenuBuilderState::glCommandBarTheme, "ThemeCommandBar", 1149},
    {&MenuBuilderState::glColumnTheme, "ThemeColumn", 1148},
    {&MenuBuilderState::glDockTheme, "ThemeDock", 1150},
    {&MenuBuilderState::glScrollBarTheme, "ThemeScrollBar", 1151},
    {&MenuBuilderState::glFontName, "ThemeFontName", 1110},
    {&MenuBuilderState::glFontSize, "ThemeFontSize", 1111},
}};
// The theme popups UpdateMBThemes is given at load, one after the other.
constexpr std::array<std::int32_t, 6> kThemePopups = {1046, 1045, 1059, 1120, 1102, 1103};

constexpr const char* kSection = "Menu Builder";

// The file-name part of a path (after its last "\").
std::string FileNamePart(const std::string& sPath) {
  const std::size_t lPos = sPath.find_last_of("\\/");
  return lPos == std::string::npos ? sPath : sPath.substr(lPos + 1);
}

}  // namespace

MenuBuilderState& MB() {
  return State().mb;
}

frmReport& frmReport::Instance() {
  return *State().form.Get();
}

bool frmReport::Exists() {
  return State().form.Exists();
}

frmReport::frmReport(platform::Machine& machine) : Form(machine, "frmReport") {
  CommandBars.Execute = [this](std::int32_t lId) { CommandBars_Execute(lId); };
  WireReport();
  ShowTimer.TimerEvent = [this] { ShowTimer_Timer(); };
  CatActionTimer.TimerEvent = [this] { CatActionTimer_Timer(); };
  // The tree's selection reloads the Editor pane; the Item column stays
  // first.
  Report.SelectionChanged = [this] { Report_SelectionChanged(); };
  Report.ColumnOrderChanged = [this] { Report_ColumnOrderChanged(); };
  DockingPaneManager.Action = [this](std::int32_t Action, const codejock::PanePtr& Pane, const codejock::PaneContainer&,
                                     bool& Cancel) { Dock_Action(Action, Pane ? Pane->Id() : 0, Cancel); };
}

void frmReport::Design() {
  ShowTimer.Enabled(false);
  EditTimer.Enabled(false);
  CatActionTimer.Enabled(false);
  Caption("Menu Builder");
  Tag("MenuBuilder");
  Width(9600);
  Height(7200);
  Report.Move(0, 0, 9480, 6600);
  Report.Tag("Report");
  ReportMask.Move(0, 0, 9480, 6600);
  ReportMask.Tag("ReportMask");
  ReportMask.Visible(false);
  picOverlay.Visible(false);
  picOverlay.BorderStyle(0);
  lblOverlay.Caption("Overlay");
}

void frmReport::ArmShowTimer(std::int32_t lInterval) {
  ShowTimer.Enabled(false);
  ShowTimer.Interval(lInterval);
  ShowTimer.Enabled(true);
}

// --- Loading --------------------------------------------------------------------

void frmReport::Form_Load() {
  Globals& g = G();
  mbKeepHidden = true;
  const bool bLoaded = TopLevel({"frmReport.Form_Load",
                                 {},
                                 "gsAppFolder,gsMenusFileName,gsActionNode",
                                 [&] {
                                   return Values{g.gsAppFolder.string(), g.gsMenusFileName, g.gsActionNode};
                                 }},
                                [&] { LoadWindow(); });
  if (!bLoaded) {
    // The window is doomed: the next tick unloads it without showing it and
    // without storing its settings.
    mbKeepHidden = true;
    ArmShowTimer(100);
  }
}

void frmReport::LoadWindow() {
  Globals& g = G();
  MenuBuilderState& mb = MB();
  if (g.gbDiagnostics) HuntERR31::Trace("frmReport.Form_Load");
  mbKeepHidden = true;
  // The panes' windows exist before the docking layout hands them out.
  frmEditor::Instance().Load();
  frmClipboard::Instance().Load();
  mlEditRow = -1;
  mlEditColumn = -1;
  picOverlay.Visible(false);
  EditTimer.Enabled(false);
  ShowTimer.Enabled(false);
  CatActionTimer.Enabled(false);
  mReport::CurrentComboBarMenusFileName(g.gsMenusFileName);
  msMenusFileName = g.gsMenusFileName;
  MB().gbReportClosing = false;
  MB().gbReportLoading = false;
  MB().gbReportSorting = false;
  g.gbInPlaceButton = false;
  MB().gbChanges = false;
  mb.gbExpandNode = false;
  MB().gbStatusProgressBar = false;
  ProgressBar.Value(0);
  MB().glHasFocus = 0;
  Report.SetCustomVerticalScrollBar(ScrollBarVert.hWnd());

  // Half the screen by default, centred on the foreground window's monitor.
  platform::Windows& win = machine().windows();
  const double dScreenWidth = win.GetSystemMetrics(platform::SM_CXSCREEN) * TwipsPerPixelX();
  const double dScreenHeight = win.GetSystemMetrics(platform::SM_CYSCREEN) * TwipsPerPixelY();
  Width(vb::CLng(mSettings::GetXMLSetting(kSection, "Width", vb::CLng(dScreenWidth / 2))));
  Height(vb::CLng(mSettings::GetXMLSetting(kSection, "Height", vb::CLng(dScreenHeight / 2))));
  constexpr std::int32_t kCenterFlags =
      static_cast<std::int32_t>(platform::SWP_NOZORDER | platform::SWP_NOACTIVATE | platform::SWP_NOOWNERZORDER);
  if (!mShared::CenterToForegroundMonitor(hWnd(), static_cast<std::int32_t>(platform::HWND_NOTOPMOST), kCenterFlags))
    mShared::CenterObjToScreen(mShared::WindowObject::OfForm(*this, "frmReport"));
  WindowState(vb::CLng(mSettings::GetXMLSetting(kSection, "WindowState", 0)));

  if (!MB().gbReportLoaded) {
    moLastFileNames = std::make_shared<XmlDoc>();
    moLastFileNames->append_child("LastFileNames");
  }

  // Command bars: the context popups show only on right-clicks.
  CreateCommands();
  CommandBars.EnableActions();
  for (const std::int32_t lPopup : {ID_POPUP, ID_FIELDS_POPUP, ID_CLIPBOARD_POPUP})
    CommandBars.Action(lPopup)->Visible(false);
  CommandBars.EnableCustomization(true);
  mSettings::LoadCommandBarLayout(CommandBars, kSection);

  MB().glView = vb::CLng(mSettings::GetXMLSetting(kSection, "View", 1));
  frmMBCaption& caption = frmMBCaption::Instance();
  caption.MenuBuilderCaption(mSettings::GetXMLSettingText("Settings", "MenuBuilderCaption", "&1 Menu Builder..."));
  caption.Changes(false);

  // The bars see the window's keys before its controls do (the key
  // bindings).
  CommandBars.AttachToForm(*this);
  // Docking: the stored layout first; a pane it lacks is made closed, and
  // the view and the Clipboard command decide which of them opens.
  DockingPaneManager.AttachToForm(*this);
  RestoreDockLayout();
  const auto lWidthPixels = static_cast<std::int32_t>(vb::CLng(Width() / TwipsPerPixelX()));
  const auto lHeightPixels = static_cast<std::int32_t>(vb::CLng(Height() / TwipsPerPixelY()));
  if (!DockingPaneManager.FindPane(kEditorPaneId)) {
    const codejock::PanePtr pane = DockingPaneManager.CreatePane(
        kEditorPaneId, static_cast<std::int32_t>(vb::CLng(lWidthPixels / 1.5)), 200, codejock::DockRightOf);
    pane->Title("Editor");
    pane->Close();
  }
  if (!DockingPaneManager.FindPane(kClipboardPaneId)) {
    const codejock::PanePtr pane = DockingPaneManager.CreatePane(
        kClipboardPaneId, 200, static_cast<std::int32_t>(vb::CLng(lHeightPixels / 4.0)), codejock::DockBottomOf);
    pane->Title("Clipboard");
    pane->Close();
  }
  // Each pane shows its window (a restored pane that is open shows it now).
  for (const std::int32_t lPaneId : {kEditorPaneId, kClipboardPaneId}) {
    const codejock::PanePtr pane = DockingPaneManager.FindPane(lPaneId);
    const platform::HWND hWndPane =
        lPaneId == kEditorPaneId ? frmEditor::Instance().hWnd() : frmClipboard::Instance().hWnd();
    if (pane->Handle() != hWndPane) pane->Handle(hWndPane);
  }

  for (const OptionSetting& o : kOptions)
    CommandBars.Action(o.id)->Checked(mSettings::GetXMLSettingFlag(kSection, o.key, o.bDefault));
  const bool bBelow2010 = g.glOutlookVersion < 14;
  for (const std::int32_t lId : {ID_INSERT_CUSTOM_FILTER, ID_ADD_CHILD_CUSTOM_FILTER, ID_FILE_JUMP_TO_MENU})
    CommandBars.Action(lId)->Visible(bBelow2010);
  const bool bStatusBar = CommandBars.Action(ID_VIEW_STATUS_BAR)->Checked();
  CommandBars.GetStatusBar().Visible(bStatusBar);
  StatusBar.Visible(bStatusBar);
  const bool b2003 = g.glOutlookVersion == 11;
  CommandBars.Action(ID_TOOLS_ERASE_MASTER_CATEGORIES)
      ->Caption(b2003 ? "Erase Outlook Categories List" : "Purge Outlook Categories List");
  CommandBars.Action(ID_TOOLS_WARN_ERASE)->Caption(b2003 ? "Warn Before Erase" : "Warn Before Purge");

  mReport::InitializeReport(Report, ReportMask, &ReportImages);
  Report.AllowEdit(true);
  Report.EnableDragDrop("MenuBuilderFormat", codejock::xtpReportAllowDrop | codejock::xtpReportAllowDragCopy);

  hooks::SettingsUi().GetMBThemeSettings();
  for (const std::int32_t lPopup : kThemePopups) hooks::SettingsUi().UpdateMBThemes("frmReport.Form_Load", lPopup);
  if (g.glOutlookVersion > 14) ScrollBarVert.Visible(false);

  CommandBars.Action(ID_FILE_SAVE)->Enabled(MB().gbChanges);
  const codejock::CommandBarActionPtr jump = CommandBars.Action(ID_FILE_JUMP_TO_MENU);
  if (!g.goEditMenuRootPopup) {
    jump->Enabled(false);
    jump->TooltipText("Jump to Menu is Disabled");
  } else {
    const std::string sTag = g.goEditMenuRootPopup->Tag();
    jump->Enabled(true);
    jump->TooltipText("Jump to " + sTag.substr(0, sTag.find('.')) + " Menu");
  }
  LoadIcons();
  frmClipboard::Instance().EnableClipboardButtons();
  StatusBar.AddPane(0);

  if (!g.gbReportWizardLoad)
    mShared::SWP("frmReport.Form_Load", hWnd(), platform::SWP_NOSIZE | platform::SWP_NOMOVE, 0, 0, 0, 0,
                 static_cast<std::int32_t>(platform::HWND_TOPMOST));
  // Both grids say what they wait for until the opening tick fills them.
  const std::string sLoading = "Loading " + FileNamePart(g.gsMenusFileName) + "...";
  codejock::ReportControl& editor = frmEditor::Instance().Editor;
  Report.PaintManager().NoItemsText = sLoading;
  editor.PaintManager().NoItemsText = sLoading;
  Report.Records().DeleteAll();
  Report.Populate();
  editor.Records().DeleteAll();
  editor.Populate();
  mReport::SetView();

  if (g.gbReportWizardLoad) {
    // The wizard's hidden load: the tree now, the window never shown.
    bool bLoadError = false, bBackupFile = false, bLoadGlobalDoc = false;
    mReport::LoadReport(bLoadError, bBackupFile, bLoadGlobalDoc);
    MB().gbReportLoaded = true;
    return;
  }
  mbKeepHidden = false;
  ArmShowTimer(1);
}

void frmReport::RestoreDockLayout() {
  // A stored layout that cannot be read is reported and left for the next
  // unload to replace: the window opens with its panes made afresh instead
  // of failing at every opening.
  TopLevel({"frmReport.Form_Load",
            {},
            "gsAppFolder,gsMenusFileName,gsActionNode",
            [&] {
              const Globals& g = G();
              return Values{g.gsAppFolder.string(), g.gsMenusFileName, g.gsActionNode};
            }},
           [&] { mSettings::LoadMBDocklayout(DockingPaneManager, kSection); });
}

void frmReport::Form_Activate() {
  TopLevel({"frmReport.Form_Activate"}, [&] {
    if (mbKeepHidden) {
      Hide();
      return;
    }
    // The grid that had the focus last gets it back.
    mClipboard::FocusActiveReport();
  });
}

// --- The opening tick --------------------------------------------------------------

void frmReport::ShowTimer_Timer() {
  ShowTimer.Enabled(false);
  if (mbKeepHidden) {
    Unload();
    return;
  }
  const bool bShown = TopLevel({"frmReport.ShowTimer_Timer"}, [&] { ShowFirst(); });
  if (!bShown) {
    mbKeepHidden = true;
    ArmShowTimer(100);
  }
}

void frmReport::ShowFirst() {
  Globals& g = G();
  mShared::SWP("frmReport.ShowTimer", hWnd(), platform::SWP_NOSIZE | platform::SWP_NOMOVE, 0, 0, 0, 0,
               static_cast<std::int32_t>(platform::HWND_NOTOPMOST));
  // A show refused while another window is modal is no failure here.
  IgnoreErrors([&] { Show(forms::vbModeless); });
  machine().windows().PostMessage(hWnd(), platform::WM_NCACTIVATE, 1, 0);
  if (frmEditor::Loaded()) frmEditor::Instance().Resize();
  if (!MB().gbReportLoaded) {
    IdleText("Loading " + FileNamePart(g.gsMenusFileName));
    machine().windows().DoEvents();
    bool bLoadError = false, bBackupFile = false, bLoadGlobalDoc = false;
    mReport::LoadReport(bLoadError, bBackupFile, bLoadGlobalDoc);
    const std::string& sCurrent = mReport::CurrentComboBarMenusFileName();
    if (g.gsMenusFileName != sCurrent) {
      // The loader ended on another file: the tree shows it until a save.
      ChangesState(true);
      msMenusFileName = g.gsMenusFileName;
      g.gsMenusFileName = sCurrent;
    }
    mReport::ExpandNode(g.gsActionNode);
    // The tree's focus is the entry the Editor pane shows.
    const codejock::ReportRecordPtr shown = frmEditor::Loaded() ? mEditor::EditorRecord() : nullptr;
    if (const codejock::ReportRowPtr row = shown ? Report.FindRow(*shown) : nullptr) {
      Report.FocusedRow(row);
    } else if (!Report.FocusedRow() && Report.RowCount() > 0) {
      Report.FocusedRow(Report.Row(0));
    }
    MB().gbReportLoaded = true;
    mEvents::UpdateScrollbar(Report, ScrollBarVert);
  }
  // The grid that had the focus last gets it back.
  IgnoreErrors([] { mClipboard::FocusActiveReport(); });
}

// --- Closing and unloading ---------------------------------------------------------

void frmReport::Form_QueryUnload(int& Cancel, int UnloadMode) {
  if (UnloadMode != forms::vbFormControlMenu) return;
  std::int32_t lNumber = 0;
  // The close under way unloads the window when CloseReport lets it go on.
  mbClosing = true;
  const bool bDone = Handled(
      {"frmReport.Form_QueryUnload(Cancel,UnloadMode)",
       [&] {
         return Values{Cancel, UnloadMode};
       }},
      [&] {
        Cancel = CloseReport("Unload", false) ? 0 : 1;
        return true;
      },
      ErrSteps<bool>{.cleanUp = [&](Failure& failure) { lNumber = failure.error.number; }});
  // A failed close keeps the window open, unless an object could not be
  // created: then nothing it needs can be had and the close goes on.
  if (!bDone) Cancel = lNumber == 429 ? 0 : 1;
  mbClosing = false;
}

void frmReport::StoreSettings() {
  MenuBuilderState& mb = MB();
  Hide();
  mSettings::SaveCommandBarLayout(CommandBars, kSection);
  mSettings::SaveMBDockLayout(DockingPaneManager, kSection);
  mSettings::SaveReportLayout(Report, kSection, MB().glView);
  for (const std::size_t i : kSaveOrder)
    mSettings::SaveXMLSetting(kSection, kOptions[i].key, CommandBars.Action(kOptions[i].id)->Checked());
  for (const ThemeSetting& t : kThemes) mSettings::SaveXMLSetting(kSection, t.key, mb.*t.global);
  const int lState = WindowState();
  if (lState == forms::vbMinimized) return;
  mSettings::SaveXMLSetting(kSection, "View", MB().glView);
  mSettings::SaveXMLSetting(kSection, "WindowState", lState);
  if (lState == forms::vbMaximized) return;
  mSettings::SaveXMLSetting(kSection, "Width", Width());
  mSettings::SaveXMLSetting(kSection, "Height", Height());
}

void frmReport::StoreSettingsAtShutdown() {
  const Globals& g = G();
  if (!IsLoaded() || mbKeepHidden || g.gbReportWizardLoad) return;
  TopLevel({"frmReport.StoreSettingsAtShutdown"}, [&] { StoreSettings(); });
  // The panes' layouts and the Field Chooser's place, as their unloads keep them.
  IgnoreErrors([] {
    if (frmEditor::Loaded()) mSettings::SaveReportLayout(frmEditor::Instance().Editor, kSection, -1);
  });
  IgnoreErrors([] {
    if (frmClipboard::Exists() && frmClipboard::Instance().IsLoaded())
      mSettings::SaveReportLayout(frmClipboard::Instance().Clipboard, kSection, -1);
  });
  IgnoreErrors([] { frmFields::StorePosition(); });
}

void frmReport::Form_Unload(int& Cancel) {
  (void)Cancel;
  Globals& g = G();
  TopLevel({"frmReport.Form_Unload"}, [&] {
    if (g.gbDiagnostics) HuntERR31::Trace("frmReport.Form_Unload");
    if (!mbKeepHidden && !g.gbReportWizardLoad) StoreSettings();
  });
  IgnoreErrors([&] {
    WizardFolders().golDerazozadeFolder.reset();
    WizardFolders().golCopyToFolder.reset();
  });
  // The docking control ends with the window (the next load starts from
  // the stored layout), letting go of the panes' windows.
  IgnoreErrors([&] { DockingPaneManager.DestroyAll(); });
  IgnoreErrors([&] {
    if (frmEditor::Exists() && frmEditor::Instance().IsLoaded()) frmEditor::Instance().Unload();
  });
  IgnoreErrors([&] {
    if (frmClipboard::Exists() && frmClipboard::Instance().IsLoaded()) frmClipboard::Instance().Unload();
  });
  // The Field Chooser closes with the window and keeps its position.
  IgnoreErrors([] { frmFields::Close(); });
  ShowTimer.Enabled(false);
  MB().gbReportLoaded = false;
  MB().gbReportClosing = false;
  MB().gbReportLoading = false;
  g.gbInPlaceButton = false;
  g.gbReportWizardLoad = false;
  mbKeepHidden = false;
  if (MB().gbExpandNode) mActions::ActivateMenuNode();
  moLastFileNames.reset();
  mEvents::ResetDropRecords();
}

void frmReport::IdleText(const std::string& sText) {
  msIdleText_ = sText;
  CommandBars.GetStatusBar().IdleText(sText);
  StatusBar.PaneText(0, sText);
}

void frmReport::RefreshIcons() {
  PassOn({"frmReport.RefreshIcons"}, [&] {
    for (const codejock::ReportRowPtr& row : Report.Rows())
      if (row->Record()) mReport::AssignIcons(row->Record(), 0);
    Report.Redraw();
  });
}

}  // namespace qy
