#include "categories/ProgressRun.h"

#include "addin/explorer/mSinkExplQueries.h"
#include "core/Process.h"
#include "core/mShared.h"
#include "core/mTools.h"
#include "platform/Machine.h"
#include "platform/win/Windows.h"

namespace qy {

void ProgressRun::Open(const outlook::ExplorerPtr& olExplorer, const std::string& sCaption, const std::string& sSource,
                       bool bRedraw) {
  mbShown = true;
  G().gbProgressBar = true;
  mTools::SaveProgressBarSettings(sCaption, olExplorer, true);
  mTools::DialogBox("Progress Bar", 64, "", olExplorer);
  outlook::ExplorerPtr olWindow = olExplorer;
  office::CommandBarPtr olNoBar;
  mhWnd = mainwin::GetExplorerHandle(sSource, olWindow, olNoBar);
  if (mhWnd == 0) return;
  platform::Windows& w = P().machine().windows();
  w.EnableWindow(mhWnd, false);
  if (bRedraw)
    w.RedrawWindow(mhWnd, nullptr, platform::RDW_INVALIDATE | platform::RDW_ALLCHILDREN | platform::RDW_UPDATENOW);
}

void ProgressRun::Update(const outlook::ExplorerPtr& olExplorer, const std::string& sCancelMsg,
                         std::int32_t& lItemNumber, std::int32_t lItemCount) const {
  if (mbShown) mTools::UpdateProgressBar(olExplorer, sCancelMsg, lItemNumber, lItemCount, true);
}

void ProgressRun::EnableOwner() {
  if (mhWnd == 0) return;
  P().machine().windows().EnableWindow(mhWnd, true);
  mhWnd = 0;
}

void ProgressRun::Release() {
  EnableOwner();
  G().gbProgressBar = false;
}

void ProgressRun::CloseWindow() {
  mShared::SaveRegSetting("Progress Bar", "Value", -1);
}

}  // namespace qy
