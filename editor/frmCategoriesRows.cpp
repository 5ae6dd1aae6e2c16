// The rows of the Category Editor: one row per category name, built from the
// selection's categories (listCategories), Outlook's master categories and
// the menu document's categories, the first source that brings a name
// deciding its check value.
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "editor/frmCategories.h"
#include "editor/mEventsEdit.h"
#include "menus/mRibbonBar.h"

namespace qy {
namespace {

constexpr std::int32_t kColumnCount = 9;
constexpr std::int32_t kItemColumn = 0;
constexpr std::int32_t kCaptionColumn = 1;
constexpr std::int32_t kCriteriaColumn = 2;
constexpr std::int32_t kExpandedColumn = 8;
constexpr std::int32_t kNoSortColumn = 9;

bool Outlook2003() {
  return G().glOutlookVersion < 12;
}

}  // namespace

void frmCategories::LoadCategories(bool bLoadMenuCategories) {
  PassOn({"frmCategories.LoadCategories(bLoadMenuCategories)", [&] { return Values{bLoadMenuCategories}; }}, [&] {
    HuntERR31::Trace("frmCategories.LoadCategories ID:", msExplWrapKey_);
    if (picOverlay.Visible()) return;
    CategoryEditor.Records().DeleteAll();

    codejock::ReportColumns& columns = CategoryEditor.Columns();
    codejock::ReportColumnOrder& sortOrder = columns.SortOrder();
    codejock::ReportColumnPtr sortColumn;
    if (sortOrder.Count() > 0) {
      sortColumn = sortOrder.Column(0);
      mlSortColumnItemIndex_ = sortColumn->ItemIndex();
    } else {
      mlSortColumnItemIndex_ = kNoSortColumn;
    }
    sortOrder.DeleteAll();

    const bool bLarge2003 = Outlook2003() && mbLargeSelection_;
    if (!bLarge2003) AddItemCategories();
    if (mbViewMasterCategories_ || bLarge2003) AddCategoriesCollection(&MasterCategories(), kCategoryUnchecked);
    if (mbViewMenuCategories_ || bLarge2003) AddMenuCategories(kCategoryUnchecked);

    const codejock::ReportColumnPtr nameColumn = columns.Find(kCriteriaColumn);
    if (mlSortColumnItemIndex_ == kNoSortColumn) {
      const codejock::ReportColumnPtr checkColumn = columns.Find(kItemColumn);
      checkColumn->SortAscending(false);
      sortOrder.Add(checkColumn);
      nameColumn->SortAscending(true);
      sortOrder.Add(nameColumn);
    } else {
      const codejock::ReportColumnPtr column = columns.Find(mlSortColumnItemIndex_);
      sortOrder.Add(column);
      if (mlSortColumnItemIndex_ != kCriteriaColumn) {
        nameColumn->SortAscending(true);
        sortOrder.Add(nameColumn);
      }
    }
    mlSortColumnItemIndex_ = kNoSortColumn;

    CategoryEditor.Populate();
    // The separate scroll bar of Outlook 2013 and later follows the rows.
    mEvents::UpdateScrollbar(CategoryEditor, ScrollBarVert);
    CategoryEditor.Redraw();
    EnableAddToButtons();
    UpdateIdleText();
  });
}

void frmCategories::AddItemCategories() {
  int lIndex = 0;
  std::string sCategory;
  std::int32_t lCheckValue = 0;
  PassOn({"frmCategories.AddItemCategories()",
          {},
          "lIndex,sCategory,lCheckValue",
          [&] {
            return Values{lIndex, sCategory, lCheckValue};
          }},
         [&] {
           if (listCategories.ListCount() == 0) return;
           for (lIndex = 0; lIndex < listCategories.ListCount(); ++lIndex) {
             sCategory = listCategories.List(lIndex);
             lCheckValue = listCategories.ItemData(lIndex);
             AddCategory(sCategory, lCheckValue);
           }
         });
}

void frmCategories::AddCategoriesCollection(const std::vector<std::string>* colCategories, std::int32_t lCheckState) {
  std::size_t lCategoryItem = 0;
  PassOn({"frmCategories.AddCategoriesCollection(colCategories,lCheckState)",
          [&] {
            return Values{Variant::Object("Collection", colCategories != nullptr), lCheckState};
          },
          "lCategoryItem", [&] { return Values{static_cast<std::int32_t>(lCategoryItem)}; }},
         [&] {
           if (!colCategories) return;
           for (lCategoryItem = 1; lCategoryItem <= colCategories->size(); ++lCategoryItem)
             AddCategory((*colCategories)[lCategoryItem - 1], lCheckState);
         });
}

void frmCategories::AddMenuCategories(std::int32_t lCheckValue) {
  PassOn({"frmCategories.AddMenuCategories"}, [&] {
    if (!moCategoryConstraints_) return;
    // A copy: adding rows never changes the choice list, but the names are
    // taken as they stand now.
    const std::vector<codejock::ReportConstraint> choices = moCategoryConstraints_->All();
    for (const codejock::ReportConstraint& choice : choices) AddCategory(choice.Caption, lCheckValue);
  });
}

void frmCategories::ForgetRowNames() {
  while (!mcolRowNames_.empty()) mcolSpareRowNames_.push_back(mcolRowNames_.extract(mcolRowNames_.begin()));
}

bool frmCategories::AddRowName(const std::string& sCategory) {
  if (mcolSpareRowNames_.empty()) return mcolRowNames_.insert(sCategory).second;
  // A kept entry takes the name (its text's room reused); one that finds the
  // name there already goes back among the kept ones.
  std::unordered_set<std::string>::node_type node = std::move(mcolSpareRowNames_.back());
  mcolSpareRowNames_.pop_back();
  node.value() = sCategory;
  auto inserted = mcolRowNames_.insert(std::move(node));
  if (inserted.inserted) return true;
  mcolSpareRowNames_.push_back(std::move(inserted.node));
  return false;
}

void frmCategories::AddCategory(const std::string& sCategory, std::int32_t& lCheckValue) {
  std::int32_t lColumn = 0;
  PassOn({"frmCategories.AddCategory(sCategory,lCheckValue)",
          [&] {
            return Values{sCategory, lCheckValue};
          },
          "lColumn", [&] { return Values{lColumn}; }},
         [&] {
           const bool b2003 = Outlook2003();
           if (b2003 && mbLargeSelection_) lCheckValue = kCategoryMixed;
           if (CategoryEditor.Records().Count() == 0) {
             listCheckedCategories.Clear();
             ForgetRowNames();
           }
           // One look-up: a name already in the rows adds nothing.
           if (!AddRowName(sCategory)) return;
           listCheckedCategories.AddItem(sCategory);
           const codejock::ReportRecordPtr record = CategoryEditor.Records().Add();
           for (lColumn = 0; lColumn < kColumnCount; ++lColumn) record->AddItem(std::string{});
           // The record keeps its items: held by reference, not counted.
           const codejock::ReportRecordItemPtr& check = record->Item(kItemColumn);
           check->Icon(lCheckValue);
           check->Caption(" ");
           const codejock::ReportRecordItemPtr& criteria = record->Item(kCriteriaColumn);
           criteria->Value(sCategory);
           if (!b2003) criteria->Icon(100 + mRibbonBar::GetCategoryColor(sCategory));
           record->Item(kCaptionColumn)->Value(sCategory);
           check->Value(lCheckValue);
           record->Item(kExpandedColumn)->Value(lCheckValue);
         });
}

}  // namespace qy
