// The add-in's answers to the toolbars, menus and ribbon (see
// menus/MenusHooks.h): the button wrappers' registry, the hidden form's
// measuring label, and the item windows' toolbars.
#include "addin/frmHidden.h"
#include "addin/mInspectorBar.h"
#include "addin/mSinkButton.h"
#include "addin/mSinkInsp.h"
#include "menus/MenusHooks.h"

namespace qy::hooks::menus {
namespace {

using Sink = void (*)(const office::CommandBarControlPtr&);
using Clear = void (*)();

// The registry's entries of one family; the fixed buttons of the main
// window's toolbar are never released as a family.
struct Family {
  Sink sink;
  Clear clear;
};

Family FamilyOf(ButtonFamily family) {
  switch (family) {
    case ButtonFamily::ExplorerBar:
      return {mSinkButton::SinkExplBarButton, nullptr};
    case ButtonFamily::Derazozade:
      return {mSinkButton::AddDerazozadeButton, mSinkButton::ClearDerazozadeButtons};
    case ButtonFamily::Filter:
      return {mSinkButton::AddFilterButton, mSinkButton::ClearFilterButtons};
    case ButtonFamily::Search:
      return {mSinkButton::AddSearchButton, mSinkButton::ClearSearchButtons};
    case ButtonFamily::Context:
      return {mSinkButton::AddContextButton, mSinkButton::ClearContextButtons};
    case ButtonFamily::Inspector:
      return {mSinkButton::AddInspectorButton, mSinkButton::ClearInspectorButtons};
    case ButtonFamily::WordMail:
      return {mSinkButton::AddWordMailButton, mSinkButton::ClearWordMailButtons};
    case ButtonFamily::RecentTag:
      return {mSinkButton::AddRecentTagButton, mSinkButton::ClearRecentTagButtons};
    case ButtonFamily::RecentFilter:
      return {mSinkButton::AddRecentFilterButton, mSinkButton::ClearRecentFilterButtons};
    case ButtonFamily::RecentSearch:
      return {mSinkButton::AddRecentSearchButton, mSinkButton::ClearRecentSearchButtons};
    case ButtonFamily::RecentExplCat:
      return {mSinkButton::AddRecentExplCatButton, mSinkButton::ClearRecentExplCatButtons};
    case ButtonFamily::RecentInspCat:
      return {mSinkButton::AddRecentInspCatButton, mSinkButton::ClearRecentInspCatButtons};
    case ButtonFamily::RecentWordCat:
      return {mSinkButton::AddRecentWordCatButton, mSinkButton::ClearRecentWordCatButtons};
  }
  return {nullptr, nullptr};
}

}  // namespace

void InstallFromAddIn() {
  Hooks& hooks = Registered();
  hooks.sinkButton = [](ButtonFamily family, const office::CommandBarControlPtr& control) {
    if (const Sink sink = FamilyOf(family).sink) sink(control);
  };
  hooks.clearButtons = [](ButtonFamily family) {
    if (const Clear clear = FamilyOf(family).clear) clear();
  };
  hooks.comboWidthFont = [](const std::string& sCaption) {
    frmHidden::Label& label = frmHidden::Instance()->lblComboWidth();
    label.Caption = sCaption;
    forms::Font font;
    font.Name = label.FontName();
    font.Size = label.FontSize();
    return font;
  };
  hooks.addInspectorCategoryBoxes = [](const outlook::InspectorPtr& olInspector,
                                       const office::CommandBarPtr& olComboBar, const std::string& sCriteria,
                                       bool bLockComboBar) {
    mInspectorBar::GetCategories(olInspector, olComboBar, sCriteria, bLockComboBar);
  };
  hooks.derazozadeInspectorItem = [](const outlook::InspectorPtr& olInspector, const office::CommandBarPtr& olComboBar,
                                     const outlook::ItemPtr& oItem, std::string& sOriginalCategories) {
    mInspectorBar::DerazozadeInspectorItem(olInspector, olComboBar, oItem, sOriginalCategories);
  };
  hooks.wordComboBar = [](const outlook::InspectorPtr& olInspector) { return mSinkInsp::GetWordComboBar(olInspector); };
  hooks.tagInspectorItem = [](const std::string& sCategories, const std::string& sCaption) {
    mSinkInsp::TagInspectorItem(sCategories, sCaption);
  };
}

}  // namespace qy::hooks::menus
