// frmOptions: the options dialog, shown modally by the ribbon's dialog
// launchers. The dialog's pages are not built yet: showing it records that.
#pragma once
#include <cstdint>

namespace qy {

class frmOptions {
public:
  // The form's one global instance (created on first use, not shown).
  static frmOptions& Instance();

  // Set before showing: the dialog opens on its "Ribbon Menus" page.
  bool DisplayRibbonTab = false;

  // Shows the dialog (modal: returns when it is closed).
  void Show(bool bModal);

  // The button "Run Wizard" of the page "Auto Derazozade": the Auto
  // Derazozade wizard over the options window; the menu levels of its run
  // are kept for the dialog's close.
  void cmdAutoCatWizard_Click();
  std::int32_t WizardMenuLevels() const { return mlWizardMenuLevels; }

private:
  std::int32_t mlWizardMenuLevels = 0;
};

}  // namespace qy
