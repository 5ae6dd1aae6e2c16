// The text of Outlook's view definitions (View.XML) as the add-in writes it
// back, in the form Outlook stores: for the layouts
// (settings_ui/layouts/mLayouts.h, which includes this header) and for the filters the query builders write
// into a view.
#pragma once
#include <pugixml.hpp>
#include <string>

namespace qy::mLayouts {

// A view definition as Outlook stores it: no declaration, no indentation.
std::string ViewXMLText(const pugi::xml_document& oDoc);

}  // namespace qy::mLayouts
