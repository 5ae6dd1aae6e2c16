// The status bars of the add-in's grid windows.
#include "addin/CBar.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "core/mFiles.h"

namespace qy::CBar {

void CreateStatusBar(codejock::StatusBar& xStatusBar, platform::HWND hWndProgress, const std::string& sIdleText,
                     bool bMenuBuilder) {
  PassOn({"CBar.CreateStatusBar(StatusBar,hWndProgress,sIdleText,bMenuBuilder)",
          [&] {
            return Values{Variant::Object("StatusBar", true), vb::Hex(static_cast<std::int32_t>(hWndProgress)),
                          sIdleText, bMenuBuilder};
          }},
         [&] {
           // Both conditions must hold: a window other than the menu builder gets the progress
           // panes hidden even while gbStatusProgressBar is set.
           const bool bProgress = bMenuBuilder && G().gbStatusProgressBar;
           // Clearing first lets the function run again on the same bar without adding the panes
           // twice.
           xStatusBar.RemoveAll();
           xStatusBar.IdleText(sIdleText);
           xStatusBar.AddPane(0).Text = sIdleText;
           codejock::StatusBarPane& caption = xStatusBar.AddPane(301);
           caption.Visible = bProgress;
           codejock::StatusBarPane& progress = xStatusBar.AddPane(103);
           // The pane displays a window that the caller supplies; this function neither creates
           // nor destroys it.
           progress.Handle = hWndProgress;
           progress.Visible = bProgress;
           progress.Width = 97;
           // Panes 301 and 103 exist by now for either kind of window, so later code can find them
           // by id; only the file name and keyboard panes are left out.
           if (!bMenuBuilder) return;
           xStatusBar.AddPane(300).Text = mFiles::GetFileName(G().gsMenusFileName);
           for (std::int32_t id : {59137, 59138, 59139}) xStatusBar.AddPane(id);
         });
}

}  // namespace qy::CBar
