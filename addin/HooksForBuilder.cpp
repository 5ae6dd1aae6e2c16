// The item-window registry's answers to the Menu Builder
// (builder/BuilderHooks.h).
#include "addin/mSinkInsp.h"
#include "builder/BuilderHooks.h"

namespace qy::hooks::builder {

void InstallFromAddIn() {
  Hooks& hooks = Registered();
  hooks.getWordComboBar = mSinkInsp::GetWordComboBar;
  hooks.reloadInspectors = mSinkInsp::ReloadInspectors;
}

}  // namespace qy::hooks::builder
