// Selections of Outlook 2010 and later with conversation headers, the
// occurrences of recurring series and Outlook 2013's inline responses.
#include <memory>

#include "platform/outlook/Conversation.h"
#include "platform/outlook/Internal.h"
#include "tests/platform/outlook/OutlookFixture.h"

namespace qy::outlook::testing {
namespace {

// One conversation header: reserved byte, five bytes of time, sixteen of id.
constexpr const char* kBudget = "01CD0A1B2C3D1111222233334444AAAABBBBCCCCDDDD";

const std::string kMailbox = std::string(R"(<Mailbox>
  <Store Name="Mailbox - Anna Lee" Default="True">
    <Folder Name="Inbox" Default="Inbox">
      <Item Id="late" Subject="RE: Budget" CreationTime="2012-03-06 10:00" ConversationIndex=")") +
                             kBudget + R"(0000000001"/>
      <Item Id="early" Subject="Budget" CreationTime="2012-03-05 09:00" ConversationIndex=")" +
                             kBudget + R"("/>
      <Item Id="other" Subject="Travel"/>
    </Folder>
    <Folder Name="Sent Items" Default="SentMail">
      <Item Id="sent" Subject="RE: Budget" ConversationIndex=")" +
                             kBudget + R"(0000000002"/>
    </Folder>
    <Folder Name="Calendar" Default="Calendar">
      <Item Id="standup" Subject="Standup" IsRecurring="True" RecurrenceState="1" Start="2012-03-05 09:00"
            End="2012-03-05 09:15">
        <Occurrence Id="monday" Start="2012-03-12 09:00"/>
        <Occurrence Id="tuesday" Start="2012-03-13 09:00"/>
      </Item>
    </Folder>
    <Folder Name="Drafts" Default="Drafts"/>
  </Store>
  <Explorer Folder="Inbox" Selection="other" Conversations="late" MinVersion="14"/>
  <Explorer Folder="Inbox" Selection="other" MaxVersion="12"/>
</Mailbox>)";

std::string ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const platform::ComError& e) {
    return std::to_string(e.number()) + ": " + e.what();
  }
  return "";
}

class ConversationTest : public OutlookTest {
protected:
  ExplorerPtr Main() { return app->ActiveExplorer(); }
};

TEST_F(ConversationTest, HeadersAreAskedForFromOutlook2010On) {
  for (std::int32_t version : kVersions) {
    SCOPED_TRACE(version);
    LoadText(kMailbox, version);
    auto selection = Main()->Selection();
    ASSERT_EQ(selection->Count(), 1);
    EXPECT_EQ(selection->Item(1)->Subject(), "Travel");
    if (version < 14) {
      EXPECT_EQ(ErrorOf([&] { selection->GetSelection(olConversationHeaders); }),
                "438: Object doesn't support this property or method");
      EXPECT_EQ(ErrorOf([&] { selection->Location(); }), "438: Object doesn't support this property or method");
      continue;
    }
    EXPECT_EQ(selection->Location(), olViewList);
    EXPECT_EQ(ErrorOf([&] { selection->GetSelection(0); }),
              "-2147024809: Could not complete the operation. One or more parameter values are not valid.");
    auto headers = selection->GetSelection(olConversationHeaders);
    ASSERT_EQ(headers->Count(), 1);
    auto header = headers->Header(1);
    EXPECT_EQ(header->Class(), olConversationHeader);
    EXPECT_EQ(header->ConversationTopic(), "Budget");
    EXPECT_EQ(header->ConversationID(), "1111222233334444AAAABBBBCCCCDDDD");
    // Only the conversation's items of the header's folder, oldest first.
    auto items = header->GetItems();
    EXPECT_EQ(items->Class(), olSimpleItems);
    ASSERT_EQ(items->Count(), 2);
    EXPECT_EQ(items->Item(1), Fixture("early"));
    EXPECT_EQ(items->Item(2), Fixture("late"));
    EXPECT_EQ(ErrorOf([&] { items->Item(3); }), "-2147352565: Array index out of bounds.");
    // Item and Header are one member typed by what the selection holds.
    EXPECT_EQ(ErrorOf([&] { headers->Item(1); }), "13: Type mismatch");
    EXPECT_EQ(ErrorOf([&] { selection->Header(1); }), "13: Type mismatch");
    EXPECT_EQ(Fixture("sent")->ConversationID(), header->ConversationID());
  }
}

TEST_F(ConversationTest, SelectingHeadersAndFailuresOnDemand) {
  LoadText(kMailbox, 14);
  auto explorer = Main();
  std::int32_t changes = 0;
  auto c = explorer->events.SelectionChange.Connect([&] { ++changes; });
  // Two items of one conversation give one header; a collapsed header alone
  // selects no item.
  session->Select(explorer, {}, {Fixture("early"), Fixture("late")});
  EXPECT_EQ(changes, 1);
  auto selection = explorer->Selection();
  EXPECT_EQ(selection->Count(), 0);
  EXPECT_EQ(selection->GetSelection(olConversationHeaders)->Count(), 1);
  session->Select(explorer, {}, {Fixture("late")});
  EXPECT_EQ(changes, 1);  // the same header
  session->Select(explorer, {Fixture("other")});
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(explorer->Selection()->GetSelection(olConversationHeaders)->Count(), 0);

  session->Select(explorer, {}, {Fixture("early")});
  selection = explorer->Selection();
  selection->faults.Fail("GetSelection", kHrFail, "Unspecified error");
  EXPECT_EQ(ErrorOf([&] { selection->GetSelection(olConversationHeaders); }), "-2147467259: Unspecified error");
  auto header = explorer->Selection()->GetSelection(olConversationHeaders)->Header(1);
  header->faults.Fail("GetItems", kHrFail, "Unspecified error");
  EXPECT_EQ(ErrorOf([&] { header->GetItems(); }), "-2147467259: Unspecified error");
  header->faults.Heal("GetItems");
  // An item deleted for good (the store has no Deleted Items) leaves the
  // conversation; a list taken before keeps the object, whose members fail.
  auto items = explorer->Selection()->GetSelection(olConversationHeaders)->Header(1)->GetItems();
  Fixture("early")->Delete();
  EXPECT_EQ(ErrorOf([&] { items->Item(1)->Class(); }), "-2147221238: The item has been moved or deleted.");
  EXPECT_EQ(explorer->Selection()->GetSelection(olConversationHeaders)->Header(1)->GetItems()->Count(), 1);
}

// A Selection is what was selected when it was taken: neither a later
// selection, nor an item leaving the folder, nor a folder switch, nor the
// window closing changes it; one taken afterwards sees the new selection.
TEST_F(ConversationTest, ASelectionKeepsWhatWasSelectedWhenItWasTaken) {
  LoadText(kMailbox, 15);
  auto explorer = Main();
  session->Select(explorer, {Fixture("other"), Fixture("early")}, {Fixture("late")});
  auto first = explorer->Selection();
  auto firstHeaders = first->GetSelection(olConversationHeaders);

  session->Select(explorer, {Fixture("late")});
  auto second = explorer->Selection();
  ASSERT_EQ(second->Count(), 1);
  EXPECT_EQ(second->Item(1), Fixture("late"));
  EXPECT_EQ(second->GetSelection(olConversationHeaders)->Count(), 0);
  ASSERT_EQ(first->Count(), 2);
  EXPECT_EQ(first->Item(1), Fixture("other"));
  EXPECT_EQ(first->Item(2), Fixture("early"));
  ASSERT_EQ(firstHeaders->Count(), 1);
  EXPECT_EQ(firstHeaders->Header(1)->ConversationTopic(), "Budget");
  EXPECT_EQ(first->GetSelection(olConversationHeaders)->Count(), 1);  // also asked for later

  // The selected item goes: the window's selection loses it, a Selection
  // taken before keeps the object, whose members fail.
  session->Select(explorer, {Fixture("other"), Fixture("late")}, {Fixture("early")});
  auto beforeDelete = explorer->Selection();
  auto late = Fixture("late");
  late->Delete();
  auto afterDelete = explorer->Selection();
  ASSERT_EQ(afterDelete->Count(), 1);
  EXPECT_EQ(afterDelete->Item(1), Fixture("other"));
  EXPECT_EQ(afterDelete->GetSelection(olConversationHeaders)->Count(), 1);  // the headers stay
  ASSERT_EQ(beforeDelete->Count(), 2);
  EXPECT_EQ(beforeDelete->Item(2), late);
  EXPECT_EQ(ErrorOf([&] { beforeDelete->Item(2)->Class(); }), "-2147221238: The item has been moved or deleted.");
  EXPECT_EQ(second->Count(), 1);
  EXPECT_EQ(second->Item(1), late);

  // A folder switch selects the new folder's default; back in the Inbox the
  // kept selection comes again.
  ASSERT_TRUE(session->SwitchFolder(explorer, Folder("\\\\Mailbox - Anna Lee\\Sent Items")));
  auto sent = explorer->Selection();
  ASSERT_EQ(sent->Count(), 1);
  EXPECT_EQ(sent->Item(1), Fixture("sent"));
  EXPECT_EQ(afterDelete->Item(1), Fixture("other"));
  ASSERT_TRUE(session->SwitchFolder(explorer, Folder("Inbox")));
  ASSERT_EQ(explorer->Selection()->Count(), 1);
  EXPECT_EQ(explorer->Selection()->Item(1), Fixture("other"));
  EXPECT_EQ(sent->Item(1), Fixture("sent"));

  // Selections let go of before the next change.
  session->Select(explorer, {Fixture("early")});
  EXPECT_EQ(explorer->Selection()->Item(1), Fixture("early"));
  session->Select(explorer, {Fixture("other"), Fixture("early")});
  EXPECT_EQ(explorer->Selection()->Count(), 2);
  EXPECT_EQ(explorer->Selection()->Item(2), Fixture("early"));
  session->Select(explorer, {Fixture("other")});

  auto last = explorer->Selection();
  explorer->Close();
  ASSERT_EQ(last->Count(), 1);
  EXPECT_EQ(last->Item(1), Fixture("other"));
  EXPECT_TRUE(explorer->SelectedItems().empty());

  // Its parent is the window while the window object lives, and nothing once
  // it has gone; a headers selection taken from it has the same parent.
  EXPECT_EQ(last->Parent(), explorer);
  EXPECT_EQ(last->GetSelection(olConversationHeaders)->Parent(), explorer);
  const std::weak_ptr<Explorer> window = explorer;
  explorer.reset();
  ASSERT_TRUE(window.expired());
  EXPECT_EQ(last->Parent(), nullptr);
  auto headersAfter = last->GetSelection(olConversationHeaders);
  EXPECT_EQ(headersAfter->Parent(), nullptr);
  EXPECT_EQ(headersAfter->Count(), 0);
  EXPECT_EQ(last->Item(1), Fixture("other"));
}

TEST_F(ConversationTest, OccurrencesHaveTheirSeriesMasterAsParent) {
  LoadText(kMailbox, 12);
  auto master = std::static_pointer_cast<AppointmentItem>(Fixture("standup"));
  auto monday = std::static_pointer_cast<AppointmentItem>(Fixture("monday"));
  EXPECT_TRUE(monday->IsRecurring());
  EXPECT_EQ(monday->RecurrenceState(), olApptOccurrence);
  EXPECT_EQ(monday->EntryID(), master->EntryID());
  EXPECT_EQ(monday->Start(), detail::MakeDate(2012, 3, 12, 9));
  EXPECT_EQ(monday->End(), detail::MakeDate(2012, 3, 12, 9, 15));
  EXPECT_EQ(monday->Parent().Item(), master);
  EXPECT_FALSE(monday->Parent().Folder());
  EXPECT_EQ(master->Parent().Folder(), Folder("Calendar"));
  // Held as a folder, the master is a type mismatch.
  EXPECT_EQ(ErrorOf([&] { FolderPtr folder = monday->Parent(); }), "13: Type mismatch");
  // Both occurrences can be selected in the calendar.
  auto explorer = session->OpenExplorer(Folder("Calendar"));
  session->Select(explorer, {monday, Fixture("tuesday")});
  EXPECT_EQ(explorer->Selection()->Count(), 2);
  // Only a series has occurrences.
  EXPECT_THROW(LoadText(R"(<Mailbox><Store Name="S"><Folder Name="Calendar" Default="Calendar">
      <Item Subject="Once"><Occurrence Id="x" Start="2012-03-12"/></Item></Folder></Store></Mailbox>)",
                        12),
               MailboxError);
}

TEST_F(ConversationTest, InlineResponsesOfOutlook2013) {
  LoadText(kMailbox, 14);
  EXPECT_EQ(ErrorOf([&] { Main()->ActiveInlineResponse(); }), "438: Object doesn't support this property or method");
  EXPECT_FALSE(session->ReplyInline(Main()));

  LoadText(kMailbox, 15);
  auto explorer = Main();
  EXPECT_FALSE(explorer->ActiveInlineResponse());
  ItemPtr announced;
  auto c = explorer->events.InlineResponse.Connect([&](ItemPtr item) { announced = item; });
  session->Select(explorer, {Fixture("late")});
  auto reply = session->ReplyInline(explorer);
  ASSERT_TRUE(reply);
  EXPECT_EQ(announced, reply);
  EXPECT_EQ(explorer->ActiveInlineResponse(), reply);
  EXPECT_EQ(reply->Subject(), "RE: Budget");
  EXPECT_EQ(reply->EntryID(), "");
  EXPECT_EQ(reply->ConversationID(), Fixture("late")->ConversationID());
  reply->Save();
  EXPECT_NE(reply->EntryID(), "");
  EXPECT_EQ(reply->Parent()->Name(), "Drafts");
  explorer->faults.Fail("ActiveInlineResponse", kHrFail, "Unspecified error");
  EXPECT_EQ(ErrorOf([&] { explorer->ActiveInlineResponse(); }), "-2147467259: Unspecified error");
  explorer->faults.Heal("ActiveInlineResponse");
  explorer->HostInlineResponse(nullptr);
  EXPECT_FALSE(explorer->ActiveInlineResponse());
}

}  // namespace
}  // namespace qy::outlook::testing
