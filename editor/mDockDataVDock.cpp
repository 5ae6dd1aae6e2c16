// Laying a virtual dock over the Outlook container of one dock position
// while the Category Editor's pane is dragged.
#include <string>

#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/MainWindows.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Vb.h"
#include "core/mSharedWindows.h"
#include "editor/frmCategories.h"
#include "editor/frmVDock.h"
#include "editor/mDockData.h"
#include "platform/codejock/DockingPane.h"
#include "platform/win/Windows.h"
#include "settings_ui/layouts/mSettingsDock.h"

namespace qy::mDockData {
namespace {

using HuntERR31::Trace;
using platform::HWND;

std::string HexText(HWND hWnd) {
  return vb::Hex(static_cast<std::int32_t>(hWnd));
}

// The host options a virtual dock takes, in their order: those of a real
// host but the client's minimum size (the client is a placeholder there).
void SetVDockOptions(codejock::DockingPane& xVDock, std::int32_t DockPosition) {
  codejock::DockingPaneOptions& options = xVDock.Options();
  // The same exception as for a real host: position 1 has no client pane that could stand in for
  // the client area.
  if (DockPosition != 1) options.HideClient = true;
  options.UseSplitterTracker = true;
  options.AlphaDockingContext = true;
  options.DockingContextStickerStyle = 1;
  options.ShowDockingContextStickers = true;
  options.ThemedFloatingFrames = true;
  options.SyncFloatingFrames = true;
  options.FloatingFramesShadow = true;
}

}  // namespace

// Hands its results back through the reference parameters. The early returns for a missing entry,
// an invisible container or one that is too small leave frmDock, xVDock and xCEPane as the caller
// passed them, so a null xVDock can stay null without an error.
void ConfigureVDock(std::shared_ptr<frmVDock>& frmDock, std::shared_ptr<frmVClient>& frmClient,
                    codejock::DockingPane*& xVDock, codejock::PanePtr& xCEPane, std::int32_t& DockPosition,
                    DockDataCollection& colDockData, outlook::ExplorerPtr& olExplorer, HWND& mhWndFolderBar,
                    const std::shared_ptr<frmCategories>& frmOwner) {
  HWND hWndContainer = 0;
  HWND hWndClient = 0;
  codejock::PanePtr xClientPane;
  Handled(
      {"mDockData.ConfigureVDock(frmDock,frmClient,xVDock,xCEPane,DockPosition,colDockData,olExplorer,mhWndFolderBar,"
       "frmOwner)",
       [&] {
         return Values{Variant::Object("frmVDock", frmDock != nullptr),
                       Variant::Object("frmVClient", frmClient != nullptr),
                       Variant::Object("DockingPane", xVDock != nullptr),
                       Variant::Object("Pane", xCEPane != nullptr),
                       DockPosition,
                       Variant::Object("Collection", true),
                       Variant::Object("Explorer", olExplorer != nullptr),
                       HexText(mhWndFolderBar),
                       Variant::Object("frmCategories", frmOwner != nullptr)};
       },
       "hWndContainer,hWndClient",
       [&] {
         return Values{HexText(hWndContainer), HexText(hWndClient)};
       }},
      [&] {
        platform::Windows& w = Win();
        Trace("mDockData.ConfigureVDock Position:" + std::to_string(DockPosition));
        mainwin::EnsureExplorer(olExplorer);
        HuntERR31::Check(olExplorer != nullptr, ERR_GENERAL, "No Explorer windows were found.");
        const std::optional<DockData> entry = colDockData.Item(DockPosition);
        if (!entry) return;
        hWndContainer = entry->hWndContainer;
        hWndClient = entry->hWndClient;
        if (!w.IsWindowVisible(hWndContainer)) return;
        std::int32_t lFolderBarOffset = 0;
        // Only position 1 leaves room for the folder bar. A container from 100 to 700 with a bar
        // 30 high gets a virtual dock from 130 to 700, which is 570 high.
        if (DockPosition == 1 && mhWndFolderBar != 0) {
          platform::RECT bar{};
          w.GetWindowRect(mhWndFolderBar, bar);
          lFolderBarOffset = bar.bottom - bar.top;
        }
        platform::RECT rect{};
        w.GetWindowRect(hWndContainer, rect);
        // A container less than 50 wide or high gets no virtual dock; exactly 50 is enough.
        if (rect.right - rect.left < 50 || rect.bottom - rect.top < 50) return;
        rect.top += lFolderBarOffset;

        if (!frmDock) frmDock = forms::New<frmVDock>(P().machine());
        // The form is reused from one call to the next. It is unloaded first so that Load below
        // runs afresh, with the owner and the position already set.
        if (frmDock->Loaded()) frmDock->Unload();
        frmDock->frmOwner(frmOwner);
        frmDock->DockPosition(DockPosition);
        frmDock->Load();
        mShared::SWP("mDockData.ConfigureVDock", frmDock->hWnd(), 0x14, rect.left, rect.top, rect.right - rect.left,
                     rect.bottom - rect.top, -1);
        // A plain pointer into the form, which owns the dock. It is valid only as long as the
        // frmVDock object lives, so frmDock must be kept while xVDock is in use.
        xVDock = &frmDock->Dock;
        frmDock->Arrange();
        // Shown modeless, so the call returns at once and the layout is loaded while the form is
        // already on the screen.
        frmDock->Show(forms::vbModeless);

        // The position is passed explicitly here, whereas ConfigureDock passes -1.
        mSettings::LoadCEDockLayout(*xVDock, olExplorer, DockPosition);
        xCEPane = xVDock->FindPane(1);
        // Pane 1 ends up closed either way: a restored one is closed here, and a missing one is
        // created closed by SetDockOptions.
        if (xCEPane) xCEPane->Closed(true);
        w.DoEvents();
        SetVDockOptions(*xVDock, DockPosition);
        // Gets the real container and client windows, so panes created here take their sizes from
        // Outlook's windows and not from the virtual dock's form.
        SetDockOptions(*xVDock, xCEPane, xClientPane, DockPosition, hWndContainer, hWndClient, olExplorer);
        // Null at position 1, where SetDockOptions removes the client pane; no placeholder form is
        // needed there.
        if (xClientPane) {
          if (!frmClient) frmClient = forms::New<frmVClient>(P().machine());
          frmClient->BackColor(frmDock->BackColor());
          frmClient->Width(frmDock->Width());
          frmClient->Height(frmDock->Height());
          frmClient->Arrange();
          // The placeholder's window goes into the pane, not hWndClient, so the real client window
          // stays where it is during the drag.
          xClientPane->Handle(frmClient->hWnd());
        }
        w.DoEvents();
        xClientPane.reset();
      },
      {.cleanUp = [&](Failure&) { xClientPane.reset(); }, .flags = EA_DEFAULT});
}

}  // namespace qy::mDockData
