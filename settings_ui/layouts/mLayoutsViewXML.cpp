// The view definitions' text in Outlook's stored form.
#include "settings_ui/layouts/mLayoutsViewXML.h"

#include <sstream>

namespace qy::mLayouts {

std::string ViewXMLText(const pugi::xml_document& oDoc) {
  std::ostringstream out;
  oDoc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
  return out.str();
}

}  // namespace qy::mLayouts
