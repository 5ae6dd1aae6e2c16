// The add-in's answers to what the folders below it ask of the folders above
// them: core's (core/AddInHooks.h: the add-in's view, answered here, and the
// Menu Builder's, answered by builder/), then each folder's, bottom-up.
#pragma once

namespace qy {

// Registers every answer of the process; called when Outlook connects the add-in.
void InstallCoreHooks();
// Registers the add-in's view of core alone (its hidden form, Outlook, the
// main-window wrappers): tests that make wrappers without connecting the
// add-in install it themselves.
void InstallMainWindowHooks();

}  // namespace qy
