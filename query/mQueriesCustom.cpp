// The custom filter: Outlook's own Filter dialog, opened by its built-in
// control on the main window's toolbar and read back through Pellwin's
// dialog watcher.
#include <memory>
#include <string>

#include "categories/mQueries.h"
#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/MainWindows.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/mSharedWindows.h"
#include "platform/Machine.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "platform/pellwin/DialogWatcher.h"
#include "platform/win/Windows.h"
#include "query/frmSearch.h"

namespace qy::mQueries {
namespace {

constexpr std::int32_t kFilterControl = 1752;
constexpr std::int32_t kNewSearchFolderControl = 7790;

// The main window's toolbar, or Nothing.
office::CommandBarPtr FindComboBar(const outlook::ExplorerPtr& olExplorer) {
  office::CommandBarPtr olComboBar;
  IgnoreErrors([&] { olComboBar = olExplorer->CommandBars()->Item(G().gsAppTitle); });
  return olComboBar;
}

// Replaces a built-in control left on the bar by a new, temporary and
// invisible copy.
office::CommandBarControlPtr FreshBuiltInButton(const office::CommandBarPtr& olComboBar, std::int32_t lId) {
  if (auto olOld = olComboBar->FindControl(std::nullopt, lId)) olOld->Delete();
  office::CommandBarControlPtr olButton =
      olComboBar->Controls()->Add(office::msoControlButton, lId, std::nullopt, std::nullopt, true);
  olButton->Visible(false);
  return olButton;
}

}  // namespace

std::string CustomFilter(const std::string& sCriteria, platform::HWND hWndOwner) {
  std::string sResult = sCriteria;
  return Handled(
      ErrSite{"mQueries.CustomFilter(sCriteria)", [&] { return Values{sCriteria}; }},
      [&]() -> std::string {
        outlook::ExplorerPtr olExplorer;
        mainwin::EnsureExplorer(olExplorer);
        if (!olExplorer) {
          Raise(ERR_MESSAGE, "There is no active Explorer.", {},
                "The Custom Filter Dialog can only be displayed when there is an Outlook folder open.  "
                "Currently, only email items open and no folders are displayed.\r\n\r\n"
                "Please open Outlook, then select a folder and try again.");
        }
        bool bSelection = false;
        IgnoreErrors([&] { bSelection = olExplorer->Selection() != nullptr; });
        if (!bSelection) {
          Raise(ERR_MESSAGE, "Filters Cannot be Applied in the Current View.", {},
                "The Custom Filter Dialog can only be opened in Outlook views where a filter can be applied.\r\n\r\n"
                "Please switch to a view that can accept filters, and then try again.");
        }
        const office::CommandBarPtr olComboBar = FindComboBar(olExplorer);
        if (!olComboBar) Raise(ERR_SAVE_ONLY, "The ComboBar was not found.");
        const office::CommandBarControlPtr olButton = FreshBuiltInButton(olComboBar, kFilterControl);
        {
          pellwin::DialogWatcher oWatcher(P().machine());
          oWatcher.Action(pellwin::kWatchFilterDialog);
          oWatcher.Caption("Custom Filter");
          oWatcher.SQL(sCriteria);
          oWatcher.OwnerhWnd(hWndOwner);
          oWatcher.Start();
          olButton->Execute();
          olButton->Delete();
          sResult = oWatcher.Canceled() ? sCriteria : oWatcher.SQL();
        }
        if (G().glOutlookVersion > 11) {
          bool bIconChanges = false;
          hooks::AddIn().RefreshColorIcons("mQueries.CustomFilter", true, false, true, true, bIconChanges);
        } else {
          hooks::AddIn().ReloadCEMasterCategories();
        }
        return sResult;
      },
      {.cleanUp =
           [](Failure& failure) {
             if (failure.error.number == ERR_MESSAGE) return;
             failure.error.number = ERR_MESSAGE;
             failure.error.helpFile =
                 "The Custom Filter dialog failed to open.\r\nPlease restart Outlook and try again.";
           },
       .flags = EA_DEFAULT});
}

void CustomSearch() {
  std::string sSQLString;
  Handled(
      ErrSite{"mQueries.CustomSearch",
              {},
              "SQLString,gbGetExplorerBar",
              [&] {
                return Values{sSQLString, G().gbGetExplorerBar};
              }},
      [&] {
        outlook::ExplorerPtr olExplorer;
        mainwin::EnsureExplorer(olExplorer);
        if (!olExplorer) Raise(ERR_MESSAGE, "There is no active Explorer.");
        const office::CommandBarPtr olComboBar = FindComboBar(olExplorer);
        if (!olComboBar) Raise(ERR_MESSAGE, "The ComboBar could not be found.");
        const outlook::FolderPtr olFormerFolder = olExplorer->CurrentFolder();
        const office::CommandBarControlPtr olButton = FreshBuiltInButton(olComboBar, kNewSearchFolderControl);
        mShared::SaveObjRect("Dialog", mShared::WindowObject(olExplorer), false);
        G().gbGetExplorerBar = false;
        // The form comes up inside the modal loop of Outlook's dialog.
        hooks::AddIn().ShowMySearch();
        {
          pellwin::DialogWatcher oWatcher(P().machine());
          oWatcher.Action(pellwin::kWatchNextDialog);
          oWatcher.Start();
          olButton->Execute();
          olButton->Delete();
        }
        // A form that never came up made nothing either.
        const std::shared_ptr<frmSearch> oForm = frmSearch::Exists() ? frmSearch::Instance() : nullptr;
        if (!oForm || oForm->Canceled()) {
          G().gbGetExplorerBar = true;
          frmSearch::Release();
          return;
        }
        sSQLString = oForm->SQLString();
        const bool bUseExisting = oForm->chkUseExisting.Value() == forms::vbChecked;
        const bool bNumberUnread = oForm->optNumberUnread.Value();
        const bool bNewWindow = oForm->chkNewWindow.Value() == forms::vbChecked;
        Win().DoEvents();
        if (!bUseExisting) {
          bool bSearchCombosAdded = false;
          hooks::Menus().GetExplorerBar(olExplorer, olComboBar, 2, bSearchCombosAdded);
        }
        if (!sSQLString.empty()) {
          std::string sExplComboID;
          hooks::Menus().AddExplorerComboBox("Custom Filter", sSQLString, "Outlook Filter", 1, olExplorer, olComboBar,
                                             sExplComboID, -1);
        }
        hooks::Menus().SaveExplorerBar(olExplorer, olComboBar, 0);
        hooks::Menus().ApplyExplorerBar(olExplorer, olComboBar, 1);
        hooks::Menus().ApplyExplorerBar(olExplorer, olComboBar, 2);
        G().gbGetExplorerBar = true;
        const outlook::FolderPtr olSearchFolder = olExplorer->CurrentFolder();
        olSearchFolder->ShowItemCount(bNumberUnread ? outlook::olShowUnreadItemCount : outlook::olShowTotalItemCount);
        if (bNewWindow) {
          olExplorer->CurrentFolder(olFormerFolder);
          hooks::Editor().LoadCategoryEditor(olExplorer, false);
          Win().DoEvents();
          const outlook::ExplorerPtr olNewExplorer = olSearchFolder->GetExplorer();
          olNewExplorer->Display();
        }
        frmSearch::Release();
      },
      {.cleanUp =
           [](Failure& failure) {
             IgnoreErrors([] { frmSearch::Release(); });
             failure.error.number = ERR_MESSAGE;
             failure.error.helpFile =
                 "The Filtered Search Folder dialog failed to open.\r\nPlease restart Outlook and try again.";
             G().gbGetExplorerBar = true;
           },
       .flags = EA_DEFAULT});
}

}  // namespace qy::mQueries
