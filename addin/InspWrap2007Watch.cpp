// InspWrap2007's watch on the Office theme and on two Outlook dialogs that
// the item window opens: a changed theme reaches the Category Editors and the
// Menu Builder at the window's activation or after Outlook's Editor Options
// dialog closed; the category icons are refreshed after the Color Categories
// dialog closed.
#include <string>

#include "addin/InspWrap2007.h"
#include "addin/mSinkExpl.h"
#include "builder/frmReport.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/mToolsWindows.h"
#include "platform/Machine.h"
#include "platform/win/Windows.h"
#include "settings_ui/mThemesApply.h"

namespace qy {
namespace {

using HuntERR31::Trace;

}  // namespace

void InspWrap2007::FollowOfficeTheme(const std::string& sSource) {
  Globals& g = G();
  const std::int32_t lTheme = mThemes::CurrentOfficeTheme();
  if (lTheme == g.glOfficeTheme) return;
  g.glOfficeTheme = lTheme;
  mSinkExpl::UpdateCEThemes(sSource);
  if (MB().gbReportLoaded) mThemes::UpdateMBThemes(sSource, -1);
}

void InspWrap2007::molInspector_Activate() {
  // Any failure ends the handler; nothing is recorded or shown.
  IgnoreErrors([&] {
    Trace("InspWrap2007.molInspector_Activate ID:" + msInspWrapKey);
    FollowOfficeTheme("molInspector_Activate");
  });
}

void InspWrap2007::molInspector_Deactivate() {
  IgnoreErrors([&] {
    if (mbClosing) return;
    CBarTimer = qyTimer::Create();
    std::weak_ptr<InspWrap2007> weak = weak_from_this();
    CBarTimerSink = CBarTimer->Timer.Connect([weak] {
      if (auto self = weak.lock()) self->CBarTimer_Timer();
    });
    CBarTimer->Interval(500);
    CBarTimer->Enabled(true);
  });
}

void InspWrap2007::CBarTimer_Timer() {
  // Any failure ends the handler; nothing is recorded or shown.
  IgnoreErrors([&] {
    if (CBarTimer) CBarTimer->Enabled(false);
    CBarTimer.reset();
    CBarTimerSink.Disconnect();
    if (mbClosing) return;
    if (hWndEditorOptions == 0) hWndEditorOptions = mTools::EditorOptionsHandle();
    if (hWndCategoriesDialog == 0) hWndCategoriesDialog = mTools::ColorCategoriesHandle();
    Trace("InspWrap2007.CBarTimer_Timer hWndEditorOptions: " + std::to_string(hWndEditorOptions) +
          ", hWndCategoriesDialog: " + std::to_string(hWndCategoriesDialog) + " ID:" + msInspWrapKey);
    platform::Windows& w = P().machine().windows();
    const auto pollAgain = [&] {
      CBarTimer = qyTimer::Create();
      std::weak_ptr<InspWrap2007> weak = weak_from_this();
      CBarTimerSink = CBarTimer->Timer.Connect([weak] {
        if (auto self = weak.lock()) self->CBarTimer_Timer();
      });
      CBarTimer->Interval(100);
      CBarTimer->Enabled(true);
    };
    if (hWndCategoriesDialog != 0) {
      if (w.IsWindowVisible(hWndCategoriesDialog)) {
        pollAgain();
        return;
      }
      hWndCategoriesDialog = 0;
      bool bIconChanges = false;
      mSinkExpl::RefreshColorIcons("InspWrap2007.CBarTimer_Timer", true, false, true, true, bIconChanges);
    } else if (hWndEditorOptions != 0) {
      if (w.IsWindowVisible(hWndEditorOptions)) {
        pollAgain();
        return;
      }
      hWndEditorOptions = 0;
      FollowOfficeTheme("CBarTimer_Timer");
    }
  });
}

}  // namespace qy
