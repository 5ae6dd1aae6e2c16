#include <string>

#include "addin/ExplWrap.h"
#include "addin/ExplWrapInternal.h"
#include "addin/clsAddIn.h"
#include "addin/frmCategories.h"
#include "addin/mSinkExpl.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Inspector.h"

namespace qy {

using explwrap::FindDescendant;
using explwrap::HexHandle;
using explwrap::kSendFlags;
using HuntERR31::Trace;

void ExplWrap::molExplorer_Close() {
  // Every step runs even when an earlier one failed (each records its own
  // failure in the error log).
  auto step = [&](auto&& body) {
    TopLevel({"ExplWrap.molExplorer_Close", {}, "msExplWrapKey", [&] { return Values{msExplWrapKey_}; }, ERR_SAVE_ONLY},
             body);
  };
  mbClosing_ = true;
  Trace("ExplWrap.molExplorer_Close ID:" + msExplWrapKey_);
  G().closeTimes[1] = "  E" + msExplWrapKey_ + ": " + vb::TimeStamp(vb::Now());
  const std::shared_ptr<ExplWrap> self = shared_from_this();
  if (!G().golApp) {
    step([&] { clsAddIn().UnInitHandler(); });
  } else {
    step([&] {
      if (mfrmCategories_ && mfrmCategories_->Loaded()) mfrmCategories_->Unload();
    });
    step([&] {
      if (molCTP_) {
        molCTP_->Delete();
        molCTP_.reset();
      }
    });
    step([&] { mSinkExpl::KillExpl(msExplWrapKey_, self); });
    step([&] {
      const outlook::ApplicationPtr olApp = G().golApp;
      if (!olApp) {
        clsAddIn().UnInitHandler();
        return;
      }
      if (molComboBar_) molComboBar_->Delete();
      if (!G().golApp || (olApp->Explorers()->Count() == 0 && olApp->Inspectors()->Count() == 0))
        clsAddIn().UnInitHandler();
    });
  }
  molExplorerClose_.Disconnect();
  molExplorer_.reset();
  mfrmCategories_.reset();
  molComboBar_.reset();
  molCTP_.reset();
}

}  // namespace qy
