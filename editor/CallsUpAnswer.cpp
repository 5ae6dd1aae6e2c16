// The Category Editor's and the shared grid editing's answer to the folders
// below (core/CallsUp.h).
#include <memory>

#include "core/CallsUp.h"
#include "editor/mCategoriesEditor.h"
#include "editor/mConstraints.h"
#include "editor/mEventsEdit.h"

namespace qy::hooks {
namespace {

// Keeps no state of its own: each override hands its arguments unchanged to a function of
// mConstraints, mEvents or mCategories. The references r and c go straight through to
// mEvents::GetButtonRC, so that function writes the caller's row and column itself.
class EditorAnswer final : public EditorView {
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
  void LoadCategoryEditor(const outlook::ExplorerPtr& e, bool b) override { mCategories::LoadCategoryEditor(e, b); }
};

}  // namespace

// Ownership of the answer passes to the registry with the unique_ptr. This has to run before code
// below the editor asks for an EditorView, or that code does not reach these functions.
void InstallFromEditor() {
  views::Register<EditorView>(std::make_unique<EditorAnswer>());
}

}  // namespace qy::hooks
