// The recent-categorization popups of every window at once: the ribbon's,
// the item windows' toolbars' and the main windows' toolbars'.
#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/MainWindows.h"
#include "core/Process.h"
#include "menus/mComboDoc.h"
#include "menus/mRibbonBar.h"
#include "platform/Machine.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Inspector.h"
#include "platform/outlook/Item.h"
#include "platform/win/Windows.h"

namespace qy::mComboDoc {
namespace {

// The recent popups of the item windows' toolbars: on Outlook 2003 every
// item window's (the Word toolbar of a window edited by Word), on later
// versions those of the open notes. A window without a toolbar is passed
// over.
void UpdateItemWindowRecentMenus() {
  const Globals& g = G();
  if (!g.golApp) return;
  if (g.glOutlookVersion != 11 && P().machine().windows().FindWindowEx(0, 0, "rctrl_notewnd32", nullptr) == 0) return;
  const outlook::InspectorsPtr olInspectors = g.golApp->Inspectors();
  for (std::int32_t i = 1; i <= olInspectors->Count(); ++i) {
    const outlook::InspectorPtr olInspector = olInspectors->Item(i);
    const outlook::ItemPtr oItem = olInspector->CurrentItem();
    if (!oItem) continue;
    bool bWordMail = false;
    office::CommandBarPtr olComboBar;
    if (g.glOutlookVersion == 11) {
      if (olInspector->IsWordMail()) {
        bWordMail = true;
        IgnoreErrors([&] { olComboBar = hooks::AddIn().WordComboBar(olInspector); });
      } else {
        IgnoreErrors([&] { olComboBar = olInspector->CommandBars()->Item(g.gsAppTitle); });
      }
    } else if (oItem->Class() == outlook::olNote) {
      IgnoreErrors([&] { olComboBar = olInspector->CommandBars()->Item(g.gsAppTitle); });
    }
    if (olComboBar) UpdateRecentInspCatMenu(olComboBar, bWordMail);
  }
}

}  // namespace

void UpdateAllRecentCatMenus() {
  PassOn({"mComboDoc.UpdateAllRecentCatMenus"}, [] {
    HuntERR31::Trace("mComboDoc.UpdateAllRecentCatMenus");
    // The ribbon asks again for its recent-categorization menus: those of the
    // item windows and, from Outlook 2010 on, those of the main windows.
    if (G().glOutlookVersion >= 12) mRibbonBar::InvalidateRibbons("RecentCategorizations", 3);
    UpdateItemWindowRecentMenus();
    for (const MainWindowPtr& oExplWrap : hooks::AddIn().ExplWraps()) {
      if (oExplWrap->ComboBar()) UpdateRecentExplCatMenu(oExplWrap->Explorer(), oExplWrap->ComboBar(), 1);
    }
  });
}

}  // namespace qy::mComboDoc
