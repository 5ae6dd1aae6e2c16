#include "menus/MenusHooks.h"

#include <utility>

#include "core/HuntERR31.h"
#include "core/Process.h"

namespace qy::hooks::menus {

Hooks& Registered() {
  return P().State<Hooks>();
}

namespace {

// Calls a hook that answers nothing when it is registered.
template <class Hook, class... Args>
void Notify(const Hook& hook, Args&&... args) {
  if (hook) hook(std::forward<Args>(args)...);
}

}  // namespace

void SinkButton(ButtonFamily family, const office::CommandBarControlPtr& control) {
  Notify(Registered().sinkButton, family, control);
}

void ClearButtons(ButtonFamily family) {
  Notify(Registered().clearButtons, family);
}

forms::Font ComboWidthFont(const std::string& sCaption) {
  const auto& hook = Registered().comboWidthFont;
  if (hook) return hook(sCaption);
  forms::Font font;
  font.Name = "Tahoma";
  font.Size = 8.25;
  return font;
}

void AddInspectorCategoryBoxes(const outlook::InspectorPtr& olInspector, const office::CommandBarPtr& olComboBar,
                               const std::string& sCriteria, bool bLockComboBar) {
  Notify(Registered().addInspectorCategoryBoxes, olInspector, olComboBar, sCriteria, bLockComboBar);
}

void DerazozadeInspectorItem(const outlook::InspectorPtr& olInspector, const office::CommandBarPtr& olComboBar,
                             const outlook::ItemPtr& oItem, std::string& sOriginalCategories) {
  Notify(Registered().derazozadeInspectorItem, olInspector, olComboBar, oItem, sOriginalCategories);
}

office::CommandBarPtr WordComboBar(const outlook::InspectorPtr& olInspector) {
  const auto& hook = Registered().wordComboBar;
  return hook ? hook(olInspector) : nullptr;
}

void TagInspectorItem(const std::string& sCategories, const std::string& sCaption) {
  Notify(Registered().tagInspectorItem, sCategories, sCaption);
}

void ShowMenuBuilder(const mShared::WindowObject& objWindow) {
  Notify(Registered().showMenuBuilder, objWindow);
}

void ForgetMenuBuilderRootPopup() {
  Notify(Registered().forgetMenuBuilderRootPopup);
}

void MenuBuilderProgress(double dPercent) {
  Notify(Registered().menuBuilderProgress, dPercent);
}

platform::HWND VisibleMenuBuilderWindow() {
  const auto& hook = Registered().visibleMenuBuilderWindow;
  return hook ? hook() : 0;
}

codejock::StatusBar* MenuBuilderStatusBar() {
  const auto& hook = Registered().menuBuilderStatusBar;
  return hook ? hook() : nullptr;
}

void SaveReport(bool bUpdateOldDoc) {
  const auto& hook = Registered().saveReport;
  HuntERR31::Check(static_cast<bool>(hook), ERR_GENERAL,
                   "A new menu file cannot be created: the Menu Builder is not available.");
  hook(bUpdateOldDoc);
}

void ShowOptions() {
  Notify(Registered().showOptions);
}

void DisableOptions() {
  Notify(Registered().disableOptions);
}

void ShowAbout() {
  Notify(Registered().showAbout);
}

void ShowLayouts(const outlook::ExplorerPtr& olExplorer) {
  Notify(Registered().showLayouts, olExplorer);
}

void CheckForUpdates() {
  Notify(Registered().checkForUpdates);
}

void LoadCategoryEditor(const outlook::ExplorerPtr& olExplorer, bool bForceLoad) {
  Notify(Registered().loadCategoryEditor, olExplorer, bForceLoad);
}

}  // namespace qy::hooks::menus
