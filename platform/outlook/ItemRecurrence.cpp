// Recurring appointments: the occurrences of a series as a calendar view
// shows them.
#include "platform/outlook/Item.h"

namespace qy::outlook {

std::shared_ptr<AppointmentItem> AppointmentItem::HostOccurrence(Date start) {
  const auto recurring = HostGet("IsRecurring");
  const auto state = HostGet("RecurrenceState");
  if (!recurring || !std::get<bool>(*recurring) || !state || std::get<std::int32_t>(*state) != olApptMaster)
    throw InvalidArgument();
  auto occurrence = std::static_pointer_cast<AppointmentItem>(Clone());
  const auto begin = HostGet("Start");
  const auto end = HostGet("End");
  const Date length = begin && end ? std::get<Date>(*end) - std::get<Date>(*begin) : 0.0;
  occurrence->HostSet("RecurrenceState", olApptOccurrence);
  occurrence->HostSet("Start", start);
  occurrence->HostSet("End", start + length);
  // An occurrence is no item of its own in the store: it answers its
  // master's identifier, and its Parent is the master.
  occurrence->SetEntryID(HostEntryID());
  occurrence->SetMaster(shared_from_this());
  occurrence->MarkStored(true);
  occurrence->HostMarkSaved();
  occurrences_.push_back(occurrence);
  return occurrence;
}

}  // namespace qy::outlook
