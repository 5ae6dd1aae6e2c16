/*
 * Passes each call on to a callback kept in the current process's state. The callback is looked up
 * anew on every call, so one set later takes effect at once; while it is unset, the call does
 * nothing.
 */
#include "builder/BuilderHooks.h"

#include "core/Process.h"

namespace qy::hooks::builder {

Hooks& Registered() {
  return P().State<Hooks>();
}

void UpdateMBThemes(const std::string& sSource, std::int32_t lPopupID) {
  if (const auto& hook = Registered().updateMBThemes) hook(sSource, lPopupID);
}

void UpdateColumnCaptions(codejock::ReportControl& xReport, std::int32_t lColumnTheme) {
  if (const auto& hook = Registered().updateColumnCaptions) hook(xReport, lColumnTheme);
}

void GetMBThemeSettings() {
  if (const auto& hook = Registered().getMBThemeSettings) hook();
}

office::CommandBarPtr GetWordComboBar(const outlook::InspectorPtr& olInspector) {
  // Without a callback the caller gets null and must allow for it.
  const auto& hook = Registered().getWordComboBar;
  return hook ? hook(olInspector) : nullptr;
}

void ReloadInspectors() {
  if (const auto& hook = Registered().reloadInspectors) hook();
}

void ShowAbout() {
  if (const auto& hook = Registered().showAbout) hook();
}

}  // namespace qy::hooks::builder
