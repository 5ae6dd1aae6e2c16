// mRibbonBar: the add-in's ribbon (Outlook 2010 and later in main windows,
// Outlook 2007 and later in item windows): the customUI documents per ribbon
// id, the kept IRibbonUI and its invalidation, the search drop-downs' state,
// and the ribbon's menus and dispatcher.
//
// Built so far: the customUI documents (the root with its callbacks; the
// tabs, groups and menus are not built yet), the IRibbonUI and invalidation,
// the drop-down state and the category cache comparison. The dynamic menus,
// the visibility rules and the dispatcher of the ribbon's commands are not
// built yet: they fail with ERR_SAVE_ONLY and a text saying so, which the
// add-in object's callbacks record in the error log.
#pragma once
#include <cstdint>
#include <string>

#include "platform/office/AddIn.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy::mRibbonBar {

// The customUI XML for a ribbon name ("Quillory_Explorer", ...); "" for a
// name that is not one of the add-in's twenty.
std::string RibbonMenu(const std::string& sRibbonID);
// Keeps the IRibbonUI (empty: releases it).
void Ribbon(const office::IRibbonUIPtr& oRibbon);
office::IRibbonUIPtr Ribbon();
// Asks Office to query the control again under every prefix of the tab mask
// (1, 2, 4, 8, 16; 31 all), or the whole ribbon for an empty id. Never fails.
void InvalidateRibbons(const std::string& sControlID, std::int32_t lRibbonType);

// The search drop-downs' operators, counted from 1 (start values 3 and 1).
std::int32_t GroupDropDownIndex();
void GroupDropDownIndex(std::int32_t value);
std::int32_t ItemDropDownIndex();
void ItemDropDownIndex(std::int32_t value);

// Menus and states (not built yet; see above).
std::string CreateRibbonRootMenu(const office::IRibbonControlPtr& Ctrl);
std::string CreateRecentRibbonCatMenu(const office::IRibbonControlPtr& Ctrl);
std::string CreateRecentRibbonSearchMenu(const office::IRibbonControlPtr& Ctrl);
bool EnableRecentRibbonCatMenu();
bool EnableRecentRibbonSearchMenu();
bool Quillory_RibbonVisible(const std::string& sCtrlTag);
void RibbonControlReturn(const office::IRibbonControlPtr& Ctrl);

// Outlook 2007: puts the add-in's popup (caption gsAppTitle, tag
// "Derazozade.RootMenu") into the item context menu goContextMenuBar, in the
// place of Outlook's own "Categor&ize" entry when "Options"/
// "RemoveContextMenu" is set.
void DisplayContextMenu();

// Compares Outlook's master categories (olCategories, or Outlook's own when
// empty) with the add-in's cache; rebuilds the cache on a change or when
// bTest is False and answers whether the category icons changed.
bool Load2007CategoriesCollection(const std::string& sSource, const std::string& sCallingSource,
                                  const outlook::CategoriesPtr& olCategories, bool bTest);

}  // namespace qy::mRibbonBar
