// The query builders' calls into the toolbar code: each goes to what the
// toolbar code registered, or does what its header says while nothing is.
#include "query/QueryHooks.h"

#include <utility>

namespace qy::hooks::query {

// One record for the process state, handed out by reference. Each function below looks its hook up
// again at every call, so a hook registered or replaced later takes effect at once.
Hooks& Registered() {
  return P().State<Hooks>();
}

QueryComboPtr GetExplCombo(const std::string& sID) {
  const auto& hook = Registered().getExplCombo;
  // The one call in this group that raises when nothing is registered: the date picker uses the
  // returned wrapper at once, without a null test.
  if (!hook) Raise(ERR_GENERAL, "Explorer ComboBox is missing from the collection.");
  return hook(sID);
}

void SetComboWidth(const office::CommandBarComboBoxPtr& oCbarCombo) {
  if (const auto& hook = Registered().setComboWidth) hook(oCbarCombo);
}

void AddExplorerComboBox(std::string sCaption, std::string sCriteria, std::string sNodeName,
                         const std::string& sMenuType, std::int32_t lComboType, const outlook::ExplorerPtr& olExplorer,
                         const office::CommandBarPtr& olComboBar, const std::string& sMenusFileName,
                         std::optional<bool> bExpand, std::optional<bool> bExtend, std::string& sExplComboID,
                         std::int32_t lListIndex) {
  // The three strings taken by value are moved on, since nothing reads them afterwards.
  // sExplComboID goes by reference so that the hook can set it; with no hook it keeps what the
  // caller put in.
  if (const auto& hook = Registered().addExplorerComboBox)
    hook(std::move(sCaption), std::move(sCriteria), std::move(sNodeName), sMenuType, lComboType, olExplorer, olComboBar,
         sMenusFileName, bExpand, bExtend, sExplComboID, lListIndex);
}

void SaveExplorerBar(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar,
                     std::int32_t SaveComboType) {
  if (const auto& hook = Registered().saveExplorerBar) hook(olExplorer, olComboBar, SaveComboType);
}

void ApplyExplorerBar(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar,
                      std::int32_t ApplyComboType) {
  if (const auto& hook = Registered().applyExplorerBar) hook(olExplorer, olComboBar, ApplyComboType);
}

void GetExplorerBar(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar,
                    std::int32_t lMaxComboType, bool& bSearchCombosAdded) {
  const auto& hook = Registered().getExplorerBar;
  if (!hook) {
    // The flag is an output, so it is set here instead of being left at whatever the caller had in
    // it: no hook means no search boxes came back.
    bSearchCombosAdded = false;
    return;
  }
  hook(olExplorer, olComboBar, lMaxComboType, bSearchCombosAdded);
}

void AddInstantSearchString(const outlook::ExplorerPtr& olExplorer, std::string& sSearchString,
                            std::int32_t lRibbonItemDropDownIndex, bool bShiftKey) {
  // sSearchString goes by reference, so a hook may change the caller's text; without a hook it
  // comes back as it was.
  if (const auto& hook = Registered().addInstantSearchString)
    hook(olExplorer, sSearchString, lRibbonItemDropDownIndex, bShiftKey);
}

void AddTaglocitySearchString(const outlook::ExplorerPtr& olExplorer, std::string& sSearchString,
                              std::int32_t lRibbonItemDropDownIndex, bool bShiftKey) {
  if (const auto& hook = Registered().addTaglocitySearchString)
    hook(olExplorer, sSearchString, lRibbonItemDropDownIndex, bShiftKey);
}

void DisplayTaglocityFolder(const outlook::ExplorerPtr& olExplorer) {
  if (const auto& hook = Registered().displayTaglocityFolder) hook(olExplorer);
}

void ShowInstantSearchHiddenInfo() {
  if (const auto& hook = Registered().showInstantSearchHiddenInfo) hook();
}

void TaglocityErrorPrompt(Failure& failure, bool bFolderDisplayed) {
  // The hook gets the caller's own failure object, so a change it makes there is seen by the
  // caller.
  if (const auto& hook = Registered().taglocityErrorPrompt) hook(failure, bFolderDisplayed);
}

XmlDocPtr GetMenuDoc(std::string sMenuFileName) {
  const auto& hook = Registered().getMenuDoc;
  // Null stands for no menu document, so a caller must test the result before using it.
  return hook ? hook(std::move(sMenuFileName)) : nullptr;
}

pugi::xml_node GetMenuElement(const XmlDocPtr& oMenuDoc, const std::string& sNodeName) {
  const auto& hook = Registered().getMenuElement;
  // A default node is pugixml's empty handle: it tests false, and looking up children or
  // attributes on it gives empty results.
  return hook ? hook(oMenuDoc, sNodeName) : pugi::xml_node();
}

void LoadCategoryEditor(const outlook::ExplorerPtr& olExplorer, bool bForceLoad) {
  if (const auto& hook = Registered().loadCategoryEditor) hook(olExplorer, bForceLoad);
}

}  // namespace qy::hooks::query
