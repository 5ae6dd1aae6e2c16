#include "categories/mActionsPickers.h"

#include <memory>

#include "categories/mOutlookCategories.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/mTools.h"
#include "platform/Machine.h"
#include "platform/forms/Form.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/Item.h"
#include "platform/outlook/NameSpace.h"
#include "platform/pellwin/DialogWatcher.h"
#include "platform/win/Windows.h"

namespace qy::mActions {

void SelectFolder(outlook::FolderPtr& oFolder, const mShared::WindowObject& objWindow) {
  outlook::FolderPtr olFolder;
  PassOn({"mActions.SelectFolder(oFolder,objWindow)",
          [&] {
            return Values{Variant::Object("MAPIFolder", oFolder != nullptr), Variant::Object("Object")};
          },
          "olFolder", [&] { return Values{Variant::Object("MAPIFolder", olFolder != nullptr)}; }},
         [&] {
           olFolder = G().golApp->GetNamespace("MAPI")->PickFolder();
           if (!olFolder) return;  // cancelled
           const bool bUsable = IgnoreErrors([&] { olFolder->Items()->Count(); });
           if (bUsable) {
             oFolder = olFolder;
           } else {
             mTools::DialogBox("The selected folder was invalid.", 16, "Invalid Folder", objWindow);
           }
         });
}

std::string CategoryPicker(const std::string& sCategories, forms::Form* frmOwner, platform::HWND& hWndOwner,
                           const std::string& sCaption, const outlook::ItemPtr& oItem) {
  constexpr std::int32_t kTopmostFlags = 19;  // SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE
  platform::Windows& win = P().machine().windows();
  outlook::ItemPtr olItem;
  std::string sItemCategories;  // mail item mode: the item's own categories
  std::string sResult;
  bool bMailItem = false;
  bool bOwnerSet = false;
  bool bDialogStep = false;
  bool bKept = false;  // mail item mode: sItemCategories holds the item's own
  std::int32_t lErrNumber = 0;
  std::string sErrDescription;
  // Every exit gives the owner back its state.
  const auto restoreOwner = [&] {
    if (!bOwnerSet) return;
    bOwnerSet = false;
    win.EnableWindow(hWndOwner, true);
    mShared::SWP("mActions.CategoryPicker", hWndOwner, kTopmostFlags, 0, 0, 0, 0,
                 static_cast<std::int32_t>(platform::HWND_NOTOPMOST));
    win.SetFocus(hWndOwner);
  };
  return Handled({"mActions.CategoryPicker(sCategories,frmOwner,hWndOwner,sCaption,oItem)",
                  [&] {
                    return Values{sCategories, Variant::Object("Form", frmOwner != nullptr),
                                  static_cast<long long>(hWndOwner), sCaption,
                                  Variant::Object("Object", oItem != nullptr)};
                  },
                  "bMailItem,sItemCategories,lErrNumber,sErrDescription",
                  [&] {
                    return Values{bMailItem, sItemCategories, lErrNumber, sErrDescription};
                  }},
                 [&]() -> std::string {
                   if (frmOwner) {
                     if (hWndOwner == 0) hWndOwner = frmOwner->hWnd();
                   } else if (oItem && oItem->Class() == outlook::olMail) {
                     bMailItem = true;
                   } else if (hWndOwner == 0) {
                     hWndOwner = win.GetForegroundWindow();
                   }
                   if (hWndOwner != 0 && !bMailItem) {
                     mShared::SWP("mActions.CategoryPicker", hWndOwner, kTopmostFlags, 0, 0, 0, 0,
                                  static_cast<std::int32_t>(platform::HWND_TOPMOST));
                     win.EnableWindow(hWndOwner, false);
                     bOwnerSet = true;
                   }
                   bDialogStep = true;
                   if (bMailItem) {
                     olItem = oItem;
                     sItemCategories = olItem->Categories();
                     bKept = true;
                   } else {
                     olItem = G().golApp->CreateItem(outlook::olMailItem);
                   }
                   olItem->Categories(mOutlookCategories::ForOutlook(sCategories));
                   // Pellwin watches for Outlook's categories dialog and gives
                   // it the caption; the watcher's own failures do not count.
                   std::unique_ptr<pellwin::DialogWatcher> oWatcher;
                   IgnoreErrors([&] {
                     oWatcher = std::make_unique<pellwin::DialogWatcher>(P().machine());
                     oWatcher->Caption(sCaption);
                     oWatcher->OwnerhWnd(hWndOwner);
                     oWatcher->Action(pellwin::kWatchFolderPicker);
                     if (G().glOutlookVersion > 11) oWatcher->ListViewMode(true);
                     oWatcher->Start();
                   });
                   olItem->ShowCategoriesDialog();
                   sResult = mOutlookCategories::FromOutlook(olItem->Categories());
                   if (bMailItem) {
                     olItem->Categories(sItemCategories);
                   } else {
                     olItem->Close(outlook::olDiscard);
                   }
                   bDialogStep = false;
                   restoreOwner();
                   return sResult;
                 },
                 {.cleanUp =
                      [&](Failure& failure) {
                        if (bDialogStep) {
                          lErrNumber = failure.error.number;
                          sErrDescription = failure.error.description;
                          failure.error.number = ERR_APP_WARNING;
                          failure.error.description = "Unable to open the Category Picker";
                          failure.error.source = "mActions.SelectCategories";
                          // The temporary item is never kept; the given one gets its own
                          // categories back.
                          if (olItem && !bMailItem) IgnoreErrors([&] { olItem->Close(outlook::olDiscard); });
                          if (bKept) IgnoreErrors([&] { olItem->Categories(sItemCategories); });
                        }
                        IgnoreErrors(restoreOwner);
                      },
                  .flags = EA_DEFAULT});
}

}  // namespace qy::mActions
