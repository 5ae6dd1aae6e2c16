// The Category Editor's and the shared grid editing's answer to the folders
// below: the query builders' view of the editor, which menus asks through
// too, builds on categories' (the shared category list, the grids' scroll bar
// and in-place button), so one answer serves both and is registered as both.
#include <memory>

#include "categories/CategoriesHooks.h"
#include "editor/mCategoriesEditor.h"
#include "editor/mConstraints.h"
#include "editor/mEventsEdit.h"
#include "query/QueryHooks.h"

namespace qy::hooks {
namespace {

using codejock::ReportControl, codejock::ReportConstraints;

class EditorAnswer final : public query::EditorView {
  // categories
  codejock::ReportConstraintsPtr CategoryConstraints() override { return mConstraints::CategoryConstraints(); }
  void InsertConstraint(const std::string& s, ReportConstraints& x, std::int32_t i) override {
    mConstraints::InsertConstraint(s, x, i);
  }
  void CopyConstraints(ReportConstraints& to, const ReportConstraints& from) override {
    mConstraints::CopyConstraints(to, from);
  }
  void UpdateScrollbar(ReportControl& x, forms::Control& bar) override { mEvents::UpdateScrollbar(x, bar); }
  void GetButtonRC(const codejock::ReportInplaceButton& b, ReportControl& x, std::int32_t& r,
                   std::int32_t& c) override {
    mEvents::GetButtonRC(b, x, r, c);
  }
  // query, menus
  void LoadCategoryEditor(const outlook::ExplorerPtr& e, bool b) override { mCategories::LoadCategoryEditor(e, b); }
};

}  // namespace

void InstallFromEditor() {
  views::RegisterAs<categories::EditorView, query::EditorView>(std::make_shared<EditorAnswer>());
}

}  // namespace qy::hooks
