// The add-in's answer to every folder below it but core: the add-in views of
// categories, menus, editor, the Menu Builder and settings_ui each build on
// the one of the folder below, so one answer to settings_ui's view answers
// them all, and each folder's InstallFromAddIn registers a copy of it. The
// registries of pending new items, item windows and button wrappers, the
// hidden form's measuring label, the item windows' toolbars and the main
// windows' wrappers.
#include <memory>

#include "addin/ExplWrap.h"
#include "addin/InspSaveClose.h"
#include "addin/frmHidden.h"
#include "addin/mEvents.h"
#include "addin/mInspectorBar.h"
#include "addin/mSinkButton.h"
#include "addin/mSinkInsp.h"
#include "categories/CategoriesHooks.h"
#include "core/HuntERR31.h"
#include "editor/EditorHooks.h"
#include "menus/MenusHooks.h"
#include "settings_ui/SettingsUiHooks.h"

namespace qy::hooks {
namespace {

namespace sb = mSinkButton;
using menus::ButtonFamily;
using office::CommandBarPtr;
using outlook::InspectorPtr;

// The add-in's wrapper behind the window interface (every MainWindow is one).
ExplWrap& Wrapper(const MainWindowPtr& oExplWrap) {
  auto* oWrap = dynamic_cast<ExplWrap*>(oExplWrap.get());
  if (!oWrap) HuntERR31::RaiseObjectNotSet();
  return *oWrap;
}

class AddInAnswer final : public settings_ui::AddInView {
  // categories
  void AddItemEvent(const outlook::ItemPtr& oItem, std::int32_t n) override { mEvents::AddItemEvent(oItem, n); }
  void KillAddItemEvent(const std::string& sKey, const std::shared_ptr<qyAddItem>& obj) override {
    mEvents::KillAddItemEvent(sKey, obj);
  }
  std::string ParentName(const outlook::ItemPtr& oItem) override { return mSinkInsp::ParentName(oItem); }
  bool HoldSaveClose() override {
    mSinkInsp::HoldSaveClose();
    return true;
  }
  void ReleaseSaveClose() override { mSinkInsp::ReleaseSaveClose(); }
  // menus
  void SinkButton(ButtonFamily f, const office::CommandBarControlPtr& c) override { sb::Sink(f, c); }
  void ClearButtons(ButtonFamily f) override { sb::Clear(f); }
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
  // editor
  std::shared_ptr<frmCategories> CategoryEditorOf(const MainWindowPtr& oExplWrap) override {
    return std::static_pointer_cast<ExplWrap>(oExplWrap)->frmCategories();
  }
  // builder
  void ReloadInspectors() override { mSinkInsp::ReloadInspectors(); }
  // settings_ui
  void RefreshCurrentView(const MainWindowPtr& o) override { Wrapper(o).RefreshCurrentView(); }
  void SetExplViewColumns(const MainWindowPtr& o, bool b) override { Wrapper(o).SetExplViewColumns(b); }
};

}  // namespace

void categories::InstallFromAddIn() {
  views::Register<categories::AddInView>(std::make_unique<AddInAnswer>());
}
void menus::InstallFromAddIn() {
  views::Register<menus::AddInView>(std::make_unique<AddInAnswer>());
}
void editor::InstallFromAddIn() {
  views::Register<editor::AddInView>(std::make_unique<AddInAnswer>());
}
void builder::InstallFromAddIn() {
  views::Register<builder::AddInView>(std::make_unique<AddInAnswer>());
}
void settings_ui::InstallFromAddIn() {
  views::Register<settings_ui::AddInView>(std::make_unique<AddInAnswer>());
}

}  // namespace qy::hooks
