// The pending new-item registry: each arrival waits 100 ms on its own timer,
// does its work once and removes itself by its key and identity.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "addin/mEvents.h"
#include "categories/qyAddItem.h"
#include "core/CallsUp.h"
#include "tests/addin/mSinkInspFixture.h"

namespace qy::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Drives the registry in an emulated Outlook: Arrive delivers an item, the test hands it to
// mEvents::AddItemEvent itself, and Advance moves the clock on to the item's timer. The outcome is
// read from the pending keys, the logs and the item's categories. Remember seeds the conversation
// document, so it has to run before the timer of the arrival that is to find the entry. SetUp
// installs the removal hook before the first arrival.
class NewItemTest : public OutlookTest {
protected:
  void SetUp() override {
    OutlookTest::SetUp();
    StartOutlook(12);
    // No category rules take part here.
    G().gbDisableCatActions = true;
    // An arrival leaves the registry through the hook the connected add-in
    // registers.
    hooks::InstallFromAddIn();
  }
  outlook::ItemPtr Arrive(const std::string& folder, const std::string& subject, const std::string& categories,
                          std::int32_t objectClass = outlook::olMail) {
    return session->Deliver(session->Folder(folder),
                            {{"Subject", outlook::PropValue(subject)}, {"Categories", outlook::PropValue(categories)}},
                            objectClass);
  }
  void Remember(const std::string& topic, const std::string& categories) {
    auto entry = G().goConversationsDoc->document_element().append_child("Conversation");
    entry.append_attribute("ConversationTopic").set_value(topic.c_str());
    entry.append_attribute("Categories").set_value(categories.c_str());
    entry.append_attribute("Day").set_value("40975");
  }
  // Counts over the whole debug log of the test, so the figure is cumulative and a second run by
  // one arrival would show as an extra count.
  std::size_t Works() { return Count(DebugLogText(), "Source: qyAddItem.AutoDerazozadeItem\r\n"); }
};

TEST_F(NewItemTest, ABurstGetsConsecutiveKeysAndEachWaits100msThenLeaves) {
  mEvents::AddItemEvent(Arrive("Inbox", "One", ""), 64);
  Advance(30);
  mEvents::AddItemEvent(Arrive("Inbox", "Two", ""), 64);
  mEvents::AddItemEvent(Arrive("Calendar", "Three", "", outlook::olAppointment), 128);
  EXPECT_THAT(mEvents::PendingAddItemKeys(), ElementsAre("1", "2", "3"));
  EXPECT_EQ(Count(DebugLogText(), "Source: mEvents.AddItemEvent\r\n"), 3u);
  // 30 + 69 = 99 ms since the first arrival, so all three still wait. One more millisecond
  // releases key 1 alone, and 30 more release keys 2 and 3, which came at 30 ms.
  Advance(69);
  EXPECT_THAT(mEvents::PendingAddItemKeys(), ElementsAre("1", "2", "3"));
  Advance(1);
  EXPECT_THAT(mEvents::PendingAddItemKeys(), ElementsAre("2", "3"));
  Advance(30);
  EXPECT_THAT(mEvents::PendingAddItemKeys(), IsEmpty());
  EXPECT_EQ(Works(), 3u);
  // Each worked once.
  Advance(1000);
  EXPECT_EQ(Works(), 3u);
  EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(NewItemTest, AResetDropsThePendingArrivalsAndStartsAgainAt1) {
  mEvents::AddItemEvent(Arrive("Inbox", "One", ""), 64);
  mEvents::AddItemEvent(Arrive("Inbox", "Two", ""), 64);
  mEvents::ResetAddItemEvents();
  EXPECT_THAT(mEvents::PendingAddItemKeys(), IsEmpty());
  // 200 ms is past the due time of both dropped arrivals, so a timer that outlived the reset would
  // show up in Works.
  Advance(200);
  EXPECT_EQ(Works(), 0u);
  mEvents::AddItemEvent(Arrive("Inbox", "Three", ""), 64);
  EXPECT_THAT(mEvents::PendingAddItemKeys(), ElementsAre("1"));
}

TEST_F(NewItemTest, AnInvalidItemLeavesNoPendingArrival) {
  mEvents::AddItemEvent(nullptr, 64);
  EXPECT_THAT(mEvents::PendingAddItemKeys(), IsEmpty());
  mEvents::AddItemEvent(Arrive("Inbox", "Next", ""), 64);
  // The null item used up key 1 although it left nothing pending, so the next arrival gets 2. Only
  // a reset takes the numbering back.
  EXPECT_THAT(mEvents::PendingAddItemKeys(), ElementsAre("2"));
  EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(NewItemTest, ARemovalByAnotherObjectOrAGoneKeyIsLoggedAndRemovesNothing) {
  mEvents::AddItemEvent(Arrive("Inbox", "One", ""), 64);
  auto stranger = std::make_shared<qyAddItem>();
  // The key is pending but belongs to another object. The identity check keeps an old object from
  // removing an arrival that was given the same key after a reset.
  mEvents::KillAddItemEvent("1", stranger);
  EXPECT_THAT(ErrorLogText(), HasSubstr("Unexpected Error in KillAddItemEvent"));
  EXPECT_THAT(ErrorLogText(), HasSubstr("mEvents.KillAddItemEvent"));
  EXPECT_THAT(mEvents::PendingAddItemKeys(), ElementsAre("1"));
  Advance(100);
  EXPECT_THAT(mEvents::PendingAddItemKeys(), IsEmpty());
  // The first refusal already put its text in the log, so the second one, for a key that is gone,
  // is recognised by the log growing.
  const std::string before = ErrorLogText();
  mEvents::KillAddItemEvent("1", stranger);
  EXPECT_GT(ErrorLogText().size(), before.size());
}

TEST_F(NewItemTest, ANewMailTakesTheCategoriesRememberedForItsConversation) {
  Remember("Budget", "Finance");
  auto item = Arrive("Inbox", "RE: Budget", "Red");
  mEvents::AddItemEvent(item, 64);
  // Nothing is merged at the event itself. The remembered categories are added when the timer
  // fires, behind the item's own, and the topic "Budget" is found for the subject "RE: Budget".
  EXPECT_EQ(item->Categories(), "Red");
  Advance(100);
  EXPECT_EQ(item->Categories(), "Red, Finance");
  EXPECT_FALSE(item->IsDirty());
}

TEST_F(NewItemTest, ReceivedCategoriesAreClearedFirstWhenTheOptionSaysSoPostsExcepted) {
  Option("RemoveCategoriesReceiving", true);
  Remember("Budget", "Finance");
  auto mail = Arrive("Inbox", "Budget", "Sender's");
  auto post = Arrive("Inbox", "Notice", "Posted", outlook::olPost);
  mEvents::AddItemEvent(mail, 64);
  mEvents::AddItemEvent(post, 64);
  Advance(100);
  EXPECT_EQ(mail->Categories(), "Finance");
  // The post has no remembered conversation, so "Posted" staying as it was shows only that posts
  // are spared the clearing.
  EXPECT_EQ(post->Categories(), "Posted");
}

TEST_F(NewItemTest, SentItemsGetNoConversationCategoriesWhileSendingKeepsThem) {
  Option("RemoveCategoriesSending", false);
  Remember("Budget", "Finance");
  auto sent = Arrive("SentMail", "Budget", "");
  mEvents::AddItemEvent(sent, 512);
  Advance(100);
  // The item starts without categories and its subject equals the remembered topic, so an empty
  // result means that "Finance" was not added.
  EXPECT_EQ(sent->Categories(), "");
}

TEST_F(NewItemTest, AnArrivalRemembersTheConversationOfItsOwnCategories) {
  auto item = Arrive("Inbox", "Travel", "Trips");
  mEvents::AddItemEvent(item, 64);
  Advance(100);
  // child() returns the first Conversation element, so this relies on the document holding no
  // earlier entry. If none was written, pugixml gives an empty node and the comparisons fail
  // without a crash.
  auto entry = G().goConversationsDoc->document_element().child("Conversation");
  EXPECT_STREQ(entry.attribute("ConversationTopic").value(), "Travel");
  EXPECT_STREQ(entry.attribute("Categories").value(), "Trips");
}

}  // namespace
}  // namespace qy::test
