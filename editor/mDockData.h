// mDockData: the Category Editor's docking in Outlook main windows.
//
// Outlook 2003 and 2007: the editor docks beside one of Outlook's panes, at
// a dock position (0 navigation pane, 1 item list, 2 To-Do Bar, 2007 only).
// For each position the form records two windows of the main window (the
// container whose client area a docking host takes over and the client,
// Outlook's pane in it) in its DockDataCollection. A docking host is
// configured per position: attached to its container, its stored layout
// restored, its theme, panes and options set.
//
// Each position's layout is kept as a "Dock" element (Position "0", "1",
// "2") below the "Docks" element of the window's layout scope in the layouts
// document: the host's own state (numbered elements "Pane-N": panes Type
// "0" with Title, DockingHolder, LastHolder, FloatingHolder, DockingCX/CY;
// tabbed containers "1" with Panes; splitters "2"; floating frames "3"; the
// client area "4"; holders of hidden panes "5"). A reference names the
// number N.
//
// Outlook 2010 and later: the editor lives in the window's custom task
// pane; the host there is configured by ConfigureDockTaskPane.
#pragma once
#include <cstdint>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/office/AddIn.h"
#include "platform/outlook/OutlookTypes.h"
#include "platform/win/Types.h"

namespace qy {
class frmCategories;
}
namespace qy::codejock {
class DockingPane;
class Pane;
}  // namespace qy::codejock

namespace qy::mDockData {

// The windows of one dock position.
struct DockData {
  std::int32_t DockPosition = 0;
  platform::HWND hWndContainer = 0;
  platform::HWND hWndClient = 0;
};

// The windows of each dock position, keyed by the position's decimal text,
// in the order they were added (adding a key again moves it to the end).
class DockDataCollection {
public:
  void Add(const DockData& data);
  void Remove(std::int32_t DockPosition);
  // The entry of a position; nothing when it has none.
  std::optional<DockData> Item(std::int32_t DockPosition) const;
  const std::vector<DockData>& Entries() const { return entries_; }
  std::size_t Count() const { return entries_.size(); }

private:
  std::vector<DockData> entries_;
};

// --- Dock positions and Outlook's windows ------------------------------------------
// Finds the container and client of the position in the main window and
// records them (or removes the position's entry when its container holds
// anything besides its client). For position 1 it also finds the folder bar
// above the item list. Fails with ERR_CANCEL when the item list has no
// container, with ERR_SAVE_ONLY when it has no client or no folder bar.
void GetDockData(std::int32_t DockPosition, DockDataCollection& colDockData, platform::HWND& hWndFolderBar,
                 platform::HWND hWndExplorer);
// Records one entry; nothing when a handle is 0 or the container has no
// size.
void AddDockData(platform::HWND hWndContainer, platform::HWND hWndClient, DockDataCollection& colDockData,
                 std::int32_t DockPosition);
// True while the editor waits to dock beside a To-Do Bar that has no size
// yet: never on Outlook 2003; False when the To-Do Bar's container (dialog
// item 104 of the main window) has a size; else True exactly when the stored
// layouts show the editor closed beside the navigation pane and the item
// list but not beside the To-Do Bar.
bool PendingToDoBar(platform::HWND hWndExplorer, const outlook::ExplorerPtr& olExplorer);
// Outlook 2010 and later: a visible item-list window of the main window,
// left in hWndItemList (in: the window found before). The window found last
// is kept for every main window of the add-in.
bool FindItemListHandle2010(platform::HWND hWndExplorer, platform::HWND& hWndItemList);
// The item-list window found last by FindItemListHandle2010 (0 at start).
platform::HWND LastFocusItemList();

// --- The stored layouts ------------------------------------------------------------
// A reference from one element of a stored Dock element to another is
// accepted only as an unsigned decimal number; elements are found by
// comparing in code.
bool IsHolderNumber(std::string_view sHolder);
// The element "Pane-<sNumber>" of a Dock element; a null node when there is
// none or the reference is no number.
pugi::xml_node NumberedElement(const pugi::xml_node& oDock, std::string_view sNumber);
// The number of a numbered element "Pane-N" ("" for any other element).
std::string ElementNumber(const pugi::xml_node& oElement);
// The pane element (Type "0") with the title; a null node for none or an
// empty title.
pugi::xml_node PaneTitled(const pugi::xml_node& oDock, std::string_view sTitle);
// The floating frame of a pane element: its FloatingHolder names the
// floating tabbed container, the splitter (Type "2") whose Pane-1 holds that
// number fills the frame (Type "3") whose TopContaner names the splitter.
// sHolder follows the chain (the FloatingHolder, then the splitter's
// number). A null node when a link is missing or is no number.
pugi::xml_node FloatingFrameOf(const pugi::xml_node& oDock, const pugi::xml_node& oPane, std::string& sHolder);
// The element of the Dock element that the reference attribute of
// oHolderElement names (sHolder receives the reference); a null node when
// either element or the attribute is missing.
pugi::xml_node GetNewHolderElement(const pugi::xml_node& oLayoutElement, const pugi::xml_node& oHolderElement,
                                   const std::string& sAttribute, std::string& sHolder);
// True when the pane "Categories" and the client pane of the position
// ("Navigator" at 0, "To-Do Bar" at 2) share their tabbed container in the
// stored Dock element (never at position 1).
bool SingleDockingHolder(const pugi::xml_node& oDockElement, std::int32_t DockPosition);
// The same for a live host: its state is saved first (as the window's last
// dock position) and DockPosition and oDockElement come back filled in.
bool SingleDockingHolder(codejock::DockingPane& xDock, const outlook::ExplorerPtr& olExplorer,
                         std::int32_t& DockPosition, pugi::xml_node& oDockElement);
// After the host was resized: carries the holders' sizes into the stored
// panes and loads the layout back when a size differed by more than 2
// (True). bSingleDockingHolder receives the shared-holder answer; a shared
// holder is left alone.
bool ResizeDockingHolder(codejock::DockingPane& xDock, const outlook::ExplorerPtr& olExplorer,
                         bool& bSingleDockingHolder);
// True when the stored layout of the position shows the pane "Categories"
// closed (a position without a layout counts as closed). bForceClose marks
// its last holder empty first; bHidden comes back True when the pane is only
// hidden.
bool CEClosed(const outlook::ExplorerPtr& olExplorer, std::int32_t DockPosition, bool bForceClose, bool& bHidden);
// Remembers the floating frame of the pane "Categories" (bRestore False),
// gives the remembered frame's rectangle to oHolderElement (bRestore True)
// or floats pane 1 at it (bRestore and bFloatPane). bSaveLayout saves the
// host first and, on a restore, loads the edited layout back. True when a
// frame was at hand. DockPosition -1 stands for the host's own.
bool SwapFloatingWindowAttributes(codejock::DockingPane& xDock, const outlook::ExplorerPtr& olExplorer, bool bRestore,
                                  bool bSaveLayout, pugi::xml_node& oHolderElement, bool bFloatPane,
                                  std::int32_t DockPosition);

// Rebuilds the position's stored layout so that the editor stands on the side
// of the client pane it was dropped on (left, right, above or below, each in
// a tabbed container of its own), loads it and attaches both windows again.
// A shared holder or a drop on no side keeps the layout. Position 1 is left
// alone. Failures are recorded only.
void DockCEPane(codejock::DockingPane& xDock, const outlook::ExplorerPtr& olExplorer, platform::HWND hWndCEPane,
                platform::HWND hWndClient);

// --- Configuring a docking host (Outlook 2003 and 2007) --------------------------
// Attaches the host of its position (its Index) to the recorded container,
// restores its layout and sets theme, panes and options; a position without
// windows, or (not forced) one whose layout has the pane closed, is left
// alone. A failed restore is retried once after the windows are looked up
// again; a second failure is reported to the user.
void ConfigureDock(codejock::DockingPane& xDock, DockDataCollection& colDockData, outlook::ExplorerPtr& olExplorer,
                   bool bForceLoad, frmCategories* frmCategoryEditor, std::int32_t& lErrorCount);
// The host's theme, the editor pane (created closed when missing), the
// client pane (none at position 1), the attached mark (Tag) and the icon.
void SetDockOptions(codejock::DockingPane& xDock, std::shared_ptr<codejock::Pane>& xCEPane,
                    std::shared_ptr<codejock::Pane>& xClientPane, std::int32_t DockPosition,
                    platform::HWND hWndContainer, platform::HWND hWndClient, const outlook::ExplorerPtr& olExplorer);
// The editor pane's option flags: 18 while it shares its holder with the
// client pane, else 16.
void SetCEPaneOptions(codejock::DockingPane& xDock, const outlook::ExplorerPtr& olExplorer);
// The dock position last used in the window's layout scope ("" for none).
std::string GetCELastDock(const outlook::ExplorerPtr& olExplorer);

// --- Outlook 2010 and later --------------------------------------------------------
// The task pane's host: attached to the content control's container, with
// the editor pane showing hWndOwner.
void ConfigureDockTaskPane(codejock::DockingPane& xDock, const office::TaskPaneContentPtr& ocpTaskPane,
                           platform::HWND hWndOwner);

}  // namespace qy::mDockData

namespace qy::mCategories {
// True when the screen point lies strictly inside the container of an entry
// (visible, both sides above 50 pixels); DockPosition then names it. The
// entry added first wins.
bool InsideContainer(const mDockData::DockDataCollection& colDockData, std::int32_t& DockPosition, platform::POINT pt);
}  // namespace qy::mCategories
