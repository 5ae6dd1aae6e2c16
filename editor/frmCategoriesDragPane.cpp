// Dragging the Category Editor's pane between dock positions: the drag
// timer watches the mouse after the pane's float action, lays the virtual
// docks once the mouse has moved, moves the editor window between their
// floating panes as the cursor enters another position's container, and
// ends at a dock, at a drop outside every dock, or as a click.
#include <cstdlib>
#include <string>

#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/MainWindows.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Vb.h"
#include "core/mSharedWindows.h"
#include "core/mToolsWindows.h"
#include "editor/frmCategories.h"
#include "editor/frmVDock.h"
#include "editor/mDockData.h"
#include "platform/pellwin/WindowHook.h"
#include "platform/win/Windows.h"
#include "settings_ui/layouts/mSettingsDock.h"

namespace qy {
namespace {

using HuntERR31::Trace;
using platform::HWND;

constexpr std::int32_t kIntoWorkArea = 0x214;
constexpr const char* kDisconnectedMessage =
    "I am sorry, but the Quillory Category Editor has become disconnected\r\n"
    "from Outlook.  Please re-open the Category Editor and try the operation again.\r\n"
    "\r\n"
    "If the problem repeats, then you may need to restart Outlook or your computer.\r\n"
    "If that does not repair the problem, then try re-installing Quillory.";
constexpr std::int32_t RPC_E_DISCONNECTED = static_cast<std::int32_t>(0x80010108u);

bool ButtonHeld(platform::Windows& w) {
  const bool bLeft = w.GetAsyncKeyState(platform::VK_LBUTTON) != 0;
  const bool bRight = w.GetAsyncKeyState(platform::VK_RBUTTON) != 0;
  return bLeft || bRight;
}

bool PaneFloats(const codejock::PanePtr& pane) {
  return pane && pane->Floating();
}

}  // namespace

void frmCategories::ArmDragTimer(std::int32_t lInterval) {
  DragTimer.Interval(lInterval);
  DragTimer.Enabled(true);
}

void frmCategories::DragTimer_Timer() {
  Handled({"frmCategories.DragTimer_Timer",
           {},
           "mlMouseButtonStateCounter,mlButtonDoubleClickCounter,SwapToDockPosition,mCurrentDockPosition,"
           "mInitialDockPosition,bDragging,mbDragging,mbDocked",
           [&] {
             return Values{mlMouseButtonStateCounter_,
                           mlButtonDoubleClickCounter_,
                           SwapToDockPosition_,
                           mCurrentDockPosition_,
                           mInitialDockPosition_,
                           bDragging_,
                           mbDragging_,
                           mbDocked_};
           }},
          [&] {
            DragTimer.Enabled(false);
            // Virtual docks taken down inside their own action go now.
            mRetiredVDocks_.clear();
            mRetiredVClients_.clear();
            Trace("frmCategories.DragTimer_Timer Position:" + std::to_string(mCurrentDockPosition_));
            platform::Windows& w = Win();
            platform::POINT P{};
            w.GetCursorPos(P);
            if (!ButtonHeld(w)) {
              if (bDragging_) {
                Trace("frmCategories.DragTimer_Timer MouseUp:Dragging ID:", msExplWrapKey_);
                ++mlMouseButtonStateCounter_;
              } else if (mlButtonDoubleClickCounter_ > 10) {
                Trace("frmCategories.DragTimer_Timer MouseUp:NotDragging ID:", msExplWrapKey_);
                EndPaneClick();
                return;
              } else {
                ++mlButtonDoubleClickCounter_;
                ArmDragTimer(10);
                return;
              }
            } else if (bDragging_) {
              mlMouseButtonStateCounter_ = 0;
            } else if (mlMouseButtonStateCounter_ > 1) {
              mlMouseButtonStateCounter_ = 0;
              BeginPaneDrag();
              if (!bDragging_) return;
              ArmDragTimer(50);
              return;
            } else if (mlMouseButtonStateCounter_ > 0) {
              ++mlMouseButtonStateCounter_;
              ArmDragTimer(10);
              return;
            } else {
              const std::int32_t dx = std::abs(P.x - mpntDragStart_.x);
              const std::int32_t dy = std::abs(P.y - mpntDragStart_.y);
              if ((dx > 3 && dy > 3) || dx > 6 || dy > 6) mlMouseButtonStateCounter_ = 1;
              ArmDragTimer(10);
              return;
            }
            // One step of the drag.
            const codejock::PanePtr& xCurrent = mxVCEPane_[mCurrentDockPosition_];
            if (mbDocked_) {
              bDragging_ = false;
            } else if (mlMouseButtonStateCounter_ > 5 && PaneFloats(xCurrent)) {
              FloatInitialDragPane();
              bDragging_ = false;
            } else if (mlMouseButtonStateCounter_ == 0 && PaneFloats(xCurrent)) {
              SwapToDockPosition_ = mCurrentDockPosition_;
              if (mCategories::InsideContainer(colDockData_, SwapToDockPosition_, P) &&
                  SwapToDockPosition_ != mCurrentDockPosition_ && mxVDock_[SwapToDockPosition_]) {
                SwapPanes(mxVCEPane_[mCurrentDockPosition_], mxVCEPane_[SwapToDockPosition_],
                          *mxVDock_[SwapToDockPosition_], false);
                mCurrentDockPosition_ = SwapToDockPosition_;
              }
            }
            if (bDragging_) {
              ArmDragTimer(50);
              return;
            }
            EndPaneDrag();
          },
          {.cleanUp =
               [&](Failure& failure) {
                 if (failure.error.number == RPC_E_DISCONNECTED) {
                   failure.error.number = ERR_MESSAGE_DIALOG;
                   failure.error.helpFile = kDisconnectedMessage;
                 }
                 oDragHook_.reset();
                 mFloatHook_.reset();
               },
           .recorded =
               [&] {
                 bDragging_ = false;
                 mbDragging_ = false;
                 Unload();
               }});
}

// B1 to B7: the virtual docks are laid and the editor moves into the
// floating pane of the current position's virtual dock.
void frmCategories::BeginPaneDrag() {
  platform::Windows& w = Win();
  Trace("frmCategories.DragTimer_Timer BeginDrag ID:", msExplWrapKey_);
  bDragging_ = true;
  mbDocked_ = false;
  platform::POINT& S = mpntDragStart_;
  const platform::RECT& R = mrectDragFrame_;
  if (R.right - S.x < 65) {
    S.x = R.right - 65;
  } else if (S.x - R.left < 10) {
    S.x = R.left + 10;
  }
  if (S.y - R.top > 16) {
    S.y = R.top + 16;
  } else if (S.y - R.top < 10) {
    S.y = R.top + 10;
  }
  oDragHook_ = std::make_shared<pellwin::PellwinWindowHook>(w);
  oDragHook_->hWnd(mhWndExplorer_);
  oDragHook_->NotificationMask(16);
  outlook::ExplorerPtr olExplorer = Explorer();
  const std::shared_ptr<frmCategories> self = std::static_pointer_cast<frmCategories>(shared_from_this());
  for (SwapToDockPosition_ = 0; SwapToDockPosition_ <= 2; ++SwapToDockPosition_) {
    if (Dock[SwapToDockPosition_].Tag().empty())
      mDockData::GetDockData(SwapToDockPosition_, colDockData_, mhWndFolderBar_, mhWndExplorer_);
    std::int32_t lPosition = SwapToDockPosition_;
    mDockData::ConfigureVDock(mfrmVDock_[lPosition], mfrmVClient_[lPosition], mxVDock_[lPosition],
                              mxVCEPane_[lPosition], lPosition, colDockData_, olExplorer, mhWndFolderBar_, self);
  }
  codejock::DockingPane& H = Dock[mCurrentDockPosition_];
  const codejock::PanePtr E = H.FindPane(1);
  const HWND hWndContainer = static_cast<HWND>(vb::CLng(Variant(H.Tag().empty() ? "0" : H.Tag())));
  bool bSwapped = false;
  bool bHidden = false;
  if (!w.IsWindowVisible(hWndContainer) && mCurrentDockPosition_ != 1) {
    bSwapped = mxVDock_[1] && SwapPanes(E, mxVCEPane_[1], *mxVDock_[1], true);
    if (!mxVDock_[1]) bSwapped = SwapPanes(E, nullptr, H, true);
    if (bSwapped) {
      mDockData::CEClosed(olExplorer, mCurrentDockPosition_, true, bHidden);
      mCurrentDockPosition_ = 1;
      mInitialDockPosition_ = 1;
    }
  } else {
    codejock::DockingPane* xTo = mxVDock_[mCurrentDockPosition_];
    bSwapped = SwapPanes(E, mxVCEPane_[mCurrentDockPosition_], xTo ? *xTo : H, true);
    if (bSwapped) mDockData::CEClosed(olExplorer, mCurrentDockPosition_, true, bHidden);
  }
  if (!bSwapped) {
    ShutDownVDocks();
    oDragHook_.reset();
    bDragging_ = false;
    w.DoEvents();
    ArmDragTimer(100);
  }
}

bool frmCategories::SwapPanes(const codejock::PanePtr& oFromPane, const codejock::PanePtr& oToPane,
                              codejock::DockingPane& oToDock, bool bInitialSwap) {
  std::int32_t lOffsetX = 0;
  std::int32_t lOffsetY = 0;
  platform::LRESULT lResult = 0;
  bool bSilent = false;
  Handled({"frmCategories.SwapPanes(oFromPane,oToPane,oToDock,bInitialSwap)",
           [&] {
             return Values{Variant::Object("Pane", oFromPane != nullptr), Variant::Object("Pane", oToPane != nullptr),
                           Variant::Object("DockingPane", true), bInitialSwap};
           },
           "lOffsetX,lOffsetY,lResult,mbDragging,lErrorCount",
           [&] {
             return Values{lOffsetX, lOffsetY, static_cast<std::int32_t>(lResult), mbDragging_, lSwapErrorCount_};
           }},
          [&] {
            platform::Windows& w = Win();
            Trace("frmCategories.SwapPanes ID:", msExplWrapKey_);
            if (bInitialSwap)
              HuntERR31::Check(oToPane != nullptr, ERR_GENERAL, "The drag operation failed to initialize.");
            platform::POINT Q{};
            w.GetCursorPos(Q);
            lOffsetX = Q.x - mpntDragStart_.x;
            lOffsetY = Q.y - mpntDragStart_.y;
            if (mbDragging_ && w.SendMessageTimeout(hWnd(), platform::WM_LBUTTONDOWN, 0, 0, 3, 1000, &lResult) != 0)
              w.SendMessageTimeout(hWnd(), platform::WM_LBUTTONUP, 0, 0, 3, 1000, &lResult);
            const platform::RECT& R = mrectDragFrame_;
            oToDock.FloatPane(oToPane, {R.left + lOffsetX, R.top + lOffsetY, R.right + lOffsetX, R.bottom + lOffsetY});
            if (oFromPane && (!bInitialSwap || oFromPane->Floating())) oFromPane->Closed(true);
            if (oFromPane) oFromPane->Handle(0);
            oToPane->Handle(hWnd());
            oToPane->Closed(false);
            w.DoEvents();
            if (mbDragging_) {
              w.SetCursorPos(Q.x, Q.y);
              w.mouse_event(platform::MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
            }
            lSwapErrorCount_ = 0;
          },
          {.cleanUp =
               [&](Failure& failure) {
                 if (bInitialSwap && lSwapErrorCount_ < 1) {
                   failure.error.number = ERR_CANCEL;
                   bSilent = true;
                 } else {
                   failure.flags = EA_DEFAULT;
                 }
               },
           .flags = EA_RECORD_ONLY,
           .recorded = [&] { ++lSwapErrorCount_; },
           .after = [&] { return !bSilent; }});
  return !bSilent;
}

void frmCategories::FloatInitialDragPane() {
  PassOn({"frmCategories.FloatInitialDragPane",
          {},
          "mHookedDockPosition,mCurrentDockPosition,mInitialDockPosition",
          [&] {
            return Values{mHookedDockPosition_, mCurrentDockPosition_, mInitialDockPosition_};
          }},
         [&] {
           platform::Windows& w = Win();
           Trace("frmCategories.FloatInitialDragPane CurrentPosition:" + std::to_string(mCurrentDockPosition_) +
                 " InitialPosition:" + std::to_string(mInitialDockPosition_));
           UnHookDock(mHookedDockPosition_);
           w.DoEvents();
           outlook::ExplorerPtr olExplorer = Explorer();
           pugi::xml_node oNone;
           if (mxVDock_[mCurrentDockPosition_])
             mDockData::SwapFloatingWindowAttributes(*mxVDock_[mCurrentDockPosition_], olExplorer, false, false, oNone,
                                                     false, mCurrentDockPosition_);
           codejock::DockingPane& H = Dock[mInitialDockPosition_];
           mDockData::SwapFloatingWindowAttributes(H, olExplorer, true, false, oNone, false, -1);
           std::int32_t lErrorCount = 0;
           mDockData::ConfigureDock(H, colDockData_, olExplorer, true, this, lErrorCount);
           mrectDragFrame_ = {};
           w.GetWindowRect(FloatingFrame(), mrectDragFrame_);
           const codejock::PanePtr E = H.FindPane(1);
           Tag(std::to_string(mInitialDockPosition_));
           H.FloatPane(E, mrectDragFrame_);
           if (mxVCEPane_[mCurrentDockPosition_]) mxVCEPane_[mCurrentDockPosition_]->Handle(0);
           if (E) {
             E->Handle(hWnd());
             E->Closed(false);
           }
           ShutDownVDocks();
           w.DoEvents();
           mCurrentDockPosition_ = mInitialDockPosition_;
         });
}

// E1 to E5: the drag ends at a dock or with the pane floating.
void frmCategories::EndPaneDrag() {
  platform::Windows& w = Win();
  Trace("frmCategories.DragTimer_Timer Shutdown Position:" + std::to_string(mCurrentDockPosition_));
  oDragHook_.reset();
  outlook::ExplorerPtr olExplorer = Explorer();
  pugi::xml_node oNone;
  codejock::DockingPane& H = Dock[mCurrentDockPosition_];
  const codejock::PanePtr E = H.FindPane(1);
  if (PaneFloats(E)) {
    mDockData::SwapFloatingWindowAttributes(H, olExplorer, false, true, oNone, false, -1);
    mShared::CenterWindowToSelf(FloatingFrame(), -1, kIntoWorkArea);
    H.RecalcLayout();
  } else {
    w.PostMessage(mhWndExplorer_, platform::WM_NCACTIVATE, static_cast<platform::WPARAM>(-1), 0);
    if (mCurrentDockPosition_ == 1) {
      mDockData::SwapFloatingWindowAttributes(H, olExplorer, true, true, oNone, false, -1);
      if (E) E->Handle(hWnd());
    } else {
      HWND hWndClient = 0;
      if (const std::optional<mDockData::DockData> entry = colDockData_.Item(mCurrentDockPosition_))
        hWndClient = entry->hWndClient;
      mDockData::DockCEPane(H, olExplorer, hWnd(), hWndClient);
    }
  }
  for (std::int32_t i = 0; i <= 2; ++i)
    if (i != mCurrentDockPosition_ && i != mInitialDockPosition_)
      mDockData::SwapFloatingWindowAttributes(Dock[i], olExplorer, true, false, oNone, false, -1);
  EndPaneCommon();
}

// C1 to C4: the buttons went up before any drag began.
void frmCategories::EndPaneClick() {
  outlook::ExplorerPtr olExplorer = Explorer();
  pugi::xml_node oNone;
  codejock::DockingPane& H = Dock[mCurrentDockPosition_];
  if (mbPaneDoubleClick_) mDockData::SwapFloatingWindowAttributes(H, olExplorer, true, false, oNone, true, -1);
  if (PaneFloats(H.FindPane(1))) mShared::CenterWindowToSelf(FloatingFrame(), -1, kIntoWorkArea);
  std::int32_t lPosition = -1;
  mSettings::SaveCEDockLayout(H, olExplorer, mCurrentDockPosition_, lPosition);
  EndPaneCommon();
}

void frmCategories::EndPaneCommon() {
  platform::Windows& w = Win();
  if (mbReloadView_) {
    mbReloadView_ = false;
    InstallNoDragDialog();
  }
  mFloatHook_.reset();
  w.SetFocus(hWnd());
  w.DoEvents();
  mbDragging_ = false;
}

void frmCategories::MouseMoveTimer_Timer() {
  platform::POINT pntClient{};
  std::int32_t DockPosition = 0;
  TopLevel({"frmCategories.MouseMoveTimer_Timer",
            {},
            "pntClient.x,pntClient.y,DockPosition",
            [&] {
              return Values{pntClient.x, pntClient.y, DockPosition};
            }},
           [&] {
             if (!mbClientWindowLocked_) {
               MouseMoveTimer.Enabled(false);
               return;
             }
             if (G().gbInPlaceButton) {
               lHoldOffCount_ = 15;
               return;
             }
             if (lHoldOffCount_ > 0) {
               --lHoldOffCount_;
               return;
             }
             platform::Windows& w = Win();
             w.GetCursorPos(pntClient);
             w.ScreenToClient(CategoryEditor.hWnd(), pntClient);
             mTools::ScalePoint(pntClient, true);
             if (pntClient.x >= 0 && pntClient.y >= 0 && pntClient.x <= CategoryEditor.Width() &&
                 pntClient.y <= CategoryEditor.Height())
               return;
             for (DockPosition = 0; DockPosition <= 2; ++DockPosition) {
               if (Dock[DockPosition].Tag().empty()) continue;
               const codejock::PanePtr xPane = Dock[DockPosition].FindPane(1);
               if (!xPane || xPane->Closed()) continue;
               // The filter box keeps the keyboard while it has it.
               if (CommandBars.FocusedEdit() == CategoryEditorCommand::ID_FILTERBAR_FILTER) continue;
               w.SetFocus(xPane->Handle());
             }
           });
}

}  // namespace qy
