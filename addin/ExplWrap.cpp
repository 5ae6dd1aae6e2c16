#include "addin/ExplWrap.h"

#include <string>

#include "addin/ExplWrapInternal.h"
#include "addin/frmCategories.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "platform/outlook/Explorer.h"

namespace qy {

using explwrap::FindDescendant;
using explwrap::HexHandle;
using explwrap::kSendFlags;
using HuntERR31::Trace;

ExplWrap::ExplWrap() = default;
ExplWrap::~ExplWrap() = default;

void ExplWrap::Explorer(const outlook::ExplorerPtr& oExplorer) {
  PassOn({"ExplWrap.Explorer(oExplorer)", [&] { return Values{Variant::Object("Explorer", oExplorer != nullptr)}; }},
         [&] {
           Trace("ExplWrap.Explorer ID:" + msExplWrapKey_);
           G().startTimes[2] = "  E" + msExplWrapKey_ + ": " + vb::TimeStamp(vb::Now());
           molExplorerClose_.Disconnect();
           molExplorer_ = oExplorer;
           if (molExplorer_) {
             std::weak_ptr<ExplWrap> weak = weak_from_this();
             molExplorerClose_ = molExplorer_->events.Close.Connect([weak] {
               if (auto self = weak.lock()) self->molExplorer_Close();
             });
           }
           SinkExplorerEvents();
           if (G().gbOLStartupComplete) LoadExplorer("ExplWrap.Explorer");
         });
}

platform::HWND ExplWrap::hWndExplorer() {
  return PassOn({"ExplWrap.hWndExplorer", {}, "mhWndExplorer", [&] { return Values{HexHandle(mhWndExplorer_)}; }}, [&] {
    if (mhWndExplorer_ == 0) FindExplorerHandle("ExplWrap.hWndExplorer");
    return mhWndExplorer_;
  });
}

std::shared_ptr<frmCategories> ExplWrap::frmCategories() {
  if (!mfrmCategories_) mfrmCategories_ = std::make_shared<qy::frmCategories>();
  return mfrmCategories_;
}

void ExplWrap::CreateComboBar() {
  PassOn({"ExplWrap.CreateComboBar"}, [&] {
    const std::string sTitle = G().gsAppTitle;
    office::CommandBarsPtr olBars = molExplorer_->CommandBars();
    office::CommandBarPtr olBar;
    IgnoreErrors([&] { olBar = olBars->Item(sTitle); });
    if (!olBar) olBar = olBars->Add(sTitle, office::msoBarTop, false, true);
    olBar->Visible(true);
    molComboBar_ = olBar;
    AssignButtonKey();
    FindExplorerHandle("ExplWrap.CreateComboBar");
  });
}

void ExplWrap::LoadExplorer(const std::string& sSource) {
  PassOn({"ExplWrap.LoadExplorer(sSource)", [&] { return Values{sSource}; }}, [&] {
    if (!molExplorer_ || mbExplorerLoaded_) return;
    mbExplorerLoaded_ = true;
    Trace("ExplWrap.LoadExplorer ID:" + msExplWrapKey_ + " Source:" + sSource);
    if (G().glOutlookVersion >= 14) {
      InitTaskPane();
    } else {
      CreateComboBar();
    }
    // provisional: built by the life work
    mbComboBarLoaded_ = G().glOutlookVersion < 14;
    mbStartupCompleted_ = true;
  });
}

}  // namespace qy
