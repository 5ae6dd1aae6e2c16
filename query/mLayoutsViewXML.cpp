// The view definitions' text: Outlook's stored form and the reading pane's
// entry.
#include "query/mLayoutsViewXML.h"

#include <sstream>
#include <string_view>

#include "core/HuntERR31.h"

namespace qy::mLayouts {

std::string ViewXMLText(const pugi::xml_document& oDoc) {
  std::ostringstream out;
  oDoc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
  return out.str();
}

bool SetReadingPane(std::string& sViewXML, bool bReadingPane) {
  return PassOn({"mLayouts.SetReadingPane(sViewXML,bReadingPane)",
                 [&] {
                   return Values{sViewXML, bReadingPane};
                 }},
                [&] {
                  pugi::xml_document oView;
                  if (!oView.load_string(sViewXML.c_str(), pugi::parse_default))
                    Raise(ERR_GENERAL, "The view's XML could not be read.");
                  pugi::xml_node oRoot = oView.document_element();
                  pugi::xml_node oPreview = oRoot.child("previewpane");
                  if (!oPreview && bReadingPane) oPreview = oRoot.append_child("previewpane");
                  if (!oPreview) return false;
                  pugi::xml_node oVisible = oPreview.child("visible");
                  if (!oVisible && bReadingPane) oVisible = oPreview.append_child("visible");
                  if (!oVisible) return false;
                  if (bReadingPane) {
                    if (std::string_view(oVisible.text().get()) == "1") return false;
                    oVisible.text().set("1");
                  } else {
                    oPreview.remove_child(oVisible);
                  }
                  sViewXML = ViewXMLText(oView);
                  return true;
                });
}

}  // namespace qy::mLayouts
