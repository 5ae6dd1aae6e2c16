// The system's common windows as the emulated user meets them: the message
// box (a "#32770" window with its text and buttons; Ui::MessageBox shows it
// through the attached scripted user) and the file windows, shaped like
// GetOpenFileName / GetSaveFileName.
//
// A file window is a modal "#32770" window captioned Title ("Open" or "Save
// As" when empty), owned by hwndOwner (disabled meanwhile), with its own
// message loop. The scripted user answers it: File("path") / `choose "path"`
// picks a file and presses Open (Save), Cancel() / `cancel` or Close()
// cancels. A relative path is taken inside InitialDir; DefExt is added to a
// name without an extension. OFN_FILEMUSTEXIST: a missing file shows the box
// "<path>" CR LF "File not found." CR LF "Check the file name and try again."
// (caption the window's title, OK, exclamation) and the window stays open
// for the next answer; OFN_PATHMUSTEXIST does the same for a missing folder
// with "Path does not exist." ; OFN_OVERWRITEPROMPT on a save asks "<path>
// already exists." CR LF "Do you want to replace it?" (Yes/No, exclamation),
// and No keeps the window open. With no scripted user attached the window
// fails with UnexpectedWindow.
//
// A choice window (ChooseFromList) is the same kind of modal "#32770" window
// with a label, a list of items and OK / Cancel, such as a program's own
// pickers (Outlook's "Select Folder"). The scripted user answers with
// `choose "item"` (selects the item and presses OK), `choose <list> "item"`
// or `pick <list> N` and then `press OK`, or `cancel` / `close`. OK with no
// item selected does nothing.
//
// A check-list window (ChooseChecked) is the same kind of window with a label,
// one check box for each item and OK / Cancel, such as Outlook's categories
// dialog. The scripted user ticks items by their text (`tick "Red"`,
// `untick "Blue"`, `check "Red" 1`); a press or click on an item toggles it;
// OK accepts the ticks, Cancel or close keeps none of them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/Types.h"

namespace qy::platform {
class Machine;
}

namespace qy::forms {

inline constexpr std::uint32_t OFN_READONLY = 0x00000001;
inline constexpr std::uint32_t OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr std::uint32_t OFN_HIDEREADONLY = 0x00000004;
inline constexpr std::uint32_t OFN_NOCHANGEDIR = 0x00000008;
inline constexpr std::uint32_t OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr std::uint32_t OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr std::uint32_t OFN_EXPLORER = 0x00080000;

struct OpenFileName {
  platform::HWND hwndOwner = 0;
  // Pairs of description and pattern: "Menu Files (*.xml)|*.xml|All Files|*.*"
  // (a NUL may stand for each "|").
  std::string Filter;
  int FilterIndex = 1;    // 1-based; out: the filter in use
  std::string FileName;   // in: the name offered; out: the chosen full path
  std::string FileTitle;  // out: the chosen file's name without its folder
  std::string InitialDir;
  std::string Title;   // empty: "Open" / "Save As"
  std::string DefExt;  // without the dot
  std::uint32_t Flags = 0;
};

// True with the chosen file in FileName; false when the user cancelled.
bool GetOpenFileName(platform::Machine& machine, OpenFileName& ofn);
bool GetSaveFileName(platform::Machine& machine, OpenFileName& ofn);

// The index of the item the user chose, or nothing when the user cancelled.
// selected: the item selected when the window opens (-1: none). The list is
// named listName for the user's steps.
std::optional<int> ChooseFromList(platform::Machine& machine, platform::HWND owner, const std::string& caption,
                                  const std::string& label, const std::string& listName,
                                  const std::vector<std::string>& items, int selected);

// The ticks of the items when the user pressed OK (one per item), or nothing
// when the user cancelled. ticked: the items ticked when the window opens.
// listId: the dialog item id of a list-view control ("SysListView32") that
// holds the rows, as in programs whose check list is a list view (0: the
// rows are plain check boxes).
std::optional<std::vector<bool>> ChooseChecked(platform::Machine& machine, platform::HWND owner,
                                               const std::string& caption, const std::string& label,
                                               const std::vector<std::string>& items, const std::vector<bool>& ticked,
                                               int listId = 0);

// The filter pairs (description, pattern) of a filter text.
std::vector<std::pair<std::string, std::string>> ParseFilter(const std::string& filter);

// The buttons of a message-box style, left to right: (answer id, caption),
// and the answer of the default button.
std::vector<std::pair<int, std::string>> MessageBoxButtons(std::uint32_t style);
int MessageBoxDefaultAnswer(std::uint32_t style);
// The answer when the box is closed with its control box or Escape (IDCANCEL
// with a Cancel button, IDOK for an OK box); 0 when it cannot be closed.
int MessageBoxCloseAnswer(std::uint32_t style);

}  // namespace qy::forms
