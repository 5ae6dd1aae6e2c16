#include "addin/CoreHooks.h"

#include <memory>

#include "addin/dsrAddIn.h"
#include "addin/frmHidden.h"
#include "addin/mSinkExpl.h"
#include "builder/mReport.h"
#include "categories/mSpecialDocs.h"
#include "core/AddInHooks.h"

namespace qy {

void InstallCoreHooks() {
  AddInHooks& hooks = Hooks();
  hooks.windowsFont = [] {
    const std::shared_ptr<StdFont> font = frmHidden::Instance()->WindowsFont();
    forms::Font out;
    if (font) {
      out.Name = font->Name;
      out.Size = font->Size;
    }
    return out;
  };
  hooks.ensureExplorer = [] {
    outlook::ExplorerPtr olExplorer;
    mSinkExpl::EnsureExplorer(olExplorer);
    return olExplorer;
  };
  hooks.enableUndoRedoButtons = [] { mSpecialDocs::EnableUndoRedoButtons(); };
  hooks.saveReport = [](bool bUpdateOldDoc) { mReport::SaveReport(bUpdateOldDoc); };
  hooks.createOutlookApplication = [] { return NewOutlookApplication(); };
}

}  // namespace qy
