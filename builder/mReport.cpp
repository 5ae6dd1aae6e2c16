#include "builder/mReport.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/mFiles.h"
#include "resources/Resources.h"

namespace qy::mReport {
namespace {

constexpr const char* kInitialMenus = "MENUS.XML";

// The root of the initial menu document the add-in carries, with its
// attributes and without the sample entries a first start gets.
XmlDocPtr InitialMenuDoc() {
  const std::optional<std::string_view> bytes = resources::Find(kInitialMenus);
  HuntERR31::Check(bytes.has_value(), ERR_GENERAL, "The add-in's resource '%1' could not be found.", {kInitialMenus});
  auto rptDoc = std::make_shared<XmlDoc>();
  const pugi::xml_parse_result parsed =
      rptDoc->load_buffer(bytes->data(), bytes->size(), pugi::parse_default, pugi::encoding_auto);
  HuntERR31::Check(static_cast<bool>(parsed) && std::string_view(rptDoc->document_element().name()) == "Node",
                   ERR_GENERAL, "The add-in's resource '%1' is no menu document.", {kInitialMenus});
  pugi::xml_node oRoot = rptDoc->document_element();
  while (pugi::xml_node child = oRoot.first_child()) oRoot.remove_child(child);
  return rptDoc;
}

// The tree's entries as a new menu document; with gbNewMenusFile none of
// them, only the document the generated entries go into.
XmlDocPtr WriteReportToDoc() {
  Globals& g = G();
  if (!g.gbNewMenusFile) Raise(ERR_SAVE_ONLY, "The Menu Builder's tree is not built yet.");
  XmlDocPtr rptDoc = InitialMenuDoc();
  g.gbLoadError = false;
  g.gbBackupFile = false;
  g.gbNewMenusFile = false;
  return rptDoc;
}

}  // namespace

void SaveReport(bool bUpdateOldDoc) {
  std::string sMenusFileBak;
  PassOn({"mReport.SaveReport(bUpdateOldDoc)", [&] { return Values{bUpdateOldDoc}; }, "gsMenusFileName,sMenusFileBak",
          [&] {
            return Values{G().gsMenusFileName, sMenusFileBak};
          }},
         [&] {
           Globals& g = G();
           XmlDocPtr rptDoc = WriteReportToDoc();
           // The generation of the built-in entries is not built yet: the new
           // file is the initial document's root, without entries.
           sMenusFileBak = mFiles::MenuBackupName(g.gsMenusFileName);
           // A name without ".xml" has no backup name of its own: the file
           // is not copied onto itself.
           if (sMenusFileBak != g.gsMenusFileName && mFiles::FileExists(g.gsMenusFileName))
             mFiles::CopyFile(g.gsMenusFileName, sMenusFileBak, true);
           g.gbBackupFile = false;
           std::filesystem::path sFileName = g.gsMenusFileName;
           mFiles::SaveIndentedDoc(rptDoc, sFileName, false, true);
           g.gsMenusFileName = sFileName.string();
         });
}

}  // namespace qy::mReport
