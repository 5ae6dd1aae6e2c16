// Outlook's New Search Folder dialog (the built-in control 7790 "Search
// Fol&der..." executed on a main window's command bar, Outlook 2003 and 2007)
// and the dialogs it opens for a custom search folder:
//
//   New Search Folder: the list of search-folder kinds (item 4624), the last
//     being "Create a custom Search Folder"; the mailbox box "Search mail in"
//     (item 4480: the stores, the main window's store selected); command
//     4352 ("Choose...") opens the custom dialog while the custom entry is
//     selected; OK creates the custom search folder defined there and shows
//     it in the main window; Cancel closes.
//   Custom Search Folder: the name (item 4096), the text listing the folders
//     included (item 4097; the chosen mailbox at first, with its
//     subfolders), Browse (command 4353) opens the folder picker; OK asks
//     the confirmation box, since no criteria were chosen, and Yes keeps the
//     definition for the New Search Folder dialog; Cancel drops it.
//   Select Folder(s): the folders of the mailbox to tick (item 0x1200, by
//     name or folder path) and "Search subfolders" (item 0x1201); OK puts
//     the ticked folders into the custom dialog.
//   The confirmation box: Yes (6) / No (7).
//
// The New Search Folder and custom dialogs wait for their window messages
// (the user who works in them is the add-in's front end); the folder picker
// is answered by the user.
#pragma once
#include <string>

#include "platform/outlook/OutlookTypes.h"

namespace qy::platform {
class Machine;
}

namespace qy::outlook {

inline constexpr int kNewSearchFolderControlId = 7790;
inline constexpr int kSearchFolderKindsId = 4624;
inline constexpr int kSearchMailInId = 4480;
inline constexpr int kChooseCustomCommand = 4352;
inline constexpr int kCustomNameId = 4096;
inline constexpr int kCustomFoldersId = 4097;
inline constexpr int kCustomBrowseCommand = 4353;
inline constexpr int kFolderTreeId = 0x1200;
inline constexpr int kSearchSubfoldersId = 0x1201;

// The confirmation box's text.
inline constexpr const char* kShowAllItemsQuestion =
    "This Search Folder will show all items in the selected folders. Do you want to continue?";

void RunNewSearchFolderDialog(platform::Machine& machine, const ExplorerPtr& explorer);

}  // namespace qy::outlook
