// The dispatcher of the item-window and Word toolbars: every click of their
// buttons and menu entries reaches InspectorControlReturn with the item
// window and the toolbar, and runs the row of the command table
// (menus/Commands.h) the control's action names; the toolbars' rows are
// this unit's and go to the look-up with the click.
#include "addin/mInspectorBar.h"

#include <cstdint>
#include <string>

#include "categories/mActionsCopy.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/mSharedWindows.h"
#include "menus/Commands.h"
#include "menus/MenuDoc.h"
#include "menus/mActionsCombos.h"
#include "menus/mActionsReport.h"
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

void AddPathCommand(commands::Click& c) {
  Globals& g = G();
  SeriesCheck(c.olInspector);
  const pugi::xml_node oElement = mFiles::GetMenuElement(g.goGlobalDoc, c.sCtrlID);
  if (!oElement) HuntERR31::RaiseObjectNotSet();
  mActions::AddPathToComboBar(oElement, c.olComboBar, c.olInspector, "Derazozade");
  DerazozadeInspectorItem(c.olInspector, c.olComboBar, c.olInspector->CurrentItem(), c.sCriteria);
  ApplyActionsInspectorItem(c.olInspector, c.olComboBar, c.olInspector->CurrentItem(), c.sCriteria);
}

void PasteCommand(commands::Click& c) {
  Globals& g = G();
  SeriesCheck(c.olInspector);
  c.sCriteria = g.gsPasteCategories;
  AddInspectorCategories(c.olInspector, c.olComboBar, c.sCriteria, ReplaceFlag(), kTriggerPaste);
}

void RecentCategorizationsCommand(commands::Click& c) {
  SeriesCheck(c.olInspector);
  c.sCriteria = mRibbonBar::ContextRecentCategories(c.BarCtrl->Tag(), c.BarCtrl->Index(), nullptr);
  AddInspectorCategories(c.olInspector, c.olComboBar, c.sCriteria, ReplaceFlag(), kTriggerInside);
}

void EditMenuCommand(commands::Click& c) {
  Globals& g = G();
  g.gsActionNode = c.sCtrlID;
  g.gsExpandedNodeName.clear();
  g.goEditMenuRootPopup = std::dynamic_pointer_cast<office::CommandBarPopup>(
      c.olComboBar->FindControl(office::msoControlPopup, {}, std::string("Derazozade.RootMenu")));
  g.gbJump = c.bWordMail;
  mActions::ShowReport(c.olInspector);
}

void HelpCommand(commands::Click&) {
  Globals& g = G();
  if (!mShared::ShellEx(Win().GetForegroundWindow(), "hh.exe",
                        (g.gsAppFolder / "Quillory.chm").string() + "::/html\\Outlook 2003 Items.htm", "", "open", 1,
                        false))
    Raise(ERR_SAVE_ONLY, "Error opening Help file");
}

void RemoveCommand(commands::Click& c) {
  WriteBoxes(c.olInspector, c.olComboBar, c.sCriteria);
}

// The item-window toolbar's rows of the command table, in the order its
// dispatcher tested them.
constexpr commands::Row kToolbarRows[] = {
    {commands::kAddPathToComboBar, AddPathCommand, commands::kItemToolbar, nullptr},
    {commands::kPasteInspectorCategories, PasteCommand, commands::kItemToolbar, nullptr},
    {commands::kCopyInspectorCategories, [](commands::Click& c) { mActions::CopyInspectorCategories(c.olInspector); },
     commands::kItemToolbar, nullptr},
    {commands::kRemoveInspectorTags, RemoveCommand, commands::kItemToolbar, nullptr},
    {commands::kClearAllTags, RemoveCommand, commands::kItemToolbar, nullptr},
    {commands::kRecentCategorizations, RecentCategorizationsCommand, commands::kItemToolbar, nullptr},
    {commands::kEditMenu, EditMenuCommand, commands::kItemToolbar, nullptr},
    {commands::kHelp, HelpCommand, commands::kItemToolbar, nullptr},
    {commands::kConfigure, [](commands::Click&) { frmOptions::ShowDialog(); }, commands::kItemToolbar, nullptr},
    {commands::kAbout, [](commands::Click&) { frmAbout::ShowDialog(); }, commands::kItemToolbar, nullptr},
};

}  // namespace

std::span<const commands::Row> CommandRows() {
  return kToolbarRows;
}

void InspectorControlReturn(const outlook::InspectorPtr& olInspector, const office::CommandBarPtr& olComboBar,
                            const office::CommandBarButtonPtr& Ctrl) {
  commands::Click c;
  c.olInspector = olInspector;
  c.olComboBar = olComboBar;
  c.BarCtrl = Ctrl;
  PassOn({"mInspectorBar.InspectorControlReturn(olInspector,olComboBar,Ctrl)",
          [&] {
            return Values{Variant::Object("Inspector", olInspector != nullptr),
                          Variant::Object("CommandBar", olComboBar != nullptr),
                          Variant::Object("CommandBarButton", Ctrl != nullptr)};
          },
          "sAction,sNodeName,sCriteria",
          [&] {
            return Values{c.sAction, c.sCtrlID, c.sCriteria};
          }},
         [&] {
           Trace("mInspectorBar.InspectorControlReturn");
           if (!Ctrl || !olInspector) HuntERR31::RaiseObjectNotSet();
           c.bWordMail = WordMailWindow(olInspector);
           c.sCtrlID = text::Replace(Ctrl->Tag(), c.bWordMail ? "WordMail." : "Inspector.", "");
           c.sAction = Ctrl->DescriptionText();
           commands::Dispatch(commands::kItemToolbar, c.sAction, c, kToolbarRows);
         });
}

}  // namespace qy::mInspectorBar
