// What a main window checks after a folder or view change: the Category
// Editor loaded (or reloaded) a set time after it was asked for, the folder
// now shown (Outbox, Taglocity's search folder, a folder without a readable
// selection), whether folder and view are still the ones seen last, and the
// hook on the item list that applies the saved column widths again when
// Outlook resizes the list.
#include <string>

#include "addin/ExplWrap.h"
#include "addin/ExplWrapInternal.h"
#include "addin/mSinkExpl.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "editor/frmCategories.h"
#include "editor/mDockData.h"
#include "menus/mActionsCombos.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "platform/pellwin/WindowHook.h"
#include "platform/win/Windows.h"
#include "settings_ui/layouts/mLayouts.h"

namespace qy {

using explwrap::HexHandle;
using HuntERR31::Trace;

namespace {

// The item list inside its container.
constexpr int kSuperGridItem = 4704;

}  // namespace

void ExplWrap::BindCategoryEditor() {
  const std::shared_ptr<qy::frmCategories> form = frmCategories();
  form->ExplWrap(shared_from_this());
  form->Explorer(molExplorer_);
  form->ExplWrapKey(msExplWrapKey_);
  form->hWndExplorer(mhWndExplorer_);
}

void ExplWrap::LoadCETimer_Timer() {
  TopLevel({"ExplWrap.LoadCETimer_Timer()"}, [&] {
    LoadCETimer_.Disarm();
    Trace("ExplWrap.LoadCETimer_Timer ID:", msExplWrapKey_);
    if (G().glOutlookVersion > 12) {
      if (!molCTP_) LoadTaskPane(false, true);
      Win().RedrawWindow(mhWndExplorer_, nullptr,
                         platform::RDW_INVALIDATE | platform::RDW_ALLCHILDREN | platform::RDW_UPDATENOW);
      return;
    }
    const std::shared_ptr<qy::frmCategories> form = frmCategories();
    if (form->Loaded()) form->Unload();
    BindCategoryEditor();
    form->Load();
  });
}

void ExplWrap::TestOutboxFolder(std::string_view sSource) {
  std::string sFolderName;
  TopLevel({"ExplWrap.TestOutboxFolder(sSource)", [&] { return Values{std::string(sSource)}; },
            "sFolderName,mbOutboxFolder,mbViewSwitchEvent",
            [&] {
              return Values{sFolderName, mbOutboxFolder_, mbViewSwitchEvent_};
            },
            ERR_SAVE_ONLY},
           [&] {
             Trace("ExplWrap.TestOutboxFolder Source: ", sSource, ", ID:", msExplWrapKey_);
             sFolderName = mSinkExpl::ExplFolderName(molExplorer_);
             mbOutboxFolder_ = sFolderName == "Outbox";
             const std::shared_ptr<qy::frmCategories> form = frmCategories();
             if (mbOutboxFolder_) {
               const bool bShown = G().glOutlookVersion > 12 ? molCTP_ && molCTP_->Visible() : form->Loaded();
               if (bShown) form->ClearCategoryEditor();
               return;
             }
             if (sSource != "ExplWrap.molExplorer_FolderSwitch") return;
             if (sFolderName == "Taglocity Search") {
               if (form->Loaded()) form->Unload();
               if (mDockData::PendingToDoBar(mhWndExplorer_, molExplorer_)) {
                 ArmTimer(LoadCETimer_, 500, &ExplWrap::LoadCETimer_Timer);
                 return;
               }
               BindCategoryEditor();
               form->Load();
               if (form->Loaded()) form->ReloadCategories();
               // The category and filter boxes go; the search boxes stay.
               mActions::RemoveExplorerComboBoxes(molComboBar_, 0);
               mActions::RemoveExplorerComboBoxes(molComboBar_, 1);
               return;
             }
             if (mbViewSwitchEvent_) return;
             outlook::SelectionPtr olSelection;
             IgnoreErrors([&] {
               if (molExplorer_) olSelection = molExplorer_->Selection();
             });
             if (olSelection) return;
             if (form->Loaded()) form->Unload();
             for (std::int32_t lComboType = 0; lComboType <= 2; ++lComboType)
               mActions::RemoveExplorerComboBoxes(molComboBar_, lComboType);
           });
}

bool ExplWrap::FolderViewUnchanged() {
  bool bSame = false;
  IgnoreErrors([&] {
    std::string sEntryID, sStoreID, sViewName;
    if (molExplorer_) {
      if (const outlook::FolderPtr olFolder = molExplorer_->CurrentFolder()) {
        sEntryID = olFolder->EntryID();
        sStoreID = olFolder->StoreID();
      }
      if (const outlook::ViewPtr olView = molExplorer_->CurrentView()) sViewName = olView->Name();
    }
    bSame = sEntryID == msLastEntryID_ && sStoreID == msLastStoreID_ && sViewName == msLastViewName_;
    msLastEntryID_ = sEntryID;
    msLastStoreID_ = sStoreID;
    msLastViewName_ = sViewName;
  });
  return bSame;
}

void ExplWrap::InstallSuperGridSizeChangeDialog() {
  bool bAutoSize = false;
  PassOn({"ExplWrap.InstallSuperGridSizeChangeDialog",
          {},
          "bAutoSize,mhWndSuperGrid",
          [&] {
            return Values{bAutoSize, HexHandle(mhWndSuperGrid_)};
          }},
         [&] {
           Trace("ExplWrap.InstallSuperGridSizeChangeDialog ID:", msExplWrapKey_);
           if (mhWndViewContainer_ == 0) FindExplorerHandle("ExplWrap.InstallSuperGridSizeChangeDialog");
           if (!mLayouts::GetLayoutColumnsElement(molExplorer_, bAutoSize)) return;
           if (G().glOutlookVersion >= 12 && bAutoSize) {
             mLayouts::SetViewColumnWidths(molExplorer_);
             return;
           }
           mhWndSuperGrid_ = mhWndViewContainer_ != 0 ? Win().GetDlgItem(mhWndViewContainer_, kSuperGridItem) : 0;
           moSuperGridSizeChangeDialogPos_.Disconnect();
           moSuperGridSizeChangeDialog_.reset();
           if (mhWndSuperGrid_ == 0) return;
           auto hook = std::make_shared<pellwin::PellwinWindowHook>(Win());
           std::weak_ptr<ExplWrap> weak = weak_from_this();
           moSuperGridSizeChangeDialogPos_ = hook->WindowPosChange.Connect([weak] {
             if (auto self = weak.lock()) self->moSuperGridSizeChangeDialog_WindowPosChange();
           });
           hook->hWnd(mhWndSuperGrid_);
           hook->NotificationMask(pellwin::kNotifyWindowPos);
           moSuperGridSizeChangeDialog_ = std::move(hook);
         });
}

}  // namespace qy
