// The add-in's answers to the categories folder (see
// categories/CategoriesHooks.h): the registry of pending new items and what
// the item-window registry offers of an item and of its own saves.
#include <optional>

#include "addin/InspSaveClose.h"
#include "addin/mEvents.h"
#include "addin/mSinkInsp.h"
#include "categories/CategoriesHooks.h"
#include "core/Process.h"

namespace qy::hooks::categories {

namespace {

// The categories folder's save-close marks held now, and the one item-window
// mark that stands for them while any is held: a run's save marks once per
// item, so the mark is kept in place instead of made anew on the heap.
struct SaveCloseMarks {
  int count = 0;
  std::optional<mSinkInsp::SaveClose> held;
};

void HoldSaveCloseMark(bool bMark) {
  SaveCloseMarks& marks = P().State<SaveCloseMarks>();
  if (bMark) {
    if (marks.count++ == 0) marks.held.emplace();
  } else if (marks.count > 0 && --marks.count == 0) {
    marks.held.reset();
  }
}

}  // namespace

void InstallFromAddIn() {
  Hooks& hooks = Registered();
  hooks.addItemEvent = mEvents::AddItemEvent;
  hooks.killAddItemEvent = mEvents::KillAddItemEvent;
  hooks.parentName = mSinkInsp::ParentName;
  hooks.saveClose = HoldSaveCloseMark;
}

}  // namespace qy::hooks::categories
