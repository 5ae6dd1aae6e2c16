// The Category Editor and Outlook's own categories dialog, reloading the
// editor from the window's selection, and the work other members of the
// form leave to its action timer: unloading the form, adding the checked
// rows to Outlook's master list, flashing the pane's caption and re-fitting
// the docking holders. A requester sets its flag and arms the timer; each
// tick serves the first flag set, in that order, and the timer is armed
// again while any request still waits.
#include <string>

#include "addin/explorer/mSinkExplQueries.h"
#include "categories/mActionsDerazozade.h"
#include "categories/mActionsPickers.h"
#include "categories/mCategories.h"
#include "categories/mToolsItems.h"
#include "core/HuntERR31.h"
#include "core/MainWindows.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Vb.h"
#include "editor/frmCategories.h"
#include "editor/mDockData.h"
#include "menus/mComboDoc.h"
#include "platform/outlook/Explorer.h"
#include "platform/win/Windows.h"

namespace qy {
namespace {

constexpr std::int32_t kTriggerMenu = 2;
constexpr const char* kPickerSource = "frmCategories.AssignPickerCategories";
constexpr const char* kReloadSource = "frmCategories.ReloadCategories";
// The folder of Taglocity's search results, where Outlook gives no selection.
constexpr const char* kTaglocitySearchFolder = "Taglocity Search";
// The intervals of the deferred actions, in milliseconds.
constexpr std::int32_t kUnloadInterval = 1;
constexpr std::int32_t kAddInterval = 100;
constexpr std::int32_t kHighlightInterval = 300;
constexpr std::int32_t kResizeInterval = 100;
// The flash: four ticks invert the highlight, the fifth ends it.
constexpr std::int32_t kHighlightTicks = 5;

}  // namespace

// --- Outlook's categories dialog ---------------------------------------------------------

void frmCategories::AssignPickerCategories() {
  platform::HWND hWndFocus = 0;
  std::string sCategories;
  bool bReplace = false;
  PassOn({"frmCategories.AssignPickerCategories",
          {},
          "hWnd,sCategories,bReplace",
          [&] {
            return Values{vb::Hex(static_cast<std::int32_t>(hWndFocus)), sCategories, bReplace};
          }},
         [&] {
           const Globals& g = G();
           platform::Windows& w = Win();
           hWndFocus = w.GetFocus();
           platform::HWND hWndOwner = mhWndExplorer_;
           sCategories = mActions::CategoryPicker("", this, hWndOwner, "Choose Outlook Categories", nullptr);
           if (!sCategories.empty()) {
             const bool bCtrl = w.GetAsyncKeyState(platform::VK_CONTROL) < 0;
             const bool bShift = w.GetAsyncKeyState(platform::VK_SHIFT) < 0;
             bool bRemove = false;
             if (bCtrl) {
               bReplace = false;
               bRemove = true;
             } else {
               bReplace = bShift ? g.gbShiftReplace : !g.gbShiftReplace;
             }
             bool bProgressBar = false;
             const outlook::ExplorerPtr olExplorer = Explorer();
             mActions::TagItems(olExplorer, sCategories, bReplace, bRemove, kTriggerMenu, bProgressBar);
             // Before Outlook 2010 the window's scope keeps its own list too.
             mComboDoc::SaveRecentCategorization(sCategories, g.glOutlookVersion < 14 ? olExplorer : nullptr,
                                                 kPickerSource);
           }
           // The dialog may have changed Outlook's categories and colours.
           if (g.glOutlookVersion >= 12) {
             bool bIconChanges = false;
             hooks::AddIn().RefreshColorIcons(kPickerSource, true, false, true, true, bIconChanges);
           } else {
             hooks::AddIn().ReloadCEMasterCategories();
           }
           ReloadCategories();
           if (hWndFocus != 0) w.SetFocus(hWndFocus);
         });
}

// --- Reloading ----------------------------------------------------------------------------

void frmCategories::ReloadCategories() {
  PassOn({"frmCategories.ReloadCategories"}, [&] {
    Note("ReloadCategories");
    if (!mbLoaded_) return;
    // The read running now lets messages through; the reload follows it
    // rather than changing the rows under it.
    if (mbReadingCategories_) {
      mbReloadQueued_ = true;
      return;
    }
    ReloadCategoriesBody();
  });
}

void frmCategories::ReloadCategoriesBody() {
  outlook::SelectionPtr olSelection;
  const outlook::ExplorerPtr olExplorer = Explorer();
  IgnoreErrors([&] {
    if (olExplorer) olSelection = olExplorer->Selection();
  });
  if (olSelection) {
    // The size of the selection is weighed by the read itself.
    TakeSelection(olSelection);
    std::int32_t lSelectionCount = 0;
    if (mTools::GetItemCount(olSelection, lSelectionCount) == 0) {
      listCategories.Clear();
      NoteListRead();
      LoadCategories(false);
    } else {
      ReadCategories(true, true, kReloadSource);
    }
    return;
  }
  // Only Taglocity's search folder has no selection to give; there the
  // master list alone is shown.
  if (!olExplorer || mainwin::ExplFolderName(olExplorer) != kTaglocitySearchFolder) return;
  listCategories.Clear();
  mlListGeneration_.reset();
  ReadMasterCategories();
  LoadCategories(false);
}

void frmCategories::ServeQueuedReload() {
  if (!mbReloadQueued_) return;
  mbReloadQueued_ = false;
  TopLevel({"frmCategories.ReloadCategories"}, [&] {
    if (mbLoaded_) ReloadCategoriesBody();
  });
}

// --- Deferred actions ---------------------------------------------------------------------

void frmCategories::ArmActionTimer(std::int32_t lInterval) {
  ActionTimer.Interval(lInterval);
  ActionTimer.Enabled(true);
}

void frmCategories::RearmActionTimer() {
  if (!IsLoaded() || ActionTimer.Enabled()) return;
  if (mbUnload_) {
    ArmActionTimer(kUnloadInterval);
  } else if (mbAddToOutlookCategories_) {
    ArmActionTimer(kAddInterval);
  } else if (mbHighlightCE_) {
    ArmActionTimer(kHighlightInterval);
  } else if (mbResizeDockingHolder_) {
    ArmActionTimer(kResizeInterval);
  }
}

void frmCategories::DeferResizeDockingHolder() {
  mbResizeDockingHolder_ = true;
  ArmActionTimer(kResizeInterval);
}

codejock::DockingPane* frmCategories::TaggedDock() {
  const std::string sTag = Tag();
  if (sTag.empty() || !vb::IsNumeric(sTag)) return nullptr;
  const std::int32_t lDockPosition = vb::CLng(Variant(sTag));
  if (lDockPosition < 0 || lDockPosition >= static_cast<std::int32_t>(Dock.size())) return nullptr;
  return &Dock[static_cast<std::size_t>(lDockPosition)];
}

void frmCategories::HighlightShownPane() {
  codejock::DockingPane* oDock = TaggedDock();
  if (!oDock) return;
  oDock->HighlightActiveCaption(true);
  oDock->ShowPane(1);
  oDock->RedrawPanes();
  // A request during a flash goes on with its count.
  mbHighlightCE_ = true;
  ArmActionTimer(kHighlightInterval);
}

void frmCategories::ActionTimer_Timer() {
  TopLevel({"frmCategories.ActionTimer_Timer",
            {},
            "mbUnload,mbAddToOutlookCategories,mbHighlightCE,lCount,mbResizeDockingHolder",
            [&] {
              return Values{mbUnload_, mbAddToOutlookCategories_, mbHighlightCE_, lCount_, mbResizeDockingHolder_};
            }},
           [&] {
             ActionTimer.Enabled(false);
             ServeDeferredAction();
           });
  // A request that came while another was served, or a flash step that
  // failed, is not dropped.
  RearmActionTimer();
}

void frmCategories::ServeDeferredAction() {
  if (mbUnload_) {
    mbUnload_ = false;
    forms::Form::Unload();
    return;
  }
  if (mbAddToOutlookCategories_) {
    mbAddToOutlookCategories_ = false;
    if (!moCheckedConstraints_) HuntERR31::RaiseObjectNotSet();
    mCategories::AddToOutlookCategories(CategoryEditor, *moCheckedConstraints_, mhWndExplorer_);
    return;
  }
  if (mbHighlightCE_) {
    ++lCount_;
    codejock::DockingPane* oDock = TaggedDock();
    if (!oDock) {
      // No docked pane is left to flash.
      mbHighlightCE_ = false;
      lCount_ = 0;
      return;
    }
    if (lCount_ < kHighlightTicks) {
      oDock->HighlightActiveCaption(!oDock->HighlightActiveCaption());
      oDock->RedrawPanes();
      ArmActionTimer(kHighlightInterval);
      return;
    }
    // The end of the flash is tried once more after a failure, then given up.
    if (lCount_ > kHighlightTicks) {
      mbHighlightCE_ = false;
      lCount_ = 0;
    }
    oDock->HighlightActiveCaption(false);
    oDock->RedrawPanes();
    mbHighlightCE_ = false;
    lCount_ = 0;
    return;
  }
  if (mbResizeDockingHolder_) {
    mbResizeDockingHolder_ = false;
    codejock::DockingPane* oDock = TaggedDock();
    if (!oDock) return;
    bool bSingleDockingHolder = false;
    if (!mDockData::ResizeDockingHolder(*oDock, Explorer(), bSingleDockingHolder)) return;
    // The layout was loaded anew: the panes show their windows again.
    if (const codejock::PanePtr pane = oDock->FindPane(1)) pane->Handle(hWnd());
    const std::int32_t lDockPosition = oDock->Index();
    if (lDockPosition != 1)
      if (const codejock::PanePtr pane = oDock->FindPane(2))
        if (const std::optional<mDockData::DockData> entry = colDockData_.Item(lDockPosition))
          pane->Handle(entry->hWndClient);
  }
}

}  // namespace qy
