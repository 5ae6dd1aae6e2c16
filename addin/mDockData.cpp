/*
 * Answers from the stored layouts, without touching the docked panes themselves, whether the
 * "Categories" pane is closed at a dock position. PendingToDoBar first looks at the real window
 * and then asks CEClosed about positions 0, 1 and 2 in turn. CEClosed follows the pane's
 * LastHolder number to the holder element and judges by its pane count, with SingleDockingHolder
 * deciding how that count is read. The layout is changed only when bForceClose is set.
 */
#include "addin/mDockData.h"

#include <string>

#include "addin/mLayouts.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Vb.h"
#include "platform/win/Windows.h"

namespace qy::mDockData {
namespace {

using HuntERR31::Trace;

// The To-Do Bar's container inside an Outlook main window.
constexpr int kToDoBarContainer = 104;

// The numbered element "Pane-N" of a Dock element, or a null node.
pugi::xml_node NumberedElement(const pugi::xml_node& oDock, const std::string& sNumber) {
  if (sNumber.empty()) return {};
  return oDock.child(("Pane-" + sNumber).c_str());
}

// The pane element (Type "0") with the title, or a null node.
pugi::xml_node PaneTitled(const pugi::xml_node& oDock, const std::string& sTitle) {
  // Position 1 has no client title; without this test an empty title would match a pane that lacks
  // the Title attribute.
  if (sTitle.empty()) return {};
  for (pugi::xml_node oChild : oDock.children()) {
    if (std::string_view(oChild.name()).rfind("Pane-", 0) != 0) continue;
    if (std::string_view(oChild.attribute("Type").value()) == "0" && sTitle == oChild.attribute("Title").value())
      return oChild;
  }
  return {};
}

std::string ClientTitle(std::int32_t DockPosition) {
  switch (DockPosition) {
    case 0:
      return "Navigator";
    case 2:
      return "To-Do Bar";
    default:
      return {};
  }
}

}  // namespace

bool SingleDockingHolder(const pugi::xml_node& oDockElement, std::int32_t DockPosition) {
  return PassOn({"mDockData.SingleDockingHolder(oDockElement,DockPosition)",
                 [&] {
                   return Values{Variant::Object("IXMLDOMElement", static_cast<bool>(oDockElement)), DockPosition};
                 },
                 "sClientTitle", [&] { return Values{ClientTitle(DockPosition)}; }},
                [&] {
                  Trace("mDockData.SingleDockingHolder Position:" + std::to_string(DockPosition));
                  if (!oDockElement || DockPosition == 1) return false;
                  const pugi::xml_node oPane = PaneTitled(oDockElement, "Categories");
                  const pugi::xml_node oClient = PaneTitled(oDockElement, ClientTitle(DockPosition));
                  if (!oPane || !oClient) return false;
                  const pugi::xml_attribute aPane = oPane.attribute("DockingHolder");
                  const pugi::xml_attribute aClient = oClient.attribute("DockingHolder");
                  // Both attributes must exist, because two missing ones would read as equal empty
                  // texts and pass for a shared container.
                  return aPane && aClient && std::string_view(aPane.value()) == aClient.value();
                });
}

// bHidden is set to true but never back to false, so the caller must clear it before the call.
bool CEClosed(const outlook::ExplorerPtr& olExplorer, std::int32_t DockPosition, bool bForceClose, bool& bHidden) {
  std::string lHolder;
  return PassOn(
      {"mDockData.CEClosed(olExplorer,DockPosition,bForceClose,bHidden)",
       [&] {
         return Values{Variant::Object("Explorer", olExplorer != nullptr), DockPosition, bForceClose, bHidden};
       },
       "lHolder", [&] { return Values{lHolder}; }},
      [&] {
        // Stays true when the pane, its LastHolder, the holder element or its Panes count is
        // missing.
        bool bClosed = true;
        const pugi::xml_node oDock = mLayouts::GetLayoutDockElement(olExplorer, DockPosition);
        if (!oDock) return true;
        const pugi::xml_node oPane = PaneTitled(oDock, "Categories");
        if (oPane && oPane.attribute("LastHolder")) {
          lHolder = oPane.attribute("LastHolder").value();
          pugi::xml_node oHolder = NumberedElement(oDock, lHolder);
          if (oHolder && oHolder.attribute("Panes")) {
            const std::int32_t lPanes = vb::CLng(Variant(std::string(oHolder.attribute("Panes").value())));
            if (bForceClose) {
              // Changes the layouts document in place. bClosed stays true here, though the search
              // for hidden holders below can still turn it to false.
              oHolder.attribute("Panes").set_value("0");
            } else if (SingleDockingHolder(oDock, DockPosition)) {
              // In a shared container one pane is the client's own: a count of 1 means the editor
              // is gone, 2 that both are there. In a holder of its own, a count of 1 already means
              // open.
              bClosed = lPanes <= 1;
            } else {
              bClosed = lPanes <= 0;
            }
          }
        }
        // A pane that is merely hidden is not closed: a Type "5" holder whose count is not "0"
        // reverses the answer and reports it through bHidden.
        if (bClosed) {
          for (pugi::xml_node oChild : oDock.children()) {
            if (std::string_view(oChild.attribute("Type").value()) != "5") continue;
            const pugi::xml_attribute aPanes = oChild.attribute("Panes");
            if (aPanes && std::string_view(aPanes.value()) != "0") {
              bClosed = false;
              bHidden = true;
              break;
            }
          }
        }
        return bClosed;
      });
}

bool PendingToDoBar(platform::HWND hWndExplorer, const outlook::ExplorerPtr& olExplorer) {
  return PassOn({"mDockData.PendingToDoBar(hWndExplorer,olExplorer)",
                 [&] {
                   return Values{vb::Hex(static_cast<std::int32_t>(hWndExplorer)),
                                 Variant::Object("Explorer", olExplorer != nullptr)};
                 }},
                [&] {
                  if (G().glOutlookVersion < 12) return false;
                  // Starts as all zeros, so a missing window or container counts as having no size
                  // and the stored layouts decide.
                  platform::RECT rect{};
                  const platform::HWND hWndToDoBar =
                      hWndExplorer ? Win().GetDlgItem(hWndExplorer, kToDoBarContainer) : 0;
                  if (hWndToDoBar) Win().GetWindowRect(hWndToDoBar, rect);
                  // Width and height must both differ from zero: a bar with left and right both at
                  // 900 still counts as having no size.
                  if (rect.right != rect.left && rect.bottom != rect.top) return false;
                  bool bHidden = false;
                  // The first position that does not fit ends the questions. bForceClose is false
                  // in all three, so asking leaves the stored layout unchanged.
                  if (!CEClosed(olExplorer, 0, false, bHidden)) return false;
                  bHidden = false;
                  if (!CEClosed(olExplorer, 1, false, bHidden)) return false;
                  bHidden = false;
                  return !CEClosed(olExplorer, 2, false, bHidden);
                });
}

}  // namespace qy::mDockData
