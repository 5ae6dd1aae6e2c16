// The watch of Outlook's dialogs: when the main window loses the activation,
// the wrapper looks 500 ms later whether the active window is Office's
// options dialog (2010 and later), the command-bar Customize dialog (2003,
// 2007) or Outlook's colour categories dialog (2007 and later), polls it
// every 100 ms while it is shown and, once it has gone, refreshes what the
// dialog may have changed: the theme, the toolbars or the category colours.
#include <string>

#include "addin/ExplWrap.h"
#include "addin/ExplWrapInternal.h"
#include "addin/mSinkExpl.h"
#include "builder/frmReport.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/mTools.h"
#include "settings_ui/mThemesApply.h"

namespace qy {

using explwrap::HexHandle;

void ExplWrap::molExplorer_Deactivate() {
  IgnoreErrors([&] {
    if (!mbClosing_) ArmTimer(CBarTimer_, 500, &ExplWrap::CBarTimer_Timer);
  });
}

void ExplWrap::CBarTimer_Timer() {
  std::int32_t lCurrentOfficeTheme = 0;
  TopLevel({"ExplWrap.CBarTimer_Timer",
            {},
            "lCurrentOfficeTheme,hWndEditorOptions,hWndCustomizeDialog,hWndCategoriesDialog",
            [&] {
              return Values{lCurrentOfficeTheme, HexHandle(mhWndEditorOptions_), HexHandle(mhWndCustomizeDialog_),
                            HexHandle(mhWndCategoriesDialog_)};
            },
            ERR_SAVE_ONLY},
           [&] {
             CBarTimer_.Release();
             if (mbClosing_) return;
             Globals& g = G();
             const bool bLegacy = g.glOutlookVersion < 14;
             if (g.glOutlookVersion == 11) {
               mhWndCategoriesDialog_ = 0;
             } else if (mhWndCategoriesDialog_ == 0) {
               mhWndCategoriesDialog_ = mTools::ColorCategoriesHandle();
             }
             if (bLegacy) {
               mhWndEditorOptions_ = 0;
               if (mhWndCustomizeDialog_ == 0) mhWndCustomizeDialog_ = mTools::CustomizeDialogHandle();
             } else {
               mhWndCustomizeDialog_ = 0;
               if (mhWndEditorOptions_ == 0) mhWndEditorOptions_ = mTools::EditorOptionsHandle();
             }
             HuntERR31::Trace("ExplWrap.CBarTimer_Timer hWndEditorOptions: " + std::to_string(mhWndEditorOptions_) +
                              ", hWndCustomizeDialog: " + std::to_string(mhWndCustomizeDialog_) +
                              ", hWndCategoriesDialog: " + std::to_string(mhWndCategoriesDialog_) +
                              " ID:" + msExplWrapKey_);
             const auto rearm = [&] { ArmTimer(CBarTimer_, 100, &ExplWrap::CBarTimer_Timer); };
             if (mhWndEditorOptions_ != 0) {
               if (Win().IsWindowVisible(mhWndEditorOptions_)) return rearm();
               mhWndEditorOptions_ = 0;
               lCurrentOfficeTheme = mThemes::CurrentOfficeTheme();
               if (lCurrentOfficeTheme == g.glOfficeTheme) return;
               g.glOfficeTheme = lCurrentOfficeTheme;
               mSinkExpl::UpdateCEThemes("CBarTimer_Timer");
               if (MB().gbReportLoaded) mThemes::UpdateMBThemes("CBarTimer_Timer", -1);
               return;
             }
             if (mhWndCustomizeDialog_ != 0) {
               if (Win().IsWindowVisible(mhWndCustomizeDialog_)) return rearm();
               mhWndCustomizeDialog_ = 0;
               if (molComboBar_) UpdateComboBars();
               return;
             }
             if (mhWndCategoriesDialog_ != 0) {
               if (Win().IsWindowVisible(mhWndCategoriesDialog_)) return rearm();
               mhWndCategoriesDialog_ = 0;
               bool bIconChanges = false;
               mSinkExpl::RefreshColorIcons("ExplWrap.CBarTimer_Timer", true, false, true, true, bIconChanges);
             }
           });
}

}  // namespace qy
