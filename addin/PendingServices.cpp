#include <cstdint>
#include <string>

#include "addin/mComboDoc.h"
#include "addin/mExplorerBar.h"
#include "addin/mThemes.h"

namespace qy {

// provisional: built by the events work
void mExplorerBar::SaveExplorerBar(const outlook::ExplorerPtr&, const office::CommandBarPtr&, std::int32_t) {}

// provisional: built by the events work
void mExplorerBar::ApplyExplorerBar(const outlook::ExplorerPtr&, const office::CommandBarPtr&, std::int32_t) {}

// provisional: built by the events work
void mComboDoc::UpdateRecentExplCatMenu(const outlook::ExplorerPtr&, const office::CommandBarPtr&, std::int32_t) {}

// provisional: built by the task pane and view work
void mThemes::UpdateMBThemes(const std::string&, std::int32_t) {}

}  // namespace qy
