// Outlook's Categories dialog for the items selected in a main window
// (Outlook 2003 and 2007): the command that opens it, its window and its
// list of categories with a three-state check box each.
//
// The command: on Outlook 2003 the button 1888 "Categor&ies..." of the Edit
// menu (the built-in popup 30003); on Outlook 2007 the button 11855 "&All
// Categories..." of the popup 14381 "Categori&ze", which sits in the Edit
// menu. The button is enabled while the main window has at least one item
// selected; a click or Execute on it opens the dialog for those items.
//
// The dialog: a modal "#32770" window owned by the main window (disabled
// meanwhile), captioned "Categories" on 2003 and "Color Categories" on 2007.
// Its list (item 4640, class "SysListView32") holds the master categories
// (2003: the registry's list in its order; 2007: the Categories collection
// sorted by name), then the names the selected items carry that the master
// list lacks, in the order the items list them. Each entry's state image is
// 1 unchecked (no selected item carries it), 2 checked (every one does) or
// 3 mixed (some do). On 2003 the edit box 4641 shows the checked names.
// The list answers LVM_GETITEMCOUNT, LVM_GETITEMTEXTA (an LVITEM in lParam)
// and LVM_GETITEMSTATE / LVM_SETITEMSTATE with LVIS_STATEIMAGEMASK; a state
// set from outside may not be 3 on an entry that was not read as mixed.
// The user ticks and unticks entries by name; a press on an entry moves it
// on (mixed to checked, checked to unchecked, unchecked to checked).
// OK adds every checked category to the selected items that lack it, takes
// every unchecked one away from those that carry it, leaves mixed ones as
// they are, and saves each item it changed; Cancel, Escape and closing the
// window change nothing.
//
// With a scripted user attached the user answers the dialog; without one it
// waits for the window messages that close it.
#pragma once
#include <cstdint>
#include <string>

#include "platform/outlook/OutlookTypes.h"
#include "platform/win/Types.h"

namespace qy::platform {
class Machine;
}
namespace qy::office {
class CommandBarSystem;
class CommandBarControls;
}  // namespace qy::office

namespace qy::outlook {

inline constexpr int kEditMenuId = 30003;
inline constexpr int kCategoriesCommand2003 = 1888;
inline constexpr int kCategorizeMenu2007 = 14381;
inline constexpr int kAllCategoriesCommand2007 = 11855;
// The dialog's items.
inline constexpr int kCategoriesListId = 4640;
inline constexpr int kCategoriesTextId = 4641;

// The list view's messages and its state images.
inline constexpr std::uint32_t LVM_GETITEMCOUNT = 0x1004;
inline constexpr std::uint32_t LVM_SETITEMSTATE = 0x102B;
inline constexpr std::uint32_t LVM_GETITEMSTATE = 0x102C;
inline constexpr std::uint32_t LVM_GETITEMTEXTA = 0x102D;
inline constexpr std::uint32_t LVIF_TEXT = 0x0001;
inline constexpr std::uint32_t LVIF_STATE = 0x0008;
inline constexpr std::uint32_t LVIS_STATEIMAGEMASK = 0xF000;
inline constexpr std::uint32_t kStateUnchecked = 1;
inline constexpr std::uint32_t kStateChecked = 2;
inline constexpr std::uint32_t kStateMixed = 3;
constexpr std::uint32_t IndexToStateImageMask(std::uint32_t image) {
  return image << 12;
}

struct LVITEMA {
  std::uint32_t mask = 0;
  int iItem = 0;
  int iSubItem = 0;
  std::uint32_t state = 0;
  std::uint32_t stateMask = 0;
  char* pszText = nullptr;
  int cchTextMax = 0;
};

// The command's built-in controls of the version.
void DefineCategoriesCommands(office::CommandBarSystem& system, std::int32_t version);
// Puts the version's command into a main window's Edit menu.
void AddCategoriesCommands(office::CommandBarControls& editMenu, std::int32_t version);
// The command's enabled state after the window's selection changed.
void UpdateCategoriesCommand(Explorer& explorer);
// Whether a built-in id is the version's Categories command.
bool IsCategoriesCommand(std::int32_t id, std::int32_t version);
// Shows the dialog for the window's selected items; returns when it has
// closed. Nothing when no item is selected.
void RunCategoriesDialog(platform::Machine& machine, const ExplorerPtr& explorer);

}  // namespace qy::outlook
