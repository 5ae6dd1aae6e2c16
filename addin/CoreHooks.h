// The add-in's answers to what the folders below it ask of the folders above
// them: core's (core/AddInHooks.h: the hidden form's font, suite theme and
// message icons, the undo and redo refresh, the Menu Builder's window, list
// of good files, menus file names, Save command, panes and save of a new
// menus file, Outlook's application object made on demand;
// core/MainWindows.h: the main-window wrappers), then each folder's hooks
// unit, bottom-up.
#pragma once

namespace qy {

// Fills in every hook of the process; called when Outlook connects the add-in.
void InstallCoreHooks();
// The part of them that answers for the main-window wrappers (mSinkExpl's
// registry and notifications, the hidden form's deferred windows): tests
// that make wrappers without connecting the add-in install it themselves.
void InstallMainWindowHooks();

}  // namespace qy
