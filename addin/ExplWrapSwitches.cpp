// Folder and view switches of a main window: the Category Editor's layout
// is saved before a switch and the editor loaded again after it, the saved
// column widths follow the view, and on Outlook 2003 and 2007 the toolbar's
// combo boxes are replaced by those saved for the new scope, with the
// Instant Search text carried along (an All search folder and back, and a
// calendar view replaced by a table view, are followed apart).
#include <string>

#include "addin/ExplWrap.h"
#include "addin/ExplWrapInternal.h"
#include "addin/mSinkExpl.h"
#include "categories/mQueries.h"
#include "core/HuntERR31.h"
#include "core/OnFailure.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "editor/frmCategories.h"
#include "editor/mDockData.h"
#include "menus/CBar.h"
#include "menus/mActionsCombos.h"
#include "menus/mComboDoc.h"
#include "menus/mExplorerBar.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "platform/pellwin/WindowHook.h"
#include "settings_ui/layouts/mLayouts.h"
#include "settings_ui/layouts/mSettingsTaskPane.h"
#include "settings_ui/layouts/mThemes.h"

namespace qy {

using explwrap::HexHandle;
using HuntERR31::Trace;

namespace {

constexpr std::string_view kNoAutoSizing = "<autosizing>0";
constexpr const char* kCalendarSwitch = "Calendar Switch";

bool Contains(const std::string& sText, std::string_view sPart) {
  return sText.find(sPart) != std::string::npos;
}

Variant FolderArg(const outlook::FolderPtr& olFolder) {
  return Variant::Object("MAPIFolder", olFolder != nullptr);
}

}  // namespace

void ExplWrap::SaveLayoutBeforeSwitch() {
  if (mfrmCategories_ && mfrmCategories_->Loaded()) {
    if (G().glOutlookVersion < 14) {
      mfrmCategories_->SaveCEDockLayouts();
    } else if (molCTP_ && molCTP_->Visible()) {
      mSettings::SaveTaskPaneLayout(molCTP_, molExplorer_);
    }
  }
  // The hook on the old item list is not kept across a switch.
  moSuperGridSizeChangeDialogPos_.Disconnect();
  moSuperGridSizeChangeDialog_.reset();
}

void ExplWrap::molExplorer_BeforeFolderSwitch(const outlook::FolderPtr& NewFolder, bool& Cancel) {
  TopLevel({"ExplWrap.molExplorer_BeforeFolderSwitch(NewFolder,Cancel)",
            [&] {
              return Values{FolderArg(NewFolder), Cancel};
            },
            "gSearchEngineType,msOLAutoViewSwitchStatus,mbViewSwitchEvent",
            [&] {
              return Values{G().gSearchEngineType, msOLAutoViewSwitchStatus_, mbViewSwitchEvent_};
            }},
           [&] {
             if (!NewFolder) return;
             Trace("ExplWrap.molExplorer_BeforeFolderSwitch ID:", msExplWrapKey_);
             if (G().glOutlookVersion < 14) {
               mbViewSwitchEvent_ = false;
               if (G().gSearchEngineType == 4) {
                 // A failure here ends this step only.
                 IgnoreErrors([&] {
                   const outlook::FolderPtr olLeft = molExplorer_->CurrentFolder();
                   if (!olLeft) return;
                   if (mQueries::IsAllItemsSearchFolder(NewFolder->FolderPath())) {
                     msOLAutoViewSwitchStatus_ = olLeft->EntryID() + olLeft->StoreID();
                   } else if (mQueries::IsAllItemsSearchFolder(olLeft->FolderPath())) {
                     if (!CurrentSearchString(0).empty() ||
                         msOLAutoViewSwitchStatus_ != NewFolder->EntryID() + NewFolder->StoreID())
                       msOLAutoViewSwitchStatus_.clear();
                   } else if (msOLAutoViewSwitchStatus_ != kCalendarSwitch) {
                     msOLAutoViewSwitchStatus_.clear();
                   }
                 });
               }
             }
             SaveLayoutBeforeSwitch();
           });
}

void ExplWrap::molExplorer_BeforeViewSwitch(const std::string& NewView, bool& Cancel) {
  TopLevel({"ExplWrap.molExplorer_BeforeViewSwitch(NewView,Cancel)",
            [&] {
              return Values{NewView, Cancel};
            }},
           [&] {
             Trace("ExplWrap.molExplorer_BeforeViewSwitch ID:", msExplWrapKey_);
             SaveLayoutBeforeSwitch();
             // The folder and view in force before the switch, for the view switch's
             // own test.
             if (G().glOutlookVersion < 14 && G().gSearchEngineType == 4) FolderViewUnchanged();
           });
}

void ExplWrap::molExplorer_FolderSwitch() {
  IgnoreErrors([&] {
    if (G().glOutlookVersion >= 14) return;
    Trace("ExplWrap.molExplorer_FolderSwitch ID:", msExplWrapKey_);
    TestOutboxFolder("ExplWrap.molExplorer_FolderSwitch");
  });
}

void ExplWrap::molExplorer_ViewSwitch() {
  bool bForceLoad = false;
  bool bStartup = false;
  bool bLoadCETimer = false;
  Handled({"ExplWrap.molExplorer_ViewSwitch",
           {},
           "bForceLoad,bStartup,bLoadCETimer,mbViewInitialized,mbStartupCompleted,gbGetExplorerBar,gSearchEngineType,"
           "msOLAutoViewSwitchStatus,mhWndExplorer",
           [&] {
             const Globals& g = G();
             return Values{bForceLoad,
                           bStartup,
                           bLoadCETimer,
                           mbViewInitialized_,
                           mbStartupCompleted_,
                           g.gbGetExplorerBar,
                           g.gSearchEngineType,
                           msOLAutoViewSwitchStatus_,
                           HexHandle(mhWndExplorer_)};
           }},
          [&] {
            const Globals& g = G();
            Trace("ExplWrap.molExplorer_ViewSwitch ID:", msExplWrapKey_);
            // The add-in applying a filter to this view itself (Outlook 2003):
            // the editor and the boxes that made the filter stay as they are.
            if (mQueries::ApplyingOwnView(molExplorer_)) return;
            TestOutboxFolder("ExplWrap.molExplorer_ViewSwitch");
            mbReadCategoriesTimerEnabled_ = false;
            // A read of the selection that the editor's loading asks for
            // below must not take the new scope's empty search box for one
            // the user emptied: its saved search boxes come back further down.
            const bool bSwitchingBefore = mbSwitchingView_;
            mbSwitchingView_ = true;
            const OnExit switching([&] { mbSwitchingView_ = bSwitchingBefore; });
            if (g.glOutlookVersion > 12) {
              if (mbTaskPaneInitialized_) LoadTaskPane(false, true);
              if (molCTP_) ArmTimer(LoadCETimer_, 100, &ExplWrap::LoadCETimer_Timer);
              return;
            }
            mbViewSwitchEvent_ = true;
            if (!mbViewInitialized_) {
              // Without the toolbar the window's first view handling comes later.
              if (!mbComboBarLoaded_) return;
              mbViewInitialized_ = true;
              bStartup = true;
            }
            const std::shared_ptr<qy::frmCategories> form = frmCategories();
            if (form->Loaded()) {
              const bool bUnloaded =
                  ContinueOnError([&] { form->Unload(); }, ERR_SAVE_ONLY, "ExplWrap.molExplorer_ViewSwitch",
                                  "Err.Number", [](const PendingError& failure) { return Values{failure.number}; });
              if (!bUnloaded) {
                bLoadCETimer = true;
                ArmTimer(LoadCETimer_, 500, &ExplWrap::LoadCETimer_Timer);
              }
            } else {
              bForceLoad = mLayouts::LoadLayoutsDoc();
            }
            if (!bLoadCETimer) {
              if (mDockData::PendingToDoBar(mhWndExplorer_, molExplorer_)) {
                ArmTimer(LoadCETimer_, 500, &ExplWrap::LoadCETimer_Timer);
              } else {
                BindCategoryEditor();
                form->Startup(bStartup);
                if (bForceLoad) {
                  form->ForceLoad();
                } else {
                  form->Load();
                }
              }
            }
            if (mbRefreshingView_) return;

            const std::string sXML = mSinkExpl::ExplViewXML(molExplorer_);
            const bool bNoAutoSizing = Contains(sXML, kNoAutoSizing);
            if (!bNoAutoSizing && g.glOutlookVersion > 11) mLayouts::SetViewColumnWidths(molExplorer_);
            auto applyColumnsAndHook = [&] {
              mLayouts::SetViewColumnWidths(molExplorer_);
              InstallSuperGridSizeChangeDialog();
            };

            if (g.gSearchEngineType == 4) {
              const std::int32_t lViewType = mSinkExpl::ExplViewType(molExplorer_);
              if (lViewType == 2 && mExplorerBar::ComboVisible(molExplorer_, 2, true))
                mActions::RemoveExplorerComboBoxes(molComboBar_, 2);
              if (msOLAutoViewSwitchStatus_ == kCalendarSwitch && lViewType != 0) msOLAutoViewSwitchStatus_.clear();
              if (FolderViewUnchanged()) {
                if (bNoAutoSizing || g.glOutlookVersion < 12) {
                  applyColumnsAndHook();
                } else if (mbStartupCompleted_) {
                  Win().DoEvents();
                }
                return;
              }
            }

            if (g.gbGetExplorerBar) {
              ValidateComboBar(true, "ExplWrap.molExplorer_ViewSwitch");
              if (molComboBar_) {
                if (g.gSearchEngineType == 4) {
                  // The boxes of an All search folder (or of a table view that
                  // replaced a calendar view) stay: their state is saved and the
                  // search text goes back into the box.
                  auto keepBoxes = [&](bool bAllFolders) {
                    mExplorerBar::SaveExplorerBar(molExplorer_, molComboBar_, 0);
                    mExplorerBar::ApplyExplorerBar(molExplorer_, molComboBar_, 1);
                    mExplorerBar::SaveExplorerBar(molExplorer_, molComboBar_, 2);
                    ResetCurrentSearchString(CurrentSearchString(0), bAllFolders);
                  };
                  if (mQueries::IsAllItemsSearchFolder(mSinkExpl::ExplFolderPath(molExplorer_))) {
                    keepBoxes(true);
                  } else if (msOLAutoViewSwitchStatus_ == kCalendarSwitch) {
                    msOLAutoViewSwitchStatus_.clear();
                    keepBoxes(false);
                  } else if (!msOLAutoViewSwitchStatus_.empty()) {
                    msOLAutoViewSwitchStatus_.clear();
                    mActions::RemoveExplorerComboBoxes(molComboBar_, 2);
                    bool bSearchCombosAdded = false;
                    mExplorerBar::GetExplorerBar(molExplorer_, molComboBar_, 1, bSearchCombosAdded);
                  } else {
                    GetInstantSearchExplorerBar();
                  }
                } else {
                  if (g.gSearchEngineType != 0) mActions::RemoveExplorerComboBoxes(molComboBar_, 2);
                  bool bSearchCombosAdded = false;
                  mExplorerBar::GetExplorerBar(molExplorer_, molComboBar_, 1, bSearchCombosAdded);
                  mComboDoc::UpdateRecentMenus("Searches");
                }
                mComboDoc::UpdateRecentExplCatMenu(molExplorer_, molComboBar_, 1);
                IgnoreErrors([&] {
                  const office::CommandBarControlPtr oCreate =
                      molComboBar_->FindControl({}, {}, std::string("Filter.CreateSearchFolder"), false, true);
                  const outlook::FolderPtr olFolder = molExplorer_->CurrentFolder();
                  if (!oCreate || !olFolder) return;
                  oCreate->Enabled(olFolder->DefaultItemType() == outlook::olMailItem);
                });
              }
            }
            if (bNoAutoSizing || g.glOutlookVersion < 12) applyColumnsAndHook();
          },
          {.cleanUp = [&](Failure& failure) { QuietFailure(failure.error.number); }});
}

void ExplWrap::SetColumnsTimer_Timer() {
  TopLevel({"ExplWrap.SetColumnsTimer_Timer"}, [&] {
    SetColumnsTimer_.Disarm();
    mLayouts::SetViewColumnWidths(molExplorer_);
  });
}

}  // namespace qy
