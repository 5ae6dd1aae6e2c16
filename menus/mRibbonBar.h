// mRibbonBar: the add-in's ribbon (Outlook 2010 and later in main windows,
// Outlook 2007 and later in item windows): the customUI documents per ribbon
// id, the kept IRibbonUI and its invalidation, the search drop-downs' state,
// and the ribbon's menus and dispatcher.
//
// Built: the customUI documents with every tab, group and control, the
// visibility rules, the recent menus, the identifiers' keys parts, the
// IRibbonUI and invalidation, the drop-down state, the master category
// cache (declared and built in categories/mRibbonBarCategories.*, included
// here), the dynamic menus from the
// menu document (mRibbonBarMenus.cpp), the main window's click dispatch
// (mRibbonBarDispatch.cpp), the search menu's criteria
// (mRibbonBarCriteria.cpp), an item window's click dispatch
// (mRibbonBarInspDispatch.cpp).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "categories/mRibbonBarCategories.h"
#include "core/Process.h"
#include "core/mSharedWindows.h"
#include "platform/office/AddIn.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy::mRibbonBar {

// --- customUI documents -------------------------------------------------------
// Every builder appends to the element it is given, in the document it is
// given; a failure is recorded with the builder's signature and passed on,
// so one failing builder fails the whole request.

// The customUI XML for a ribbon name ("Quillory_Explorer", ...); "" for a
// name that is not one of the add-in's twenty.
std::string RibbonMenu(const std::string& sRibbonID);
// Builds and serializes the document; sTabName and sBefore are the built-in
// tab and anchor of an item-window id, both empty for "Quillory_Explorer".
std::string CreateRibbonMenus(const std::string& sRibbonID, const std::string& sTabName, const std::string& sBefore);
// The explorer document's tabs: fifteen tab elements.
void CreateTabsElement(XmlDoc& oRibbonDoc, pugi::xml_node& oRibbonRootElement);
// The explorer document's contextual tab sets.
void CreateContextualTabsElement(XmlDoc& oRibbonDoc, pugi::xml_node& oRibbonRootElement);
void CreateTabSetElement(XmlDoc& oRibbonDoc, pugi::xml_node& oRibbonTabSetElement, const std::string& sTabSetName,
                         const std::string& sTabName, const std::string& sBefore, bool bSearchGroup);
// One item context menu with the add-in's dynamic menu.
void CreateContextMenuElement(XmlDoc& oRibbonDoc, pugi::xml_node& oContextMenusElement, const std::string& sMenuName,
                              const std::string& sInsertBefore);
// The recent-categorizations sub-menu and its separator, first in the
// content of an item context menu's dynamic menu.
void CreateContextRecentMenu(XmlDoc& oRibbonDoc, pugi::xml_node& oRibbonElement);

// The Derazozade group in a tab of the explorer document. For the own tab
// (bSeparateTab) the tab element is written too, and oRibbonTabsElement
// designates it on return.
void CreateTabElement(XmlDoc& oRibbonDoc, pugi::xml_node& oRibbonTabsElement, const std::string& sTabName,
                      const std::string& sBefore, bool bSeparateTab);
// The search group.
void CreateSearchRibbonGroup(XmlDoc& oRibbonDoc, pugi::xml_node& oRibbonTabSetElement, const std::string& sTabSetName,
                             const std::string& sTabName, const std::string& sBefore, bool bSeparateTab, bool bHomeTab);
// The own explorer tab's Category Editor and Actions groups.
void CreateCategoryEditorRibbonGroup(XmlDoc& oRibbonDoc, pugi::xml_node& oRibbonTabsElement);
void CreateActionsRibbonGroup(XmlDoc& oRibbonDoc, pugi::xml_node& oRibbonTabsElement, const std::string& sTabName);
// The Options group, last group of the own tabs.
void CreateOptionsRibbonGroup(XmlDoc& oRibbonDoc, pugi::xml_node& oRibbonTabsElement, const std::string& sTabName);
// The item-window Derazozade group (and the own item-window tab's groups).
void CreateInspectorRibbonGroup(XmlDoc& oRibbonDoc, pugi::xml_node& oRibbonTabsElement, const std::string& sRibbonID,
                                const std::string& sTabName, const std::string& sBefore, bool bSeparateTab);
// The four Category Editor position buttons.
void CreateCEPositionsMenu(XmlDoc& oRibbonDoc, pugi::xml_node& oRibbonElement, const std::string& sTabName);
// Help, About and Updates: the group form for "tabExplorerQuillory", the
// menu form for any other tab name.
void CreateHelpButtons(XmlDoc& oRibbonDoc, pugi::xml_node& oRibbonElement, const std::string& sTabName);
// The group's dialog launcher (tag "Undefined" or "SearchGroup");
// oRibbonElement designates the new dialogBoxLauncher on return.
void CreateDialogLauncher(XmlDoc& oRibbonDoc, pugi::xml_node& oRibbonElement, const std::string& sGroupName,
                          const std::string& sTag);

// --- Identifiers ------------------------------------------------------------------
// The keytip path that re-opens a root menu ("hz.", "zz.", "jz.", "ez." or
// ""), from the tab part of its control id. An id without "." fails.
std::string AutoExpandSendKeys(const std::string& sControlID);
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

// Menus and states.
// The content of a dynamic menu (getContent), chosen by the control's tag:
// the menu document's entries shown in that menu, with their ids, labels,
// tags, supertips, pictures and separators; a root "menu" alone for a tag
// that is none of the four. The search menu without a search engine fails
// with ERR_GENERAL.
std::string CreateRibbonRootMenu(const office::IRibbonControlPtr& Ctrl);
// Appends to oRibbonElement the elements for the children of the menu
// document's oElement that the menu PopupType shows; sAction is the id
// prefix of the buttons. Recursive.
void CreateRibbonSubMenus(XmlDoc& oRibbonDoc, pugi::xml_node& oRibbonElement, const pugi::xml_node& oElement,
                          const std::string& sAction, std::int32_t PopupType);
// The picture attribute ("image" or "imageMso", or none) of a menu button.
void AssignRibbonButtonFace(const pugi::xml_node& oItem, pugi::xml_node& oRibbonChild);
// The categories a picked Derazozade entry stands for, appended to
// sCategories and normalised: the entry's own, those of the enclosing
// entries that carry a category, and for a group entry every category
// entry of its menu and nested menus. False, after the "Blank Menu Item
// Criteria" message over objWindow, for an entry without criteria and
// children: the pick then ends without changing any item.
bool CategoriesFromMenu(std::string& sCategories, pugi::xml_node oElement, const mShared::WindowObject& objWindow);
std::string CreateRecentRibbonCatMenu(const office::IRibbonControlPtr& Ctrl);
std::string CreateRecentRibbonSearchMenu(const office::IRibbonControlPtr& Ctrl);
bool EnableRecentRibbonCatMenu();
bool EnableRecentRibbonSearchMenu();

// --- Visibility -------------------------------------------------------------------
// Whether the tab, group or menu with this tag is shown, from the Options
// settings.
bool Quillory_RibbonVisible(const std::string& sCtrlTag);
// The Options flag named sTabName (default True).
bool GetVisibleExplorerGroup(const std::string& sTabName);
// The same, and then "SearchMenuInHomeTab" (default True).
bool GetVisibleExplorerSearchGroup(const std::string& sTabName);

// --- Dispatch ---------------------------------------------------------------------
// A click of one of the add-in's ribbon controls, routed by the window it
// came from: a main window (or a selection of one, from an item context
// menu) runs the action of the control's tag; an item window's click goes
// to InspRibbonControlReturn (mRibbonBarInspDispatch.h). Failures are
// recorded and passed on.
void RibbonControlReturn(const office::IRibbonControlPtr& Ctrl);
// A dynamic-menu entry id split into its node name, menu part and the
// keystrokes that re-open its root menu ("%" and the keys part, or
// "NoSendKeys"). An id with fewer than two "." fails.
void ParseExplCtrlID(const office::IRibbonControlPtr& Ctrl, std::string& sCtrlID, std::string& sAction,
                     std::string& sSendKeys);
// Runs the main window's ribbon row of the command table (menus/Commands.h)
// named by the control's tag; a tag without a row does nothing.
void ExplRibbonControlReturn(const outlook::ExplorerPtr& olExplorer, const office::IRibbonControlPtr& Ctrl);

// --- Filter and search criteria ------------------------------------------------------
// A pick of the search menu: the picked entry and every entry above it with
// a criterion of its own become one query for the search engine in use,
// joined to the text in its search box by the item drop-down's operator
// (negated for a group on None). A leaf without criterion shows the "Blank
// Menu Item Criteria" message and sends nothing.
void AddPathToQuery(const outlook::ExplorerPtr& olExplorer, const pugi::xml_node& oElement, const std::string& sAction);
// A date entry: the date picker opens for its criterion ("Received.On")
// and applies the completed criterion itself.
void AddDateToQuery(const outlook::ExplorerPtr& olExplorer, const pugi::xml_node& oElement, const std::string& sAction);
// The operator of one term (1 AND, 2 AND NOT, 3 OR, 4 OR NOT; 0 none): set
// from the entry's kind, its caption ("Unread", "No Categories", "No
// Attachments" negate) and the group drop-down.
void UpdateCriteria(std::string sCaption, std::string sCriteria, std::string sNodeName, std::string sMenuType,
                    std::int32_t& lListIndex, std::int32_t& lComboType);
// The item drop-down's operator, negated for a group while the group
// drop-down is on None.
std::int32_t UpdatedItemDropDownIndex(bool bGroup);
// The query text of one criterion (lComboType 1 filter, 2 search); a group
// or e-mail address entry gives the joined terms of its leaves.
std::string BuildRibbonQueryString(const std::string& sNodeName, const std::string& sCriteria,
                                   const std::string& sMenuType, std::int32_t lListIndex, std::int32_t lComboType);
// The joined terms of the leaves of the group (or of the address) of the
// menu entry sNodeName; ERR_GENERAL when the entry is not in the document.
std::string BuildRibbonGroupString(const std::string& sNodeName, const std::string& sCriteria,
                                   const std::string& sMenuType, std::int32_t lListIndex, std::int32_t lComboType);

// Outlook 2007: puts the add-in's popup (caption gsAppTitle, tag
// "Derazozade.RootMenu") into the item context menu goContextMenuBar, in the
// place of Outlook's own "Categor&ize" entry when "Options"/
// "RemoveContextMenu" is set.
void DisplayContextMenu();

}  // namespace qy::mRibbonBar
