// mSettings: the settings document Settings.xml, the search-syntax
// localization file, the application paths fixed at start-up and the
// run-time registry branch.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "core/Process.h"
#include "core/Variant.h"

namespace qy::codejock {
class CommandBars;
class DockingPane;
class ReportControl;
class PropExchange;
}  // namespace qy::codejock

namespace qy::mSettings {

// --- Settings document -----------------------------------------------------
void LoadSettingsDoc();
void UpgradeSettingsDoc(pugi::xml_node oElement);
void CreateXMLSection(XmlDoc& oDoc, const std::string& sSectionName, const std::string& sSectionVersion,
                      const std::string& sPropertiesVersion, const std::string& sReportsVersion);
// The key's text, or vDefault (as passed) when the section or key is missing.
Variant GetXMLSetting(const std::string& sSectionName, const std::string& sProperty, const Variant& vDefault);
// Convenience readers over GetXMLSetting.
std::string GetXMLSettingText(const std::string& sSectionName, const std::string& sProperty,
                              const std::string& sDefault);
bool GetXMLSettingFlag(const std::string& sSectionName, const std::string& sProperty, bool bDefault);
void SaveXMLSetting(const std::string& sSectionName, const std::string& sProperty, const Variant& vValue);

// --- Window state of command bars and grids (mSettingsLayouts.cpp) ------------
// The states live in the settings document held in memory, inside the
// window's Section: the command bars' in CommandBars, a grid's in Reports
// under its layout name ("Report" for type 0, "Explorer" for 1, the grid's
// Tag otherwise). A save replaces the stored element as a whole; a missing
// section (for a grid: its Reports) fails with ERR_GENERAL. A load applies
// the stored element when there is one; a stored text the control cannot
// read fails with ERR_GENERAL and leaves the control as it was.
void SaveCommandBarLayout(codejock::CommandBars& xCommandBars, const std::string& sSectionName);
void LoadCommandBarLayout(codejock::CommandBars& xCommandBars, const std::string& sSectionName);
void SaveReportLayout(codejock::ReportControl& xReport, const std::string& sSectionName, std::int32_t lLayoutType);
void LoadReportLayout(codejock::ReportControl& xReport, const std::string& sSectionName, std::int32_t lLayoutType);
// The Menu Builder's docking layout: the section's element Dock whose
// Position is the host's index. A save replaces it (a missing section fails
// with ERR_GENERAL); a load applies it when there is one, and a stored text
// the host cannot read fails with ERR_GENERAL and leaves the host as it was.
void SaveMBDockLayout(codejock::DockingPane& xDock, const std::string& sSectionName);
void LoadMBDocklayout(codejock::DockingPane& xDock, const std::string& sSectionName);
// The layout name of a grid for the layout type.
std::string ReportLayoutName(const codejock::ReportControl& xReport, std::int32_t lLayoutType);
// The exchanges of a control's state in the direction the exchange was
// opened in.
void ExchangeStateCommandBar(codejock::CommandBars& xCommandBars, codejock::PropExchange& pxSection);
void ExchangeStateReport(codejock::ReportControl& xReport, codejock::PropExchange& pxSection);
// The XML text of the stored element sLayoutName of the section (of its
// Reports with bReports), the element itself included; empty when the
// section or the element is missing.
std::string GetXMLLayoutString(const std::string& sSectionName, bool bReports, const std::string& sLayoutName);
// A docking host's arrangement as an element Dock of a parent (a window
// section, or the Docks element of a layout scope). A save builds the new
// element first (Position the host's position, -1 for its index, handed
// back; CompactMode "1") and only then replaces the parent's Dock elements
// of that Position, so a failing exchange leaves the stored one as it was.
// A load of an empty text does nothing; a text that is no XML fails with
// ERR_GENERAL and leaves the host as it was.
void SaveDockLayout(codejock::DockingPane& xDock, pugi::xml_node oDocksElement, std::int32_t& DockPosition);
void LoadDockLayout(codejock::DockingPane& xDock, const std::string& sXML);
// Exchanges the host's arrangement through a layout object, in the
// direction the exchange was opened in.
void ExchangeStateDock(codejock::DockingPane& xDock, codejock::PropExchange& pxSection);

// --- Search-syntax localization ---------------------------------------------
std::string GetLocalization(const std::string& sSectionName, const std::string& sProperty, const std::string& sDefault);
void SaveLocalization(const std::string& sSectionName, const std::string& sProperty, const std::string& sValue);
void LoadLocalizationDoc();
std::string GetLocalizationLanguage(const XmlDocPtr& oLocalizationsDoc);
// The Languages element; the handle keeps its document alive.
struct ElementRef {
  XmlDocPtr doc;
  pugi::xml_node node;
};
ElementRef GetLanguagesElement();
void ResetLocalizationDoc();
std::string OSLanguageID();
std::string OSLanguageName();
std::string SearchLanguageName();
std::string OutlookLanguageID();
std::string OutlookLanguageName();

// --- Application paths and start-up environment ------------------------------
void InitAppSettings(const std::shared_ptr<outlook::Application>& olApp);
void GetAppFolder();
std::string OutlookAddins(const std::shared_ptr<outlook::Application>& olApp);
void CorrectLocalizationsFilename();

// --- Run-time registry branch ---------------------------------------------------
void RestoreRegSettings();
void SaveRestartInfo(std::int32_t lStartupCount);
void RemoveRegSettings();
void DeleteHKCUBranch(const std::string& sRegPath);

}  // namespace qy::mSettings
