// The toolbar's dispatcher, which runs a click through the command table
// (menus/Commands.h: its rows and their handlers), and the line break the
// toolbar's long messages carry.
#include "menus/mExplorerBar.h"

#include <string>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "menus/Commands.h"
#include "menus/mExplorerBarInternal.h"
#include "platform/Machine.h"
#include "platform/System.h"
#include "platform/office/CommandBars.h"

namespace qy::mExplorerBar {

std::string detail::MessageLineBreak() {
  platform::OsVersionInfo info;
  if (P().machine().system().GetVersionEx(info) && info.majorVersion < 6) return std::string(text::kCrLf);
  return {};
}

void ExplorerControlReturn(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar,
                           const office::CommandBarButtonPtr& Ctrl) {
  // The menu of the entry (sAction), its element (sCtrlID, recorded as
  // sTag) and a date box's caption and criteria, filled by the rows that
  // read them.
  commands::Click c;
  c.olExplorer = olExplorer;
  c.olComboBar = olComboBar;
  c.BarCtrl = Ctrl;
  PassOn({"mExplorerBar.ExplorerControlReturn(olExplorer,olComboBar,Ctrl)",
          [&] {
            return Values{Variant::Object("Explorer", olExplorer != nullptr),
                          Variant::Object("CommandBar", olComboBar != nullptr),
                          Variant::Object("CommandBarButton", Ctrl != nullptr)};
          },
          "sCaption, sCriteria, sTag, sAction",
          [&] {
            return Values{c.sCaption, c.sCriteria, c.sCtrlID, c.sAction};
          }},
         [&] {
           HuntERR31::Trace("mExplorerBar.ExplorerControlReturn");
           if (!Ctrl) Raise(VBERR_OBJECT_NOT_SET, "Object variable or With block variable not set");
           commands::Dispatch(commands::kExplorerToolbar, Ctrl->DescriptionText(), c);
         });
}

}  // namespace qy::mExplorerBar
