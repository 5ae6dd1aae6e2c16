#include "addin/frmOptions.h"

#include "categories/frmDerazozade.h"
#include "core/HuntERR31.h"
#include "core/Process.h"

namespace qy {

frmOptions& frmOptions::Instance() {
  return P().State<frmOptions>();
}

void frmOptions::Show(bool bModal) {
  PassOn({"frmOptions.Show(bModal)", [&] { return Values{bModal}; }, "DisplayRibbonTab",
          [&] { return Values{DisplayRibbonTab}; }},
         [&] { Raise(ERR_SAVE_ONLY, "The options dialog is not built yet."); });
}

void frmOptions::cmdAutoCatWizard_Click() {
  TopLevel({"frmOptions.cmdAutoCatWizard_Click"}, [&] {
    // The options window itself is not built yet: the wizard has no owner.
    mlWizardMenuLevels = frmDerazozade::ShowWizard(0);
  });
}

}  // namespace qy
