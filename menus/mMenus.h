// mMenus: the Office command-bar menus of the add-in's own toolbars (Outlook
// 2003 and 2007, note windows later, Word as the e-mail editor), built from
// the global menu document goGlobalDoc.
//
// A menu kind is chosen by its PopupType: 1 a main window's Derazozade menu,
// 2 its Filter menu, 4, 8 or 16 its search menu (Instant Search, Lookeen,
// Taglocity), 32 the Outlook 2007 item context menu, 64 an item window's
// Derazozade menu, 128 the one in Word's e-mail editor. An entry of the
// document is shown in a menu when its PopupType attribute has a bit in
// common with the menu's. An entry with children becomes a popup tagged with
// its bare element name; any other a button tagged with the menu's prefix
// and its element name ("Derazozade.Node.3.2"), whose click reaches the
// toolbar's dispatcher through the menu kind's wrapper family.
//
// Two builders: LoadMenusByNodes builds one root popup at once and, on a
// rebuild, keeps the controls that still stand for the same entries;
// LoadMenusByLevels fills a bar's root popups one document level per timer
// tick (500 ms after the previous level). A paced build that starts on a
// bar whose root popups hold controls already (a restart, or a second build
// while one runs) empties them first and ends the older build of that bar,
// so no menu shows an entry twice.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Process.h"
#include "platform/office/CommandBars.h"

namespace qy::mMenus {

// --- Building at once -------------------------------------------------------------
// Builds (or rebuilds) the root popup of PopupType (1, 2, 4, 8, 16, 64, 128)
// on olComboBar. A failed build is retried through the load-error window;
// ERR_CANCEL and failures while Office's Customize dialog is open reach the
// caller (the Word editor's bar, or every bar with the dialog open, is
// deleted first).
void LoadMenusByNodes(const office::CommandBarPtr& olComboBar, std::int32_t PopupType, const std::string& sSource,
                      bool bLoadError, bool bBackupFile);
// Builds the entries below FromEPopup into ToCPopup, level by level down.
// Failures are passed on.
void CreateMenusByNodes(const pugi::xml_node& FromEPopup, const office::CommandBarPopupPtr& ToCPopup,
                        std::int32_t PopupType);
// The reuse test of a rebuild for element Item at lCtrlIndex of ToCPopup:
// oCBarCtrl comes back with the control to reuse (lCtrlIndex moved past it)
// or null; controls of entries that are gone are deleted. Never fails.
void SpeedMenu(const office::CommandBarPopupPtr& ToCPopup, const pugi::xml_node& Item, std::int32_t& lCtrlIndex,
               office::CommandBarControlPtr& oCBarCtrl, std::int32_t PopupType);
// Opens every popup from below the root popup down to oCPopup.
void ExpandParents(const office::CommandBarPopupPtr& oCPopup);

// --- Button faces -------------------------------------------------------------------
// The face of a menu button by its TooltipText (the entry's MenuType), its
// Criteria, the Outlook version and, for category entries, the colour.
// Failures are logged (ERR_SAVE_ONLY), never passed on.
void AssignButtonFace(const office::CommandBarButtonPtr& oCButton, const pugi::xml_node& oElement);
// The face of a Word e-mail editor button, pasted through the clipboard in
// up to 20 attempts; nothing is recorded when all fail.
void PasteWordButtonFace(const office::CommandBarButtonPtr& oCButton, const pugi::xml_node& oElement);

// --- Paced building -------------------------------------------------------------------
// Starts the paced build of every root popup on olComboBar (null: nothing
// happens); returns after the first level. ERR_CANCEL ("No commandbar popups
// were found") and failures while the Customize dialog is open reach the
// caller; any other failure is handled and the build retried through the
// load-error window.
void LoadMenusByLevels(const office::CommandBarPtr& olComboBar, const std::string& sSource, bool bLoadError,
                       bool bBackupFile);
// Ends the paced build held under sID (it must be the builder objPopupMenu
// names); when it was the last one, rebuilds at once the menus that a
// vanished window or bar cut short. Never raises.
void KillPopupMenu(const std::string& sID, const void* objPopupMenu);

// --- State ------------------------------------------------------------------------------
// The number of the last paced build started (mlPopupMenuIndex) and the keys
// of the running ones (mcolPopupMenus), oldest first.
std::int32_t PopupMenuIndex();
std::vector<std::string> RunningPopupMenus();
// The builder running under a key (null when none), for KillPopupMenu.
const void* PopupMenuObject(const std::string& sID);
// Set by a build cut short by a vanished object; served when the last
// running build ends.
bool& ReloadExplorerMenus();
bool& ReloadInspectorMenus();

}  // namespace qy::mMenus
