// The toolbar code's answers to the query builders (query/QueryHooks.h):
// the combo boxes' wrappers, the toolbar's sets, the search engines' boxes,
// the menu documents, and a main window's Category Editor (through the
// toolbar code's own hook up to the editor).
#include "menus/ExplCombo.h"
#include "menus/MenuDoc.h"
#include "menus/MenusHooks.h"
#include "menus/mExplorerBar.h"
#include "query/QueryHooks.h"

namespace qy::hooks::query {

void InstallFromMenus() {
  Hooks& hooks = Registered();
  hooks.getExplCombo = [](const std::string& sID) -> QueryComboPtr { return mSinkCombo::GetExplCombo(sID); };
  hooks.setComboWidth = mSinkCombo::SetComboWidth;
  hooks.addExplorerComboBox = mSinkCombo::AddExplorerComboBox;
  hooks.saveExplorerBar = mExplorerBar::SaveExplorerBar;
  hooks.applyExplorerBar = mExplorerBar::ApplyExplorerBar;
  hooks.getExplorerBar = mExplorerBar::GetExplorerBar;
  hooks.addInstantSearchString = mExplorerBar::AddInstantSearchString;
  hooks.addTaglocitySearchString = mExplorerBar::AddTaglocitySearchString;
  hooks.displayTaglocityFolder = mExplorerBar::DisplayTaglocityFolder;
  hooks.showInstantSearchHiddenInfo = mExplorerBar::ShowInstantSearchHiddenInfo;
  hooks.taglocityErrorPrompt = mExplorerBar::TaglocityErrorPrompt;
  hooks.getMenuDoc = mComboDoc::GetMenuDoc;
  hooks.getMenuElement = mFiles::GetMenuElement;
  hooks.loadCategoryEditor = hooks::menus::LoadCategoryEditor;
}

}  // namespace qy::hooks::query
