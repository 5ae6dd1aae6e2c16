// Services other work builds, declared here until their units arrive.
#pragma once
#include <cstdint>
#include <string>

#include "platform/office/AddIn.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy::CBar {
// provisional: built by the life work
void SaveComboBarSettings(const office::CommandBarPtr& olComboBar, const std::string& sType);
}  // namespace qy::CBar

namespace qy::mSettings {
// provisional: built by the task pane work
void SaveTaskPaneLayout(const office::CustomTaskPanePtr& olCTP, const outlook::ExplorerPtr& olExplorer);
}  // namespace qy::mSettings

namespace qy::mThemes {
// provisional: built by the task pane work
void UpdateMBThemes(const std::string& sSource, std::int32_t lPopupID);
}  // namespace qy::mThemes
