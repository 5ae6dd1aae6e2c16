// The dispatcher of the item-window and Word toolbars: every click of their
// buttons and menu entries reaches InspectorControlReturn with the item
// window and the toolbar, and runs the action the control names.
#include "addin/mInspectorBar.h"

#include <cstdint>
#include <string>

#include "builder/mActionsReport.h"
#include "categories/mActionsCopy.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/mSharedWindows.h"
#include "menus/MenuDoc.h"
#include "menus/mActionsCombos.h"
#include "menus/mRibbonBarContext.h"
#include "platform/Machine.h"
#include "platform/outlook/Inspector.h"
#include "platform/outlook/Item.h"
#include "platform/win/Windows.h"
#include "settings_ui/frmAbout.h"
#include "settings_ui/frmOptions.h"

namespace qy::mInspectorBar {
namespace {

using HuntERR31::Trace;

platform::Windows& Win() {
  return P().machine().windows();
}

bool WordMailWindow(const outlook::InspectorPtr& olInspector) {
  return G().glOutlookVersion == 11 && olInspector->IsWordMail() && olInspector->EditorType() != outlook::olEditorRTF;
}

// An open occurrence of a recurring series: its categories belong to the
// series, and the click is refused with a message.
void SeriesCheck(const outlook::InspectorPtr& olInspector) {
  const auto oAppt = std::dynamic_pointer_cast<outlook::AppointmentItem>(olInspector->CurrentItem());
  if (!oAppt) return;
  HuntERR31::Check(!oAppt->IsRecurring() || oAppt->RecurrenceState() == outlook::olApptMaster, ERR_APP_MESSAGE,
                   "You can only change categories by opening the series.");
}

// Shift held: the option ShiftReplace as it is; otherwise its inverse. With
// the default a plain click adds and Shift+click replaces.
bool ReplaceFlag() {
  const bool bShift = Win().GetAsyncKeyState(platform::VK_SHIFT) < 0;
  return bShift ? G().gbShiftReplace : !G().gbShiftReplace;
}

// The boxes of the bar are written to the item (the Remove button's work).
void WriteBoxes(const outlook::InspectorPtr& olInspector, const office::CommandBarPtr& olComboBar,
                std::string& sCriteria) {
  mActions::RemoveInspectorTags(olComboBar);
  DerazozadeInspectorItem(olInspector, olComboBar, olInspector->CurrentItem(), sCriteria);
}

}  // namespace

void InspectorControlReturn(const outlook::InspectorPtr& olInspector, const office::CommandBarPtr& olComboBar,
                            const office::CommandBarButtonPtr& Ctrl) {
  std::string sAction, sNodeName, sCriteria;
  PassOn({"mInspectorBar.InspectorControlReturn(olInspector,olComboBar,Ctrl)",
          [&] {
            return Values{Variant::Object("Inspector", olInspector != nullptr),
                          Variant::Object("CommandBar", olComboBar != nullptr),
                          Variant::Object("CommandBarButton", Ctrl != nullptr)};
          },
          "sAction,sNodeName,sCriteria",
          [&] {
            return Values{sAction, sNodeName, sCriteria};
          }},
         [&] {
           Trace("mInspectorBar.InspectorControlReturn");
           if (!Ctrl || !olInspector) HuntERR31::RaiseObjectNotSet();
           Globals& g = G();
           const bool bWordMail = WordMailWindow(olInspector);
           sNodeName = text::Replace(Ctrl->Tag(), bWordMail ? "WordMail." : "Inspector.", "");
           sAction = Ctrl->DescriptionText();
           if (sAction == "AddPathToComboBar") {
             SeriesCheck(olInspector);
             const pugi::xml_node oElement = mFiles::GetMenuElement(g.goGlobalDoc, sNodeName);
             if (!oElement) HuntERR31::RaiseObjectNotSet();
             mActions::AddPathToComboBar(oElement, olComboBar, olInspector, "Derazozade");
             DerazozadeInspectorItem(olInspector, olComboBar, olInspector->CurrentItem(), sCriteria);
             ApplyActionsInspectorItem(olInspector, olComboBar, olInspector->CurrentItem(), sCriteria);
           } else if (sAction == "PasteInspectorCategories") {
             SeriesCheck(olInspector);
             sCriteria = g.gsPasteCategories;
             AddInspectorCategories(olInspector, olComboBar, sCriteria, ReplaceFlag(), kTriggerPaste);
           } else if (sAction == "CopyInspectorCategories") {
             mActions::CopyInspectorCategories(olInspector);
           } else if (sAction == "RemoveInspectorTags" || sAction == "ClearAllTags") {
             WriteBoxes(olInspector, olComboBar, sCriteria);
           } else if (sAction == "RecentCategorizations") {
             SeriesCheck(olInspector);
             sCriteria = mRibbonBar::ContextRecentCategories(Ctrl->Tag(), Ctrl->Index(), nullptr);
             AddInspectorCategories(olInspector, olComboBar, sCriteria, ReplaceFlag(), kTriggerInside);
           } else if (sAction == "EditMenu") {
             g.gsActionNode = sNodeName;
             g.gsExpandedNodeName.clear();
             g.goEditMenuRootPopup = std::dynamic_pointer_cast<office::CommandBarPopup>(
                 olComboBar->FindControl(office::msoControlPopup, {}, std::string("Derazozade.RootMenu")));
             g.gbJump = bWordMail;
             mActions::ShowReport(olInspector);
           } else if (sAction == "Help") {
             if (!mShared::ShellEx(Win().GetForegroundWindow(), "hh.exe",
                                   (g.gsAppFolder / "Quillory.chm").string() + "::/html\\Outlook 2003 Items.htm", "",
                                   "open", 1, false))
               Raise(ERR_SAVE_ONLY, "Error opening Help file");
           } else if (sAction == "Configure") {
             frmOptions::ShowDialog();
           } else if (sAction == "About") {
             frmAbout::ShowDialog();
           }
         });
}

}  // namespace qy::mInspectorBar
