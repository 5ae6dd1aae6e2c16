// The dock positions' windows in an Outlook main window: the container
// whose client area a docking host takes over and the client, Outlook's own
// pane in it; the item list of Outlook 2010 and later.
#include <string>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Vb.h"
#include "editor/mDockData.h"
#include "platform/win/Windows.h"

namespace qy::mDockData {
namespace {

using HuntERR31::Trace;
using platform::HWND;

std::string HexHandle(HWND hWnd) {
  return vb::Hex(static_cast<std::int32_t>(hWnd));
}

// Item n of a window: its direct child with that dialog identifier.
HWND Item(HWND hWnd, int id) {
  return hWnd != 0 ? Win().GetDlgItem(hWnd, id) : 0;
}

// The first direct child of the class (any when null) with the caption (any
// when null).
HWND Child(HWND hWnd, const char* className, const char* caption) {
  return hWnd != 0 ? Win().FindWindowEx(hWnd, 0, className, caption) : 0;
}

bool Visible(HWND hWnd) {
  return hWnd != 0 && Win().IsWindowVisible(hWnd);
}

// The item-list window found last, for every main window of the process.
struct ItemListState {
  HWND hWndLastFocus = 0;
};
HWND& LastFocus() {
  return P().State<ItemListState>().hWndLastFocus;
}

}  // namespace

void DockDataCollection::Add(const DockData& data) {
  Remove(data.DockPosition);
  entries_.push_back(data);
}

void DockDataCollection::Remove(std::int32_t DockPosition) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if (it->DockPosition == DockPosition) {
      entries_.erase(it);
      return;
    }
}

std::optional<DockData> DockDataCollection::Item(std::int32_t DockPosition) const {
  for (const DockData& entry : entries_)
    if (entry.DockPosition == DockPosition) return entry;
  return std::nullopt;
}

void AddDockData(HWND hWndContainer, HWND hWndClient, DockDataCollection& colDockData, std::int32_t DockPosition) {
  PassOn({"mDockData.AddDockData(hWndContainer,hWndClient,colDockData,DockPosition)",
          [&] {
            return Values{HexHandle(hWndContainer), HexHandle(hWndClient), std::string("Collection"), DockPosition};
          }},
         [&] {
           Trace("mDockData.AddDockData");
           if (hWndContainer == 0 || hWndClient == 0) return;
           platform::RECT rect{};
           Win().GetWindowRect(hWndContainer, rect);
           if (rect.left == rect.right || rect.top == rect.bottom) return;
           colDockData.Add({DockPosition, hWndContainer, hWndClient});
         });
}

void GetDockData(std::int32_t DockPosition, DockDataCollection& colDockData, HWND& hWndFolderBar, HWND hWndExplorer) {
  HWND hWndContainer = 0;
  HWND hWndClient = 0;
  HWND hWndSibling = 0;
  PassOn({"mDockData.GetDockData(DockPosition,colDockData,hWndFolderBar,hWndExplorer)",
          [&] {
            return Values{DockPosition, std::string("Collection"), HexHandle(hWndFolderBar), HexHandle(hWndExplorer)};
          },
          "hWndContainer,hWndClient,hWndSibling",
          [&] {
            return Values{HexHandle(hWndContainer), HexHandle(hWndClient), HexHandle(hWndSibling)};
          }},
         [&] {
           Trace("mDockData.GetDockData");
           const std::int32_t lVersion = G().glOutlookVersion;
           if (DockPosition == 1) {
             hWndContainer = Item(Item(hWndExplorer, lVersion == 11 ? 105 : 106), 101);
             HuntERR31::Check(hWndContainer != 0, ERR_CANCEL,
                              "The container handle to the Outlook item list could not be found.");
             hWndClient = Item(hWndContainer, 4704);
             if (hWndClient == 0) hWndClient = Item(hWndContainer, 109);
             if (hWndClient == 0) hWndClient = Child(hWndContainer, nullptr, "Outlook View");
             if (hWndClient == 0) hWndClient = Child(hWndContainer, nullptr, "SearchView");
             if (hWndClient == 0) hWndClient = Child(hWndContainer, "Shell Embedding", nullptr);
             HuntERR31::Check(hWndClient != 0, ERR_SAVE_ONLY,
                              "The client handle to the Outlook item list could not be found.");
             hWndFolderBar = Item(hWndContainer, 1);
             if (hWndFolderBar == 0 && lVersion > 11) hWndFolderBar = Child(hWndContainer, "AfxWndW", "FolderBar");
             HuntERR31::Check(hWndFolderBar != 0, ERR_SAVE_ONLY, "The folder bar handle could not be found.");
             AddDockData(hWndContainer, hWndClient, colDockData, 1);
             return;
           }
           if (DockPosition == 2 && lVersion == 11) {
             AddDockData(0, 0, colDockData, 2);
             return;
           }
           if (DockPosition != 0 && DockPosition != 2) return;
           hWndContainer = Item(Item(hWndExplorer, DockPosition == 0 ? 103 : 104), 1);
           hWndClient = Item(hWndContainer, 0);
           // A container that holds anything besides its client is taken.
           for (hWndSibling = Win().GetWindow(hWndContainer, platform::GW_CHILD);
                hWndContainer != 0 && hWndSibling != 0;
                hWndSibling = Win().GetWindow(hWndSibling, platform::GW_HWNDNEXT)) {
             if (hWndSibling != hWndClient) {
               colDockData.Remove(DockPosition);
               return;
             }
           }
           AddDockData(hWndContainer, hWndClient, colDockData, DockPosition);
         });
}

HWND LastFocusItemList() {
  return LastFocus();
}

bool FindItemListHandle2010(HWND hWndExplorer, HWND& hWndItemList) {
  HWND hWndParent = 0;
  return PassOn({"mDockData.FindItemListHandle2010(hWndExplorer,hWndItemList)",
                 [&] {
                   return Values{HexHandle(hWndExplorer), HexHandle(hWndItemList)};
                 },
                 "hWndParent,hWndLastFocus",
                 [&] {
                   return Values{HexHandle(hWndParent), HexHandle(LastFocus())};
                 }},
                [&] {
                  HWND& hWndLastFocus = LastFocus();
                  if (hWndItemList != 0 && Visible(hWndItemList)) return true;
                  if (hWndItemList == 0 && Visible(hWndLastFocus)) {
                    hWndItemList = hWndLastFocus;
                    return true;
                  }
                  auto found = [&](HWND hWnd) {
                    hWndItemList = hWnd;
                    if (!Visible(hWnd)) return false;
                    hWndLastFocus = hWnd;
                    return true;
                  };
                  if (found(Item(hWndExplorer, 4704))) return true;
                  // The list inside the folder view's container, where the
                  // window wrapper finds the view as well.
                  hWndParent = Item(Item(hWndExplorer, 106), 101);
                  if (found(Item(hWndParent, 4704))) return true;
                  if (found(Child(hWndExplorer, "AfxWndW", "Day View"))) return true;
                  const HWND hWndTimeline = Child(hWndExplorer, "rctrl_renwnd32", "Timeline View");
                  if (found(hWndTimeline)) return true;
                  if (hWndTimeline != 0) return false;
                  for (hWndParent = Child(hWndExplorer, "AfxWndW", nullptr); hWndParent != 0;
                       hWndParent = Win().FindWindowEx(hWndExplorer, hWndParent, "AfxWndW", nullptr)) {
                    const HWND hWndIcons = Child(hWndParent, "SysListView32", "Icon View");
                    if (hWndIcons != 0) return found(hWndIcons);
                  }
                  return false;
                });
}

}  // namespace qy::mDockData

namespace qy::mCategories {

bool InsideContainer(const mDockData::DockDataCollection& colDockData, std::int32_t& DockPosition, platform::POINT pt) {
  platform::HWND hWndContainer = 0;
  return PassOn({"mCategories.InsideContainer(colDockData,DockPosition)",
                 [&] {
                   return Values{std::string("Collection"), DockPosition};
                 },
                 "hWndContainer", [&] { return Values{vb::Hex(static_cast<std::int32_t>(hWndContainer))}; }},
                [&] {
                  HuntERR31::Trace("mCategories.InsideContainer");
                  for (const mDockData::DockData& entry : colDockData.Entries()) {
                    hWndContainer = entry.hWndContainer;
                    if (!Win().IsWindowVisible(hWndContainer)) continue;
                    platform::RECT rect{};
                    Win().GetWindowRect(hWndContainer, rect);
                    if (rect.right - rect.left <= 50 || rect.bottom - rect.top <= 50) continue;
                    if (rect.left < pt.x && pt.x < rect.right && rect.top < pt.y && pt.y < rect.bottom) {
                      DockPosition = entry.DockPosition;
                      return true;
                    }
                  }
                  return false;
                });
}

}  // namespace qy::mCategories
