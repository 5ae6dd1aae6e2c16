// What the rest of the add-in asks of one main window after something
// changed outside it: the colour icons of the window and its editor, the
// toolbar menus that show the colours, the column widths of the current
// view, re-opening a toolbar menu after a pick, and having Outlook apply the
// current view again. Most of it serves Outlook 2003 and 2007, where the
// toolbar and the docked editor live inside the main window.
#include <memory>
#include <optional>
#include <string>

#include "addin/ExplWrap.h"
#include "addin/ExplWrapInternal.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/qyTimer.h"
#include "editor/frmCategories.h"
#include "menus/mComboDoc.h"
#include "menus/mMenus.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/Explorer.h"
#include "platform/pellwin/WindowHook.h"
#include "platform/win/Windows.h"

namespace qy {

using explwrap::HexHandle;
using HuntERR31::Trace;

namespace {

constexpr std::int32_t olPreview = 3;  // the reading pane (OlPane)
constexpr std::int32_t kRefreshViewId = 1661;
constexpr std::int32_t kCurrentViewId = 30124;
constexpr std::int32_t kSetColumnsInterval = 100;
constexpr std::int32_t kExpandMenuInterval = 5000;
constexpr const char* kDerazozadeRootTag = "Derazozade.RootMenu";

bool ToolbarVersion() {
  return G().glOutlookVersion <= 12;
}

}  // namespace

void ExplWrap::RefreshExplorerIcons(bool bRedrawExplorer, bool bReloadCategoryEditor) {
  PassOn({"ExplWrap.RefreshExplorerIcons(bRedrawExplorer,bReloadCategoryEditor)",
          [&] {
            return Values{bRedrawExplorer, bReloadCategoryEditor};
          }},
         [&] {
           Trace("ExplWrap.RefreshExplorerIcons ID:", msExplWrapKey_);
           if (bRedrawExplorer && G().glOutlookVersion == 12) {
             if (frmCategories()->Loaded()) frmCategories()->RedrawLockedClientWindow();
             Win().DoEvents();
           }
           if (bReloadCategoryEditor && frmCategories()->Loaded()) frmCategories()->RefreshIcons();
         });
}

void ExplWrap::RefreshMenuIcons() {
  PassOn({"ExplWrap.RefreshMenuIcons"}, [&] {
    const Globals& g = G();
    if (g.glOutlookVersion != 12) return;
    Trace("ExplWrap.RefreshMenuIcons ID:", msExplWrapKey_);
    if (g.gbDerazozadeMenu) {
      mMenus::LoadMenusByNodes(molComboBar_, 1, "ExplWrap.RefreshMenuIcons.1", false, false);
      mComboDoc::UpdateRecentExplCatMenu(molExplorer_, molComboBar_, 1);
    }
    Win().DoEvents();
    if (g.gbFilterMenu) mMenus::LoadMenusByNodes(molComboBar_, 2, "ExplWrap.RefreshMenuIcons.2", false, false);
    Win().DoEvents();
    // The search engine's number is also the PopupType of its menu.
    if (g.gbSearchMenu)
      mMenus::LoadMenusByNodes(molComboBar_, g.gSearchEngineType, "ExplWrap.RefreshMenuIcons.3", false, false);
    Win().DoEvents();
  });
}

void ExplWrap::SetExplViewColumns(bool bInstallSizeChangeDialog) {
  bool bReadingPane = false;
  PassOn({"ExplWrap.SetExplViewColumns(bInstallSizeChangeDialog)", [&] { return Values{bInstallSizeChangeDialog}; },
          "bReadingPane,mhWndSuperGrid",
          [&] {
            return Values{bReadingPane, HexHandle(mhWndSuperGrid_)};
          }},
         [&] {
           if (!ToolbarVersion()) return;
           Trace("ExplWrap.SetExplViewColumns ID:", msExplWrapKey_);
           if (!molExplorer_) HuntERR31::RaiseObjectNotSet();
           bReadingPane = molExplorer_->IsPaneVisible(olPreview);
           const std::shared_ptr<qy::frmCategories> form = frmCategories();
           if (form->Loaded() && bReadingPane && !form->Closing()) {
             // The editor's reading-pane watch applies the widths once the
             // reading pane has repainted (after a drag: when it ends).
             if (form->Dragging()) {
               form->ReloadView(true);
             } else {
               form->ReloadView(false);
               form->InstallNoDragDialog();
             }
           } else {
             ArmTimer(SetColumnsTimer_, kSetColumnsInterval, &ExplWrap::SetColumnsTimer_Timer);
           }
           if (bInstallSizeChangeDialog) {
             if (!moSuperGridSizeChangeDialog_) InstallSuperGridSizeChangeDialog();
           } else {
             moSuperGridSizeChangeDialog_.reset();
           }
         });
}

void ExplWrap::ExpandMenu(const office::CommandBarPopupPtr& oCPopup) {
  PassOn(
      {"ExplWrap.ExpandMenu(oCPopup)", [&] { return Values{Variant::Object("CommandBarPopup", oCPopup != nullptr)}; }},
      [&] {
        if (!ToolbarVersion() || !oCPopup) return;
        molExpandedPopup_ = oCPopup;
        if (oCPopup->Tag() == kDerazozadeRootTag && !frmCategories()->Loaded()) {
          oCPopup->Execute();
          molExpandedPopup_.reset();
          return;
        }
        // Opened again when the timer fires, or earlier by the window's
        // next selection change; a new pick replaces both.
        ArmTimer(ExpandMenuTimer_, kExpandMenuInterval, &ExplWrap::ExpandMenuTimer_Timer);
      });
}

void ExplWrap::ExpandMenuTimer_Timer() {
  // Every step runs whatever the one before it did.
  IgnoreErrors([&] { ExpandMenuTimer_.Release(); });
  if (!molExpandedPopup_) return;
  const office::CommandBarPopupPtr olPopup = molExpandedPopup_;
  IgnoreErrors([&] { olPopup->Execute(); });
  molExpandedPopup_.reset();
}

void ExplWrap::RefreshCurrentView() {
  office::CommandBarControlPtr olControl;
  office::CommandBarButtonPtr olButton;
  Handled(ErrSite{"ExplWrap.RefreshCurrentView"},
          [&] {
            if (!ToolbarVersion()) return;
            ReApplyCurrentView();
            if (!molComboBar_) HuntERR31::RaiseObjectNotSet();
            // Never two on the bar: one left by an earlier run goes first.
            olControl = molComboBar_->FindControl(std::nullopt, kRefreshViewId);
            if (olControl) olControl->Delete();
            olControl.reset();
            olButton = std::dynamic_pointer_cast<office::CommandBarButton>(molComboBar_->Controls()->Add(
                office::msoControlButton, kRefreshViewId, std::nullopt, std::nullopt, true));
            if (!olButton) HuntERR31::RaiseObjectNotSet();
            olButton->Visible(false);
            // The view switch that the command causes stops after reloading
            // the editor.
            mbRefreshingView_ = true;
            olButton->Execute();
            olButton->Delete();
            Win().DoEvents();
            mbRefreshingView_ = false;
          },
          {.cleanUp =
               [&](Failure&) {
                 // A failure must not leave later view switches cut short.
                 mbRefreshingView_ = false;
                 HuntERR31::ReleaseObjects({Variant::Object("CommandBarControl", olControl != nullptr),
                                            Variant::Object("CommandBarButton", olButton != nullptr)});
                 olControl.reset();
                 olButton.reset();
               },
           .flags = EA_DEFAULT});
}

void ExplWrap::ReApplyCurrentView() {
  office::CommandBarPopupPtr olPopup;
  office::CommandBarControlPtr olControl;
  Handled(ErrSite{"ExplWrap.ReApplyCurrentView"},
          [&] {
            if (!molExplorer_) HuntERR31::RaiseObjectNotSet();
            olPopup = std::dynamic_pointer_cast<office::CommandBarPopup>(
                molExplorer_->CommandBars()->FindControl(std::nullopt, kCurrentViewId));
            if (!olPopup) return;
            const office::CommandBarControlsPtr olControls = olPopup->CommandBar()->Controls();
            const std::int32_t lCount = olControls->Count();
            for (std::int32_t i = 1; i <= lCount; ++i) {
              olControl = olControls->Item(i);
              const auto olButton = std::dynamic_pointer_cast<office::CommandBarButton>(olControl);
              if (olButton && olButton->State() == office::msoButtonDown) {
                olControl->Execute();
                Win().DoEvents();
                break;
              }
            }
          },
          {.cleanUp =
               [&](Failure&) {
                 HuntERR31::ReleaseObjects({Variant::Object("CommandBarPopup", olPopup != nullptr),
                                            Variant::Object("CommandBarControl", olControl != nullptr)});
                 olPopup.reset();
                 olControl.reset();
               },
           .flags = EA_DEFAULT});
}

}  // namespace qy
