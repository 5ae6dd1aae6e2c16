// mCategories: Outlook's master category list as the add-in reaches it
// (Outlook 2007 and later), colours of master categories, and the undo of
// the temporary registry patch around Outlook's Categories dialog.
//
// Only what the event hub uses is here so far; the Outlook 2003 master list,
// the patch itself and the master category commands join this unit with the
// category list subsystem.
#pragma once
#include <cstdint>
#include <string>

#include "core/Variant.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy::mCategories {

// Outlook's master Categories collection of the "MAPI" namespace. sSource
// names the caller in the error record.
outlook::CategoriesPtr GetOutlookCategories(const std::string& sSource);
// Gives the first category of sCriteria that Outlook has (names compared
// without regard to case) the colour; when Outlook has none of them, the
// category is added to Outlook's list with that colour (of a list, its last
// name).
void AssignCategoryColor(const std::string& sCriteria, std::int32_t lCategoryColor);
// Undoes a patch of Outlook's suppressed-prompt list (and, on Outlook 2003,
// of its master category list) that an earlier run left behind; answers the
// keys it worked on.
void RestoreOutlookRegistry(std::string& sPontStringPath, std::string& sMasterCategoriesPath);
// The value sKey of Outlook's Categories key: a binary value as exactly its
// stored bytes, any other value as stored, "" when missing.
void ReadRegMasterCategories(const std::string& sKey, Variant& vValue);

}  // namespace qy::mCategories
