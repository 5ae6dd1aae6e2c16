// The add-in's view for the toolbars, menus and ribbon (menus/MenusHooks.h):
// the button wrappers' registry, the hidden form's measuring label, and the
// item windows' toolbars.
#include <iterator>
#include <memory>

#include "addin/frmHidden.h"
#include "addin/mInspectorBar.h"
#include "addin/mSinkButton.h"
#include "addin/mSinkInsp.h"
#include "menus/MenusHooks.h"

namespace qy::hooks::menus {
namespace {

namespace sb = mSinkButton;
using office::CommandBarPtr;
using outlook::InspectorPtr;

// The registry's entries of each family, in ButtonFamily's order; the fixed
// buttons of the main window's toolbar are never released as a family.
const struct {
  void (*sink)(const office::CommandBarControlPtr&);
  void (*clear)();
} kFamilies[] = {
    {sb::SinkExplBarButton, [] {}},
    {sb::AddDerazozadeButton, sb::ClearDerazozadeButtons},
    {sb::AddFilterButton, sb::ClearFilterButtons},
    {sb::AddSearchButton, sb::ClearSearchButtons},
    {sb::AddContextButton, sb::ClearContextButtons},
    {sb::AddInspectorButton, sb::ClearInspectorButtons},
    {sb::AddWordMailButton, sb::ClearWordMailButtons},
    {sb::AddRecentTagButton, sb::ClearRecentTagButtons},
    {sb::AddRecentFilterButton, sb::ClearRecentFilterButtons},
    {sb::AddRecentSearchButton, sb::ClearRecentSearchButtons},
    {sb::AddRecentExplCatButton, sb::ClearRecentExplCatButtons},
    {sb::AddRecentInspCatButton, sb::ClearRecentInspCatButtons},
    {sb::AddRecentWordCatButton, sb::ClearRecentWordCatButtons},
};
static_assert(std::size(kFamilies) == static_cast<int>(ButtonFamily::RecentWordCat) + 1);

class AddInForMenus : public AddInView {
public:
  void SinkButton(ButtonFamily f, const office::CommandBarControlPtr& c) override {
    kFamilies[static_cast<int>(f)].sink(c);
  }
  void ClearButtons(ButtonFamily f) override { kFamilies[static_cast<int>(f)].clear(); }
  bool ActsOnClick(const void* w, const office::CommandBarButtonPtr& own,
                   const office::CommandBarButtonPtr& c) override {
    return sb::ActsOnClick(w, own, c);
  }
  forms::Font ComboWidthFont(const std::string& sCaption) override {
    frmHidden::Label& label = frmHidden::Instance()->lblComboWidth();
    label.Caption = sCaption;
    return {label.FontName(), label.FontSize()};
  }
  void AddInspectorCategoryBoxes(const InspectorPtr& i, const CommandBarPtr& b, const std::string& s,
                                 bool bLock) override {
    mInspectorBar::GetCategories(i, b, s, bLock);
  }
  void DerazozadeInspectorItem(const InspectorPtr& i, const CommandBarPtr& b, const outlook::ItemPtr& o,
                               std::string& s) override {
    mInspectorBar::DerazozadeInspectorItem(i, b, o, s);
  }
  CommandBarPtr WordComboBar(const InspectorPtr& i) override { return mSinkInsp::GetWordComboBar(i); }
  void TagInspectorItem(const std::string& s, const std::string& sCaption) override {
    mSinkInsp::TagInspectorItem(s, sCaption);
  }
};

}  // namespace

void InstallFromAddIn() {
  views::Register<AddInView>(std::make_unique<AddInForMenus>());
}

}  // namespace qy::hooks::menus
