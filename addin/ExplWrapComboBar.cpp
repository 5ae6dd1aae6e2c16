// The main window's toolbar (Outlook 2003 and 2007): building it or taking
// over the one there, checking that the wrapper's reference still points at
// a live bar, and rebuilding it after the user customized the toolbars.
#include <string>

#include "addin/ExplWrap.h"
#include "addin/ExplWrapInternal.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Vb.h"
#include "core/WindowLock.h"
#include "core/mSettings.h"
#include "menus/CBar.h"
#include "menus/mComboDoc.h"
#include "menus/mExplorerBar.h"
#include "menus/mExplorerBarButtons.h"
#include "menus/mMenus.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"

namespace qy {

using explwrap::HexHandle;
using HuntERR31::Trace;

namespace {

// Section that CreateComboBar reads the bar's position, row, left, top and visibility from.
constexpr const char* kSection = "ComboBar Explorer";

// Whether the bar is alive: its Parent can be read and is an object.
bool BarAlive(const office::CommandBarPtr& olBar) {
  // Stays false when reading Parent fails, because the error is swallowed before the assignment.
  // The pointer itself must not be null; both callers test that first.
  bool bAlive = false;
  IgnoreErrors([&] { bAlive = static_cast<bool>(olBar->Parent()); });
  return bAlive;
}

}  // namespace

// Works in two ways, chosen by whether molComboBar_ survives validation: a live bar is kept and
// only gets its buttons set up again, while a new one is added, placed, given its key and then
// shown. The three locals sit outside the body so that the error record can report their values at
// the moment of a failure.
void ExplWrap::CreateComboBar(bool bEnableDropDowns) {
  bool bNewComboBar = false;
  std::int32_t BarPosition = 0;
  std::int32_t lSetting = 0;
  PassOn({"ExplWrap.CreateComboBar(bEnableDropDowns)", [&] { return Values{bEnableDropDowns}; },
          "bNewComboBar,mhWndComboBar,BarPosition,bNewComboBar,lSetting",
          [&] {
            return Values{bNewComboBar, HexHandle(mhWndComboBar_), BarPosition, bNewComboBar, lSetting};
          }},
         [&] {
           Trace("ExplWrap.CreateComboBar ID:", msExplWrapKey_);
           // Must come before molComboBar_ is tested: a dead bar is dropped here, which sends the
           // code below into the branch that builds a new one.
           ValidateComboBar(false, "ExplWrap.CreateComboBar");
           const std::string sTitle = G().gsAppTitle;
           // Drawing stays suspended until the bar is built, also when the
           // build fails.
           WindowLock oLock;
           if (molComboBar_) {
             bNewComboBar = false;
             oLock.LockComboBar(molComboBar_, "ExplWrap.CreateComboBar", true);
           } else {
             bNewComboBar = true;
             // A bar of the same title still in this window would collide with the Add below, so
             // it is deleted first. When there is none, the lookup fails and the error is ignored.
             IgnoreErrors([&] {
               const office::CommandBarPtr olOld = molExplorer_->CommandBars()->Item(sTitle);
               if (olOld) olOld->Delete();
             });
             molComboBar_.reset();
             // The lock on the next line takes whichever window is active, so this one is brought
             // forward first.
             IgnoreErrors([&] { molExplorer_->Activate(); });
             oLock.LockNewOLWindow(Win().GetActiveWindow(), molExplorer_->Caption(), "ExplWrap.CreateComboBar");
             mhWndComboBar_ = 0;
             BarPosition = vb::CLng(mSettings::GetXMLSetting(kSection, "ComboBarPosition", 1));
             // The last argument makes the bar temporary: Office discards it on exit, so it has to
             // be built again in each session.
             molComboBar_ = molExplorer_->CommandBars()->Add(sTitle, {}, false, true);
             // A floating bar is first docked at the top, where its window
             // is found; it floats once that is done.
             molComboBar_->Position(BarPosition == office::msoBarFloating ? office::msoBarTop : BarPosition);
             // For row, left and top, -1 means that nothing is stored and leaves Office's own
             // placement. They are applied after the docking position, which decides what they
             // relate to.
             lSetting = vb::CLng(mSettings::GetXMLSetting(kSection, "ComboBarRowIndex", -1));
             if (lSetting != -1) molComboBar_->RowIndex(lSetting);
             lSetting = vb::CLng(mSettings::GetXMLSetting(kSection, "ComboBarLeft", -1));
             if (lSetting != -1) molComboBar_->Left(lSetting);
             lSetting = vb::CLng(mSettings::GetXMLSetting(kSection, "ComboBarTop", -1));
             if (lSetting != -1) molComboBar_->Top(lSetting);
             // The bar carries the wrapper's key itself, as the caption of a hidden button tagged
             // "Key".
             const office::CommandBarControlPtr oKey =
                 molComboBar_->Controls()->Add(office::msoControlButton, {}, {}, {}, true);
             oKey->Tag("Key");
             oKey->Caption(msExplWrapKey_);
             oKey->Visible(false);
           }
           mExplorerBar::AddExplorerBarButtons(molComboBar_, bEnableDropDowns);
           if (bNewComboBar) {
             // The bar is shown for the handle search even if the user keeps it hidden; the stored
             // visibility is applied right after. With a stored position of 4 (floating), the bar
             // is docked at 1 (top), searched for, and moved to 4 last.
             molComboBar_->Visible(true);
             FindExplorerHandle("ExplWrap.CreateComboBar");
             molComboBar_->Visible(mSettings::GetXMLSettingFlag(kSection, "ComboBarVisible", true));
             molComboBar_->Protection(office::msoBarNoProtection);
             if (BarPosition == office::msoBarFloating) molComboBar_->Position(office::msoBarFloating);
           }
           TestOutboxFolder("ExplWrap.CreateComboBar");
         });
}

// Does nothing without a reference or with a live bar. After a reset, molComboBar_ is either empty
// or a bar whose Parent could be read, so callers must test it again.
void ExplWrap::ValidateComboBar(bool bReset, const std::string& sSource) {
  TopLevel({"ExplWrap.ValidateComboBar(bReset,sSource)",
            [&] {
              return Values{bReset, sSource};
            },
            "msExplWrapKey", [&] { return Values{msExplWrapKey_}; }},
           [&] {
             Trace("ExplWrap.ValidateComboBar ID:", msExplWrapKey_);
             if (!molComboBar_) return;
             if (BarAlive(molComboBar_)) return;
             ResetComboBar(bReset, sSource);
           });
}

// With bReset the bar is looked up again by title and kept if alive; without it the bar is deleted
// and the reference cleared. Both ways end in a raised error, even when a live bar was found, and
// molComboBar_ is settled before that.
void ExplWrap::ResetComboBar(bool bReset, const std::string& sSource) {
  PassOn({"ExplWrap.ResetComboBar(bReset,sSource)",
          [&] {
            return Values{bReset, sSource};
          }},
         [&] {
           Trace("ExplWrap.ResetComboBar ID:", msExplWrapKey_);
           std::string sText;
           if (bReset) {
             office::CommandBarPtr olBar;
             // A failed lookup leaves olBar null, and the assignment below then clears the stale
             // reference too.
             IgnoreErrors([&] { olBar = molExplorer_->CommandBars()->Item(G().gsAppTitle); });
             molComboBar_ = olBar;
             if (!olBar) {
               sText = " tried to reset the ComboBar and the ComboBar was nothing.";
             } else if (!BarAlive(olBar)) {
               IgnoreErrors([&] { olBar->Delete(); });
               molComboBar_.reset();
               sText = " tried to reset the ComboBar and the ComboBar parent was nothing.";
             } else {
               sText = " had to reset the ComboBar during validation.";
             }
           } else {
             IgnoreErrors([&] { molComboBar_->Delete(); });
             molComboBar_.reset();
             sText = " failed to validate the ComboBar";
           }
           // For CreateComboBar, which passes false, the text reads "ExplWrap.CreateComboBar
           // failed to validate the ComboBar".
           Raise(ERR_SAVE_ONLY, sSource + sText);
         });
}

// Expects a bar in molComboBar_; CBarTimer_Timer checks that before calling. This window's bar is
// saved before the bars of all open windows are gone through.
void ExplWrap::UpdateComboBars() {
  PassOn({"ExplWrap.UpdateComboBars"}, [&] {
    const Globals& g = G();
    CBar::SaveComboBarSettings(molComboBar_, "Explorer");
    if (const outlook::ApplicationPtr olApp = g.golApp) {
      const outlook::ExplorersPtr olExplorers = olApp->Explorers();
      // Outlook's collections count from 1. olBar is declared inside the loop so that a window
      // without the toolbar leaves it null and is skipped, instead of reusing the previous
      // window's bar.
      for (std::int32_t i = 1; i <= olExplorers->Count(); ++i) {
        office::CommandBarPtr olBar;
        IgnoreErrors([&] { olBar = olExplorers->Item(i)->CommandBars()->Item(g.gsAppTitle); });
        if (olBar) CBar::GetComboBarSettings(olBar, "Explorer");
      }
    }
    // Comes before the menus are loaded, since it may replace molComboBar_, the bar they are
    // loaded into.
    CreateComboBar(true);
    if (g.gbDerazozadeMenu) {
      mMenus::LoadMenusByNodes(molComboBar_, 1, "ExplWrap.UpdateComboBars.1", false, false);
      mComboDoc::UpdateAllRecentCatMenus();
    }
    if (g.gbFilterMenu) mMenus::LoadMenusByNodes(molComboBar_, 2, "ExplWrap.UpdateComboBars.2", false, false);
    if (g.gbSearchMenu)
      mMenus::LoadMenusByNodes(molComboBar_, g.gSearchEngineType, "ExplWrap.UpdateComboBars.3", false, false);
    mExplorerBar::SaveExplorerBar(molExplorer_, molComboBar_, 0);
    mExplorerBar::ApplyExplorerBar(molExplorer_, molComboBar_, 1);
    mExplorerBar::ApplyExplorerBar(molExplorer_, molComboBar_, 2);
  });
}

}  // namespace qy
