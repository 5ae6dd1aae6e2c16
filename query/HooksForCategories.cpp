// The query builders' answer to the categories folder (categories/CategoriesHooks.h).
#include "categories/CategoriesHooks.h"
#include "query/mQueries.h"

namespace qy::hooks::categories {
namespace {

class QueryForCategories : public QueryView {
  std::string BuildGroupString(const CommandBarPtr& b, const office::CommandBarComboBoxPtr& c) override {
    return mQueries::BuildGroupString(b, c);
  }
};

}  // namespace

void InstallFromQuery() {
  views::Register<QueryView>(std::make_unique<QueryForCategories>());
}

}  // namespace qy::hooks::categories
