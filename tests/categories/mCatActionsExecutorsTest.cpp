// The executors of the category actions that work on the item itself: the
// move to another folder and the follow-up flag with the week dates of tasks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "categories/mCatActions.h"
#include "core/OleDate.h"
#include "core/mShared.h"
#include "tests/categories/OutlookSessionFixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

class ExecutorsTest : public OutlookSessionTest {
protected:
  // Outlook's calendar options for the running version.
  void Calendar(const char* name, std::int32_t value) {
    mShared::WriteRegistry(
        4, platform::HKEY_CURRENT_USER,
        "Software\\Microsoft\\Office\\" + std::to_string(G().glOutlookVersion) + ".0\\Outlook\\Options\\Calendar", name,
        value, false);
  }
  void Today(int year, int month, int day) { clock->Set({year, month, day, 9, 0, 0, 0}); }
  static double Day(int year, int month, int day) { return OleDate::FromDate(year, month, day).value; }
  // A folder below the Inbox of the small mailboxes here.
  static std::string Sub(const std::string& name) { return "\\\\Mailbox\\Inbox\\" + name; }
  std::string FolderID(const std::string& folder) {
    const outlook::FolderPtr f = session->Folder(folder);
    return f->EntryID() + "," + f->StoreID();
  }
  outlook::ItemPtr ItemIn(const std::string& folder, const std::string& subject) {
    const outlook::ItemsPtr items = session->Folder(folder)->Items();
    for (std::int32_t i = 1; i <= items->Count(); ++i)
      if (items->Item(i)->Subject() == subject) return items->Item(i);
    return nullptr;
  }
};

// --- Move -------------------------------------------------------------------------------

TEST_F(ExecutorsTest, AMoveGoesOnlyToAnotherFolderOfTheSameItemType) {
  StartOutlook(14, R"(<Mailbox><Store Name="Mailbox" Default="True">
      <Folder Name="Inbox" Default="Inbox"><Item Id="a" Subject="A"/><Item Id="b" Subject="B"/>
        <Folder Name="Projects"/></Folder>
      <Folder Name="Calendar" Default="Calendar"/>
      <Folder Name="Deleted Items" Default="DeletedItems"/></Store></Mailbox>)");
  // Without a comma, into a calendar, into its own folder: nothing.
  mCatActions::MoveToFolder(Item("a"), session->Folder(Sub("Projects"))->EntryID(), false);
  mCatActions::MoveToFolder(Item("a"), FolderID("Calendar"), false);
  mCatActions::MoveToFolder(Item("a"), FolderID("Inbox"), false);
  EXPECT_NE(ItemIn("Inbox", "A"), nullptr);

  mCatActions::MoveToFolder(Item("a"), FolderID(Sub("Projects")), false);
  EXPECT_EQ(ItemIn("Inbox", "A"), nullptr);
  EXPECT_NE(ItemIn(Sub("Projects"), "A"), nullptr);
  EXPECT_EQ(ItemIn("DeletedItems", "A"), nullptr);
  EXPECT_NE(ItemIn("Inbox", "B"), nullptr);
  EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(ExecutorsTest, AnItemWindowsSecondRequestInARowIsDroppedAndAThirdMovesAgain) {
  StartOutlook(14, R"(<Mailbox><Store Name="Mailbox" Default="True">
      <Folder Name="Inbox" Default="Inbox"><Item Id="a" Subject="A"/><Folder Name="One"/></Folder>
      <Folder Name="Deleted Items" Default="DeletedItems"/></Store></Mailbox>)");
  const std::string one = FolderID(Sub("One"));
  const auto backToTheInbox = [&] { ItemIn(Sub("One"), "A")->Move(session->Folder("Inbox")); };
  mCatActions::MoveToFolder(Item("a"), one, true);
  ASSERT_NE(ItemIn(Sub("One"), "A"), nullptr);
  backToTheInbox();
  // The same item and folder again right away: dropped.
  mCatActions::MoveToFolder(ItemIn("Inbox", "A"), one, true);
  EXPECT_NE(ItemIn("Inbox", "A"), nullptr);
  // A third time it moves again.
  mCatActions::MoveToFolder(ItemIn("Inbox", "A"), one, true);
  ASSERT_NE(ItemIn(Sub("One"), "A"), nullptr);
  backToTheInbox();
  // Without the test every request is tried.
  mCatActions::MoveToFolder(ItemIn("Inbox", "A"), one, false);
  ASSERT_NE(ItemIn(Sub("One"), "A"), nullptr);
  backToTheInbox();
  mCatActions::MoveToFolder(ItemIn("Inbox", "A"), one, false);
  EXPECT_NE(ItemIn(Sub("One"), "A"), nullptr);
  EXPECT_EQ(ItemIn("DeletedItems", "A"), nullptr);
  EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(ExecutorsTest, AFolderThatCannotBeOpenedMovesNothingAndShowsNothing) {
  StartOutlook(14);
  mCatActions::MoveToFolder(Item("mail"), "0000DEAD,0000BEEF", false);
  mCatActions::MoveToFolder(nullptr, FolderID("Calendar"), false);
  EXPECT_NE(ItemIn("Inbox", "Budget"), nullptr);
  EXPECT_EQ(ErrorLogText(), "");
}

// --- Follow-up flags -------------------------------------------------------------------

TEST_F(ExecutorsTest, Outlook2003MarksCompletesOrClearsTheFlagOfMailOnly) {
  StartOutlook(11);
  struct Case {
    std::int32_t status;
    std::int32_t flag;  // the item's FlagStatus afterwards
    bool changed;
  } cases[] = {{1, outlook::olFlagMarked, true},
               {5, outlook::olFlagComplete, true},
               {6, outlook::olNoFlag, true},
               {7, outlook::olNoFlag, false}};
  for (const Case& c : cases) {
    std::int32_t days = 3, kind = 0;
    EXPECT_EQ(mCatActions::SetFlagStatus(Item("mail2"), c.status, days, "Call", "Test", kind), c.changed) << c.status;
    EXPECT_EQ(Item("mail2")->FlagStatus(), c.flag) << c.status;
    EXPECT_EQ(kind, 7);
  }
  std::int32_t days = -1, kind = 0;
  EXPECT_FALSE(mCatActions::SetFlagStatus(Item("post"), 1, days, "", "Test", kind));
  EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(ExecutorsTest, AMessageNotSentYetKeepsItsFlag) {
  StartOutlook(14, R"(<Mailbox><Store Name="Mailbox" Default="True">
      <Folder Name="Inbox" Default="Inbox"/>
      <Folder Name="Drafts" Default="Drafts"><Item Id="draft" Subject="Offer"/></Folder></Store></Mailbox>)");
  std::int32_t days = 2, kind = 0;
  EXPECT_FALSE(mCatActions::SetFlagStatus(Item("draft"), 1, days, "Reply", "Test", kind));
  EXPECT_EQ(Item("draft")->TaskDueDate(), outlook::kNoneDate);
  EXPECT_EQ(Item("draft")->FlagRequest(), "");
}

TEST_F(ExecutorsTest, Outlook2010FlagsMailWithDaysAndText) {
  StartOutlook(14);
  std::int32_t days = 3, kind = 0;
  EXPECT_TRUE(mCatActions::SetFlagStatus(Item("mail2"), 7, days, "Call back", "Test", kind));
  const outlook::ItemPtr mail = Item("mail2");
  EXPECT_EQ(mail->TaskStartDate(), Day(2012, 3, 10));
  EXPECT_EQ(mail->TaskDueDate(), Day(2012, 3, 10));
  EXPECT_EQ(mail->TaskCompletedDate(), outlook::kNoneDate);
  EXPECT_EQ(mail->FlagRequest(), "Call back");

  // "Mark Complete" and "Clear Flag" without days or text.
  days = -1;
  EXPECT_TRUE(mCatActions::SetFlagStatus(mail, 5, days, "", "Test", kind));
  EXPECT_TRUE(mail->IsMarkedAsTask());
  days = -1;
  EXPECT_TRUE(mCatActions::SetFlagStatus(mail, 6, days, "", "Test", kind));
  EXPECT_FALSE(mail->IsMarkedAsTask());
  // Nothing asked: nothing changed.
  EXPECT_FALSE(mCatActions::SetFlagStatus(mail, 7, days, "", "Test", kind));

  // A contact's flag text goes through the message-flag property, in the
  // system's code page.
  std::int32_t contactKind = 0;
  days = -1;
  EXPECT_TRUE(mCatActions::SetFlagStatus(Item("contact"), 7, days, "Ruf an \xE2\x98\x8E", "Test", contactKind));
  EXPECT_EQ(contactKind, 3);
  EXPECT_EQ(Item("contact")->PropertyAccessor()->GetProperty("urn:schemas:httpmail:messageflag"),
            outlook::PropValue(std::string("Ruf an ?")));
  // Appointments, notes and documents are left alone.
  for (const char* id : {"appointment", "note", "document"}) {
    std::int32_t k = 0;
    days = 2;
    EXPECT_FALSE(mCatActions::SetFlagStatus(Item(id), 1, days, "x", "Test", k)) << id;
  }
  EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(ExecutorsTest, TaskDatesFollowTheRuleAndOutlooksWeek) {
  StartOutlook(14);
  Calendar("FirstDOW", 0);  // Sunday
  const auto task = std::dynamic_pointer_cast<outlook::TaskItem>(Item("task"));
  ASSERT_NE(task, nullptr);
  struct Case {
    int today;  // a day of March 2012: 5 Monday ... 10 Saturday
    std::int32_t status;
    double start, due;
  } cases[] = {
      {7, 2, Day(2012, 3, 9), Day(2012, 3, 9)},     // This Week on Wednesday: both Friday
      {5, 2, Day(2012, 3, 7), Day(2012, 3, 9)},     // on Monday: Wednesday to Friday
      {9, 2, Day(2012, 3, 9), Day(2012, 3, 9)},     // on Friday: Friday
      {10, 2, Day(2012, 3, 10), Day(2012, 3, 10)},  // on Saturday: today, no work day
      {7, 3, Day(2012, 3, 12), Day(2012, 3, 16)},   // Next Week: Monday to Friday
      {7, 0, Day(2012, 3, 7), Day(2012, 3, 7)},     // Today
      {7, 1, Day(2012, 3, 8), Day(2012, 3, 8)},     // Tomorrow
  };
  for (const Case& c : cases) {
    Today(2012, 3, c.today);
    std::int32_t days = -1, kind = 0;
    EXPECT_TRUE(mCatActions::SetFlagStatus(task, c.status, days, "", "Test", kind));
    EXPECT_EQ(task->StartDate(), c.start) << c.today << " " << c.status;
    EXPECT_EQ(task->DueDate(), c.due) << c.today << " " << c.status;
    EXPECT_EQ(task->DateCompleted(), outlook::kNoneDate);
  }
  // Follow Up Days override the week's dates; "No Date" clears them.
  Today(2012, 3, 7);
  std::int32_t days = 4, kind = 0;
  EXPECT_TRUE(mCatActions::SetFlagStatus(task, 3, days, "", "Test", kind));
  EXPECT_EQ(task->StartDate(), Day(2012, 3, 11));
  days = -1;
  EXPECT_TRUE(mCatActions::SetFlagStatus(task, 4, days, "", "Test", kind));
  EXPECT_EQ(task->DueDate(), outlook::kNoneDate);
  EXPECT_TRUE(mCatActions::SetFlagStatus(task, 5, days, "", "Test", kind));
  EXPECT_TRUE(task->Complete());
  EXPECT_FALSE(mCatActions::SetFlagStatus(task, 6, days, "", "Test", kind));
  EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(ExecutorsTest, TheCalendarSettingsHaveDefaultsAndAreHeldOnceRead) {
  StartOutlook(14);
  // Neither set: the week starts on Monday, work days Monday to Friday, and
  // both are read again next time.
  EXPECT_EQ(mCatActions::olFirstDayOfWeek(), 2);
  EXPECT_FALSE(mCatActions::olWorkDay(Day(2012, 3, 10)));
  EXPECT_TRUE(mCatActions::olWorkDay(Day(2012, 3, 9)));
  Calendar("FirstDOW", 6);
  Calendar("WorkDay", 0);
  EXPECT_EQ(mCatActions::olFirstDayOfWeek(), 7);
  EXPECT_TRUE(mCatActions::olWorkDay(Day(2012, 3, 10)));
  // Once read, a change is not seen while the add-in runs.
  Calendar("FirstDOW", 1);
  Calendar("WorkDay", 2 + 4);  // Saturday and Friday
  EXPECT_EQ(mCatActions::olFirstDayOfWeek(), 7);
  EXPECT_TRUE(mCatActions::olWorkDay(Day(2012, 3, 7)));
}

// Outlook's first day of the week as its profile holds it, and what "This
// Week" gives on a Wednesday and on a Sunday (work days Monday to Friday).
struct FirstDayCase {
  std::int32_t firstDOW;
  std::int32_t firstDay;  // 1 Sunday ... 7 Saturday
  int dueOnWednesday;     // a day of March 2012, today the 7th
  int dueOnSunday;        // today the 11th
};

class FirstDayOfWeekTest : public ExecutorsTest, public ::testing::WithParamInterface<FirstDayCase> {};

TEST_P(FirstDayOfWeekTest, AValueOutlookNeverWritesCountsAsOutlooksDefaultSunday) {
  const FirstDayCase& c = GetParam();
  StartOutlook(14);
  Calendar("FirstDOW", c.firstDOW);
  EXPECT_EQ(mCatActions::olFirstDayOfWeek(), c.firstDay);
  const auto task = std::dynamic_pointer_cast<outlook::TaskItem>(Item("task"));
  ASSERT_NE(task, nullptr);
  for (const auto& [today, due] : {std::pair{7, c.dueOnWednesday}, std::pair{11, c.dueOnSunday}}) {
    Today(2012, 3, today);
    std::int32_t days = -1, kind = 0;
    EXPECT_TRUE(mCatActions::SetFlagStatus(task, 2, days, "", "Test", kind));
    EXPECT_EQ(task->DueDate(), Day(2012, 3, due)) << "today the " << today;
  }
  EXPECT_EQ(ErrorLogText(), "");
}

INSTANTIATE_TEST_SUITE_P(ExecutorsTest, FirstDayOfWeekTest,
                         ::testing::Values(FirstDayCase{0, 1, 9, 16},  // Sunday
                                           FirstDayCase{1, 2, 9, 11},  // Monday: Sunday is the week's last day
                                           FirstDayCase{6, 7, 9, 16},  // Saturday
                                           FirstDayCase{7, 1, 9, 16}, FirstDayCase{100, 1, 9, 16},
                                           FirstDayCase{2147483647, 1, 9, 16}, FirstDayCase{-2, 1, 9, 16},
                                           FirstDayCase{-2147483647 - 1, 1, 9, 16}));

TEST_F(ExecutorsTest, AFailingFlagIsRecordedSilentlyAndAnswersWhatWasReached) {
  StartOutlook(14);
  const outlook::ItemPtr mail = Item("mail2");
  mail->faults.Fail("FlagRequest=", static_cast<std::int32_t>(0x80004005), "Access denied");
  std::int32_t days = -1, kind = 0;
  EXPECT_TRUE(mCatActions::SetFlagStatus(mail, 1, days, "Reply", "mActions.TagItem", kind));
  EXPECT_TRUE(mail->IsMarkedAsTask());
  EXPECT_THAT(ErrorLogText(), HasSubstr("mCatActions.SetFlagStatus"));
}

}  // namespace
}  // namespace qy::test
