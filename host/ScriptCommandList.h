// The host's command list: one line a command, for the parser and for help.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/Script.h"

namespace qy::host {

// One line of the command list: the parser finds the command by its name
// (the first line of a name runs; a name of two words is a command and what
// it works on, as print windows), help shows the lines in this order.
struct ScriptRunner::Command {
  std::string_view section;    // the heading help shows above this line, if it starts a group
  std::string_view name;       // the command's words as typed (lower case)
  std::string_view arguments;  // as help shows them after the name
  std::string_view text;       // what it does: each "\n" continues in the text's column, a leading one below
  void (*run)(ScriptRunner& runner, const std::vector<std::string>& words);
  bool running;  // needs a running Outlook (checked before the command reads its words)
  bool turns;    // Outlook's message loop turns after it (not after a look at the state)
};

}  // namespace qy::host
