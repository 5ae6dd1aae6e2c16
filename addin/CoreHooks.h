// The add-in's registration of every area's answer to what the folders below
// it ask (each folder's <Folder>Hooks.h): each area has one answer, registered
// as every view of it, the add-in's own (addin/HooksForBuilder.cpp) among
// them.
#pragma once

namespace qy {

// Registers every answer of the process; called when Outlook connects the add-in.
void InstallCoreHooks();
// Registers the add-in's answer as core's view of it alone (its hidden form,
// Outlook, the main-window wrappers): tests that make wrappers without
// connecting the add-in install it themselves.
void InstallMainWindowHooks();

}  // namespace qy
