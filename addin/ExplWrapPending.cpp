#include <string>

#include "addin/ExplWrap.h"
#include "addin/mExplorerBar.h"
#include "addin/mLayouts.h"

namespace qy {

// provisional: built by the view work
void ExplWrap::SetExplViewColumns(bool bInstallSizeChangeDialog) {
  mLayouts::SetViewColumnWidths(molExplorer_);
  if (bInstallSizeChangeDialog) InstallSuperGridSizeChangeDialog();
}

// provisional: built by the life work
void ExplWrap::ValidateComboBar(bool, const std::string&) {}

// provisional: built by the search work
void ExplWrap::GetInstantSearchExplorerBar() {
  bool bSearchCombosAdded = false;
  mExplorerBar::GetExplorerBar(molExplorer_, molComboBar_, 2, bSearchCombosAdded);
}

// provisional: built by the search work
void ExplWrap::ResetCurrentSearchString(const std::string& sInstantSearchString, bool) {
  if (!sInstantSearchString.empty()) msCurrentSearchString_ = sInstantSearchString;
}

}  // namespace qy
