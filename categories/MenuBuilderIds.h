// The ids of the Menu Builder window (frmReport) that the categories folder
// uses: its master-category commands with their warning options (carried out
// by mCategories::OLMasterCategoriesCommands), its Save command, the
// Clipboard pane's View command and the Clipboard pane. The rest of the
// window's ids are in builder/frmReport.h, which includes these.
#pragma once
#include <cstdint>

namespace qy {

// Commands.
inline constexpr std::int32_t ID_VIEW_CLIPBOARD = 1031;
inline constexpr std::int32_t ID_TOOLS_TO_MASTER_CATEGORIES = 1152;
inline constexpr std::int32_t ID_TOOLS_FROM_MASTER_CATEGORIES = 1153;
inline constexpr std::int32_t ID_TOOLS_ERASE_MASTER_CATEGORIES = 1154;
inline constexpr std::int32_t ID_TOOLS_WARN_COPY_TO = 1156;
inline constexpr std::int32_t ID_TOOLS_WARN_COPY_FROM = 1157;
inline constexpr std::int32_t ID_TOOLS_WARN_ERASE = 1158;
inline constexpr std::int32_t ID_FILE_SAVE = 57603;
// The docking pane of the Clipboard.
inline constexpr std::int32_t kClipboardPaneId = 2;

}  // namespace qy
