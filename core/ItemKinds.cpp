#include "core/ItemKinds.h"

#include "platform/outlook/Item.h"

namespace qy::itemkinds {
namespace {

template <class T>
bool Is(const outlook::Item& item) {
  return dynamic_cast<const T*>(&item) != nullptr;
}

using namespace outlook;

// The Class values of each object type.
constexpr std::int32_t kMailClasses[] = {olMail};
constexpr std::int32_t kContactClasses[] = {olContact};
constexpr std::int32_t kAppointmentClasses[] = {olAppointment};
constexpr std::int32_t kMeetingClasses[] = {olMeetingRequest,           olMeetingCancellation,
                                            olMeetingResponseNegative,  olMeetingResponsePositive,
                                            olMeetingResponseTentative, olMeetingForwardNotification};
constexpr std::int32_t kTaskClasses[] = {olTask};
constexpr std::int32_t kTaskRequestClasses[] = {olTaskRequest};
constexpr std::int32_t kTaskAcceptClasses[] = {olTaskRequestAccept};
constexpr std::int32_t kTaskDeclineClasses[] = {olTaskRequestDecline};
constexpr std::int32_t kTaskUpdateClasses[] = {olTaskRequestUpdate};
constexpr std::int32_t kNoteClasses[] = {olNote};
constexpr std::int32_t kPostClasses[] = {olPost};
constexpr std::int32_t kJournalClasses[] = {olJournal};
constexpr std::int32_t kDistListClasses[] = {olDistributionList};
constexpr std::int32_t kReportClasses[] = {olReport};
constexpr std::int32_t kRemoteClasses[] = {olRemote};
constexpr std::int32_t kDocumentClasses[] = {olDocument};
constexpr std::int32_t kMobileClasses[] = {olMobile};
constexpr std::int32_t kSharingClasses[] = {olSharing};

// The classes of each row.
constexpr ItemClass kMailItems[] = {{kMail, "MailItem", kMailClasses, Is<MailItem>}};
constexpr ItemClass kContactItems[] = {{kContact, "ContactItem", kContactClasses, Is<ContactItem>}};
constexpr ItemClass kAppointmentItems[] = {
    {kAppointment, "AppointmentItem", kAppointmentClasses, Is<AppointmentItem>},
    {kMeeting, "MeetingItem", kMeetingClasses, Is<MeetingItem>},
};
constexpr ItemClass kTaskItems[] = {
    {kTask, "TaskItem", kTaskClasses, Is<TaskItem>},
    {kTaskAccept, "TaskRequestAcceptItem", kTaskAcceptClasses, Is<TaskRequestAcceptItem>},
    {kTaskDecline, "TaskRequestDeclineItem", kTaskDeclineClasses, Is<TaskRequestDeclineItem>},
    {kTaskRequest, "TaskRequestItem", kTaskRequestClasses, Is<TaskRequestItem>},
    {kTaskUpdate, "TaskRequestUpdateItem", kTaskUpdateClasses, Is<TaskRequestUpdateItem>},
};
constexpr ItemClass kNoteItems[] = {{kNote, "NoteItem", kNoteClasses, Is<NoteItem>}};
constexpr ItemClass kPostItems[] = {{kPost, "PostItem", kPostClasses, Is<PostItem>}};
constexpr ItemClass kJournalItems[] = {{kJournal, "JournalItem", kJournalClasses, Is<JournalItem>}};
constexpr ItemClass kDistListItems[] = {{kDistList, "DistListItem", kDistListClasses, Is<DistListItem>}};
constexpr ItemClass kRefusedItems[] = {
    {kReport, "ReportItem", kReportClasses, Is<ReportItem>},
    {kRemote, "RemoteItem", kRemoteClasses, Is<RemoteItem>},
};
constexpr ItemClass kOtherItems[] = {
    {kDocument, "DocumentItem", kDocumentClasses, Is<DocumentItem>},
    {kMobile, "MobileItem", kMobileClasses, Is<MobileItem>},
    {kSharing, "SharingItem", kSharingClasses, Is<SharingItem>},
};

// The item windows' ribbons whose groups each option shows.
constexpr ItemRibbon kMailRibbons[] = {
    {"Microsoft.Outlook.Mail.Read", "TabReadMessage", "GroupMessageOptions"},
    {"Microsoft.Outlook.Report", "TabReadMessage", "GroupMessageOptions"},
    {"Microsoft.Outlook.Response.Read", "TabReadMessage", "GroupMessageOptions"},
    {"Microsoft.Outlook.Response.CounterPropose", "TabReadMessage", "GroupMessageOptions"},
    {"Microsoft.Outlook.RSS", "TabReadMessage", "GroupMessageOptions"},
    {"Microsoft.Outlook.Sharing.Read", "TabReadMessage", "GroupMessageOptions"},
};
constexpr ItemRibbon kComposeRibbons[] = {
    {"Microsoft.Outlook.Mail.Compose", "TabNewMailMessage", "GroupMessageOptions"},
    {"Microsoft.Outlook.Post.Compose", "TabNewMailMessage", "GroupMessageOptions"},
    {"Microsoft.Outlook.Resend", "TabNewMailMessage", "GroupMessageOptions"},
    {"Microsoft.Outlook.Response.Compose", "TabNewMailMessage", "GroupMessageOptions"},
    {"Microsoft.Outlook.Sharing.Compose", "TabNewMailMessage", "GroupMessageOptions"},
};
constexpr ItemRibbon kContactRibbons[] = {{"Microsoft.Outlook.Contact", "TabContact", "GroupContactOptions"}};
constexpr ItemRibbon kAppointmentRibbons[] = {
    {"Microsoft.Outlook.Appointment", "TabAppointment", "GroupAppointmentOptions"},
    {"Microsoft.Outlook.MeetingRequest.Read", "TabReadMessage", "GroupMessageOptions"},
    {"Microsoft.Outlook.MeetingRequest.Send", "TabNewMailMessage", "GroupMessageOptions"},
};
constexpr ItemRibbon kTaskRibbons[] = {{"Microsoft.Outlook.Task", "TabTask", "GroupTaskOptions"}};
constexpr ItemRibbon kPostRibbons[] = {{"Microsoft.Outlook.Post.Read", "TabReadMessage", "GroupMessageOptions"}};
constexpr ItemRibbon kJournalRibbons[] = {{"Microsoft.Outlook.Journal", "TabJournal", "GroupMessageOptions"}};
constexpr ItemRibbon kDistListRibbons[] = {
    {"Microsoft.Outlook.DistributionList", "TabDistributionList", "GroupContactOptions"}};

// The compose windows are no class of their own: on Outlook 2003 the option
// in their place decides the Word e-mail windows (mSinkInsp::AddInsp).
constexpr ItemKind kTable[] = {
    {"Mail Items", "MailItems", WindowRule::Option, kMailItems, kMailRibbons},
    {"Compose Items", "ComposeItems", WindowRule::Option, {}, kComposeRibbons},
    {"Contact Items", "ContactItems", WindowRule::Option, kContactItems, kContactRibbons},
    {"Appointment Items", "AppointmentItems", WindowRule::Option, kAppointmentItems, kAppointmentRibbons},
    {"Task Items", "TaskItems", WindowRule::Option, kTaskItems, kTaskRibbons},
    {"Note Items", "NoteItems", WindowRule::Option, kNoteItems, {}},
    {"Post Items", "PostItems", WindowRule::Option, kPostItems, kPostRibbons},
    {"Journal Items", "JournalItems", WindowRule::Option, kJournalItems, kJournalRibbons},
    {"Distribution Lists", "DistListItems", WindowRule::Option, kDistListItems, kDistListRibbons},
    {nullptr, nullptr, WindowRule::Refused, kRefusedItems, {}},
    {nullptr, nullptr, WindowRule::Always, kOtherItems, {}},
};

constexpr std::size_t CountOptions() {
  std::size_t count = 0;
  for (const ItemKind& row : kTable) count += row.caption ? 1 : 0;
  return count;
}

}  // namespace

std::span<const ItemKind> ItemKinds() {
  static_assert(CountOptions() == kItemOptionCount, "kItemOptionCount counts the rows with a check box");
  return kTable;
}

Kind KindOfClass(std::int32_t lClass) {
  for (const ItemKind& row : kTable)
    for (const ItemClass& itemClass : row.classes)
      for (const std::int32_t value : itemClass.classes)
        if (value == lClass) return itemClass.kind;
  return kInvalid;
}

ItemKindOfObject KindOfObject(const outlook::ItemPtr& item) {
  if (item)
    for (const ItemKind& row : kTable)
      for (const ItemClass& itemClass : row.classes)
        if (itemClass.isType(*item)) return {&row, &itemClass};
  return {nullptr, nullptr};
}

std::string RibbonName(std::string_view ribbonId) {
  constexpr std::string_view kOutlookPrefix = "Microsoft.Outlook.";
  if (ribbonId.starts_with(kOutlookPrefix)) ribbonId.remove_prefix(kOutlookPrefix.size());
  std::string sName = "Quillory_";
  for (const char c : ribbonId)
    if (c != '.') sName += c;
  return sName;
}

ItemRibbonOfName FindItemRibbon(std::string_view sName) {
  for (const ItemKind& row : kTable)
    for (const ItemRibbon& ribbon : row.ribbons)
      if (RibbonName(ribbon.ribbonId) == sName) return {&row, &ribbon};
  return {nullptr, nullptr};
}

const MainWindowTab* FindMainWindowTab(std::string_view sTab) {
  for (const MainWindowTab& row : kMainWindowTabs)
    if (sTab == row.tab) return &row;
  return nullptr;
}

}  // namespace qy::itemkinds
