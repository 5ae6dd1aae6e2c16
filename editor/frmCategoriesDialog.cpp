// Reading the categories of several selected items through Outlook's own
// Categories dialog (Outlook 2003 and 2007): Outlook collects the items'
// categories with a three-state check box each, Pellwin's watcher reads the
// dialog and closes it. A watchdog closes a dialog that stays open and
// counts the time-outs; two stored time-outs switch this road off. The same
// road serves the large selections of these versions, which never open the
// dialog: Outlook 2007 reads its folder table, Outlook 2003 shows the master
// list only.
#include "categories/mCategories.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "core/mFiles.h"
#include "core/mSettings.h"
#include "editor/frmCategories.h"
#include "menus/mRibbonBar.h"
#include "platform/Machine.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/Explorer.h"
#include "platform/pellwin/DialogWatcher.h"

namespace qy {
namespace {

// Outlook's Categories command: the popup that holds it and the button.
constexpr std::int32_t kCategoriesPopup2003 = 30003;
constexpr std::int32_t kCategoriesButton2003 = 1888;
constexpr std::int32_t kCategoriesPopup2007 = 14381;
constexpr std::int32_t kCategoriesButton2007 = 11855;
// The watcher's action codes for the two dialogs.
constexpr std::int32_t kDialogAction2003 = 0x400;
constexpr std::int32_t kDialogAction2007 = 0x800;
constexpr std::int32_t kWatchdogMs = 1000;
// A dialog read slower than this is marked for the category statistics.
constexpr double kSlowDialogSeconds = 0.4;

}  // namespace

void frmCategories::ReadCategoriesDialog(bool& bLoadCategories, bool& bSaveError) {
  const std::int32_t lVersion = G().glOutlookVersion;
  office::CommandBarControlPtr oCategoriesPopup;
  office::CommandBarControlPtr oCategoriesButton;
  // Releases the watcher and the command objects however the road ends.
  struct Release {
    frmCategories& form;
    office::CommandBarControlPtr& popup;
    office::CommandBarControlPtr& button;
    ~Release() {
      form.moCategoriesDialog_.reset();
      popup.reset();
      button.reset();
    }
  } release{*this, oCategoriesPopup, oCategoriesButton};
  const outlook::ExplorerPtr olExplorer = Explorer();
  if (!olExplorer) HuntERR31::RaiseObjectNotSet();
  oCategoriesPopup = olExplorer->CommandBars()->FindControl(
      std::nullopt, lVersion == 11 ? kCategoriesPopup2003 : kCategoriesPopup2007);
  auto oPopup = std::dynamic_pointer_cast<office::CommandBarPopup>(oCategoriesPopup);
  if (!oPopup) HuntERR31::RaiseObjectNotSet();
  oCategoriesButton =
      oPopup->CommandBar()->FindControl(std::nullopt, lVersion == 11 ? kCategoriesButton2003 : kCategoriesButton2007);
  if (!oCategoriesButton) HuntERR31::RaiseObjectNotSet();
  if (!oCategoriesButton->Enabled()) return;

  moCategoriesDialog_ = std::make_shared<pellwin::DialogWatcher>(P().machine());
  listCategories.Clear();
  mlListGeneration_.reset();
  if (!mbLargeSelection_) {
    ++G().glTotalCategoryReadCount;
    mCategories::ModifyOutlookRegistry();
    moCategoriesDialog_->OwnerhWnd(mhWndExplorer_);
    moCategoriesDialog_->Action(lVersion == 11 ? kDialogAction2003 : kDialogAction2007);
    moCategoriesDialog_->Start();
    ReadCategoriesTimer.Interval(kWatchdogMs);
    ReadCategoriesTimer.Enabled(true);
    const std::uint64_t lStart = Ticks();
    oCategoriesButton->Execute();
    ReadCategoriesTimer.Enabled(false);
    bSaveError = SecondsSince(lStart) > kSlowDialogSeconds;
    std::string sPontStringPath, sMasterCategoriesPath;
    mCategories::RestoreOutlookRegistry(sPontStringPath, sMasterCategoriesPath);
    const std::optional<pellwin::CategoryStates>& colCategories = moCategoriesDialog_->Categories();
    HuntERR31::Check(colCategories.has_value(), bSaveError ? ERR_SAVE_ONLY : ERR_CANCEL,
                     "The categories collection returned nothing");
    AddCollectionToList(*colCategories);
  }
  // Outlook 2003 reads no large selection: every master category shows as
  // mixed, which an apply leaves as it is on each item.
  if (!mbLargeSelection_ || lVersion == 11) NoteListRead();
  if (lVersion == 12) {
    if (mbLargeSelection_) {
      mcolMasterCategories_ = mRibbonBar::Get2007MasterCategories();
      ReadTableCategories(bLoadCategories);
    }
  } else {
    ReadRegMasterCategories();
  }
  if (bLoadCategories) LoadCategories(false);
}

void frmCategories::AddCollectionToList(const pellwin::CategoryStates& colCategories) {
  std::int32_t lIndex = 0;
  std::string sCategory;
  std::int32_t lCheckValue = 0;
  PassOn({"frmCategories.AddCollectionToList(colCategories)",
          [&] { return Values{Variant::Object("Collection", true)}; }, "lIndex,sCategory,lCheckValue",
          [&] {
            return Values{lIndex, sCategory, lCheckValue};
          }},
         [&] {
           for (lIndex = 1; lIndex <= static_cast<std::int32_t>(colCategories.size()); ++lIndex) {
             const auto& entry = colCategories[static_cast<std::size_t>(lIndex - 1)];
             sCategory = entry.first;
             lCheckValue = entry.second;
             if (lCheckValue == kCategoryUnchecked) continue;
             // Outlook lists a name that holds a ";" (an item written as
             // "A; B" where the list separator is ",") as one category; the
             // editor reads it as the item scan does, as its names.
             for (const std::string& sPiece : text::Split(text::Replace(sCategory, ";", ","), ",")) {
               const std::string sName = text::Trim(sPiece);
               if (!sName.empty()) AddCategoryToList(sName, lCheckValue);
             }
           }
         });
}

void frmCategories::ReadCategoriesTimer_Timer() {
  Handled({"frmCategories.ReadCategoriesTimer_Timer",
           {},
           "mlCategoryDialogErrorCount,mbCategoryDialogError",
           [&] {
             return Values{mlCategoryDialogErrorCount_, mbCategoryDialogError_};
           },
           ERR_SAVE_ONLY},
          [&] {
            ReadCategoriesTimer.Enabled(false);
            mbCategoryDialogError_ = true;
            ++mlCategoryDialogErrorCount_;
            mSettings::SaveXMLSetting("Errors", "ErrorCatDialogTime", vb::GeneralDate(vb::Now()));
            mSettings::SaveXMLSetting("Errors", "ErrorCatDialogCount", std::to_string(mlCategoryDialogErrorCount_));
            std::filesystem::path sFileName = G().gsSettingsFileName;
            mFiles::SaveIndentedDoc(G().goSettingsDoc, sFileName, false, false);
            HuntERR31::CheckContinue(false, ERR_SAVE_ONLY, "The read categories dialog timed out.",
                                     "frmCategories.ReadCategoriesTimer_Timer");
            if (moCategoriesDialog_) moCategoriesDialog_->CloseDialog();
          },
          // A failure on the way must not leave Outlook's dialog open: the
          // read waits for it to close.
          {.after = [&] {
            IgnoreErrors([&] {
              if (moCategoriesDialog_) moCategoriesDialog_->CloseDialog();
            });
          }});
}

}  // namespace qy
