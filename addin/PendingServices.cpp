#include "addin/mExplorerBar.h"
#include "core/HuntERR31.h"

namespace qy::mExplorerBar {

// provisional: built by the events work
void GetExplorerBar(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar,
                    std::int32_t lMaxComboType, bool& bSearchCombosAdded) {
  PassOn({"mExplorerBar.GetExplorerBar(olExplorer,olComboBar,lMaxComboType,bSearchCombosAdded)",
          [&] {
            return Values{olExplorer ? "Explorer" : "Nothing", olComboBar ? "CommandBar" : "Nothing", lMaxComboType,
                          bSearchCombosAdded};
          }},
         [&] { bSearchCombosAdded = false; });
}

}  // namespace qy::mExplorerBar
