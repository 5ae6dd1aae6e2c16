// The add-in's answers to what core asks of the units above it (see
// core/AddInHooks.h and core/MainWindows.h): the hidden form's font, the main-window query, the undo
// and redo refresh, the Menu Builder's save of a new menus file and Outlook's
// application object made on demand.
#pragma once

namespace qy {

// Fills in the process's hooks; called when Outlook connects the add-in.
void InstallCoreHooks();
// The part of them that answers for the main-window wrappers (mSinkExpl's
// registry and notifications, the hidden form's deferred windows): tests
// that make wrappers without connecting the add-in install it themselves.
void InstallMainWindowHooks();

}  // namespace qy
