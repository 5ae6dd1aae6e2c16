// The command table: the handlers of the ribbons' and Outlook 2007's item
// context menu's commands, their rows, and the look-up every surface's
// dispatcher runs its click through.
#include "menus/Commands.h"

#include <cstdint>
#include <memory>
#include <string>

#include "categories/frmCatActOpt.h"
#include "categories/frmCatActions.h"
#include "categories/mActionsCopy.h"
#include "categories/mActionsDerazozade.h"
#include "categories/mActionsFolders.h"
#include "categories/mCatActions.h"
#include "categories/mSpecialDocs.h"
#include "core/HuntERR31.h"
#include "core/MSendInput.h"
#include "core/MainWindows.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "core/mSettings.h"
#include "core/mSharedWindows.h"
#include "menus/MenuDoc.h"
#include "menus/MenusHooks.h"
#include "menus/mComboDoc.h"
#include "menus/mExplorerBar.h"
#include "menus/mRibbonBar.h"
#include "menus/mRibbonBarContext.h"
#include "menus/mRibbonBarInspDispatch.h"
#include "platform/Machine.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Inspector.h"
#include "platform/outlook/Item.h"
#include "platform/win/Windows.h"
#include "query/mExplorerBarSearch.h"

namespace qy::commands {
namespace {

using mRibbonBar::InvalidateRibbons;

// Triggers of the category actions.
constexpr std::int32_t kTriggerBySubject = 0;
constexpr std::int32_t kTriggerMenu = 2;
constexpr std::int32_t kTriggerPaste = mCatActions::kActionPaste;
constexpr std::int32_t kTriggerInside = 16;
constexpr std::int32_t kTriggerManual = mCatActions::kActionManual;

platform::Windows& Win() {
  return P().machine().windows();
}

bool KeyHeld(int vk) {
  return Win().GetAsyncKeyState(vk) < 0;
}

// --- The main window's ribbon ---------------------------------------------------------

// The wrapper of the main window.
MainWindowPtr ExplWrapOf(const outlook::ExplorerPtr& olExplorer) {
  outlook::ExplorerPtr olWindow = olExplorer;
  office::CommandBarPtr olNoComboBar;
  std::string sNoKey;
  return mainwin::AddIn().GetExplWrap(olWindow, olNoComboBar, sNoKey, false);
}

bool ModifierRule(const outlook::ExplorerPtr& olExplorer, const std::string& sCategories, std::int32_t lTrigger,
                  bool& bProgressBar) {
  return mActions::TagItemsByModifierKeys(olExplorer, sCategories, lTrigger, bProgressBar);
}

// The number that remains of the id without sWord.
std::int32_t EntryNumber(const std::string& sId, const std::string& sWord) {
  return static_cast<std::int32_t>(vb::Val(text::Replace(sId, sWord, "")));
}

// The keytips that re-open the Derazozade menu go out only while the main
// window that was clicked is still the foreground window: they never reach
// another window.
void ReopenMenu(const outlook::ExplorerPtr& olExplorer, const std::string& sSendKeys) {
  if (sSendKeys == "NoSendKeys") return;
  const platform::HWND hWndExplorer = ExplWrapOf(olExplorer)->hWndExplorer();
  if (hWndExplorer == 0 || Win().GetForegroundWindow() != hWndExplorer) return;
  MSendInput::MySendKeys(sSendKeys, 0);
}

void RibbonAddPath(Click& c) {
  Globals& g = G();
  mRibbonBar::ParseExplCtrlID(c.RibbonCtrl, c.sCtrlID, c.sAction, c.sSendKeys);
  const pugi::xml_node oElement = mFiles::GetMenuElement(g.goGlobalDoc, c.sCtrlID);
  if (!oElement) Raise(VBERR_OBJECT_NOT_SET, "Object variable or With block variable not set");
  if (c.sAction != "Derazozade") {
    mRibbonBar::AddPathToQuery(c.olExplorer, oElement, c.sAction);
    return;
  }
  if (!mRibbonBar::CategoriesFromMenu(c.sCriteria, oElement, mShared::WindowObject(c.olExplorer))) return;
  const bool bNoCtrl = ModifierRule(c.olExplorer, c.sCriteria, kTriggerMenu, c.bProgressBar);
  if (bNoCtrl && !c.bProgressBar && g.gbAutoExpandMenu) ReopenMenu(c.olExplorer, c.sSendKeys);
  mComboDoc::SaveRecentCategorization(c.sCriteria, nullptr, "mRibbonBar.ExplRibbonControlReturn.AddPathToComboBar");
}

void RibbonAddDate(Click& c) {
  Globals& g = G();
  mRibbonBar::ParseExplCtrlID(c.RibbonCtrl, c.sCtrlID, c.sAction, c.sSendKeys);
  const pugi::xml_node oElement = mFiles::GetMenuElement(g.goGlobalDoc, c.sCtrlID);
  if (!oElement) Raise(VBERR_OBJECT_NOT_SET, "Object variable or With block variable not set");
  mRibbonBar::AddDateToQuery(c.olExplorer, oElement, c.sAction);
}

void RibbonHelp(Click&) {
  Globals& g = G();
  // The viewer is started by its full path with the page as its one
  // argument; a failure is recorded by the shell helper.
  mShared::ShellEx(Win().GetForegroundWindow(), "hh.exe",
                   (g.gsAppFolder / "Quillory.chm").string() + "::/html\\Introduction.htm", "", "open", 1, false);
}

void RibbonApplyCatActions(Click& c) {
  std::string sNone;
  mActions::TagItems(c.olExplorer, sNone, false, false, kTriggerManual, c.bProgressBar);
}

void RibbonDisableCatActions(Click&) {
  Globals& g = G();
  g.gbDisableCatActions = !g.gbDisableCatActions;
  mSettings::SaveXMLSetting("Options", "DisableCatActions", g.gbDisableCatActions);
  mainwin::AddIn().ResetCEDisableCatActions();
  InvalidateRibbons("grpQYActions.DisableCatActions", 8);
  InvalidateRibbons("grpQYActions.DisableCatActions", 16);
  InvalidateRibbons("DisableCatActions.2", 1);
}

void RibbonPaste(Click& c) {
  Globals& g = G();
  // Nothing copied: nothing to paste, whatever the keys say.
  c.sCriteria = g.gsPasteCategories;
  if (c.sCriteria.empty()) return;
  ModifierRule(c.olExplorer, c.sCriteria, kTriggerPaste, c.bProgressBar);
  mComboDoc::SaveRecentCategorization(c.sCriteria, nullptr, "mRibbonBar.ExplRibbonControlReturn.RibbonPaste");
}

void RibbonClearAllTags(Click& c) {
  std::string sNone;
  mActions::TagItems(c.olExplorer, sNone, true, true, kTriggerMenu, c.bProgressBar);
}

void RibbonRecentCategorizations(Click& c) {
  std::int32_t lIndex = EntryNumber(c.RibbonCtrl->Id(), "RecentRibbonCategorizations");
  c.sCriteria = mComboDoc::GetRecentCategories("Recent.RibbonCategorization", lIndex, nullptr);
  ModifierRule(c.olExplorer, c.sCriteria, kTriggerMenu, c.bProgressBar);
}

void RibbonRecentSearches(Click& c) {
  Globals& g = G();
  c.sCriteria =
      mComboDoc::GetRecentSearchString("Recent.RibbonSearch", EntryNumber(c.RibbonCtrl->Id(), "RecentRibbonSearches"));
  std::string sQuery = " AND " + c.sCriteria;
  switch (g.gSearchEngineType) {
    case 4:
      mExplorerBar::AddInstantSearchString(c.olExplorer, sQuery, mRibbonBar::ItemDropDownIndex(), false);
      break;
    case 8:
      ExplWrapOf(c.olExplorer)->AddLookeen2010SearchString(sQuery, mRibbonBar::ItemDropDownIndex(), true, false);
      break;
    case 16:
      mExplorerBar::AddTaglocitySearchString(c.olExplorer, sQuery, mRibbonBar::ItemDropDownIndex(), false);
      break;
    default:
      break;
  }
}

void RibbonEditMenu(Click& c) {
  Globals& g = G();
  mRibbonBar::ParseExplCtrlID(c.RibbonCtrl, c.sCtrlID, c.sAction, c.sSendKeys);
  g.gsActionNode = c.sCtrlID;
  // The ribbon re-opens no menu after the Menu Builder closes.
  g.gsExpandedNodeName.clear();
  g.goEditMenuRootPopup.reset();
  hooks::menus::MenuBuilder().Show(c.olExplorer);
}

// --- Both ribbons -------------------------------------------------------------------

void UpdatesCommand(Click&) {
  Globals& g = G();
  g.gbAutomaticUpdateCheck = false;
  hooks::menus::SettingsUi().CheckForUpdates();
}

void AboutCommand(Click&) {
  hooks::menus::SettingsUi().ShowAbout();
}

void ConfigureCommand(Click&) {
  hooks::menus::SettingsUi().ShowOptions();
}

void EditCatActionsCommand(Click&) {
  mainwin::AddIn().ShowCatActions();
}

void SettingsCatActionsCommand(Click&) {
  // The dialog works on the rules of the window, loaded unseen when it is
  // not open.
  if (!frmCatActions::Loaded()) {
    frmCatActions::SilentLoad(true);
    frmCatActions::Load();
  }
  frmCatActOpt::ShowDefaultOnly();
  if (frmCatActions::Loaded()) frmCatActions::Unload();
}

// --- The item window's ribbon -------------------------------------------------------

outlook::ItemPtr CurrentItemOf(const outlook::InspectorPtr& olInspector) {
  if (!olInspector) HuntERR31::RaiseObjectNotSet();
  return olInspector->CurrentItem();
}

// An occurrence (or exception) of a recurring appointment: its categories
// belong to the series.
void SeriesGuard(const outlook::InspectorPtr& olInspector) {
  const auto oAppt = std::dynamic_pointer_cast<outlook::AppointmentItem>(CurrentItemOf(olInspector));
  if (!oAppt) return;
  HuntERR31::Check(!oAppt->IsRecurring() || oAppt->RecurrenceState() == outlook::olApptMaster, ERR_APP_MESSAGE,
                   "You can only change categories by opening the series.");
}

// The n-th newest recent categorization of the global list; it becomes the
// newest again. No such entry cancels.
std::string RecentCategories(std::int32_t lIndex) {
  return mRibbonBar::ContextRecentCategories("Recent.RibbonCategorizations", lIndex, nullptr);
}

// The keytips that re-open the Derazozade menu go out only while the item
// window that was clicked is still the foreground window.
void ReopenMenu(const outlook::InspectorPtr& olInspector, const std::string& sSendKeys) {
  const platform::HWND hWnd = olInspector->Hwnd();
  if (hWnd == 0 || Win().GetForegroundWindow() != hWnd) return;
  MSendInput::MySendKeys(sSendKeys, 0);
}

void ItemRibbonAddPath(Click& c) {
  Globals& g = G();
  SeriesGuard(c.olInspector);
  mRibbonBar::ParseInspCtrlID(c.RibbonCtrl, c.sCtrlID, c.sSendKeys);
  const pugi::xml_node oElement = mFiles::GetMenuElement(g.goGlobalDoc, c.sCtrlID);
  if (!oElement) HuntERR31::RaiseObjectNotSet();
  // A blank entry has shown its message: the pick ends here.
  if (!mRibbonBar::CategoriesFromMenu(c.sCriteria, oElement, mShared::WindowObject(c.olInspector))) return;
  mRibbonBar::DerazozadeCurrentItem(c.olInspector, c.sCriteria, kTriggerInside);
  if (!KeyHeld(platform::VK_CONTROL) && g.gbAutoExpandMenu) ReopenMenu(c.olInspector, c.sSendKeys);
}

void ItemRibbonHelp(Click&) {
  Globals& g = G();
  // A viewer that cannot be started is recorded by the shell helper only.
  mShared::ShellEx(Win().GetForegroundWindow(), "hh.exe",
                   (g.gsAppFolder / "Quillory.chm").string() + "::/html\\Outlook 2007 Items.htm", "", "open", 1, false);
}

void ItemRibbonEditMenu(Click& c) {
  Globals& g = G();
  mRibbonBar::ParseInspCtrlID(c.RibbonCtrl, c.sCtrlID, c.sSendKeys);
  g.gsActionNode = c.sCtrlID;
  g.gsExpandedNodeName.clear();
  g.goEditMenuRootPopup.reset();
  hooks::menus::MenuBuilder().Show(c.olInspector);
}

void ItemRibbonApplyCatActions(Click& c) {
  c.sCriteria.clear();
  mRibbonBar::DerazozadeCurrentItem(c.olInspector, c.sCriteria, kTriggerManual);
}

void ItemRibbonDisableCatActions(Click&) {
  Globals& g = G();
  g.gbDisableCatActions = !g.gbDisableCatActions;
  mSettings::SaveXMLSetting("Options", "DisableCatActions", g.gbDisableCatActions);
  mainwin::AddIn().ResetCEDisableCatActions();
  InvalidateRibbons("grpQYActions.DisableCatActions", 16);
  if (g.glOutlookVersion > 12) {
    InvalidateRibbons("grpQYActions.DisableCatActions", 8);
    InvalidateRibbons("DisableCatActions.2", 1);
  } else {
    mExplorerBar::SetAllPopupButtonStates(1);
  }
}

void ItemRibbonClearAllTags(Click& c) {
  Globals& g = G();
  SeriesGuard(c.olInspector);
  const outlook::ItemPtr oItem = CurrentItemOf(c.olInspector);
  if (!oItem) return;
  // Left unsaved in the window: the user saves the item.
  IgnoreErrors([&] { oItem->Categories(""); });
  if (g.gbTaglocityInstalled) hooks::menus::AddIn().TagInspectorItem("", c.olInspector->Caption());
}

void ItemRibbonRecentCategorizations(Click& c) {
  SeriesGuard(c.olInspector);
  c.sCriteria = RecentCategories(
      static_cast<std::int32_t>(vb::Val(text::Replace(c.RibbonCtrl->Id(), "RecentRibbonCategorizations", ""))));
  mRibbonBar::DerazozadeCurrentItem(c.olInspector, c.sCriteria, kTriggerInside);
}

void ItemRibbonPaste(Click& c) {
  Globals& g = G();
  SeriesGuard(c.olInspector);
  // Nothing copied: nothing to paste, whatever the keys say.
  c.sCriteria = g.gsPasteCategories;
  if (c.sCriteria.empty()) return;
  mRibbonBar::DerazozadeCurrentItem(c.olInspector, c.sCriteria, kTriggerPaste);
}

// --- Outlook 2007's item context menu ---------------------------------------------------

void ContextAddPath(Click& c) {
  Globals& g = G();
  c.sCtrlID = text::Replace(c.BarCtrl->Tag(), "Context.", "");
  const pugi::xml_node oElement = mFiles::GetMenuElement(g.goGlobalDoc, c.sCtrlID);
  if (!oElement) HuntERR31::RaiseObjectNotSet();
  // A blank entry has shown its message: the pick ends here.
  if (!mRibbonBar::CategoriesFromMenu(c.sCriteria, oElement, mShared::WindowObject(c.olExplorer))) return;
  mActions::TagItemsByModifierKeys(c.olExplorer, c.sCriteria, kTriggerMenu, c.bProgressBar);
  mComboDoc::SaveRecentCategorization(c.sCriteria, c.olExplorer, "mRibbonBar.ContextControlReturn.AddPathToComboBar");
}

void ContextHelp(Click&) {
  Globals& g = G();
  // A viewer that cannot be started is recorded by the shell helper only.
  mShared::ShellEx(P().machine().windows().GetForegroundWindow(), "hh.exe", (g.gsAppFolder / "Quillory.chm").string(),
                   "", "open", 1, false);
}

void ContextEditMenu(Click& c) {
  Globals& g = G();
  g.gsActionNode = text::Replace(c.BarCtrl->Tag(), "Context.", "");
  g.gsExpandedNodeName.clear();
  g.goEditMenuRootPopup.reset();
  hooks::menus::MenuBuilder().Show(c.olExplorer);
}

void ContextClearAllTags(Click& c) {
  c.sCriteria.clear();
  mActions::TagItems(c.olExplorer, c.sCriteria, true, true, kTriggerMenu, c.bProgressBar);
}

void ContextRecentCategorizations(Click& c) {
  // The lookup makes the entry the newest; nothing more is saved.
  c.sCriteria = mRibbonBar::ContextRecentCategories(c.BarCtrl->Tag(), c.BarCtrl->Index(), c.olExplorer);
  mActions::TagItemsByModifierKeys(c.olExplorer, c.sCriteria, kTriggerMenu, c.bProgressBar);
}

void ContextPaste(Click& c) {
  mActions::PasteExplorerCategories(c.olExplorer, "mRibbonBar.ContextControlReturn.PasteExplorerCategories");
}

// --- The rows ------------------------------------------------------------------------

constexpr std::uint8_t kBothRibbons = kRibbon | kItemRibbon;
constexpr std::uint8_t kCommandBars = kContextMenu | kItemToolbar;

// In the order each dispatcher tested its names; a name has at most one row
// per surface.
constexpr Row kOwnRows[] = {
    // Main window's ribbon.
    {kAddPathToComboBar, RibbonAddPath, kRibbon, kButtonCallback},
    {kAddDateToComboBar, RibbonAddDate, kRibbon, kButtonCallback},
    {kUpdates, UpdatesCommand, kBothRibbons, kButtonCallback},
    {kEditCategories, [](Click& c) { ExplWrapOf(c.olExplorer)->LoadTaskPane(true, true); }, kRibbon, kButtonCallback},
    {kCEPositionLeft, [](Click& c) { ExplWrapOf(c.olExplorer)->PositionTaskPane(0); }, kRibbon, kButtonCallback},
    {kCEPositionRight, [](Click& c) { ExplWrapOf(c.olExplorer)->PositionTaskPane(2); }, kRibbon, kButtonCallback},
    {kCEPositionTop, [](Click& c) { ExplWrapOf(c.olExplorer)->PositionTaskPane(1); }, kRibbon, kButtonCallback},
    {kCEPositionBottom, [](Click& c) { ExplWrapOf(c.olExplorer)->PositionTaskPane(3); }, kRibbon, kButtonCallback},
    {kCloseCE, [](Click& c) { ExplWrapOf(c.olExplorer)->CloseTaskPane(); }, kRibbon, kButtonCallback},
    {kAbout, AboutCommand, kBothRibbons | kContextMenu, kButtonCallback},
    {kHelp, RibbonHelp, kRibbon, kButtonCallback},
    {kLayout, [](Click& c) { hooks::menus::SettingsUi().ShowLayouts(c.olExplorer); }, kRibbon, kButtonCallback},
    {kConfigure, ConfigureCommand, kBothRibbons, kButtonCallback},
    {kEditCatActions, EditCatActionsCommand, kBothRibbons, kButtonCallback},
    {kApplyCatActions, RibbonApplyCatActions, kRibbon, kButtonCallback},
    {kDisableCatActions, RibbonDisableCatActions, kRibbon, kToggleCallback},
    {kSettingsCatActions, SettingsCatActionsCommand, kBothRibbons, kButtonCallback},
    {kRibbonCopy, [](Click& c) { mActions::CopyExplorerCategories(c.olExplorer); }, kRibbon, kButtonCallback},
    {kCopyExplorerCategories, [](Click& c) { mActions::CopyExplorerCategories(c.olExplorer); }, kRibbon | kContextMenu,
     kButtonCallback},
    {kRibbonPaste, RibbonPaste, kRibbon, kButtonCallback},
    {kPasteExplorerCategories, RibbonPaste, kRibbon, kButtonCallback},
    {kRibbonUndo, [](Click& c) { mSpecialDocs::UndoExplorer(c.olExplorer, c.sTag == kRibbonUndo); }, kRibbon,
     kButtonCallback},
    {kRibbonRedo, [](Click& c) { mSpecialDocs::UndoExplorer(c.olExplorer, c.sTag == kRibbonUndo); }, kRibbon,
     kButtonCallback},
    {kUndoSelected, [](Click& c) { mSpecialDocs::UndoSelected(c.olExplorer, c.sTag == kUndoSelected); }, kRibbon,
     kButtonCallback},
    {kRedoSelected, [](Click& c) { mSpecialDocs::UndoSelected(c.olExplorer, c.sTag == kUndoSelected); }, kRibbon,
     kButtonCallback},
    {kClearAllTags, RibbonClearAllTags, kRibbon, kButtonCallback},
    {kDerazozadeBySubject, [](Click& c) { ModifierRule(c.olExplorer, "", kTriggerBySubject, c.bProgressBar); }, kRibbon,
     kButtonCallback},
    {kClearTagsByFolder, [](Click& c) { mActions::TagFolders(c.olExplorer, "", true, true); }, kRibbon,
     kButtonCallback},
    {kRecentCategorizations, RibbonRecentCategorizations, kRibbon, kButtonCallback},
    {kRecentSearches, RibbonRecentSearches, kRibbon, kButtonCallback},
    {kEditMenu, RibbonEditMenu, kRibbon, kButtonCallback},

    // Item window's ribbon (Updates, About, Configure, EditCatActions and
    // SettingsCatActions above).
    {kAddPathToComboBar, ItemRibbonAddPath, kItemRibbon, kButtonCallback},
    {kHelp, ItemRibbonHelp, kItemRibbon, kButtonCallback},
    {kEditMenu, ItemRibbonEditMenu, kItemRibbon, kButtonCallback},
    {kApplyCatActions, ItemRibbonApplyCatActions, kItemRibbon, kButtonCallback},
    {kDisableCatActions, ItemRibbonDisableCatActions, kItemRibbon, kToggleCallback},
    {kClearAllTags, ItemRibbonClearAllTags, kItemRibbon, kButtonCallback},
    {kRecentCategorizations, ItemRibbonRecentCategorizations, kItemRibbon, kButtonCallback},
    {kRibbonCopy, [](Click& c) { mActions::CopyInspectorCategories(c.olInspector); }, kItemRibbon, kButtonCallback},
    {kRibbonPaste, ItemRibbonPaste, kItemRibbon, kButtonCallback},

    // Outlook 2007's item context menu (About and CopyExplorerCategories
    // above).
    {kAddPathToComboBar, ContextAddPath, kContextMenu, nullptr},
    {kHelp, ContextHelp, kContextMenu, nullptr},
    {kEditMenu, ContextEditMenu, kContextMenu, nullptr},
    {kClearAllTags, ContextClearAllTags, kContextMenu, nullptr},
    {kRecentCategorizations, ContextRecentCategorizations, kContextMenu, nullptr},
    {kPasteExplorerCategories, ContextPaste, kContextMenu, nullptr},
};

static_assert((kCommandBars & (kRibbon | kItemRibbon)) == 0);

}  // namespace

std::span<const Row> OwnRows() {
  return kOwnRows;
}

const Row* Find(Surface surface, std::string_view sTag, std::span<const Row> rowsFromAbove) {
  for (std::span<const Row> rows : {OwnRows(), rowsFromAbove}) {
    for (const Row& row : rows) {
      if ((row.surfaces & surface) != 0 && row.tag == sTag) return &row;
    }
  }
  return nullptr;
}

void Dispatch(Surface surface, const std::string& sTag, Click& c, std::span<const Row> rowsFromAbove) {
  c.sTag = sTag;
  if (const Row* row = Find(surface, sTag, rowsFromAbove)) row->run(c);
}

}  // namespace qy::commands
