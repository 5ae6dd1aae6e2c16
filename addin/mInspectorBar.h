// mInspectorBar: the item-window toolbar's code (Outlook 2003 item windows,
// note windows later, and Word as the e-mail editor of Outlook 2003).
//
// The toolbars' fixed controls (Copy, Paste, the Derazozade menu, Remove),
// the category boxes that show the open item's categories, the writing of
// those boxes to the item with the category actions of a trigger, and the
// dispatcher that every click of the two toolbars reaches.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "menus/Commands.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/OutlookTypes.h"
#include "platform/word/Word.h"

namespace qy::mInspectorBar {

// Triggers of the category actions run from the toolbars.
inline constexpr std::int32_t kTriggerPaste = 8;
inline constexpr std::int32_t kTriggerInside = 16;

// --- The fixed controls ------------------------------------------------------------

// Adds Copy, Paste, the disabled Derazozade popup and the hidden Remove
// button to a new item-window toolbar, sinks the buttons and gives them
// their saved captions and styles. Failures are recorded and passed on.
void AddInspectorBarButtons(const office::CommandBarPtr& olComboBar);
// Finds or makes the add-in's toolbar (named gsAppTitle) among the command
// bars of a Word document, with its Copy, Paste and hidden Remove buttons,
// and builds its Derazozade menu when bReload is set or the menu is missing
// (bReload then comes back set). With gbResinkWordMenu the buttons of an
// existing menu get their sinks again, with progress; the flag is cleared.
// Failures are recorded and passed on.
office::CommandBarPtr AddWordBar(const word::DocumentPtr& olWordDoc, bool& bReload);
// Sinks every button below the popup, depth first, writing the progress.
void SinkWordMailButtons(const office::CommandBarPopupPtr& oPopup);

// --- The category boxes and the open item ----------------------------------------

// Adds a box for each category of sCriteria (a comma list) that no visible
// box of the bar shows; an open occurrence of a recurring series gets none.
void GetCategories(const outlook::InspectorPtr& olInspector, const office::CommandBarPtr& olComboBar,
                   const std::string& sCriteria, bool bLockComboBar = false);
// Writes the categories of the bar's visible boxes to oItem;
// sOriginalCategories receives what the item had before.
void DerazozadeInspectorItem(const outlook::InspectorPtr& olInspector, const office::CommandBarPtr& olComboBar,
                             const outlook::ItemPtr& oItem, std::string& sOriginalCategories);
// Adds sCategories to the open item's categories (or replaces them) with the
// category actions of the trigger lActionSetting, shows them as boxes and
// saves the item when it was saved and sent before.
void AddInspectorCategories(const outlook::InspectorPtr& olInspector, const office::CommandBarPtr& olComboBar,
                            const std::string& sCategories, bool bReplace, std::int32_t lActionSetting);
// Runs the category actions of trigger 16 ("Inside") on the item's current
// categories after a write from the bar.
void ApplyActionsInspectorItem(const outlook::InspectorPtr& olInspector, const office::CommandBarPtr& olComboBar,
                               const outlook::ItemPtr& oItem, const std::string& sItemCategoriesOld);

// --- The dispatcher ------------------------------------------------------------------

// The toolbars' rows of the command table (menus/Commands.h): their
// handlers are this unit's, so the dispatcher hands them to the look-up.
std::span<const commands::Row> CommandRows();
// Runs the row of the command table named by the clicked control's
// DescriptionText for the item window olInspector and its toolbar
// olComboBar; a name without a row does nothing. Failures are passed on.
void InspectorControlReturn(const outlook::InspectorPtr& olInspector, const office::CommandBarPtr& olComboBar,
                            const office::CommandBarButtonPtr& Ctrl);

}  // namespace qy::mInspectorBar
