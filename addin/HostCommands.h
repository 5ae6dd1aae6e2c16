// HostCommands: what the program that plays Outlook asks of the add-in
// directly, where no front end of the add-in's own reaches the engine yet: a
// category pick on the active main window's selection (with the modifier
// keys as the keyboard holds them), what the copy buffer holds, undo and redo, the
// watched-folders dialog, and the undo document and conversation memory as
// text. Each request runs as a click on one of the add-in's controls would:
// its failures are recorded and handed to the central error handler.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/outlook/OutlookTypes.h"

namespace qy::HostCommands {

// Runs the request words[0] with its arguments:
//   pick <categories>       the categories picked in the Derazozade menu (trigger Menu)
//   copy-buffer             what the copy buffer holds (a look)
//   undo | redo             the newest step
//   undo-selected | redo-selected
//                           the selected items' own newest records
//   folders                 the watched-folders dialog, modal
//   options | options-ribbon
//                           the options dialog, modal (options-ribbon: on
//                           its "Ribbon Menus" page, as the search group's
//                           launcher opens it)
//   about                   the about box, modal
//   editor-check <category>
//                           a left press on the check box of the category's
//                           row in the Category Editor; answer: its new state
//   editor-apply            Enter in the Category Editor's grid
//   editor-menu <caption>   the entry of the Category Editor's Tools menu
//                           (or of a submenu) picked by its caption, read
//                           without access keys, quotes and case
//   editor-state            the Category Editor's grid window, filter box
//                           text, status bar idle text and whether the
//                           selection is a large one, a line each
//   undo-document | conversations
//                           the document as indented XML, in answer
//   wrapper-state           the active main window's wrapper: key, handles
//                           found, timers armed
//   search-read | search-write <text>
//                           the search box the active main window's searches
//                           go to, read or written by its wrapper
// answer receives what the host shows besides (a document, or why nothing
// changed). False for a request it does not know.
bool Run(const std::vector<std::string>& words, std::string& answer);

// The Category Actions window's requests (HostCommandsCatActions.cpp):
//   actions-open            the window, shown as the toolbar shows it
//   actions-add <categories> <action> [<value> [<setting>]]
//                           a new rule, its cells edited as the user edits them
//   actions-save            the rules written to Actions.xml
//   actions-print           the rules, a line each, and the status text
//   actions-settings        the default settings dialog, as the ribbon opens it
// False for a request that is not one of these.
bool RunCatActions(const std::vector<std::string>& words, std::string& answer);

// The update check's state (HostCommandsUpdateStatus.cpp):
//   update-check            whether a check runs (automatic or requested),
//                           what its download fetches, the pending error
//                           markers and the start-up count, a line each
// False for a request that is not this one.
bool RunUpdateStatus(const std::vector<std::string>& words, std::string& answer);

// The modifier rule of a categorize pick: Ctrl removes the categories;
// otherwise Shift replaces the items' categories when the option ShiftReplace
// is on and appends when it is off, and a plain pick does the other. The keys
// are read now, from the asynchronous key state. Failures pass to the caller.
void CategorizeWithKeys(const outlook::ExplorerPtr& olExplorer, std::string sCategories, std::int32_t lActionSetting);

}  // namespace qy::HostCommands
