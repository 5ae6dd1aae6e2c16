// Pellwin's dialog watcher: the side of Pellwin's PellwinWindowHook object
// that waits for a dialog box of Outlook's own and hands its window to the
// add-in. One watcher serves one watch:
//
//   set the action code, the owner window and, for the Filter dialog, the
//   caption and the SQL text; then Start.
//
// Start writes "0" into the value "hWndDialog" of the section "Dialog" of the
// add-in's run-time registry branch (so a handle left by an earlier watch
// never stands for this one) and hooks the activation of this process's
// windows (Outlook's process: the add-in runs inside it). The first dialog box
// of the expected kind that is activated afterwards is taken: its handle is
// written, as a decimal text, into "hWndDialog", and the watch ends. A
// dialog box is a top-level window of class "#32770" of this process.
//
// Action codes (flags):
//   1  Outlook's Filter dialog (the dialog that holds the SQL page's edit
//      box): it takes the caption and shows the SQL text; when it closes with
//      OK the watcher keeps the SQL text the user left in it and turns the OK
//      into a Cancel, so that Outlook applies nothing to the view itself;
//      Cancel sets Canceled.
//   4  one of Outlook's pickers: the folder picker (a dialog with the folder
//      tree) or the categories dialog (with the list-view mode: the one of
//      Outlook 2007 and later, whose names are a list view; without it:
//      Outlook 2003's, captioned "Categories"); a caption given is put on it.
//   8  the next dialog box of any kind.
//   16 owner-window mode: only dialog boxes owned by the owner window's
//      top-level window are taken; alone it watches for nothing.
//   1024 Outlook 2003's Categories dialog for the owner window's selected
//      items (captioned "Categories", with the category list);
//   2048 Outlook 2007's categories dialog for them (the category list);
//      with either, only a dialog owned by the owner window's top-level
//      window is taken. Every entry of its list is read with its check
//      state (CategoryStates: 10 unchecked, 11 mixed, 12 checked, in the
//      list's order), then the dialog is closed with Cancel, so that Outlook
//      changes nothing. No result when no such dialog was read.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/Types.h"

namespace qy::platform {
class Machine;
}

namespace qy::pellwin {

inline constexpr std::int32_t kWatchFilterDialog = 1;
inline constexpr std::int32_t kWatchFolderPicker = 4;
inline constexpr std::int32_t kWatchNextDialog = 8;
inline constexpr std::int32_t kWatchOwnedOnly = 16;
inline constexpr std::int32_t kWatchCategories2003 = 1024;
inline constexpr std::int32_t kWatchCategories2007 = 2048;

// The entries of a categories dialog: name and check state.
using CategoryStates = std::vector<std::pair<std::string, std::int32_t>>;

// The dialog items the watcher recognises Outlook's dialogs by.
inline constexpr int kFilterSqlItem = 0x1190;   // the Filter dialog's SQL text
inline constexpr int kFolderTreeItem = 0x1200;  // the folder picker's tree
inline constexpr int kCategoryListItem = 4640;  // the categories dialog's list (2007 and later)

class DialogWatcher {
public:
  explicit DialogWatcher(platform::Machine& machine);
  ~DialogWatcher();
  DialogWatcher(const DialogWatcher&) = delete;
  DialogWatcher& operator=(const DialogWatcher&) = delete;

  std::int32_t Action() const;
  void Action(std::int32_t code);
  platform::HWND OwnerhWnd() const;
  void OwnerhWnd(platform::HWND hwnd);
  const std::string& Caption() const;
  void Caption(const std::string& text);
  // The list-view mode of the categories picker (Outlook 2007 and later).
  bool ListViewMode() const;
  void ListViewMode(bool on);
  const std::string& SQL() const;
  void SQL(const std::string& text);
  // Begins the watch (a watch already running starts again).
  void Start();
  // Whether the Filter dialog was closed with Cancel (or otherwise than OK).
  bool Canceled() const;
  // The dialog box found (0 before).
  platform::HWND Found() const;
  // Ends the watch; the dialog found is left to itself.
  void Stop();
  // The categories read from the dialog (codes 1024 and 2048); nothing
  // until one was read.
  const std::optional<CategoryStates>& Categories() const;
  // Closes the watched categories dialog at once (with Cancel): the one
  // found, or else one of the expected kind that is open for the owner
  // window; the watch ends.
  void CloseDialog();

  struct State;  // internal: shared with the hooks

private:
  std::shared_ptr<State> state_;
};

}  // namespace qy::pellwin
