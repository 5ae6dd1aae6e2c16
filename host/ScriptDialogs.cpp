// The user opens one of Outlook's or Office's own dialogs from the active
// main window: the colour categories of the selected item (2007 and later),
// Office's Customize dialog of the command bars (2003 and 2007) or the
// application's options (2010 and later). The dialogs are answered by the
// user lines given before (user when "Customize" wait 600 press "Close").
#include <vector>

#include "host/OutlookHost.h"
#include "host/Output.h"
#include "host/Script.h"
#include "host/ScriptSupport.h"
#include "platform/Machine.h"
#include "platform/office/OfficeDialogs.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Item.h"

namespace qy::host {

void ScriptRunner::DialogCommand(const std::vector<std::string>& w) {
  const std::string usage = "dialog categories|customize|options";
  Want(w, 2, 2, usage);
  const std::string which = Lower(w[1]);
  auto explorer = ActiveExplorer();
  const std::int32_t version = outlook_.Version();
  if (which == "categories") {
    if (version < 12) Fail("Outlook 2003 has no colour categories dialog");
    const auto& selected = explorer->SelectedItems();
    if (selected.empty()) Fail("select an item first: the dialog shows its categories");
    out_.Line("the user opens Outlook's \"Color Categories\" for " + ItemLine(selected.front()));
    Output::Nest nest(out_);
    selected.front()->ShowCategoriesDialog();
    out_.Line("the dialog is closed: " + ItemLine(selected.front()));
  } else if (which == "customize") {
    if (version > 12) Fail("Office 2010 and later have no Customize dialog of the command bars");
    out_.Line("the user opens Office's \"Customize\" dialog");
    Output::Nest nest(out_);
    office::ShowCustomizeDialog(outlook_.Machine(), explorer->Hwnd());
    out_.Line("the dialog is closed");
  } else if (which == "options") {
    if (version < 14) Fail("Outlook 2003 and 2007 have no options dialog of this kind");
    out_.Line("the user opens \"Outlook Options\"");
    Output::Nest nest(out_);
    office::ShowOptionsDialog(outlook_.Machine(), explorer->Hwnd(), version, "Outlook");
    out_.Line("the dialog is closed");
  } else {
    Fail("usage: " + usage);
  }
}

}  // namespace qy::host
