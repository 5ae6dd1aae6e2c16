// The query builders' answer to the folders below (core/CallsUp.h).
#include "core/CallsUp.h"
#include "query/mQueries.h"

namespace qy::hooks {
namespace {

class QueryAnswer final : public QueryView {
  std::string BuildGroupString(const CommandBarPtr& b, const office::CommandBarComboBoxPtr& c) override {
    return mQueries::BuildGroupString(b, c);
  }
};

}  // namespace

void InstallFromQuery() {
  views::Register<QueryView>(std::make_unique<QueryAnswer>());
}

}  // namespace qy::hooks
