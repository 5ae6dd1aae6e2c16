// The add-in's answer to the categories folder (categories/CategoriesHooks.h):
// the registry of pending new items and the item windows'.
#include <optional>

#include "addin/InspSaveClose.h"
#include "addin/mEvents.h"
#include "addin/mSinkInsp.h"
#include "categories/CategoriesHooks.h"
#include "core/Process.h"

namespace qy::hooks::categories {
namespace {

// The save-close marks held now, and the one item-window mark that stands
// for them while any is held (kept in place, not made anew on the heap).
struct SaveCloseMarks {
  int count = 0;
  std::optional<mSinkInsp::SaveClose> held;
};

class AddInForCategories : public AddInView {
  void AddItemEvent(const outlook::ItemPtr& oItem, std::int32_t n) override { mEvents::AddItemEvent(oItem, n); }
  void KillAddItemEvent(const std::string& sKey, const std::shared_ptr<qyAddItem>& obj) override {
    mEvents::KillAddItemEvent(sKey, obj);
  }
  std::string ParentName(const outlook::ItemPtr& oItem) override { return mSinkInsp::ParentName(oItem); }
  bool HoldSaveClose() override {
    SaveCloseMarks& marks = P().State<SaveCloseMarks>();
    if (marks.count++ == 0) marks.held.emplace();
    return true;
  }
  void ReleaseSaveClose() override {
    SaveCloseMarks& marks = P().State<SaveCloseMarks>();
    if (marks.count > 0 && --marks.count == 0) marks.held.reset();
  }
};

}  // namespace

void InstallFromAddIn() {
  views::Register<AddInView>(std::make_unique<AddInForCategories>());
}

}  // namespace qy::hooks::categories
