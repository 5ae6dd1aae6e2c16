// Configuring the Category Editor's docking hosts: the hosts of the dock
// positions of Outlook 2003 and 2007 and the task pane's host of Outlook
// 2010 and later.
#include <cmath>
#include <string>

#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/MainWindows.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Vb.h"
#include "core/mGraphics.h"
#include "editor/frmCategories.h"
#include "editor/mCategoriesEditor.h"
#include "editor/mDockData.h"
#include "platform/codejock/DockingPane.h"
#include "platform/win/Windows.h"
#include "settings_ui/layouts/mLayouts.h"
#include "settings_ui/layouts/mSettingsDock.h"

namespace qy::mDockData {
namespace {

using HuntERR31::Trace;
using platform::HWND;

// The handle is cut to 32 bits before conversion. Windows keeps only the low 32 bits of a window
// handle significant, so the text passed to the error handlers still identifies the window.
std::string HexHandle(HWND hWnd) {
  return vb::Hex(static_cast<std::int32_t>(hWnd));
}

// A quotient rounded to the nearest integer, halves to the even neighbour.
std::int32_t Third(std::int32_t lValue, std::int32_t lTimes = 1) {
  // The product is formed in double, so a large lValue times lTimes cannot overflow. For a width
  // of 100, one third gives 33 and two thirds give 66.67, rounded to 67, so the two parts add up
  // to 100 again.
  return static_cast<std::int32_t>(std::nearbyint(static_cast<double>(lValue) * lTimes / 3.0));
}

// Travels in the error's helpFile field: ConfigureDock puts it there when restoring a layout fails
// and no retry is left.
constexpr const char* kOpenFailedMessage =
    "I am sorry, but the Quillory Category Editor failed to open because\r\n"
    "it could not create a valid window handle.\r\n"
    "\r\n"
    "To repair this problem, you may need to restart Outlook and/or your computer.\r\n"
    "If that does not repair the problem, then try re-installing Quillory.";

// The host's options, in their order (HideClient not beside the item list).
void SetHostOptions(codejock::DockingPane& xDock, std::int32_t DockPosition, bool bVirtual) {
  codejock::DockingPaneOptions& options = xDock.Options();
  // Position 1 keeps its client area visible because SetDockOptions leaves no pane 2 there; at the
  // other positions pane 2 carries the client window instead.
  if (DockPosition != 1) options.HideClient = true;
  options.UseSplitterTracker = true;
  options.AlphaDockingContext = true;
  options.DockingContextStickerStyle = 1;
  options.ShowDockingContextStickers = true;
  if (!bVirtual) {
    options.MinClientWidth = 50;
    options.MinClientHeight = 100;
  }
  options.ThemedFloatingFrames = true;
  options.SyncFloatingFrames = true;
  options.FloatingFramesShadow = true;
}

}  // namespace

// Attaches the host to its container, restores the stored layout, then lets SetDockOptions and
// SetCEPaneOptions complete the panes. A failure while the layout is being restored is retried
// once, through a recursive call made after the dock data has been repaired. lErrorCount is a
// reference that is counted up but not reset here, so a caller passing a counter already at 1 gets
// no retry.
void ConfigureDock(codejock::DockingPane& xDock, DockDataCollection& colDockData, outlook::ExplorerPtr& olExplorer,
                   bool bForceLoad, frmCategories* frmCategoryEditor, std::int32_t& lErrorCount) {
  HWND hWndContainer = 0;
  HWND hWndClient = 0;
  std::int32_t DockPosition = xDock.Index();
  codejock::PanePtr xCEPane;
  codejock::PanePtr xClientPane;
  // True only while LoadCEDockLayout runs. It tells the clean-up whether the failure came from the
  // restore, the one step that is retried.
  bool bRestoring = false;
  bool bRetry = false;
  Handled({"mDockData.ConfigureDock(xDock,colDockData,olExplorer,bForceLoad,frmCategoryEditor,lErrorCount)",
           [&] {
             return Values{Variant::Object("DockingPane", true),
                           std::string("Collection"),
                           Variant::Object("Explorer", olExplorer != nullptr),
                           bForceLoad,
                           Variant::Object("frmCategories", frmCategoryEditor != nullptr),
                           lErrorCount};
           },
           "hWndContainer,hWndClient,DockPosition",
           [&] {
             return Values{HexHandle(hWndContainer), HexHandle(hWndClient), DockPosition};
           }},
          [&] {
            Trace("mDockData.ConfigureDock Position:" + std::to_string(xDock.Index()));
            mainwin::EnsureExplorer(olExplorer);
            HuntERR31::Check(olExplorer != nullptr, ERR_GENERAL, "No Explorer windows were found.");
            const std::optional<DockData> entry = colDockData.Item(xDock.Index());
            // A position without an entry in the dock data has no window to attach to, so the host
            // is left as it is and no error is raised.
            if (!entry) return;
            hWndContainer = entry->hWndContainer;
            hWndClient = entry->hWndClient;
            DockPosition = xDock.Index();
            bool bHidden = false;
            // CEClosed is called in either case, as it stands first in the condition. A closed
            // editor pane ends the work before anything is attached, unless bForceLoad asks for
            // the host anyway.
            if (CEClosed(olExplorer, DockPosition, bForceLoad, bHidden) && !bForceLoad) return;
            xDock.Attach(hWndContainer);
            bRestoring = true;
            std::int32_t lOwn = -1;
            mSettings::LoadCEDockLayout(xDock, olExplorer, lOwn);
            bRestoring = false;
            // The pane is looked up only after the restore, because the layout decides whether
            // pane 1 exists. A null result is allowed here: SetDockOptions creates the pane then.
            xCEPane = xDock.FindPane(1);
            // A forced load prepares the host but leaves the editor pane closed, as SetDockOptions
            // does with a pane it creates itself.
            if (xCEPane && bForceLoad) xCEPane->Closed(true);
            SetHostOptions(xDock, DockPosition, false);
            // Must run before SetCEPaneOptions, which raises an error when pane 1 does not exist.
            // It also fills xClientPane, which the handle assignment below relies on.
            SetDockOptions(xDock, xCEPane, xClientPane, DockPosition, hWndContainer, hWndClient, olExplorer);
            SetCEPaneOptions(xDock, olExplorer);
            // The client window is handed over only when the pane holds none, so a window already
            // placed in the pane is not replaced.
            if (DockPosition != 1 && xClientPane && xClientPane->Handle() == 0) xClientPane->Handle(hWndClient);
            xCEPane.reset();
            xClientPane.reset();
          },
          {.cleanUp =
               [&](Failure& failure) {
                 xCEPane.reset();
                 xClientPane.reset();
                 // A failure outside the restore gets the default treatment; repairing the dock
                 // data and retrying is reserved for the layout.
                 if (!bRestoring) {
                   failure.flags = EA_DEFAULT;
                   return;
                 }
                 // The retry needs the form, whose RepairDockData it calls, and an lErrorCount
                 // still at 0. Without either, the user is shown the message. In sequence: the
                 // first failure finds 0 and retries, the count becomes 1, and a second failure
                 // ends here.
                 if (frmCategoryEditor == nullptr || lErrorCount >= 1) {
                   failure.error.number = ERR_MESSAGE_DIALOG;
                   failure.error.helpFile = kOpenFailedMessage;
                   failure.flags = EA_DEFAULT;
                   return;
                 }
                 // The first failed restore is logged only and tried once more.
                 failure.error.number = ERR_SAVE_ONLY;
                 failure.flags = EA_RECORD_ONLY;
                 // The tag normally carries the container handle written by SetDockOptions. It is
                 // emptied so that the host does not appear tied to a container while the dock
                 // data is being repaired.
                 xDock.Tag("");
                 bRetry = true;
               },
           .flags = EA_RECORD_ONLY,
           .after =
               [&] {
                 // bRetry is set only by the clean-up, so after any other outcome this step does
                 // nothing.
                 if (!bRetry) return;
                 // Lets pending window messages be processed before the dock data is repaired and
                 // the windows are looked up again.
                 for (int i = 0; i < 3; ++i) Win().DoEvents();
                 ++lErrorCount;
                 frmCategoryEditor->RepairDockData(colDockData);
                 // The recursive call reads its entry from colDockData anew and so works with the
                 // handles as they stand after the repair, not with the ones held in this call.
                 ConfigureDock(xDock, colDockData, olExplorer, bForceLoad, frmCategoryEditor, lErrorCount);
               }});
}

// Shared by the real hosts and the virtual docks of ConfigureVDock. On a normal return xCEPane
// refers to pane 1, created if necessary, while xClientPane refers to pane 2, or is null at
// position 1.
void SetDockOptions(codejock::DockingPane& xDock, codejock::PanePtr& xCEPane, codejock::PanePtr& xClientPane,
                    std::int32_t DockPosition, HWND hWndContainer, HWND hWndClient,
                    const outlook::ExplorerPtr& olExplorer) {
  std::int32_t lHeight = 0;
  std::int32_t lWidth = 0;
  std::int32_t lIconSize = 0;
  PassOn({"mDockData.SetDockOptions(xDock,xCEPane,xClientPane,DockPosition,hWndContainer,hWndClient,olExplorer)",
          [&] {
            return Values{Variant::Object("DockingPane", true),
                          Variant::Object("Pane", xCEPane != nullptr),
                          Variant::Object("Pane", xClientPane != nullptr),
                          DockPosition,
                          HexHandle(hWndContainer),
                          HexHandle(hWndClient),
                          Variant::Object("Explorer", olExplorer != nullptr)};
          },
          "lHeight,lWidth,lIconSize",
          [&] {
            return Values{lHeight, lWidth, lIconSize};
          }},
         [&] {
           platform::Windows& w = Win();
           mCategories::SetDockTheme(xDock);
           xDock.SetCommandBars(0);
           if (!xCEPane) {
             platform::RECT rect{};
             w.GetWindowRect(hWndClient, rect);
             // A new editor pane takes a third of the client window within fixed limits. A client
             // 600 wide and 600 high gives thirds of 200 and 200: the width is cut to 150, the
             // height stays 200. A client 150 wide gives 50, raised to 75.
             lWidth = std::max(std::min(Third(rect.right - rect.left), 150), 75);
             lHeight = std::max(std::min(Third(rect.bottom - rect.top), 300), 100);
             xCEPane = xDock.CreatePane(1, lWidth, lHeight, codejock::DockRightOf);
             xCEPane->Closed(true);
           }
           xCEPane->Title("Categories");
           xCEPane->Enabled(3);
           xCEPane->MinTrackSize(75, 150);
           xCEPane->IconId(1);
           xClientPane = xDock.FindPane(2);
           if (DockPosition == 1) {
             if (xClientPane) {
               // A restored layout may bring a client pane to position 1, which must not have one.
               // The pane is closed and its window detached before it is destroyed, and the reset
               // tells the caller that there is none.
               xClientPane->Closed(true);
               xClientPane->Handle(0);
               xDock.DestroyPane(xClientPane);
               xClientPane.reset();
             }
           } else {
             if (!xClientPane) {
               platform::RECT rect{};
               w.GetWindowRect(hWndContainer, rect);
               // The client pane gets two thirds of the container, with a lower limit but no upper
               // one: a container 900 wide gives 600. It is created to the left of the editor
               // pane, so xCEPane has to exist by now.
               lWidth = std::max(Third(rect.right - rect.left, 2), 75);
               lHeight = std::max(Third(rect.bottom - rect.top, 2), 100);
               xClientPane = xDock.CreatePane(2, lWidth, lHeight, codejock::DockLeftOf, xCEPane);
             }
             // DockCEPane finds the pane's stored element by this same title, so the two places
             // must keep identical texts.
             xClientPane->Title(DockPosition == 0 ? "Navigator" : "To-Do Bar");
             xClientPane->Closed(false);
             xClientPane->Enabled(3);
             xClientPane->Options(13);
             xClientPane->MinTrackSize(75, 150);
           }
           xDock.Tag(std::to_string(static_cast<std::int32_t>(hWndContainer)));
           lIconSize = mGraphics::FormIconSize() / 2;
           const std::int32_t lVersion = G().glOutlookVersion;
           // Only versions 11 and 12 load an icon for the IconId set above. With a form icon size
           // of 32, lIconSize is 16 and version 12 asks for "ReportImages(12016):9@16".
           if (lVersion == 11) {
             xDock.AddIcon(1, "ReportImages(11):13@" + std::to_string(lIconSize), 0);
           } else if (lVersion == 12) {
             xDock.AddIcon(1, "ReportImages(" + std::to_string(12000 + lIconSize) + "):9@" + std::to_string(lIconSize),
                           0);
           }
         });
}

// Expects pane 1 to exist and raises an error otherwise. The option values 16 and 18 are the ones
// DockCEPane writes into the stored layout, so both places have to change together.
void SetCEPaneOptions(codejock::DockingPane& xDock, const outlook::ExplorerPtr& olExplorer) {
  PassOn({"mDockData.SetCEPaneOptions(xDock,olExplorer)",
          [&] {
            return Values{Variant::Object("DockingPane", true), Variant::Object("Explorer", olExplorer != nullptr)};
          }},
         [&] {
           const codejock::PanePtr xCEPane = xDock.FindPane(1);
           if (!xCEPane) HuntERR31::RaiseObjectNotSet();
           if (xDock.Index() == 1) {
             xCEPane->Options(16);
           } else {
             // DockPosition and oDockElement only satisfy the call's parameters; the result alone
             // selects the value.
             std::int32_t DockPosition = 0;
             pugi::xml_node oDockElement;
             xCEPane->Options(SingleDockingHolder(xDock, olExplorer, DockPosition, oDockElement) ? 18 : 16);
           }
           xDock.RecalcLayout();
         });
}

// Returns an empty string both when there is no docks element and when the attribute is absent, so
// callers cannot tell the two cases apart.
std::string GetCELastDock(const outlook::ExplorerPtr& olExplorer) {
  return PassOn({"mDockData.GetCELastDock(olExplorer)",
                 [&] { return Values{Variant::Object("Explorer", olExplorer != nullptr)}; }},
                [&]() -> std::string {
                  bool bTaskPane = false;
                  const pugi::xml_node oDocks = mLayouts::GetLayoutDocksElement(olExplorer, false, bTaskPane);
                  if (!oDocks) return {};
                  const pugi::xml_attribute aLast = oDocks.attribute("LastDockPosition");
                  return aLast ? aLast.value() : std::string();
                });
}

// The task pane's host has the editor as its single pane: no client pane is created and no stored
// layout is loaded. A null ocpTaskPane raises an error before the host is touched.
void ConfigureDockTaskPane(codejock::DockingPane& xDock, const office::TaskPaneContentPtr& ocpTaskPane,
                           HWND hWndOwner) {
  codejock::PanePtr xCEPane;
  Handled({"mDockData.ConfigureDockTaskPane(xDock,ocpTaskPane,hWndOwner)",
           [&] {
             return Values{Variant::Object("DockingPane", true), Variant::Object("qyTaskPane", ocpTaskPane != nullptr),
                           HexHandle(hWndOwner)};
           }},
          [&] {
            Trace("mDockData.ConfigureDockTaskPane");
            if (!ocpTaskPane) HuntERR31::RaiseObjectNotSet();
            // The content control's container window and its size.
            const HWND hWndContainer = ocpTaskPane->Hwnd();
            platform::RECT rect{};
            if (hWndContainer != 0) Win().GetWindowRect(hWndContainer, rect);
            xDock.Attach(hWndContainer);
            xCEPane = xDock.FindPane(1);
            if (!xCEPane) {
              // Width and height are differences of screen coordinates, so the new pane starts at
              // the full size of the container. A pane that already exists keeps its size and its
              // closed state.
              xCEPane = xDock.CreatePane(1, rect.right - rect.left, rect.bottom - rect.top, codejock::DockRightOf);
              xCEPane->Closed(false);
            }
            xCEPane->Options(15);
            xCEPane->Title("Categories");
            xCEPane->Enabled(3);
            xCEPane->IconId(1);
            // The owner's window becomes the content of the pane, whether the pane was found or
            // has just been created.
            xCEPane->Handle(hWndOwner);
            xDock.Options().HideClient = true;
            xCEPane.reset();
          },
          {.cleanUp = [&](Failure&) { xCEPane.reset(); }, .flags = EA_DEFAULT});
}

}  // namespace qy::mDockData
