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

// --- Generated entries of the menu document ------------------------------------------
// Every save by the Menu Builder and every upgrade of a menus file of another
// version generates the built-in part of the menu document anew, on a
// document whose root holds only the user's entries (Priority 1); the caller
// renumbers the document right after (mFiles::ReNum), which names the
// entries created as "Node." and sets their Level. Each procedure records a
// failure and passes it on; what it wrote before the failure stays.
namespace qy::mMenus {

// The whole built-in part: the group, address and Menu Builder entries of
// the user's tree, the Standard popup, the four recent popups, the Tools
// popup (its search entries only with a search engine) and the top-level
// commands, in their final order.
void AddOptionsMenu(XmlDocPtr& rptDoc);
// Below rptElement (the root, then every user popup): each user entry's
// action and separator, the group entry at the top of each user popup, the
// Any/From/To/CC/BCC entries of each e-mail address and the Menu Builder
// entry at the end of each user popup and of the root.
void AddGroupButtons(pugi::xml_node& rptElement, XmlDocPtr& rptDoc);
// The four recent popups with their "This Folder Only" sub-popups and
// template entries, put in front of rptElement's children.
void AddRecentMenus(pugi::xml_node& rptElement, XmlDocPtr& rptDoc);
// The Standard criteria popup, put in front of rptElement's children, with
// its child popups by Outlook version, each filled by the procedures below.
void AddStandardMenu(pugi::xml_node& rptElement, XmlDocPtr& rptDoc);
// The fill procedures of the Standard popup's children: each appends its
// entries after the children rptElement already has.
void AddStatusMenu(pugi::xml_node& rptElement, XmlDocPtr& rptDoc);
void AddOutlookItemTypesMenu(pugi::xml_node& rptElement, XmlDocPtr& rptDoc);
void AddImportanceMenu(pugi::xml_node& rptElement, XmlDocPtr& rptDoc);
void AddSensitivityMenu(pugi::xml_node& rptElement, XmlDocPtr& rptDoc);
void AddTaskMenu(pugi::xml_node& rptElement, XmlDocPtr& rptDoc);
void AddFlagsMenu(pugi::xml_node& rptElement, XmlDocPtr& rptDoc);
void AddSizeMenu(pugi::xml_node& rptElement, XmlDocPtr& rptDoc);
// The periods of the date field named by rptElement's Criteria; the future
// periods only for "Start", "Expires" and "Due".
void AddDateOptionsMenu(pugi::xml_node& rptElement, XmlDocPtr& rptDoc);

}  // namespace qy::mMenus

namespace qy::mComboDoc {

// Regenerates the built-in part of a menu document in place (a menus file
// of another program version): renumbers it, drops every entry below the
// root whose Priority is above 1, generates the built-in part anew and
// renumbers it again, stamped with the running version.
void ReformatDoc(XmlDocPtr& oDoc);

}  // namespace qy::mComboDoc
