// The Category Editor and its virtual docks: a dock into a virtual dock
// commits the drag to the real docking host of that position; the virtual
// docks are taken down at the end of every drag.
#include <string>

#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/WindowLock.h"
#include "editor/frmCategories.h"
#include "editor/frmVDock.h"
#include "editor/mDockData.h"
#include "platform/win/Windows.h"
#include "settings_ui/layouts/mSettingsDock.h"

namespace qy {
namespace {

constexpr const char* kVDockActionNames[] = {
    "PaneActionFloating",    "PaneActionFloated",   "PaneActionClosing",   "PaneActionClosed",    "PaneActionDocking",
    "PaneActionDocked",      "PaneActionAttaching", "PaneActionAttached",  "PaneActionPinning",   "PaneActionPinned",
    "PaneActionCollapsing",  "PaneActionCollapsed", "PaneActionExpanding", "PaneActionExpanded",  "PaneActionActivated",
    "PaneActionDeactivated", "PaneActionDetaching", "PaneActionDragging",  "PaneActionUnpinning", "PaneActionUnpinned"};

}  // namespace

const std::shared_ptr<frmVDock>& frmCategories::VDock(std::int32_t DockPosition) const {
  static const std::shared_ptr<frmVDock> none;
  return DockPosition >= 0 && DockPosition <= 2 ? mfrmVDock_[DockPosition] : none;
}

codejock::DockingPane* frmCategories::VDockHost(std::int32_t DockPosition) const {
  return DockPosition >= 0 && DockPosition <= 2 ? mxVDock_[DockPosition] : nullptr;
}

void frmCategories::VDockAction(std::int32_t DockPosition, std::int32_t Action,
                                const codejock::PaneContainer& Container, bool& Cancel) {
  std::unique_ptr<WindowLock> oLock;
  // Counts the actions running, also when one fails.
  struct Running {
    std::int32_t& count;
    explicit Running(std::int32_t& c) : count(c) { ++count; }
    ~Running() { --count; }
  } running(mlVDockActions_);
  Handled({"frmCategories.VDockAction(DockPosition,Action,Container,Cancel)",
           [&] {
             return Values{DockPosition, Action, Variant::Object("DockingPaneContainer", true), Cancel};
           },
           "mbDocked", [&] { return Values{mbDocked_}; }},
          [&] {
            if (Action >= 0 && Action <= 19)
              HuntERR31::Trace("VDockAction Position:" + std::to_string(DockPosition) +
                               " Action:" + kVDockActionNames[Action] + " ID:" + msExplWrapKey_);
            if (DockPosition < 0 || DockPosition > 2) Raise(VBERR_SUBSCRIPT, "Subscript out of range");
            if (!mxVDock_[DockPosition] || !mxVCEPane_[DockPosition]) return;
            namespace act = codejock::PaneAction;
            if (Action == act::Docking) {
              if (DockPosition != 1 && Container.Type == 2) Cancel = true;
              return;
            }
            if (Action != act::Docked && Action != act::Attached) return;
            platform::Windows& w = Win();
            if (const codejock::PanePtr xHooked = DockAt(mHookedDockPosition_).FindPane(1)) xHooked->Closed(true);
            UnHookDock(mHookedDockPosition_);
            w.DoEvents();
            oLock = std::make_unique<WindowLock>();
            oLock->LockWindow(hWnd(), "");
            outlook::ExplorerPtr olExplorer = Explorer();
            std::int32_t lPosition = DockPosition;
            mSettings::SaveCEDockLayout(*mxVDock_[DockPosition], olExplorer, DockPosition, lPosition);
            std::int32_t lErrorCount = 0;
            mDockData::ConfigureDock(Dock[DockPosition], colDockData_, olExplorer, true, this, lErrorCount);
            mxVCEPane_[DockPosition]->Handle(0);
            if (const codejock::PanePtr xCEPane = Dock[DockPosition].FindPane(1)) {
              xCEPane->Handle(hWnd());
              xCEPane->Closed(false);
            }
            Tag(std::to_string(DockPosition));
            w.DoEvents();
            ShutDownVDocks();
            mbDocked_ = true;
          },
          {.cleanUp = [&](Failure&) { oLock.reset(); }, .flags = EA_DEFAULT});
}

void frmCategories::ShutDownVDocks() {
  std::int32_t DockPosition = 0;
  Handled({"frmCategories.ShutDownVDocks", {}, "DockPosition", [&] { return Values{DockPosition}; }, ERR_SAVE_ONLY},
          [&] {
            for (DockPosition = 0; DockPosition <= 2; ++DockPosition) {
              mxVCEPane_[DockPosition].reset();
              if (mxVDock_[DockPosition]) {
                mxVDock_[DockPosition]->DestroyAll();
                mxVDock_[DockPosition] = nullptr;
              }
              if (std::shared_ptr<frmVClient> frmClient = std::move(mfrmVClient_[DockPosition])) {
                if (frmClient->Loaded()) frmClient->Unload();
                if (mlVDockActions_ > 0) mRetiredVClients_.push_back(frmClient);
              }
              if (std::shared_ptr<frmVDock> frmDock = std::move(mfrmVDock_[DockPosition])) {
                if (frmDock->Loaded()) frmDock->Unload();
                // A virtual dock whose action is being handled stays until
                // the next tick of the drag.
                if (mlVDockActions_ > 0) mRetiredVDocks_.push_back(frmDock);
              }
            }
          },
          {});
}

}  // namespace qy
