#include "addin/PendingServices.h"

#include "core/HuntERR31.h"

namespace qy {

// provisional: built by the life work
void CBar::SaveComboBarSettings(const office::CommandBarPtr&, const std::string& sType) {
  HuntERR31::Trace("CBar.SaveComboBarSettings Type:" + sType);
}

// provisional: built by the task pane work
void mSettings::SaveTaskPaneLayout(const office::CustomTaskPanePtr&, const outlook::ExplorerPtr&) {
  HuntERR31::Trace("mSettings.SaveTaskPaneLayout");
}

// provisional: built by the task pane work
void mThemes::UpdateMBThemes(const std::string& sSource, std::int32_t) {
  HuntERR31::Trace("mThemes.UpdateMBThemes Source:" + sSource);
}

}  // namespace qy
