// The Category Editor Layout dialog, opened from the entries the user has
// on Outlook 2003 and 2007 (the toolbar's and the Category Editor's Tools
// menu's) and printed as it shows when it opens; what the user does in it
// is given in user lines first. The dialog's own half second after a save
// (the search run again, the unload) runs before the command ends.
#include <string>
#include <vector>

#include "host/OutlookHost.h"
#include "host/Output.h"
#include "host/Script.h"
#include "host/ScriptSupport.h"
#include "platform/Machine.h"
#include "platform/forms/User.h"
#include "platform/win/Windows.h"

namespace qy::host {
namespace {

constexpr const char* kCaption = "Category Editor Layout";
// The layout entry of the Derazozade menu's Tools menu.
constexpr const char* kToolbarEntry = "Derazozade.Layout";
// The dialog's delay after a save (500 ms) with room for its timer.
constexpr std::uint64_t kAfterSave = 600;

std::size_t SeenWindows(platform::Machine& machine) {
  const forms::User* user = forms::User::Of(machine);
  return user ? user->Windows().size() : 0;
}

}  // namespace

void ScriptRunner::LayoutsCommand(const std::vector<std::string>& w) {
  const std::string usage = "layouts toolbar [<tag>] | editor";
  Want(w, 2, 3, usage);
  const std::string entry = Lower(w[1]);
  if ((entry != "toolbar" && entry != "editor") || (entry == "editor" && w.size() > 2)) Fail("usage: " + usage);
  out_.Line("the user opens the Category Editor Layout dialog from " +
            std::string(entry == "toolbar" ? "the toolbar" : "the Category Editor's Tools menu"));
  Output::Nest nest(out_);
  platform::Machine& machine = outlook_.Machine();
  const std::size_t from = SeenWindows(machine);
  if (entry == "toolbar") {
    // The entry of the Tools menu of one of the toolbar's root menus.
    ClickCommand({"click", w.size() > 2 ? w[2] : std::string(kToolbarEntry)});
  } else {
    // The editor's entry opens the dialog from the hidden form's timer.
    EditorCommand({"editor", "menu", "Category Editor Layout..."});
  }
  machine.windows().Advance(kAfterSave);
  outlook_.Turn();
  if (SeenWindows(machine) == from) {
    out_.Line("no dialog opened");
    return;
  }
  PrintSeenWindows(from, kCaption);
  out_.Line("the dialog is closed");
}

}  // namespace qy::host
