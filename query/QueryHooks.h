// What the query builders ask of the toolbar code above them (menus/) and of
// the Category Editor (editor/), one view each, which the areas register when
// the add-in connects.
#pragma once
#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "categories/CategoriesHooks.h"
#include "core/HuntERR31.h"
#include "core/Views.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy::hooks::query {

// The toolbar code (menus/), with what categories asks of it. Not registered (the folder's own tests): no combo
// boxes, stored sets, recent searches, menu documents or Category Editor; nothing is added, stored or shown.
class MenusView : public categories::MenusView {
public:
  using Expl = outlook::ExplorerPtr;
  using Bar = office::CommandBarPtr;

  // The toolbar's combo boxes (mSinkCombo; a box's wrapper is categories' GetExplCombo): a box's width; a box of
  // the query code's own (node "Node.Custom", no menus file) handles its errors; sExplComboID stays while none is
  // added.
  virtual void SetComboWidth(const office::CommandBarComboBoxPtr&) {}
  virtual void AddExplorerComboBox(std::string /*sCaption*/, std::string /*sCriteria*/,
                                   const std::string& /*sMenuType*/, std::int32_t, const Expl&, const Bar&,
                                   std::string& /*sExplComboID*/, std::int32_t /*lListIndex*/) {}

  // The toolbar's sets (mExplorerBar) of a type (1 the view's filter, 2 the search): store them, store and apply
  // them, restore the scope's sets (bSearchCombosAdded: search boxes came back).
  virtual void SaveExplorerBar(const Expl&, const Bar&, std::int32_t) {}
  virtual void ApplyExplorerBar(const Expl&, const Bar&, std::int32_t) {}
  virtual void GetExplorerBar(const Expl&, const Bar&, std::int32_t, bool& bSearchCombosAdded) {
    bSearchCombosAdded = false;
  }
  // mComboDoc.SaveRecentSearch: a text sent to a search engine kept as a recent search (never fails).
  virtual void SaveRecentSearch(const std::string& /*sSearchString*/, const std::string& /*sSource*/) {}

  // The menu documents (mComboDoc.GetMenuDoc, mFiles.GetMenuElement): null while there are none.
  virtual XmlDocPtr GetMenuDoc(std::string) { return nullptr; }
  virtual pugi::xml_node GetMenuElement(const XmlDocPtr&, const std::string&) { return {}; }
};

// The Category Editor (editor/), with what categories asks of the shared grid editing; menus asks it through this
// view too. Not registered: there is no editor to open, and nothing happens.
class EditorView : public categories::EditorView {
public:
  // mCategories.LoadCategoryEditor: opens or refreshes a main window's editor; failures are passed on.
  virtual void LoadCategoryEditor(const outlook::ExplorerPtr&, bool /*bForceLoad*/) {}
};

inline MenusView& Menus() {
  return views::Of<MenusView>();
}
inline EditorView& Editor() {
  return views::Of<EditorView>();
}

}  // namespace qy::hooks::query
