// frmFields: the Field Chooser of the Menu Builder, a small tool window that
// lists the hidden columns of one of the window's three grids (the tree, the
// Editor pane's grid, the Clipboard pane's grid), from which the user drags
// them into the grid's header, and into which header columns are dragged
// back. The window only places and sizes its list and keeps its position
// (FieldChooserLeft and FieldChooserTop of the section "Menu Builder");
// which grid it serves and which window owns it is decided by ShowFor.
#pragma once
#include <memory>

#include "platform/codejock/ReportControl.h"
#include "platform/forms/Form.h"

namespace qy {

class frmFields : public forms::Form {
public:
  // The one instance, made on first use (not loaded); whether there is one.
  static frmFields& Instance();
  static bool Exists();
  // Whether a Field Chooser is loaded / loaded and visible.
  static bool IsOpen();
  static bool IsShown();
  // Unloads a loaded Field Chooser (its position stored) and drops the
  // instance, so that the next use makes a new window.
  static void Close();
  // An open Field Chooser's place goes into the settings document
  // (FieldChooserLeft, FieldChooserTop), as its unload keeps it.
  static void StorePosition();
  // Closes an open Field Chooser and shows a fresh one modeless, owned by
  // owner and bound to grid.
  static void ShowFor(forms::Form& owner, codejock::ReportControl& grid);
  // The focus moved to grid: a Field Chooser that is shown and serves
  // another grid is shown afresh for grid (ShowFor); failures are ignored.
  // A hidden or closed one is left alone.
  static void FollowFocus(forms::Form& owner, codejock::ReportControl& grid);

  explicit frmFields(platform::Machine& machine);

  // True from the start of Form_Load to the end of Form_Unload.
  bool Loaded() const { return mbLoaded; }

  // --- Controls ---------------------------------------------------------------------
  codejock::ReportFieldChooser wndFieldChooser{*this, "wndFieldChooser"};

  // --- Events -----------------------------------------------------------------------
  void Form_Load() override;
  void Form_Resize() override;
  void Form_Unload(int& Cancel) override;

protected:
  void Design() override;

private:
  void SavePosition();

  bool mbLoaded = false;
};

}  // namespace qy
