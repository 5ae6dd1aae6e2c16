// Reading the selection's categories: every selection change is handed to
// the Category Editor from ReadCategoriesTimer, never inside Outlook's event.
// Changes that follow each other within 0.6 s wait 500 ms; at most one read
// is pending and at most one runs. A change that meets a running read or an
// editor save is kept as a wanted read, which runs once that work has ended.
#include <string>

#include "addin/ExplWrap.h"
#include "addin/ExplWrapInternal.h"
#include "addin/mSinkExpl.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "editor/frmCategories.h"
#include "menus/mActionsCombos.h"
#include "menus/mExplorerBar.h"
#include "platform/outlook/Explorer.h"

namespace qy {

using HuntERR31::Trace;

namespace {

// Two selection changes (or a change after a read) closer than this are a
// quick succession. Across midnight the difference is negative and counts
// as one as well.
constexpr double kQuickSuccession = 0.6;
constexpr std::int32_t kReadSoon = 1;
constexpr std::int32_t kReadQuickSuccession = 500;
constexpr std::int32_t kReReadAfterCancel = 1000;
// While the editor writes its check boxes back, a wanted read looks again
// after this long.
constexpr std::int32_t kReadAfterSave = 500;
// The source the editor's read is told (made once, not at every read).
const std::string kSelectionSource = "ExplWrap.ReadSelectionCategories";

}  // namespace

void ExplWrap::ActivateReadCategoriesTimer() {
  Handled({"ExplWrap.ActivateReadCategoriesTimer",
           {},
           "mbReadCategoriesTimerEnabled",
           [&] { return Values{mbReadCategoriesTimerEnabled_}; }},
          [&] {
            if (vb::Timer() - mdLastSelectionTime_ < kQuickSuccession) {
              mbReadCategoriesTimer_ = true;
              if (mbReadCategoriesTimerEnabled_) return;
              ReadSelectionCategories(false);
            } else {
              if (mbReadCategoriesTimerEnabled_) return;
              mbReadCategoriesTimer_ = false;
              mbReadCategoriesTimerEnabled_ = true;
              ArmTimer(ReadCategoriesTimer_, kReReadAfterCancel, &ExplWrap::ReadCategoriesTimer_Timer);
            }
          },
          {.cleanUp = [&](Failure& failure) { QuietFailure(failure.error.number); }});
}

void ExplWrap::ReadCategoriesTimer_Timer() {
  Handled({"ExplWrap.ReadCategoriesTimer_Timer"},
          [&] {
            ReadCategoriesTimer_.Disarm();
            ReadSelectionCategories(false);
          },
          {.cleanUp = [&](Failure& failure) { QuietFailure(failure.error.number, false); }});
}

void ExplWrap::ReadSelectionCategories(bool bSelectionChangeEvent) {
  bool bComboVisible = false;
  bool bReadingHere = false;
  Handled({"ExplWrap.ReadSelectionCategories(bSelectionChangeEvent)", [&] { return Values{bSelectionChangeEvent}; },
           "bComboVisible,mbReadCategoriesTimer",
           [&] {
             return Values{bComboVisible, mbReadCategoriesTimer_};
           }},
          [&] {
            Trace("ExplWrap.ReadSelectionCategories ID:", msExplWrapKey_);
            auto schedule = [&](std::int32_t lInterval) {
              mbReadCategoriesTimerEnabled_ = true;
              ArmTimer(ReadCategoriesTimer_, lInterval, &ExplWrap::ReadCategoriesTimer_Timer);
            };
            {
              std::shared_ptr<qy::frmCategories> form = frmCategories();
              if (form->Loaded()) {
                if (mbReadCategoriesTimer_) {
                  mbReadCategoriesTimer_ = false;
                  schedule(kReadQuickSuccession);
                } else if (bSelectionChangeEvent) {
                  schedule(kReadSoon);
                } else {
                  mbReadCategoriesTimerEnabled_ = false;
                  if (form->SavingCategories()) {
                    // The editor's save runs: the read waits for its end.
                    mbReadWanted_ = true;
                    schedule(kReadAfterSave);
                  } else if (mbReadingSelection_) {
                    // A read runs further up: it reads once more when it ends.
                    mbReadWanted_ = true;
                  } else {
                    mbReadingSelection_ = true;
                    bReadingHere = true;
                    mbReadWanted_ = false;
                    mSinkExpl::ValidateExplorerSelection(molExplorer_, "");
                    form->Selection(molExplorer_->Selection());
                    const bool bSkipReload = form->SkipReload();
                    const bool bReloadSelectionEnabled = form->ReloadSelectionEnabled();
                    if (!bSkipReload && bReloadSelectionEnabled) form->ReadCategories(true, false, kSelectionSource);
                    form->RedrawLockedClientWindow();
                    mbReadingSelection_ = false;
                    bReadingHere = false;
                    if (mbReadWanted_) {
                      mbReadWanted_ = false;
                      if (!mbReadCategoriesTimerEnabled_) schedule(kReadSoon);
                    }
                  }
                  mdLastSelectionTime_ = vb::Timer();
                }
              }
            }
            const Globals& g = G();
            if (g.glOutlookVersion > 13 || mbReadCategoriesTimer_ || g.gSearchEngineType != 4) return;
            // Within a folder or view switch the box is empty because Outlook
            // emptied it, not the user.
            if (mbSwitchingView_) return;
            bComboVisible = mExplorerBar::ComboVisible(molExplorer_, 2, false);
            if (!bComboVisible) return;
            if (mSinkExpl::ExplViewType(molExplorer_) == 2) {
              msOLAutoViewSwitchStatus_ = "Calendar Switch";
              return;
            }
            if (CurrentSearchString(0).empty() && msCurrentSearchString_.empty()) {
              mActions::RemoveExplorerComboBoxes(molComboBar_, 2);
              mExplorerBar::SaveExplorerBar(molExplorer_, molComboBar_, 2);
            }
          },
          {.cleanUp =
               [&](Failure&) {
                 // A failed read never blocks later ones.
                 if (bReadingHere) mbReadingSelection_ = false;
                 mbReadCategoriesTimerEnabled_ = false;
               },
           .flags = EA_DEFAULT});
}

}  // namespace qy
