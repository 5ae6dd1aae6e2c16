// mExplorerBar: the main-window toolbar's code (Outlook 2003 and 2007).
//
// The dispatcher, which every click of the toolbar's buttons and menu
// entries reaches: it runs the toolbar's row of the command table
// (menus/Commands.h) for the control's action name (DescriptionText,
// compared exactly), with the menu entry taken from the control's Tag
// ("<menu>.<element>"): categorizing with the modifier keys, combo boxes,
// undo and redo, the option toggles, recent sets and categorizations, custom
// filters and searches, the help file, the update check and the layout
// window. An unknown action does nothing. The rows that open the Category
// Actions window, the options dialog, the about box and the Menu Builder
// open them (those above menus/ through the views of
// core/CallsUp.h). Also the built-in
// entries of the root popups, the moves of boxes between the kinds and the
// rebuild after option changes; the bridge to the search engines' boxes is
// the query code's (query/mExplorerBarSearch.h).
//
// The saved combo sets per scope (ComboBar.xml, sections "Tags", "Filters",
// "Searches"): a scope element holds its set as one "ComboBar" element (ID,
// one "ComboBox" child per box in toolbar order: a copy of the attributes
// of the box's wrapper element, Caption, Criteria, Node, MenuType,
// ListIndex, MenusFileName, Expand, Extend and ComboText) and its "Recent"
// list of such sets, at most 60, oldest first; the section's own "Recent" is
// the global list. Applying the boxes of a type joins their terms (each
// box's criteria from its wrapper) into the view's filter or the search
// engine's query; restoring rebuilds the boxes of a stored set through
// mSinkCombo.AddExplorerComboBox.
#pragma once
#include <cstdint>
#include <string>

#include "core/HuntERR31.h"
#include "core/mSharedWindows.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/OutlookTypes.h"
#include "platform/win/Types.h"

namespace qy::mExplorerBar {

// Runs the action named by the clicked control's DescriptionText for the
// main window olExplorer and its toolbar olComboBar. Failures are passed on.
void ExplorerControlReturn(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar,
                           const office::CommandBarButtonPtr& Ctrl);
// Whether the current scope holds a stored set of ComboType (in an All
// search folder: True unless the view is a calendar); with bRemove the set
// found is deleted. Failures are passed on.
bool ComboVisible(const outlook::ExplorerPtr& olExplorer, std::int32_t ComboType, bool bRemove);
// Stores the bar's visible boxes of SaveComboType as the scope's set and as
// the newest entry of the scope's and the global recent list, then rebuilds
// that section's recent popups. Failures are passed on.
void SaveExplorerBar(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar,
                     std::int32_t SaveComboType);
// Stores the boxes of ApplyComboType and applies their query (1 the view's
// filter, 2 the search). Records its own failures (a failed search set is
// dropped).
void ApplyExplorerBar(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar,
                      std::int32_t ApplyComboType);
// Replaces the bar's boxes of the types 0 up to lMaxComboType by the sets
// stored for the current scope; bSearchCombosAdded tells whether a stored
// search box was met. Failures are passed on.
void GetExplorerBar(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar,
                    std::int32_t lMaxComboType, bool& bSearchCombosAdded);

// --- Built-in entries of the root popups ------------------------------------------------
// The root popups carry their PopupType in DescriptionText (1 Derazozade, 2
// Filter, 4, 8 or 16 the Search popup's engine); each Remove button's
// visibility tells whether its group holds combo boxes. Failures are
// recorded and passed on.

// Refreshes one root popup on every main window's toolbar: 1 Derazozade, 2
// Filter, 28 Search (while its menu is on); nothing on Outlook 2010 and
// later or for another value.
void SetAllPopupButtonStates(std::int32_t PopupType);
// The Derazozade popup's entries that follow AddToComboBar (and the pressed
// states of its option entries); with AddToComboBar off the window's
// category boxes are removed and their empty set stored.
void SetPopupButtonsVisible(const office::CommandBarPopupPtr& oComboBarPopup);
// Enables the combo commands of a root popup while bVisible (boxes of its
// type stand on the toolbar) and gives them their faces; oToolsPopup null:
// looked up. A popup without its Tools popup is left alone.
void SetPopupButtonsEnabled(const office::CommandBarPopupPtr& oComboBarPopup, bool bVisible,
                            office::CommandBarPopupPtr oToolsPopup);
// The Tools popup's "DisableCatActions" entry of the window's toolbar shows
// the option pressed or up. Never fails: a missing toolbar, popup or entry
// changes nothing.
void SetDisableCatActionsButtonState(const outlook::ExplorerPtr& olExplorer);

// --- Moving combo boxes ------------------------------------------------------------------
// Turns the boxes of FromComboType into boxes of ToComboType (0 categories,
// 1 filter, 2 search): a box whose counterpart stands there already is
// hidden, one without a counterpart in the target is refused (one
// information message per call), date boxes are re-labelled between the
// engines' field names; then both types are stored and applied. Failures are
// recorded and passed on.
void MoveComboBox(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar,
                  std::int32_t FromComboType, std::int32_t ToComboType);

// --- Rebuilding after option changes -----------------------------------------------------
// The menu options gbDerazozadeMenu, gbFilterMenu, gbSearchMenu and
// gSearchEngineType hold the new choices, the settings the stored ones:
// every main window's toolbar gets the root popups switched on (built with a
// progress window) and loses those switched off, the built-in entries and
// recent popups are refreshed, and the choices are stored. A failure (or the
// user's cancel) puts back the choices not stored yet; it is recorded and
// handled here, never passed on.
void ReloadExplorerMenus(const mShared::WindowObject& objWindow);

}  // namespace qy::mExplorerBar
