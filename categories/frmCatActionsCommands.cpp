// The Category Actions window's command bars: the command set with its bars,
// menus and keys, what each command does, the filter box, the keys handled
// while the filter box has the focus, the bars' visibility and saved layout,
// the placement of the grid in the client area, and the window's timers.
#include <algorithm>
#include <string>
#include <vector>

#include "categories/frmCatActOpt.h"
#include "categories/frmCatActions.h"
#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Vb.h"
#include "core/mSharedWindows.h"
#include "platform/win/Windows.h"
#include "settings_ui/layouts/mSettingsLayouts.h"
#include "settings_ui/layouts/mThemes.h"

namespace qy::frmCatActions {
namespace {

// Builds the window's commands, menus and bars from one table and turns their events into work on
// the form. A command arrives at CommandBars_Execute by its id, whether it was picked from a menu,
// a button or a key. Text typed in the filter box goes through CommandBars_ControlNotify to the
// grid, and ClearFilter takes it away again. Form_Resize starts the layout and CommandBars_Resize
// fits the grid into the area the bars leave. The timer handlers at the end do work that was put
// off by the code arming them.
constexpr const char* kSection = "Category Actions";
constexpr const char* kFilterPrompt = "Type here to filter Category Actions (Ctrl+F)";
constexpr const char* kRemoveFilter = "Press Esc to Remove Filter";
constexpr std::int32_t kIdlePane = 0;
// Bar numbers follow the order of the AddBar calls in CreateCommands, and Form_Load uses the same
// numbers as plain literals. Reordering those calls would make the filter code act on another bar.
constexpr std::int32_t kMenuBar = 1;
constexpr std::int32_t kStandardBar = 2;
constexpr std::int32_t kFilterBar = 3;
// Ctrl has two encodings here: bit 2 in the Shift argument of key events, and FCONTROL, 8, in key
// bindings. They cannot be exchanged.
constexpr std::int32_t kCtrl = 2;
constexpr std::int32_t FCONTROL = 8, FALT = 16;

struct CommandDesign {
  std::int32_t id;
  const char* caption;
  const char* tooltip;
  const char* description;
  const char* category;
  // Text for display only. The key itself works through KeyBindings in CreateCommands, so a
  // changed shortcut has to be edited in both places.
  const char* shortcut;
};

// Each id used in a menu or bar below needs a row here, since the menus refer to actions by id. An
// ampersand in a caption marks the access key.
constexpr CommandDesign kCommands[] = {
    {cmd::ID_FILE_SAVE, "&Save Category Actions", "Save Category Actions", "Save the Category Action(s)", "File",
     "Ctrl+S"},
    {cmd::ID_HELP_HELP, "&Help with Category Actions", "Help with Category Actions",
     "Display help regarding Category Actions", "File", ""},
    {cmd::ID_APP_EXIT, "E&xit", "Close", "Close the Category Actions dialog", "File", "Alt+Q"},
    {cmd::ID_NEW_CATEGORY_ACTION, "Insert &New Category Action", "New Category Action", "Insert a new Category Action",
     "Edit", "Ctrl+N"},
    {cmd::ID_DELETE_CATEGORY_ACTIONS, "Delete &Category Action(s)", "Delete Category Action(s)",
     "Delete the selected Category Action(s)", "Edit", "Ctrl+Del"},
    {cmd::ID_INCREASE_PRIORITY, "Move Action &Up", "Move the Category Action(s) Up",
     "Move the Category Action(s) up in the sequence", "Edit", "Ctrl+Up Arrow"},
    {cmd::ID_DECREASE_PRIORITY, "Move Action &Down", "Move the Category Action(s) Down",
     "Move the Category Action(s) down in the sequence", "Edit", "Ctrl+Down Arrow"},
    {cmd::ID_EDIT_OPTIONS, "&Action Settings", "Configure Category Action Settings",
     "Configure Category Action Settings", "Edit", "Ctrl+E"},
    {cmd::ID_TOOLBARS, "&Toolbars", "", "", "View", ""},
    {cmd::ID_TOOLBARS_MENUBAR, "&Menu Bar", "Menu Bar", "Show the Menu Bar", "Toolbars", ""},
    {cmd::ID_TOOLBARS_STANDARD, "&Standard", "Standard Toolbar", "Show the Standard Toolbar", "Toolbars", ""},
    {cmd::ID_TOOLBARS_FILTERBAR, "&Filter Bar", "Filter Bar", "Show the Filter Bar", "Toolbars", ""},
    {cmd::ID_TOOLBARS_CUSTOMIZE, "&Customize", "Customize the Toolbars", "Customize the Toolbars", "Toolbars", ""},
    {cmd::ID_VIEW_STATUS_BAR, "&Status Bar", "Toggle StatusBar", "Show or hide the status bar", "View", ""},
    {cmd::ID_FILTERBAR_FILTER, "Filter", "Enter Text to Filter List", "Enter text to filter the list", "Filter Bar",
     ""},
    {cmd::ID_FILTERBAR_CLEARFILTER, "Clear Filter", "Clear Filter", "", "Filter Bar", ""},
    {cmd::ID_POPUP, "Popup", "Popup", "", "", ""},
    {cmd::ID_MENU_FILE, "&File", "", "", "", ""},
    {cmd::ID_MENU_EDIT, "&Edit", "", "", "", ""},
    {cmd::ID_MENU_VIEW, "&View", "", "", "", ""},
};

}  // namespace

void Form::CreateCommands() {
  for (const CommandDesign& c : kCommands) {
    const codejock::CommandBarActionPtr action = CommandBars.AddAction(c.id, c.caption, c.category);
    action->TooltipText(c.tooltip);
    action->DescriptionText(c.description);
    action->ShortcutText(c.shortcut);
  }
  // The three bars start out visible, so their check marks start set. CommandBars_ControlSelected
  // later corrects the Standard and Filter Bar marks from the real bars.
  for (std::int32_t id : {cmd::ID_TOOLBARS_MENUBAR, cmd::ID_TOOLBARS_STANDARD, cmd::ID_TOOLBARS_FILTERBAR})
    CommandBars.Action(id)->Checked(true);
  CommandBars.SetPopup(cmd::ID_MENU_FILE, {cmd::ID_FILE_SAVE, cmd::ID_HELP_HELP, cmd::ID_APP_EXIT});
  CommandBars.SetPopup(cmd::ID_MENU_EDIT, {cmd::ID_NEW_CATEGORY_ACTION, cmd::ID_DELETE_CATEGORY_ACTIONS,
                                           cmd::ID_INCREASE_PRIORITY, cmd::ID_DECREASE_PRIORITY, cmd::ID_EDIT_OPTIONS});
  CommandBars.SetPopup(cmd::ID_MENU_VIEW, {cmd::ID_TOOLBARS, cmd::ID_VIEW_STATUS_BAR});
  // The Menu Bar is left out of this submenu, and CommandBars_Execute has no case for it, so these
  // commands offer no way to hide it.
  CommandBars.SetPopup(cmd::ID_TOOLBARS,
                       {cmd::ID_TOOLBARS_STANDARD, cmd::ID_TOOLBARS_FILTERBAR, cmd::ID_TOOLBARS_CUSTOMIZE});
  // The popup's menu is defined like any other and placed on the menu bar below; Form_Load then
  // hides that entry.
  CommandBars.SetPopup(cmd::ID_POPUP, {cmd::ID_FILE_SAVE, cmd::ID_NEW_CATEGORY_ACTION, cmd::ID_DELETE_CATEGORY_ACTIONS,
                                       cmd::ID_INCREASE_PRIORITY, cmd::ID_DECREASE_PRIORITY, cmd::ID_EDIT_OPTIONS,
                                       cmd::ID_TOOLBARS, cmd::ID_HELP_HELP});
  // The order of these three calls fixes the bar numbers 1, 2 and 3.
  CommandBars.AddBar("Menu Bar", {cmd::ID_MENU_FILE, cmd::ID_MENU_EDIT, cmd::ID_MENU_VIEW, cmd::ID_POPUP});
  CommandBars.AddBar("Standard",
                     {cmd::ID_FILE_SAVE, cmd::ID_NEW_CATEGORY_ACTION, cmd::ID_DELETE_CATEGORY_ACTIONS,
                      cmd::ID_INCREASE_PRIORITY, cmd::ID_DECREASE_PRIORITY, cmd::ID_EDIT_OPTIONS, cmd::ID_HELP_HELP});
  CommandBars.AddBar("Filter Bar", {cmd::ID_FILTERBAR_FILTER, cmd::ID_FILTERBAR_CLEARFILTER});
  // Ctrl+F is not bound here, although the filter prompt names it. Within the filter box it is
  // handled by CommandBars_CommandBarKeyDown.
  CommandBars.KeyBindings() = {{FCONTROL, 'S', cmd::ID_FILE_SAVE},
                               {FALT, 'Q', cmd::ID_APP_EXIT},
                               {FCONTROL, 'N', cmd::ID_NEW_CATEGORY_ACTION},
                               {FCONTROL, platform::VK_DELETE, cmd::ID_DELETE_CATEGORY_ACTIONS},
                               {FCONTROL, platform::VK_UP, cmd::ID_INCREASE_PRIORITY},
                               {FCONTROL, platform::VK_DOWN, cmd::ID_DECREASE_PRIORITY},
                               {FCONTROL, 'E', cmd::ID_EDIT_OPTIONS}};
  CommandBars.EnableActions();
  CommandBars.EnableCustomization(true);

  // The bars are a member of the form, so these callbacks, which capture this, do not outlive it.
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

// --- Commands --------------------------------------------------------------------------

void Form::CommandBars_Execute(std::int32_t lControlID) {
  TopLevel(
      {"frmCatActions.CommandBars_Execute(Control)", [&] { return Values{Variant::Object("CommandBarControl", true)}; },
       "Control.ID", [&] { return Values{lControlID}; }},
      [&] {
        switch (lControlID) {
          case cmd::ID_FILE_SAVE:
            SaveChanges();
            break;
          case cmd::ID_APP_EXIT:
            // The result is not needed: when the user cancels, CloseForm has simply left the
            // window open.
            CloseForm();
            break;
          case cmd::ID_HELP_HELP: {
            // In an address for the HTML Help viewer, the part before the double colon is the help
            // file and the part after it is the page inside.
            const std::string sHelp = G().gsAppFolder.string() + "\\Quillory.chm::/html\\Category Actions.htm";
            // The shell records its own failure (logged only).
            mShared::ShellEx(hWnd(), "hh.exe", sHelp, "", "open", 1, false);
            break;
          }
          case cmd::ID_NEW_CATEGORY_ACTION:
            InsertNewCatActionRecord();
            break;
          case cmd::ID_DELETE_CATEGORY_ACTIONS:
            // When nothing was deleted the case ends here, so the grid is not marked as changed.
            // After a deletion the separate scroll bar must be fitted to the smaller number of
            // rows.
            if (!hooks::MenuBuilder().DeleteReportSelection(CatActions)) break;
            hooks::Editor().UpdateScrollbar(CatActions, ScrollBarVert);
            MarkChanged();
            break;
          case cmd::ID_INCREASE_PRIORITY:
          case cmd::ID_DECREASE_PRIORITY:
            // One call serves both commands: the comparison is true for moving up and false for
            // moving down. The grid counts as changed only if MoveRecords returns true.
            if (MoveRecords(lControlID == cmd::ID_INCREASE_PRIORITY)) MarkChanged();
            break;
          case cmd::ID_EDIT_OPTIONS:
            // The dialog is opened by ShowCatActOptTimer_Timer about 100 ms later, so this command
            // event has returned before the dialog appears.
            ShowCatActOptTimer.Interval(100);
            ShowCatActOptTimer.Enabled(true);
            break;
          case cmd::ID_FILTERBAR_CLEARFILTER:
            ClearFilter();
            break;
          case cmd::ID_TOOLBARS_STANDARD:
          case cmd::ID_TOOLBARS_FILTERBAR: {
            const codejock::CommandBarActionPtr action = CommandBars.Action(lControlID);
            // The check mark is flipped first and the bar follows it. ControlSelected has matched
            // the mark to the bar when the submenu was opened, so the flip starts from the true
            // state.
            action->Checked(!action->Checked());
            CommandBars.ShowBar(lControlID == cmd::ID_TOOLBARS_STANDARD ? kStandardBar : kFilterBar, action->Checked());
            break;
          }
          case cmd::ID_VIEW_STATUS_BAR: {
            codejock::StatusBar& status = CommandBars.GetStatusBar();
            // Here the bar leads and the check mark follows, the reverse of the toolbar case. The
            // layout is worked out again because the area left for the grid changes height.
            status.Visible(!status.Visible());
            CommandBars.Action(lControlID)->Checked(status.Visible());
            CommandBars.RecalcLayout();
            break;
          }
          default:
            break;
        }
      });
}

// --- The filter box ---------------------------------------------------------------------

void Form::SetFilterHint(const std::string& sHint, bool bStatusPane) {
  const codejock::CommandBarActionPtr filter = CommandBars.Action(cmd::ID_FILTERBAR_FILTER);
  filter->TooltipText(sHint);
  filter->DescriptionText(sHint);
  // Load and ClearFilter pass false, because the status pane then carries the count of the rules.
  // Typing in the box passes true.
  if (!bStatusPane) return;
  // The pane may be missing: it is added near the end of Form_Load, so the lookup is tested before
  // use.
  if (codejock::StatusBarPane* pane = CommandBars.GetStatusBar().FindPane(kIdlePane)) pane->Text = sHint;
}

bool Form::FilterBoxFocused() const {
  return CommandBars.FocusedEdit() == cmd::ID_FILTERBAR_FILTER;
}

void Form::ClearFilter() {
  // The box is emptied first and the focus moved to the grid, before the grid's own filter is
  // removed. The new filter text shows in the rows only after Populate, and the scroll bar and the
  // idle text come last because they depend on the rows.
  CommandBars.Action(cmd::ID_FILTERBAR_FILTER)->Text("");
  SetFilterHint(kFilterPrompt, false);
  CommandBars.FocusEdit(0);
  // Giving the grid the focus can fail, for instance while the window is hidden. That must not
  // stop the filter from being removed.
  IgnoreErrors([&] { CatActions.SetFocus(); });
  CatActions.FilterText("");
  CatActions.Populate();
  hooks::Editor().UpdateScrollbar(CatActions, ScrollBarVert);
  UpdateIdleText();
}

void Form::CommandBars_ControlNotify(std::int32_t lControlID, std::int32_t Code) {
  TopLevel({"frmCatActions.CommandBars_ControlNotify(Control,Code,NotifyData,Handled)",
            [&] {
              return Values{Variant::Object("CommandBarControl", true), Code};
            }},
           [&] {
             // Only the filter box counts, and only while it has the focus. Notifications of other
             // controls, or of text set by code while the focus is elsewhere, do not filter the
             // grid.
             if (lControlID != cmd::ID_FILTERBAR_FILTER || !FilterBoxFocused()) return;
             // The grid's columns other than Categories take no part in the
             // filter (frmCatActionsGrid.cpp).
             const std::string sFilter = CommandBars.Action(cmd::ID_FILTERBAR_FILTER)->Text();
             // The text is applied on each notification, not on Enter. The rows are rebuilt before
             // the scroll bar is updated, since the scroll range depends on them.
             CatActions.FilterText(sFilter);
             CatActions.Populate();
             // With "abc" in the box the hint tells how to remove the filter; once the box is
             // emptied by hand it goes back to the prompt.
             SetFilterHint(sFilter.empty() ? kFilterPrompt : kRemoveFilter, true);
             hooks::Editor().UpdateScrollbar(CatActions, ScrollBarVert);
           });
}

void Form::RefreshFilterBar() {
  // A hidden Filter Bar is left alone, because the second ShowBar below would otherwise bring it
  // back against the user's choice.
  if (!CommandBars.Bar(kFilterBar).Visible) return;
  // Taken before the bar is hidden, so the hide and show are not seen as flicker. The lock is a
  // local object and ends with the method.
  WindowLock lock;
  lock.LockWindow(hWnd(), "frmCatActions.RefreshFilterBar");
  CommandBars.ShowBar(kFilterBar, false);
  CommandBars.ShowBar(kFilterBar, true);
}

void Form::CommandBars_CommandBarKeyDown(std::int32_t lBar, std::int32_t& KeyCode, std::int32_t Shift) {
  TopLevel({"frmCatActions.CommandBars_CommandBarKeyDown(CommandBar,KeyCode,Shift)",
            [&] {
              return Values{lBar, KeyCode, Shift};
            }},
           [&] {
             // Testing the Ctrl bit with a mask lets Ctrl+Shift+F, Shift 3, through as well as
             // Ctrl+F, Shift 2.
             if (KeyCode == platform::VK_TAB || (KeyCode == 'F' && (Shift & kCtrl) != 0)) {
               // With an empty grid there is nothing to move to, and outside the filter box the
               // key is not ours. KeyCode is left as it is, so the key keeps its usual effect.
               if (CatActions.Records().Count() == 0 || !FilterBoxFocused()) return;
               // Setting the key code to 0 tells the control that the key has been used up.
               KeyCode = 0;
               // The bar is refreshed first and the focus set afterwards, so that hiding and
               // showing the bar cannot disturb the grid's new focus.
               RefreshFilterBar();
               CommandBars.FocusEdit(0);
               IgnoreErrors([&] { CatActions.SetFocus(); });
             } else if (KeyCode == platform::VK_ESCAPE) {
               // Esc is taken without asking which bar or box has the focus, so ClearFilter also
               // runs when no filter is set; it then only rebuilds the same rows.
               KeyCode = 0;
               RefreshFilterBar();
               ClearFilter();
             }
           });
}

// --- The bars --------------------------------------------------------------------------

void Form::CommandBars_ControlSelected(std::int32_t lControlID) {
  Handled({"frmCatActions.CommandBars_ControlSelected(Control)",
           [&] { return Values{Variant::Object("CommandBarControl", lControlID != 0)}; }},
          [&] {
            // An id of 0 means that no control is selected. Ids without an action are passed over
            // too, before any lookup depends on them.
            if (lControlID == 0 || !CommandBars.Action(lControlID)) return;
            if (lControlID != cmd::ID_TOOLBARS) return;
            // The marks are read from the bars as the Toolbars submenu is selected, because a bar
            // can also be shown or hidden by other means than the commands here.
            CommandBars.Action(cmd::ID_TOOLBARS_FILTERBAR)->Checked(CommandBars.Bar(kFilterBar).Visible);
            CommandBars.Action(cmd::ID_TOOLBARS_STANDARD)->Checked(CommandBars.Bar(kStandardBar).Visible);
          },
          {.cleanUp = [](Failure& failure) { failure.error.number = ERR_CANCEL; }});
}

void Form::CommandBars_CustomizationDone() {
  TopLevel({"frmCatActions.CommandBars_CustomizationDone"},
           [&] { mSettings::SaveCommandBarLayout(CommandBars, kSection); });
}

void Form::CommandBars_ToolBarVisibleChanged(std::int32_t lBar) {
  TopLevel({"frmCatActions.CommandBars_ToolBarVisibleChanged(ToolBar)", [&] { return Values{lBar}; }},
           [&] { mSettings::SaveCommandBarLayout(CommandBars, kSection); });
}

void Form::Form_Resize() {
  IgnoreErrors([&] {
    platform::Windows& w = Win();
    // ScaleWidth is in twips and the bars want pixels. At 15 twips per pixel, 8500 becomes 566, as
    // the cast drops the fraction. The bars then report the area they leave through
    // CommandBars_Resize.
    CommandBars.RecalcLayout(static_cast<std::int32_t>(ScaleWidth() / w.TwipsPerPixelX()),
                             static_cast<std::int32_t>(ScaleHeight() / w.TwipsPerPixelY()));
  });
}

// The rectangle comes in pixels and the controls are moved in twips. At 15 twips per pixel, (0,
// 50, 600, 400) puts the picture box at 0, 750 with a size of 9000 by 5250.
void Form::CommandBars_Resize(std::int32_t Left, std::int32_t Top, std::int32_t Right, std::int32_t Bottom) {
  platform::Windows& w = Win();
  const double dTwipsX = w.TwipsPerPixelX();
  const double dTwipsY = w.TwipsPerPixelY();
  // Each move ignores its own errors, so one control that cannot be moved does not keep the others
  // from their places.
  IgnoreErrors(
      [&] { picCatActions.Move(Left * dTwipsX, Top * dTwipsY, (Right - Left) * dTwipsX, (Bottom - Top) * dTwipsY); });
  // Reads the picture box's size, so it must come after the move above. The scroll bar keeps its
  // width and is set against the right edge.
  IgnoreErrors([&] {
    ScrollBarVert.Move(picCatActions.Width() - ScrollBarVert.Width(), 0, ScrollBarVert.Width(), picCatActions.Height());
  });
  IgnoreErrors([&] {
    // The grid takes what the scroll bar leaves: 9000 less a bar of 255 gives 8745. The lower
    // limit of 0 stops a negative width when the window is narrower than the bar.
    CatActions.Move(0, 0, std::max(0.0, picCatActions.Width() - ScrollBarVert.Width()), picCatActions.Height());
  });
  // Comes last, because how far the grid scrolls depends on the height it has just been given.
  IgnoreErrors([&] { hooks::Editor().UpdateScrollbar(CatActions, ScrollBarVert); });
}

// --- Timers ----------------------------------------------------------------------------

void Form::ShowCatActOptTimer_Timer() {
  TopLevel({"frmCatActions.ShowCatActOptTimer_Timer"}, [&] {
    // Stopped before the dialog is opened, or the timer could tick again while the dialog is up
    // and call ShowFor a second time.
    ShowCatActOptTimer.Enabled(false);
    frmCatActOpt::ShowFor(*this);
  });
}

void Form::WindowLockTimer_Timer() {
  TopLevel({"frmCatActions.WindowLockTimer_Timer"}, [&] {
    WindowLockTimer.Enabled(false);
    // Ends the lock that ClearWindowLock left in place. If the unload has already dropped it, the
    // pointer is empty and this does nothing.
    mWindowLock.reset();
  });
}

void Form::EditTimer_Timer() {
  TopLevel({"frmCatActions.EditTimer_Timer",
            {},
            "mlEditRow,mlEditColumn",
            [&] {
              return Values{mlEditRow, mlEditColumn};
            }},
           [&] {
             EditTimer.Enabled(false);
             // Both numbers must be set for an edit. If only one is, the pair is reset so that no
             // half-set cell is left for a later tick.
             if (mlEditRow < 0 || mlEditColumn < 0) {
               mlEditRow = -1;
               mlEditColumn = -1;
               return;
             }
             // The edit in progress is ended first, so the old cell is finished before another one
             // opens.
             if (CatActions.EditedItem()) CatActions.EditItem(nullptr, nullptr);
             // The row and column are kept as numbers and looked up only now, because the grid may
             // have been populated again since the timer was armed and its row objects replaced.
             EditCell(CatActions.Row(mlEditRow), ColumnOf(mlEditColumn));
             // Reset after the edit has been started, so that if EditCell fails, the error record
             // still shows which cell was meant.
             mlEditRow = -1;
             mlEditColumn = -1;
           });
}

}  // namespace qy::frmCatActions
