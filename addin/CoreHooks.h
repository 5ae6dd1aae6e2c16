// The add-in's answers to what core asks of the units above it (see
// core/AddInHooks.h): the hidden form's font, the main-window query, the undo
// and redo refresh, the Menu Builder's save of a new menus file and Outlook's
// application object made on demand.
#pragma once

namespace qy {

// Fills in the process's hooks; called when Outlook connects the add-in.
void InstallCoreHooks();

}  // namespace qy
