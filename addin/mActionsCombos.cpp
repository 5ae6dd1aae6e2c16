/*
 * Removes the combo boxes of one type from a toolbar, then hides that type's Remove button, whose
 * Tag is looked up from the same type number.
 */
#include "addin/mActionsCombos.h"

#include <string>
#include <vector>

#include "core/HuntERR31.h"
#include "core/Process.h"

namespace qy::mActions {

const char* RemoveButtonTag(std::int32_t ComboType) {
  switch (ComboType) {
    case 0:
      return "RemoveExplorerTags";
    case 1:
      return "RemoveFilters";
    case 2:
      return "RemoveSearches";
    default:
      return "";
  }
}

void RemoveExplorerComboBoxes(const office::CommandBarPtr& olComboBar, std::int32_t RemoveComboType) {
  PassOn({"mActions.RemoveExplorerComboBoxes(olComboBar,RemoveComboType)",
          [&] {
            return Values{Variant::Object("CommandBar", olComboBar != nullptr), RemoveComboType};
          }},
         [&] {
           if (!olComboBar) return;
           // The boxes are collected first: deleting changes the positions.
           std::vector<office::CommandBarControlPtr> boxes;
           const office::CommandBarControlsPtr olControls = olComboBar->Controls();
           const std::int32_t lCount = olControls->Count();
           // Positions count from 1. Deleting inside this loop would miss boxes: with two at 2 and
           // 3, removing the first moves the other to 2 while i goes on to 3.
           for (std::int32_t i = 1; i <= lCount; ++i) {
             const office::CommandBarControlPtr oControl = olControls->Item(i);
             if (oControl->Type() == office::msoControlComboBox && oControl->HelpContextId() == RemoveComboType)
               boxes.push_back(oControl);
           }
           for (const office::CommandBarControlPtr& oBox : boxes) oBox->Delete();
           const std::string sRemoveTag = RemoveButtonTag(RemoveComboType);
           // For a type other than 0, 1 or 2 the matching boxes are already deleted by now, but
           // there is no button to hide.
           if (sRemoveTag.empty()) return;
           const office::CommandBarControlPtr oRemove = olComboBar->FindControl({}, {}, sRemoveTag);
           // A bar that lacks the button is accepted as it is.
           if (oRemove) oRemove->Visible(false);
         });
}

}  // namespace qy::mActions
