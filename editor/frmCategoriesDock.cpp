// The Category Editor's docking in an Outlook main window: the windows of
// the dock positions, opening the pane at a position (and falling back to
// the item list), detaching a host, saving the hosts' layouts, and the
// events of the docking hosts.
#include <string>

#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/MainWindows.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Vb.h"
#include "core/mSharedWindows.h"
#include "core/mToolsWindows.h"
#include "editor/frmCategories.h"
#include "editor/mDockData.h"
#include "platform/outlook/Explorer.h"
#include "platform/win/Windows.h"
#include "settings_ui/layouts/mSettingsDock.h"

namespace qy {
namespace {

using HuntERR31::Trace;
using platform::HWND;

std::string HexHandle(HWND hWnd) {
  return vb::Hex(static_cast<std::int32_t>(hWnd));
}

std::int32_t TagNumber(const std::string& sTag) {
  return vb::CLng(Variant(sTag));
}

// SetWindowPos flags: no size, no move, no Z order, no activation, show.
constexpr std::int32_t kShowInPlace = 87;
// No move, no Z order, no activation.
constexpr std::int32_t kSizeInPlace = 22;
// No Z order, no activation, no owner Z order.
constexpr std::int32_t kIntoWorkArea = 532;

// The built-in commands that widen Outlook's own pane beside the editor.
std::int32_t WidenCommand(std::int32_t DockPosition) {
  if (DockPosition == 2) return 14858;
  return G().glOutlookVersion == 11 ? 2515 : 11489;
}

}  // namespace

codejock::DockingPane& frmCategories::DockAt(std::int32_t DockPosition) {
  if (DockPosition < 0 || DockPosition > 2) Raise(VBERR_SUBSCRIPT, "Subscript out of range");
  return Dock[static_cast<std::size_t>(DockPosition)];
}

// --- Loading the pane -------------------------------------------------------------------

void frmCategories::LoadDocks() {
  const HWND hWnd = this->hWnd();
  if (G().glOutlookVersion > 12) {
    mDockData::ConfigureDockTaskPane(DockTaskPane, mqyTaskPane_, hWnd);
    mbLoaded_ = true;
    return;
  }
  Tag("");
  colDockData_ = mDockData::DockDataCollection();
  for (std::int32_t lDockPosition = 0; lDockPosition <= 2; ++lDockPosition)
    mDockData::GetDockData(lDockPosition, colDockData_, mhWndFolderBar_, mhWndExplorer_);
  outlook::ExplorerPtr olExplorer = Explorer();
  for (std::int32_t lDockPosition = 0; lDockPosition <= 2; ++lDockPosition) {
    codejock::DockingPane& oDock = DockAt(lDockPosition);
    oDock.Tag("");
    std::int32_t lErrorCount = 0;
    mDockData::ConfigureDock(oDock, colDockData_, olExplorer, false, this, lErrorCount);
    if (oDock.Tag().empty()) continue;
    const codejock::PanePtr pane = oDock.FindPane(1);
    if (!pane) continue;
    pane->Handle(hWnd);
    Tag(std::to_string(lDockPosition));
    if (pane->Floating()) mShared::CenterWindowToSelf(FloatingFrame(), -1, kIntoWorkArea);
    mbLoaded_ = true;
    return;
  }
}

HWND frmCategories::FloatingFrame() const {
  platform::Windows& w = Win();
  const HWND hWndParent = w.GetParent(hWnd());
  return hWndParent != 0 ? w.GetParent(hWndParent) : 0;
}

void frmCategories::RepairDockData(mDockData::DockDataCollection& colDockData) {
  std::int32_t DockPosition = 0;
  TopLevel({"frmCategories.RepairDockData", {}, "DockPosition", [&] { return Values{DockPosition}; }}, [&] {
    colDockData_ = mDockData::DockDataCollection();
    for (DockPosition = 0; DockPosition <= 2; ++DockPosition)
      mDockData::GetDockData(DockPosition, colDockData_, mhWndFolderBar_, mhWndExplorer_);
    colDockData = colDockData_;
  });
}

void frmCategories::RefreshContainer(std::int32_t DockPosition) {
  HWND hWndContainer = 0;
  PassOn({"frmCategories.RefreshContainer(hWndContainer)", [&] { return Values{HexHandle(hWndContainer)}; },
          "mhWndExplorer", [&] { return Values{HexHandle(mhWndExplorer_)}; }},
         [&] {
           Trace("frmCategories.RefreshContainer Position:" + std::to_string(DockPosition) + " ID:" + msExplWrapKey_);
           platform::Windows& w = Win();
           hWndContainer = static_cast<HWND>(TagNumber(DockAt(DockPosition).Tag()));
           platform::RECT rect{};
           w.GetWindowRect(hWndContainer, rect);
           const std::int32_t lWidth = rect.right - rect.left;
           const std::int32_t lHeight = rect.bottom - rect.top;
           mShared::SWP("mCategories.RefreshContainer", hWndContainer, kSizeInPlace, 0, 0, lWidth + 1, lHeight, -2);
           mShared::SWP("mCategories.RefreshContainer", hWndContainer, kSizeInPlace, 0, 0, lWidth, lHeight, -2);
           if (DockPosition != 1) return;
           const std::optional<mDockData::DockData> entry = colDockData_.Item(1);
           if (!entry || entry->hWndClient == 0) return;
           platform::RECT client{};
           w.GetWindowRect(entry->hWndClient, client);
           mShared::SWP("mCategories.RefreshContainer", entry->hWndClient, kSizeInPlace, 0, 0, lWidth,
                        client.bottom - client.top, -2);
         });
}

void frmCategories::UnHookDock(std::int32_t DockPosition) {
  // Ends at the first failing step without a record: the host then keeps
  // its Tag.
  IgnoreErrors([&] {
    Trace("frmCategories.UnHookDock Position:" + std::to_string(DockPosition) + " ID:" + msExplWrapKey_);
    codejock::DockingPane& oDock = DockAt(DockPosition);
    if (oDock.Tag().empty()) return;
    if (DockPosition != 1) {
      const codejock::PanePtr pane = oDock.FindPane(2);
      const HWND hWndClient = pane ? pane->Handle() : 0;
      if (pane) pane->Handle(0);
      if (hWndClient != 0) mShared::SWP("frmCategories.UnHookDock", hWndClient, kShowInPlace, 0, 0, 0, 0, -2);
    }
    oDock.DestroyAll();
    oDock.Attach(0);
    RefreshContainer(DockPosition);
    oDock.Tag("");
  });
}

// --- Opening the pane on request ---------------------------------------------------------

void frmCategories::SaveDockLayout(std::int32_t DockPosition) {
  std::int32_t lOwn = -1;
  mSettings::SaveCEDockLayout(DockAt(DockPosition), Explorer(), DockPosition, lOwn);
}

void frmCategories::ReattachPane(std::int32_t DockPosition) {
  platform::Windows& w = Win();
  codejock::DockingPane& oDock = DockAt(DockPosition);
  if (codejock::PanePtr pane = oDock.FindPane(1)) {
    if (pane->Closed()) pane->Closed(false);
    if (pane->AutoHidden()) pane->AutoHidden(false);
    if (DockPosition != 1 && !pane->Selected()) pane->Selected(true);
    pane->Handle(hWnd());
  }
  w.DoEvents();
  if (w.IsWindowVisible(hWnd())) return;
  if (codejock::PanePtr pane = oDock.FindPane(1)) {
    pane->Closed(true);
    pane->Handle(0);
  }
  SaveDockLayout(DockPosition);
  UnHookDock(DockPosition);
  OpenCEPane();
}

void frmCategories::WidenOutlookPane(std::int32_t DockPosition) {
  mbForceLoading_ = true;
  IgnoreErrors([&] {
    if (const outlook::ExplorerPtr olExplorer = Explorer())
      if (const auto control = olExplorer->CommandBars()->FindControl(std::nullopt, WidenCommand(DockPosition)))
        control->Execute();
  });
  mbForceLoading_ = false;
}

void frmCategories::ForceLoad() {
  std::int32_t DockPosition = 0;
  PassOn({"frmCategories.ForceLoad",
          {},
          "DockPosition,mbLoaded",
          [&] {
            return Values{DockPosition, mbLoaded_};
          }},
         [&] {
           Note("ForceLoad");
           platform::Windows& w = Win();
           outlook::ExplorerPtr olExplorer = Explorer();
           mainwin::EnsureExplorer(olExplorer);
           HuntERR31::Check(olExplorer != nullptr, ERR_GENERAL, "No Explorer windows were found.");
           if (!Explorer()) Explorer(olExplorer);
           if (mbLoaded_ && IsLoaded()) {
             w.DoEvents();
             if (Tag().empty()) Tag("1");
             DockPosition = TagNumber(Tag());
             if (!w.IsWindowVisible(hWnd()) && !mbContainerCollapsed_) {
               ReattachPane(DockPosition);
             } else if (DockPosition != 1 && mbContainerCollapsed_) {
               WidenOutlookPane(DockPosition);
             } else {
               // The caption flashes to show where the pane is.
               DockAt(DockPosition).RecalcLayout();
               HighlightShownPane();
             }
           } else {
             // A load that found no open pane left the form half set up,
             // waiting to go: it goes now and loads anew.
             if (IsLoaded() && mbUnload_) {
               mbUnload_ = false;
               Unload();
             }
             if (!IsLoaded()) {
               mbForceLoading_ = true;
               Load();
               mbForceLoading_ = false;
             }
             if (!mbLoaded_) {
               if (!IsLoaded()) return;
               OpenCEPane();
               mbLoaded_ = true;
               if (mbStartup_) BeginStartupTimer();
               // The pane opened here was not there when the form loaded:
               // as a load that found it, the wrapper reads the selection
               // once the loading is over.
               RestartReadCategoriesTimer();
             }
           }
           if (G().glOutlookVersion > 12 || Tag().empty()) return;
           DockPosition = TagNumber(Tag());
           codejock::DockingPane* oDock = &DockAt(DockPosition);
           if (oDock->Tag().empty()) return;
           platform::RECT rect{};
           w.GetWindowRect(static_cast<HWND>(TagNumber(oDock->Tag())), rect);
           if (rect.right - rect.left < 40 && DockPosition != 1) WidenOutlookPane(DockPosition);
           if (!w.IsWindowVisible(hWnd())) {
             ReattachPane(DockPosition);
             if (!Tag().empty()) {
               DockPosition = TagNumber(Tag());
               oDock = &DockAt(DockPosition);
               if (!oDock->Tag().empty()) SaveDockLayout(DockPosition);
             }
           } else {
             SaveDockLayout(DockPosition);
           }
           const codejock::PanePtr pane = oDock->FindPane(1);
           if (!pane || !pane->Floating()) return;
           w.DoEvents();
           mShared::CenterWindowToSelf(FloatingFrame(), -1, kIntoWorkArea);
         });
}

void frmCategories::OpenCEPane() {
  std::int32_t DockPosition = 1;
  PassOn({"frmCategories.OpenCEPane()", {}, "DockPosition", [&] { return Values{DockPosition}; }}, [&] {
    outlook::ExplorerPtr olExplorer = Explorer();
    if (!Tag().empty()) {
      DockPosition = TagNumber(Tag());
    } else {
      const std::string sLast = mDockData::GetCELastDock(olExplorer);
      Tag(sLast.empty() ? "1" : sLast);
      DockPosition = TagNumber(Tag());
    }
    auto configure = [&](std::int32_t lPosition) {
      mDockData::GetDockData(lPosition, colDockData_, mhWndFolderBar_, mhWndExplorer_);
      std::int32_t lErrorCount = 0;
      mDockData::ConfigureDock(DockAt(lPosition), colDockData_, olExplorer, true, this, lErrorCount);
    };
    configure(DockPosition);
    if (DockAt(DockPosition).Tag().empty()) {
      UnHookDock(DockPosition);
      DockPosition = 1;
      Tag("1");
      configure(1);
    }
    // A pane that does not show the form gives way to the item list.
    bool bShown = false;
    IgnoreErrors([&] {
      if (const codejock::PanePtr pane = DockAt(DockPosition).FindPane(1)) {
        pane->Closed(false);
        pane->Handle(hWnd());
      }
      Win().DoEvents();
      bShown = Win().IsWindowVisible(hWnd());
    });
    if (bShown) return;
    IgnoreErrors([&] {
      if (const codejock::PanePtr pane = DockAt(DockPosition).FindPane(1)) {
        pane->Closed(true);
        pane->Handle(0);
      }
      UnHookDock(DockPosition);
      Win().DoEvents();
    });
    DockPosition = 1;
    Tag("1");
    configure(1);
    if (const codejock::PanePtr pane = DockAt(1).FindPane(1)) {
      pane->Closed(false);
      pane->Handle(hWnd());
    }
    // The last attempt: a pane that still does not show the form is a
    // failure the caller sees, not an editor taken for open.
    Win().DoEvents();
    HuntERR31::Check(Win().IsWindowVisible(hWnd()), ERR_GENERAL,
                     "The Category Editor could not be shown beside the Outlook item list.");
  });
}

void frmCategories::RedrawLockedClientWindow() {
  PassOn({"frmCategories.RedrawLockedClientWindow"}, [&] {
    Note("RedrawLockedClientWindow");
    if (G().glOutlookVersion > 12) return;
    Trace("frmCategories.RedrawLockedClientWindow ID:", msExplWrapKey_);
    if (!mbClientWindowLocked_) return;
    // A locked client belongs to a pane at the position of the Tag: an
    // empty Tag, or a position without its windows, is a failure.
    const std::optional<mDockData::DockData> entry = colDockData_.Item(TagNumber(Tag()));
    if (!entry) Raise(VBERR_SUBSCRIPT, "Subscript out of range");
    mTools::RedrawClient(entry->hWndClient, hWnd());
  });
}

void frmCategories::SaveCEDockLayouts() {
  std::int32_t DockPosition = 0;
  TopLevel({"frmCategories.SaveCEDockLayouts", {}, "DockPosition", [&] { return Values{DockPosition}; }, ERR_SAVE_ONLY},
           [&] {
             Note("SaveCEDockLayouts");
             if (G().glOutlookVersion > 12 || !Explorer()) return;
             for (DockPosition = 0; DockPosition <= 2; ++DockPosition) {
               codejock::DockingPane& oDock = DockAt(DockPosition);
               if (oDock.Tag().empty()) continue;
               std::int32_t lOwn = -1;
               mSettings::SaveCEDockLayout(oDock, Explorer(), Tag().empty() ? DockPosition : TagNumber(Tag()), lOwn);
             }
           });
}

platform::HWND frmCategories::DockedItemList() const {
  const std::optional<mDockData::DockData> entry = colDockData_.Item(1);
  return entry ? entry->hWndClient : 0;
}

}  // namespace qy
