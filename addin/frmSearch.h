// frmSearch: the front end of the custom search ("Filtered Search Folder"),
// which drives Outlook's New Search Folder dialog that its requester opened.
//
// Least form: the front end comes with the query and search subsystem. Until
// then showing it writes a trace line and shows nothing.
#pragma once

namespace qy::frmSearch {

// Shows the front end modally without owner.
void Show();

}  // namespace qy::frmSearch
