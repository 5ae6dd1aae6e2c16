#include "platform/outlook/Explorer.h"

#include <algorithm>
#include <set>

#include "platform/Machine.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/CategoriesDialog.h"
#include "platform/outlook/Conversation.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/Internal.h"
#include "platform/outlook/Item.h"
#include "platform/outlook/NameSpace.h"
#include "platform/outlook/SearchQuery.h"
#include "platform/win/Windows.h"

namespace qy::outlook {

using platform::HWND;
using platform::RECT;
using platform::WindowSpec;

namespace {

HWND MakeChild(platform::Windows& w, HWND parent, const char* className, const char* text, int id, RECT rect,
               bool visible = true) {
  WindowSpec spec;
  spec.className = className;
  spec.text = text;
  spec.parent = parent;
  spec.rect = rect;
  spec.dialogId = id;
  spec.visible = visible;
  return w.CreateWindowEx(spec);
}

// The width of Outlook 2007's To-Do Bar.
constexpr int kToDoBarWidth = 200;

RECT Inset(const RECT& r, int left, int top, int right, int bottom) {
  return {r.left + left, r.top + top, r.right - right, r.bottom - bottom};
}

}  // namespace

// ---------------------------------------------------------------------------
// Selection and navigation pane
// ---------------------------------------------------------------------------

Selection::Selection(std::weak_ptr<Explorer> parent, std::vector<ItemPtr> items,
                     std::vector<ConversationHeaderPtr> headers)
    : parent_(std::move(parent)), items_(std::move(items)), headers_(std::move(headers)) {}

std::int32_t Selection::Version() const {
  auto explorer = parent_.lock();
  auto app = explorer ? explorer->HostApp() : nullptr;
  return app ? app->MajorVersion() : 15;
}

std::int32_t Selection::Count() {
  faults.MaybeFail("Count");
  return static_cast<std::int32_t>(holdsHeaders_ ? headers_.size() : items_.size());
}

ItemPtr Selection::Item(std::int32_t index) {
  faults.MaybeFail("Item");
  if (index < 1 || index > Count()) throw BadIndex();
  if (holdsHeaders_) throw TypeMismatch();
  // The object as it was selected: an item deleted since fails in its own
  // members.
  return items_[static_cast<std::size_t>(index - 1)];
}

ConversationHeaderPtr Selection::Header(std::int32_t index) {
  faults.MaybeFail("Item");
  if (index < 1 || index > Count()) throw BadIndex();
  if (!holdsHeaders_) throw TypeMismatch();
  return headers_[static_cast<std::size_t>(index - 1)];
}

SelectionPtr Selection::GetSelection(std::int32_t selectionContents) {
  faults.MaybeFail("GetSelection");
  if (Version() < 14) throw NotSupported();
  if (selectionContents != olConversationHeaders) throw InvalidArgument();
  // The window of this selection, or none once it has gone, as lock() gives it.
  auto headers = std::make_shared<Selection>(parent_, std::vector<ItemPtr>{}, headers_);
  headers->holdsHeaders_ = true;
  return headers;
}

std::int32_t Selection::Location() {
  faults.MaybeFail("Location");
  if (Version() < 14) throw NotSupported();
  return olViewList;
}

std::int32_t Selection::Class() {
  faults.MaybeFail("Class");
  return olSelection;
}

ExplorerPtr Selection::Parent() {
  faults.MaybeFail("Parent");
  return parent_.lock();
}

bool NavigationPane::IsCollapsed() {
  faults.MaybeFail("IsCollapsed");
  return collapsed_;
}

void NavigationPane::IsCollapsed(bool value) {
  faults.MaybeFail("IsCollapsed=");
  collapsed_ = value;
}

std::int32_t NavigationPane::DisplayedModuleCount() {
  faults.MaybeFail("DisplayedModuleCount");
  return displayedModules_;
}

void NavigationPane::DisplayedModuleCount(std::int32_t value) {
  faults.MaybeFail("DisplayedModuleCount=");
  if (value < 0) throw InvalidArgument();
  displayedModules_ = value;
}

// ---------------------------------------------------------------------------
// Explorer
// ---------------------------------------------------------------------------

Explorer::Explorer(const ApplicationPtr& app, const FolderPtr& folder)
    : FrameWindow(app, "Explorer"), folder_(folder) {}

Explorer::~Explorer() = default;

office::ObjectRef Explorer::Ref() {
  return office::ObjectRef(office::ObjectKind::Explorer, shared_from_this(), "Explorer");
}

office::ObjectRef Explorer::ContextMenuRef(const std::string& contextMenuIdMso) {
  static const std::set<std::string> itemMenus = {
      "ContextMenuMailItem",    "ContextMenuMultipleItems",   "ContextMenuCalendarItem",
      "ContextMenuContactItem", "ContextMenuTaskItem",        "ContextMenuJournalItem",
      "ContextMenuNoteItem",    "ContextMenuFlaggedMailItem", "ContextMenuFlaggedContactItem"};
  if (!itemMenus.count(contextMenuIdMso)) return {};
  return office::ObjectRef(office::ObjectKind::Selection, MakeSelection(), "Selection");
}

ViewPtr Explorer::ShownView() const {
  return folder_ ? folder_->CurrentViewObject() : nullptr;
}

std::string Explorer::CaptionFor(const FolderPtr& folder) const {
  auto app = app_.lock();
  const std::int32_t version = app ? app->MajorVersion() : 15;
  std::string caption = folder ? folder->HostName() : std::string();
  if (version >= 14) {
    auto store = folder ? folder->OwnerStore() : nullptr;
    if (store) caption += " - " + store->HostDisplayName();
  }
  caption += version >= 15 ? " - Outlook" : " - Microsoft Outlook";
  return caption;
}

void Explorer::Init() {
  auto app = app_.lock();
  auto& w = app->Windows();
  const std::int32_t version = app->MajorVersion();
  folder_->EnsureStandardView();
  const std::int32_t offset = 24 * static_cast<std::int32_t>(app->OpenExplorers().size() % 8);

  CreateFrame("rctrl_renwnd32", CaptionFor(folder_), {40 + offset, 40 + offset, 1240 + offset, 840 + offset},
              [](Explorer& self) { self.DoClose(); });

  // The item list and, from Outlook 2007 on, the Instant Search box.
  RECT frame{};
  w.GetWindowRect(hwnd_, frame);
  const RECT client = Inset(frame, 8, 30, 8, 8);
  // Outlook 2007 keeps its To-Do Bar at the window's right edge.
  const RECT listArea = Inset(client, 220, 60, version == 12 ? kToDoBarWidth : 0, 0);
  const HWND container = MakeChild(w, hwnd_, "AfxWndW", "", version == 11 ? 105 : 106, listArea);
  const HWND listHost = MakeChild(w, container, "AfxWndW", "", 101, listArea);
  itemList_ = MakeChild(w, listHost, "SUPERGRID", "", 4704, Inset(listArea, 0, 30, 0, 0));
  // Outlook lays the item list out below the folder bar whenever the list's
  // window changes size (an add-in's pane beside it moves the list after).
  {
    const HWND list = itemList_;
    platform::Windows* windows = &w;
    w.SetWindowProc(listHost,
                    [windows, list](HWND hwnd, std::uint32_t msg, platform::WPARAM wParam,
                                    platform::LPARAM lParam) -> platform::LRESULT {
                      if (msg == platform::WM_SIZE && windows->IsWindow(list) && windows->GetParent(list) == hwnd) {
                        RECT inner{};
                        windows->GetClientRect(hwnd, inner);
                        windows->SetWindowPos(list, 0, 0, 30, inner.right, std::max<int>(0, inner.bottom - 30),
                                              platform::SWP_NOZORDER | platform::SWP_NOACTIVATE);
                      }
                      return windows->DefWindowProc(hwnd, msg, wParam, lParam);
                    });
  }
  if (version <= 12) {
    // The panes beside the list, each inside a container of its own that
    // holds nothing else: the navigation pane at the left (item 103 > 1 >
    // 0) and, on 2007, the To-Do Bar at the right (item 104 > 1 > 0). The
    // folder bar above the list is item 1 of its container on 2003 (on
    // 2007 that item is the bar that carries the Instant Search box).
    const RECT navArea{client.left, listArea.top, listArea.left, client.bottom};
    const HWND navHost = MakeChild(w, hwnd_, "AfxWndW", "", 103, navArea);
    const HWND navContainer = MakeChild(w, navHost, "AfxWndW", "", 1, navArea);
    navigationPaneWnd_ = MakeChild(w, navContainer, "AfxWndW", "Navigation Pane", 0, navArea);
    if (version == 11)
      MakeChild(w, listHost, "AfxWndW", "", 1, {listArea.left, listArea.top, listArea.right, listArea.top + 30});
    // The reading pane beside the list (item 102 of the list's container):
    // its view window (on 2007 one inside another) holds the dialog that
    // shows the item.
    const RECT readingArea{listArea.right, listArea.top, listArea.right, listArea.bottom};
    const HWND reading = MakeChild(w, container, "AfxWndW", "", 102, readingArea);
    HWND readingView = MakeChild(w, reading, "AfxWndW", "", 0, readingArea);
    if (version == 12) readingView = MakeChild(w, readingView, "AfxWndW", "", 0, readingArea);
    readingPane_ = MakeChild(w, readingView, "#32770", "", 0, readingArea);
    if (version == 12) {
      const RECT todoArea{listArea.right, listArea.top, client.right, client.bottom};
      const HWND todoHost = MakeChild(w, hwnd_, "AfxWndW", "", 104, todoArea);
      const HWND todoContainer = MakeChild(w, todoHost, "AfxWndW", "", 1, todoArea);
      toDoBar_ = MakeChild(w, todoContainer, "AfxWndW", "To-Do Bar", 0, todoArea);
    }
  }
  if (version >= 12) {
    const HWND searchParent = version == 12 ? listHost : hwnd_;
    const RECT searchArea = version == 12 ? RECT{listArea.left, listArea.top, listArea.right, listArea.top + 30}
                                          : RECT{client.left + 220, client.top + 30, client.right, client.top + 60};
    searchHost_ = MakeChild(w, searchParent, "AfxWndW", "", 1, searchArea);
    const HWND docHost = MakeChild(w, searchHost_, "NetUINativehWndHost", "NUIDocumentWindow", 0, searchArea);
    const HWND netUi = MakeChild(w, docHost, "NetUIhWnd", "", 0, searchArea);
    MakeChild(w, netUi, "NetUICtrlNotifySink", "", 0,
              {searchArea.left, searchArea.top, searchArea.left + 20, searchArea.bottom});
    const HWND sink = MakeChild(w, netUi, "NetUICtrlNotifySink", "", 0,
                                {searchArea.right - 300, searchArea.top, searchArea.right, searchArea.bottom});
    MakeSearchBox(sink, {searchArea.right - 300, searchArea.top, searchArea.right, searchArea.bottom});
  }

  // The command bars: docked in the window on Outlook 2003 and 2007; later
  // versions keep them for their built-in commands only.
  commandBars_ = office::CommandBars::Create(app->CommandBarSystem(), Ref(), version <= 12 ? hwnd_ : 0);
  const bool shown = version <= 12;
  auto menuBar = commandBars_->AddBuiltIn("Menu Bar", office::msoBarTypeMenuBar, office::msoBarTop, shown);
  auto menus = menuBar->Controls();
  for (const char* caption : {"&File", "&Edit", "&View", "&Go", "&Tools", "&Actions", "&Help"}) {
    // The Edit menu is Office's built-in one: it holds Outlook's Categories
    // command on 2003 and 2007.
    const bool edit = std::string(caption) == "&Edit";
    auto popup = std::static_pointer_cast<office::CommandBarPopup>(
        edit ? menus->Add(office::msoControlPopup, kEditMenuId) : menus->Add(office::msoControlPopup));
    popup->Caption(caption);
    if (edit) AddCategoriesCommands(*popup->Controls(), version);
    if (std::string(caption) == "&View") {
      popup->Controls()->Add(office::msoControlPopup, 30124);
      popup->Controls()->Add(office::msoControlButton, 1661);
    }
    if (std::string(caption) == "&Help") popup->Controls()->Add(office::msoControlButton, 9340);
  }
  commandBars_->AddBuiltIn("Standard", office::msoBarTypeNormal, office::msoBarTop, shown);
  commandBars_->AddBuiltIn("Advanced", office::msoBarTypeNormal, office::msoBarTop, false);
  commandBars_->AddBuiltIn("Web", office::msoBarTypeNormal, office::msoBarTop, false);
  RefreshViewMenu();
  DefaultSelection();
  UpdateCategoriesCommand(*this);
}

std::int32_t Explorer::Class() {
  Enter("Class");
  return olExplorer;
}

void Explorer::RefreshCaption() {
  if (!closed_ && hwnd_) Win().SetWindowText(hwnd_, CaptionFor(folder_));
}

FolderPtr Explorer::CurrentFolder() {
  Enter("CurrentFolder");
  return folder_;
}

void Explorer::CurrentFolder(const FolderPtr& folder) {
  EnterSet("CurrentFolder");
  if (!folder) throw InvalidArgument();
  SwitchFolder(folder);
}

ViewPtr Explorer::CurrentView() {
  Enter("CurrentView");
  return ShownView();
}

void Explorer::CurrentView(const std::string& name) {
  EnterSet("CurrentView");
  auto view = folder_->FindView(name);
  if (!view) throw InvalidArgument();
  SwitchView(view);
}

void Explorer::CurrentView(const ViewPtr& view) {
  EnterSet("CurrentView");
  if (!view || view->IsDeleted() || view->OwnerFolder() != folder_) throw InvalidArgument();
  SwitchView(view);
}

SelectionPtr Explorer::Selection() {
  Enter("Selection");
  return MakeSelection();
}

SelectionPtr Explorer::MakeSelection() {
  return std::make_shared<outlook::Selection>(weak_from_this(), selection_, headers_);
}

void Explorer::Activate() {
  Enter("Activate");
  if (!displayed_) {
    Display();
    return;
  }
  BringToFront();
}

void Explorer::Display() {
  Enter("Display");
  ShowFrame();
}

void Explorer::Close() {
  Enter("Close");
  DoClose();
}

void Explorer::DoClose() {
  if (closing_ || closed_) return;
  closing_ = true;
  auto self = shared_from_this();
  auto app = app_.lock();
  // Outlook takes the window out of Explorers before it raises Close: a
  // handler of the last window's Close sees no Explorer left.
  if (app) app->ExplorerClosed(self);
  events.Close.Raise();
  closed_ = true;
  selection_.clear();
  headers_.clear();
  inlineResponse_.reset();
  DestroyFrame(app);
  if (app) app->AfterExplorerClosed(self);
}

bool Explorer::IsPaneVisible(std::int32_t pane) {
  Enter("IsPaneVisible");
  auto app = app_.lock();
  const std::int32_t maxPane = app && app->MajorVersion() >= 12 ? olToDoBar : olNavigationPane;
  if (pane < olOutlookBar || pane > maxPane) throw InvalidArgument();
  if (auto it = panes_.find(pane); it != panes_.end()) return it->second;
  return pane == olPreview || pane == olNavigationPane || pane == olToDoBar;
}

void Explorer::ShowPane(std::int32_t pane, bool visible) {
  Enter("ShowPane");
  auto app = app_.lock();
  const std::int32_t maxPane = app && app->MajorVersion() >= 12 ? olToDoBar : olNavigationPane;
  if (pane < olOutlookBar || pane > maxPane) throw InvalidArgument();
  panes_[pane] = visible;
}

NavigationPanePtr Explorer::NavigationPane() {
  Enter("NavigationPane");
  auto app = app_.lock();
  if (!app || app->MajorVersion() < 12) throw NotSupported();
  if (!navigationPane_) navigationPane_ = std::make_shared<outlook::NavigationPane>();
  return navigationPane_;
}

ItemPtr Explorer::ActiveInlineResponse() {
  Enter("ActiveInlineResponse");
  auto app = app_.lock();
  if (!app || app->MajorVersion() < 15) throw NotSupported();
  return inlineResponse_;
}

void Explorer::HostInlineResponse(const ItemPtr& response) {
  auto app = app_.lock();
  if (closed_ || !app || app->MajorVersion() < 15) return;
  inlineResponse_ = response;
  if (response) events.InlineResponse.Raise(response);
}

void Explorer::Select(const std::vector<ItemPtr>& items) {
  Select(items, {});
}

void Explorer::Select(const std::vector<ItemPtr>& items, const std::vector<ItemPtr>& conversations) {
  if (closed_) return;
  auto view = ShownView();
  auto selectable = [this, &view](const ItemPtr& item) {
    return item && !item->IsDeleted() && item->IsStored() && item->HostParent() == folder_ &&
           (!view || view->Shows(*item));
  };
  std::vector<ItemPtr> selection;
  for (const auto& item : items)
    if (selectable(item) && std::find(selection.begin(), selection.end(), item) == selection.end())
      selection.push_back(item);
  std::vector<ConversationHeaderPtr> headers;
  auto app = app_.lock();
  if (app && app->MajorVersion() >= 14)
    for (const auto& item : conversations) {
      auto header = selectable(item) ? MakeConversationHeader(item) : nullptr;
      if (header && std::none_of(headers.begin(), headers.end(), [&](const ConversationHeaderPtr& h) {
            return h->HostConversationID() == header->HostConversationID();
          }))
        headers.push_back(header);
    }
  auto sameHeaders = [&] {
    return headers.size() == headers_.size() &&
           std::equal(headers.begin(), headers.end(), headers_.begin(),
                      [](const auto& a, const auto& b) { return a->HostConversationID() == b->HostConversationID(); });
  };
  if (selection == selection_ && sameHeaders()) return;
  selection_ = std::move(selection);
  headers_ = std::move(headers);
  UpdateCategoriesCommand(*this);
  events.SelectionChange.Raise();
}

void Explorer::ItemGone(const ItemPtr& item) {
  auto it = std::find(selection_.begin(), selection_.end(), item);
  if (it == selection_.end()) return;
  selection_.erase(it);
  UpdateCategoriesCommand(*this);
  if (!closed_) events.SelectionChange.Raise();
}

std::string Explorer::InstantSearchText() {
  return searchBox_ ? Win().GetWindowText(searchBox_) : std::string();
}

// ---------------------------------------------------------------------------
// Instant Search
// ---------------------------------------------------------------------------

// The box is a rich edit control: it keeps its text, takes typed characters
// and Backspace, and tells Outlook of every change; Outlook starts the search
// for the new text when its loop turns (a message it posts to the box), or at
// once on Enter.
void Explorer::MakeSearchBox(HWND sink, const RECT& rect) {
  auto app = app_.lock();
  auto& w = app->Windows();
  constexpr std::uint32_t kRunPendingSearch = platform::WM_USER + 0x51;
  std::weak_ptr<Explorer> weak = std::static_pointer_cast<Explorer>(shared_from_this());
  WindowSpec spec;
  spec.className = app->MajorVersion() == 12 ? "RichEdit20W" : "RichEdit60W";
  spec.parent = sink;
  spec.rect = rect;
  spec.proc = [weak, &w](HWND hwnd, std::uint32_t msg, platform::WPARAM wParam,
                         platform::LPARAM lParam) -> platform::LRESULT {
    auto self = weak.lock();
    auto changed = [&] {
      if (!self || self->settingSearchText_) return;
      if (!self->searchTextPending_) w.PostMessage(hwnd, kRunPendingSearch, 0, 0);
      self->searchTextPending_ = true;
    };
    switch (msg) {
      case platform::WM_SETTEXT: {
        const platform::LRESULT result = w.DefWindowProc(hwnd, msg, wParam, lParam);
        changed();
        return result;
      }
      case platform::WM_CHAR: {
        std::string text = w.GetWindowText(hwnd);
        if (wParam == '\b') {
          while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
          if (!text.empty()) text.pop_back();
        } else if (wParam >= 0x20) {
          text += static_cast<char>(wParam);
        } else {
          return 0;
        }
        w.DefWindowProc(hwnd, platform::WM_SETTEXT, 0, reinterpret_cast<platform::LPARAM>(text.c_str()));
        changed();
        return 0;
      }
      case platform::WM_KEYDOWN:
        if (self && wParam == platform::VK_RETURN && !self->closed_) {
          self->searchTextPending_ = false;
          self->RunSearch(w.GetWindowText(hwnd), olSearchScopeCurrentFolder);
        }
        return 0;
      case kRunPendingSearch:
        if (self && self->searchTextPending_ && !self->closed_) {
          self->searchTextPending_ = false;
          self->RunSearch(w.GetWindowText(hwnd), olSearchScopeCurrentFolder);
        }
        return 0;
      default:
        return w.DefWindowProc(hwnd, msg, wParam, lParam);
    }
  };
  searchBox_ = w.CreateWindowEx(spec);
}

void Explorer::RunSearch(const std::string& query, std::int32_t scope) {
  // An empty box with no search in force runs nothing.
  if (query.empty() && activeSearch_.query.empty()) return;
  activeSearch_ = {query, query.empty() ? olSearchScopeCurrentFolder : scope};
  searches_.push_back(activeSearch_);
  auto app = app_.lock();
  activeQuery_ = query.empty() || !app ? nullptr : SearchQuery::Parse(query, app->Machine().system().Regional());
}

std::vector<ItemPtr> Explorer::HostListedItems() const {
  auto view = ShownView();
  auto app = app_.lock();
  if (!activeQuery_ || !app) return view ? view->Rows() : folder_->ListedItems();
  const FilterTime time = FilterTimeOf(*app);
  std::vector<ItemPtr> found;
  for (const auto& folder : SearchFolders(folder_, activeSearch_.scope))
    for (const auto& item : folder->ListedItems())
      if (activeQuery_->Matches(*item, time)) found.push_back(item);
  return view ? view->Arrange(std::move(found)) : found;
}

void Explorer::Search(const std::string& query, std::int32_t searchScope) {
  Enter("Search");
  auto app = app_.lock();
  const std::int32_t version = app ? app->MajorVersion() : 15;
  if (version < 12) throw NotSupported();
  const std::int32_t maxScope = version == 12 ? olSearchScopeAllFolders : olSearchScopeCurrentStore;
  if (searchScope < olSearchScopeCurrentFolder || searchScope > maxScope) throw InvalidArgument();
  // The search runs in the user interface: without the box shown there is
  // nothing to run it in.
  if (!searchBox_ || !Win().IsWindowVisible(searchBox_)) throw OperationFailed();
  settingSearchText_ = true;
  Win().SetWindowText(searchBox_, query);
  settingSearchText_ = false;
  searchTextPending_ = false;
  RunSearch(query, searchScope);
}

void Explorer::ClearSearch() {
  Enter("ClearSearch");
  auto app = app_.lock();
  if (!app || app->MajorVersion() < 12) throw NotSupported();
  if (!searchBox_) return;
  settingSearchText_ = true;
  Win().SetWindowText(searchBox_, "");
  settingSearchText_ = false;
  searchTextPending_ = false;
  RunSearch("", olSearchScopeCurrentFolder);
}

void Explorer::HostContentShown() {
  if (closed_ || webViewShown_) return;
  events.SelectionChange.Raise();
}

void Explorer::HostShowWebView(bool shown) {
  if (closed_ || shown == webViewShown_) return;
  webViewShown_ = shown;
  if (searchHost_) Win().ShowWindow(searchHost_, shown ? platform::SW_HIDE : platform::SW_SHOW);
  if (itemList_) Win().ShowWindow(itemList_, shown ? platform::SW_HIDE : platform::SW_SHOW);
}

void Explorer::DefaultSelection() {
  selection_.clear();
  headers_.clear();
  auto view = ShownView();
  for (auto& [folder, items] : folderSelections_) {
    if (folder.lock() != folder_) continue;
    for (const auto& weak : items)
      if (auto item = weak.lock();
          item && !item->IsDeleted() && item->HostParent() == folder_ && (!view || view->Shows(*item)))
        selection_.push_back(item);
    if (!selection_.empty()) return;
  }
  // Otherwise Outlook selects the top row of a table view.
  if (!view || view->ViewType() != olTableView) return;
  const auto rows = view->Rows();
  if (!rows.empty()) selection_.push_back(rows.front());
}

bool Explorer::SwitchFolder(const FolderPtr& folder) {
  if (closed_ || !folder || folder == folder_) return false;
  auto self = shared_from_this();
  bool cancel = false;
  events.BeforeFolderSwitch.Raise(folder, cancel);
  if (cancel || closed_) return false;
  // Keep the selection of the folder left, for when the window comes back.
  std::vector<std::weak_ptr<outlook::Item>> kept(selection_.begin(), selection_.end());
  bool stored = false;
  for (auto& entry : folderSelections_)
    if (entry.first.lock() == folder_) {
      entry.second = kept;
      stored = true;
    }
  if (!stored) folderSelections_.emplace_back(folder_, kept);
  const auto before = selection_;
  // Leaving the folder ends its Instant Search; the box is emptied.
  if (searchBox_) {
    settingSearchText_ = true;
    Win().SetWindowText(searchBox_, "");
    settingSearchText_ = false;
    searchTextPending_ = false;
    RunSearch("", olSearchScopeCurrentFolder);
  }
  folder_ = folder;
  folder_->EnsureStandardView();
  RefreshCaption();
  RefreshViewMenu();
  // The new folder's view shows before Outlook reports the folder switch.
  events.ViewSwitch.Raise();
  if (closed_) return true;
  events.FolderSwitch.Raise();
  if (closed_) return true;
  DefaultSelection();
  UpdateCategoriesCommand(*this);
  // The list shows the new folder's items: Outlook reports the selection
  // even when it is the same (empty) one.
  if (selection_ != before || !webViewShown_) events.SelectionChange.Raise();
  return true;
}

bool Explorer::SwitchView(const ViewPtr& view) {
  if (closed_ || !view || view->IsDeleted() || view->OwnerFolder() != folder_) return false;
  auto self = shared_from_this();
  bool cancel = false;
  events.BeforeViewSwitch.Raise(view->HostName(), cancel);
  if (cancel || closed_) return false;
  folder_->SetCurrentViewName(view->HostName());
  RefreshViewMenu();
  events.ViewSwitch.Raise();
  return true;
}

void Explorer::RefreshView() {
  if (auto view = ShownView()) SwitchView(view);
}

void Explorer::RefreshViewMenu() {
  if (!commandBars_) return;
  auto control = commandBars_->FindControl(std::nullopt, 30124);
  auto popup = std::dynamic_pointer_cast<office::CommandBarPopup>(control);
  if (!popup) return;
  auto controls = popup->Controls();
  while (controls->Count() > 0) controls->Item(1)->Delete();
  auto current = ShownView();
  for (const auto& view : folder_->ViewList()) {
    auto button = std::static_pointer_cast<office::CommandBarButton>(controls->Add(office::msoControlButton));
    button->Caption(view->HostName());
    button->OnAction(kCurrentViewAction);
    button->Parameter(view->HostName());
    button->State(view == current ? office::msoButtonDown : office::msoButtonUp);
  }
}

// ---------------------------------------------------------------------------
// Explorers
// ---------------------------------------------------------------------------

std::int32_t Explorers::Count() {
  faults.MaybeFail("Count");
  return static_cast<std::int32_t>(list_.size());
}

ExplorerPtr Explorers::Item(std::int32_t index) {
  faults.MaybeFail("Item");
  if (index < 1 || index > static_cast<std::int32_t>(list_.size())) throw BadIndex();
  return list_[static_cast<std::size_t>(index - 1)];
}

ExplorerPtr Explorers::Add(const FolderPtr& folder, std::int32_t displayMode) {
  faults.MaybeFail("Add");
  if (!folder || displayMode < 0 || displayMode > 2) throw InvalidArgument();
  auto app = app_.lock();
  if (!app) throw OperationFailed();
  return app->OpenExplorer(folder, false);
}

}  // namespace qy::outlook
