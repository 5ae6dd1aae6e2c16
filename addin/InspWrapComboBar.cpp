// InspWrap's toolbar in an item window (Outlook 2003, and note windows
// later): the first tick after the window opens builds the bar at its saved
// place with the item's category boxes and the Derazozade menu (retried
// every 10 s while the menus file is missing); the watch on Office's
// Customize dialog spreads a bar layout the user changed to every open item
// window.
#include <string>

#include "addin/InspWrap.h"
#include "addin/mInspectorBar.h"
#include "addin/mSinkInsp.h"
#include "categories/mOutlookCategories.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "core/WindowLock.h"
#include "core/mFiles.h"
#include "core/mSettings.h"
#include "core/mToolsWindows.h"
#include "menus/CBar.h"
#include "menus/MenuDoc.h"
#include "menus/mMenus.h"
#include "platform/Machine.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Inspector.h"
#include "platform/outlook/Item.h"
#include "platform/win/Windows.h"

namespace qy {
namespace {

using HuntERR31::Trace;

constexpr std::int32_t kFloating = 4;

platform::Windows& Win() {
  return P().machine().windows();
}

const char* DockCaption(std::int32_t lPosition) {
  switch (lPosition) {
    case 0:
      return "MsoDockLeft";
    case 1:
      return "MsoDockTop";
    case 2:
      return "MsoDockRight";
    case 3:
      return "MsoDockBottom";
    default:
      return nullptr;
  }
}

std::int32_t BarSetting(const char* sKey, std::int32_t lDefault) {
  return vb::CLng(mSettings::GetXMLSetting("ComboBar Inspector", sKey, lDefault));
}

}  // namespace

void InspWrap::InspectorTimer_Timer() {
  Handled(
      {"InspWrap.InspectorTimer_Timer",
       {},
       "mbWordMail,mbNewWordMail,mbWordBarPending",
       [&] {
         return Values{mbWordMail, mbNewWordMail, mbWordBarPending};
       }},
      [&] {
        Trace("InspWrap.InspectorTimer_Timer ID:" + msInspWrapKey);
        if (InspectorTimer) InspectorTimer->Enabled(false);
        InspectorTimer.reset();
        InspectorTimerSink.Disconnect();
        if (mbClosing) return;
        if (mbWordMail) {
          if (mbNewWordMail) {
            mbNewWordMail = false;
            LoadInspectorMenus("InspWrap.InspectorTimer_Timer");
          } else {
            if (molComboBar) IgnoreErrors([&] { molComboBar->Visible(true); });
            mbWordBarPending = false;
          }
        } else {
          CreateComboBar();
          mInspectorBar::GetCategories(molInspector, molComboBar, msItemCategoriesOld, true);
          LoadInspectorMenus("InspWrap.LoadInspectorMenus");
        }
        mbComboBarLoaded = true;
      },
      ErrSteps<void>{.cleanUp = [&](Failure& failure) {
        // A window that closed meanwhile: nothing to tell.
        if (mbClosing || !molInspector || !moItem) failure.error.number = ERR_CANCEL;
      }});
}

void InspWrap::CreateComboBar() {
  platform::HWND hWndComboBar = 0;
  std::int32_t BarPosition = 0;
  std::int32_t lSetting = 0;
  PassOn({"InspWrap.CreateComboBar",
          {},
          "hWndComboBar,BarPosition,lSetting",
          [&] {
            return Values{vb::Hex(static_cast<std::int32_t>(hWndComboBar)), BarPosition, lSetting};
          }},
         [&] {
           Trace("InspWrap.CreateComboBar ID:" + msInspWrapKey);
           if (!molInspector) HuntERR31::RaiseObjectNotSet();
           const Globals& g = G();
           const office::CommandBarsPtr olBars = molInspector->CommandBars();
           // A bar left from an earlier build.
           IgnoreErrors([&] { olBars->Item(g.gsAppTitle)->Delete(); });
           if (g.glOutlookVersion > 14) {
             for (const char* sBar : {"Web", "Standard", "Advanced"})
               IgnoreErrors([&] { olBars->Item(sBar)->Visible(false); });
             IgnoreErrors([&] { olBars->Item("Menu Bar")->Position(office::msoBarBottom); });
           }
           BarPosition = BarSetting("ComboBarPosition", office::msoBarTop);
           IgnoreErrors([&] { molInspector->Activate(); });
           {
             WindowLock oLock;
             oLock.LockNewOLWindow(Win().GetActiveWindow(), molInspector->Caption(), "InspWrap.CreateComboBar");
             if (moItem && moItem->Class() == outlook::olNote) molInspector->Display();
             const std::string sBarName = g.gsAppTitle + msInspWrapKey;
             if (BarPosition == kFloating) {
               // Found while it still sits in the top dock, then floated.
               molComboBar = olBars->Add(sBarName, office::msoBarTop, false, true);
               molComboBar->Visible(true);
               FindInspectorHandle(hWndComboBar);
             } else {
               molComboBar = olBars->Add(sBarName, std::nullopt, false, true);
             }
             molComboBar->Position(BarPosition);
             lSetting = BarSetting("ComboBarRowIndex", -1);
             if (lSetting != -1) molComboBar->RowIndex(lSetting);
             lSetting = BarSetting("ComboBarLeft", -1);
             if (lSetting != -1) molComboBar->Left(lSetting);
             lSetting = BarSetting("ComboBarTop", -1);
             if (lSetting != -1) molComboBar->Top(lSetting);
             if (BarPosition != kFloating) {
               molComboBar->Visible(true);
               FindInspectorHandle(hWndComboBar);
             }
             molComboBar->Name(g.gsAppTitle);
             molComboBar->Visible(true);
             if (!molComboBar->FindControl(office::msoControlButton, {}, std::string("Key"))) {
               // The hidden button through which the bar names its wrapper
               // and its windows.
               const office::CommandBarControlPtr oKey =
                   molComboBar->Controls()->Add(office::msoControlButton, {}, {}, {}, true);
               oKey->Tag("Key");
               oKey->Caption(msInspWrapKey);
               oKey->Parameter(std::to_string(mhWndInspector));
               oKey->DescriptionText(std::to_string(hWndComboBar));
               oKey->HelpContextId(BarPosition);
               oKey->Visible(false);
             }
             mInspectorBar::AddInspectorBarButtons(molComboBar);
           }
         });
}

void InspWrap::FindInspectorHandle(platform::HWND& hWndComboBar) {
  std::string sClassName, sCaption;
  TopLevel({"InspWrap.FindInspectorHandle(hWndComboBar)",
            [&] { return Values{static_cast<std::int32_t>(hWndComboBar)}; }, "mhWndInspector,sClassName,sCaption",
            [&] {
              return Values{static_cast<std::int32_t>(mhWndInspector), sClassName, sCaption};
            }},
           [&] {
             Trace("InspWrap.FindInspectorHandle ID:" + msInspWrapKey);
             platform::Windows& w = Win();
             sClassName = moItem && moItem->Class() == outlook::olNote ? "rctrl_notewnd32" : "rctrl_renwnd32";
             sCaption = molInspector->Caption();
             hWndComboBar = 0;
             mhWndInspector = w.FindWindowEx(0, 0, sClassName.c_str(), sCaption.c_str());
             if (mhWndInspector == 0) mhWndInspector = w.FindWindowEx(0, 0, sClassName.c_str(), nullptr);
             const std::string sBarCaption = G().gsAppTitle + msInspWrapKey;
             while (hWndComboBar == 0 && mhWndInspector != 0) {
               // Two windows with one caption are told apart by the key in
               // the bar's name.
               platform::HWND hWndDock = 0;
               if (const char* sDock = DockCaption(molComboBar->Position()))
                 hWndDock = w.FindWindowEx(mhWndInspector, 0, "MsoCommandBarDock", sDock);
               hWndComboBar = w.FindWindowEx(hWndDock, 0, "MsoCommandBar", sBarCaption.c_str());
               if (hWndComboBar == 0) mhWndInspector = w.FindWindowEx(0, mhWndInspector, sClassName.c_str(), nullptr);
             }
           });
}

void InspWrap::LoadInspectorMenus(const std::string& sSource) {
  Handled(
      {"InspWrap.LoadInspectorMenus", {}, "mbWordMail", [&] { return Values{mbWordMail}; }},
      [&] {
        Trace("InspWrap.LoadInspectorMenus ID:" + msInspWrapKey);
        if (mFiles::MenuFileExists(true)) {
          if (mbWordMail) {
            SetupWordMail();
          } else {
            EnableDropDown();
            mMenus::LoadMenusByLevels(molComboBar, sSource, false, false);
          }
          return;
        }
        LoadMenusTimer = ArmTimer(10000, &InspWrap::LoadMenusTimer_Timer, LoadMenusTimerSink);
      },
      ErrSteps<void>{.cleanUp =
                         [&](Failure& failure) {
                           if (!molInspector) failure.error.number = ERR_CANCEL;
                         },
                     .flags = EA_DEFAULT});
}

void InspWrap::LoadMenusTimer_Timer() {
  Handled(
      {"InspWrap.LoadMenusTimer_Timer", {}, "mbWordMail", [&] { return Values{mbWordMail}; }},
      [&] {
        Trace("InspWrap.LoadMenusTimer_Timer ID:" + msInspWrapKey);
        if (LoadMenusTimer) LoadMenusTimer->Enabled(false);
        if (mbClosing || !molInspector) return;
        if (!mFiles::MenuFileExists(true)) {
          // Again in 10 s, for the life of the window.
          LoadMenusTimer->Interval(10000);
          LoadMenusTimer->Enabled(true);
          return;
        }
        LoadMenusTimer.reset();
        LoadMenusTimerSink.Disconnect();
        if (mbWordMail) {
          SetupWordMail();
        } else {
          EnableDropDown();
          mMenus::LoadMenusByLevels(molComboBar, "InspWrap.LoadMenusTimer_Timer", false, false);
        }
      },
      ErrSteps<void>{.cleanUp = [&](Failure& failure) {
        if (!molInspector) failure.error.number = ERR_CANCEL;
      }});
}

void InspWrap::EnableDropDown() {
  Handled(
      {"InspWrap.EnableDropDown"},
      [&] {
        Trace("InspWrap.EnableDropDown ID:" + msInspWrapKey);
        if (!molComboBar) return;
        if (const office::CommandBarControlPtr oRoot =
                molComboBar->FindControl(office::msoControlPopup, {}, std::string("Derazozade.RootMenu")))
          oRoot->Enabled(true);
      },
      ErrSteps<void>{
          .cleanUp = [&](Failure& failure) { failure.error.number = molInspector ? ERR_SAVE_ONLY : ERR_CANCEL; }});
}

void InspWrap::molInspector_Deactivate() {
  IgnoreErrors([&] {
    if (mbComboBarLoaded && !mbClosing) CBarTimer = ArmTimer(1000, &InspWrap::CBarTimer_Timer, CBarTimerSink);
  });
}

office::CommandBarPtr InspWrap::WindowComboBar(const outlook::InspectorPtr& olInspector, std::string& sType) const {
  const Globals& g = G();
  if (g.glOutlookVersion == 11 && olInspector->IsWordMail() && olInspector->EditorType() != outlook::olEditorRTF) {
    sType = "Word";
    return mSinkInsp::GetWordComboBar(olInspector);
  }
  sType = "Inspector";
  if (g.glOutlookVersion == 11 || (moItem && moItem->Class() == outlook::olNote))
    return olInspector->CommandBars()->Item(g.gsAppTitle);
  return nullptr;
}

void InspWrap::CBarTimer_Timer() {
  // Any failure ends the run at once, without a record.
  IgnoreErrors([&] {
    if (CBarTimer) CBarTimer->Enabled(false);
    CBarTimer.reset();
    CBarTimerSink.Disconnect();
    if (mbClosing) return;
    platform::Windows& w = Win();
    if (hWndCustomizeDialog == 0) hWndCustomizeDialog = mTools::CustomizeDialogHandle();
    if (hWndCustomizeDialog == 0) return;
    if (w.IsWindowVisible(hWndCustomizeDialog)) {
      CBarTimer = ArmTimer(100, &InspWrap::CBarTimer_Timer, CBarTimerSink);
      return;
    }
    // The dialog has closed: its layout goes to every open item window.
    hWndCustomizeDialog = 0;
    if (!molComboBar) return;
    CBar::SaveComboBarSettings(molComboBar, mbWordMail ? "Word" : "Inspector");
    const outlook::ApplicationPtr golApp = G().golApp;
    if (!golApp) return;
    const outlook::InspectorsPtr olInspectors = golApp->Inspectors();
    const std::int32_t lCount = olInspectors->Count();
    for (std::int32_t i = 1; i <= lCount; ++i) {
      // A window without the add-in's bar (an item kind left out, or not a
      // note on later versions) is passed over.
      std::string sType;
      office::CommandBarPtr olBar;
      IgnoreErrors([&] { olBar = WindowComboBar(olInspectors->Item(i), sType); });
      if (olBar) CBar::GetComboBarSettings(olBar, sType);
    }
    std::string sType;
    molComboBar = WindowComboBar(molInspector, sType);
    std::string sCategories = mOutlookCategories::FromOutlook(moItem->Categories());
    if (molComboBar) mInspectorBar::GetCategories(molInspector, molComboBar, sCategories, true);
  });
}

}  // namespace qy
