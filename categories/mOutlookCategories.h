// mOutlookCategories: the Categories text of an Outlook item and the
// add-in's category string side by side. Outlook separates the categories of
// an item with the machine's list separator (the regional sList, "," on an
// English machine, ";" on most of continental Europe); the add-in's category
// string (categories/mQueries.h) separates them with commas whatever the
// machine. Everything the add-in writes to an item's Categories goes through
// ForOutlook, and text read from an item becomes a category string through
// FromOutlook.
#pragma once
#include <string>
#include <string_view>

namespace qy::mOutlookCategories {

// The machine's list separator; "," when the machine has none.
std::string_view ListSeparator();

// The category string as the text Outlook's Categories takes on a machine
// with this list separator: the names (trimmed, empty ones left out) joined
// by the separator and a blank. A "," machine takes the text as it is.
std::string ForOutlook(const std::string& sCategories, std::string_view sSeparator);
// The same for this machine.
std::string ForOutlook(const std::string& sCategories);

// Text read from an item's Categories as a category string: every ";" and
// every list separator of the machine becomes ",".
std::string FromOutlook(const std::string& sText, std::string_view sSeparator);
// The same for this machine.
std::string FromOutlook(const std::string& sText);
// The same without a copy when the text holds no separator to replace: the
// answer is sText itself or sBuffer, which holds the category string then.
const std::string& FromOutlook(const std::string& sText, std::string& sBuffer);

}  // namespace qy::mOutlookCategories
