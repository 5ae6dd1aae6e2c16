// The commands that reach the active main window's Category Editor: a click
// on a row's check box and the apply with Enter.
#include <vector>

#include "host/Output.h"
#include "host/Script.h"
#include "host/ScriptSupport.h"

namespace qy::host {

void ScriptRunner::EditorCommand(const std::vector<std::string>& w) {
  const std::string usage = "editor check <category> | editor apply [shift] [ctrl]";
  Want(w, 2, 4, usage);
  const std::string action = Lower(w[1]);
  if (action == "check") {
    Want(w, 3, 3, usage);
    out_.Line("the user clicks the check box of " + Quoted(w[2]) + " in the Category Editor");
    Output::Nest nest(out_);
    const std::string answer = AddInRequest({"editor-check", w[2]});
    if (!answer.empty()) out_.Line(answer);
  } else if (action == "apply") {
    RequestWithKeys(w, 2, usage, "the user presses Enter in the Category Editor", {"editor-apply"});
  } else {
    Fail("usage: " + usage);
  }
}

}  // namespace qy::host
