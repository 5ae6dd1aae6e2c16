#include "editor/mDockData.h"

#include <cmath>
#include <optional>
#include <string>

#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Vb.h"
#include "platform/codejock/DockingPane.h"
#include "platform/win/Windows.h"
#include "settings_ui/layouts/mLayouts.h"
#include "settings_ui/layouts/mSettingsDock.h"

namespace qy::mDockData {
namespace {

using HuntERR31::Trace;

// The To-Do Bar's container inside an Outlook main window.
constexpr int kToDoBarContainer = 104;

// The floating frame remembered last (its four rectangle values), shared
// by every main window of the process.
struct FloatingFrame {
  std::string left, top, right, bottom;
};
struct DockFrameState {
  std::optional<FloatingFrame> frame;
};
std::optional<FloatingFrame>& RememberedFrame() {
  return P().State<DockFrameState>().frame;
}

// The first element of a Dock element of the type whose attribute holds the
// number (compared in code).
pugi::xml_node ElementOfType(const pugi::xml_node& oDock, std::string_view sType, const char* sAttribute,
                             std::string_view sNumber) {
  if (!IsHolderNumber(sNumber)) return {};
  for (pugi::xml_node oChild : oDock.children())
    if (std::string_view(oChild.attribute("Type").value()) == sType && sNumber == oChild.attribute(sAttribute).value())
      return oChild;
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

bool IsHolderNumber(std::string_view sHolder) {
  if (sHolder.empty()) return false;
  for (const char c : sHolder)
    if (c < '0' || c > '9') return false;
  return true;
}

pugi::xml_node NumberedElement(const pugi::xml_node& oDock, std::string_view sNumber) {
  if (!IsHolderNumber(sNumber)) return {};
  const std::string sName = "Pane-" + std::string(sNumber);
  for (pugi::xml_node oChild : oDock.children())
    if (sName == oChild.name()) return oChild;
  return {};
}

std::string ElementNumber(const pugi::xml_node& oElement) {
  const std::string_view sName = oElement.name();
  if (sName.rfind("Pane-", 0) != 0 || !IsHolderNumber(sName.substr(5))) return {};
  return std::string(sName.substr(5));
}

pugi::xml_node PaneTitled(const pugi::xml_node& oDock, std::string_view sTitle) {
  if (sTitle.empty()) return {};
  for (pugi::xml_node oChild : oDock.children())
    if (std::string_view(oChild.attribute("Type").value()) == "0" && sTitle == oChild.attribute("Title").value())
      return oChild;
  return {};
}

pugi::xml_node FloatingFrameOf(const pugi::xml_node& oDock, const pugi::xml_node& oPane, std::string& sHolder) {
  const pugi::xml_attribute aFloating = oPane.attribute("FloatingHolder");
  if (!oDock || !aFloating) return {};
  sHolder = aFloating.value();
  const pugi::xml_node oSplitter = ElementOfType(oDock, "2", "Pane-1", sHolder);
  if (!oSplitter) return {};
  sHolder = ElementNumber(oSplitter);
  return ElementOfType(oDock, "3", "TopContaner", sHolder);
}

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
                  return aPane && aClient && std::string_view(aPane.value()) == aClient.value();
                });
}

bool CEClosed(const outlook::ExplorerPtr& olExplorer, std::int32_t DockPosition, bool bForceClose, bool& bHidden) {
  std::string lHolder;
  return PassOn(
      {"mDockData.CEClosed(olExplorer,DockPosition,bForceClose,bHidden)",
       [&] {
         return Values{Variant::Object("Explorer", olExplorer != nullptr), DockPosition, bForceClose, bHidden};
       },
       "lHolder", [&] { return Values{lHolder}; }},
      [&] {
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
              oHolder.attribute("Panes").set_value("0");
            } else if (SingleDockingHolder(oDock, DockPosition)) {
              bClosed = lPanes <= 1;
            } else {
              bClosed = lPanes <= 0;
            }
          }
        }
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

pugi::xml_node GetNewHolderElement(const pugi::xml_node& oLayoutElement, const pugi::xml_node& oHolderElement,
                                   const std::string& sAttribute, std::string& sHolder) {
  return PassOn({"mDockData.GetNewHolderElement(oLayoutElement,oHolderElement,sAttribute,sHolder)",
                 [&] {
                   return Values{Variant::Object("IXMLDOMElement", static_cast<bool>(oLayoutElement)),
                                 Variant::Object("IXMLDOMElement", static_cast<bool>(oHolderElement)), sAttribute,
                                 sHolder};
                 }},
                [&]() -> pugi::xml_node {
                  if (!oLayoutElement || !oHolderElement) return {};
                  const pugi::xml_attribute aHolder = oHolderElement.attribute(sAttribute.c_str());
                  if (!aHolder) return {};
                  sHolder = aHolder.value();
                  return NumberedElement(oLayoutElement, sHolder);
                });
}

bool SingleDockingHolder(codejock::DockingPane& xDock, const outlook::ExplorerPtr& olExplorer,
                         std::int32_t& DockPosition, pugi::xml_node& oDockElement) {
  return PassOn({"mDockData.SingleDockingHolder(xDock,olExplorer,DockPosition,oDockElement)",
                 [&] {
                   return Values{Variant::Object("DockingPane", true),
                                 Variant::Object("Explorer", olExplorer != nullptr), DockPosition,
                                 Variant::Object("IXMLDOMElement", static_cast<bool>(oDockElement))};
                 }},
                [&] {
                  if (!oDockElement) {
                    DockPosition = xDock.Index();
                    std::int32_t lOwn = -1;
                    mSettings::SaveCEDockLayout(xDock, olExplorer, DockPosition, lOwn);
                    oDockElement = mLayouts::GetLayoutDockElement(olExplorer, DockPosition);
                  }
                  return SingleDockingHolder(oDockElement, DockPosition);
                });
}

namespace {

// Copies the holder's size into the element when the two differ by more
// than 2; answers whether it did.
bool TakeHolderSize(pugi::xml_node& oElement, const pugi::xml_node& oHolder, const char* sAttribute) {
  const pugi::xml_attribute aHolder = oHolder.attribute(sAttribute);
  if (!aHolder) return false;
  const double dElement = vb::CDbl(oElement.attribute(sAttribute).value());
  const double dHolder = vb::CDbl(aHolder.value());
  if (std::abs(dElement - dHolder) <= 2) return false;
  if (pugi::xml_attribute a = oElement.attribute(sAttribute)) {
    a.set_value(aHolder.value());
  } else {
    oElement.append_attribute(sAttribute) = aHolder.value();
  }
  return true;
}

}  // namespace

bool ResizeDockingHolder(codejock::DockingPane& xDock, const outlook::ExplorerPtr& olExplorer,
                         bool& bSingleDockingHolder) {
  std::int32_t DockPosition = 0;
  std::string lHolder;
  std::string sClientTitle;
  return PassOn({"mDockData.ResizeDockingHolder(xDock,olExplorer,bSingleDockingHolder)",
                 [&] {
                   return Values{Variant::Object("DockingPane", true),
                                 Variant::Object("Explorer", olExplorer != nullptr), bSingleDockingHolder};
                 },
                 "DockPosition,lHolder,sClientTitle",
                 [&] {
                   return Values{DockPosition, lHolder, sClientTitle};
                 }},
                [&] {
                  Trace("mDockData.ResizeDockingHolder");
                  bool bChanged = false;
                  DockPosition = xDock.Index();
                  std::int32_t lOwn = -1;
                  mSettings::SaveCEDockLayout(xDock, olExplorer, DockPosition, lOwn);
                  const pugi::xml_node oDock = mLayouts::GetLayoutDockElement(olExplorer, DockPosition);
                  if (!oDock) return false;
                  bSingleDockingHolder = SingleDockingHolder(oDock, DockPosition);
                  if (bSingleDockingHolder) return false;
                  // The outermost container takes its size from the host again.
                  std::string sTop;
                  if (pugi::xml_node oTop = GetNewHolderElement(oDock, oDock.child("Summary"), "TopContainer", sTop)) {
                    oTop.remove_attribute("DockingCX");
                    oTop.remove_attribute("DockingCY");
                  }
                  if (pugi::xml_node oPane = PaneTitled(oDock, "Categories")) {
                    if (const pugi::xml_node oHolder = GetNewHolderElement(oDock, oPane, "DockingHolder", lHolder)) {
                      bChanged = TakeHolderSize(oPane, oHolder, "DockingCX") || bChanged;
                      bChanged = TakeHolderSize(oPane, oHolder, "DockingCY") || bChanged;
                    }
                  }
                  sClientTitle = ClientTitle(DockPosition);
                  if (pugi::xml_node oClient = PaneTitled(oDock, sClientTitle)) {
                    if (const pugi::xml_node oHolder = GetNewHolderElement(oDock, oClient, "DockingHolder", lHolder)) {
                      bChanged = TakeHolderSize(oClient, oHolder, "DockingCX") || bChanged;
                      bChanged = TakeHolderSize(oClient, oHolder, "DockingCY") || bChanged;
                      if (bChanged) {
                        // The splitters and other containers follow the client's holder.
                        for (const char* sSize : {"DockingCX", "DockingCY"}) {
                          const pugi::xml_attribute aSize = oHolder.attribute(sSize);
                          if (!aSize) continue;
                          for (pugi::xml_node oChild : oDock.children()) {
                            const std::string_view sType = oChild.attribute("Type").value();
                            if (sType == "0" || sType == "1" || !oChild.attribute(sSize)) continue;
                            oChild.attribute(sSize).set_value(aSize.value());
                          }
                        }
                      }
                    }
                  }
                  if (!bChanged) return false;
                  std::int32_t lLoad = -1;
                  mSettings::LoadCEDockLayout(xDock, olExplorer, lLoad);
                  return true;
                });
}

bool SwapFloatingWindowAttributes(codejock::DockingPane& xDock, const outlook::ExplorerPtr& olExplorer, bool bRestore,
                                  bool bSaveLayout, pugi::xml_node& oHolderElement, bool bFloatPane,
                                  std::int32_t DockPosition) {
  std::string sHolder;
  return PassOn(
      {"mDockData.SwapFloatingWindowAttributes(xDock,olExplorer,bRestore,bSaveLayout,oHolderElement,bFloatPane,"
       "DockPosition)",
       [&] {
         return Values{Variant::Object("DockingPane", true),
                       Variant::Object("Explorer", olExplorer != nullptr),
                       bRestore,
                       bSaveLayout,
                       Variant::Object("IXMLDOMElement", static_cast<bool>(oHolderElement)),
                       bFloatPane,
                       DockPosition};
       },
       "sHolder", [&] { return Values{sHolder}; }},
      [&] {
        std::optional<FloatingFrame>& remembered = RememberedFrame();
        if (bRestore && !remembered) return false;
        if (!bRestore) remembered.reset();
        if (DockPosition == -1) DockPosition = xDock.Index();
        if (!oHolderElement) {
          if (bSaveLayout) {
            std::int32_t lPosition = DockPosition;
            mSettings::SaveCEDockLayout(xDock, olExplorer, DockPosition, lPosition);
          }
          const pugi::xml_node oDock = mLayouts::GetLayoutDockElement(olExplorer, DockPosition);
          const pugi::xml_node oPane = oDock ? PaneTitled(oDock, "Categories") : pugi::xml_node();
          if (oPane) oHolderElement = FloatingFrameOf(oDock, oPane, sHolder);
        }
        if (!oHolderElement) return false;
        if (bFloatPane) {
          const FloatingFrame& f = *remembered;
          if (const codejock::PanePtr pane = xDock.FindPane(1))
            xDock.FloatPane(pane, {vb::CLng(std::string_view(f.left)), vb::CLng(std::string_view(f.top)),
                                   vb::CLng(std::string_view(f.right)), vb::CLng(std::string_view(f.bottom))});
        } else if (bRestore) {
          const FloatingFrame& f = *remembered;
          auto set = [&](const char* sName, const std::string& sValue) {
            if (pugi::xml_attribute a = oHolderElement.attribute(sName)) {
              a.set_value(sValue.c_str());
            } else {
              oHolderElement.append_attribute(sName) = sValue.c_str();
            }
          };
          set("WindowRectTopPos", f.top);
          set("WindowRectBottomPos", f.bottom);
          set("WindowRectLeftPos", f.left);
          set("WindowRectRightPos", f.right);
          if (bSaveLayout) {
            std::int32_t lLoad = -1;
            mSettings::LoadCEDockLayout(xDock, olExplorer, lLoad);
          }
        } else {
          remembered = FloatingFrame{oHolderElement.attribute("WindowRectLeftPos").value(),
                                     oHolderElement.attribute("WindowRectTopPos").value(),
                                     oHolderElement.attribute("WindowRectRightPos").value(),
                                     oHolderElement.attribute("WindowRectBottomPos").value()};
        }
        return true;
      });
}

bool PendingToDoBar(platform::HWND hWndExplorer, const outlook::ExplorerPtr& olExplorer) {
  platform::HWND hWndContainer = 0;
  // This procedure records its window handles as decimal numbers.
  return PassOn(
      {"mDockData.PendingToDoBar(hWndExplorer,olExplorer)",
       [&] {
         return Values{static_cast<std::int32_t>(hWndExplorer), Variant::Object("Explorer", olExplorer != nullptr)};
       },
       "hWndContainer", [&] { return Values{static_cast<std::int32_t>(hWndContainer)}; }},
      [&] {
        Trace("mDockData.PendingToDoBar");
        if (G().glOutlookVersion < 12) return false;
        platform::RECT rect{};
        hWndContainer = hWndExplorer ? Win().GetDlgItem(hWndExplorer, kToDoBarContainer) : 0;
        if (hWndContainer) Win().GetWindowRect(hWndContainer, rect);
        if (rect.right != rect.left && rect.bottom != rect.top) return false;
        bool bHidden = false;
        if (!CEClosed(olExplorer, 0, false, bHidden)) return false;
        bHidden = false;
        if (!CEClosed(olExplorer, 1, false, bHidden)) return false;
        bHidden = false;
        return !CEClosed(olExplorer, 2, false, bHidden);
      });
}

}  // namespace qy::mDockData
