// The host's look at the add-in's update check: the check runs on the
// add-in's own timers (the automatic one a minute after the first main
// window is set up), so a script lets the clock run with advance and looks
// at what the add-in holds between the steps.
#include "host/Output.h"
#include "host/Script.h"

namespace qy::host {

void ScriptRunner::PrintUpdateCheck() {
  const std::string text = AddInRequest({"update-check"});
  out_.Line("the add-in's update check:");
  out_.Lines(text, "| ");
}

}  // namespace qy::host
