#include "addin/mComboDoc.h"

#include <memory>

#include "menus/mRibbonBar.h"
#include "core/HuntERR31.h"
#include "core/Process.h"

namespace qy::mComboDoc {
namespace {

constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_comments | pugi::parse_pi;

// Reads the menus file into a new document; fails with the parser's reason.
XmlDocPtr ReadMenusFile(const std::string& sMenusFileName, bool bLoadError) {
  auto oDoc = std::make_shared<XmlDoc>();
  const pugi::xml_parse_result result = oDoc->load_file(sMenusFileName.c_str(), kParseOptions, pugi::encoding_auto);
  if (!result) {
    if (result.status == pugi::status_file_not_found)
      Raise(VBERR_FILE_NOT_FOUND, "The menus file '" + sMenusFileName + "' was not found.");
    Raise(ERR_MENU_LOAD, std::string("The menus file could not be read: ") + result.description() + ".");
  }
  // A load asked for after a failed one counts the parsed file as failed.
  if (bLoadError) Raise(ERR_MENU_LOAD, "The file is either corrupted or invalid.");
  return oDoc;
}

}  // namespace

void LoadGlobalDoc(bool bLoadError, bool bBackupFile) {
  Globals& g = G();
  const ErrSite site{"mComboDoc.LoadGlobalDoc(bLoadError,bBackupFile)", [&] { return Values{bLoadError, bBackupFile}; },
                     "gsMenusFileName", [&] { return Values{g.gsMenusFileName}; }};
  try {
    g.gbGlobalDocLoading = true;
    g.goGlobalDoc = ReadMenusFile(g.gsMenusFileName, bLoadError);
    g.gbGlobalDocLoading = false;
    // The ribbon's root menus are built again from the new document.
    mRibbonBar::InvalidateRibbons("RootMenu", 31);
    return;
  } catch (...) {
    HuntERR31::Catch();
  }
  g.gbGlobalDocLoading = false;
  g.goGlobalDoc.reset();
  if (HuntERR31::Pending().number == ERR_CANCEL || g.gbDisconnect) {
    HuntERR31::Handle(site, EA_DEFAULT);
    return;
  }
  ErrSite renumbered = site;
  renumbered.number = ERR_MENU_LOAD;
  HuntERR31::Handle(renumbered, EA_RECORD_ONLY);
  mActions::HandleError();
  // The load-error window that lets the user choose another file, the
  // backup or a new file before the next attempt is not built yet; without
  // it a new attempt would read the same file again, so the load ends here
  // with no menu document.
}

void UpdateRecentMenus(const std::string& sComboSource) {
  PassOn({"mComboDoc.UpdateRecentMenus(sComboSource)", [&] { return Values{sComboSource}; }},
         [&] { Raise(ERR_SAVE_ONLY, "The toolbar's recent lists are not built yet."); });
}

void UpdateRecentInspCatMenu(const office::CommandBarPtr& olComboBar, bool bWordMail) {
  PassOn({"mComboDoc.UpdateRecentInspCatMenu(olComboBar,bWordMail)",
          [&] { return Values{Variant::Object("CommandBar", olComboBar != nullptr), bWordMail}; }},
         [&] { Raise(ERR_SAVE_ONLY, "The item window's recent categorizations are not built yet."); });
}

void SaveRecentCategorization(const std::string& sCategories, const outlook::ExplorerPtr& olExplorer,
                              const std::string& sSource) {
  PassOn({"mComboDoc.SaveRecentCategorization(sCategories,olExplorer,sSource)",
          [&] { return Values{sCategories, Variant::Object("Explorer", olExplorer != nullptr), sSource}; }},
         [&] { Raise(ERR_SAVE_ONLY, "The recent categorizations list is not built yet."); });
}

}  // namespace qy::mComboDoc
