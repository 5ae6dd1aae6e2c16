#include "menus/mExplorerBar.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "categories/frmCatActions.h"
#include "categories/mActionsCopy.h"
#include "categories/mActionsDerazozade.h"
#include "categories/mActionsFolders.h"
#include "categories/mSpecialDocs.h"
#include "core/HuntERR31.h"
#include "core/MainWindows.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/mSettings.h"
#include "core/mSharedWindows.h"
#include "core/mTools.h"
#include "menus/ExplCombo.h"
#include "menus/MenuDoc.h"
#include "menus/MenusHooks.h"
#include "menus/mActionsCombos.h"
#include "menus/mComboDoc.h"
#include "menus/mExplorerBarInternal.h"
#include "menus/mRibbonBar.h"
#include "platform/Machine.h"
#include "platform/System.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/Explorer.h"
#include "platform/win/Windows.h"
#include "query/frmDatePicker.h"
#include "query/mQueries.h"

namespace qy::mExplorerBar {

std::string detail::MessageLineBreak() {
  platform::OsVersionInfo info;
  if (P().machine().system().GetVersionEx(info) && info.majorVersion < 6) return std::string(text::kCrLf);
  return {};
}

namespace {

// Triggers of the category actions.
constexpr std::int32_t kTriggerBySubject = 0;
constexpr std::int32_t kTriggerMenu = 2;
constexpr std::int32_t kTriggerPaste = 8;
constexpr std::int32_t kTriggerManual = 1024;

constexpr const char* kFilterViewMessage =
    "Items cannot be filtered in the current Outlook view.\r\n"
    "Please switch to a view where items can be filtered and try again.";
constexpr const char* kCategorizeViewMessage =
    "Items cannot be categorized in the current Outlook view.\r\n"
    "Please switch to a view where items can be categorized and try again.";

// What one click hands its row: the window, its toolbar, the clicked control
// and the values the dispatcher's record shows.
struct Click {
  const outlook::ExplorerPtr& olExplorer;
  const office::CommandBarPtr& olComboBar;
  const office::CommandBarButtonPtr& Ctrl;
  std::string& sCaption;
  std::string& sCriteria;
  std::string& sTag;
  std::string& sAction;
};

platform::Windows& Win() {
  return P().machine().windows();
}

// The menu prefix of a control's tag: the text before its first ".".
std::string TagPrefix(const std::string& sCtrlTag) {
  return sCtrlTag.substr(0, sCtrlTag.find('.'));
}

// The control's Tag split into the menu's name (before the first ".") and
// the entry's element name (the Tag without the menu's name and its dot). A
// Tag without "." cannot be split.
void SplitTag(const std::string& sCtrlTag, std::string& sAction, std::string& sTag) {
  const std::size_t lDot = sCtrlTag.find('.');
  if (lDot == std::string::npos) Raise(VBERR_INVALID_CALL, "Invalid procedure call or argument");
  sAction = sCtrlTag.substr(0, lDot);
  sTag = text::Replace(sCtrlTag, sAction + ".", "");
}

// Categorizes the selection with the modifier keys held now (Ctrl removes,
// Shift swaps append and replace as ShiftReplace says).
void ModifierRule(const outlook::ExplorerPtr& olExplorer, const std::string& sCategories, std::int32_t lTrigger) {
  bool bProgressBar = false;
  mActions::TagItemsByModifierKeys(olExplorer, sCategories, lTrigger, bProgressBar);
}

void TagItems(const outlook::ExplorerPtr& olExplorer, std::string sCategories, bool bReplace, bool bRemove,
              std::int32_t lTrigger) {
  bool bProgressBar = false;
  mActions::TagItems(olExplorer, sCategories, bReplace, bRemove, lTrigger, bProgressBar);
}

// A date entry that asks for a day ("On", "On or Before", "On or After"):
// its box is added and the date picker completes it under the box.
void AddDateRow(Click& c) {
  mActions::CleanComboBar(c.olComboBar);
  SplitTag(c.Ctrl->Tag(), c.sAction, c.sTag);
  std::int32_t lComboType = 2;
  if (c.sAction == "Filter") {
    mainwin::ValidateExplorerSelection(c.olExplorer, kFilterViewMessage);
    lComboType = 1;
  }
  const pugi::xml_node oElement = mFiles::GetMenuElement(G().goGlobalDoc, c.sTag);
  if (!oElement) HuntERR31::RaiseObjectNotSet();
  c.sCriteria = oElement.attribute("Criteria").value();
  c.sCaption = text::Replace(c.sCriteria, ".", " ");
  Globals& g = G();
  g.gsActionNode.clear();
  mSinkCombo::AddExplorerComboBox(c.sCaption, c.sCriteria, "Node.Standard", c.Ctrl->TooltipText(), lComboType,
                                  c.olExplorer, c.olComboBar, "", std::nullopt, std::nullopt, g.gsActionNode, -1);
  if (g.gsActionNode.empty()) return;
  frmDatePicker::Instance()->Show(forms::vbModeless);
}

// Outlook's Filter dialog: the filter built there becomes a filter box, and
// the toolbar's filters are applied.
void CreateCustomFilter(Click& c) {
  mainwin::ValidateExplorerSelection(c.olExplorer, kFilterViewMessage);
  const std::string sQuery = mQueries::CustomFilter("", 0);
  if (sQuery.empty()) return;
  std::string sExplComboID;
  mSinkCombo::AddExplorerComboBox("Custom Filter", sQuery, "Node.Custom", "Outlook Filter", 1, c.olExplorer,
                                  c.olComboBar, "", std::nullopt, std::nullopt, sExplComboID, -1);
  ApplyExplorerBar(c.olExplorer, c.olComboBar, 1);
  mQueries::ReApplySearch(c.olExplorer);
}

// The text of the window's Instant Search box becomes a search box.
void CreateCustomSearch(Click& c) {
  outlook::ExplorerPtr olExplorer = c.olExplorer;
  const std::string sSearch = mainwin::GetCurrentSearchString(olExplorer);
  if (sSearch.empty()) {
    const std::string sBreak = detail::MessageLineBreak();
    mTools::DialogBox("Custom Search adds the currently active Instant Search criteria to " + sBreak +
                          "a Combo Box on the " + G().gsAppTitle + " toolbar.  For this to work, a " + sBreak +
                          "search criteria needs to be active in the Instant Search text box.\r\n\r\n"
                          "Please enter a search criteria in the Instant Search text box and " +
                          sBreak + "then try the Custom Search command again.",
                      64, "Custom Search", mShared::WindowObject(c.olExplorer));
    return;
  }
  std::string sExplComboID;
  mSinkCombo::AddExplorerComboBox("Custom Search", sSearch, "Node.Custom", "Outlook Search", 2, c.olExplorer,
                                  c.olComboBar, "", std::nullopt, std::nullopt, sExplComboID, -1);
  ApplyExplorerBar(c.olExplorer, c.olComboBar, 2);
}

// A category entry of the toolbar's Derazozade menu picked while entries do
// not go to the category boxes: the selection is categorized at once with
// the modifier keys, the categories become the newest recent
// categorization, and with AutoExpandMenu the menu opens again for the next
// pick. A blank entry has shown its message and changes nothing.
void DirectCategoryPick(Click& c) {
  const pugi::xml_node oElement = mFiles::GetMenuElement(G().goGlobalDoc, c.sTag);
  if (!oElement) HuntERR31::RaiseObjectNotSet();
  std::string sCategories;
  if (!mRibbonBar::CategoriesFromMenu(sCategories, oElement, mShared::WindowObject(c.olExplorer))) return;
  ModifierRule(c.olExplorer, sCategories, kTriggerMenu);
  mComboDoc::SaveRecentCategorization(sCategories, c.olExplorer,
                                      "mExplorerBar.ExplorerControlReturn.AddPathToComboBar");
  if (!G().gbAutoExpandMenu) return;
  IgnoreErrors([&] {
    outlook::ExplorerPtr olNoExplorer;
    office::CommandBarPtr olBar = c.olComboBar;
    std::string sNoKey;
    const MainWindowPtr wrapper = mainwin::AddIn().GetExplWrap(olNoExplorer, olBar, sNoKey, false);
    const auto popup = std::dynamic_pointer_cast<office::CommandBarPopup>(
        c.olComboBar->FindControl(office::msoControlPopup, std::nullopt, std::string("Derazozade.RootMenu")));
    if (wrapper && popup) wrapper->ExpandMenu(popup);
  });
}

void AddPathRow(Click& c) {
  SplitTag(c.Ctrl->Tag(), c.sAction, c.sTag);
  if (c.sAction == "Derazozade" && !G().gbAddToComboBar) {
    DirectCategoryPick(c);
    return;
  }
  const pugi::xml_node oElement = mFiles::GetMenuElement(G().goGlobalDoc, c.sTag);
  mActions::AddPathToComboBar(oElement, c.olComboBar, c.olExplorer, c.sAction);
}

// Each Item and Each Category: filter boxes from the Filter menu (once the
// view is known to take a filter), search boxes from any other.
void EachItemRow(Click& c, bool bEachCategory) {
  c.sAction = TagPrefix(c.Ctrl->Tag());
  std::int32_t lComboType = 2;
  if (c.sAction == "Filter") {
    mainwin::ValidateExplorerSelection(c.olExplorer, kFilterViewMessage);
    lComboType = 1;
  }
  if (bEachCategory) {
    mQueries::EachItemCategory(c.olExplorer, c.olComboBar, lComboType);
  } else {
    mQueries::EachItem(c.olExplorer, c.olComboBar, lComboType);
  }
}

void DerazozadeItemsRow(Click& c) {
  ModifierRule(c.olExplorer, mActions::CreateCategoryString(c.olExplorer, c.olComboBar), kTriggerMenu);
  if (!mSettings::GetXMLSettingFlag("Options", "CleanComboBar", false)) return;
  mActions::RemoveExplorerComboBoxes(c.olComboBar, 0);
  SaveExplorerBar(c.olExplorer, c.olComboBar, 0);
}

// One of the four option toggles: the in-memory copy inverted, the setting
// written into the settings held in memory, and the root popups of the mask
// refreshed on every main window.
void Toggle(bool& bOption, const char* sSetting, std::int32_t PopupType) {
  bOption = !bOption;
  mSettings::SaveXMLSetting("Options", sSetting, bOption);
  SetAllPopupButtonStates(PopupType);
}

void DisableCatActionsRow(Click& c) {
  Toggle(G().gbDisableCatActions, "DisableCatActions", 1);
  mainwin::AddIn().ResetCEDisableCatActions();
  SetDisableCatActionsButtonState(c.olExplorer);
  mRibbonBar::InvalidateRibbons("grpQYActions.DisableCatActions", 16);
}

// AddToComboBar: the window's pending messages run first; afterwards the
// Derazozade menu and its Tools menu open again to show the entry's new
// state, and the mouse moves by 2 pixels (right when on, left when off).
void AddToComboBarRow(Click& c) {
  Win().DoEvents();
  Toggle(G().gbAddToComboBar, "AddToComboBar", 1);
  IgnoreErrors([&] {
    const auto popup = std::dynamic_pointer_cast<office::CommandBarPopup>(
        c.olComboBar->FindControl(office::msoControlPopup, {}, std::string("Derazozade.RootMenu")));
    if (!popup) return;
    popup->Execute();
    if (const office::CommandBarControlPtr tools = popup->CommandBar()->FindControl({}, {}, std::string("Tools")))
      tools->Execute();
  });
  IgnoreErrors([&] { Win().mouse_event(platform::MOUSEEVENTF_MOVE, G().gbAddToComboBar ? 2 : -2, 0, 0, 0); });
}

void UpdatesRow(Click&) {
  G().gbAutomaticUpdateCheck = false;
  hooks::menus::SettingsUi().CheckForUpdates();
}

// The help file at its default page; a viewer that cannot be started is
// only logged.
void HelpRow(Click&) {
  const bool bStarted = mShared::ShellEx(Win().GetForegroundWindow(), "hh.exe",
                                         (G().gsAppFolder / "Quillory.chm").string(), "", "open", 1, false);
  HuntERR31::Check(bStarted, ERR_SAVE_ONLY, "Error opening Help file");
}

void RemoveSearchBoxesRow(Click& c) {
  mActions::RemoveExplorerComboBoxes(c.olComboBar, 2);
  ApplyExplorerBar(c.olExplorer, c.olComboBar, 2);
  if (G().gSearchEngineType != 16) return;
  outlook::ExplorerPtr olWindow = c.olExplorer;
  office::CommandBarPtr olNoBar;
  std::string sNoKey;
  const MainWindowPtr wrapper = mainwin::AddIn().GetExplWrap(olWindow, olNoBar, sNoKey, false);
  if (!wrapper) HuntERR31::RaiseObjectNotSet();
  wrapper->ResetTaglocitySearch();
}

// A recent combo set: copied into the current scope, then the toolbar's
// boxes of the kind are rebuilt from the scope.
void RecentSetRow(Click& c, const char* sSection, std::int32_t ComboType) {
  std::int32_t lIndex = c.Ctrl->Index();
  if (ComboType == 2 && G().gSearchEngineType != 4) SaveExplorerBar(c.olExplorer, c.olComboBar, 2);
  mComboDoc::ReMapComboDoc(c.olExplorer, c.Ctrl->Tag(), lIndex, sSection);
  bool bSearchCombosAdded = false;
  GetExplorerBar(c.olExplorer, c.olComboBar, ComboType, bSearchCombosAdded);
}

struct Row {
  std::string_view action;
  std::function<void(Click&)> run;
};

// The actions in the order they are tested; the first equal name (exact,
// case-sensitive) runs its row and nothing else.
const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {"AddPathToComboBar", AddPathRow},
      {"AddDateToComboBar", AddDateRow},
      {"DerazozadeItems", DerazozadeItemsRow},
      {"ApplyCatActions", [](Click& c) { TagItems(c.olExplorer, "", false, false, kTriggerManual); }},
      {"EditCatActions",
       [](Click& c) {
         outlook::ExplorerPtr olNoExplorer;
         office::CommandBarPtr olComboBar = c.olComboBar;
         frmCatActions::hWndOwner(
             mainwin::GetExplorerHandle("mExplorerBar.ExplorerControlReturn", olNoExplorer, olComboBar));
         mainwin::AddIn().ShowCatActions();
       }},
      {"DerazozadeBySubject", [](Click& c) { ModifierRule(c.olExplorer, "", kTriggerBySubject); }},
      {"ExplorerUndo", [](Click& c) { mSpecialDocs::UndoExplorer(c.olExplorer, true); }},
      {"ExplorerRedo", [](Click& c) { mSpecialDocs::UndoExplorer(c.olExplorer, false); }},
      {"UndoSelected", [](Click& c) { mSpecialDocs::UndoSelected(c.olExplorer, true); }},
      {"RedoSelected", [](Click& c) { mSpecialDocs::UndoSelected(c.olExplorer, false); }},
      {"ClearAllTags", [](Click& c) { TagItems(c.olExplorer, "", true, true, kTriggerMenu); }},
      {"ClearTagsByFolder", [](Click& c) { mActions::TagFolders(c.olExplorer, "", true, true); }},
      {"DisableCatActions", DisableCatActionsRow},
      {"AddToComboBar", AddToComboBarRow},
      {"AllowDuplicateFilters", [](Click&) { Toggle(G().gbAllowDuplicateFilters, "AllowDuplicateFilters", 2); }},
      {"AllowDuplicateSearches", [](Click&) { Toggle(G().gbAllowDuplicateSearches, "AllowDuplicateSearches", 28); }},
      {"EditCategories", [](Click& c) { hooks::menus::Editor().LoadCategoryEditor(c.olExplorer, true); }},
      {"RemoveCategories",
       [](Click& c) {
         TagItems(c.olExplorer, mActions::CreateCategoryString(c.olExplorer, c.olComboBar), false, true, kTriggerMenu);
       }},
      {"ReplaceFolders",
       [](Click& c) {
         mActions::TagFolders(c.olExplorer, mActions::CreateCategoryString(c.olExplorer, c.olComboBar), true, false);
       }},
      {"AppendFolders",
       [](Click& c) {
         mActions::TagFolders(c.olExplorer, mActions::CreateCategoryString(c.olExplorer, c.olComboBar), false, false);
       }},
      {"RemoveFolders",
       [](Click& c) {
         mActions::TagFolders(c.olExplorer, mActions::CreateCategoryString(c.olExplorer, c.olComboBar), false, true);
       }},
      {"Layout", [](Click& c) { hooks::menus::SettingsUi().ShowLayouts(c.olExplorer); }},
      {"Configure", [](Click&) { hooks::menus::SettingsUi().ShowOptions(); }},
      {"Updates", UpdatesRow},
      {"Help", HelpRow},
      {"About", [](Click&) { hooks::menus::SettingsUi().ShowAbout(); }},
      {"AddToFilter", [](Click& c) { MoveComboBox(c.olExplorer, c.olComboBar, 0, 1); }},
      {"AddToSearch", [](Click& c) { MoveComboBox(c.olExplorer, c.olComboBar, 0, 2); }},
      {"MoveToFilter", [](Click& c) { MoveComboBox(c.olExplorer, c.olComboBar, 2, 1); }},
      {"MoveToSearch", [](Click& c) { MoveComboBox(c.olExplorer, c.olComboBar, 1, 2); }},
      {"EditMenu",
       [](Click& c) {
         SplitTag(c.Ctrl->Tag(), c.sAction, c.sTag);
         Globals& g = G();
         g.gsActionNode = c.sTag;
         g.gsExpandedNodeName.clear();
         g.gbJump = false;
         // The root popup the Menu Builder counts as opened from (any type,
         // top level).
         g.goEditMenuRootPopup = std::dynamic_pointer_cast<office::CommandBarPopup>(
             c.olComboBar->FindControl(std::nullopt, {}, c.sAction + ".RootMenu"));
         hooks::menus::MenuBuilder().Show(c.olExplorer);
       }},
      {"RemoveExplorerTags",
       [](Click& c) {
         mActions::RemoveExplorerComboBoxes(c.olComboBar, 0);
         SaveExplorerBar(c.olExplorer, c.olComboBar, 0);
       }},
      {"RemoveFilterBoxes",
       [](Click& c) {
         mActions::RemoveExplorerComboBoxes(c.olComboBar, 1);
         ApplyExplorerBar(c.olExplorer, c.olComboBar, 1);
         mQueries::ReApplySearch(c.olExplorer);
       }},
      {"RemoveSearchBoxes", RemoveSearchBoxesRow},
      {"CopyExplorerCategories", [](Click& c) { mActions::CopyExplorerCategories(c.olExplorer); }},
      {"PasteExplorerCategories",
       [](Click& c) {
         mActions::PasteExplorerCategories(c.olExplorer, "mExplorerBar.ExplorerControlReturn.PasteExplorerCategories");
       }},
      {"CreateCustomFilter", CreateCustomFilter},
      {"CreateCustomSearch", CreateCustomSearch},
      {"CreateSearchFolder",
       [](Click& c) {
         mainwin::ValidateExplorerSelection(c.olExplorer, kFilterViewMessage);
         mQueries::CustomSearch();
       }},
      {"EachItemCategory", [](Click& c) { EachItemRow(c, true); }},
      {"EachItem", [](Click& c) { EachItemRow(c, false); }},
      {"RecentTags",
       [](Click& c) {
         mainwin::ValidateExplorerSelection(c.olExplorer, kCategorizeViewMessage);
         RecentSetRow(c, "Tags", 0);
       }},
      {"RecentFilters",
       [](Click& c) {
         mainwin::ValidateExplorerSelection(c.olExplorer, kFilterViewMessage);
         RecentSetRow(c, "Filters", 1);
         mQueries::ReApplySearch(c.olExplorer);
       }},
      {"RecentSearches", [](Click& c) { RecentSetRow(c, "Searches", 2); }},
      {"RecentCategorizations",
       [](Click& c) {
         std::int32_t lIndex = c.Ctrl->Index();
         ModifierRule(c.olExplorer, mComboDoc::GetRecentCategories(c.Ctrl->Tag(), lIndex, c.olExplorer), kTriggerMenu);
       }},
  };
  return rows;
}

}  // namespace

void ExplorerControlReturn(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar,
                           const office::CommandBarButtonPtr& Ctrl) {
  std::string sCaption, sCriteria, sTag, sAction;
  PassOn({"mExplorerBar.ExplorerControlReturn(olExplorer,olComboBar,Ctrl)",
          [&] {
            return Values{Variant::Object("Explorer", olExplorer != nullptr),
                          Variant::Object("CommandBar", olComboBar != nullptr),
                          Variant::Object("CommandBarButton", Ctrl != nullptr)};
          },
          "sCaption, sCriteria, sTag, sAction",
          [&] {
            return Values{sCaption, sCriteria, sTag, sAction};
          }},
         [&] {
           HuntERR31::Trace("mExplorerBar.ExplorerControlReturn");
           if (!Ctrl) Raise(VBERR_OBJECT_NOT_SET, "Object variable or With block variable not set");
           const std::string sName = Ctrl->DescriptionText();
           for (const Row& row : Rows()) {
             if (sName != row.action) continue;
             // sAction and sTag are filled by the rows that read the tag.
             Click click{olExplorer, olComboBar, Ctrl, sCaption, sCriteria, sTag, sAction};
             row.run(click);
             return;
           }
         });
}

}  // namespace qy::mExplorerBar
