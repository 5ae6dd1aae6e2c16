// frmEditor: the Menu Builder's Editor pane. Not built yet: its grid never
// edits in place.
#pragma once

namespace qy {

class frmEditor {
public:
  static frmEditor& Instance();
  // Whether an in-place edit is active in the pane's grid (frmEditor.Editor).
  bool EditorEditing() const { return false; }
};

}  // namespace qy
