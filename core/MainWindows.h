// What the folders below the add-in use of one main window's wrapper (the
// add-in's ExplWrap implements it; hooks::AddIn() finds one), and the active
// or only main window that core's message window needs. The queries about one
// window are addin/explorer/mSinkExplQueries.h.
#pragma once
#include <cstdint>
#include <string>

#include "core/CallsUp.h"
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
  // Outlook 2003 and 2007, for the layout dialog: Outlook applies the current view again; the stored column widths
  // are applied again and the watch on the item list's size installed (True) or released.
  virtual void RefreshCurrentView() = 0;
  virtual void SetExplViewColumns(bool bInstallSizeChangeDialog) = 0;
};

namespace mainwin {

// Fills an empty Explorer with the active one, else the only open one.
void EnsureExplorer(outlook::ExplorerPtr& olExplorer);

}  // namespace mainwin
}  // namespace qy
