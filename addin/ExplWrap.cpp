/*
 * Brings up and takes down the add-in's interface in one Outlook main window, in stages. Setting
 * the Explorer connects its events and, once Outlook's start-up is complete, runs LoadExplorer,
 * which does its work once per wrapper. Versions above 12 get the task pane at once; older ones
 * get the toolbar, then a second later the menus, which wait in ten-second steps for the menus
 * file. Event and timer handlers hold weak pointers, so a late event finds no wrapper instead of a
 * destroyed one. The wrapper must therefore already belong to a shared_ptr, or those handlers do
 * nothing.
 */
#include "addin/ExplWrap.h"

#include <string>

#include "addin/ExplWrapInternal.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "core/mFiles.h"
#include "core/qyTimer.h"
#include "editor/frmCategories.h"
#include "menus/CBar.h"
#include "menus/MenuDoc.h"
#include "menus/mMenus.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/Explorer.h"
#include "settings_ui/frmUpdates.h"
#include "settings_ui/layouts/mThemes.h"

namespace qy {

using explwrap::HexHandle;
using HuntERR31::Trace;

ExplWrap::ExplWrap() = default;

// The members go in a fixed order: the window first, so that no event of it
// arrives any more, then the timers, the item-list hook, the form (the
// reference only: the window's Close unloads it), the toolbar and the task
// pane. Nothing of this may fail the caller.
ExplWrap::~ExplWrap() {
  // Each step has its own IgnoreErrors, so one that throws does not keep the later ones from
  // running, and no exception leaves the destructor, which would end the process.
  IgnoreErrors([&] { Trace("ExplWrap.Class_Terminate ID:", msExplWrapKey_); });
  IgnoreErrors([&] {
    molExplorerClose_.Disconnect();
    molExplorerDeactivate_.Disconnect();
    molExplorer_.reset();
  });
  for (WrapTimer* t : {&ExplorerTimer_, &LoadMenusTimer_, &CBarTimer_}) IgnoreErrors([&] { t->Release(); });
  IgnoreErrors([&] { mfrmCategories_.reset(); });
  IgnoreErrors([&] { molComboBar_.reset(); });
  IgnoreErrors([&] { molCTP_.reset(); });
}

void ExplWrap::WrapTimer::Disarm() {
  if (timer) timer->Enabled(false);
}

// Also works on a timer that was never armed. Because the pointer ends up empty, the next ArmTimer
// makes a new timer and connects its handler afresh.
void ExplWrap::WrapTimer::Release() {
  Disarm();
  tick.Disconnect();
  timer.reset();
}

bool ExplWrap::WrapTimer::Armed() const {
  return timer && timer->Enabled();
}

// 0 means that there is no timer object; a timer that is merely switched off still reports its
// last interval.
std::int32_t ExplWrap::WrapTimer::Interval() const {
  return timer ? timer->Interval() : 0;
}

// The handler is connected only when the timer object is made. Passing another handler for an
// existing timer has no effect until Release, so keep one handler per WrapTimer.
void ExplWrap::ArmTimer(WrapTimer& t, std::int32_t lInterval, void (ExplWrap::*handler)()) {
  if (!t.timer) {
    t.timer = qyTimer::Create();
    std::weak_ptr<ExplWrap> weak = weak_from_this();
    t.tick = t.timer->Timer.Connect([weak, handler] {
      if (auto self = weak.lock()) ((*self).*handler)();
    });
  }
  // Switching off before switching on restarts the count: a 1000 ms timer armed again after 600 ms
  // fires 1600 ms after the first arming.
  t.timer->Enabled(false);
  t.timer->Interval(lInterval);
  t.timer->Enabled(true);
}

bool ExplWrap::TimerArmed(const std::string& sTimer) const {
  if (sTimer == "ExplorerTimer") return ExplorerTimer_.Armed();
  if (sTimer == "LoadMenusTimer") return LoadMenusTimer_.Armed();
  if (sTimer == "CBarTimer") return CBarTimer_.Armed();
  return false;
}

// The old window's connections go before the new window is stored, so its events no longer reach
// this wrapper. A null oExplorer just detaches: LoadExplorer returns before marking the window as
// loaded, and a later call with a real window can still load it.
void ExplWrap::Explorer(const outlook::ExplorerPtr& oExplorer) {
  PassOn({"ExplWrap.Explorer(oExplorer)", [&] { return Values{Variant::Object("Explorer", oExplorer != nullptr)}; }},
         [&] {
           Trace("ExplWrap.Explorer ID:", msExplWrapKey_);
           G().startTimes[2] = "  E" + msExplWrapKey_ + ": " + vb::TimeStamp(vb::Now());
           molExplorerClose_.Disconnect();
           molExplorerDeactivate_.Disconnect();
           molExplorer_ = oExplorer;
           if (molExplorer_) {
             std::weak_ptr<ExplWrap> weak = weak_from_this();
             molExplorerClose_ = molExplorer_->events.Close.Connect([weak] {
               if (auto self = weak.lock()) self->molExplorer_Close();
             });
             molExplorerDeactivate_ = molExplorer_->events.Deactivate.Connect([weak] {
               if (auto self = weak.lock()) self->molExplorer_Deactivate();
             });
           }
           SinkExplorerEvents();
           // While start-up is still running nothing is loaded here, and the interface waits for a
           // later call of LoadExplorer.
           if (G().gbOLStartupComplete) LoadExplorer("ExplWrap.Explorer");
         });
}

platform::HWND ExplWrap::hWndExplorer() {
  return PassOn({"ExplWrap.hWndExplorer", {}, "mhWndExplorer", [&] { return Values{HexHandle(mhWndExplorer_)}; }}, [&] {
    if (mhWndExplorer_ == 0) FindExplorerHandle("ExplWrap.hWndExplorer");
    return mhWndExplorer_;
  });
}

std::shared_ptr<frmCategories> ExplWrap::frmCategories() {
  if (!mfrmCategories_) mfrmCategories_ = forms::New<qy::frmCategories>(P().machine());
  return mfrmCategories_;
}

void ExplWrap::LoadExplorer(const std::string& sSource) {
  Handled({"ExplWrap.LoadExplorer(sSource)", [&] { return Values{sSource}; },
           "msExplWrapKey,mbViewInitialized,mbStartupCompleted,gbOLStartupComplete",
           [&] {
             return Values{msExplWrapKey_, mbViewInitialized_, mbStartupCompleted_, G().gbOLStartupComplete};
           }},
          [&] {
            if (!molExplorer_) return;
            if (mbExplorerLoaded_) return;
            // Set before the work, so a nested call during loading returns at once. A load that
            // fails is not repeated either, because nothing here resets the flag.
            mbExplorerLoaded_ = true;
            Trace("ExplWrap.LoadExplorer ID:", msExplWrapKey_);
            // Version 12 is Outlook 2007, so 12 takes the toolbar path below and 14 (Outlook 2010)
            // the task pane. The task pane path has no deferred stage and completes start-up right
            // here; on the toolbar path ExplorerTimer_Timer does that.
            if (G().glOutlookVersion > 12) {
              InitTaskPane();
              mbStartupCompleted_ = true;
              StartUpdateCheck();
              return;
            }
            LoadComboBar();
            mbComboBarLoaded_ = true;
            ArmTimer(ExplorerTimer_, 1000, &ExplWrap::ExplorerTimer_Timer);
          },
          {.cleanUp = [&](Failure& failure) { QuietFailure(failure.error.number); }});
}

void ExplWrap::StartUpdateCheck() {
  Globals& g = G();
  if (g.gbUpdatesChecked) return;
  // The flag is shared by all main windows and set before anything else, so a second window
  // returns above even if this check fails or the form was already open.
  g.gbUpdatesChecked = true;
  if (frmUpdates::Loaded()) return;
  // Set ahead of Load, together with the owner, so that the form finds both when it loads.
  g.gbAutomaticUpdateCheck = true;
  frmUpdates::hWndOwner(mhWndExplorer_);
  frmUpdates::Load();
}

void ExplWrap::LoadComboBar() {
  Handled({"ExplWrap.LoadComboBar"},
          [&] {
            Trace("ExplWrap.LoadComboBar ID:", msExplWrapKey_);
            G().glOfficeTheme = mThemes::CurrentOfficeTheme();
            // Emptied first, because a failed look-up leaves the pointer as it was, and the old
            // bar would then be saved and deleted as if it had been found.
            molComboBar_.reset();
            // A failed look-up only means that the window has no such bar.
            IgnoreErrors([&] { molComboBar_ = molExplorer_->CommandBars()->Item(G().gsAppTitle); });
            if (molComboBar_) {
              // A bar left in the window: its settings are kept, the bar
              // itself is replaced.
              CBar::SaveComboBarSettings(molComboBar_, "Explorer");
              // Must follow the saving, which reads captions and styles from the live controls.
              molComboBar_->Delete();
              molComboBar_.reset();
            }
            CreateComboBar(false);
          },
          {.cleanUp =
               [&](Failure& failure) {
                 // With no toolbar the failure becomes ERR_SAVE_ONLY; with a toolbar but no window
                 // any more, ERR_CANCEL. If both are there, the number stays as it was.
                 if (!molComboBar_) {
                   failure.error.number = ERR_SAVE_ONLY;
                 } else if (!molExplorer_) {
                   failure.error.number = ERR_CANCEL;
                 }
               },
           .flags = EA_DEFAULT});
}

void ExplWrap::ExplorerTimer_Timer() {
  const Globals& g = G();
  Handled({"ExplWrap.ExplorerTimer_Timer",
           {},
           "msExplWrapKey,mbViewInitialized,mbStartupCompleted,gbOLStartupComplete,gbUpdatesChecked",
           [&] {
             return Values{msExplWrapKey_, mbViewInitialized_, mbStartupCompleted_, g.gbOLStartupComplete,
                           g.gbUpdatesChecked};
           }},
          [&] {
            Trace("ExplWrap.ExplorerTimer_Timer ID:", msExplWrapKey_);
            // The timer is meant to fire once, so it goes before the work starts and cannot tick
            // again during a slow menu load.
            ExplorerTimer_.Release();
            LoadExplorerMenus();
            // Runs the view-switch handler directly when the view has not been initialised yet, so
            // the first view is set up without waiting for the user to switch.
            if (!mbViewInitialized_) molExplorer_ViewSwitch();
            mbStartupCompleted_ = true;
            StartUpdateCheck();
          },
          {.cleanUp = [&](Failure& failure) { QuietFailure(failure.error.number); }});
}

void ExplWrap::LoadExplorerMenus() {
  const Globals& g = G();
  TopLevel({"ExplWrap.LoadExplorerMenus",
            {},
            "gbDerazozadeMenu,gbFilterMenu,gbSearchMenu,msExplWrapKey,mbViewInitialized,mbStartupCompleted,"
            "gbOLStartupComplete,gbUpdatesChecked",
            [&] {
              return Values{g.gbDerazozadeMenu, g.gbFilterMenu,      g.gbSearchMenu,        msExplWrapKey_,
                            mbViewInitialized_, mbStartupCompleted_, g.gbOLStartupComplete, g.gbUpdatesChecked};
            }},
           [&] {
             // With all three menus turned off, neither the file check nor the retry timer is
             // needed.
             if (!g.gbDerazozadeMenu && !g.gbFilterMenu && !g.gbSearchMenu) return;
             if (mFiles::MenuFileExists(true)) {
               EnableDropDowns();
               mMenus::LoadMenusByLevels(molComboBar_, "ExplWrap.LoadExplorerMenus", false, false);
             } else {
               // The popups are not enabled on this path; LoadMenusTimer_Timer does that once the
               // file is there.
               ArmTimer(LoadMenusTimer_, 10000, &ExplWrap::LoadMenusTimer_Timer);
             }
           });
}

void ExplWrap::LoadMenusTimer_Timer() {
  Handled({"ExplWrap.LoadMenusTimer_Timer", {}, "msExplWrapKey", [&] { return Values{msExplWrapKey_}; }},
          [&] {
            // Only switched off, not released, because the same timer is used again if the file is
            // still missing.
            if (LoadMenusTimer_.timer) LoadMenusTimer_.timer->Enabled(false);
            if (!mFiles::MenuFileExists(true)) {
              // Not there yet: look again in ten seconds.
              if (LoadMenusTimer_.timer) {
                LoadMenusTimer_.timer->Interval(10000);
                LoadMenusTimer_.timer->Enabled(true);
              }
              return;
            }
            LoadMenusTimer_.Release();
            EnableDropDowns();
            // Lets waiting window messages run before the menu load. The window may close
            // meanwhile, and the clean-up below turns a failure after that into ERR_CANCEL.
            Win().DoEvents();
            mMenus::LoadMenusByLevels(molComboBar_, "ExplWrap.LoadMenusTimer_Timer", false, false);
          },
          {.cleanUp = [&](Failure& failure) {
            if (!molExplorer_) failure.error.number = ERR_CANCEL;
          }});
}

void ExplWrap::EnableDropDowns() {
  const Globals& g = G();
  Handled({"ExplWrap.EnableDropDowns",
           {},
           "gbDerazozadeMenu,gbFilterMenu,gbSearchMenu,msExplWrapKey,mbViewInitialized,mbStartupCompleted,"
           "gbOLStartupComplete",
           [&] {
             return Values{g.gbDerazozadeMenu, g.gbFilterMenu,      g.gbSearchMenu,       msExplWrapKey_,
                           mbViewInitialized_, mbStartupCompleted_, g.gbOLStartupComplete};
           }},
          [&] {
            if (!molComboBar_) return;
            // Pairs each menu's setting with the tag of its root popup. A menu that is turned off
            // is skipped and a popup missing from the bar is passed over, so one absent popup does
            // not keep the others disabled.
            const std::pair<bool, const char*> popups[] = {{g.gbDerazozadeMenu, "Derazozade.RootMenu"},
                                                           {g.gbFilterMenu, "Filter.RootMenu"},
                                                           {g.gbSearchMenu, "Search.RootMenu"}};
            for (const auto& [bMenu, sTag] : popups) {
              if (!bMenu) continue;
              const office::CommandBarControlPtr oPopup =
                  molComboBar_->FindControl(office::msoControlPopup, {}, std::string(sTag));
              if (oPopup) oPopup->Enabled(true);
            }
          },
          {.cleanUp = [&](Failure& failure) { QuietFailure(failure.error.number); }});
}

}  // namespace qy
