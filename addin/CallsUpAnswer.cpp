// The add-in's answer to the folders below it (core/CallsUp.h), and the
// registration of every area's answer when Outlook connects the add-in.
#include <memory>
#include <string>
#include <vector>

#include "addin/ExplWrap.h"
#include "addin/InspSaveClose.h"
#include "addin/dsrAddIn.h"
#include "addin/frmHidden.h"
#include "addin/mEvents.h"
#include "addin/mInspectorBar.h"
#include "addin/mSinkButton.h"
#include "addin/mSinkExpl.h"
#include "addin/mSinkInsp.h"
#include "categories/mSpecialDocs.h"
#include "core/CallsUp.h"

namespace qy::hooks {
namespace {

namespace sb = mSinkButton;

// The adapter between core's AddInView interface and the add-in's own modules. It keeps no state:
// each override passes its arguments on to a module's free function or to the hidden form, so
// lower folders can reach the add-in through the interface without including its headers. Rules
// about arguments and failures are therefore those of the function called.
class AddInAnswer final : public AddInView {
  forms::Font WindowsFont() override {
    const std::shared_ptr<StdFont> font = frmHidden::Instance()->WindowsFont();
    // Without a StdFont the caller gets a default-constructed font, so it needs no null check of
    // its own.
    return font ? forms::Font{font->Name, font->Size} : forms::Font{};
  }
  std::int32_t SuiteControlsTheme() override { return frmHidden::SuiteControlsTheme(); }
  forms::PicturePtr MessageIcon(std::int32_t lIconId, std::int32_t lSize) override {
    return frmHidden::Instance()->MessageIcon(lIconId, lSize);
  }
  outlook::ApplicationPtr CreateOutlookApplication() override { return NewOutlookApplication(); }
  MainWindowPtr GetExplWrap(outlook::ExplorerPtr& olExplorer, CommandBarPtr& olComboBar, std::string& sKey,
                            bool bFirstWrap) override {
    // olExplorer, olComboBar and sKey go on as non-const references, so whatever the registry
    // writes into them reaches the caller.
    return mSinkExpl::GetExplWrap(olExplorer, olComboBar, sKey, bFirstWrap);
  }
  std::vector<MainWindowPtr> ExplWraps() override {
    // Kept in a named local because begin and end must come from the same vector. The copy also
    // converts each ExplWrap pointer to its MainWindow base, and the returned pointers share
    // ownership, so the wrappers stay alive while the caller holds the list.
    const std::vector<mSinkExpl::ExplWrapPtr> wraps = mSinkExpl::ExplWraps();
    return {wraps.begin(), wraps.end()};
  }
  void RefreshColorIcons(const std::string& sSource, bool bReloadMenuBuilder, bool bRedrawExplorers, bool bReloadMenus,
                         bool bReloadCategoryEditors, bool& bIconChanges) override {
    // bIconChanges is handed on by reference, so the registry can report back through it.
    mSinkExpl::RefreshColorIcons(sSource, bReloadMenuBuilder, bRedrawExplorers, bReloadMenus, bReloadCategoryEditors,
                                 bIconChanges);
  }
  void ReloadCEMasterCategories() override { mSinkExpl::ReloadCEMasterCategories(); }
  void ReloadCEConstraints() override { mSinkExpl::ReloadCEConstraints(); }
  void ResetCEDisableCatActions() override { mSinkExpl::ResetCEDisableCatActions(); }
  void EnableUndoRedoButtons() override { mSpecialDocs::EnableUndoRedoButtons(); }
  void ShowCatActions() override { frmHidden::Instance()->ShowCatActions(); }
  void ShowViewLayouts() override { frmHidden::Instance()->ShowViewLayouts(); }
  void ShowMySearch() override { frmHidden::Instance()->ShowMySearch(); }
  void ReApplyAllSearches() override { frmHidden::Instance()->ReApplyAllSearches(); }
  void AddItemEvent(const outlook::ItemPtr& oItem, std::int32_t n) override { mEvents::AddItemEvent(oItem, n); }
  void KillAddItemEvent(const std::string& sKey, const std::shared_ptr<qyAddItem>& obj) override {
    mEvents::KillAddItemEvent(sKey, obj);
  }
  std::string ParentName(const outlook::ItemPtr& oItem) override { return mSinkInsp::ParentName(oItem); }
  // The answer is true whenever the hold returns normally; it tells the caller that an answer was
  // there and a hold was placed. ReleaseSaveClose is the counterpart that ends it.
  bool HoldSaveClose() override {
    mSinkInsp::HoldSaveClose();
    return true;
  }
  void ReleaseSaveClose() override { mSinkInsp::ReleaseSaveClose(); }
  void SinkButton(ButtonFamily f, const office::CommandBarControlPtr& c) override { sb::Sink(f, c); }
  void ClearButtons(ButtonFamily f) override { sb::Clear(f); }
  bool ActsOnClick(const void* w, const office::CommandBarButtonPtr& own,
                   const office::CommandBarButtonPtr& c) override {
    return sb::ActsOnClick(w, own, c);
  }
  forms::Font ComboWidthFont(const std::string& sCaption) override {
    // This is the hidden form's own label, not a copy, so the caption set here stays on it after
    // the call. The result is only the label's font name and size; measuring the text is left to
    // the caller.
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
  std::shared_ptr<frmCategories> CategoryEditorOf(const MainWindowPtr& oExplWrap) override {
    // The cast is unchecked, so oExplWrap must be non-null and really be an ExplWrap. The call
    // also creates the editor when the window has none yet; code that only wants to look at an
    // existing one uses ExistingCategoryEditor.
    return std::static_pointer_cast<ExplWrap>(oExplWrap)->frmCategories();
  }
  void ReloadInspectors() override { mSinkInsp::ReloadInspectors(); }
};

}  // namespace

// Ownership of the answer moves to the registry, which is handed the only pointer to it.
void InstallFromAddIn() {
  views::Register<AddInView>(std::make_unique<AddInAnswer>());
}

// Runs the same six registrations in the same order as InstallCoreHooks, with the add-in's own
// answer last. An area added to one list has to be added to the other for the two to stay alike.
void InstallAll() {
  InstallFromQuery();
  InstallFromMenus();
  InstallFromEditor();
  InstallFromBuilder();
  InstallFromSettingsUi();
  InstallFromAddIn();
}

}  // namespace qy::hooks
