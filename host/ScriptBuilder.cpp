// The script's "builder" family: the user at the add-in's Menu Builder
// window (opened as a menu's Menu Builder entry opens it), its tree read
// back through the add-in, its commands picked and its close box clicked.
#include "host/Output.h"
#include "host/Script.h"
#include "host/ScriptSupport.h"

namespace qy::host {

void ScriptRunner::BuilderCommand(const std::vector<std::string>& w) {
  Want(w, 2, 3, "builder open|print|save|command|close ...");
  const std::string verb = Lower(w[1]);
  if (verb == "open") {
    const std::string node = w.size() > 2 ? w[2] : "Node";
    out_.Line("the user opens the Menu Builder at the entry " + node);
    Output::Nest nest(out_);
    AddInRequest({"builder-open", node});
  } else if (verb == "print") {
    Want(w, 2, 2, "builder print");
    out_.Line("the Menu Builder's tree:");
    out_.Lines(AddInRequest({"builder-tree"}), "| ");
  } else if (verb == "save") {
    Want(w, 2, 2, "builder save");
    out_.Line("the user clicks the Menu Builder's Save button");
    Output::Nest nest(out_);
    out_.Line(AddInRequest({"builder-command", "57603"}));
  } else if (verb == "command") {
    Want(w, 3, 3, "builder command <id>");
    out_.Line("the user picks the Menu Builder's command " + w[2]);
    Output::Nest nest(out_);
    out_.Line(AddInRequest({"builder-command", w[2]}));
  } else if (verb == "close") {
    Want(w, 2, 2, "builder close");
    out_.Line("the user clicks the Menu Builder's close box");
    Output::Nest nest(out_);
    out_.Line(AddInRequest({"builder-close"}));
  } else {
    Fail("usage: builder open|print|save|command|close ...");
  }
}

}  // namespace qy::host
