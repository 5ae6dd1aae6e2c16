#include "core/MainWindows.h"

#include "core/Process.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"

namespace qy::mainwin {

void EnsureExplorer(outlook::ExplorerPtr& olExplorer) {
  // Each step goes on when the one before it failed.
  if (olExplorer) return;
  const outlook::ApplicationPtr olApp = G().golApp;
  if (!olApp) return;
  IgnoreErrors([&] { olExplorer = olApp->ActiveExplorer(); });
  if (olExplorer) return;
  IgnoreErrors([&] {
    const outlook::ExplorersPtr olExplorers = olApp->Explorers();
    if (olExplorers->Count() == 1) olExplorer = olExplorers->Item(1);
  });
}

}  // namespace qy::mainwin
