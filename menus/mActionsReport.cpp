#include "menus/mActionsReport.h"

#include <functional>

#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/mTools.h"
#include "menus/MenuDoc.h"
#include "menus/mMenus.h"
#include "platform/ComError.h"
#include "platform/forms/Types.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Inspector.h"
#include "platform/word/Word.h"

namespace qy::mActions {
namespace {

// The host refuses a modeless window while a modal one is displayed (401),
// or where modeless windows cannot be shown at all (406).
constexpr std::int32_t kErrNoModeless = 406;

// Activates the window a toolbar belongs to: a main window, an item window
// or the Word e-mail editor's document.
void ActivateOwner(const office::ObjectRef& oOwner) {
  switch (oOwner.Kind()) {
    case office::ObjectKind::Explorer:
      oOwner.As<outlook::Explorer>()->Activate();
      break;
    case office::ObjectKind::Inspector:
      oOwner.As<outlook::Inspector>()->Activate();
      break;
    case office::ObjectKind::Document:
      oOwner.As<word::Document>()->Activate();
      break;
    default:
      break;
  }
}

std::string LoadErrorText() {
  const std::string B = G().gsMsgBreak;
  return "You are attempting to open the Menu Builder from inside an Outlook " + B +
         "item that is locked and while the Menu Builder is currently displayed.  " + B +
         "Unfortunately, the Menu Builder cannot be opened from within a " + B +
         "locked Outlook item if the Menu Builder is already displayed.\r\n\r\n"
         "Therefore, to display the Menu Builder, you must first close both " +
         B + "the locked Outlook item and the Menu Builder, then re-open the " + B +
         "locked Outlook item, and then re-open the Menu Builder.";
}

// The popup of the menu below oPopup (at any depth) whose Tag is sTag.
office::CommandBarPopupPtr FindPopup(const office::CommandBarPopupPtr& oPopup, const std::string& sTag) {
  const office::CommandBarControlsPtr controls = oPopup->Controls();
  const std::int32_t lCount = controls->Count();
  for (std::int32_t i = 1; i <= lCount; ++i) {
    const auto oChild = std::dynamic_pointer_cast<office::CommandBarPopup>(controls->Item(i));
    if (!oChild) continue;
    if (oChild->Tag() == sTag) return oChild;
    if (office::CommandBarPopupPtr oFound = FindPopup(oChild, sTag)) return oFound;
  }
  return nullptr;
}

}  // namespace

void ShowReport(const mShared::WindowObject& objWindow) {
  std::int32_t lErrNumber = 0;
  std::string sErrDescription;
  PassOn({"mActions.ShowReport(objWindow)", [&] { return Values{Variant::Object("Window", !objWindow.IsNothing())}; },
          "lErrNumber,sErrDescription",
          [&] {
            return Values{lErrNumber, sErrDescription};
          }},
         [&] {
           forms::Form& report = hooks::MenuBuilder().Report().Window();
           try {
             report.Show(forms::vbModeless);
             return;
           } catch (const platform::ComError& e) {
             lErrNumber = e.number();
             sErrDescription = e.what();
             if (lErrNumber != forms::kErrModelessWhileModal && lErrNumber != kErrNoModeless)
               Raise(lErrNumber, sErrDescription, "mActions.ShowReport");
           }
           if (hooks::MenuBuilder().Loaded()) {
             mTools::DialogBox(LoadErrorText(), 48, "Menu Builder Load Error", objWindow);
             return;
           }
           report.Show(forms::vbModal);
         });
}

void ActivateMenuNode() {
  IgnoreErrors([] {
    Globals& g = G();
    const std::string sJump = g.gsExpandedNodeName;
    if (sJump.empty() || sJump == "Node" || !g.goGlobalDoc) return;
    const office::CommandBarPopupPtr oRoot = g.goEditMenuRootPopup;
    if (!oRoot) return;
    std::string sNodeName = sJump;
    IgnoreErrors([&] {
      const pugi::xml_node oElement = mFiles::GetMenuElement(g.goGlobalDoc, sJump);
      if (oElement && !oElement.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; })) {
        sNodeName = oElement.parent().name();
        g.gsExpandedNodeName = sNodeName;
      }
    });
    IgnoreErrors([&] {
      const office::CommandBarPtr oBar = oRoot->Parent();
      if (!oBar) return;
      // The window that owns the toolbar comes to the front first, so that
      // the menu opens where the user will see it.
      IgnoreErrors([&] { ActivateOwner(oBar->Parent()); });
      oBar->Visible(true);
    });
    IgnoreErrors([&] { oRoot->Execute(); });
    office::CommandBarPopupPtr oPopup;
    IgnoreErrors([&] { oPopup = FindPopup(oRoot, sNodeName); });
    if (oPopup) IgnoreErrors([&] { mMenus::ExpandParents(oPopup); });
  });
}

}  // namespace qy::mActions
