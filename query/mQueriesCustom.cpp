// The custom filter: Outlook's own Filter dialog, opened by its built-in
// control on the main window's toolbar and read back through Pellwin's
// dialog watcher.
#include <memory>
#include <string>

#include "addin/mQueries.h"
#include "addin/mSinkExpl.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "platform/Machine.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/Explorer.h"
#include "platform/pellwin/DialogWatcher.h"

namespace qy::mQueries {
namespace {

constexpr std::int32_t kFilterControl = 1752;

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
        mSinkExpl::EnsureExplorer(olExplorer);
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
          mSinkExpl::RefreshColorIcons("mQueries.CustomFilter", true, false, true, true, bIconChanges);
        } else {
          mSinkExpl::ReloadCEMasterCategories();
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

}  // namespace qy::mQueries
