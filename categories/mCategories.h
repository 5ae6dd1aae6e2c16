// mCategories: Outlook's master category list as the add-in reaches it: the
// Categories collection of Outlook 2007 and later, colours of master
// categories, Outlook 2003's list in the registry value MasterList, and the
// temporary patch of Outlook's registry values around its Categories dialog.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Variant.h"
#include "platform/codejock/ReportControl.h"
#include "platform/outlook/OutlookTypes.h"
#include "platform/win/Types.h"

namespace qy::mCategories {

// Outlook's master Categories collection of the "MAPI" namespace. sSource
// names the caller in the error record.
outlook::CategoriesPtr GetOutlookCategories(const std::string& sSource);
// Gives the first category of sCriteria that Outlook has (names compared
// without regard to case) the colour; when Outlook has none of them, the
// category is queued (qyCategories) to be added to Outlook's list with that
// colour (of a list, its last name).
void AssignCategoryColor(const std::string& sCriteria, std::int32_t lCategoryColor);

// --- Outlook 2003's master category list ---------------------------------------------
// MasterList (REG_BINARY under Outlook's Categories key) is UTF-16LE text:
// each name followed by ";", then a NUL character; two zero bytes are the
// empty list. Without the value Outlook offers its default list.

// Outlook 2003's default master category list, in its order.
const std::vector<std::string>& DefaultMasterCategories();
// The names joined by ";" (none after the last), as stored; the default list
// when MasterList is missing, "" when it is not binary.
std::string GetRegMasterCategoriesString();
// colCategories: the trimmed names of the list string, each once without
// regard to case (the first spelling kept); sMasterCategories: that string.
void GetRegMasterCategories(std::vector<std::string>& colCategories, std::string& sMasterCategories);
// The value sKey of Outlook's Categories key: a binary value as exactly its
// stored bytes, any other value as stored, "" when missing.
void ReadRegMasterCategories(const std::string& sKey, Variant& vValue);
// Writes the bytes as the binary value sKey of Outlook's Categories key,
// creating the key when missing.
void WriteRegMasterCategories(const std::string& sKey, const Variant& vValue);
// The MasterList bytes of a text whose names each end in ";" (UTF-16LE and
// the closing NUL).
ByteArray MasterListBytes(const std::string& sNames);

// --- The patch around Outlook's Categories dialog (Outlook 2003 and 2007) ---------
// Suppresses Outlook's prompt 31 (PONT_STRING of Options\General) and, on
// Outlook 2003, empties the master list, keeping each changed value aside
// (QY_PONT_STRING, QY_MasterList) with a QY_State that says how to undo it.
// Any earlier patch is undone first.
void ModifyOutlookRegistry();
// Undoes the patch (a patch left behind by an earlier run too); answers the
// keys it worked on (the Categories key only on Outlook 2003).
void RestoreOutlookRegistry(std::string& sPontStringPath, std::string& sMasterCategoriesPath);

// --- The master category commands' shared operations ------------------------------
// A choice list is given by its captions, one category name each.

// The names of Outlook's Categories collection joined by ";" in its order.
std::string Get2007MasterCategoriesString();
// Appends to Outlook 2003's list (the default list while MasterList is
// missing) each caption it does not hold exactly (letter case counts), in
// the list's order, and writes MasterList even when nothing was appended.
void CopyToRegMasterCategories(const std::vector<std::string>& xConstraints);
// Adds each caption to Outlook's Categories collection without a colour or
// shortcut key; an add Outlook refuses is passed over. Never fails.
void CopyTo2007MasterCategories(const std::vector<std::string>& xConstraints);
// Removes from Outlook's Categories collection every category whose name is
// no caption of the list (without regard to case), then refreshes the colour
// icons and the Category Editors' master lists.
void Erase2007MasterCategories(const std::vector<std::string>& xConstraints);

// --- The commands (mCategoriesCommands.cpp) ----------------------------------------

// The Menu Builder's commands 1152 (copy the menu file's categories to
// Outlook's list), 1153 (copy Outlook's list to the Clipboard pane) and 1154
// (erase Outlook 2003's list; on 2007 and later remove every category the
// menu file lacks), each asking first while its warning is checked; other
// ids do nothing. A declined prompt ends it with ERR_CANCEL "Canceled by
// user."; every failure is passed on.
void OLMasterCategoriesCommands(std::int32_t lID);
// Fills the Clipboard pane with the master categories, one row per name
// without regard to case (the first spelling), sorted by the lower-case
// names; shows the pane when it got rows, and updates the paste commands.
void CopyFromRegMasterCategories();
// The Category Editor's command: the names of its checked and mixed rows
// (xReport) become the entries of xConstraints; after a prompt the user can
// switch off (owned by hWndExplorer), those Outlook lacks are added to its
// master list. No checked row ends it with ERR_CANCEL "No checked
// categories.".
void AddToOutlookCategories(codejock::ReportControl& xReport, codejock::ReportConstraints& xConstraints,
                            platform::HWND hWndExplorer);

}  // namespace qy::mCategories
