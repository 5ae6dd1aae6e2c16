// The drag lock of the Category Editor's pane: while the column widths of a
// view with the reading pane are re-applied, pane drags are refused until
// Outlook's reading-pane dialog has painted or the left mouse button has
// stayed up for a little over two seconds.
#include <string>

#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/OnFailure.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Vb.h"
#include "editor/frmCategories.h"
#include "platform/pellwin/WindowHook.h"
#include "platform/win/Windows.h"
#include "settings_ui/layouts/mLayouts.h"

namespace qy {
namespace {

constexpr std::int32_t kNoDragInterval = 100;
// Ticks with the button up after which the lock ends (on the next one).
constexpr std::int32_t kNoDragTicks = 20;
constexpr int kLeftButton = 1;

std::string HexHandle(platform::HWND hWnd) {
  return vb::Hex(static_cast<std::int32_t>(hWnd));
}

}  // namespace

void frmCategories::InstallNoDragDialog() {
  Handled({"frmCategories.InstallNoDragDialog()", {}, "mbNoDrag", [&] { return Values{mbNoDrag_}; }},
          [&] {
            Note("InstallNoDragDialog");
            mRetiredNoDragDialog_.reset();
            mbNoDrag_ = true;
            mlNoDragTimerCount_ = -1;
            NoDragTimer.Interval(kNoDragInterval);
            NoDragTimer.Enabled(true);
          },
          {.cleanUp = [&](Failure&) { mbNoDrag_ = false; }, .flags = EA_DEFAULT});
}

void frmCategories::NoDragTimer_Timer() {
  TopLevel({"frmCategories.NoDragTimer_Timer",
            {},
            "mbNoDrag,mlNoDragTimerCount",
            [&] {
              return Values{mbNoDrag_, mlNoDragTimerCount_};
            }},
           [&] {
             mRetiredNoDragDialog_.reset();
             const OnFailure endNoDrag([&] { mbNoDrag_ = false; });
             if (mlNoDragTimerCount_ == -1) {
               mlNoDragTimerCount_ = 0;
               InitializeNoDragDialog();
               mLayouts::SetViewColumnWidths(Explorer());
               return;
             }
             if (Win().GetAsyncKeyState(kLeftButton) != 0) {
               mlNoDragTimerCount_ = 0;
             } else if (mlNoDragTimerCount_ > kNoDragTicks) {
               EndNoDrag();
             } else {
               ++mlNoDragTimerCount_;
             }
           });
}

void frmCategories::InitializeNoDragDialog() {
  platform::HWND hWndReadingPane = 0;
  platform::HWND hWnd2007 = 0;
  bool bNoDragDialog = false;
  PassOn({"frmCategories.InitializeNoDragDialog",
          {},
          "mbNoDrag,hWndReadingPane,hWnd2007,bNoDragDialog",
          [&] {
            return Values{mbNoDrag_, HexHandle(hWndReadingPane), HexHandle(hWnd2007), bNoDragDialog};
          }},
         [&] {
           platform::Windows& w = Win();
           const bool b2007 = G().glOutlookVersion > 11;
           hWndReadingPane = w.GetDlgItem(w.GetDlgItem(mhWndExplorer_, b2007 ? 106 : 105), 102);
           bNoDragDialog = true;
           platform::HWND hWnd = hWndReadingPane ? w.FindWindowEx(hWndReadingPane, 0, "AfxWndW", nullptr) : 0;
           if (hWnd == 0) {
             bNoDragDialog = false;
           } else {
             if (b2007) {
               hWnd2007 = w.FindWindowEx(hWnd, 0, "AfxWndW", nullptr);
               if (hWnd2007 != 0) hWnd = hWnd2007;
             }
             hWnd = w.FindWindowEx(hWnd, 0, "#32770", nullptr);
             if (hWnd == 0) bNoDragDialog = false;
           }
           if (!bNoDragDialog) {
             NoDragTimer.Enabled(false);
             mbNoDrag_ = false;
             return;
           }
           mNoDragDialog_ = std::make_shared<pellwin::PellwinWindowHook>(w);
           mNoDragDialogPaint_ = mNoDragDialog_->PaintComplete.Connect([this] { mNoDragDialog_PaintComplete(); });
           mNoDragDialog_->hWnd(hWnd);
           mNoDragDialog_->NotificationMask(pellwin::kNotifyPaint);
         });
}

void frmCategories::mNoDragDialog_PaintComplete() {
  TopLevel({"frmCategories.mNoDragDialog_PaintComplete"}, [&] {
    const OnFailure endNoDrag([&] { mbNoDrag_ = false; });
    EndNoDrag();
  });
  mbNoDrag_ = false;
}

void frmCategories::EndNoDrag() {
  // Released inside its own event: the hook object is kept until that
  // event has returned and goes at the next start or tick.
  mNoDragDialogPaint_.Disconnect();
  if (mNoDragDialog_) mRetiredNoDragDialog_ = std::move(mNoDragDialog_);
  NoDragTimer.Enabled(false);
  mbNoDrag_ = false;
}

}  // namespace qy
