// The status bars of the add-in's grid windows.
#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "core/WindowLock.h"
#include "core/mFiles.h"
#include "menus/CBar.h"

namespace qy::CBar {

void CreateStatusBar(codejock::StatusBar& xStatusBar, platform::HWND hWndProgress, const std::string& sIdleText,
                     bool bMenuBuilder) {
  PassOn({"CBar.CreateStatusBar(StatusBar,hWndProgress,sIdleText,bMenuBuilder)",
          [&] {
            return Values{Variant::Object("StatusBar", true), vb::Hex(static_cast<std::int32_t>(hWndProgress)),
                          sIdleText, bMenuBuilder};
          }},
         [&] {
           // The Menu Builder does not paint half-built panes.
           WindowLock lock;
           if (bMenuBuilder) {
             if (const platform::HWND hWndMenuBuilder = hooks::MenuBuilder().VisibleWindow())
               lock.LockWindow(hWndMenuBuilder, "CBar.CreateStatusBar");
           }
           const Globals& g = G();
           const bool bProgress = bMenuBuilder && hooks::MenuBuilder().StatusProgress();
           xStatusBar.RemoveAll();
           xStatusBar.IdleText(sIdleText);
           codejock::StatusBarPane& idle = xStatusBar.AddPane(kIdlePane);
           idle.Style = codejock::SBPS_STRETCH;
           idle.Text = sIdleText;
           codejock::StatusBarPane& caption = xStatusBar.AddPane(kCaptionPane);
           caption.ThemeFlag = 1;
           caption.Width = 0;
           if (bMenuBuilder) {
             caption.Visible = bProgress;
           } else {
             caption.Style = codejock::SBPS_STRETCH;
             caption.ThemeFlag = 0;
             caption.Visible = false;
           }
           codejock::StatusBarPane& progress = xStatusBar.AddPane(kProgressPane);
           progress.Handle = hWndProgress;
           progress.Visible = bProgress;
           progress.Width = 97;
           if (!bMenuBuilder) return;
           codejock::StatusBarPane& file = xStatusBar.AddPane(kFileNamePane);
           file.Text = mFiles::GetFileName(g.gsMenusFileName);
           file.ThemeFlag = g.glStatusPaneFlag;
           file.Width = 0;
           for (std::int32_t id : {59137, 59138, 59139}) {
             codejock::StatusBarPane& indicator = xStatusBar.AddPane(id);
             indicator.ThemeFlag = g.glStatusPaneFlag;
             indicator.Width = 0;
           }
         });
}

void SetStatusProgressBar(codejock::StatusBar& xStatusBar, bool& bProgressShown, const std::string& sCaption) {
  PassOn({"CBar.SetStatusProgressBar(StatusBar,bProgressShown,sCaption)",
          [&] {
            return Values{Variant::Object("StatusBar", true), bProgressShown, sCaption};
          }},
         [&] {
           if (!bProgressShown) {
             bProgressShown = true;
             if (codejock::StatusBarPane* progress = xStatusBar.FindPane(kProgressPane)) progress->Visible = true;
           }
           if (codejock::StatusBarPane* caption = xStatusBar.FindPane(kCaptionPane)) {
             caption->Visible = false;
             caption->Text = sCaption;
             caption->Width = 0;
             caption->Visible = true;
           }
         });
}

void HideStatusProgressBar(codejock::StatusBar& xStatusBar, const std::string& sIdleText, bool& bProgressShown) {
  TopLevel({"CBar.HideStatusProgressBar(StatusBar,sIdleText,bProgressShown)",
            [&] {
              return Values{Variant::Object("StatusBar", true), sIdleText, bProgressShown};
            },
            {},
            {},
            ERR_SAVE_ONLY},
           [&] {
             bProgressShown = false;
             xStatusBar.IdleText(sIdleText);
             codejock::StatusBarPane* progress = xStatusBar.FindPane(kProgressPane);
             if (!progress) HuntERR31::RaiseObjectNotSet();
             progress->Visible = false;
             if (codejock::StatusBarPane* caption = xStatusBar.FindPane(kCaptionPane)) caption->Visible = false;
           });
}

void SetStatusFileNamePane() {
  PassOn({"CBar.SetStatusFileNamePane"}, [&] {
    codejock::StatusBar* xStatusBar = hooks::MenuBuilder().StatusBar();
    if (!xStatusBar) HuntERR31::RaiseObjectNotSet();
    codejock::StatusBarPane* pane = xStatusBar->FindPane(kFileNamePane);
    if (!pane) HuntERR31::RaiseObjectNotSet();
    pane->Visible = false;
    pane->Text = mFiles::GetFileName(G().gsMenusFileName);
    pane->Width = 0;
    pane->Visible = true;
  });
}

}  // namespace qy::CBar
