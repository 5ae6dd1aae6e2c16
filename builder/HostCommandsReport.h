// The host's requests of the Menu Builder (see HostCommands.h):
//   builder-open [<node name>]   the Menu Builder entry of a ribbon menu:
//                                the window opens at that entry
//   builder-tree                 the tree, one record a line, indented by
//                                depth (Item | Caption | Criteria | Type),
//                                then the focused entry, the file shown,
//                                the changes and the status text, the rows
//                                of the Editor and Clipboard panes (focused,
//                                selected) and the grid the row commands
//                                work on
#pragma once
#include <string>
#include <vector>

namespace qy::HostCommands {

// Runs one of the requests above; false for another request.
bool RunMenuBuilder(const std::vector<std::string>& words, std::string& answer);

}  // namespace qy::HostCommands
