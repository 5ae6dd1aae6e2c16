/*
 * Carries out a click on the main-window toolbar. The click's action name picks a branch, and the
 * clicked control's Tag, read as menu name, dot and element name, tells that branch which menu it
 * came from and which menu element it stands for. Most branches end in a combo box of type 1
 * (filter) or 2 (search) added to the bar, or in work on the explorer's selected items; the custom
 * filter and search rows also apply the boxes of their type at once. The helpers share the program
 * globals G(), above all the menu document and gsActionNode, and errors raised in them travel up
 * through the one PassOn frame.
 */
#include "addin/mExplorerBar.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "addin/ExplWrap.h"
#include "addin/mActionsCombos.h"
#include "addin/mComboDoc.h"
#include "addin/mQueries.h"
#include "addin/mSinkExpl.h"
#include "categories/mActionsCopy.h"
#include "categories/mActionsDerazozade.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/mSharedWindows.h"
#include "core/mTools.h"
#include "editor/mCategoriesEditor.h"
#include "menus/ExplCombo.h"
#include "menus/MenuDoc.h"
#include "menus/mRibbonBar.h"
#include "platform/Machine.h"
#include "platform/System.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/Explorer.h"
#include "query/frmDatePicker.h"

namespace qy::mExplorerBar {
namespace {

// The actions of the toolbar's dispatch table, in the order they are tested.
constexpr std::array<std::string_view, 45> kActions = {"AddPathToComboBar",
                                                       "AddDateToComboBar",
                                                       "DerazozadeItems",
                                                       "ApplyCatActions",
                                                       "EditCatActions",
                                                       "DerazozadeBySubject",
                                                       "ExplorerUndo",
                                                       "ExplorerRedo",
                                                       "UndoSelected",
                                                       "RedoSelected",
                                                       "ClearAllTags",
                                                       "ClearTagsByFolder",
                                                       "DisableCatActions",
                                                       "AddToComboBar",
                                                       "AllowDuplicateFilters",
                                                       "AllowDuplicateSearches",
                                                       "EditCategories",
                                                       "RemoveCategories",
                                                       "ReplaceFolders",
                                                       "AppendFolders",
                                                       "RemoveFolders",
                                                       "Layout",
                                                       "Configure",
                                                       "Updates",
                                                       "Help",
                                                       "About",
                                                       "AddToFilter",
                                                       "AddToSearch",
                                                       "MoveToFilter",
                                                       "MoveToSearch",
                                                       "EditMenu",
                                                       "RemoveExplorerTags",
                                                       "RemoveFilterBoxes",
                                                       "RemoveSearchBoxes",
                                                       "CopyExplorerCategories",
                                                       "PasteExplorerCategories",
                                                       "CreateCustomFilter",
                                                       "CreateCustomSearch",
                                                       "CreateSearchFolder",
                                                       "EachItemCategory",
                                                       "EachItem",
                                                       "RecentTags",
                                                       "RecentFilters",
                                                       "RecentSearches",
                                                       "RecentCategorizations"};

// Shared by the rows that need a filterable view: date entries and Each Item entries of the Filter
// menu, Custom Filter and Create Search Folder.
constexpr const char* kFilterViewMessage =
    "Items cannot be filtered in the current Outlook view.\r\n"
    "Please switch to a view where items can be filtered and try again.";

// The break a long message carries where a line may end: CR LF on Windows
// XP and older, nothing on later Windows.
std::string MessageLineBreak() {
  // Major version 5 (XP is 5.1) gives CR LF and 6 (Vista) gives nothing. A failed version query
  // also gives nothing, so the message then simply has no extra breaks.
  platform::OsVersionInfo info;
  if (P().machine().system().GetVersionEx(info) && info.majorVersion < 6) return std::string(text::kCrLf);
  return {};
}

// The menu prefix of a control's tag: the text before its first ".".
std::string TagPrefix(const std::string& sCtrlTag) {
  // Without a dot, find returns npos and substr yields the whole tag, so "Filter.abc" and "Filter"
  // both give "Filter". Unlike SplitTag, this never raises for a missing dot.
  return sCtrlTag.substr(0, sCtrlTag.find('.'));
}

// The control's Tag split into the menu's name (before the first ".") and
// the entry's element name (the Tag without the menu's name and its dot). A
// Tag without "." cannot be split.
void SplitTag(const std::string& sCtrlTag, std::string& sAction, std::string& sTag) {
  // For "Filter.abc" the dot is at 6, so sAction becomes "Filter" and sTag becomes "abc". sAction
  // is written before sCtrlTag is read again, so a caller must not pass the same string for both.
  const std::size_t lDot = sCtrlTag.find('.');
  if (lDot == std::string::npos) Raise(VBERR_INVALID_CALL, "Invalid procedure call or argument");
  sAction = sCtrlTag.substr(0, lDot);
  sTag = text::Replace(sCtrlTag, sAction + ".", "");
}

// A date entry that asks for a day ("On", "On or Before", "On or After"):
// its box is added and the date picker completes it under the box.
void AddDateRow(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar,
                const office::CommandBarButtonPtr& Ctrl, std::string& sCaption, std::string& sCriteria,
                std::string& sTag, std::string& sMenu) {
  // The bar is cleaned before the tag is split and the view checked, so this step has already
  // happened when one of those raises.
  mActions::CleanComboBar(olComboBar);
  SplitTag(Ctrl->Tag(), sMenu, sTag);
  // Type 2, a search box, is the default for every menu; only the exact menu name "Filter" turns
  // it into type 1.
  std::int32_t lComboType = 2;
  if (sMenu == "Filter") {
    // No result is looked at here, so a refusal can stop the row only as a raised error. It comes
    // before the box is added, which leaves the bar without a filter box the view cannot use.
    mSinkExpl::ValidateExplorerSelection(olExplorer, kFilterViewMessage);
    lComboType = 1;
  }
  const pugi::xml_node oElement = mFiles::GetMenuElement(G().goGlobalDoc, sTag);
  // An empty pugi node would quietly return "" for its attributes, and a box without criteria
  // would be added; raising here prevents that.
  if (!oElement) HuntERR31::RaiseObjectNotSet();
  sCriteria = oElement.attribute("Criteria").value();
  // The caption is the criteria in readable form: "a.b" is shown as "a b", while the box itself
  // keeps "a.b".
  sCaption = text::Replace(sCriteria, ".", " ");
  Globals& g = G();
  // gsActionNode is handed to AddExplorerComboBox in the place where the other callers receive the
  // new box's ID. It is emptied first because other commands also write this global, and a
  // leftover value would pass the test below as a newly added box.
  g.gsActionNode.clear();
  mSinkCombo::AddExplorerComboBox(sCaption, sCriteria, "Node.Standard", Ctrl->TooltipText(), lComboType, olExplorer,
                                  olComboBar, "", std::nullopt, std::nullopt, g.gsActionNode, -1);
  // Still empty means there is no new box to complete, so the date picker stays closed.
  if (g.gsActionNode.empty()) return;
  // Modeless, so Show does not wait for a day to be picked. This function returns with the date
  // still open, which is why no query is applied here, unlike in the custom filter and search
  // rows.
  frmDatePicker::Instance()->Show(forms::vbModeless);
}

// Outlook's Filter dialog: the filter built there becomes a filter box, and
// the toolbar's filters are applied.
void CreateCustomFilter(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar) {
  mSinkExpl::ValidateExplorerSelection(olExplorer, kFilterViewMessage);
  const std::string sQuery = mQueries::CustomFilter("", 0);
  // An empty query ends the command before a box is added or the view's filter is touched.
  if (sQuery.empty()) return;
  std::string sExplComboID;
  mSinkCombo::AddExplorerComboBox("Custom Filter", sQuery, "Node.Custom", "Outlook Filter", 1, olExplorer, olComboBar,
                                  "", std::nullopt, std::nullopt, sExplComboID, -1);
  // The box type above and the type applied here must agree: type 1 applies filter boxes only, so
  // a box added as type 2 would be left out. The search is applied again only after the filter has
  // been set.
  ApplyExplorerBar(olExplorer, olComboBar, 1);
  mQueries::ReApplySearch(olExplorer);
}

// The text of the window's Instant Search box becomes a search box.
void CreateCustomSearch(outlook::ExplorerPtr olExplorer, const office::CommandBarPtr& olComboBar) {
  const std::string sSearch = mSinkExpl::GetCurrentSearchString(olExplorer);
  // With no search text there is nothing to put in a box; the user gets the explanation and the
  // toolbar stays as it was.
  if (sSearch.empty()) {
    const std::string sBreak = MessageLineBreak();
    mTools::DialogBox("Custom Search adds the currently active Instant Search criteria to " + sBreak +
                          "a Combo Box on the " + G().gsAppTitle + " toolbar.  For this to work, a " + sBreak +
                          "search criteria needs to be active in the Instant Search text box.\r\n\r\n"
                          "Please enter a search criteria in the Instant Search text box and " +
                          sBreak + "then try the Custom Search command again.",
                      64, "Custom Search", mShared::WindowObject(olExplorer));
    return;
  }
  std::string sExplComboID;
  mSinkCombo::AddExplorerComboBox("Custom Search", sSearch, "Node.Custom", "Outlook Search", 2, olExplorer, olComboBar,
                                  "", std::nullopt, std::nullopt, sExplComboID, -1);
  ApplyExplorerBar(olExplorer, olComboBar, 2);
}

// A category entry of the toolbar's Derazozade menu picked while entries do
// not go to the category boxes: the selection is categorized at once with
// the modifier keys, the categories become the newest recent
// categorization, and with AutoExpandMenu the menu opens again for the next
// pick. A blank entry has shown its message and changes nothing.
void DirectCategoryPick(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar,
                        const std::string& sTag) {
  const pugi::xml_node oElement = mFiles::GetMenuElement(G().goGlobalDoc, sTag);
  if (!oElement) HuntERR31::RaiseObjectNotSet();
  std::string sCategories;
  // Leaving here comes before both the tagging and the recent list, so a refused entry leaves no
  // trace in either.
  if (!mRibbonBar::CategoriesFromMenu(sCategories, oElement, mShared::WindowObject(olExplorer))) return;
  bool bProgressBar = false;
  mActions::TagItemsByModifierKeys(olExplorer, sCategories, 2, bProgressBar);
  // Saved only after the tagging has returned: if that raises, the categories do not enter the
  // recent list.
  mComboDoc::SaveRecentCategorization(sCategories, olExplorer, "mExplorerBar.ExplorerControlReturn.AddPathToComboBar");
  if (!G().gbAutoExpandMenu) return;
  // The categorizing is finished by now, so a failure to reopen the menu is swallowed rather than
  // reported as a failed click.
  IgnoreErrors([&] {
    outlook::ExplorerPtr olNoExplorer;
    office::CommandBarPtr olBar = olComboBar;
    std::string sNoKey;
    // The wrapper is looked up by the toolbar alone; the explorer and the key are deliberately
    // passed empty.
    const mSinkExpl::ExplWrapPtr wrapper = mSinkExpl::GetExplWrap(olNoExplorer, olBar, sNoKey, false);
    const auto popup = std::dynamic_pointer_cast<office::CommandBarPopup>(
        olComboBar->FindControl(office::msoControlPopup, std::nullopt, std::string("Derazozade.RootMenu")));
    // The cast yields null when the control found is missing or is no popup, so both pointers are
    // tested before the menu is opened.
    if (wrapper && popup) wrapper->ExpandMenu(popup);
  });
}

// Each Item and Each Category: filter boxes from the Filter menu (once the
// view is known to take a filter), search boxes from any other.
void EachItemRow(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar,
                 const office::CommandBarButtonPtr& Ctrl, bool bEachCategory) {
  std::int32_t lComboType = 2;
  // A tag such as "Filter.abc" selects type 1 after the view check; "Search.abc" stays at type 2
  // and skips that check.
  if (TagPrefix(Ctrl->Tag()) == "Filter") {
    mSinkExpl::ValidateExplorerSelection(olExplorer, kFilterViewMessage);
    lComboType = 1;
  }
  if (bEachCategory) {
    mQueries::EachItemCategory(olExplorer, olComboBar, lComboType);
  } else {
    mQueries::EachItem(olExplorer, olComboBar, lComboType);
  }
}

}  // namespace

// Tests the action names one after another, and each matching branch returns. That matters because
// some branches reuse sAction for the menu name, so it no longer holds the action when they are
// done.
void ExplorerControlReturn(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar,
                           const office::CommandBarButtonPtr& Ctrl) {
  // Declared outside the body so that the error frame's second lambda, which captures them by
  // reference, can report the values they had reached when something failed.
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
           // Checked before the first use of the control, so a missing one becomes a recorded
           // runtime error instead of a null dereference.
           if (!Ctrl) Raise(VBERR_OBJECT_NOT_SET, "Object variable or With block variable not set");
           sAction = Ctrl->DescriptionText();
           if (sAction == "AddPathToComboBar") {
             // From here sAction holds the menu's name, for example "Filter" for the tag
             // "Filter.abc", and no longer "AddPathToComboBar".
             SplitTag(Ctrl->Tag(), sAction, sTag);
             // Entries of other menus become boxes whatever the option says. A "Derazozade" entry
             // does so only with gbAddToComboBar set; otherwise it goes on to the direct pick
             // below.
             if (sAction != "Derazozade" || G().gbAddToComboBar) {
               const pugi::xml_node oElement = mFiles::GetMenuElement(G().goGlobalDoc, sTag);
               mActions::AddPathToComboBar(oElement, olComboBar, olExplorer, sAction);
               return;
             }
             DirectCategoryPick(olExplorer, olComboBar, sTag);
             return;
           }
           if (sAction == "AddDateToComboBar") {
             // sAction is passed as the menu-name output, so an error report from this row shows
             // the menu in place of the action.
             AddDateRow(olExplorer, olComboBar, Ctrl, sCaption, sCriteria, sTag, sAction);
             return;
           }
           if (sAction == "CopyExplorerCategories") {
             mActions::CopyExplorerCategories(olExplorer);
             return;
           }
           if (sAction == "PasteExplorerCategories") {
             mActions::PasteExplorerCategories(olExplorer,
                                               "mExplorerBar.ExplorerControlReturn.PasteExplorerCategories");
             return;
           }
           if (sAction == "CreateCustomFilter") {
             CreateCustomFilter(olExplorer, olComboBar);
             return;
           }
           if (sAction == "CreateCustomSearch") {
             CreateCustomSearch(olExplorer, olComboBar);
             return;
           }
           if (sAction == "EditCategories") {
             mCategories::LoadCategoryEditor(olExplorer, true);
             return;
           }
           if (sAction == "CreateSearchFolder") {
             // The view is checked first, so an unsuitable one raises before the search folder
             // query starts.
             mSinkExpl::ValidateExplorerSelection(olExplorer, kFilterViewMessage);
             mQueries::CustomSearch();
             return;
           }
           if (sAction == "EachItemCategory" || sAction == "EachItem") {
             EachItemRow(olExplorer, olComboBar, Ctrl, sAction == "EachItemCategory");
             return;
           }
           // The table is consulted only after the branches above, whose names it contains too. A
           // name outside it, say "abc", is ignored silently, while a listed one without a branch,
           // such as "Layout", reaches the Raise. A new branch therefore has to stand above this
           // line.
           if (std::find(kActions.begin(), kActions.end(), sAction) == kActions.end()) return;
           Raise(ERR_SAVE_ONLY, "The toolbar action \"" + sAction + "\" is not built yet.");
         });
}

}  // namespace qy::mExplorerBar
