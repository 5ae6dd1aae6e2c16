// The main window's own events: activation (theme changes), closing (the
// add-in's interface leaves the window, and the add-in shuts down with the
// last Outlook window), the selection change that keeps the Category Editor
// in step, the task pane's visibility and the item list's size changes.
#include <string>

#include "addin/ExplWrap.h"
#include "addin/ExplWrapInternal.h"
#include "addin/clsAddIn.h"
#include "addin/mSinkExpl.h"
#include "builder/frmReport.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "editor/frmCategories.h"
#include "menus/CBar.h"
#include "menus/mActionsCombos.h"
#include "menus/mExplorerBarButtons.h"
#include "menus/mRibbonBar.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Inspector.h"
#include "platform/pellwin/WindowHook.h"
#include "settings_ui/layouts/mSettingsTaskPane.h"
#include "settings_ui/layouts/mSettingsTaskPaneFloat.h"
#include "settings_ui/mThemesApply.h"

namespace qy {

using explwrap::HexHandle;
using HuntERR31::Trace;

// Drops the six connections before making them again, so repeated calls never leave a handler
// connected twice. Without an explorer it only disconnects. The connection for Close is not among
// them.
void ExplWrap::SinkExplorerEvents() {
  molExplorerActivate_.Disconnect();
  molExplorerSelectionChange_.Disconnect();
  molExplorerBeforeFolderSwitch_.Disconnect();
  molExplorerBeforeViewSwitch_.Disconnect();
  molExplorerFolderSwitch_.Disconnect();
  molExplorerViewSwitch_.Disconnect();
  if (!molExplorer_) return;
  // The handlers hold only a weak reference, so the connections don't keep the wrapper alive. An
  // event that comes after its end does nothing, and during a handler the locked pointer keeps it
  // in existence.
  std::weak_ptr<ExplWrap> weak = weak_from_this();
  auto& ev = molExplorer_->events;
  molExplorerActivate_ = ev.Activate.Connect([weak] {
    if (auto self = weak.lock()) self->molExplorer_Activate();
  });
  molExplorerSelectionChange_ = ev.SelectionChange.Connect([weak] {
    if (auto self = weak.lock()) self->molExplorer_SelectionChange();
  });
  // Cancel is handed on by reference, so what the handler sets reaches the event's source.
  molExplorerBeforeFolderSwitch_ = ev.BeforeFolderSwitch.Connect([weak](outlook::FolderPtr NewFolder, bool& Cancel) {
    if (auto self = weak.lock()) self->molExplorer_BeforeFolderSwitch(NewFolder, Cancel);
  });
  molExplorerBeforeViewSwitch_ = ev.BeforeViewSwitch.Connect([weak](const std::string& NewView, bool& Cancel) {
    if (auto self = weak.lock()) self->molExplorer_BeforeViewSwitch(NewView, Cancel);
  });
  molExplorerFolderSwitch_ = ev.FolderSwitch.Connect([weak] {
    if (auto self = weak.lock()) self->molExplorer_FolderSwitch();
  });
  molExplorerViewSwitch_ = ev.ViewSwitch.Connect([weak] {
    if (auto self = weak.lock()) self->molExplorer_ViewSwitch();
  });
}

// Connects to the pane that molCTP_ holds at the time of the call, so it has to run again whenever
// another pane is put there.
void ExplWrap::SinkTaskPaneEvents() {
  molCTPVisibleStateChange_.Disconnect();
  if (!molCTP_) return;
  std::weak_ptr<ExplWrap> weak = weak_from_this();
  molCTPVisibleStateChange_ = molCTP_->VisibleStateChange.Connect([weak](office::CustomTaskPanePtr pane) {
    if (auto self = weak.lock()) self->molCTP_VisibleStateChange(pane);
  });
}

// Before version 12 (Outlook 2007) only the selection is caught up with; from 12 on the Office
// theme is compared as well.
void ExplWrap::molExplorer_Activate() {
  // A failure ends the handler without a record.
  IgnoreErrors([&] {
    Globals& g = G();
    if (g.glOutlookVersion < 12) {
      ReadSelectionNotShown();
      return;
    }
    if (frmCategories()->Dragging()) return;
    if (!mbStartupCompleted_) return;
    Trace("ExplWrap.molExplorer_Activate ID:", msExplWrapKey_);
    ReadSelectionNotShown();
    const std::int32_t lTheme = mThemes::CurrentOfficeTheme();
    // The known theme is shared by all windows and with CBarTimer_Timer, so whichever notices a
    // change first does the refresh. It is stored before the refresh, so an activation during it
    // finds nothing new and returns here.
    if (lTheme == g.glOfficeTheme) return;
    g.glOfficeTheme = lTheme;
    mSinkExpl::UpdateCEThemes("molExplorer_Activate");
    if (MB().gbReportLoaded) mThemes::UpdateMBThemes("molExplorer_Activate", -1);
  });
}

// Starts a read only if the editor is loaded and idle, no read is pending and an earlier one was
// refused because the window was behind another.
void ExplWrap::ReadSelectionNotShown() {
  // A read finds nothing to do while the window is behind another one: the
  // editor then still shows another selection's rows (or none, at start)
  // when the user comes to this window. It reads the selection now.
  if (!mbStartupCompleted_ || !mfrmCategories_ || !mfrmCategories_->Loaded()) return;
  if (mfrmCategories_->Dragging() || mfrmCategories_->SavingCategories()) return;
  // Above version 12 the editor counts as shown only while its task pane is visible; version 12
  // and earlier skip this test.
  if (G().glOutlookVersion > 12 && (!molCTP_ || !molCTP_->Visible())) return;
  // A read on its way (a selection change) reads the window as it is then.
  if (mbReadCategoriesTimerEnabled_ || !mfrmCategories_->ReadRefusedBehind()) return;
  ActivateReadCategoriesTimer();
}

// Takes the interface out of the window while its objects still exist, then shuts the add-in down
// if no Outlook window is left, and finally releases the members whatever happened before.
void ExplWrap::molExplorer_Close() {
  // Every step runs even when an earlier one failed; nothing is recorded.
  // The steps marked so run only while no step has failed.
  bool bFailed = false;
  // bFailed is never set back. A failure in the first two steps therefore skips the whole removal
  // of the interface, and a later one ends the combo box loop, while the other steps still run.
  auto step = [&](auto&& body) {
    if (!IgnoreErrors(body)) bFailed = true;
  };
  // The shutdown runs through a clsAddIn object, so one is created if this wrapper holds none.
  auto unInit = [&] {
    if (!moAddIn_) moAddIn_ = std::make_shared<qy::clsAddIn>();
    moAddIn_->UnInitHandler();
  };
  // Set before anything else because Deactivate and CBarTimer_Timer test it: no dialog watch is
  // started or continued while the window closes.
  mbClosing_ = true;
  // Keeps the wrapper alive to the end of this method, even if KillExpl gives up the last other
  // reference; the code after it still uses the members.
  const std::shared_ptr<ExplWrap> self = shared_from_this();
  step([&] { Trace("ExplWrap.molExplorer_Close ID:", msExplWrapKey_); });
  step([&] { G().closeTimes[1] = "  E" + msExplWrapKey_ + ": " + vb::TimeStamp(vb::Now()); });
  if (!G().golApp) {
    step(unInit);
  } else if (!bFailed) {
    step([&] {
      // Saved only when no main window is left, and before the bar is deleted further down.
      if (molComboBar_ && G().golApp->Explorers()->Count() == 0) CBar::SaveComboBarSettings(molComboBar_, "Explorer");
    });
    step([&] {
      if (mfrmCategories_ && mfrmCategories_->Loaded()) mfrmCategories_->Unload();
    });
    step([&] {
      if (!molCTP_) return;
      // A floating pane's position has to be read before Delete, after which the pane is gone.
      if (molCTP_->DockPosition() == static_cast<std::int32_t>(CTPDockPosition::Floating))
        mSettings::SaveTaskPaneFloatPosition(molCTP_->ContentControl());
      molCTP_->Delete();
      molCTP_.reset();
    });
    // Must run before the toolbar is deleted. With a search engine type of 0, only types 0 and 1
    // are removed.
    for (std::int32_t lComboType = 0; lComboType <= 2; ++lComboType) {
      if (bFailed || !molComboBar_) break;
      if (lComboType == 2 && G().gSearchEngineType == 0) break;
      step([&] { mActions::RemoveExplorerComboBoxes(molComboBar_, lComboType); });
    }
    step([&] { mSinkExpl::KillExpl(msExplWrapKey_, self); });
    step([&] {
      // Tested again because the application may have been let go since the check at the top.
      if (!G().golApp) {
        unInit();
        return;
      }
      const outlook::ApplicationPtr olApp = G().golApp;
      if (molComboBar_) {
        molComboBar_->Delete();
        // The fixed buttons' wrappers may have been bound to the buttons of
        // this toolbar: the windows left take them over.
        const outlook::ExplorersPtr olExplorers = olApp->Explorers();
        for (std::int32_t i = 1; i <= olExplorers->Count(); ++i)
          IgnoreErrors(
              [&] { mExplorerBar::SinkExplorerBarButtons(olExplorers->Item(i)->CommandBars()->Item(G().gsAppTitle)); });
      }
      // An open item window keeps the add-in running: with 0 explorers and 1 inspector nothing is
      // shut down here.
      if (!G().golApp || (olApp->Explorers()->Count() == 0 && olApp->Inspectors()->Count() == 0)) unInit();
    });
  }
  // Everything the window held goes, in the order of the members' table.
  molExplorerClose_.Disconnect();
  SinkExplorerEvents();
  molExplorer_.reset();
  // The timers are stopped before the editor, toolbar and pane are let go, so no tick finds them
  // half released.
  ExplorerTimer_.Release();
  LoadMenusTimer_.Release();
  SetSearchStringTimer_.Release();
  CBarTimer_.Release();
  ExpandMenuTimer_.Release();
  LoadCETimer_.Release();
  SetColumnsTimer_.Release();
  ReadCategoriesTimer_.Release();
  LookeenSearchDialogTimer_.Release();
  moSuperGridSizeChangeDialogPos_.Disconnect();
  moSuperGridSizeChangeDialog_.reset();
  mfrmCategories_.reset();
  molComboBar_.reset();
  molExpandedPopup_.reset();
  molCTPVisibleStateChange_.Disconnect();
  molCTP_.reset();
}

// Reads the new selection's categories into the editor, then deals with a menu that was open. The
// early returns leave the time of the last selection untouched.
void ExplWrap::molExplorer_SelectionChange() {
  Handled({"ExplWrap.molExplorer_SelectionChange",
           {},
           "gSearchEngineType,msOLAutoViewSwitchStatus,mbViewInitialized,mbStartupCompleted",
           [&] {
             return Values{G().gSearchEngineType, msOLAutoViewSwitchStatus_, mbViewInitialized_, mbStartupCompleted_};
           }},
          [&] {
            if (!mbStartupCompleted_) return;
            if (frmCategories()->Dragging()) return;
            if (G().gbProgressBar) return;
            if (mbOutboxFolder_) return;
            if (G().glOutlookVersion > 12 && (!molCTP_ || !molCTP_->Visible())) return;
            Trace("ExplWrap.molExplorer_SelectionChange ID:", msExplWrapKey_);
            // True when selections follow each other quickly: 0.4 s after the last one gives true,
            // 1 s gives false.
            mbReadCategoriesTimer_ = vb::Timer() - mdLastSelectionTime_ < 0.6;
            // While a delayed read is pending, this change starts none of its own.
            if (!mbReadCategoriesTimerEnabled_) ReadSelectionCategories(true);
            // An expanded menu whose timer has already gone is merely forgotten. The root menu is
            // executed at once, and any other menu gets a new wait of 500 ms with each selection
            // change.
            if (molExpandedPopup_) {
              if (!ExpandMenuTimer_.timer) {
                molExpandedPopup_.reset();
              } else if (molExpandedPopup_->Tag() == "Derazozade.RootMenu") {
                ExpandMenuTimer_.Release();
                IgnoreErrors([&] { molExpandedPopup_->Execute(); });
                molExpandedPopup_.reset();
              } else {
                ArmTimer(ExpandMenuTimer_, 500, &ExplWrap::ExpandMenuTimer_Timer);
              }
            }
            // Taken at the end, so the interval above runs from the end of one handling to the
            // next event and leaves out the time spent reading.
            mdLastSelectionTime_ = vb::Timer();
          },
          {.cleanUp = [&](Failure& failure) { QuietFailure(failure.error.number, false); }});
}

// mbCTPVisible_ mirrors the pane's state and filters out events that bring no change.
void ExplWrap::molCTP_VisibleStateChange(const office::CustomTaskPanePtr& CustomTaskPaneInst) {
  TopLevel({"ExplWrap.molCTP_VisibleStateChange(CustomTaskPaneInst)",
            [&] { return Values{Variant::Object("CustomTaskPane", CustomTaskPaneInst != nullptr)}; }},
           [&] {
             Trace("ExplWrap.molCTP_VisibleStateChange ID:", msExplWrapKey_);
             if (!molCTP_) return;
             if (molCTP_->Visible() == mbCTPVisible_) return;
             // The two values were just found to differ, so flipping the flag makes it equal to
             // Visible.
             mbCTPVisible_ = !mbCTPVisible_;
             mRibbonBar::InvalidateRibbons("grpQYCategoryEditor.Close", 8);
             // While the pane is being loaded, the flag and the ribbon follow the change, but the
             // layout isn't saved.
             if (mbLoadingTaskPane_) return;
             mSettings::SaveTaskPaneLayout(molCTP_, molExplorer_);
           });
}

// Runs when the watched item list changes its position or size, and sets the columns again as long
// as the view doesn't size them itself.
void ExplWrap::moSuperGridSizeChangeDialog_WindowPosChange() {
  TopLevel({"ExplWrap.moSuperGridSizeChangeDialog_WindowPosChange",
            {},
            "mhWndSuperGrid",
            [&] { return Values{HexHandle(mhWndSuperGrid_)}; }},
           [&] {
             Trace("ExplWrap.moSuperGridSizeChangeDialog_WindowPosChange ID:", msExplWrapKey_);
             const std::string sXML = mSinkExpl::ExplViewXML(molExplorer_);
             // A view without the exact text "<autosizing>0" counts as sizing its own columns.
             // Version 11 never ends the watch here, whatever the XML says.
             if (sXML.find("<autosizing>0") == std::string::npos && G().glOutlookVersion > 11) {
               // Outlook sizes the columns itself: the watching ends.
               moSuperGridSizeChangeDialogPos_.Disconnect();
               moSuperGridSizeChangeDialog_.reset();
               return;
             }
             SetExplViewColumns(true);
           });
}

}  // namespace qy
