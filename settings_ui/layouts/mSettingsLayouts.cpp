// The saved state of the add-in's command bars and grids, kept in the
// window sections of the settings document.
#include "settings_ui/layouts/mSettingsLayouts.h"

#include <optional>
#include <string>
#include <vector>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/XmlBuild.h"
#include "platform/codejock/CommandBars.h"
#include "platform/codejock/DockingPane.h"
#include "platform/codejock/ReportControl.h"
#include "platform/codejock/Themes.h"

namespace qy::mSettings {

namespace {

// Names the exchange's root element on save and load as well as the stored element looked up, so
// changing it would leave layouts already saved under the old name unfound.
constexpr const char* kCommandBars = "CommandBars";

// The first Section of the root whose Name is the section name; names are
// compared in code, never put into a query.
pugi::xml_node FindSectionElement(const std::string& sSectionName) {
  // No document in memory gives the same empty node as a missing section, so callers test the
  // result just once. pugixml allows child and attribute lookups on an empty node; they yield
  // empty handles.
  const XmlDocPtr& doc = G().goSettingsDoc;
  if (!doc) return {};
  for (pugi::xml_node section : doc->document_element().children("Section")) {
    const pugi::xml_attribute name = section.attribute("Name");
    // The test on name matters because a missing attribute reads as an empty text: without it, an
    // empty section name would match a Section that has no Name.
    if (name && sSectionName == name.value()) return section;
  }
  return {};
}

std::string LayoutSectionMissing(const std::string& sSectionName) {
  return "The " + sSectionName + " section could not be found in the following file...\r\n" +
         G().gsSettingsFileName.string() + ".";
}

// The document element of an exchange's text, parsed afresh; fails with
// the message when the text is no XML.
pugi::xml_node ParsedState(pugi::xml_document& doc, const codejock::PropExchange& px, const std::string& sMessage) {
  // The returned node is a handle into doc, which belongs to the caller and must outlive each use
  // of the node. The text itself may go, since load_string parses a copy of it.
  const std::string sXml = px.Xml();
  const pugi::xml_parse_result result = doc.load_string(sXml.c_str(), pugi::parse_default & ~pugi::parse_doctype);
  HuntERR31::Check(result && doc.document_element(), ERR_GENERAL, sMessage);
  return doc.document_element();
}

// Replaces every child of the parent named like the state's element with
// the state. The state is taken before anything is removed, so a failing
// exchange leaves the stored element as it was. A state stored alone and
// last that is alike the new one stays: the replacement would give the same
// document (a switch saves the same layout again and again).
void ReplaceStored(pugi::xml_node parent, pugi::xml_node state) {
  // child gives the first element of that name, so when it is also the parent's last child there
  // is no second one. With the children CommandBars, Dock the stored CommandBars is not last: even
  // an equal state is then removed and appended behind Dock.
  if (const pugi::xml_node stored = parent.child(state.name());
      stored && stored == parent.last_child() && xml::SameTree(stored, state))
    return;
  // Collected first and removed afterwards, because removing a child during the walk would
  // invalidate the iterator standing on it.
  std::vector<pugi::xml_node> old;
  for (pugi::xml_node child : parent.children(state.name())) old.push_back(child);
  for (pugi::xml_node child : old) parent.remove_child(child);
  // append_copy makes a deep copy in the parent's own document, so the temporary document that
  // holds the state may be destroyed afterwards.
  parent.append_copy(state);
}

}  // namespace

std::string ReportLayoutName(const codejock::ReportControl& xReport, std::int32_t lLayoutType) {
  if (lLayoutType == 0) return "Report";
  if (lLayoutType == 1) return "Explorer";
  // The Tag is taken as it stands. One that cannot serve as an element name makes SaveReportLayout
  // fail, and an empty one makes GetXMLLayoutString find nothing.
  return xReport.Tag();
}

void ExchangeStateCommandBar(codejock::CommandBars& xCommandBars, codejock::PropExchange& pxSection) {
  PassOn({"mSettings.ExchangeStateCommandBar(xCommandBars,pxSection)"}, [&] {
    // Both directions pass through here, so a save and a later load use the same set of flags. A
    // flag changed for one direction alone would let the written state and the reading of it drift
    // apart.
    codejock::CommandBars::StateOptionSet& options = xCommandBars.StateOptions();
    options.SerializeControls = true;
    options.SerializeImages = true;
    options.SerializeOptions = true;
    options.SerializeLayout = true;
    options.SerializeDesignerControls = false;
    xCommandBars.DoPropExchange(pxSection, options);
  });
}

void ExchangeStateReport(codejock::ReportControl& xReport, codejock::PropExchange& pxSection) {
  PassOn({"mSettings.ExchangeStateReport(xReport,pxSection)"}, [&] { xReport.DoPropExchange(pxSection); });
}

std::string GetXMLLayoutString(const std::string& sSectionName, bool bReports, const std::string& sLayoutName) {
  return PassOn({"mSettings.GetXMLLayoutString(sSectionPath,sLayoutName)",
                 [&] {
                   // The joined path, such as "Main/Reports", serves the error record only; the
                   // lookup below goes down the two levels one after the other.
                   return Values{sSectionName + (bReports ? "/Reports" : ""), sLayoutName};
                 }},
                [&]() -> std::string {
                  // Must come before FindSectionElement, which only looks at the document already
                  // held in memory and does not load it.
                  LoadSettingsDoc();
                  pugi::xml_node parent = FindSectionElement(sSectionName);
                  if (parent && bReports) parent = parent.child("Reports");
                  // Missing section, missing Reports, empty name and missing element all end in an
                  // empty text, which the load functions take as "nothing stored" and not as a
                  // failure.
                  if (!parent || sLayoutName.empty()) return {};
                  const pugi::xml_node stored = parent.child(sLayoutName.c_str());
                  return stored ? xml::ElementText(stored) : std::string{};
                });
}

void SaveCommandBarLayout(codejock::CommandBars& xCommandBars, const std::string& sSectionName) {
  PassOn({"mSettings.SaveCommandBarLayout(xCommandBars,sSectionName)", [&] { return Values{sSectionName}; }}, [&] {
    LoadSettingsDoc();
    pugi::xml_node section = FindSectionElement(sSectionName);
    // Checked before the control is asked for its state, so a missing section costs no exchange.
    // The section is not created here.
    HuntERR31::Check(static_cast<bool>(section), ERR_GENERAL, LayoutSectionMissing(sSectionName));
    const std::string sMessage = "The xml formatting was not correct when attempting to save the commandbar settings";
    const codejock::PropExchangePtr px = xCommandBars.GetGlobalSettings().CreatePropExchange();
    // The first argument sets the direction: false here to write the state out, true in
    // LoadCommandBarLayout to read it in.
    px->CreateAsXML(false, kCommandBars);
    HuntERR31::Check(px->IsUsable(), ERR_GENERAL, sMessage);
    ExchangeStateCommandBar(xCommandBars, *px);
    // Checked a second time because the exchange itself may have left px unusable; its text is
    // parsed only after that.
    HuntERR31::Check(px->IsUsable(), ERR_GENERAL, sMessage);
    // Declared here and not inside ParsedState because the element passed to ReplaceStored lives
    // in this document. ReplaceStored is the last step, so a failure in an earlier one leaves the
    // stored layout untouched.
    pugi::xml_document state;
    ReplaceStored(section, ParsedState(state, *px, sMessage));
  });
}

void LoadCommandBarLayout(codejock::CommandBars& xCommandBars, const std::string& sSectionName) {
  PassOn({"mSettings.LoadCommandBarLayout(xCommandBars,sSectionName)", [&] { return Values{sSectionName}; },
          "sSectionPath", [&] { return Values{sSectionName}; }},
         [&] {
           const codejock::PropExchangePtr px = xCommandBars.GetGlobalSettings().CreatePropExchange();
           px->CreateAsXML(true, kCommandBars);
           // GetXMLLayoutString loads the settings document itself, which is why the load
           // functions do not call LoadSettingsDoc.
           px->Xml(GetXMLLayoutString(sSectionName, false, kCommandBars));
           // Nothing stored is the normal case for a window not saved yet: the control keeps its
           // present state and no error is raised.
           if (px->Xml().empty()) return;
           HuntERR31::Check(px->IsUsable() && px->Root(), ERR_GENERAL,
                            "The xml formatting was not correct when attempting to read the commandbar settings");
           // Reached only after the text has proved readable, since from here on the control
           // itself is changed.
           ExchangeStateCommandBar(xCommandBars, *px);
         });
}

void SaveReportLayout(codejock::ReportControl& xReport, const std::string& sSectionName, std::int32_t lLayoutType) {
  // Lives outside the action so that the error record can read it by reference; it is still empty
  // when the failure comes before the name is known.
  std::string sLayoutName;
  PassOn({"mSettings.SaveReportLayout(xReport,sSectionName,lLayoutType)",
          [&] {
            return Values{sSectionName, lLayoutType};
          },
          "sLayoutName", [&] { return Values{sLayoutName}; }},
         [&] {
           LoadSettingsDoc();
           pugi::xml_node section = FindSectionElement(sSectionName);
           // A section without Reports fails just like a missing section, with a message that
           // names the section.
           pugi::xml_node reports = section ? section.child("Reports") : pugi::xml_node();
           HuntERR31::Check(static_cast<bool>(reports), ERR_GENERAL, LayoutSectionMissing(sSectionName));
           sLayoutName = ReportLayoutName(xReport, lLayoutType);
           const std::string sMessage =
               "The xml formatting was not correct when attempting to save the report settings";
           const codejock::PropExchangePtr px = xReport.GetGlobalSettings().CreatePropExchange();
           px->CreateAsXML(false, sLayoutName);
           HuntERR31::Check(px->IsUsable(), ERR_GENERAL, sMessage);
           ExchangeStateReport(xReport, *px);
           HuntERR31::Check(px->IsUsable(), ERR_GENERAL, sMessage);
           pugi::xml_document state;
           const pugi::xml_node element = ParsedState(state, *px, sMessage);
           // A layout name that is no element name cannot be stored under it.
           HuntERR31::Check(sLayoutName == element.name(), ERR_GENERAL, sMessage);
           ReplaceStored(reports, element);
         });
}

void LoadReportLayout(codejock::ReportControl& xReport, const std::string& sSectionName, std::int32_t lLayoutType) {
  std::string sLayoutName;
  PassOn({"mSettings.LoadReportLayout(xReport,sSectionName,lLayoutType)",
          [&] {
            return Values{sSectionName, lLayoutType};
          },
          "sSectionPath,sLayoutName",
          [&] {
            return Values{sSectionName + "/Reports", sLayoutName};
          }},
         [&] {
           // Worked out from the same type and Tag as on saving; if a grid's Tag changes between
           // the two, the layout saved under the old Tag is not found.
           sLayoutName = ReportLayoutName(xReport, lLayoutType);
           const codejock::PropExchangePtr px = xReport.GetGlobalSettings().CreatePropExchange();
           px->CreateAsXML(true, sLayoutName);
           px->Xml(GetXMLLayoutString(sSectionName, true, sLayoutName));
           if (px->Xml().empty()) return;
           HuntERR31::Check(px->IsUsable() && px->Root(), ERR_GENERAL,
                            "The xml formatting was not correct when attempting to read the report settings");
           ExchangeStateReport(xReport, *px);
         });
}

}  // namespace qy::mSettings

// --- The Menu Builder's docking layout ---------------------------------------------

namespace qy::mSettings {

void SaveMBDockLayout(codejock::DockingPane& xDock, const std::string& sSectionName) {
  // With -1, SaveDockLayout uses the host's index and hands it back through this variable, so a
  // later failure is recorded with the real position.
  std::int32_t DockPosition = -1;
  PassOn({"mSettings.SaveMBDockLayout(xDock,sSectionName)", [&] { return Values{sSectionName}; }, "DockPosition",
          [&] { return Values{DockPosition}; }},
         [&] {
           LoadSettingsDoc();
           pugi::xml_node section = FindSectionElement(sSectionName);
           HuntERR31::Check(static_cast<bool>(section), ERR_GENERAL,
                            "The " + sSectionName + " section could not be found.");
           SaveDockLayout(xDock, section, DockPosition);
         });
}

void LoadMBDocklayout(codejock::DockingPane& xDock, const std::string& sSectionName) {
  std::string sXMLString;
  PassOn({"mSettings.LoadMBDocklayout(xDock,sSectionName)", [&] { return Values{sSectionName}; }, "sXMLString",
          [&] { return Values{sXMLString}; }},
         [&] {
           LoadSettingsDoc();
           const pugi::xml_node section = FindSectionElement(sSectionName);
           // Unlike the save, a load without the section is no error and leaves the host as it is.
           if (!section) return;
           // The position is compared in code, never put into a query.
           const std::string sPosition = std::to_string(xDock.Index());
           for (pugi::xml_node child : section.children("Dock")) {
             // The comparison is between texts: index 2 matches "2" but not "02". A Dock without
             // Position reads as an empty text and cannot match, because to_string gives at least
             // one digit.
             if (sPosition != child.attribute("Position").value()) continue;
             sXMLString = xml::ElementText(child);
             break;
           }
           // When no Dock matched, the text is still empty and LoadDockLayout does nothing.
           LoadDockLayout(xDock, sXMLString);
         });
}

}  // namespace qy::mSettings
