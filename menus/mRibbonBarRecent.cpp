// The ribbon's recent menus: the recent categorizations and recent searches
// kept in the combo-bar document, offered as dynamic menus (newest first),
// their enabled state, and the recent sub-menu at the top of the item
// context menus' dynamic menu.
#include <cstdint>
#include <string>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "menus/RibbonXml.h"
#include "menus/mComboDoc.h"
#include "menus/mRibbonBar.h"
#include "platform/office/Ribbon.h"

namespace qy::mRibbonBar {
namespace {

using HuntERR31::Trace;

constexpr const char* kRecentCategorizationsPath = "/ComboBars/Categorizations/Recent/Categorization";
constexpr const char* kRecentSearchesPath = "/ComboBars/SearchStrings/Recent/Search";
// The most entries a stored list keeps; a menu trims longer ones.
constexpr std::size_t kMaxStoredEntries = 60;
// The longest label Office takes.
constexpr std::size_t kMaxLabelLength = 1024;

// The loaded combo-bar document (loaded first when it is not).
XmlDoc& ComboDoc() {
  mComboDoc::LoadComboDoc();
  const XmlDocPtr& oDoc = G().goComboDoc;
  if (!oDoc) HuntERR31::RaiseObjectNotSet();
  return *oDoc;
}

// Whether the stored list at the path holds an entry.
bool HasEntries(const char* sPath) {
  return !ComboDoc().select_nodes(sPath).empty();
}

// The stored list at the path, oldest first, after its oldest entries
// beyond the 60 newest were removed from the document.
pugi::xpath_node_set TrimmedList(XmlDoc& oComboDoc, const char* sPath) {
  pugi::xpath_node_set list = oComboDoc.select_nodes(sPath);
  if (list.size() <= kMaxStoredEntries) return list;
  for (std::size_t i = 0; i + kMaxStoredEntries < list.size(); ++i) {
    const pugi::xml_node oOldest = list[i].node();
    oOldest.parent().remove_child(oOldest);
  }
  return oComboDoc.select_nodes(sPath);
}

// The root "menu" of a recent menu's content, in the namespace Office of the
// running version reads.
pugi::xml_node MenuRoot(XmlDoc& oMenuDoc) {
  return xml::Append(oMenuDoc, "menu", {{"xmlns", xml::CustomUINamespace()}});
}

// The lowest list index a menu of a list of lMenuLength entries shows: the
// MaxRecentMenuItems newest are shown.
std::int32_t LowestShown(std::int32_t lMenuLength) {
  const std::int32_t lMax = G().glMaxRecentMenuItems;
  return lMenuLength > lMax ? lMenuLength - lMax : 0;
}

// The label of a recent categorization: "Blank" for no categories; a text
// longer than 1024 characters is cut before the last "," of its first 1024
// characters, so that no category shows in part (without a "," there, the
// first 1024 characters show).
std::string CategoriesLabel(const std::string& sCategories) {
  if (sCategories.empty()) return "Blank";
  if (text::Len(sCategories) <= kMaxLabelLength) return sCategories;
  std::string sLabel = text::Left(sCategories, kMaxLabelLength);
  const std::size_t lComma = text::InStrRev(sLabel, ",");
  if (lComma > 0) sLabel = text::Left(sLabel, lComma - 1);
  return sLabel;
}

// The label of a recent search: "Blank" for no text; at most the 1024
// characters that Office takes for a label (a longer one would make Office
// refuse the whole menu).
std::string SearchLabel(const std::string& sSearch) {
  if (sSearch.empty()) return "Blank";
  return text::Len(sSearch) <= kMaxLabelLength ? sSearch : text::Left(sSearch, kMaxLabelLength);
}

std::string CategoriesSupertip() {
  if (G().gbShiftReplace)
    return std::string("Select to append selected categories, ") + "'Ctrl' will remove selected categories, " +
           "'Shift' will replace existing categories";
  return std::string("Select to replace existing categories, ") + "'Ctrl' will remove selected categories, " +
         "'Shift' will append categories";
}

}  // namespace

bool EnableRecentRibbonCatMenu() {
  return PassOn({"mRibbonBar.EnableRecentRibbonCatMenu"}, [&]() -> bool {
    Trace("mRibbonBar.EnableRecentRibbonCatMenu");
    return HasEntries(kRecentCategorizationsPath);
  });
}

bool EnableRecentRibbonSearchMenu() {
  return PassOn({"mRibbonBar.EnableRecentRibbonSearchMenu"}, [&]() -> bool {
    Trace("mRibbonBar.EnableRecentRibbonSearchMenu");
    return HasEntries(kRecentSearchesPath);
  });
}

std::string CreateRecentRibbonCatMenu(const office::IRibbonControlPtr& Ctrl) {
  std::int32_t lngIndex = 0;
  std::int32_t lMenuLength = 0;
  std::string sCategories;
  return PassOn({"mRibbonBar.CreateRecentRibbonCatMenu(Ctrl)", [&] { return Values{xml::ControlArg(Ctrl)}; },
                 "lngIndex,lMenuLength,sCategories",
                 [&] {
                   return Values{lngIndex, lMenuLength, sCategories};
                 }},
                [&]() -> std::string {
                  if (!Ctrl) HuntERR31::RaiseObjectNotSet();
                  Trace("mRibbonBar.CreateRecentRibbonCatMenu Ctrl.ID:" + Ctrl->Id());
                  XmlDoc oMenuDoc;
                  const pugi::xml_node oMenu = MenuRoot(oMenuDoc);
                  const pugi::xpath_node_set list = TrimmedList(ComboDoc(), kRecentCategorizationsPath);
                  lMenuLength = static_cast<std::int32_t>(list.size());
                  const std::string sSupertip = CategoriesSupertip();
                  for (lngIndex = lMenuLength - 1; lngIndex >= LowestShown(lMenuLength); --lngIndex) {
                    sCategories = list[static_cast<std::size_t>(lngIndex)].node().attribute("Categories").value();
                    xml::Append(oMenu, "button",
                                {{"id", "RecentRibbonCategorizations" + std::to_string(lMenuLength - lngIndex)},
                                 {"label", CategoriesLabel(sCategories)},
                                 {"tag", commands::kRecentCategorizations},
                                 {"supertip", sSupertip},
                                 {"onAction", kButtonHandler}});
                  }
                  return xml::DocumentText(oMenuDoc);
                });
}

std::string CreateRecentRibbonSearchMenu(const office::IRibbonControlPtr& Ctrl) {
  std::int32_t lngIndex = 0;
  std::int32_t lMenuLength = 0;
  return PassOn({"mRibbonBar.CreateRecentRibbonSearchMenu(Ctrl)", [&] { return Values{xml::ControlArg(Ctrl)}; },
                 "lngIndex,lMenuLength",
                 [&] {
                   return Values{lngIndex, lMenuLength};
                 }},
                [&]() -> std::string {
                  if (!Ctrl) HuntERR31::RaiseObjectNotSet();
                  Trace("mRibbonBar.CreateRecentRibbonSearchMenu Ctrl.ID:" + Ctrl->Id());
                  XmlDoc oMenuDoc;
                  const pugi::xml_node oMenu = MenuRoot(oMenuDoc);
                  const pugi::xpath_node_set list = TrimmedList(ComboDoc(), kRecentSearchesPath);
                  lMenuLength = static_cast<std::int32_t>(list.size());
                  for (lngIndex = lMenuLength - 1; lngIndex >= LowestShown(lMenuLength); --lngIndex) {
                    const std::string sSearch =
                        list[static_cast<std::size_t>(lngIndex)].node().attribute("SearchString").value();
                    xml::Append(oMenu, "button",
                                {{"id", "RecentRibbonSearches" + std::to_string(lMenuLength - lngIndex)},
                                 {"label", SearchLabel(sSearch)},
                                 {"tag", commands::kRecentSearches},
                                 {"supertip", std::string("Select to append to search criteria, ") +
                                                  "'Shift' will replace existing criteria"},
                                 {"onAction", kButtonHandler}});
                  }
                  return xml::DocumentText(oMenuDoc);
                });
}

void CreateContextRecentMenu(XmlDoc& oRibbonDoc, pugi::xml_node& oRibbonElement) {
  (void)oRibbonDoc;
  PassOn({"mRibbonBar.CreateContextRecentMenu(oRibbonDoc,oRibbonElement)",
          [&] {
            return Values{xml::DocArg(), xml::ElementArg(oRibbonElement)};
          }},
         [&] {
           pugi::xml_node oRecent =
               xml::Append(oRibbonElement, "dynamicMenu",
                           {{"id", "Context.RecentCategorizations"}, {"tag", "RecentMenu"}, {"label", "Recent"}});
           xml::SetRecentImage(oRecent);
           xml::Set(oRecent, "getEnabled", commands::kGetEnabledRecentCatCallback);
           xml::Set(oRecent, "getContent", commands::kRecentCatMenuCallback);
           pugi::xml_node oSeparator = xml::Append(oRibbonElement, "menuSeparator");
           xml::Set(oSeparator, "id", "Context.RecentCategorizations.Separator");
         });
}

}  // namespace qy::mRibbonBar
