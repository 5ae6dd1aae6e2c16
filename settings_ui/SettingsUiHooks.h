// What the layout dialog asks of the add-in above settings_ui: a main
// window's wrapper applying its current view again and re-applying the
// stored column widths. settings_ui never includes addin/: the add-in
// registers its answers when it connects (InstallFromAddIn, called by
// addin/CoreHooks.cpp), and each call below says what it does while nothing
// is registered (a process without the connected add-in, such as the
// folder's own tests).
//
// The answers live in the process state, so a fresh process starts without
// them.
#pragma once
#include <functional>

#include "core/MainWindows.h"

namespace qy::hooks::settings_ui {

struct Hooks {
  // ExplWrap.RefreshCurrentView of the window's wrapper
  std::function<void(const MainWindowPtr& oExplWrap)> refreshCurrentView;
  // ExplWrap.SetExplViewColumns of the window's wrapper
  std::function<void(const MainWindowPtr& oExplWrap, bool bInstallSizeChangeDialog)> setExplViewColumns;
};

// The answers of the running process.
Hooks& Registered();

// Filled by addin/HooksForSettingsUi.cpp.
void InstallFromAddIn();

// Outlook 2003 and 2007: Outlook applies the window's current view again.
// Not registered: there is no wrapper, and nothing happens.
void RefreshCurrentView(const MainWindowPtr& oExplWrap);
// Outlook 2003 and 2007: the window applies the stored column widths again
// and installs (True) or releases the watch on its item list's size. Not
// registered: there is no wrapper, and nothing happens.
void SetExplViewColumns(const MainWindowPtr& oExplWrap, bool bInstallSizeChangeDialog);

}  // namespace qy::hooks::settings_ui
