// The shared grid editing's answers to the categories folder (see
// categories/CategoriesHooks.h): the choice-list helpers and the in-place
// editing helpers that the Category Actions window uses on its grid.
#include "categories/CategoriesHooks.h"
#include "editor/mConstraints.h"
#include "editor/mEventsEdit.h"

namespace qy::hooks::categories {

void InstallFromEditor() {
  Hooks& hooks = Registered();
  hooks.categoryConstraints = mConstraints::CategoryConstraints;
  hooks.insertConstraint = mConstraints::InsertConstraint;
  hooks.copyConstraints = mConstraints::CopyConstraints;
  hooks.updateScrollbar = mEvents::UpdateScrollbar;
  hooks.getButtonRC = mEvents::GetButtonRC;
}

}  // namespace qy::hooks::categories
