// The Category Editor's docking layouts in the layouts document: each dock
// position's host state is kept as the element Docks/Dock[@Position] of the
// window's layout scope, with the scope's last dock position on Docks.
#pragma once
#include <cstdint>

#include "platform/outlook/OutlookTypes.h"

namespace qy::codejock {
class DockingPane;
}

namespace qy::mSettings {

// Replaces the position's Dock element by the host's current state and sets
// LastDockPosition. DockPosition -1 stands for the host's own index (handed
// back). Nothing when the scope has no Docks element to be had.
void SaveCEDockLayout(codejock::DockingPane& xDock, const outlook::ExplorerPtr& olExplorer,
                      std::int32_t LastDockPosition, std::int32_t& DockPosition);
// Gives the host the position's stored state; a position without one leaves
// the host unchanged. DockPosition -1 stands for the host's own index.
void LoadCEDockLayout(codejock::DockingPane& xDock, const outlook::ExplorerPtr& olExplorer, std::int32_t& DockPosition);

}  // namespace qy::mSettings
