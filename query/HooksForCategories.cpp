// The query builders' answers to the categories folder (see
// categories/CategoriesHooks.h).
#include "categories/CategoriesHooks.h"
#include "query/mQueries.h"

namespace qy::hooks::categories {

void InstallFromQuery() {
  Hooks& hooks = Registered();
  hooks.buildGroupString = mQueries::BuildGroupString;
  hooks.reApplySearch = mQueries::ReApplySearch;
}

}  // namespace qy::hooks::categories
