// The ribbon's click dispatch in item windows (a member of the ribbon unit
// mRibbonBar): the add-in's group in an item window works on the one item
// the window shows, categorizing it itself and applying the category
// actions' outcome to it.
#pragma once
#include <cstdint>
#include <string>

#include "platform/office/AddIn.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy::mRibbonBar {

// An item-window dynamic-menu entry id ("hz.Node.1.2") split into the node
// name and the keystrokes that re-open its root menu ("%hz"). An id without
// "." fails.
void ParseInspCtrlID(const office::IRibbonControlPtr& Ctrl, std::string& sCtrlID, std::string& sSendKeys);
// Runs the item window's ribbon row of the command table (menus/Commands.h)
// named by the control's tag on the Inspector of its context; a tag without
// a row does nothing. Failures are recorded and passed on; an occurrence of a recurring
// appointment refuses any change of its categories with ERR_APP_MESSAGE.
void InspRibbonControlReturn(const office::IRibbonControlPtr& Ctrl);
// Categorizes the Inspector's current item: sCategories are the picked
// categories (the item's final ones on return), lActionSetting the trigger
// (16 a pick, 8 Paste, 1024 Manual: the item's own categories). The modifier
// keys held now decide: Ctrl removes the picked categories, Shift replaces
// the item's when ShiftReplace is on and appends otherwise, a plain pick the
// opposite; adding or removing no categories leaves them as they are. Then
// the category actions, read mark, flag and importance; a received item
// without other unsaved changes is saved. Never raises: a failure is
// recorded and ends the work; a failure to write the categories is also
// told to the user.
void DerazozadeCurrentItem(const outlook::InspectorPtr& olInspector, std::string& sCategories,
                           std::int32_t lActionSetting);

}  // namespace qy::mRibbonBar
