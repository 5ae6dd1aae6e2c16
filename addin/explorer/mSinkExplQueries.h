// The queries about one Outlook main window that every folder asks: its
// current view and folder, its selection, its window handle and its search
// text, read from Outlook's objects (and from the window's wrapper through
// the add-in's view). They need nothing above core, so they build a
// library of their own below every window; the wrapper registry they read
// through is addin/mSinkExpl.h.
#pragma once
#include <cstdint>
#include <pugixml.hpp>
#include <string>

#include "platform/office/CommandBars.h"
#include "platform/outlook/OutlookTypes.h"
#include "platform/win/Types.h"

namespace qy::mainwin {

// The queries about one main window (records name them mSinkExpl's, as the
// add-in's procedures they are). The current view's XML and name and the
// current folder's item type, name and path: "" for no Explorer and for a view
// or folder that cannot be read.
std::string ExplViewXML(const outlook::ExplorerPtr& olExplorer);
std::string ExplViewName(const outlook::ExplorerPtr& olExplorer);
std::string ExplItemType(const outlook::ExplorerPtr& olExplorer);
std::string ExplFolderName(const outlook::ExplorerPtr& olExplorer);
std::string ExplFolderPath(const outlook::ExplorerPtr& olExplorer);
// The location path of the current folder's element Folder in a scoped
// document, "" when the folder cannot be read. The folder's identifiers are
// not part of the path text: it names them as the XPath variables $EntryID
// and $StoreID, which the caller binds from sEntryID and sStoreID
// (FolderElementVariables) when it runs the query.
std::string ExplFolderElementPath(const outlook::ExplorerPtr& olExplorer, std::string& sEntryID, std::string& sStoreID);
pugi::xpath_variable_set FolderElementVariables(const std::string& sEntryID, const std::string& sStoreID);
// The current view's type; fails (ERR_MESSAGE_DIALOG) when it cannot be read.
std::int32_t ExplViewType(outlook::ExplorerPtr& olExplorer);
// Raises ERR_CANCEL (empty message) or ERR_APP_MESSAGE (the message) when the
// Explorer's selection cannot be read.
void ValidateExplorerSelection(const outlook::ExplorerPtr& olExplorer, const std::string& sMessage);
// The main window's handle; 0 (after a logged record) on failure, also while
// no wrapper is registered.
platform::HWND GetExplorerHandle(const std::string& sSource, outlook::ExplorerPtr& olExplorer,
                                 office::CommandBarPtr& olComboBar);
// Outlook 2003 and 2007: the handle from the toolbar's "Key" button.
platform::HWND GetExplorerHandleFromComboBar(outlook::ExplorerPtr& olExplorer, office::CommandBarPtr& olComboBar);
// The text of the window's Instant Search box (through its wrapper).
std::string GetCurrentSearchString(outlook::ExplorerPtr& olExplorer);

}  // namespace qy::mainwin
