// The main windows as every unit of the add-in sees them: one main window's
// wrapper through the narrow interface MainWindow (the add-in's ExplWrap
// implements it; the registry of the wrappers and the notifications to every
// window are the add-in's view, mainwin::AddIn()), and the queries about
// one window that need nothing but Outlook (its view, folder, selection,
// handle and search box).
#pragma once
#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "core/AddInHooks.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/OutlookTypes.h"
#include "platform/win/Types.h"

namespace qy {

// What the units below the add-in use of one main window's wrapper.
class MainWindow {
public:
  virtual ~MainWindow() = default;

  virtual const outlook::ExplorerPtr& Explorer() const = 0;
  // The wrapper's key ("1", "2", ...).
  virtual const std::string& Key() const = 0;
  // The main window's handle, searched while it is 0 (0 when not found).
  virtual platform::HWND hWndExplorer() = 0;
  // The toolbar (Outlook 2003 and 2007).
  virtual const office::CommandBarPtr& ComboBar() const = 0;

  // The search box an Instant Search goes to (Outlook's, else the Business
  // Contact Manager's while visible), else 0.
  virtual platform::HWND hWndInstantSearch() = 0;
  // The text of a search box (0: the window's own Instant Search box; the
  // handle used is written back); Outlook's match-all search reads as "".
  virtual std::string CurrentSearchString(platform::HWND& hWndInstantSearch) = 0;
  std::string CurrentSearchString(platform::HWND&& hWndInstantSearch) { return CurrentSearchString(hWndInstantSearch); }
  // Writes the text into a search box (0: the window's own, written back).
  virtual void CurrentSearchString(platform::HWND& hWndInstantSearch, const std::string& sSearchString) = 0;
  void CurrentSearchString(platform::HWND&& hWndInstantSearch, const std::string& sSearchString) {
    CurrentSearchString(hWndInstantSearch, sSearchString);
  }
  // The Taglocity pane's and Lookeen 8 pane's search boxes, or 0.
  virtual platform::HWND hWndTaglocitySearch() = 0;
  virtual platform::HWND hWndLookeenSearch() = 0;
  // Clicks the Taglocity pane's Reset button (Outlook 2007 and older).
  virtual void ResetTaglocitySearch() = 0;
  // Sends a query (with its leading " AND ") to Lookeen's search box.
  virtual void AddLookeen2010SearchString(std::string& sSearchString, std::int32_t lRibbonItemDropDownIndex,
                                          bool blnFirstTry, bool bShiftKey) = 0;

  // Outlook 2003 and 2007: opens a toolbar root popup again after a pick.
  virtual void ExpandMenu(const office::CommandBarPopupPtr& oCPopup) = 0;

  // The Category Editor's task pane (Outlook 2010 and later).
  virtual void LoadTaskPane(bool bUserLoad, bool bLockWindow) = 0;
  virtual void SaveExplorerTaskPaneLayout() = 0;
  virtual void PositionTaskPane(std::int32_t lCTPDockPosition) = 0;
  virtual bool FloatTaskPane() = 0;
  virtual void CloseTaskPane() = 0;
  // The Category Editor asks for a deferred re-read of the selection.
  virtual void ActivateReadCategoriesTimer() = 0;
};

namespace mainwin {

// Fills an empty Explorer with the active one, else the only open one.
void EnsureExplorer(outlook::ExplorerPtr& olExplorer);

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

}  // namespace mainwin
}  // namespace qy
