#include "editor/mSettingsDock.h"

#include <sstream>
#include <string>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "editor/EditorHooks.h"
#include "platform/codejock/DockingPane.h"

namespace qy::mSettings {

void SaveCEDockLayout(codejock::DockingPane& xDock, const outlook::ExplorerPtr& olExplorer,
                      std::int32_t LastDockPosition, std::int32_t& DockPosition) {
  PassOn({"mSettings.SaveCEDockLayout(xDock,olExplorer,LastDockPosition,DockPosition)",
          [&] {
            return Values{Variant::Object("DockingPane", true), Variant::Object("Explorer", olExplorer != nullptr),
                          LastDockPosition, DockPosition};
          }},
         [&] {
           if (DockPosition == -1) DockPosition = xDock.Index();
           HuntERR31::Trace("mSettings.SaveCEDockLayout Position:" + std::to_string(DockPosition));
           bool bTaskPane = false;
           pugi::xml_node oDocks = hooks::editor::GetLayoutDocksElement(olExplorer, true, bTaskPane);
           if (!oDocks) return;
           const std::string sPosition = std::to_string(DockPosition);
           if (pugi::xml_attribute a = oDocks.attribute("LastDockPosition")) {
             a.set_value(std::to_string(LastDockPosition).c_str());
           } else {
             oDocks.append_attribute("LastDockPosition") = std::to_string(LastDockPosition).c_str();
           }
           for (pugi::xml_node oOld = oDocks.child("Dock"); oOld;) {
             const pugi::xml_node oNext = oOld.next_sibling("Dock");
             if (sPosition == oOld.attribute("Position").value()) oDocks.remove_child(oOld);
             oOld = oNext;
           }
           const std::optional<std::string> sXML = xDock.SaveState();
           pugi::xml_document oState;
           if (!sXML || !oState.load_string(sXML->c_str()) || !oState.document_element())
             Raise(ERR_GENERAL, "The xml formatting was not correct when attempting to save the dock layout settings");
           pugi::xml_node oRoot = oState.document_element();
           oRoot.remove_attribute("CompactMode");
           oRoot.remove_attribute("Position");
           oRoot.append_attribute("Position") = sPosition.c_str();
           oRoot.append_attribute("CompactMode") = "1";
           oDocks.append_copy(oRoot);
         });
}

void LoadCEDockLayout(codejock::DockingPane& xDock, const outlook::ExplorerPtr& olExplorer,
                      std::int32_t& DockPosition) {
  std::string sXMLString;
  PassOn({"mSettings.LoadCEDockLayout(xDock,olExplorer,DockPosition)",
          [&] {
            return Values{Variant::Object("DockingPane", true), Variant::Object("Explorer", olExplorer != nullptr),
                          DockPosition};
          },
          "sXMLString", [&] { return Values{sXMLString}; }},
         [&] {
           if (DockPosition == -1) DockPosition = xDock.Index();
           HuntERR31::Trace("mSettings.LoadCEDockLayout Position:" + std::to_string(DockPosition));
           const pugi::xml_node oDock = hooks::editor::GetLayoutDockElement(olExplorer, DockPosition);
           if (!oDock) return;
           std::ostringstream out;
           oDock.print(out, "", pugi::format_raw);
           sXMLString = out.str();
           if (sXMLString.empty()) return;
           if (!xDock.LoadState(sXMLString))
             Raise(ERR_GENERAL, "The xml formatting was not correct when attempting to read the dock settings");
         });
}

}  // namespace qy::mSettings
