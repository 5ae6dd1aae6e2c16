// The text of Outlook's view definitions (View.XML) as the add-in writes it
// back: the form Outlook stores, and the reading pane's entry. Both work on
// the text alone, for the layouts (settings_ui/mLayouts.h, which includes
// this header) and for the filters the query builders write into a view.
#pragma once
#include <pugixml.hpp>
#include <string>

namespace qy::mLayouts {

// Brings the reading-pane entry of a view's XML in line with bReadingPane;
// sViewXML is replaced only when the answer is True (a change was made). A
// text that does not parse fails with ERR_GENERAL. Failures are passed on.
bool SetReadingPane(std::string& sViewXML, bool bReadingPane);
// A view definition as Outlook stores it: no declaration, no indentation.
std::string ViewXMLText(const pugi::xml_document& oDoc);

}  // namespace qy::mLayouts
