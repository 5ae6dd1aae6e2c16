// The Category Editor's command bars: the command set with its bars, menus
// and keys, what each executed command does, the filter box that narrows the
// rows as the user types, the keys handled while a control of the bars has
// the keyboard focus, the bookkeeping of the bars' visibility, and the
// placement of the grid in the client area the bars leave free.
#include <algorithm>
#include <string>
#include <vector>

#include "addin/explorer/mSinkExplQueries.h"
#include "categories/frmCatActions.h"
#include "categories/mActionsDerazozade.h"
#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/MainWindows.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Vb.h"
#include "core/mSettings.h"
#include "core/mSharedWindows.h"
#include "core/mToolsWindows.h"
#include "editor/frmCategories.h"
#include "editor/mCategoriesEditorQueries.h"
#include "editor/mDockData.h"
#include "editor/mEventsEdit.h"
#include "menus/CBar.h"
#include "menus/mExplorerBar.h"
#include "menus/mRibbonBar.h"
#include "platform/outlook/Explorer.h"
#include "platform/win/Windows.h"
#include "settings_ui/layouts/mSettingsLayouts.h"

namespace qy {
namespace {

namespace cmd = CategoryEditorCommand;

constexpr const char* kSection = "Category Editor";
using CBar::kCaptionPane;
using CBar::kIdlePane;
using CBar::kProgressPane;
// The bars by position.
constexpr std::int32_t kMenuBar = 1;
constexpr std::int32_t kStandardBar = 2;
constexpr std::int32_t kFilterBar = 3;
// The modifier mask of a key (1 Shift, 2 Ctrl, 4 Alt) and the key-binding
// flags.
constexpr std::int32_t kCtrl = 2;
constexpr std::int32_t kCtrlShift = 3;
constexpr std::int32_t FSHIFT = 4, FCONTROL = 8, FALT = 16;
constexpr std::int32_t kTriggerManual = 1024;
constexpr const char* kFilterHint = "Enter Text to Filter List";
constexpr const char* kRemoveFilterHint = "Press Esc to Remove Filter";

struct CommandDesign {
  std::int32_t id;
  const char* caption;
  const char* tooltip;
  const char* description;
  const char* category;
};

// The command set. A description equal to the tooltip is written out.
constexpr CommandDesign kCommands[] = {
    {cmd::ID_CATEGORIES_TOOLBARS, "Toolbars", "Toolbars", "", "Toolbars"},
    {cmd::ID_TOOLBARS_MENUBAR, "&Menu Bar", "Menu Bar", "Show the Menu Bar", "Toolbars"},
    {cmd::ID_TOOLBARS_STANDARD, "&Standard", "Standard Toolbar", "Show Standard Toolbar", "Toolbars"},
    {cmd::ID_HELP_HELP, "&Category Editor Help", "Category Editor Help", "Display help for using the Category Editor",
     "Help"},
    {cmd::ID_VIEW_MENU_CATEGORIES, "Include All &Menu Builder Categories", "Include All Menu Builder Categories",
     "Include Menu Builder categories in the list", "Tools"},
    {cmd::ID_VIEW_MASTER_CATEGORIES, "Include &Outlook Master Categories", "Include Outlook Master Categories",
     "Include Outlook categories in the list", "Tools"},
    {cmd::ID_VIEW_RELOAD, "&Reload Categories", "Reload Categories", "Reload all categories", "Tools"},
    {cmd::ID_VIEW_RELOAD_AFTER_SAVE, "Reload &After Derazozade", "Reload After Derazozade", "Reload after categorizing",
     "Tools"},
    {cmd::ID_VIEW_RELOAD_AFTER_SELECTION, "Reload After Selection &Change", "Reload After Selection Change",
     "Reload after selection change", "Tools"},
    {cmd::ID_CATEGORIES_ADDTOFILTER, "Filter Highlighted using \"And\"", "Filter highlighted using \"And\"",
     "Filter highlighted using \"And\"", "Filter"},
    {cmd::ID_CATEGORIES_ADDCHECKEDTOFILTER, "Filter Checked using \"And\"", "Filter checked using \"And\"",
     "Filter checked using \"And\"", "Filter"},
    {cmd::ID_CATEGORIES_ADDTOSEARCH, "Search for Highlighted using \"And\"", "Search for highlighted using \"And\"",
     "Search for highlighted using \"And\"", "Search"},
    {cmd::ID_CATEGORIES_ADDCHECKEDTOSEARCH, "Search for Checked using \"And\"", "Search for checked using \"And\"",
     "Search for checked using \"And\"", "Search"},
    {cmd::ID_CATEGORIES, "Tools", "Categories", "", "Menu Bar"},
    {cmd::ID_CATEGORIES_MENU_FILTER, "Add Categories to Filter", "Add Categories to Filter", "Add Categories to Filter",
     "Filter"},
    {cmd::ID_CATEGORIES_MENU_SEARCH, "Add Categories to Search", "Add Categories to Search", "", "Search"},
    {cmd::ID_CATEGORIES_ADDTOFILTER_OR, "Filter Highlighted using \"Or\"", "Filter highlighted using \"OR\"",
     "Filter highlighted using \"OR\"", "Filter"},
    {cmd::ID_CATEGORIES_ADDCHECKEDTOFILTER_OR, "Filter Checked using \"Or\"", "Filter checked using \"OR\"",
     "Filter checked using \"OR\"", "Filter"},
    {cmd::ID_CATEGORIES_ADDTOSEARCH_OR, "Search for Highlighted using \"Or\"", "Search for highlighted using \"OR\"",
     "Search for highlighted using \"OR\"", "Search"},
    {cmd::ID_CATEGORIES_ADDCHECKEDTOSEARCH_OR, "Search for Checked using \"Or\"", "Search for checked using \"OR\"",
     "Search for checked using \"OR\"", "Search"},
    {cmd::ID_CATEGORIES_VIEW_LAYOUT, "&Category Editor Layout...", "Configure the Category Editor Positions",
     "Configure the Category Editor Positions", "View"},
    {cmd::ID_FILTERBAR_FILTER, "Filter", "Enter Text to Filter List", "Enter text to filter the list", "Filter Bar"},
    {cmd::ID_TOOLBARS_FILTERBAR, "&Filter Bar", "Filter Bar", "Show the Filter Bar", "Toolbars"},
    {cmd::ID_COMMANDS_CHANGEFOCUS, "Switch Focus", "Switch Focus with Outlook", "Switch Focus with Outlook",
     "Commands"},
    {cmd::ID_TOOLS_EDIT_OUTLOOK_CATEGORIES, "&Edit Outlook Master Categories", "Edit Outlook Master Categories",
     "Edit Outlook Master Categories", "Tools"},
    {cmd::ID_TOOLS_EDIT_CAT_ACTIONS, "Create Category Actions...", "Create Category Actions",
     "Open the Category Actions dialog", "Tools"},
    {cmd::ID_TOOLS_DISABLE_CAT_ACTIONS, "Disable All Category Actions", "Disable All Category Actions",
     "Disable all Category Actions", "Tools"},
    {cmd::ID_TOOLS_APPLY_CAT_ACTIONS, "Apply Actions to Selected Item(s)", "Apply Actions to Selected Item(s)",
     "Apply Category Actions to selected item(s)", "Tools"},
    {cmd::ID_TOOLS_ADD_TO_OUTLOOK_CATEGORIES, "A&dd Checked to Outlook Categories", "Add Checked to Outlook Categories",
     "Add checked to Outlook categories", "Tools"},
    {cmd::ID_FILTERBAR_CLEARFILTER, "Clear Filter", "Clear the Filter", "Clear the currently applied filter",
     "Filter Bar"},
    {cmd::ID_TOOLBARS_CUSTOMIZE, "&Customize", "Customize the Toolbars", "Customize the Toolbars", "Toolbars"},
    {cmd::ID_FILE_SAVE, "Apply Categories to &Selected Item(s)", "Apply Categories to Selected Item(s)",
     "Apply Categories", "Tools"},
    {cmd::ID_APP_EXIT, "Close", "Close", "Close the Category Editor", "Commands"},
    {cmd::ID_VIEW_STATUS_BAR, "&Status Bar", "Toggle StatusBar", "Show or hide the status bar", "View"},
};

bool IsFilterCommand(std::int32_t id) {
  return id == cmd::ID_CATEGORIES_ADDTOFILTER || id == cmd::ID_CATEGORIES_ADDCHECKEDTOFILTER ||
         id == cmd::ID_CATEGORIES_ADDTOFILTER_OR || id == cmd::ID_CATEGORIES_ADDCHECKEDTOFILTER_OR;
}

bool IsSearchCommand(std::int32_t id) {
  return id == cmd::ID_CATEGORIES_ADDTOSEARCH || id == cmd::ID_CATEGORIES_ADDCHECKEDTOSEARCH ||
         id == cmd::ID_CATEGORIES_ADDTOSEARCH_OR || id == cmd::ID_CATEGORIES_ADDCHECKEDTOSEARCH_OR;
}

}  // namespace

// The command set as the form's design holds it: the commands, the bars and
// menus that show them, the keys and the status bar's panes.
void frmCategories::CreateCommands() {
  for (const CommandDesign& c : kCommands) {
    const codejock::CommandBarActionPtr action = CommandBars.AddAction(c.id, c.caption, c.category);
    action->TooltipText(c.tooltip);
    action->DescriptionText(c.description);
  }
  // The bars are designed shown, their commands checked.
  for (std::int32_t id : {cmd::ID_TOOLBARS_MENUBAR, cmd::ID_TOOLBARS_STANDARD, cmd::ID_TOOLBARS_FILTERBAR})
    CommandBars.Action(id)->Checked(true);
  CommandBars.Action(cmd::ID_FILE_SAVE)->ShortcutText("Ctrl+S");
  CommandBars.Action(cmd::ID_TOOLS_APPLY_CAT_ACTIONS)->ShortcutText("Ctrl+Alt+A");
  CommandBars.Action(cmd::ID_TOOLS_EDIT_OUTLOOK_CATEGORIES)->ShortcutText("Ctrl+Alt+Z");
  CommandBars.Action(cmd::ID_COMMANDS_CHANGEFOCUS)->ShortcutText("Ctrl+Shift+Z");

  const std::vector<std::int32_t> filters = {cmd::ID_CATEGORIES_ADDTOFILTER, cmd::ID_CATEGORIES_ADDTOFILTER_OR,
                                             cmd::ID_CATEGORIES_ADDCHECKEDTOFILTER,
                                             cmd::ID_CATEGORIES_ADDCHECKEDTOFILTER_OR};
  const std::vector<std::int32_t> searches = {cmd::ID_CATEGORIES_ADDTOSEARCH, cmd::ID_CATEGORIES_ADDTOSEARCH_OR,
                                              cmd::ID_CATEGORIES_ADDCHECKEDTOSEARCH,
                                              cmd::ID_CATEGORIES_ADDCHECKEDTOSEARCH_OR};
  CommandBars.SetPopup(
      cmd::ID_CATEGORIES,
      {cmd::ID_FILE_SAVE, cmd::ID_CATEGORIES_TOOLBARS, cmd::ID_VIEW_RELOAD, cmd::ID_VIEW_RELOAD_AFTER_SAVE,
       cmd::ID_VIEW_RELOAD_AFTER_SELECTION, cmd::ID_TOOLS_EDIT_CAT_ACTIONS, cmd::ID_TOOLS_DISABLE_CAT_ACTIONS,
       cmd::ID_TOOLS_APPLY_CAT_ACTIONS, cmd::ID_TOOLS_EDIT_OUTLOOK_CATEGORIES, cmd::ID_TOOLS_ADD_TO_OUTLOOK_CATEGORIES,
       cmd::ID_VIEW_MASTER_CATEGORIES, cmd::ID_VIEW_MENU_CATEGORIES, cmd::ID_CATEGORIES_MENU_FILTER,
       cmd::ID_CATEGORIES_MENU_SEARCH, cmd::ID_CATEGORIES_VIEW_LAYOUT, cmd::ID_VIEW_STATUS_BAR, cmd::ID_HELP_HELP,
       cmd::ID_COMMANDS_CHANGEFOCUS, cmd::ID_APP_EXIT});
  CommandBars.SetPopup(cmd::ID_CATEGORIES_TOOLBARS, {cmd::ID_TOOLBARS_MENUBAR, cmd::ID_TOOLBARS_STANDARD,
                                                     cmd::ID_TOOLBARS_FILTERBAR, cmd::ID_TOOLBARS_CUSTOMIZE});
  CommandBars.SetPopup(cmd::ID_CATEGORIES_MENU_FILTER, filters);
  CommandBars.SetPopup(cmd::ID_CATEGORIES_MENU_SEARCH, searches);

  CommandBars.AddBar("Menu Bar", {cmd::ID_CATEGORIES});
  CommandBars.AddBar("Standard", {cmd::ID_FILE_SAVE, cmd::ID_VIEW_RELOAD, cmd::ID_CATEGORIES_MENU_FILTER,
                                  cmd::ID_CATEGORIES_MENU_SEARCH, cmd::ID_CATEGORIES});
  CommandBars.AddBar("Filter Bar", {cmd::ID_FILTERBAR_FILTER, cmd::ID_FILTERBAR_CLEARFILTER});
  // The floating bar of the commands the customization dialog offers.
  std::vector<std::int32_t> offered;
  for (const CommandDesign& c : kCommands)
    if (c.id != cmd::ID_CATEGORIES && c.id != cmd::ID_CATEGORIES_TOOLBARS) offered.push_back(c.id);
  codejock::CommandBar& controls = CommandBars.AddBar("Controls", offered);
  controls.Visible = false;
  controls.Floating = true;

  CommandBars.KeyBindings() = {{FCONTROL, 'S', cmd::ID_FILE_SAVE},
                               {FCONTROL | FSHIFT, 'Z', cmd::ID_COMMANDS_CHANGEFOCUS},
                               {FCONTROL | FALT, 'Z', cmd::ID_TOOLS_EDIT_OUTLOOK_CATEGORIES},
                               {FCONTROL | FALT, 'A', cmd::ID_TOOLS_APPLY_CAT_ACTIONS}};
  codejock::StatusBar& status = CommandBars.GetStatusBar();
  status.AddPane(kIdlePane);
  status.AddPane(kCaptionPane).Visible = false;
  status.AddPane(kProgressPane).Visible = false;
  ConnectCommandBarEvents();
}

void frmCategories::ConnectCommandBarEvents() {
  CommandBars.Execute = [this](std::int32_t id) { CommandBars_Execute(id); };
  CommandBars.CommandBarKeyDown = [this](std::int32_t bar, std::int32_t& key, std::int32_t shift) {
    CommandBars_CommandBarKeyDown(bar, key, shift);
  };
  CommandBars.ControlNotify = [this](std::int32_t id, std::int32_t code) { CommandBars_ControlNotify(id, code); };
  CommandBars.ControlSelected = [this](std::int32_t id) { CommandBars_ControlSelected(id); };
  CommandBars.CustomizationDone = [this] { CommandBars_CustomizationDone(); };
  CommandBars.ToolBarVisibleChanged = [this](std::int32_t bar) { CommandBars_ToolBarVisibleChanged(bar); };
  CommandBars.Resize = [this](std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
    CommandBars_Resize(l, t, r, b);
  };
}

// --- Executed commands -----------------------------------------------------------------

void frmCategories::CommandBars_Execute(std::int32_t lControlID) {
  TopLevel(
      {"frmCategories.CommandBars_Execute(Control)", [&] { return Values{Variant::Object("CommandBarControl", true)}; },
       "Control.ID", [&] { return Values{lControlID}; }},
      [&] {
        const Globals& g = G();
        if (IsFilterCommand(lControlID)) {
          HuntERR31::Check(g.glOutlookVersion < 14, ERR_SAVE_ONLY,
                           "Outlook 2010 executed a filter from the Category Editor.");
          mCategories::AddCECategoriesToComboBar(CategoryEditor, Explorer(), lControlID);
          RedrawDockedClientWindow();
          return;
        }
        if (IsSearchCommand(lControlID)) {
          if (g.glOutlookVersion >= 14) {
            mCategories::AddCECategoriesToRibbonSearch(CategoryEditor, Explorer(), lControlID);
          } else {
            mCategories::AddCECategoriesToComboBar(CategoryEditor, Explorer(), lControlID);
            RedrawDockedClientWindow();
          }
          return;
        }
        switch (lControlID) {
          case cmd::ID_FILE_SAVE:
            SaveCategories();
            RedrawDockedClientWindow();
            break;
          case cmd::ID_VIEW_RELOAD:
            // Changes of Outlook's master list reach the cache and the
            // editors first.
            if (g.glOutlookVersion >= 12)
              mRibbonBar::Load2007CategoriesCollection("frmCategories.CommandBars_Execute", "", nullptr, false);
            ReloadCategories();
            break;
          case cmd::ID_VIEW_RELOAD_AFTER_SAVE:
            ToggleViewSetting(lControlID, mbViewReloadAfterSave_, "ViewReloadAfterSave");
            break;
          case cmd::ID_VIEW_RELOAD_AFTER_SELECTION:
            ToggleViewSetting(lControlID, mbViewReloadAfterSelection_, "ViewReloadAfterSelection");
            break;
          case cmd::ID_VIEW_MASTER_CATEGORIES:
            ToggleViewSetting(lControlID, mbViewMasterCategories_, "ViewMasterCategories");
            LoadCategories(false);
            break;
          case cmd::ID_VIEW_MENU_CATEGORIES:
            ToggleViewSetting(lControlID, mbViewMenuCategories_, "ViewMenuCategories");
            LoadCategories(false);
            break;
          case cmd::ID_VIEW_STATUS_BAR: {
            codejock::StatusBar& status = CommandBars.GetStatusBar();
            status.Visible(!status.Visible());
            CommandBars.Action(lControlID)->Checked(status.Visible());
            mSettings::SaveXMLSetting(kSection, "ViewStatusBar", CommandBars.Action(lControlID)->Checked());
            CommandBars.RecalcLayout();
            break;
          }
          case cmd::ID_TOOLBARS_MENUBAR:
          case cmd::ID_TOOLBARS_STANDARD:
          case cmd::ID_TOOLBARS_FILTERBAR: {
            const codejock::CommandBarActionPtr action = CommandBars.Action(lControlID);
            action->Checked(!action->Checked());
            const std::int32_t lBar = lControlID == cmd::ID_TOOLBARS_MENUBAR    ? kMenuBar
                                      : lControlID == cmd::ID_TOOLBARS_STANDARD ? kStandardBar
                                                                                : kFilterBar;
            CommandBars.ShowBar(lBar, action->Checked());
            break;
          }
          case cmd::ID_CATEGORIES_VIEW_LAYOUT:
            hooks::SettingsUi().LayoutsExplorer(Explorer());
            hooks::AddIn().ShowViewLayouts();
            break;
          case cmd::ID_COMMANDS_CHANGEFOCUS:
            SwitchFocus();
            break;
          case cmd::ID_TOOLS_EDIT_OUTLOOK_CATEGORIES:
            AssignPickerCategories();
            break;
          case cmd::ID_TOOLS_EDIT_CAT_ACTIONS: {
            outlook::ExplorerPtr olExplorer = Explorer();
            office::CommandBarPtr olNoBar;
            frmCatActions::hWndOwner(
                mainwin::GetExplorerHandle("frmCategories.CommandBars_Execute", olExplorer, olNoBar));
            hooks::AddIn().ShowCatActions();
          } break;
          case cmd::ID_TOOLS_DISABLE_CAT_ACTIONS:
            DisableAllCatActions();
            break;
          case cmd::ID_TOOLS_APPLY_CAT_ACTIONS: {
            std::string sNone;
            bool bProgressBar = false;
            mActions::TagItems(Explorer(), sNone, false, false, kTriggerManual, bProgressBar);
            break;
          }
          case cmd::ID_TOOLS_ADD_TO_OUTLOOK_CATEGORIES:
            // The action timer adds them 100 ms later, once for
            // requests in quick succession.
            mbAddToOutlookCategories_ = true;
            ArmActionTimer(100);
            break;
          case cmd::ID_HELP_HELP: {
            const std::string sHelp = (g.gsAppFolder / "Quillory.chm").string() + "::/html\\Category Editor.htm";
            HuntERR31::Check(mShared::ShellEx(hWnd(), "hh.exe", sHelp, "", "open", 1, false), ERR_SAVE_ONLY,
                             "Error opening Help file");
            break;
          }
          case cmd::ID_FILTERBAR_CLEARFILTER:
            ClearFilterBox();
            mEvents::UpdateScrollbar(CategoryEditor, ScrollBarVert);
            break;
          case cmd::ID_APP_EXIT:
            CloseEditorPane();
            break;
          case cmd::ID_EDIT_DELETE:
          case cmd::ID_EDIT_BACKSPACE:
          case cmd::ID_EDIT_UNDO:
            EditTimeCommand(lControlID);
            break;
          default:
            break;
        }
      });
}

bool frmCategories::ToggleViewSetting(std::int32_t lControlID, bool& bFlag, const char* sKey) {
  const codejock::CommandBarActionPtr action = CommandBars.Action(lControlID);
  action->Checked(!action->Checked());
  bFlag = action->Checked();
  mSettings::SaveXMLSetting(kSection, sKey, bFlag);
  return bFlag;
}

void frmCategories::RedrawDockedClientWindow() {
  if (G().glOutlookVersion >= 14) return;
  const std::string sTag = Tag();
  if (!sTag.empty() && vb::IsNumeric(sTag) && vb::CLng(Variant(sTag)) == 1) RedrawLockedClientWindow();
}

void frmCategories::CloseEditorPane() {
  if (G().glOutlookVersion >= 14) {
    if (const MainWindowPtr oExplWrap = mExplWrap_.lock()) oExplWrap->CloseTaskPane();
    return;
  }
  const std::string sTag = Tag();
  if (sTag.empty() || !vb::IsNumeric(sTag)) return;
  const std::int32_t lDockPosition = vb::CLng(Variant(sTag));
  if (lDockPosition < 0 || lDockPosition > 2) return;
  if (const codejock::PanePtr pane = Dock[static_cast<std::size_t>(lDockPosition)].FindPane(1)) pane->Close();
}

void frmCategories::DisableAllCatActions() {
  Globals& g = G();
  g.gbDisableCatActions = !g.gbDisableCatActions;
  mSettings::SaveXMLSetting("Options", "DisableCatActions", g.gbDisableCatActions);
  hooks::AddIn().ResetCEDisableCatActions();
  mRibbonBar::InvalidateRibbons("grpQYActions.DisableCatActions", 16);
  if (g.glOutlookVersion < 14) {
    mExplorerBar::SetAllPopupButtonStates(1);
    mExplorerBar::SetDisableCatActionsButtonState(Explorer());
  } else {
    mRibbonBar::InvalidateRibbons("grpQYActions.DisableCatActions", 8);
    mRibbonBar::InvalidateRibbons("DisableCatActions.1", 1);
    mRibbonBar::InvalidateRibbons("DisableCatActions.2", 1);
  }
}

// Switch Focus: from the grid back to Outlook's item list, from anywhere
// else into the grid.
void frmCategories::SwitchFocus() {
  platform::Windows& w = Win();
  const platform::HWND hWndFocus = w.GetFocus();
  const platform::HWND hWndParent = hWndFocus != 0 ? w.GetParent(hWndFocus) : 0;
  const platform::HWND hWndGrid = CategoryEditor.hWnd();
  if (hWndFocus != 0 && (hWndFocus == hWndGrid || hWndParent == hWndGrid)) {
    if (G().glOutlookVersion < 14) {
      const platform::HWND hWndItemList = DockedItemList();
      if (hWndItemList != 0) w.SetFocus(hWndItemList);
    } else if (mDockData::FindItemListHandle2010(mhWndExplorer_, mhWndSwitchFocus_)) {
      w.SetFocus(mhWndSwitchFocus_);
    }
    return;
  }
  if (G().glOutlookVersion >= 14) mhWndSwitchFocus_ = hWndFocus;
  Win().SetFocus(CategoryEditor.hWnd());
}

// --- The filter box -----------------------------------------------------------------------

void frmCategories::SetFilterBoxHint(const std::string& sHint, bool bStatusPane) {
  const codejock::CommandBarActionPtr filter = CommandBars.Action(cmd::ID_FILTERBAR_FILTER);
  filter->TooltipText(sHint);
  filter->DescriptionText(sHint);
  if (!bStatusPane) return;
  if (codejock::StatusBarPane* pane = CommandBars.GetStatusBar().FindPane(kIdlePane)) pane->Text = sHint;
}

void frmCategories::ApplyFilterBoxText(const std::string& sText) {
  CategoryEditor.FilterText(sText);
  CategoryEditor.Populate();
}

void frmCategories::ClearFilterBox() {
  CommandBars.Action(cmd::ID_FILTERBAR_FILTER)->Text("");
  SetFilterBoxHint(kFilterHint, false);
  ApplyFilterBoxText("");
}

void frmCategories::CommandBars_ControlNotify(std::int32_t lControlID, std::int32_t Code) {
  TopLevel({"frmCategories.CommandBars_ControlNotify(Control,Code,NotifyData,Handled)",
            [&] {
              return Values{Variant::Object("CommandBarControl", true), Code};
            }},
           [&] {
             if (lControlID != cmd::ID_FILTERBAR_FILTER) return;
             // Text the program puts into the box filters nothing.
             if (CommandBars.FocusedEdit() != cmd::ID_FILTERBAR_FILTER) return;
             const std::string sText = CommandBars.Action(cmd::ID_FILTERBAR_FILTER)->Text();
             ApplyFilterBoxText(sText);
             SetFilterBoxHint(sText.empty() ? kFilterHint : kRemoveFilterHint, true);
             mEvents::UpdateScrollbar(CategoryEditor, ScrollBarVert);
           });
}

// --- Keys while a control of the bars has the focus ------------------------------------

void frmCategories::CommandBars_CommandBarKeyDown(std::int32_t lBar, std::int32_t& KeyCode, std::int32_t Shift) {
  TopLevel({"frmCategories.CommandBars_CommandBarKeyDown(CommandBar,KeyCode,Shift)",
            [&] {
              return Values{lBar, KeyCode, Shift};
            },
            "hWndLastFocus", [&] { return Values{vb::Hex(static_cast<std::int32_t>(mhWndLastFocus_))}; }},
           [&] {
             const bool bFilterFocused = CommandBars.FocusedEdit() == cmd::ID_FILTERBAR_FILTER;
             // The click-away takes the keyboard out of the box; the grid
             // (or Outlook) then takes it.
             auto leaveBars = [&] {
               HitMouseButton();
               CommandBars.FocusEdit(0);
             };
             if (KeyCode == platform::VK_TAB && bFilterFocused) {
               KeyCode = 0;
               leaveBars();
               Win().SetFocus(CategoryEditor.hWnd());
             } else if (KeyCode == platform::VK_ESCAPE) {
               KeyCode = 0;
               leaveBars();
               Win().SetFocus(CategoryEditor.hWnd());
               ClearFilterBox();
               UpdateIdleText();
               codejock::StatusBar& status = CommandBars.GetStatusBar();
               if (codejock::StatusBarPane* pane = status.FindPane(kIdlePane)) pane->Text = status.IdleText();
               mEvents::UpdateScrollbar(CategoryEditor, ScrollBarVert);
               ServeWaitingRead();
             } else if (KeyCode == 'S' && Shift == kCtrl && bFilterFocused) {
               KeyCode = 0;
               SaveCategories();
               RedrawDockedClientWindow();
             } else if (KeyCode == 'Z' && Shift == kCtrlShift && bFilterFocused) {
               KeyCode = 0;
               leaveBars();
               platform::Windows& w = Win();
               if (G().glOutlookVersion < 14) {
                 const platform::HWND hWndItemList = DockedItemList();
                 if (hWndItemList != 0) w.SetFocus(hWndItemList);
               } else if (mDockData::FindItemListHandle2010(mhWndExplorer_, mhWndLastFocus_)) {
                 w.SetFocus(mhWndLastFocus_);
               }
             }
           });
}

void frmCategories::HitMouseButton() {
  PassOn({"frmCategories.HitMouseButton", {}, {}, {}, ERR_SAVE_ONLY}, [&] {
    platform::Windows& w = Win();
    platform::POINT keep{};
    w.GetCursorPos(keep);
    platform::POINT point = G().glOutlookVersion > 14 ? platform::POINT{1, 1} : platform::POINT{10, 10};
    w.ClientToScreen(hWnd(), point);
    w.SetCursorPos(point.x, point.y);
    platform::INPUT inputs[2];
    inputs[0].type = platform::INPUT_MOUSE;
    inputs[0].mi.dwFlags = platform::MOUSEEVENTF_LEFTDOWN;
    inputs[1].type = platform::INPUT_MOUSE;
    inputs[1].mi.dwFlags = platform::MOUSEEVENTF_LEFTUP;
    w.SendInput(2, inputs, static_cast<int>(sizeof(platform::INPUT)));
    w.SetCursorPos(keep.x, keep.y);
  });
}

// --- The bars' visibility and layout ---------------------------------------------------

void frmCategories::CommandBars_ControlSelected(std::int32_t lControlID) {
  TopLevel({"frmCategories.CommandBars_ControlSelected(Control)",
            [&] { return Values{Variant::Object("CommandBarControl", lControlID != 0)}; }},
           [&] {
             if (lControlID == 0 || !CommandBars.Action(lControlID)) return;
             if (lControlID != cmd::ID_CATEGORIES_TOOLBARS) return;
             // The submenu shows the bars as they are, whatever hid them.
             CommandBars.Action(cmd::ID_TOOLBARS_MENUBAR)->Checked(CommandBars.Bar(kMenuBar).Visible);
             CommandBars.Action(cmd::ID_TOOLBARS_FILTERBAR)->Checked(CommandBars.Bar(kFilterBar).Visible);
             CommandBars.Action(cmd::ID_TOOLBARS_STANDARD)->Checked(CommandBars.Bar(kStandardBar).Visible);
           });
}

void frmCategories::CommandBars_CustomizationDone() {
  TopLevel({"frmCategories.CommandBars_CustomizationDone"},
           [&] { mSettings::SaveCommandBarLayout(CommandBars, "Category Editor"); });
}

void frmCategories::CommandBars_ToolBarVisibleChanged(std::int32_t lBar) {
  TopLevel({"frmCategories.CommandBars_ToolBarVisibleChanged(ToolBar)", [&] { return Values{lBar}; }},
           [&] { mSettings::SaveCommandBarLayout(CommandBars, "Category Editor"); });
}

// The grid's host fills the free rectangle; the scroll bar takes its strip
// at the right, the grid the rest.
void frmCategories::CommandBars_Resize(std::int32_t Left, std::int32_t Top, std::int32_t Right, std::int32_t Bottom) {
  platform::Windows& w = Win();
  const double lTwipsX = w.TwipsPerPixelX();
  const double lTwipsY = w.TwipsPerPixelY();
  std::int32_t lBarWidth = 17;
  IgnoreErrors([&] { lBarWidth = static_cast<std::int32_t>(255 / lTwipsX); });
  IgnoreErrors([&] {
    if (G().glOutlookVersion >= 15) ScrollBarVert.Visible(false);
  });
  IgnoreErrors([&] {
    picCategoryEditor.Move(Left * lTwipsX, Top * lTwipsY, (Right - Left) * lTwipsX, (Bottom - Top) * lTwipsY);
  });
  const double dBarWidth = lBarWidth * lTwipsX;
  IgnoreErrors(
      [&] { ScrollBarVert.Move(picCategoryEditor.Width() - dBarWidth, 0, dBarWidth, picCategoryEditor.Height()); });
  IgnoreErrors([&] {
    CategoryEditor.Move(0, 0, std::max(0.0, picCategoryEditor.Width() - dBarWidth), picCategoryEditor.Height());
  });
  IgnoreErrors([&] {
    CategoryEditor.Visible(false);
    CategoryEditor.Visible(true);
  });
}

}  // namespace qy
