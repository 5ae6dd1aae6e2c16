// The status bars of the add-in's grid windows.
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Vb.h"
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
           const bool bProgress = bMenuBuilder && G().gbStatusProgressBar;
           xStatusBar.RemoveAll();
           xStatusBar.IdleText(sIdleText);
           xStatusBar.AddPane(kIdlePane).Text = sIdleText;
           codejock::StatusBarPane& caption = xStatusBar.AddPane(kCaptionPane);
           caption.Visible = bProgress;
           codejock::StatusBarPane& progress = xStatusBar.AddPane(kProgressPane);
           progress.Handle = hWndProgress;
           progress.Visible = bProgress;
           progress.Width = 97;
           if (!bMenuBuilder) return;
           xStatusBar.AddPane(300).Text = mFiles::GetFileName(G().gsMenusFileName);
           for (std::int32_t id : {59137, 59138, 59139}) xStatusBar.AddPane(id);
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

}  // namespace qy::CBar
