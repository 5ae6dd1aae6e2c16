// The query builders' answer to the categories folder (categories/CategoriesHooks.h).
#include "categories/CategoriesHooks.h"
#include "query/mQueries.h"

namespace qy::hooks {
namespace {

class QueryForCategories : public categories::QueryView {
  std::string BuildGroupString(const office::CommandBarPtr& b, const office::CommandBarComboBoxPtr& c) override {
    return mQueries::BuildGroupString(b, c);
  }
};

}  // namespace

void InstallFromQuery() {
  views::RegisterAs<categories::QueryView>(std::make_shared<QueryForCategories>());
}

}  // namespace qy::hooks
