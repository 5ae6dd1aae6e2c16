#include <string>

#include "addin/ExplWrap.h"
#include "addin/ExplWrapInternal.h"
#include "addin/frmCategories.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "platform/outlook/Explorer.h"

namespace qy {

using explwrap::FindDescendant;
using explwrap::HexHandle;
using explwrap::kSendFlags;
using HuntERR31::Trace;

void ExplWrap::InitTaskPane() {
  PassOn({"ExplWrap.InitTaskPane"}, [&] {
    if (!molExplorer_ || !G().goCTPFactory || mbTaskPaneInitialized_) return;
    mbTaskPaneInitialized_ = true;
    Trace("ExplWrap.InitTaskPane ID:" + msExplWrapKey_);
    LoadTaskPane(false, false);
  });
}

void ExplWrap::LoadTaskPane(bool bUserLoad, bool bLockWindow) {
  PassOn({"ExplWrap.LoadTaskPane(bUserLoad,bLockWindow)",
          [&] {
            return Values{bUserLoad, bLockWindow};
          },
          "mhWndExplorer", [&] { return Values{HexHandle(mhWndExplorer_)}; }},
         [&] {
           Trace("ExplWrap.LoadTaskPane ID:" + msExplWrapKey_);
           const office::ICTPFactoryPtr factory = G().goCTPFactory;
           if (!factory) return;
           if (mhWndExplorer_ == 0) FindExplorerHandle("ExplWrap.LoadTaskPane");
           if (!molCTP_) {
             molCTP_ = factory->CreateCTP(kTaskPaneProgID, kTaskPaneTitle,
                                          office::ObjectRef(office::ObjectKind::Explorer, molExplorer_, "Explorer"));
             SinkTaskPaneEvents();
           }
           // No layout is kept for the pane yet: it takes the place a window
           // without a saved layout gets, docked left, 163 wide, shown.
           molCTP_->DockPosition(static_cast<std::int32_t>(CTPDockPosition::Left));
           molCTP_->Width(163);
           molCTP_->Visible(true);
           if (bUserLoad) molCTP_->Visible(true);
           if (!molCTP_->Visible()) return;
           std::shared_ptr<qy::frmCategories> form = frmCategories();
           if (!form->Loaded()) {
             form->ExplWrap(shared_from_this());
             form->Explorer(molExplorer_);
             form->qyTaskPane(molCTP_->ContentControl());
             form->ExplWrapKey(msExplWrapKey_);
             form->hWndExplorer(mhWndExplorer_);
             form->Load();
           }
         });
}

bool ExplWrap::TaskPaneIsVisible() {
  return PassOn({"ExplWrap.TaskPaneIsVisible"}, [&] { return molCTP_ ? molCTP_->Visible() : false; });
}

}  // namespace qy
