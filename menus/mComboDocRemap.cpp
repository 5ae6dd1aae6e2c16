// Choices from the toolbar's recent popups: a recent categorization read back,
// and a recent combo set put back into the current scope's set.
#include <string>
#include <vector>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/XmlBuild.h"
#include "menus/mComboDoc.h"

namespace qy::mComboDoc {
namespace {

// Whether the control's tag names the global list: its text before the
// first "." is "Recent" (the scope's entries carry "RecentFldrOrView").
bool GlobalListTag(const std::string& sTag) {
  return sTag.substr(0, sTag.find('.')) == "Recent";
}

std::vector<pugi::xml_node> ChildrenNamed(const pugi::xml_node& oParent, const char* sName) {
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node c : oParent.children(sName)) out.push_back(c);
  return out;
}

// The entry at position length - lIndex of the list (lIndex 1 the newest);
// a null node outside the list.
pugi::xml_node Chosen(const std::vector<pugi::xml_node>& list, std::int32_t lIndex) {
  const auto lAt = static_cast<std::int64_t>(list.size()) - lIndex;
  if (lAt < 0 || lAt >= static_cast<std::int64_t>(list.size())) return {};
  return list[static_cast<std::size_t>(lAt)];
}

}  // namespace

std::string GetRecentCategories(const std::string& sTag, std::int32_t& lIndex, const outlook::ExplorerPtr& olExplorer) {
  return PassOn({"mComboDoc.GetRecentCategories(sTag,lIndex,olExplorer)",
                 [&] {
                   return Values{sTag, lIndex, Variant::Object("Explorer", olExplorer != nullptr)};
                 }},
                [&]() -> std::string {
                  LoadComboDoc();
                  std::vector<pugi::xml_node> list;
                  if (GlobalListTag(sTag)) {
                    const pugi::xml_node oRoot = G().goComboDoc->document_element();
                    list = ChildrenNamed(oRoot.child("Categorizations").child("Recent"), "Categorization");
                    // The first control of the toolbar's recent popup is the
                    // scope popup.
                    if (olExplorer) --lIndex;
                  } else {
                    std::string sComboType = "Categorizations";
                    if (const pugi::xml_node oScope = GetComboBoxSaveElement(olExplorer, 0, sComboType, false))
                      list = ChildrenNamed(oScope, "Categorization");
                  }
                  const pugi::xml_node oEntry = list.empty() ? pugi::xml_node() : Chosen(list, lIndex);
                  HuntERR31::Check(static_cast<bool>(oEntry), ERR_CANCEL, "The oRecentElement is Nothing");
                  const std::string sCategories = oEntry.attribute("Categories").value();
                  SaveRecentCategorization(sCategories, olExplorer, "mComboDoc.GetRecentCategories");
                  return sCategories;
                });
}

void ReMapComboDoc(const outlook::ExplorerPtr& olExplorer, const std::string& sTag, std::int32_t& lIndex,
                   const std::string& sComboSource) {
  PassOn({"mComboDoc.ReMapComboDoc(olExplorer,sTag,lIndex,sComboSource)",
          [&] {
            return Values{Variant::Object("Explorer", olExplorer != nullptr), sTag, lIndex, sComboSource};
          }},
         [&] {
           HuntERR31::Trace("mComboDoc.ReMapComboDoc");
           LoadComboDoc();
           std::string sSection = sComboSource;
           const pugi::xml_node oScope = GetComboBoxSaveElement(olExplorer, 0, sSection, true);
           if (!oScope) return;
           pugi::xml_node oTarget = oScope.child("ComboBar");
           if (!oTarget) oTarget = xml::Append(oScope, "ComboBar");
           std::vector<pugi::xml_node> list;
           if (GlobalListTag(sTag)) {
             const pugi::xml_node oRoot = G().goComboDoc->document_element();
             list = ChildrenNamed(oRoot.child(sComboSource.c_str()).child("Recent"), "ComboBar");
             --lIndex;
           } else {
             list = ChildrenNamed(oScope.child("Recent"), "ComboBar");
           }
           const pugi::xml_node oChosen = list.empty() ? pugi::xml_node() : Chosen(list, lIndex);
           if (!oChosen) return;
           // The boxes only, with their attributes: what the toolbar stores
           // of a box.
           for (const pugi::xml_node& oBox : oChosen.children()) {
             if (oBox.type() != pugi::node_element) continue;
             pugi::xml_node oCopy = oTarget.append_child(oBox.name());
             for (const pugi::xml_attribute& a : oBox.attributes())
               oCopy.append_attribute(a.name()).set_value(a.value());
           }
         });
}

}  // namespace qy::mComboDoc
