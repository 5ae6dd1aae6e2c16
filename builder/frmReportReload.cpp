// The rebuild of every menu of the add-in after the Menu Builder saved its
// menus file: the menu document reloaded (which lets the ribbon refill its
// root menus), the category cache brought in line, the toolbars of the main
// and item windows (and Word's e-mail bar on Outlook 2003) rebuilt with
// progress in the Menu Builder's status bar, the combo boxes, recent popups
// and searches renewed, and the Category Editors' choice lists reloaded.
#include "addin/explorer/mSinkExplQueries.h"
#include "builder/frmReport.h"
#include "builder/mReport.h"
#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/MainWindows.h"
#include "core/Process.h"
#include "menus/CBar.h"
#include "menus/MenuDoc.h"
#include "menus/mComboDoc.h"
#include "menus/mExplorerBar.h"
#include "menus/mMenus.h"
#include "menus/mRibbonBar.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Inspector.h"
#include "platform/outlook/Item.h"

namespace qy {
namespace {

// The ids of the status bar's progress panes.
using CBar::kProgressPane;
constexpr std::int32_t kProgressCaptionPane = CBar::kCaptionPane;

// The add-in's bar of a window, looked up by name; nothing when the window
// has none (or the lookup fails).
template <class Window>
office::CommandBarPtr AddInBar(const Window& olWindow) {
  office::CommandBarPtr olBar;
  IgnoreErrors([&] { olBar = olWindow->CommandBars()->Item(G().gsAppTitle); });
  return olBar;
}

bool IsNote(const outlook::InspectorPtr& olInspector) {
  bool bNote = false;
  IgnoreErrors([&] {
    const outlook::ItemPtr olItem = olInspector->CurrentItem();
    bNote = olItem && olItem->Class() == outlook::olNote;
  });
  return bNote;
}

bool HasCurrentItem(const outlook::InspectorPtr& olInspector) {
  bool bItem = false;
  IgnoreErrors([&] { bItem = olInspector->CurrentItem() != nullptr; });
  return bItem;
}

bool IsWordMail(const outlook::InspectorPtr& olInspector) {
  bool bWordMail = false;
  IgnoreErrors([&] { bWordMail = olInspector->IsWordMail(); });
  return bWordMail;
}

}  // namespace

// Shows the progress panes of the status bar with the caption (the first
// call of a rebuild shows them).
void frmReport::StatusProgress(const std::string& sCaption) {
  codejock::StatusBar& bar = CommandBars.GetStatusBar();
  // Both panes first: adding one may move the others.
  for (const std::int32_t lId : {kProgressCaptionPane, kProgressPane})
    if (!bar.FindPane(lId)) bar.AddPane(lId);
  codejock::StatusBarPane* caption = bar.FindPane(kProgressCaptionPane);
  codejock::StatusBarPane* progress = bar.FindPane(kProgressPane);
  caption->Text = sCaption;
  caption->Visible = true;
  progress->Visible = true;
  progress->Handle = static_cast<std::uintptr_t>(picProgress.hWnd());
  MB().gbStatusProgressBar = true;
}

// Hides the progress panes and shows the idle text again.
void frmReport::HideStatusProgress(const std::string& sIdleText) {
  codejock::StatusBar& bar = CommandBars.GetStatusBar();
  for (const std::int32_t lId : {kProgressCaptionPane, kProgressPane})
    if (codejock::StatusBarPane* pane = bar.FindPane(lId)) pane->Visible = false;
  MB().gbStatusProgressBar = false;
  IdleText(sIdleText);
}

void frmReport::ReLoadMenus() {
  Globals& g = G();
  Handled(
      {"frmReport.ReLoadMenus",
       {},
       "gsMenusReloadingFileName,gbLoadError",
       [&] {
         return Values{gsMenusReloadingFileName, g.gbLoadError};
       }},
      [&] {
        g.gbMenusReloading = true;
        gsMenusReloadingFileName = g.gsMenusFileName;
        const std::int32_t lVersion = g.glOutlookVersion;

        g.goGlobalDoc.reset();
        mComboDoc::LoadGlobalDoc(false, false);
        if (lVersion >= 12) mRibbonBar::Load2007CategoriesCollection("frmReport.ReLoadMenus", "", nullptr, false);

        ProgressBar.Value(0);
        g.glProgressStep = 0;
        g.glTotalProgressSteps = 0;
        g.gbReloadWordMenu = true;
        bool bWordMailBar = false;

        // The progress total: the item windows' bars first.
        const std::vector<outlook::InspectorPtr> colInspectors = g.golApp->OpenInspectors();
        for (const outlook::InspectorPtr& olInspector : colInspectors) {
          if (!HasCurrentItem(olInspector)) continue;
          if (lVersion == 11) {
            if (IsWordMail(olInspector)) {
              office::CommandBarPtr olBar;
              IgnoreErrors([&] { olBar = hooks::AddIn().WordComboBar(olInspector); });
              if (olBar) bWordMailBar = true;
            } else if (AddInBar(olInspector)) {
              ++g.glTotalProgressSteps;
            }
          } else if (IsNote(olInspector) && AddInBar(olInspector)) {
            ++g.glTotalProgressSteps;
          }
        }
        if (lVersion > 12 && g.glTotalProgressSteps != 0) mComboDoc::CalcButtonCounts();
        if (bWordMailBar) g.glTotalProgressSteps += 4;
        g.glTotalProgressSteps *= g.glInspectorButtonCount;
        const std::vector<outlook::ExplorerPtr> colExplorers = g.golApp->OpenExplorers();
        if (lVersion < 14)
          for (const outlook::ExplorerPtr& olExplorer : colExplorers)
            if (AddInBar(olExplorer)) g.glTotalProgressSteps += g.glExplorerButtonCount;

        IdleText("Saving Changes...");

        if (lVersion < 14) {
          for (const outlook::ExplorerPtr& olExplorer : colExplorers) {
            const office::CommandBarPtr olBar = AddInBar(olExplorer);
            if (!olBar) continue;
            StatusProgress("Reloading Menus");
            if (g.gbDerazozadeMenu) mMenus::LoadMenusByNodes(olBar, 1, "frmReport.ReLoadMenus.1", false, false);
            if (g.gbFilterMenu) mMenus::LoadMenusByNodes(olBar, 2, "frmReport.ReLoadMenus.2", false, false);
            if (g.gbSearchMenu)
              mMenus::LoadMenusByNodes(olBar, g.gSearchEngineType, "frmReport.ReLoadMenus.3", false, false);
          }
        }

        for (const outlook::InspectorPtr& olInspector : colInspectors) {
          if (!HasCurrentItem(olInspector)) continue;
          if (lVersion == 11 ? IsWordMail(olInspector) : !IsNote(olInspector)) continue;
          const office::CommandBarPtr olBar = AddInBar(olInspector);
          if (!olBar) continue;
          StatusProgress("Reloading Item Menus");
          mMenus::LoadMenusByNodes(olBar, 64, "frmReport.ReLoadMenus.4", false, false);
        }

        if (lVersion == 11 && bWordMailBar) {
          StatusProgress("Reloading Word Menus");
          hooks::AddIn().ReloadInspectors();
        }

        if (lVersion < 14) {
          if (g.gbDerazozadeMenu) {
            // The rebuilt Derazozade menus' own entries follow the options
            // again, then their recent categorizations are filled.
            mExplorerBar::SetAllPopupButtonStates(1);
            mComboDoc::UpdateAllRecentCatMenus();
          }
          for (const outlook::ExplorerPtr& olExplorer : colExplorers) {
            if (mainwin::ExplFolderPath(olExplorer).find("\\search folders\\All ") != std::string::npos) continue;
            const office::CommandBarPtr olBar = AddInBar(olExplorer);
            if (!olBar) continue;
            bool bSearchCombosAdded = false;
            mExplorerBar::GetExplorerBar(olExplorer, olBar, g.gSearchEngineType == 4 ? 2 : 1, bSearchCombosAdded);
            if (g.gSearchEngineType != 0) mComboDoc::UpdateRecentMenus("Searches");
          }
        }
        if (lVersion == 12) hooks::AddIn().ReApplyAllSearches();

        HideStatusProgress(mReport::GetIdleText());
        hooks::AddIn().ReloadCEConstraints();
        g.gbMenusReloading = false;
      },
      ErrSteps<void>{.cleanUp =
                         [&](Failure&) {
                           IgnoreErrors([&] { HideStatusProgress(mReport::GetIdleText()); });
                           g.gbMenusReloading = false;
                         },
                     .flags = EA_DEFAULT});
}

}  // namespace qy
