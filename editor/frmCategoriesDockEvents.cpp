// The events of the Category Editor's docking hosts: pane actions, the
// host's resizes, the item list placed in the item-list host's client area,
// and the task pane host's resizes.
#include <cmath>
#include <string>

#include "addin/explorer/mSinkExplQueries.h"
#include "categories/frmColorPicker.h"
#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/MainWindows.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Vb.h"
#include "core/mSharedWindows.h"
#include "core/mToolsWindows.h"
#include "editor/frmCategories.h"
#include "editor/mDockData.h"
#include "editor/mEventsEdit.h"
#include "menus/CBar.h"
#include "platform/pellwin/WindowHook.h"
#include "platform/win/Windows.h"

namespace qy {
namespace {

using HuntERR31::Trace;
using platform::HWND;

constexpr const char* kActionNames[] = {
    "PaneActionFloating",    "PaneActionFloated",   "PaneActionClosing",   "PaneActionClosed",    "PaneActionDocking",
    "PaneActionDocked",      "PaneActionAttaching", "PaneActionAttached",  "PaneActionPinning",   "PaneActionPinned",
    "PaneActionCollapsing",  "PaneActionCollapsed", "PaneActionExpanding", "PaneActionExpanded",  "PaneActionActivated",
    "PaneActionDeactivated", "PaneActionDetaching", "PaneActionDragging",  "PaneActionUnpinning", "PaneActionUnpinned"};

std::string ActionName(std::int32_t Action) {
  return Action >= 0 && Action <= 19 ? kActionNames[Action] : std::string();
}

// RedrawWindow: invalidate, all children, update now.
constexpr std::uint32_t kRedrawNow = 0x181;
constexpr std::int32_t kIntoWorkArea = 532;
constexpr std::int32_t kMoveInPlace = 20;
constexpr int kLeftButton = 1;

namespace cmd = CategoryEditorCommand;

// A modal window of the add-in is up: no modeless window may be shown now.
bool ModelessBarred() {
  for (const std::shared_ptr<forms::Form>& form : forms::LoadedForms(P().machine()))
    if (form->IsModal()) return true;
  return false;
}

bool ColorPickerOpen() {
  return frmColorPicker::Exists() && frmColorPicker::Instance().Loaded();
}

}  // namespace

void frmCategories::ConnectDockEvents() {
  for (std::size_t i = 0; i < Dock.size(); ++i) {
    const std::int32_t Index = static_cast<std::int32_t>(i);
    Dock[i].Action = [this, Index](std::int32_t Action, const codejock::PanePtr& Pane,
                                   const codejock::PaneContainer& Container,
                                   bool& Cancel) { Dock_Action(Index, Action, Pane, Container, Cancel); };
    Dock[i].Resize = [this, Index] { Dock_Resize(Index); };
    Dock[i].GetClientBordersWidth = [this, Index](std::int32_t& Left, std::int32_t& Top, std::int32_t& Right,
                                                  std::int32_t& Bottom) {
      Dock_GetClientBordersWidth(Index, Left, Top, Right, Bottom);
    };
    Dock[i].ResizeClient = [this, Index](std::int32_t Left, std::int32_t Top, std::int32_t Right, std::int32_t Bottom) {
      Dock_ResizeClient(Index, Left, Top, Right, Bottom);
    };
    Dock[i].PanePopupMenu = [this, Index](const codejock::PanePtr& Pane, std::int32_t x, std::int32_t y,
                                          bool& Handled) { Dock_PanePopupMenu(Index, Pane, x, y, Handled); };
  }
  DockTaskPane.Resize = [this] { DockTaskPane_Resize(); };
}

void frmCategories::Dock_Action(std::int32_t Index, std::int32_t Action, const codejock::PanePtr& Pane,
                                const codejock::PaneContainer& Container, bool& Cancel) {
  std::int32_t DockPosition = Index;
  std::string sAction;
  HWND hWndClient = 0;
  Handled({"frmCategories.Dock_Action(Index,Action,Pane,Container,Cancel)",
           [&] {
             return Values{Index, Action, Variant::Object("DockingPanePane", Pane != nullptr),
                           Variant::Object("DockingPaneContainer", true), Cancel};
           },
           "DockPosition,sAction,hWndClient,mbDragging,mbDocked,mlMouseButtonStateCounter,mlButtonDoubleClickCounter,"
           "mbClientWindowLocked",
           [&] {
             return Values{DockPosition,
                           sAction,
                           vb::Hex(static_cast<std::int32_t>(hWndClient)),
                           mbDragging_,
                           mbDocked_,
                           mlMouseButtonStateCounter_,
                           mlButtonDoubleClickCounter_,
                           mbClientWindowLocked_};
           }},
          [&] {
            platform::Windows& w = Win();
            codejock::DockingPane& oDock = DockAt(Index);
            codejock::PanePtr xPane = Pane ? Pane : oDock.FindPane(1);
            if (!xPane || xPane->Id() != 1) return;
            if (Action >= 0 && Action <= 19)
              Trace("DockAction Position:" + std::to_string(Index) + " Action: " + ActionName(Action) +
                    " ID:" + msExplWrapKey_);
            DockPosition = Index;
            if (const std::optional<mDockData::DockData> entry = colDockData_.Item(DockPosition))
              hWndClient = entry->hWndClient;
            sAction = ActionName(Action);
            namespace act = codejock::PaneAction;
            switch (Action) {
              case act::Floating:
                // The user's float is refused: the add-in moves the pane itself.
                Cancel = true;
                FloatAction(DockPosition);
                return;
              case act::Floated:
                if (!mbDragging_) {
                  mShared::CenterWindowToSelf(FloatingFrame(), -1, kIntoWorkArea);
                  SaveDockLayout(DockPosition);
                }
                if (DockPosition == 1 && mainwin::ExplViewXML(Explorer()).find("<autosizing>0") != std::string::npos)
                  w.RedrawWindow(hWndClient, nullptr, kRedrawNow);
                break;
              case act::Closing:
                if (!mbDragging_) mbClosing_ = true;
                break;
              case act::Closed:
                if (!mbDragging_) {
                  SaveDockLayout(DockPosition);
                  Unload();
                  return;
                }
                break;
              case act::Docking:
                if (Container.Type != 0 || mbStartup_ || ColorPickerOpen()) Cancel = true;
                break;
              case act::Attaching:
                if (mbStartup_ || ColorPickerOpen()) Cancel = true;
                break;
              case act::Pinned:
                SaveDockLayout(DockPosition);
                break;
              case act::Collapsing:
                // Nor while one of the editor's menus is open.
                if (picOverlay.Visible() || G().gbInPlaceButton || CommandBars.MenuOpen()) Cancel = true;
                break;
              case act::Deactivated:
                RemoveKeyBindings();
                CategoryEditor.Populate();
                break;
              case act::Dragging:
                if (!mbDragging_) {
                  platform::POINT pt{};
                  w.GetCursorPos(pt);
                  platform::RECT rect{};
                  w.GetWindowRect(hWnd(), rect);
                  if (pt.y > rect.bottom || mbNoDrag_ || mbStartup_ || ColorPickerOpen()) {
                    Cancel = true;
                  } else {
                    pugi::xml_node oNone;
                    mDockData::SwapFloatingWindowAttributes(oDock, Explorer(), false, true, oNone, false, -1);
                  }
                }
                break;
              default:
                break;
            }
            if (Cancel) return;
            if (Action == act::Expanding) {
              if (!xPane->Floating()) {
                // A lock already held is let go first (its release
                // repaints the client); the flag stands for a lock that
                // holds the window.
                mClientWindowLock_.reset();
                mClientWindowLock_ = std::make_unique<WindowLock>();
                mClientWindowLock_->LockWindow(hWndClient, "frmCategories.Dock_Action");
                mbClientWindowLocked_ = mClientWindowLock_->LockedWindow() != 0;
                if (mbClientWindowLocked_) {
                  MouseMoveTimer.Interval(100);
                  MouseMoveTimer.Enabled(true);
                } else {
                  mClientWindowLock_.reset();
                }
              }
            } else if (Action == act::Expanded) {
              if (!xPane->Floating()) {
                w.DoEvents();
                w.RedrawWindow(FloatingFrame(), nullptr, kRedrawNow);
              }
            } else if (Action == act::Pinned) {
              if (!xPane->Floating()) {
                w.DoEvents();
                w.RedrawWindow(hWndClient, nullptr, kRedrawNow);
              }
            } else if (mbClientWindowLocked_) {
              if (Action == act::Collapsing) {
                w.PostMessage(hWndClient, platform::WM_SETREDRAW, 1, 0);
                MouseMoveTimer.Enabled(false);
              } else if (Action != act::Activated && Action != act::Deactivated) {
                mbClientWindowLocked_ = false;
                MouseMoveTimer.Enabled(false);
                mClientWindowLock_.reset();
              }
            }
          },
          {.cleanUp = [&](Failure&) {
            // The lock goes with the failure, and the flag with it.
            mClientWindowLock_.reset();
            mbClientWindowLocked_ = false;
            MouseMoveTimer.Enabled(false);
          }});
}

void frmCategories::Dock_Resize(std::int32_t Index) {
  HWND hWndContainer = 0;
  TopLevel({"frmCategories.Dock_Resize(Index)", [&] { return Values{Index}; }, "hWndContainer,mbContainerCollapsed",
            [&] {
              return Values{vb::Hex(static_cast<std::int32_t>(hWndContainer)), mbContainerCollapsed_};
            }},
           [&] {
             codejock::DockingPane& oDock = DockAt(Index);
             if (oDock.Tag().empty()) return;
             codejock::PanePtr xPane = oDock.FindPane(1);
             if (!xPane || mbDragging_ || mbClientWindowLocked_) return;
             platform::Windows& w = Win();
             hWndContainer = static_cast<HWND>(vb::CLng(Variant(oDock.Tag())));
             platform::RECT rect{};
             w.GetWindowRect(hWndContainer, rect);
             if (Index != 1 && rect.right - rect.left < 40) {
               if (mbContainerCollapsed_) return;
               mbContainerCollapsed_ = true;
               SaveDockLayout(Index);
               xPane->Closed(true);
               return;
             }
             if (mbContainerCollapsed_) {
               mbContainerCollapsed_ = false;
               bool bHidden = false;
               mDockData::CEClosed(Explorer(), Index, false, bHidden);
               xPane->Closed(false);
               if (!mbForceLoading_) {
                 xPane->AutoHidden(bHidden);
                 IgnoreErrors([&] {
                   if (const codejock::PanePtr xClient = oDock.FindPane(2)) xClient->Selected(true);
                 });
               }
               xPane->Handle(hWnd());
               xPane.reset();
               ReadCategories(true, true, "frmCategories.Dock_Resize");
               return;
             }
             if ((w.GetAsyncKeyState(kLeftButton) & 0x8001) != 0 && !xPane->Floating()) DeferResizeDockingHolder();
           });
}

void frmCategories::Dock_GetClientBordersWidth(std::int32_t Index, std::int32_t& Left, std::int32_t& Top,
                                               std::int32_t& Right, std::int32_t& Bottom) {
  std::int32_t lFolderBarOffset = 0;
  TopLevel({"frmCategories.Dock_GetClientBordersWidth(Index,Left,Top,Right,Bottom)",
            [&] {
              return Values{Index, Left, Top, Right, Bottom};
            },
            "lFolderBarOffset", [&] { return Values{lFolderBarOffset}; }},
           [&] {
             if (Index < 0 || Index > 2 || DockAt(Index).Tag().empty()) return;
             Left = Top = Right = Bottom = 0;
             if (Index != 1 || mhWndFolderBar_ == 0) return;
             platform::RECT rect{};
             Win().GetWindowRect(mhWndFolderBar_, rect);
             lFolderBarOffset = rect.bottom - rect.top;
             Top = static_cast<std::int32_t>(lFolderBarOffset * Win().TwipsPerPixelY());
           });
}

void frmCategories::Dock_ResizeClient(std::int32_t Index, std::int32_t Left, std::int32_t Top, std::int32_t Right,
                                      std::int32_t Bottom) {
  std::int32_t lLeft = 0, lTop = 0, lWidth = 0, lHeight = 0, lContainerWidth = 0, lContainerHeight = 0;
  HWND hWndContainer = 0;
  HWND hWndClient = 0;
  TopLevel({"frmCategories.Dock_ResizeClient(Index,Left,Top,Right,Bottom)",
            [&] {
              return Values{Index, Left, Top, Right, Bottom};
            },
            "lLeft,lTop,lWidth,lHeight,lContainerWidth,lContainerHeight,hWndContainer,hWndClient",
            [&] {
              return Values{lLeft,
                            lTop,
                            lWidth,
                            lHeight,
                            lContainerWidth,
                            lContainerHeight,
                            vb::Hex(static_cast<std::int32_t>(hWndContainer)),
                            vb::Hex(static_cast<std::int32_t>(hWndClient))};
            }},
           [&] {
             if (Index != 1 || Dock[1].Tag().empty()) return;
             const codejock::PanePtr xPane = Dock[1].FindPane(1);
             if (!xPane) return;
             platform::Windows& w = Win();
             const std::optional<mDockData::DockData> entry = colDockData_.Item(1);
             if (!entry) Raise(VBERR_SUBSCRIPT, "Subscript out of range");
             hWndClient = entry->hWndClient;
             if (!w.IsWindow(hWndClient)) return;
             const double tx = w.TwipsPerPixelX();
             const double ty = w.TwipsPerPixelY();
             lLeft = static_cast<std::int32_t>(std::nearbyint(Left / tx));
             lTop = static_cast<std::int32_t>(std::nearbyint(Top / ty));
             lWidth = static_cast<std::int32_t>(std::nearbyint((Right - Left) / tx));
             lHeight = static_cast<std::int32_t>(std::nearbyint((Bottom - Top) / ty));
             hWndContainer = entry->hWndContainer;
             platform::RECT container{};
             w.GetWindowRect(hWndContainer, container);
             lContainerWidth = container.right - container.left;
             lContainerHeight = container.bottom - container.top;
             if (xPane->Position() == 0) lLeft = lContainerWidth - lWidth;
             if (xPane->Position() == 2) lTop = lContainerHeight - lHeight;
             platform::RECT rect{};
             w.GetWindowRect(hWndClient, rect);
             platform::POINT points[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
             w.MapWindowPoints(0, hWndContainer, points, 2);
             if (points[0].x == lLeft && points[0].y == lTop && points[1].x == lLeft + lWidth &&
                 points[1].y == lTop + lHeight)
               return;
             mShared::SWP("frmCategories.Dock_ResizeClient", hWndClient, kMoveInPlace, lLeft, lTop, lWidth, lHeight,
                          -2);
           });
}

void frmCategories::DockTaskPane_Resize() {
  TopLevel({"frmCategories.DockTaskPane_Resize", {}, "bFloated", [&] { return Values{mbTaskPaneFloated_}; }}, [&] {
    if (!mqyTaskPane_) return;
    const MainWindowPtr oExplWrap = mExplWrap_.lock();
    if (!oExplWrap) HuntERR31::RaiseObjectNotSet();
    if (!mbTaskPaneFloated_) mbTaskPaneFloated_ = oExplWrap->FloatTaskPane();
    oExplWrap->SaveExplorerTaskPaneLayout();
    mEvents::UpdateScrollbar(CategoryEditor, ScrollBarVert);
  });
}

// The float action: the drag starts unless something blocks it; a second
// float within 0.4 seconds of the last one is a double click. The clock is
// the machine's monotonic tick count, so that midnight or a change of the
// time of day cannot make or break a double click.
void frmCategories::FloatAction(std::int32_t DockPosition) {
  platform::Windows& w = Win();
  platform::POINT pt{};
  w.GetCursorPos(pt);
  mpntDragStart_ = pt;
  const bool bBlocked = mbNoDrag_ || mbStartup_ || ColorPickerOpen() || ModelessBarred() || mbDragging_;
  if (!bBlocked) {
    mbDragging_ = true;
    G().gbDockDragStarted = true;
    w.DoEvents();
    mFloatHook_ = std::make_shared<pellwin::PellwinWindowHook>(w);
    mFloatHook_->hWnd(mhWndExplorer_);
    mFloatHook_->NotificationMask(64);
    w.DoEvents();
    mlMouseButtonStateCounter_ = 0;
    mlButtonDoubleClickCounter_ = 0;
    mhWndDragFrame_ = w.WindowFromPoint(mpntDragStart_);
    mrectDragFrame_ = {};
    w.GetWindowRect(mhWndDragFrame_, mrectDragFrame_);
    mInitialDockPosition_ = DockPosition;
    mCurrentDockPosition_ = DockPosition;
    mHookedDockPosition_ = DockPosition;
    ArmDragTimer(1);
    Trace("frmCategories.Dock_Action Floating ID:", msExplWrapKey_);
  }
  const std::uint64_t lNow = Ticks();
  mbPaneDoubleClick_ = mlLastFloatTicks_ && lNow - *mlLastFloatTicks_ < 400;
  if (mbPaneDoubleClick_) Trace("frmCategories.Dock_Action DoubleClick ID:", msExplWrapKey_);
  mlLastFloatTicks_ = lNow;
}

void frmCategories::Dock_PanePopupMenu(std::int32_t Index, const codejock::PanePtr& Pane, std::int32_t x,
                                       std::int32_t y, bool& Handled) {
  TopLevel({"frmCategories.Dock_PanePopupMenu(Index,Pane,x,y,Handled)",
            [&] {
              return Values{Index, Variant::Object("DockingPanePane", Pane != nullptr), x, y, Handled};
            }},
           [&] {
             if (mbDragging_ || mbNoDrag_) {
               Handled = true;
               return;
             }
             CBar::ShowContextPopup(CommandBars, cmd::ID_CATEGORIES);
           });
}

void frmCategories::Form_Resize() {
  TopLevel({"frmCategories.Form_Resize", {}, "mbDragging", [&] { return Values{mbDragging_}; }}, [&] {
    if (mbLoaded_) {
      picFrame.Left(0);
      picFrame.Top(0);
      picFrame.Width(ScaleWidth());
      picFrame.Height(ScaleHeight());
    }
    if (G().glOutlookVersion >= 14 || mbDragging_) return;
    const std::string& sTag = Tag();
    if (sTag.empty()) return;
    const std::int32_t DockPosition = vb::CLng(Variant(sTag));
    codejock::DockingPane& oDock = DockAt(DockPosition);
    const codejock::PanePtr xPane = oDock.FindPane(1);
    if (xPane && xPane->Floating()) {
      pugi::xml_node oNone;
      mDockData::SwapFloatingWindowAttributes(oDock, Explorer(), false, true, oNone, false, -1);
      return;
    }
    if (!mbClientWindowLocked_) return;
    Win().DoEvents();
    HWND hWndClient = 0;
    if (const std::optional<mDockData::DockData> entry = colDockData_.Item(DockPosition))
      hWndClient = entry->hWndClient;
    mTools::RedrawClient(hWndClient, hWnd());
    SaveDockLayout(DockPosition);
  });
}

}  // namespace qy
