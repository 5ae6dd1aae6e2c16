#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Inspector.h"
#include "platform/outlook/Item.h"
#include "platform/outlook/NameSpace.h"

namespace qy::outlook {

// ---------------------------------------------------------------------------
// Subclasses
// ---------------------------------------------------------------------------

Date AppointmentItem::Start() {
  return ReadDate("Start");
}
void AppointmentItem::Start(Date value) {
  Write("Start", value);
}
Date AppointmentItem::End() {
  return ReadDate("End");
}
void AppointmentItem::End(Date value) {
  Write("End", value);
}
std::string AppointmentItem::Location() {
  return ReadText("Location");
}
void AppointmentItem::Location(const std::string& value) {
  Write("Location", value);
}
bool AppointmentItem::AllDayEvent() {
  return ReadBool("AllDayEvent");
}
void AppointmentItem::AllDayEvent(bool value) {
  Write("AllDayEvent", value);
}
bool AppointmentItem::IsRecurring() {
  return ReadBool("IsRecurring");
}
std::int32_t AppointmentItem::RecurrenceState() {
  return ReadLong("RecurrenceState");
}
std::int32_t AppointmentItem::MeetingStatus() {
  return ReadLong("MeetingStatus");
}
void AppointmentItem::MeetingStatus(std::int32_t value) {
  if (value != olNonMeeting && value != olMeeting && value != olMeetingReceived && value != olMeetingCanceled &&
      value != olMeetingReceivedAndCanceled) {
    EnterSet("MeetingStatus");
    throw InvalidArgument();
  }
  Write("MeetingStatus", value);
}

std::string ContactItem::FullName() {
  return ReadText("FullName");
}
void ContactItem::FullName(const std::string& value) {
  Write("FullName", value);
}
std::string ContactItem::FileAs() {
  return ReadText("FileAs");
}
void ContactItem::FileAs(const std::string& value) {
  Write("FileAs", value);
}
std::string ContactItem::CompanyName() {
  return ReadText("CompanyName");
}
void ContactItem::CompanyName(const std::string& value) {
  Write("CompanyName", value);
}
std::string ContactItem::Email1Address() {
  return ReadText("Email1Address");
}
void ContactItem::Email1Address(const std::string& value) {
  Write("Email1Address", value);
}

std::string DistListItem::DLName() {
  return ReadText("DLName");
}
void DistListItem::DLName(const std::string& value) {
  Write("DLName", value);
}
std::int32_t DistListItem::MemberCount() {
  return ReadLong("MemberCount");
}

std::string JournalItem::Type() {
  return ReadText("Type");
}
void JournalItem::Type(const std::string& value) {
  Write("Type", value);
}

std::int32_t NoteItem::Color() {
  return ReadLong("Color");
}
void NoteItem::Color(std::int32_t value) {
  if (value < 0 || value > 4) {
    EnterSet("Color");
    throw InvalidArgument();
  }
  Write("Color", value);
}

std::shared_ptr<AppointmentItem> MeetingItem::GetAssociatedAppointment(bool addToCalendar) {
  Enter("GetAssociatedAppointment");
  if (Info().objectClass == olMeetingForwardNotification) return nullptr;
  auto app = App();
  if (!app) throw OperationFailed();
  if (!appointment_) {
    appointment_ = std::static_pointer_cast<AppointmentItem>(MakeItem(app, olAppointment));
    for (const char* name : {"Subject", "Body", "Categories", "Importance"})
      if (auto value = HostGet(name)) appointment_->HostSet(name, *value);
    auto ns = app->Ns();
    auto store = ns->HostDefaultStore();
    appointment_->SetParentFolder(store ? store->DefaultFolder(olFolderCalendar) : nullptr);
  }
  if (addToCalendar && !appointment_->IsStored() && !appointment_->IsDeleted()) {
    if (!appointment_->HostParent()) {
      auto store = app->Ns()->HostDefaultStore();
      appointment_->SetParentFolder(store ? store->DefaultFolder(olFolderCalendar) : nullptr);
    }
    appointment_->HostSave();
  }
  return appointment_;
}

void PostItem::Post() {
  Enter("Post");
  auto app = App();
  auto folder = HostParent();
  if (!app || !folder) throw OperationFailed();
  const Date now = app->Now();
  auto ns = app->Ns();
  HostSet("SentOn", now);
  HostSet("ReceivedTime", now);
  HostSet("SenderName", ns->UserName());
  HostSet("SenderEmailAddress", ns->UserAddress());
  HostSet("UnRead", false);
  Touch();
  HostSave();
  if (auto inspector = OpenInspector(); inspector && !inspector->IsClosed()) inspector->ItemGone();
}

Date TaskItem::StartDate() {
  return ReadDate("StartDate");
}
void TaskItem::StartDate(Date value) {
  Write("StartDate", value);
}
Date TaskItem::DueDate() {
  return ReadDate("DueDate");
}
void TaskItem::DueDate(Date value) {
  Write("DueDate", value);
}
Date TaskItem::DateCompleted() {
  return ReadDate("DateCompleted");
}
void TaskItem::DateCompleted(Date value) {
  Write("DateCompleted", value);
}
bool TaskItem::Complete() {
  return ReadBool("Complete");
}
void TaskItem::Complete(bool value) {
  Write("Complete", value);
  Store("Status", value ? olTaskComplete : olTaskNotStarted, true);
  Store("PercentComplete", value ? 100 : 0, true);
  Store("DateCompleted", value ? Today() : kNoneDate, true);
}
std::int32_t TaskItem::Status() {
  return ReadLong("Status");
}
void TaskItem::Status(std::int32_t value) {
  if (value < olTaskNotStarted || value > olTaskDeferred) {
    EnterSet("Status");
    throw InvalidArgument();
  }
  Write("Status", value);
  Store("Complete", value == olTaskComplete, true);
}
std::int32_t TaskItem::PercentComplete() {
  return ReadLong("PercentComplete");
}
void TaskItem::PercentComplete(std::int32_t value) {
  if (value < 0 || value > 100) {
    EnterSet("PercentComplete");
    throw InvalidArgument();
  }
  Write("PercentComplete", value);
}
void TaskItem::MarkComplete() {
  Enter("MarkComplete");
  Store("Complete", true, true);
  Store("Status", olTaskComplete, true);
  Store("PercentComplete", 100, true);
  Store("DateCompleted", Today(), true);
}

std::shared_ptr<TaskItem> TaskRequestBase::GetAssociatedTask(bool addToTaskList) {
  Enter("GetAssociatedTask");
  auto app = App();
  if (!app) throw OperationFailed();
  auto store = app->Ns()->HostDefaultStore();
  if (!task_) {
    task_ = std::static_pointer_cast<TaskItem>(MakeItem(app, olTask));
    for (const char* name : {"Subject", "Body", "Categories", "Importance"})
      if (auto value = HostGet(name)) task_->HostSet(name, *value);
    task_->SetParentFolder(store ? store->DefaultFolder(olFolderTasks) : nullptr);
  }
  if (addToTaskList && !task_->IsStored() && !task_->IsDeleted()) task_->HostSave();
  return task_;
}

ItemPtr MakeItem(const ApplicationPtr& app, std::int32_t objectClass) {
  const ItemClassInfo* info = FindItemClass(objectClass);
  if (!info) throw InvalidArgument();
  switch (info->family) {
    case kFamilyMail:
      return std::make_shared<MailItem>(app, *info);
    case kFamilyAppointment:
      return std::make_shared<AppointmentItem>(app, *info);
    case kFamilyContact:
      return std::make_shared<ContactItem>(app, *info);
    case kFamilyDistList:
      return std::make_shared<DistListItem>(app, *info);
    case kFamilyDocument:
      return std::make_shared<DocumentItem>(app, *info);
    case kFamilyJournal:
      return std::make_shared<JournalItem>(app, *info);
    case kFamilyMeeting:
      return std::make_shared<MeetingItem>(app, *info);
    case kFamilyMobile:
      return std::make_shared<MobileItem>(app, *info);
    case kFamilyNote:
      return std::make_shared<NoteItem>(app, *info);
    case kFamilyPost:
      return std::make_shared<PostItem>(app, *info);
    case kFamilyRemote:
      return std::make_shared<RemoteItem>(app, *info);
    case kFamilyReport:
      return std::make_shared<ReportItem>(app, *info);
    case kFamilySharing:
      return std::make_shared<SharingItem>(app, *info);
    case kFamilyTask:
      return std::make_shared<TaskItem>(app, *info);
    case kFamilyTaskRequest:
      switch (objectClass) {
        case olTaskRequestAccept:
          return std::make_shared<TaskRequestAcceptItem>(app, *info);
        case olTaskRequestDecline:
          return std::make_shared<TaskRequestDeclineItem>(app, *info);
        case olTaskRequestUpdate:
          return std::make_shared<TaskRequestUpdateItem>(app, *info);
        default:
          return std::make_shared<TaskRequestItem>(app, *info);
      }
    default:
      break;
  }
  throw InvalidArgument();
}

}  // namespace qy::outlook
