// The one command table of the add-in's click surfaces: the main window's
// ribbon (with the item context menu of the ribbon versions), the item
// window's ribbon, the item context menu of Outlook 2007, the item-window
// toolbar and the main window's toolbar of Outlook 2003 and 2007. A row
// names the command (the control's tag on the ribbons, its DescriptionText
// on the command bars), the handler that runs it, the surfaces it answers on
// and the add-in callback its ribbon controls name. Each surface's
// dispatcher records its click and hands it to Dispatch, which runs the
// first row of its surface with that name; a name without a row does
// nothing.
//
// The rows of the surfaces of this folder are the table's own; the rows of
// the item-window toolbar, whose handlers are the add-in's item-window code,
// are held by its dispatcher above this folder (mInspectorBar), which hands
// them to the look-up with its click. The names the ribbon builders and the
// toolbar's buttons write and the add-in object answers are the constants
// below.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/office/AddIn.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy::commands {

// --- The callbacks of the add-in object ----------------------------------------------
// The names under which Office calls the add-in object's members, in the
// order of its dispatch interface.
inline constexpr const char* kOnLoadCallback = "Quillory_Ribbon";
inline constexpr const char* kDynamicMenuCallback = "Quillory_CreateDynamicMenu";
inline constexpr const char* kGetVisibleCallback = "Quillory_GetVisibleCategorizingGroup";
inline constexpr const char* kRecentCatMenuCallback = "Quillory_CreateRecentCatDynamicMenu";
inline constexpr const char* kRecentSearchMenuCallback = "Quillory_CreateRecentSearchDynamicMenu";
inline constexpr const char* kGetEnabledCatMenuCallback = "Quillory_GetEnabledRibbonCatMenu";
inline constexpr const char* kGetEnabledRecentCatCallback = "Quillory_GetEnabledRecentCatMenu";
inline constexpr const char* kGetEnabledRecentSearchCallback = "Quillory_GetEnabledRecentSearchMenu";
inline constexpr const char* kGetEnabledUndoCallback = "Quillory_GetEnabledRibbonUndo";
inline constexpr const char* kGetEnabledRedoCallback = "Quillory_GetEnabledRibbonRedo";
inline constexpr const char* kGetEnabledEditorCloseCallback = "Quillory_GetEnabledCategoryEditorClose";
inline constexpr const char* kGetPressedDisableCallback = "Quillory_GetPressedDisableCatActions";
inline constexpr const char* kGetSelectedIndexCallback = "Quillory_GetSelectedDropDownItemIndex";
inline constexpr const char* kGetShowLabelCallback = "Quillory_GetShowLabel";
inline constexpr const char* kButtonCallback = "Quillory_RibbonButtonHandler";
inline constexpr const char* kToggleCallback = "Quillory_RibbonToggleHandler";
inline constexpr const char* kDropDownCallback = "Quillory_RibbonDropDownHandler";
inline constexpr const char* kDialogCallback = "Quillory_RibbonDialogHandler";
inline constexpr const char* kLoadImageCallback = "Quillory_GetImage";

// Every callback name above, in that order.
inline constexpr const char* kCallbacks[] = {
    kOnLoadCallback,
    kDynamicMenuCallback,
    kGetVisibleCallback,
    kRecentCatMenuCallback,
    kRecentSearchMenuCallback,
    kGetEnabledCatMenuCallback,
    kGetEnabledRecentCatCallback,
    kGetEnabledRecentSearchCallback,
    kGetEnabledUndoCallback,
    kGetEnabledRedoCallback,
    kGetEnabledEditorCloseCallback,
    kGetPressedDisableCallback,
    kGetSelectedIndexCallback,
    kGetShowLabelCallback,
    kButtonCallback,
    kToggleCallback,
    kDropDownCallback,
    kDialogCallback,
    kLoadImageCallback,
};

// --- The commands ----------------------------------------------------------------
inline constexpr const char* kAddPathToComboBar = "AddPathToComboBar";
inline constexpr const char* kAddDateToComboBar = "AddDateToComboBar";
inline constexpr const char* kUpdates = "Updates";
inline constexpr const char* kEditCategories = "EditCategories";
inline constexpr const char* kCEPositionLeft = "CEPositionLeft";
inline constexpr const char* kCEPositionRight = "CEPositionRight";
inline constexpr const char* kCEPositionTop = "CEPositionTop";
inline constexpr const char* kCEPositionBottom = "CEPositionBottom";
inline constexpr const char* kCloseCE = "CloseCE";
inline constexpr const char* kAbout = "About";
inline constexpr const char* kHelp = "Help";
inline constexpr const char* kLayout = "Layout";
inline constexpr const char* kConfigure = "Configure";
inline constexpr const char* kEditCatActions = "EditCatActions";
inline constexpr const char* kApplyCatActions = "ApplyCatActions";
inline constexpr const char* kDisableCatActions = "DisableCatActions";
inline constexpr const char* kSettingsCatActions = "SettingsCatActions";
inline constexpr const char* kRibbonCopy = "RibbonCopy";
inline constexpr const char* kRibbonPaste = "RibbonPaste";
inline constexpr const char* kRibbonUndo = "RibbonUndo";
inline constexpr const char* kRibbonRedo = "RibbonRedo";
inline constexpr const char* kUndoSelected = "UndoSelected";
inline constexpr const char* kRedoSelected = "RedoSelected";
inline constexpr const char* kCopyExplorerCategories = "CopyExplorerCategories";
inline constexpr const char* kPasteExplorerCategories = "PasteExplorerCategories";
inline constexpr const char* kCopyInspectorCategories = "CopyInspectorCategories";
inline constexpr const char* kPasteInspectorCategories = "PasteInspectorCategories";
inline constexpr const char* kRemoveInspectorTags = "RemoveInspectorTags";
inline constexpr const char* kClearAllTags = "ClearAllTags";
inline constexpr const char* kDerazozadeBySubject = "DerazozadeBySubject";
inline constexpr const char* kClearTagsByFolder = "ClearTagsByFolder";
inline constexpr const char* kRecentCategorizations = "RecentCategorizations";
inline constexpr const char* kRecentSearches = "RecentSearches";
inline constexpr const char* kEditMenu = "EditMenu";
// The main window's toolbar only.
inline constexpr const char* kDerazozadeItems = "DerazozadeItems";
inline constexpr const char* kExplorerUndo = "ExplorerUndo";
inline constexpr const char* kExplorerRedo = "ExplorerRedo";
inline constexpr const char* kAddToComboBar = "AddToComboBar";
inline constexpr const char* kAllowDuplicateFilters = "AllowDuplicateFilters";
inline constexpr const char* kAllowDuplicateSearches = "AllowDuplicateSearches";
inline constexpr const char* kRemoveCategories = "RemoveCategories";
inline constexpr const char* kReplaceFolders = "ReplaceFolders";
inline constexpr const char* kAppendFolders = "AppendFolders";
inline constexpr const char* kRemoveFolders = "RemoveFolders";
inline constexpr const char* kAddToFilter = "AddToFilter";
inline constexpr const char* kAddToSearch = "AddToSearch";
inline constexpr const char* kMoveToFilter = "MoveToFilter";
inline constexpr const char* kMoveToSearch = "MoveToSearch";
inline constexpr const char* kRemoveExplorerTags = "RemoveExplorerTags";
inline constexpr const char* kRemoveFilterBoxes = "RemoveFilterBoxes";
inline constexpr const char* kRemoveSearchBoxes = "RemoveSearchBoxes";
inline constexpr const char* kCreateCustomFilter = "CreateCustomFilter";
inline constexpr const char* kCreateCustomSearch = "CreateCustomSearch";
inline constexpr const char* kCreateSearchFolder = "CreateSearchFolder";
inline constexpr const char* kEachItemCategory = "EachItemCategory";
inline constexpr const char* kEachItem = "EachItem";
inline constexpr const char* kRecentTags = "RecentTags";
inline constexpr const char* kRecentFilters = "RecentFilters";

// --- The surfaces ------------------------------------------------------------------
enum Surface : std::uint8_t {
  // The main window's ribbon, and the item context menu of the ribbon
  // versions (it acts on the main window showing the selection).
  kRibbon = 1,
  // The add-in's group in an item window's ribbon.
  kItemRibbon = 2,
  // The add-in's popup in Outlook 2007's item context menu.
  kContextMenu = 4,
  // The item-window toolbar and the Word toolbar of Outlook 2003.
  kItemToolbar = 8,
  // The main window's toolbar of Outlook 2003 and 2007, its menus and its
  // Tools popup.
  kExplorerToolbar = 16,
};

// What one click hands its row: the window and controls of its surface
// (the others stay empty) and the values the dispatcher's record shows,
// which the handlers fill as they go.
struct Click {
  outlook::ExplorerPtr olExplorer;       // kRibbon, kContextMenu, kExplorerToolbar
  outlook::InspectorPtr olInspector;     // kItemRibbon, kItemToolbar
  office::CommandBarPtr olComboBar;      // kItemToolbar, kExplorerToolbar
  office::IRibbonControlPtr RibbonCtrl;  // kRibbon, kItemRibbon
  office::CommandBarButtonPtr BarCtrl;   // kContextMenu, kItemToolbar, kExplorerToolbar
  std::string sTag;                      // the name the row was found by
  std::string sCtrlID;                   // the menu entry's node
  std::string sCriteria;                 // the categories of the click (kExplorerToolbar: a date box's criterion)
  std::string sCaption;                  // kExplorerToolbar: a date box's caption
  std::string sAction;                   // the menu of the entry (kContextMenu, kItemToolbar: the action)
  std::string sSendKeys;                 // the keys that re-open the menu
  bool bProgressBar = false;             // the categorizing showed its progress
  bool bWordMail = false;                // kItemToolbar: Word is the editor
};

using Handler = void (*)(Click& c);

struct Row {
  std::string_view tag;
  Handler run;
  std::uint8_t surfaces;  // Surface bits
  const char* callback;   // the ribbon controls' onAction; nullptr on the command bars only
};

// The table's own rows.
std::span<const Row> OwnRows();

// The first row of the surface named sTag (exact, case-sensitive): the
// table's own rows first, then rowsFromAbove (the rows a dispatcher above
// this folder holds for its surface); nullptr when there is none.
const Row* Find(Surface surface, std::string_view sTag, std::span<const Row> rowsFromAbove = {});

// Runs the row of the surface named sTag with c (c.sTag is set to sTag); a
// name without a row does nothing.
void Dispatch(Surface surface, const std::string& sTag, Click& c, std::span<const Row> rowsFromAbove = {});

}  // namespace qy::commands
