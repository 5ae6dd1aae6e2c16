// What the Menu Builder asks of the areas above it, one view per area, each
// answered by its area's one answer, which the add-in registers when it
// connects; until then (the folder's own tests) the views' own bodies answer.
#pragma once
#include <cstdint>
#include <string>

#include "core/Views.h"
#include "editor/EditorHooks.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy::hooks::builder {

// The settings area as the editor sees it (the about box), with the theme choices put on the Menu Builder and its
// stored choices (mThemesApply). Not registered: the window keeps the look it was made with and the choices what
// they hold.
class SettingsView : public hooks::editor::SettingsView {
public:
  virtual void UpdateMBThemes(const std::string& /*sSource*/, std::int32_t /*lPopupID*/) {}
  virtual void GetMBThemeSettings() {}
};

// mSinkInsp (Outlook 2003), with what editor asks of the add-in: new wrappers
// for the Word e-mail windows after the menus were reloaded (the add-in's
// toolbar in an item window's Word document is menus' WordComboBar). Not
// registered: no wrapper to renew.
class AddInView : public editor::AddInView {
public:
  virtual void ReloadInspectors() {}
};

inline SettingsView& Settings() {
  return views::Of<SettingsView>();
}
inline AddInView& AddIn() {
  return views::Of<AddInView>();
}

}  // namespace qy::hooks::builder
