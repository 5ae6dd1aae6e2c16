// The meeting-sent marking: the wrapper of the window a meeting is sent from
// learns that its item is being sent and which categories it had.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "addin/InspWrap2007.h"
#include "addin/mSinkInsp.h"
#include "tests/addin/mSinkInspFixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

// The organiser's meeting in the calendar, and a meeting request received.
const char* kMeetingMailbox = R"(<Mailbox UserName="Anna Lee" UserAddress="anna.lee@example.com">
  <Store Name="Mailbox - Anna Lee" Default="True">
    <Folder Name="Inbox" Default="Inbox">
      <Item Id="mail" Subject="Budget" Categories="Red;Blue"/>
      <Item Id="meetingrequest" Class="MeetingRequest" Subject="Lunch" Categories="Project, Review">
        <Appointment Subject="Lunch" MeetingStatus="3"/>
        <Recipient Name="Anna Lee" Address="anna.lee@example.com" Type="To"/>
      </Item>
    </Folder>
    <Folder Name="Calendar" Default="Calendar">
      <Item Id="meeting" Subject="Review" MeetingStatus="1" Categories="Project, Review">
        <Recipient Name="Ben Ortiz" Address="ben.ortiz@example.com" Type="To"/>
      </Item>
    </Folder>
    <Folder Name="Outbox" Default="Outbox"/>
    <Folder Name="Sent Items" Default="SentMail"/>
    <Folder Name="Deleted Items" Default="DeletedItems"/>
  </Store>
</Mailbox>)";

class MeetingSentTest : public OutlookTest {
protected:
  void SetUp() override {
    OutlookTest::SetUp();
    StartOutlook(12, kMeetingMailbox);
    session->OpenExplorer(session->Folder("Inbox"));
    appointment = std::static_pointer_cast<outlook::AppointmentItem>(Item("meeting"));
  }
  // The meeting's window with its wrapper, behind another wrapped window.
  std::shared_ptr<InspWrap2007> OpenMeeting(const std::string& id = "meeting") {
    mSinkInsp::AddInsp2007(Open("mail"));
    mSinkInsp::AddInsp2007(Open(id));
    return std::dynamic_pointer_cast<InspWrap2007>(mSinkInsp::InspWrapEntry("2"));
  }
  // The user sends the meeting; `during` runs in ItemSend with what Outlook
  // sends, as the add-in's handler does.
  bool Send(const std::function<void(const outlook::ItemPtr&)>& during) {
    platform::Connection c = app->events.ItemSend.Connect([&](outlook::ItemPtr item, bool&) {
      request = item;
      during(item);
    });
    return session->Send(appointment);
  }

  std::shared_ptr<outlook::AppointmentItem> appointment;
  outlook::ItemPtr request;
};

TEST_F(MeetingSentTest, TheOrganisersWindowIsMarkedWithTheCategoriesAtSending) {
  auto wrapper = OpenMeeting();
  ASSERT_NE(wrapper, nullptr);
  auto other = std::dynamic_pointer_cast<InspWrap2007>(mSinkInsp::InspWrapEntry("1"));
  ASSERT_TRUE(Send([&](const outlook::ItemPtr& item) {
    mSinkInsp::SetMeetingItemSent(item);
    EXPECT_TRUE(wrapper->IsSent());
    EXPECT_EQ(wrapper->ItemCategoriesOld(), "Project, Review");
    EXPECT_FALSE(other->IsSent());
    // The temporary text is on the request only, until the send handler
    // empties its categories.
    EXPECT_EQ(item->Categories(), "This item was sent:1");
    EXPECT_EQ(appointment->Categories(), "Project, Review");
    item->Categories("");
  }));
  // Outlook sent the request it made; the organiser's appointment keeps its
  // categories and stays saved.
  ASSERT_TRUE(std::dynamic_pointer_cast<outlook::MeetingItem>(request));
  EXPECT_EQ(request->Parent()->Name(), "Outbox");
  EXPECT_EQ(request->Categories(), "");
  EXPECT_EQ(appointment->Categories(), "Project, Review");
  EXPECT_FALSE(appointment->IsDirty());
  EXPECT_EQ(appointment->Parent()->Name(), "Calendar");
  EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(MeetingSentTest, TheMarkedWindowWritesTheCategoriesAtSendingBackAtClose) {
  OpenMeeting();
  std::vector<std::string> changes;
  auto calendar = appointment->Parent()->Items();
  platform::Connection c =
      calendar->events.ItemChange.Connect([&](outlook::ItemPtr item) { changes.push_back(item->Subject()); });
  ASSERT_TRUE(Send([&](const outlook::ItemPtr& item) {
    item->Categories("Project, Review, Sent");  // as a rule of the trigger Send does
    mSinkInsp::SetMeetingItemSent(item);
    item->Categories("");
  }));
  // The window closed as the meeting went: its wrapper gave the appointment
  // the categories of the request at sending, and saved it.
  EXPECT_EQ(appointment->Categories(), "Project, Review, Sent");
  EXPECT_FALSE(appointment->IsDirty());
  EXPECT_EQ(changes, std::vector<std::string>{"Review"});
  EXPECT_EQ(request->Categories(), "");
}

TEST_F(MeetingSentTest, AMeetingItemSentFromItsOwnWindowIsFoundByTheTemporaryText) {
  // A meeting item in a window of its own (a request being forwarded).
  auto wrapper = OpenMeeting("meetingrequest");
  const outlook::ItemPtr meeting = Item("meetingrequest");
  mSinkInsp::SetMeetingItemSent(meeting);
  EXPECT_TRUE(wrapper->IsSent());
  EXPECT_EQ(wrapper->ItemCategoriesOld(), "Project, Review");
  EXPECT_EQ(meeting->Categories(), "This item was sent:1");
  EXPECT_EQ(ErrorLogText(), "");
}

// An attendee forwards a received request from its window while the
// request's calendar item is open in an earlier one: the request's window is
// marked, the calendar item's is left alone.
TEST_F(MeetingSentTest, AnAttendeesCalendarItemOpenEarlierIsNotTakenForTheSendingWindow) {
  const outlook::ItemPtr meeting = Item("meetingrequest");
  const auto attendeeAppointment =
      std::dynamic_pointer_cast<outlook::MeetingItem>(meeting)->GetAssociatedAppointment(false);
  ASSERT_EQ(attendeeAppointment->MeetingStatus(), outlook::olMeetingReceived);
  mSinkInsp::AddInsp2007(session->OpenItem(attendeeAppointment));
  mSinkInsp::AddInsp2007(Open("meetingrequest"));
  auto calendarWindow = std::dynamic_pointer_cast<InspWrap2007>(mSinkInsp::InspWrapEntry("1"));
  auto requestWindow = std::dynamic_pointer_cast<InspWrap2007>(mSinkInsp::InspWrapEntry("2"));
  ASSERT_TRUE(calendarWindow && requestWindow);
  mSinkInsp::SetMeetingItemSent(meeting);
  EXPECT_FALSE(calendarWindow->IsSent());
  EXPECT_TRUE(requestWindow->IsSent());
  EXPECT_EQ(requestWindow->ItemCategoriesOld(), "Project, Review");
  EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(MeetingSentTest, EachMarkingTakesTheNextNumber) {
  OpenMeeting();
  ASSERT_TRUE(Send([&](const outlook::ItemPtr& item) {
    mSinkInsp::SetMeetingItemSent(item);
    EXPECT_EQ(item->Categories(), "This item was sent:1");
    item->Categories("Project");
    mSinkInsp::SetMeetingItemSent(item);
    EXPECT_EQ(item->Categories(), "This item was sent:2");
  }));
}

TEST_F(MeetingSentTest, Outlook2003DoesNothing) {
  auto wrapper = OpenMeeting();
  ASSERT_TRUE(Send([&](const outlook::ItemPtr& item) {
    G().glOutlookVersion = 11;
    mSinkInsp::SetMeetingItemSent(item);
    EXPECT_EQ(item->Categories(), "Project, Review");
    EXPECT_FALSE(wrapper->IsSent());
    // No number was used.
    G().glOutlookVersion = 12;
    mSinkInsp::SetMeetingItemSent(item);
    EXPECT_EQ(item->Categories(), "This item was sent:1");
  }));
}

TEST_F(MeetingSentTest, OccurrencesAndExceptionsAreLeftAloneTheMasterIsMarked) {
  auto wrapper = OpenMeeting();
  appointment->HostSet("IsRecurring", true);
  ASSERT_TRUE(Send([&](const outlook::ItemPtr& item) {
    for (std::int32_t state : {outlook::olApptOccurrence, outlook::olApptException}) {
      appointment->HostSet("RecurrenceState", state);
      mSinkInsp::SetMeetingItemSent(item);
      EXPECT_EQ(item->Categories(), "Project, Review");
      EXPECT_FALSE(wrapper->IsSent());
    }
    appointment->HostSet("RecurrenceState", outlook::olApptMaster);
    mSinkInsp::SetMeetingItemSent(item);
    EXPECT_TRUE(wrapper->IsSent());
  }));
}

TEST_F(MeetingSentTest, WithoutTheMeetingsWindowTheMissingWrapperIsLoggedOnly) {
  mSinkInsp::AddInsp2007(Open("mail"));
  ASSERT_TRUE(Send([&](const outlook::ItemPtr& item) { mSinkInsp::SetMeetingItemSent(item); }));
  EXPECT_THAT(ErrorLogText(), HasSubstr("Inspector Wrap was not found."));
  EXPECT_THAT(ErrorLogText(), HasSubstr("mSinkInsp.SetMeetingItemSent"));
  EXPECT_EQ(request->Categories(), "This item was sent:1");
  EXPECT_EQ(appointment->Categories(), "Project, Review");
}

}  // namespace
}  // namespace qy::test
