// What the layout dialog asks of the add-in above settings_ui, answered by the
// add-in's one answer to every folder below it, registered when it connects.
#pragma once
#include "builder/BuilderHooks.h"
#include "core/MainWindows.h"
#include "core/Views.h"

namespace qy::hooks::settings_ui {

// A main window's wrapper (Outlook 2003 and 2007): Outlook applies its current
// view again; it applies the stored column widths again and installs (True)
// or releases the watch on its item list's size. Not registered (the folder's
// own tests): there is no wrapper, and nothing happens. It builds on what the
// Menu Builder asks of the add-in.
class AddInView : public builder::AddInView {
public:
  virtual void RefreshCurrentView(const MainWindowPtr&) {}
  virtual void SetExplViewColumns(const MainWindowPtr&, bool /*bInstallSizeChangeDialog*/) {}
};

inline AddInView& AddIn() {
  return views::Of<AddInView>();
}

}  // namespace qy::hooks::settings_ui
