// The Category Actions window: its public members, its load with the saved
// size, placement, bars and rules, its close with the prompt to save, its
// unload with what it keeps in the settings, and the save of the rules.
#include "categories/frmCatActions.h"

#include "categories/mCatActions.h"
#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Vb.h"
#include "core/mGraphics.h"
#include "core/mSettings.h"
#include "core/mSharedWindows.h"
#include "core/mTools.h"
#include "platform/win/Windows.h"
#include "settings_ui/layouts/mSettingsLayouts.h"

namespace qy::frmCatActions {
namespace {

// Runs the life of a window that edits rules in a grid: event wiring, load, prompt on close,
// unload and save. Form_Load reads the owner and the silent flag, so callers set both before
// loading. It restores size, bars and rules, and sets mbLoaded only at its end; Form_Unload stores
// layout only when that flag is set and the load was not silent. CloseForm settles unsaved edits
// before it unloads. The free functions at the end reach one Form held in the state of P().
constexpr const char* kSection = "Category Actions";
constexpr const char* kFilterPrompt = "Type here to filter Category Actions (Ctrl+F)";
// frmCatActionsCommands.cpp finds this pane by its own constant of the same value, so the two must
// change together.
constexpr std::int32_t kIdlePane = 0;
constexpr std::int32_t WM_NCACTIVATE = 0x0086;

struct CatActionsFormState {
  // The factory runs when the form is first dereferenced. Exists() does not run it, which lets
  // callers ask about the window without making one.
  forms::Instance<Form> form{[] { return forms::New<Form>(P().machine()); }};
};

CatActionsFormState& State() {
  return P().State<CatActionsFormState>();
}

// The Menu Builder's window when it is loaded (0: not loaded).
platform::HWND MenuBuilderWindow() {
  // Returns 0 unless the builder is loaded, exists and its form has a window. hWndOwner must
  // therefore not take 0 for a match.
  if (!hooks::MenuBuilder().Loaded() || !hooks::MenuBuilder().Exists()) return 0;
  forms::Form& report = hooks::MenuBuilder().Report().Window();
  return report.IsLoaded() ? report.hWnd() : 0;
}

}  // namespace

// The handlers capture this, and the timers and grid they are set on are members of the form, so
// the callbacks go away together with the object they point to.
Form::Form(platform::Machine& machine) : forms::Form(machine, "frmCatActions") {
  CreateCommands();
  EditTimer.TimerEvent = [this] { EditTimer_Timer(); };
  ShowCatActOptTimer.TimerEvent = [this] { ShowCatActOptTimer_Timer(); };
  WindowLockTimer.TimerEvent = [this] { WindowLockTimer_Timer(); };
  CatActions.RequestEdit = [this](const codejock::ReportRowPtr& row, const codejock::ReportColumnPtr& column,
                                  const codejock::ReportRecordItemPtr& item,
                                  bool& cancel) { CatActions_RequestEdit(row, column, item, cancel); };
  CatActions.ValueChanging = [this](const codejock::ReportRowPtr& row, const codejock::ReportColumnPtr& column,
                                    const codejock::ReportRecordItemPtr& item, codejock::ReportValue& value,
                                    bool& cancel) { CatActions_ValueChanging(row, column, item, value, cancel); };
  CatActions.ValueChanged = [this](const codejock::ReportRowPtr& row, const codejock::ReportColumnPtr& column,
                                   const codejock::ReportRecordItemPtr& item) {
    CatActions_ValueChanged(row, column, item);
  };
  CatActions.InplaceButtonDown = [this](const codejock::ReportInplaceButton& button) {
    CatActions_InplaceButtonDown(button);
  };
  CatActions.PreviewKeyDown = [this](int& key, int shift, bool& cancel) {
    CatActions_PreviewKeyDown(key, shift, cancel);
  };
  CatActions.RowRClick = [this](const codejock::ReportRowPtr& row, const codejock::ReportRecordItemPtr& item) {
    CatActions_RowRClick(row, item);
  };
  CatActions.DragDropCompleted = [this](const std::vector<codejock::ReportRecordPtr>& records, std::int32_t effect) {
    CatActions_DragDropCompleted(records, effect);
  };
}

Form::~Form() = default;

void Form::Design() {
  Caption("Category Actions");
  CatActions.Tag("CatActions");
  // No timer runs until some method arms it. Each tick handler disables its own timer first, so
  // all three act as single delays, not as repeating clocks.
  for (forms::Timer* timer : {&EditTimer, &ShowCatActOptTimer, &WindowLockTimer}) timer->Enabled(false);
  CommandBars.AttachToForm(*this);
}

// --- Public members ------------------------------------------------------------------

void Form::Changes(bool bChanges) {
  PassOn({"frmCatActions.Changes(bChanges)", [&] { return Values{bChanges}; }}, [&] {
    mbChanges = bChanges;
    // The Save command mirrors mbChanges. Setting the flag directly would leave the command out of
    // step; Form_Load does so only because it disables the command itself.
    CommandBars.Action(cmd::ID_FILE_SAVE)->Enabled(bChanges);
  });
}

void Form::MarkChanged() {
  Changes(true);
}

void Form::hWndOwner(platform::HWND hWnd) {
  // The builder test is made once, here, and not repeated at load. The builder's window must
  // already be loaded when its handle is passed in. Both zero tests are needed: with no owner and
  // no builder, 0 == 0 would otherwise count as a match.
  mhWndOwner = hWnd;
  const platform::HWND hWndBuilder = MenuBuilderWindow();
  mbMenuBuilder = hWnd != 0 && hWndBuilder != 0 && hWndBuilder == hWnd;
}

void Form::SetWindowLock() {
  PassOn({"frmCatActions.SetWindowLock"}, [&] {
    // The old lock is destroyed before the new one is constructed, so two locks of this form never
    // exist at once.
    mWindowLock.reset();
    mWindowLock = std::make_unique<WindowLock>();
    mWindowLock->LockWindow(hWnd(), "");
  });
}

void Form::ClearWindowLock() {
  PassOn({"frmCatActions.ClearWindowLock"}, [&] {
    // The lock is not dropped here but in WindowLockTimer_Timer about 100 ms later, which gives
    // the window time to finish its pending work before it paints.
    WindowLockTimer.Interval(100);
    WindowLockTimer.Enabled(true);
  });
}

// --- Load ----------------------------------------------------------------------------

void Form::Form_Load() {
  Handled({"frmCatActions.Form_Load"},
          [&] {
            HuntERR31::Trace("frmCatActions.Form_Load");
            // The flag stays false until the last step below. The block that runs after the load
            // reads it to tell a finished load from a broken one.
            mbLoaded = false;
            // A negative row or column tells EditTimer_Timer that no cell is waiting to be edited.
            mlEditRow = -1;
            mlEditColumn = -1;
            EditTimer.Enabled(false);
            ShowCatActOptTimer.Enabled(false);
            platform::Windows& w = Win();
            // Only the Menu Builder is disabled by hand. Form_Unload must enable it again, on its
            // normal path and on its failure path.
            if (mbMenuBuilder) w.EnableWindow(mhWndOwner, false);

            // Sizes are in twips: at 15 twips per pixel the default 8500 by 5500 is about 567 by
            // 367 pixels. They are set before the window is centred, because centring depends on
            // the size.
            Width(vb::CDbl(vb::CStr(mSettings::GetXMLSetting(kSection, "Width", 8500))));
            Height(vb::CDbl(vb::CStr(mSettings::GetXMLSetting(kSection, "Height", 5500))));
            // A silent load shows nothing, so placement is skipped. Otherwise the window is
            // centred on its owner, or on the foreground monitor when there is none, and on the
            // screen if that fails.
            if (!mbSilentLoad) {
              const bool bPlaced = mhWndOwner == 0 ? mShared::CenterToForegroundMonitor(hWnd(), -2, 0)
                                                   : mShared::CenterToWindowRect(hWnd(), mhWndOwner, -2, 0);
              if (!bPlaced) mShared::CenterObjToScreen(mShared::WindowObject::OfForm(*this, "frmCatActions"));
            }
            // The state comes after size and placement, so a maximized window has normal bounds to
            // return to.
            WindowState(vb::CLng(mSettings::GetXMLSetting(kSection, "WindowState", 0)));
            // WM_NCACTIVATE with 1 draws the title bar as active. It is posted, not sent, so it is
            // handled only after the load has returned to the message loop.
            w.PostMessage(hWnd(), WM_NCACTIVATE, 1, 0);

            // The popup menu is an entry of the menu bar, put there by CreateCommands, and would
            // show as an extra menu if it were not hidden.
            CommandBars.Action(cmd::ID_POPUP)->Visible(false);
            CommandBars.Action(cmd::ID_FILTERBAR_FILTER)->Text("");
            SetFilterHint(kFilterPrompt, false);
            mSettings::LoadCommandBarLayout(CommandBars, kSection);
            // This runs once per settings store: the flag defaults to true and is then saved as
            // false. It must follow the layout load, or the saved layout would undo the reset.
            if (mSettings::GetXMLSettingFlag(kSection, "ResetFilterBarClearButton", true)) {
              CommandBars.Bar(3).Reset();
              mSettings::SaveXMLSetting(kSection, "ResetFilterBarClearButton", false);
            }
            CommandBars.Bar(1).EnableDocking = 47;
            CommandBars.Bar(2).EnableDocking = 47;
            CommandBars.Bar(3).EnableDocking = 99;
            // The check mark and the bar are set from the same value, because Form_Unload saves
            // the check mark, not the bar's visibility.
            const bool bStatusBar = mSettings::GetXMLSettingFlag(kSection, "ViewStatusBar", true);
            CommandBars.Action(cmd::ID_VIEW_STATUS_BAR)->Checked(bStatusBar);
            CommandBars.GetStatusBar().Visible(bStatusBar);
            CommandBars.Action(cmd::ID_FILE_SAVE)->Enabled(false);

            LoadIcons();
            // The grid is set up before LoadActionReport puts the rules into it.
            InitializeCatActions();
            miDragFormat =
                CatActions.EnableDragDrop("CAFormat", codejock::xtpReportAllowDrop | codejock::xtpReportAllowDragMove);
            if (!mbSilentLoad) hooks::SettingsUi().UpdateCATheme();
            if (G().glOutlookVersion > 14) ScrollBarVert.Visible(false);
            mCatActions::LoadActionReport(CatActions);

            codejock::StatusBar& status = CommandBars.GetStatusBar();
            status.RemoveAll();
            status.AddPane(kIdlePane);
            // The idle text counts the rules, so it is worked out only after they are loaded.
            UpdateIdleText();
            if (codejock::StatusBarPane* pane = status.FindPane(kIdlePane)) pane->Text = msIdleText;
            // Cleared after the grid is filled, so nothing done during the load counts as an edit
            // by the user.
            mbChanges = false;
            mbLoaded = true;
          },
          {.after = [&] {
            // A load that failed leaves a window that cannot be used.
            if (!mbLoaded) Unload();
          }});
}

void Form::LoadIcons() {
  std::int32_t lIconSize = 0;
  PassOn({"frmCatActions.LoadIcons", {}, "lIconSize", [&] { return Values{lIconSize}; }}, [&] {
    // Integer division: a form icon size of 32 gives 16, and 33 gives 16 too.
    lIconSize = mGraphics::FormIconSize() / 2;
    hooks::Menus().SetCommandBarsIconSize(CommandBars, lIconSize);
    struct IconRow {
      std::int32_t id, v2007, v2010, v2013;
    };
    // Each row holds a command and its icon for three ranges of Outlook versions. A new command
    // with an icon needs all three numbers.
    constexpr IconRow kIcons[] = {{cmd::ID_NEW_CATEGORY_ACTION, 2049, 2068, 2069},
                                  {cmd::ID_DECREASE_PRIORITY, 2053, 2053, 2071},
                                  {cmd::ID_INCREASE_PRIORITY, 2054, 2054, 2072},
                                  {cmd::ID_EDIT_OPTIONS, 2065, 2065, 2074},
                                  {cmd::ID_DELETE_CATEGORY_ACTIONS, 2051, 2051, 2075},
                                  {cmd::ID_FILE_SAVE, 57603, 57603, 2070},
                                  {cmd::ID_HELP_HELP, 1034, 2076, 2073}};
    const std::int32_t lVersion = G().glOutlookVersion;
    for (const IconRow& row : kIcons) {
      // Versions 11 and 12 take the first icon, 14 the second, and any other number the third. The
      // Save command thus gets 57603 on version 14 and 2070 on version 16.
      const std::int32_t lIcon = (lVersion == 11 || lVersion == 12) ? row.v2007
                                 : lVersion == 14                   ? row.v2010
                                                                    : row.v2013;
      CommandBars.Action(row.id)->IconId(lIcon);
    }
  });
}

// --- Close and unload ------------------------------------------------------------------

bool Form::CloseForm() {
  return PassOn({"frmCatActions.CloseForm"}, [&] {
    CatActions.Populate();
    // Without unsaved edits the window goes at once and no question is asked.
    if (!mbChanges) {
      Unload();
      return true;
    }
    const std::int32_t lAnswer =
        mTools::DialogBox("Save changes to the Category Actions?", 563, "Save Category Actions?",
                          mShared::WindowObject::OfForm(*this, "frmCatActions"));
    // Answer 2 keeps the window open, 6 saves and closes, 7 closes without saving. False tells the
    // caller that the window stays.
    switch (lAnswer) {
      case 2:
        return false;
      case 6:
        // Saving comes before unloading: if the save throws, Unload is not reached and the edits
        // remain in the grid.
        SaveChanges();
        Unload();
        return true;
      case 7:
        mCatActions::ReleaseActionsDoc();
        Unload();
        return true;
      default:
        return true;
    }
  });
}

void Form::Form_QueryUnload(int& Cancel, int UnloadMode) {
  TopLevel({"frmCatActions.Form_QueryUnload(Cancel,UnloadMode)",
            [&] {
              return Values{Cancel, UnloadMode};
            }},
           [&] {
             // Only closing from the control menu asks the question. An unload made in code, such
             // as the one inside CloseForm, has another mode and passes, so the prompt does not
             // come twice.
             if (UnloadMode != forms::vbFormControlMenu) return;
             // A nonzero Cancel stops the unload, so a false from CloseForm becomes 1.
             Cancel = CloseForm() ? 0 : 1;
           });
}

void Form::Form_Unload(int& Cancel) {
  Handled({"frmCatActions.Form_Unload(Cancel)", [&] { return Values{Cancel}; }},
          [&] {
            HuntERR31::Trace("frmCatActions.Form_Unload");
            // Stopped first, so no tick starts a cell edit or opens the settings dialog while the
            // window is going away.
            EditTimer.Enabled(false);
            ShowCatActOptTimer.Enabled(false);
            // A window whose load failed still has the flag false, and its half-built layout must
            // not replace the saved one.
            if (mbLoaded) {
              mbLoaded = false;
              if (mbSilentLoad) {
                mbSilentLoad = false;
              } else {
                mSettings::SaveCommandBarLayout(CommandBars, kSection);
                mSettings::SaveReportLayout(CatActions, kSection, -1);
                const int lState = WindowState();
                // A minimized state is not stored, so the next load does not open minimized. Width
                // and height are stored only in the normal state; for a maximized window they
                // would be the enlarged size.
                if (lState != forms::vbMinimized) mSettings::SaveXMLSetting(kSection, "WindowState", lState);
                if (lState == forms::vbNormal) {
                  mSettings::SaveXMLSetting(kSection, "Width", static_cast<float>(Width()));
                  mSettings::SaveXMLSetting(kSection, "Height", static_cast<float>(Height()));
                }
                mSettings::SaveXMLSetting(kSection, "ViewStatusBar",
                                          CommandBars.Action(cmd::ID_VIEW_STATUS_BAR)->Checked());
              }
            }
            // The silent flag holds for one load only and is cleared even if that load failed. A
            // caller that wants another silent load sets it again.
            mbSilentLoad = false;
            mWindowLock.reset();
            // The owner is enabled before SWP is called on it, and the handle is zeroed only after
            // both have used it. The next opener must name its owner anew.
            if (mbMenuBuilder) Win().EnableWindow(mhWndOwner, true);
            mbMenuBuilder = false;
            if (mhWndOwner != 0) {
              mShared::SWP("frmCatActions.Form_Unload", mhWndOwner, 3, 0, 0, 0, 0, -2);
              mhWndOwner = 0;
            }
          },
          {.recorded = [&] {
            // Whatever failed, the owner is usable again.
            if (mhWndOwner != 0) IgnoreErrors([&] { Win().EnableWindow(mhWndOwner, true); });
            // Reached even when EnableWindow fails, since that error is ignored. Otherwise the
            // next load could inherit an old owner or a lock still held.
            mhWndOwner = 0;
            mbMenuBuilder = false;
            mWindowLock.reset();
          }});
}

// --- Save ------------------------------------------------------------------------------

void Form::SaveChanges() {
  PassOn({"frmCatActions.SaveChanges"}, [&] {
    // An open cell edit is ended first, so that its text is in the record before SaveActionReport
    // reads the grid.
    if (CatActions.EditedItem()) CatActions.EditItem(nullptr, nullptr);
    mCatActions::SaveActionReport(CatActions);
    // Comes last: if the save throws, the grid stays marked as changed and Save stays enabled.
    Changes(false);
  });
}

// --- The window as the add-in reaches it ------------------------------------------------

Form& Instance() {
  return *State().form;
}

bool Exists() {
  return State().form.Exists();
}

void Release() {
  CatActionsFormState& state = State();
  // Asking first avoids making a form only to drop it. Unload then comes before Release, so
  // Form_Unload still has a live object to work on.
  if (!state.form.Exists()) return;
  if (state.form->IsLoaded()) state.form->Unload();
  state.form.Release();
}

bool Loaded() {
  // Exists is tested first because Instance would make the form.
  return Exists() && Instance().Loaded();
}

void SetWindowLock() {
  // This and the other plain forwards go through Instance, which makes the form if there is none.
  // Visible and Unload below test first instead.
  Instance().SetWindowLock();
}

void ClearWindowLock() {
  Instance().ClearWindowLock();
}

void Visible(bool bVisible) {
  if (!Loaded()) return;
  Instance().Visible(bVisible);
}

void Show() {
  Form& form = Instance();
  // The owner is read at this moment, so hWndOwner must have been called before. The call is modal
  // and returns when the window has closed or is hidden.
  form.Show(forms::vbModal, form.hWndOwner());
}

void hWndOwner(platform::HWND hWnd) {
  Instance().hWndOwner(hWnd);
}

void SilentLoad(bool bSilent) {
  Instance().SilentLoad(bSilent);
}

void Changes(bool bChanges) {
  Instance().Changes(bChanges);
}

void SaveChanges() {
  Instance().SaveChanges();
}

void Load() {
  Instance().Load();
}

void Unload() {
  // Asks IsLoaded, not Loaded: the latter is still false for a window in the middle of its load,
  // which would then be left standing.
  if (Exists() && Instance().IsLoaded()) Instance().Unload();
}

}  // namespace qy::frmCatActions
