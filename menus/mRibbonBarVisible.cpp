// Which of the add-in's tabs, groups and menus the ribbon shows: the answer
// of the getVisible callback, from the user's options (section "Options" of
// the settings document; a missing key shows the element), the keys of the
// main windows' tabs and of the item windows' ribbons read from
// core/ItemKinds.h. Nothing is cached: the options dialog invalidates the
// ribbon after a change.
#include <optional>
#include <string_view>

#include "core/ItemKinds.h"
#include "core/mSettings.h"
#include "menus/mRibbonBar.h"

namespace qy::mRibbonBar {
namespace {

// The part before a group suffix, when the tag ends with it.
std::optional<std::string_view> BeforeSuffix(std::string_view tag, std::string_view suffix) {
  if (tag.size() <= suffix.size() || tag.substr(tag.size() - suffix.size()) != suffix) return std::nullopt;
  return tag.substr(0, tag.size() - suffix.size());
}

bool Option(const char* key) {
  return mSettings::GetXMLSettingFlag("Options", key, true);
}

}  // namespace

bool Quillory_RibbonVisible(const std::string& sCtrlTag) {
  return PassOn({"mRibbonBar.Quillory_RibbonVisible(sCtrlTag)", [&] { return Values{sCtrlTag}; }}, [&]() -> bool {
    HuntERR31::Trace("mRibbonBar.Quillory_RibbonVisible Ctrl.Tag:" + sCtrlTag);
    const std::string_view tag = sCtrlTag;
    if (tag == "RecentMenu") return true;
    if (tag == "Explorer.grpQYContext.RootMenu") return Option("ContextMenu");
    if (tag == "Explorer.grpQYDerazozade.RootMenu") return true;
    for (std::string_view own : {"tabExplorerQuillory", "tabExplorerQuillory.grpQYDerazozade",
                                 "tabExplorerQuillory.grpQYSearch", "tabExplorerQuillory.grpQYCategoryEditor",
                                 "tabExplorerQuillory.grpQYActions", "tabExplorerQuillory.grpQYOptions"})
      if (tag == own) return Option("SeparateExplorerTab");
    if (const auto tab = BeforeSuffix(tag, ".grpQYDerazozade"))
      if (const itemkinds::MainWindowTab* t = itemkinds::FindMainWindowTab(*tab))
        return GetVisibleExplorerGroup(t->optionKey);
    if (const auto tab = BeforeSuffix(tag, ".grpQYSearch"))
      if (const itemkinds::MainWindowTab* t = itemkinds::FindMainWindowTab(*tab))
        return GetVisibleExplorerSearchGroup(t->optionKey);
    if (tag == "TabSearchQuery.grpQYSearch") return Option("SearchMenuInSearchTab");
    for (std::string_view own : {"tabInspectorQuillory", "tabInspectorQuillory.grpQYDerazozade",
                                 "tabInspectorQuillory.grpQYActions", "tabInspectorQuillory.grpQYOptions"})
      if (tag == own) return Option("SeparateTab");
    // In an item window's built-in tab the tag names its ribbon.
    if (const auto id = BeforeSuffix(tag, ".grpQYDerazozade"))
      if (const itemkinds::ItemRibbonOfName found = itemkinds::FindItemRibbon(*id); found.kind)
        return Option(found.kind->optionKey);
    return false;
  });
}

bool GetVisibleExplorerGroup(const std::string& sTabName) {
  return PassOn({"mRibbonBar.GetVisibleExplorerGroup(sTabName)", [&] { return Values{sTabName}; }},
                [&]() -> bool { return mSettings::GetXMLSettingFlag("Options", sTabName, true); });
}

bool GetVisibleExplorerSearchGroup(const std::string& sTabName) {
  return PassOn({"mRibbonBar.GetVisibleExplorerSearchGroup(sTabName)", [&] { return Values{sTabName}; }},
                [&]() -> bool {
                  if (!mSettings::GetXMLSettingFlag("Options", sTabName, true)) return false;
                  return mSettings::GetXMLSettingFlag("Options", "SearchMenuInHomeTab", true);
                });
}

}  // namespace qy::mRibbonBar
