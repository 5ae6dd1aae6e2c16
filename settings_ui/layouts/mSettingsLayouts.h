// mSettings, the window state of the add-in's command bars, grids and docking
// hosts, kept in the window sections of the settings document
// (mSettingsLayouts.cpp, mSettingsDockLayout.cpp) and, for the Category
// Editor's docking hosts, in the layouts document (mSettingsDock.h).
#pragma once
#include <cstdint>
#include <pugixml.hpp>
#include <string>

#include "core/mSettings.h"

namespace qy::codejock {
class CommandBars;
class DockingPane;
class ReportControl;
class PropExchange;
}  // namespace qy::codejock

namespace qy::mSettings {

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

}  // namespace qy::mSettings
