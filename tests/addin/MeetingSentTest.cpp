// The meeting-sent marking: the wrapper of the open meeting window learns
// that its item is being sent and which categories it had.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "addin/InspWrap2007.h"
#include "addin/mSinkInsp.h"
#include "tests/addin/mSinkInspFixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

class MeetingSentTest : public OutlookTest {
protected:
  void SetUp() override {
    OutlookTest::SetUp();
    StartOutlook(12);
    session->OpenExplorer(session->Folder("Inbox"));
    meeting = Item("meetingrequest");
    meeting->HostSet("Categories", std::string("Project, Review"));
  }
  // The meeting's window with its wrapper, behind another wrapped window.
  std::shared_ptr<InspWrap2007> OpenMeeting() {
    mSinkInsp::AddInsp2007(Open("mail"));
    mSinkInsp::AddInsp2007(Open("meetingrequest"));
    return std::dynamic_pointer_cast<InspWrap2007>(mSinkInsp::InspWrapEntry("2"));
  }
  std::shared_ptr<outlook::AppointmentItem> Appointment() {
    return std::static_pointer_cast<outlook::MeetingItem>(meeting)->GetAssociatedAppointment(false);
  }

  outlook::ItemPtr meeting;
};

TEST_F(MeetingSentTest, TheMeetingsWrapperIsMarkedWithTheCategoriesAtSending) {
  auto wrapper = OpenMeeting();
  ASSERT_NE(wrapper, nullptr);
  mSinkInsp::SetMeetingItemSent(meeting);
  EXPECT_TRUE(wrapper->IsSent());
  EXPECT_EQ(wrapper->ItemCategoriesOld(), "Project, Review");
  // The temporary text stays until the send handler empties the categories.
  EXPECT_EQ(meeting->Categories(), "This item was sent:1");
  auto other = std::dynamic_pointer_cast<InspWrap2007>(mSinkInsp::InspWrapEntry("1"));
  EXPECT_FALSE(other->IsSent());
  EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(MeetingSentTest, EachMarkingTakesTheNextNumber) {
  OpenMeeting();
  mSinkInsp::SetMeetingItemSent(meeting);
  EXPECT_EQ(meeting->Categories(), "This item was sent:1");
  meeting->Categories("Project");
  mSinkInsp::SetMeetingItemSent(meeting);
  EXPECT_EQ(meeting->Categories(), "This item was sent:2");
}

TEST_F(MeetingSentTest, ClosingTheMarkedWindowWritesTheCategoriesBackAndSaves) {
  OpenMeeting();
  mSinkInsp::SetMeetingItemSent(meeting);
  meeting->Categories("");  // the send handler empties them
  Item("meetingrequest")->OpenInspector()->Close(outlook::olSave);
  EXPECT_EQ(meeting->Categories(), "Project, Review");
  EXPECT_FALSE(meeting->IsDirty());
}

TEST_F(MeetingSentTest, Outlook2003DoesNothing) {
  OpenMeeting();
  G().glOutlookVersion = 11;
  mSinkInsp::SetMeetingItemSent(meeting);
  EXPECT_EQ(meeting->Categories(), "Project, Review");
  // No number was used.
  G().glOutlookVersion = 12;
  mSinkInsp::SetMeetingItemSent(meeting);
  EXPECT_EQ(meeting->Categories(), "This item was sent:1");
}

TEST_F(MeetingSentTest, OccurrencesAndExceptionsAreLeftAloneTheMasterIsMarked) {
  auto wrapper = OpenMeeting();
  auto appointment = Appointment();
  appointment->HostSet("IsRecurring", true);
  for (std::int32_t state : {outlook::olApptOccurrence, outlook::olApptException}) {
    appointment->HostSet("RecurrenceState", state);
    mSinkInsp::SetMeetingItemSent(meeting);
    EXPECT_EQ(meeting->Categories(), "Project, Review");
    EXPECT_FALSE(wrapper->IsSent());
  }
  appointment->HostSet("RecurrenceState", outlook::olApptMaster);
  mSinkInsp::SetMeetingItemSent(meeting);
  EXPECT_TRUE(wrapper->IsSent());
}

TEST_F(MeetingSentTest, WithoutTheMeetingsWindowTheMissingWrapperIsLoggedOnly) {
  mSinkInsp::AddInsp2007(Open("mail"));
  mSinkInsp::SetMeetingItemSent(meeting);
  EXPECT_THAT(ErrorLogText(), HasSubstr("Inspector Wrap was not found."));
  EXPECT_THAT(ErrorLogText(), HasSubstr("mSinkInsp.SetMeetingItemSent"));
  EXPECT_EQ(meeting->Categories(), "This item was sent:1");
}

}  // namespace
}  // namespace qy::test
