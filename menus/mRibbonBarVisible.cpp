// Which of the add-in's tabs, groups and menus the ribbon shows: the answer
// of the getVisible callback, from the user's options (section "Options" of
// the settings document; a missing key shows the element). Nothing is
// cached: the options dialog invalidates the ribbon after a change.
#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "core/mSettings.h"
#include "menus/mRibbonBar.h"

namespace qy::mRibbonBar {
namespace {

// The options key of each built-in explorer tab that can hold a group.
constexpr std::array<std::pair<std::string_view, const char*>, 12> kTabKeys = {{
    {"TabMail", "TabMail"},
    {"TabMessage", "TabMail"},
    {"TabCalendar", "TabCalendar"},
    {"TabCalendarTableView", "TabCalendar"},
    {"TabAppointment", "TabCalendar"},
    {"TabRecurringAppointment", "TabCalendar"},
    {"TabContacts", "TabContacts"},
    {"TabTasks", "TabTasks"},
    {"TabNotes", "TabNotes"},
    {"TabJournals", "TabJournals"},
    {"TabTaskList", "TabTaskList"},
    {"TabDailyTaskList", "TabDailyTaskList"},
}};

// The options key of each item-window ribbon id.
constexpr std::array<std::pair<std::string_view, const char*>, 19> kItemKeys = {{
    {"Quillory_Appointment", "AppointmentItems"},
    {"Quillory_MeetingRequestRead", "AppointmentItems"},
    {"Quillory_MeetingRequestSend", "AppointmentItems"},
    {"Quillory_MailRead", "MailItems"},
    {"Quillory_Report", "MailItems"},
    {"Quillory_ResponseRead", "MailItems"},
    {"Quillory_ResponseCounterPropose", "MailItems"},
    {"Quillory_RSS", "MailItems"},
    {"Quillory_SharingRead", "MailItems"},
    {"Quillory_MailCompose", "ComposeItems"},
    {"Quillory_PostCompose", "ComposeItems"},
    {"Quillory_Resend", "ComposeItems"},
    {"Quillory_ResponseCompose", "ComposeItems"},
    {"Quillory_SharingCompose", "ComposeItems"},
    {"Quillory_PostRead", "PostItems"},
    {"Quillory_Contact", "ContactItems"},
    {"Quillory_Journal", "JournalItems"},
    {"Quillory_Task", "TaskItems"},
    {"Quillory_DistributionList", "DistListItems"},
}};

template <std::size_t N>
const char* KeyOf(const std::array<std::pair<std::string_view, const char*>, N>& table, std::string_view name) {
  for (const auto& [entry, key] : table)
    if (entry == name) return key;
  return nullptr;
}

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
      if (const char* key = KeyOf(kTabKeys, *tab)) return GetVisibleExplorerGroup(key);
    if (const auto tab = BeforeSuffix(tag, ".grpQYSearch"))
      if (const char* key = KeyOf(kTabKeys, *tab)) return GetVisibleExplorerSearchGroup(key);
    if (tag == "TabSearchQuery.grpQYSearch") return Option("SearchMenuInSearchTab");
    for (std::string_view own : {"tabInspectorQuillory", "tabInspectorQuillory.grpQYDerazozade",
                                 "tabInspectorQuillory.grpQYActions", "tabInspectorQuillory.grpQYOptions"})
      if (tag == own) return Option("SeparateTab");
    if (const auto id = BeforeSuffix(tag, ".grpQYDerazozade"))
      if (const char* key = KeyOf(kItemKeys, *id)) return Option(key);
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
