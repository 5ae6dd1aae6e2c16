// Operations of the main-window wrapper that the window events work builds;
// the least bodies here stand in until then.
#include <string>

#include "addin/ExplWrap.h"
#include "addin/ExplWrapInternal.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/qyTimer.h"
#include "platform/pellwin/WindowHook.h"
#include "platform/win/Windows.h"

namespace qy {

// provisional: built by the window events work
void ExplWrap::LoadCETimer_Timer() {
  TopLevel({"ExplWrap.LoadCETimer_Timer", {}, {}, {}, ERR_SAVE_ONLY}, [&] {
    if (LoadCETimer_) LoadCETimer_->Enabled(false);
    LoadCETimerSink_.Disconnect();
    LoadCETimer_.reset();
    if (G().glOutlookVersion >= 14 && !molCTP_) {
      LoadTaskPane(false, true);
      if (mhWndExplorer_ != 0)
        Win().RedrawWindow(mhWndExplorer_, nullptr,
                           platform::RDW_INVALIDATE | platform::RDW_ALLCHILDREN | platform::RDW_UPDATENOW);
    }
  });
}

// provisional: built by the window events work
void ExplWrap::SetColumnsTimer_Timer() {
  IgnoreErrors([&] { SetColumnsTimer_->Enabled(false); });
  SetColumnsTimerSink_.Disconnect();
  SetColumnsTimer_.reset();
}

// provisional: built by the window events work
void ExplWrap::InstallSuperGridSizeChangeDialog() {
  PassOn({"ExplWrap.InstallSuperGridSizeChangeDialog"}, [&] {
    if (mhWndExplorer_ == 0) return;
    mhWndSuperGrid_ = explwrap::FindDescendant(mhWndExplorer_, "SUPERGRID", nullptr);
    moSuperGridSizeChangeDialog_.reset();
    if (mhWndSuperGrid_ == 0) return;
    auto hook = std::make_shared<pellwin::PellwinWindowHook>(Win());
    hook->hWnd(mhWndSuperGrid_);
    hook->NotificationMask(pellwin::kNotifyWindowPos);
    moSuperGridSizeChangeDialog_ = hook;
  });
}

}  // namespace qy
