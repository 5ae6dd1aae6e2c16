/*
 * Carries a docking host's arrangement to and from the Dock elements of the window's Category
 * Editor scope. Both directions first settle the dock position, then ask mLayouts for the element
 * and leave the conversion to SaveDockLayout or LoadDockLayout. Saving creates missing scope
 * elements, while loading only looks for them.
 */
#include "settings_ui/layouts/mSettingsDock.h"

#include <string>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/XmlBuild.h"
#include "platform/codejock/DockingPane.h"
#include "settings_ui/layouts/mLayouts.h"
#include "settings_ui/layouts/mSettingsLayouts.h"

namespace qy::mSettings {

void SaveCEDockLayout(codejock::DockingPane& xDock, const outlook::ExplorerPtr& olExplorer,
                      std::int32_t LastDockPosition, std::int32_t& DockPosition) {
  PassOn({"mSettings.SaveCEDockLayout(xDock,olExplorer,LastDockPosition,DockPosition)",
          [&] {
            return Values{Variant::Object("DockingPane", true), Variant::Object("Explorer", olExplorer != nullptr),
                          LastDockPosition, DockPosition};
          }},
         [&] {
           // Settled first, so that the trace, the stored Position and the caller's variable
           // agree: with a host index of 2, -1 becomes 2 in all three.
           if (DockPosition == -1) DockPosition = xDock.Index();
           HuntERR31::Trace("mSettings.SaveCEDockLayout Position:" + std::to_string(DockPosition));
           bool bTaskPane = false;
           pugi::xml_node oDocks = mLayouts::GetLayoutDocksElement(olExplorer, true, bTaskPane);
           if (!oDocks) return;
           // An existing attribute is changed in place, since appending would add a second one of
           // the same name. It is written before the state, so it is kept even when SaveDockLayout
           // finds the stored Dock unchanged.
           if (pugi::xml_attribute a = oDocks.attribute("LastDockPosition")) {
             a.set_value(std::to_string(LastDockPosition).c_str());
           } else {
             oDocks.append_attribute("LastDockPosition") = std::to_string(LastDockPosition).c_str();
           }
           mSettings::SaveDockLayout(xDock, oDocks, DockPosition);
         });
}

void LoadCEDockLayout(codejock::DockingPane& xDock, const outlook::ExplorerPtr& olExplorer,
                      std::int32_t& DockPosition) {
  // Lives outside the body so that a failure record can show the text being loaded; it is still
  // empty if the look-up itself fails.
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
           const pugi::xml_node oDock = mLayouts::GetLayoutDockElement(olExplorer, DockPosition);
           if (!oDock) return;
           // LoadDockLayout takes XML text rather than a node, and returns without touching the
           // host when that text is empty.
           sXMLString = xml::ElementText(oDock);
           mSettings::LoadDockLayout(xDock, sXMLString);
         });
}

}  // namespace qy::mSettings
