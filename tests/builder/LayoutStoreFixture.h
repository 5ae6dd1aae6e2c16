// The settings area's keeping of the grids' state as the Menu Builder's own
// tests need it without the connected add-in (the store lives above builder/):
// each grid's state, taken through its own property exchange, stored as the
// child of its window section's Reports named by its layout name ("Report"
// for type 0, "Explorer" for 1, the grid's Tag otherwise), where the Menu
// Builder's column commands edit it, and given back at a load; a load of
// nothing stored leaves the grid as it is, a save without Reports keeps nothing.
#pragma once
#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "builder/BuilderHooks.h"
#include "core/Process.h"
#include "core/Views.h"
#include "core/XmlBuild.h"
#include "platform/codejock/ReportControl.h"
#include "platform/codejock/Themes.h"

namespace qy::test {

class LayoutStore : public hooks::builder::SettingsView {
public:
  void SaveReportLayout(codejock::ReportControl& x, const std::string& s, std::int32_t l) override {
    pugi::xml_node reports = Reports(s);
    if (!reports) return;
    const codejock::PropExchangePtr px = x.GetGlobalSettings().CreatePropExchange();
    px->CreateAsXML(false, Name(x, l));
    x.DoPropExchange(*px);
    pugi::xml_document state;
    if (!state.load_string(px->Xml().c_str())) return;
    while (pugi::xml_node old = reports.child(Name(x, l).c_str())) reports.remove_child(old);
    reports.append_copy(state.document_element());
  }
  void LoadReportLayout(codejock::ReportControl& x, const std::string& s, std::int32_t l) override {
    const pugi::xml_node stored = Reports(s).child(Name(x, l).c_str());
    if (!stored) return;
    const codejock::PropExchangePtr px = x.GetGlobalSettings().CreatePropExchange();
    px->CreateAsXML(true, Name(x, l));
    px->Xml(xml::ElementText(stored));
    x.DoPropExchange(*px);
  }

private:
  static std::string Name(const codejock::ReportControl& x, std::int32_t l) {
    return l == 0 ? "Report" : l == 1 ? "Explorer" : x.Tag();
  }
  static pugi::xml_node Reports(const std::string& sSection) {
    if (!G().goSettingsDoc) return {};
    for (pugi::xml_node section : G().goSettingsDoc->document_element().children("Section"))
      if (sSection == section.attribute("Name").value()) return section.child("Reports");
    return {};
  }
};

inline void RegisterLayoutStore() {
  views::Register<hooks::builder::SettingsView>(std::make_unique<LayoutStore>());
}

}  // namespace qy::test
