// The context menus a window's command bars showed, each named by the popup
// of the menu bar whose controls it copies, as the user reads them.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/codejock/CommandBars.h"

namespace qy::test {

// The menu-bar popup each shown context menu copies, in the order shown (0:
// a menu that copies none of them).
inline std::vector<std::int32_t> ShownPopupIds(codejock::CommandBars& bars) {
  std::vector<std::int32_t> ids;
  for (const auto& popup : bars.ShownPopups()) {
    std::int32_t copied = 0;
    if (bars.Count() > 0)
      for (const std::int32_t id : bars.Bar(1).Controls)
        if (bars.HasPopup(id) && bars.PopupControls(id) == popup->Controls) {
          copied = id;
          break;
        }
    ids.push_back(copied);
  }
  return ids;
}

}  // namespace qy::test
