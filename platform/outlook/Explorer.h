// Outlook's main windows (Explorer), their list (Explorers), the selection
// and the navigation pane.
//
// Each Explorer has a top-level window in the emulated window tree: class
// "rctrl_renwnd32", text = Caption ("Inbox - Microsoft Outlook"; the folder
// and store name with "- Outlook" from 2013). Caption reads the window's
// text, so a text written into the window shows in Caption. Inside it:
//   the item list: dialog item 105 (Outlook 2003) or 106 (later), its item
//   101, and in that the list itself (class "SUPERGRID", item 4704);
//   on Outlook 2003 and 2007 the navigation pane (item 103 > 1 > 0, left of
//   the list), on 2003 the folder bar (item 1 of item 101, above the list)
//   and on 2007 the To-Do Bar (item 104 > 1 > 0, right of the list); the
//   reading pane (item 102 of the list's container, a "#32770" dialog in
//   its view window);
//   from Outlook 2007 on the Instant Search box: a search host (dialog item 1
//   of the item-list container on 2007, of the main window later) holding
//   "NetUINativehWndHost" "NUIDocumentWindow" > "NetUIhWnd" >
//   "NetUICtrlNotifySink" windows, the second of which holds the edit box
//   ("RichEdit20W" on 2007, "RichEdit60W" later).
// Instant Search (Outlook 2007 and later): a text that reaches the box (the
// user typing, WM_SETTEXT) starts Outlook's search of the current folder for
// it when the message loop turns next (an empty box ends the search); Enter
// in the box runs it at once. Search(query, scope) fills the box and runs the
// search at once, as the box's Search button does; ClearSearch empties the box
// and ends it. While a folder's web view (a folder home page) replaces the
// item list, the box is hidden.
// The command bars' docks ("MsoCommandBarDock") are made in it by the
// command bars (Outlook 2003 and 2007).
//
// Event order (as Outlook raises them):
//   opening: Explorers.NewExplorer (window made, not shown), then on Display
//     the window shows and is activated (Activate);
//   first showing: once the message loop turns, the list shows the
//     folder's items and SelectionChange reports the selection (also the
//     one the window had before an add-in connected);
//   folder switch: BeforeFolderSwitch (Cancel keeps the folder), an Instant
//     Search in force ends (the box is emptied), the new folder's view shows
//     (ViewSwitch), FolderSwitch, then SelectionChange once the list shows
//     the folder's items (with a web view instead of the list, only when
//     the selection changed);
//   view switch: BeforeViewSwitch with the new view's name (Cancel keeps the
//     view), ViewSwitch;
//   closing: Close, then the Explorer leaves Explorers and its window goes.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Events.h"
#include "platform/Faults.h"
#include "platform/office/CommandBars.h"
#include "platform/office/OfficeTypes.h"
#include "platform/outlook/FrameWindow.h"
#include "platform/outlook/OutlookTypes.h"
#include "platform/win/Types.h"

namespace qy::outlook {

class SearchQuery;

// The OnAction of the entries of the "Current View" menu (built-in popup
// 30124): running one shows the view named by its Parameter.
inline constexpr const char* kCurrentViewAction = "OutlookCurrentView";

// OlSearchScope: the folders an Instant Search covers (the last three from
// Outlook 2010 on).
inline constexpr std::int32_t olSearchScopeCurrentFolder = 0;
inline constexpr std::int32_t olSearchScopeAllFolders = 1;
inline constexpr std::int32_t olSearchScopeAllOutlookItems = 2;
inline constexpr std::int32_t olSearchScopeSubfolders = 3;
inline constexpr std::int32_t olSearchScopeCurrentStore = 4;

// One Instant Search that Outlook ran in a main window.
struct InstantSearchRun {
  std::string query;  // empty: the search was ended
  std::int32_t scope = olSearchScopeCurrentFolder;
};

// A main window's selection at the moment it was asked for: the selected
// items or, as Selection.GetSelection(olConversationHeaders) answers it
// (Outlook 2010 and later), the selected conversation headers. Item and
// Header are the one member Item of Outlook typed by what the selection
// holds: Item on a selection of headers (and Header on one of items) fails
// with 13 "Type mismatch"; both fail on demand under the name "Item".
class Selection {
public:
  // Its window held weakly, as the window itself holds its reference: no
  // strong one is taken and dropped on the way.
  Selection(std::weak_ptr<Explorer> parent, std::vector<ItemPtr> items,
            std::vector<ConversationHeaderPtr> headers = {});
  std::int32_t Count();
  ItemPtr Item(std::int32_t index);
  ConversationHeaderPtr Header(std::int32_t index);
  std::int32_t Class();
  ExplorerPtr Parent();
  // Outlook 2010 and later: olConversationHeaders gives a new Selection of
  // the conversation headers selected in the window; other values fail.
  SelectionPtr GetSelection(std::int32_t selectionContents);
  // Outlook 2010 and later: where the selection is (olViewList).
  std::int32_t Location();
  platform::Faults faults;

  // Host side.
  const std::vector<ItemPtr>& All() const { return items_; }
  bool HoldsHeaders() const { return holdsHeaders_; }

private:
  std::int32_t Version() const;
  std::weak_ptr<Explorer> parent_;
  std::vector<ItemPtr> items_;
  std::vector<ConversationHeaderPtr> headers_;
  bool holdsHeaders_ = false;
};

// Explorer.NavigationPane (Outlook 2007 and later).
class NavigationPane {
public:
  bool IsCollapsed();
  void IsCollapsed(bool value);
  std::int32_t DisplayedModuleCount();
  void DisplayedModuleCount(std::int32_t value);
  platform::Faults faults;

private:
  bool collapsed_ = false;
  std::int32_t displayedModules_ = 4;
};

// The window's position, size, state, caption, command bars, Application,
// Session and faults come from FrameWindow.
class Explorer : public FrameWindow<Explorer> {
public:
  Explorer(const ApplicationPtr& app, const FolderPtr& folder);
  ~Explorer();

  std::int32_t Class();
  FolderPtr CurrentFolder();
  void CurrentFolder(const FolderPtr& folder);
  ViewPtr CurrentView();
  // By the name of a view of the current folder, or the view itself.
  void CurrentView(const std::string& name);
  void CurrentView(const ViewPtr& view);
  // A new Selection at every call, with the items selected now.
  SelectionPtr Selection();
  void Activate();
  void Close();
  void Display();
  bool IsPaneVisible(std::int32_t pane);
  void ShowPane(std::int32_t pane, bool visible);
  // Outlook 2007 and later.
  NavigationPanePtr NavigationPane();
  // Outlook 2013 and later: the reply or forward being written in the
  // reading pane, or nothing.
  ItemPtr ActiveInlineResponse();
  // Outlook 2007 and later: runs an Instant Search for the query over the
  // scope (OlSearchScope; 2007 knows the first two), as the box's Search
  // button does; ClearSearch ends the search and empties the box.
  void Search(const std::string& query, std::int32_t searchScope = olSearchScopeCurrentFolder);
  void ClearSearch();

  struct Events {
    platform::Event<> Activate;
    platform::Event<> Deactivate;
    platform::Event<FolderPtr, bool&> BeforeFolderSwitch;
    platform::Event<> FolderSwitch;
    // NewView is the name of the view, as Outlook passes it.
    platform::Event<const std::string&, bool&> BeforeViewSwitch;
    platform::Event<> ViewSwitch;
    platform::Event<> SelectionChange;
    platform::Event<> Close;
    platform::Event<bool&> BeforeMinimize;
    platform::Event<bool&> BeforeMaximize;
    platform::Event<bool&> BeforeMove;
    platform::Event<bool&> BeforeSize;
    platform::Event<bool&> BeforeItemCopy;
    platform::Event<bool&> BeforeItemCut;
    // Outlook 2013 and later: an inline response opened in the reading pane.
    platform::Event<ItemPtr> InlineResponse;
  } events;

  // --- Host side ---------------------------------------------------------
  // Makes the window tree and the command bars (the Application does this
  // before it announces the Explorer).
  void Init();
  FolderPtr ShownFolder() const { return folder_; }
  ApplicationPtr HostApp() const { return app_.lock(); }
  ViewPtr ShownView() const;
  office::CommandBarsPtr HostCommandBars() const { return commandBars_; }
  SelectionPtr MakeSelection();
  office::ObjectRef Ref();
  // What Outlook passes as IRibbonControl.Context to the controls of its
  // context menu of that idMso opened in this window: the Selection for the
  // item context menus; nothing for the others (the window's context then).
  office::ObjectRef ContextMenuRef(const std::string& contextMenuIdMso);
  // The user selects these items (SelectionChange when the selection
  // changes). Items of other folders and items the view's filter hides are
  // not selectable and are left out.
  void Select(const std::vector<ItemPtr>& items);
  // Outlook 2010 and later, a view showing conversations: the user selects
  // these items and the headers of the conversations the items of
  // `conversations` belong to (one header per conversation; with only
  // collapsed headers selected, the items are none). On earlier versions
  // the headers are left out.
  void Select(const std::vector<ItemPtr>& items, const std::vector<ItemPtr>& conversations);
  const std::vector<ItemPtr>& SelectedItems() const { return selection_; }
  const std::vector<ConversationHeaderPtr>& SelectedHeaders() const { return headers_; }
  // Outlook 2013 and later: a response starts in the reading pane
  // (InlineResponse is raised) or, given nothing, the one there ends.
  void HostInlineResponse(const ItemPtr& response);
  // The Instant Search box (0 on Outlook 2003) and its text.
  platform::HWND InstantSearchHwnd() const { return searchBox_; }
  std::string InstantSearchText();
  // The searches Outlook ran in this window, in order, and the one in force
  // now (its query empty when none is).
  const std::vector<InstantSearchRun>& HostSearches() const { return searches_; }
  InstantSearchRun HostActiveSearch() const { return activeSearch_; }
  // What the window's item list shows: the items of the view shown (its
  // filter and order) or, while a search is in force, the items over the
  // search's scope that match it, filtered and ordered by the view.
  std::vector<ItemPtr> HostListedItems() const;
  // A folder's web view replaces the item list (true) or gives way to it
  // again: the Instant Search box hides and shows with the list.
  void HostShowWebView(bool shown);
  bool HostWebViewShown() const { return webViewShown_; }
  platform::HWND ItemListHwnd() const { return itemList_; }
  // Outlook 2003 and 2007: the navigation pane and (2007) the To-Do Bar
  // windows, each the only child of its container (0 where none).
  platform::HWND NavigationPaneHwnd() const { return navigationPaneWnd_; }
  platform::HWND ToDoBarHwnd() const { return toDoBar_; }
  // The reading pane's dialog (Outlook 2003 and 2007).
  platform::HWND ReadingPaneHwnd() const { return readingPane_; }
  // An item left its folder or was deleted: it leaves the selection.
  void ItemGone(const ItemPtr& item);
  // Window text after a folder change.
  void RefreshCaption();
  // The window's first showing is over: its list shows the folder's items
  // (SelectionChange; nothing while a web view replaces the list).
  void HostContentShown();
  // A folder or view switch with its events; false when a handler
  // cancelled it (or nothing changes).
  bool SwitchFolder(const FolderPtr& folder);
  bool SwitchView(const ViewPtr& view);
  // The current view again (a built-in "refresh view" command).
  void RefreshView();
  // The entries of the "Current View" menu (built-in popup 30124), one per
  // view of the folder shown, the current one pressed.
  void RefreshViewMenu();
  // Closes the window as the user or Outlook does (no fault, no check).
  void CloseWindow() { DoClose(); }

private:
  std::string CaptionFor(const FolderPtr& folder) const;
  void DefaultSelection();
  void DoClose();
  FolderPtr folder_;
  std::vector<ItemPtr> selection_;
  std::vector<ConversationHeaderPtr> headers_;
  ItemPtr inlineResponse_;
  std::vector<std::pair<std::weak_ptr<Folder>, std::vector<std::weak_ptr<outlook::Item>>>> folderSelections_;
  NavigationPanePtr navigationPane_;
  platform::HWND searchBox_ = 0;
  platform::HWND searchHost_ = 0;
  platform::HWND itemList_ = 0;
  platform::HWND navigationPaneWnd_ = 0;
  platform::HWND toDoBar_ = 0;
  platform::HWND readingPane_ = 0;
  // The Instant Search: the runs, the one in force, and whether the box's
  // text changed since the last run (the search then starts when the loop
  // turns).
  void MakeSearchBox(platform::HWND sink, const platform::RECT& rect);
  void RunSearch(const std::string& query, std::int32_t scope);
  std::vector<InstantSearchRun> searches_;
  InstantSearchRun activeSearch_;
  std::shared_ptr<const SearchQuery> activeQuery_;
  bool searchTextPending_ = false;
  bool settingSearchText_ = false;
  bool webViewShown_ = false;
  std::map<std::int32_t, bool> panes_;
};

class Explorers {
public:
  explicit Explorers(const ApplicationPtr& app) : app_(app) {}
  std::int32_t Count();
  ExplorerPtr Item(std::int32_t index);
  // A new main window on the folder, not shown (NewExplorer is raised).
  ExplorerPtr Add(const FolderPtr& folder, std::int32_t displayMode = 0);

  struct Events {
    platform::Event<ExplorerPtr> NewExplorer;
  } events;
  platform::Faults faults;

  // Host side: the open Explorers in the order they opened.
  std::vector<ExplorerPtr>& List() { return list_; }

private:
  std::weak_ptr<Application> app_;
  std::vector<ExplorerPtr> list_;
};

}  // namespace qy::outlook
