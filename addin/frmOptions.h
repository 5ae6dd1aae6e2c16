// frmOptions: the options dialog, shown modally by the ribbon's dialog
// launchers. The dialog's pages are not built yet: showing it records that.
#pragma once

namespace qy {

class frmOptions {
public:
  // The form's one global instance (created on first use, not shown).
  static frmOptions& Instance();

  // Set before showing: the dialog opens on its "Ribbon Menus" page.
  bool DisplayRibbonTab = false;

  // Shows the dialog (modal: returns when it is closed).
  void Show(bool bModal);
};

}  // namespace qy
