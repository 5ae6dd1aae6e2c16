// The add-in's options dialog and about box, opened as their commands open
// them and printed as they show when they open; what the user does in them
// (and in the Dialog program's message boxes) is given in user lines first.
#include <sstream>
#include <string>
#include <vector>

#include "host/OutlookHost.h"
#include "host/Output.h"
#include "host/Script.h"
#include "host/ScriptSupport.h"
#include "platform/Machine.h"
#include "platform/forms/User.h"

namespace qy::host {
namespace {

std::size_t SeenCount(platform::Machine& machine) {
  const forms::User* user = forms::User::Of(machine);
  return user ? user->Windows().size() : 0;
}

}  // namespace

void ScriptRunner::PrintSeenWindows(std::size_t from, const std::string& caption) {
  const forms::User* user = forms::User::Of(outlook_.Machine());
  if (!user) return;
  const auto& seen = user->Windows();
  for (std::size_t i = from; i < seen.size(); ++i) {
    if (seen[i].window.caption != caption) continue;
    out_.Line(seen[i].answeredBy == "look" ? "then the user looked at it:" : "the user saw:");
    Output::Nest nest(out_);
    std::istringstream lines(seen[i].window.Describe());
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty()) out_.Line(line);
    }
  }
}

void ScriptRunner::OptionsCommand(const std::vector<std::string>& w) {
  Want(w, 1, 2, "options [ribbon]");
  const bool ribbon = w.size() == 2;
  if (ribbon && Lower(w[1]) != "ribbon") Fail("usage: options [ribbon]");
  out_.Line(std::string("the user opens the add-in's options dialog") +
            (ribbon ? " from the search group's launcher" : ""));
  Output::Nest nest(out_);
  const std::size_t from = SeenCount(outlook_.Machine());
  AddInRequest({ribbon ? "options-ribbon" : "options"});
  PrintSeenWindows(from, "Quillory Options");
  out_.Line("the dialog is closed");
}

void ScriptRunner::AboutCommand(const std::vector<std::string>& w) {
  Want(w, 1, 1, "about");
  out_.Line("the user opens the add-in's about box");
  Output::Nest nest(out_);
  const std::size_t from = SeenCount(outlook_.Machine());
  AddInRequest({"about"});
  PrintSeenWindows(from, "About Quillory");
  out_.Line("the about box is closed");
}

}  // namespace qy::host
