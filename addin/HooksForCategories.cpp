// The add-in's answers to the categories folder (see
// categories/CategoriesHooks.h): the registry of pending new items and what
// the item-window registry offers of an item and of its own saves.
#include "addin/InspSaveClose.h"
#include "addin/mEvents.h"
#include "addin/mSinkInsp.h"
#include "categories/CategoriesHooks.h"

namespace qy::hooks::categories {

void InstallFromAddIn() {
  Hooks& hooks = Registered();
  hooks.addItemEvent = mEvents::AddItemEvent;
  hooks.killAddItemEvent = mEvents::KillAddItemEvent;
  hooks.parentName = mSinkInsp::ParentName;
  hooks.saveClose = []() -> std::shared_ptr<void> { return std::make_shared<mSinkInsp::SaveClose>(); };
}

}  // namespace qy::hooks::categories
