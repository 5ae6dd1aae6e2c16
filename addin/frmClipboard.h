// frmClipboard: the Menu Builder's Clipboard pane. Not built yet: its grid
// never edits in place and refreshing its icons records that it is not there.
#pragma once

namespace qy {

class frmClipboard {
public:
  static frmClipboard& Instance();
  // Whether an in-place edit is active in the pane's grid (frmClipboard.Clipboard).
  bool ClipboardEditing() const { return false; }
  void RefreshIcons();
};

}  // namespace qy
