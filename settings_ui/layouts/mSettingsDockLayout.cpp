// A docking host's arrangement kept as an element Dock: taken out of the host
// through the docking library's property exchange and layout object, stored
// under a parent element, and given back to a host.
#include <string>
#include <vector>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/XmlBuild.h"
#include "platform/codejock/DockingPane.h"
#include "platform/codejock/Themes.h"
#include "settings_ui/layouts/mSettingsLayouts.h"

namespace qy::mSettings {
namespace {

constexpr const char* kDockSection = "Dock";

void SetAttribute(pugi::xml_node oElement, const char* sName, const std::string& sValue) {
  if (pugi::xml_attribute a = oElement.attribute(sName)) {
    a.set_value(sValue.c_str());
  } else {
    oElement.append_attribute(sName) = sValue.c_str();
  }
}

}  // namespace

void ExchangeStateDock(codejock::DockingPane& xDock, codejock::PropExchange& pxSection) {
  PassOn({"mSettings.ExchangeStateDock(xDock,pxSection)"}, [&] {
    const codejock::DockingPaneLayoutPtr layout = xDock.CreateLayout();
    if (!pxSection.IsLoading()) xDock.GetLayoutInfo(*layout);
    layout->DoPropExchange(pxSection);
    if (pxSection.IsLoading()) xDock.SetLayout(*layout);
  });
}

void SaveDockLayout(codejock::DockingPane& xDock, pugi::xml_node oDocksElement, std::int32_t& DockPosition) {
  PassOn({"mSettings.SaveDockLayout(xDock,oDocksElement,DockPosition)",
          [&] {
            return Values{Variant::Object("DockingPane", true),
                          Variant::Object("IXMLDOMElement", static_cast<bool>(oDocksElement)), DockPosition};
          }},
         [&] {
           if (DockPosition == -1) DockPosition = xDock.Index();
           if (!oDocksElement) HuntERR31::RaiseObjectNotSet();
           const std::string sPosition = std::to_string(DockPosition);
           const std::string sMessage =
               "The xml formatting was not correct when attempting to save the dock layout settings";
           // The new state is built whole before the stored one goes.
           const codejock::PropExchangePtr px = xDock.GetGlobalSettings().CreatePropExchange();
           px->CreateAsXML(false, kDockSection);
           HuntERR31::Check(px->IsUsable(), ERR_GENERAL, sMessage);
           ExchangeStateDock(xDock, *px);
           HuntERR31::Check(px->IsUsable(), ERR_GENERAL, sMessage);
           pugi::xml_document oState;
           const std::string sXML = px->Xml();
           HuntERR31::Check(oState.load_string(sXML.c_str(), pugi::parse_default & ~pugi::parse_doctype) &&
                                oState.document_element(),
                            ERR_GENERAL, sMessage);
           pugi::xml_node oRoot = oState.document_element();
           oRoot.remove_attribute("CompactMode");
           SetAttribute(oRoot, "Position", sPosition);
           oRoot.append_attribute("CompactMode") = "1";
           // Every earlier state of the position goes (compared in code);
           // one stored alone and last that is alike the new one stays, as
           // the replacement would give the same document.
           std::vector<pugi::xml_node> oOld;
           for (pugi::xml_node oChild : oDocksElement.children("Dock"))
             if (sPosition == oChild.attribute("Position").value()) oOld.push_back(oChild);
           if (oOld.size() == 1 && oOld.front() == oDocksElement.last_child() && xml::SameTree(oOld.front(), oRoot))
             return;
           for (pugi::xml_node oChild : oOld) oDocksElement.remove_child(oChild);
           oDocksElement.append_copy(oRoot);
         });
}

void LoadDockLayout(codejock::DockingPane& xDock, const std::string& sXML) {
  PassOn({"mSettings.LoadDockLayout(xDock,sXML)",
          [&] {
            return Values{Variant::Object("DockingPane", true), sXML};
          }},
         [&] {
           if (sXML.empty()) return;
           const codejock::PropExchangePtr px = xDock.GetGlobalSettings().CreatePropExchange();
           px->CreateAsXML(true, kDockSection);
           px->Xml(sXML);
           HuntERR31::Check(px->IsUsable() && px->Root(), ERR_GENERAL,
                            "The xml formatting was not correct when attempting to read the dock settings");
           ExchangeStateDock(xDock, *px);
         });
}

}  // namespace qy::mSettings
