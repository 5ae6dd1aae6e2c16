#include "settings_ui/frmLayouts.h"

#include "core/HuntERR31.h"
#include "core/Process.h"

namespace qy::frmLayouts {
namespace {

struct LayoutsFormState {
  outlook::ExplorerPtr explorer;
};

}  // namespace

void Explorer(const outlook::ExplorerPtr& olExplorer) {
  P().State<LayoutsFormState>().explorer = olExplorer;
}

outlook::ExplorerPtr Explorer() {
  return P().State<LayoutsFormState>().explorer;
}

void Show() {
  HuntERR31::Trace("frmLayouts.Show: the Category Editor layout dialog is not available yet; nothing shown");
  // The dialog lets go of its main window when it closes.
  P().State<LayoutsFormState>().explorer.reset();
}

}  // namespace qy::frmLayouts
