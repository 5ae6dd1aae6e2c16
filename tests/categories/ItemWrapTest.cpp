// The item wrapper and the item helpers under it: kinds by class, what a
// wrapper reads (series masters for occurrences, the store of the folder
// above, the cleaned topic), the error tally instead of raised failures,
// writing categories and saving.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "categories/ItemWrap.h"
#include "categories/mToolsItems.h"
#include "tests/categories/OutlookSessionFixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

// The code exceeds the largest signed 32-bit value, so it is written unsigned and cast; as a
// std::int32_t it is negative, which is the form the failure numbers are compared in.
constexpr std::int32_t kDeleted = static_cast<std::int32_t>(0x8004010Au);

// Attributes holding double quotes are put in single quotes so the XML stays well formed. The
// occurrences carry no categories of their own, so any categories read through them must come from
// the series. Inbox and Drafts share one store, which lets the Inbox's store identifier serve for
// a saved draft too.
const char* kRecurring = R"(<Mailbox>
  <Store Name="Mailbox - Anna Lee" Default="True">
    <Folder Name="Inbox" Default="Inbox">
      <Item Id="mail" Subject="Budget" Categories="Red;Blue" UnRead="True" ConversationTopic=' "Budget" \ plan '/>
      <Item Id="blank" Subject="x" ConversationTopic=' "" '/>
    </Folder>
    <Folder Name="Calendar" Default="Calendar">
      <Item Id="standup" Subject="Standup" IsRecurring="True" RecurrenceState="1" Categories="Team"
            Start="2012-03-05 09:00" End="2012-03-05 09:15">
        <Occurrence Id="monday" Start="2012-03-12 09:00"/>
        <Occurrence Id="tuesday" Start="2012-03-13 09:00"/>
      </Item>
      <Item Id="once" Subject="Dentist"/>
    </Folder>
    <Folder Name="Contacts" Default="Contacts"><Item Id="contact" FullName="Ben Ortiz" Subject="Ben"/></Folder>
    <Folder Name="Notes" Default="Notes"><Item Id="note"><Body>Call back</Body></Item></Folder>
    <Folder Name="Drafts" Default="Drafts"/>
  </Store>
</Mailbox>)";

class ItemWrapTest : public OutlookSessionTest {
protected:
  void SetUp() override {
    OutlookSessionTest::SetUp();
    StartOutlook(15, kRecurring);
  }
  // The item is taken by non-const reference because AssignProperties may put the series master in
  // its place, so callers need a named variable. The index 7 is the one the log test later looks
  // for as lItemIndex=7.
  ItemWrap Wrap(outlook::ItemPtr& item, ErrorTally& tally) {
    ItemWrap wrap;
    wrap.AssignProperties(item, 7, tally);
    return wrap;
  }
  std::string StoreID() { return session->Folder("Inbox")->StoreID(); }
};

// Kept apart from ItemWrapTest because that fixture's SetUp already starts Outlook with the
// recurring mailbox, while the kind test needs the default one with an item of each listed class.
class ItemKindTest : public OutlookSessionTest {};

TEST_F(ItemKindTest, EveryClassHasItsKindAndAnUnreadableClassIsNotValid) {
  StartOutlook(15);
  // Together with the second table this covers kinds 2 to 19 without a gap: 9 and 14 come only
  // from the made items, and 1 is left for an item that is not valid.
  const std::pair<const char*, std::int32_t> fixture[] = {
      {"appointment", 2},    {"contact", 3},     {"distlist", 4},     {"document", 5},   {"journal", 6}, {"mail", 7},
      {"meetingrequest", 8}, {"note", 10},       {"post", 11},        {"remote", 12},    {"report", 13}, {"task", 15},
      {"taskrequest", 16},   {"taskaccept", 17}, {"taskdecline", 18}, {"taskupdate", 19}};
  for (const auto& [id, kind] : fixture) {
    // Starts at 0, which is no expected kind, so a call that returned true without setting the
    // kind would still fail the comparison.
    std::int32_t lItemType = 0;
    EXPECT_TRUE(mTools::ValidOutlookItem(Item(id), lItemType, "test")) << id;
    EXPECT_EQ(lItemType, kind) << id;
  }
  const std::pair<std::int32_t, std::int32_t> made[] = {{outlook::olMeetingForwardNotification, 8},
                                                        {outlook::olMeetingCancellation, 8},
                                                        {outlook::olMobile, 9},
                                                        {outlook::olSharing, 14}};
  for (const auto& [objectClass, kind] : made) {
    std::int32_t lItemType = 0;
    EXPECT_TRUE(mTools::ValidOutlookItem(outlook::MakeItem(app, objectClass), lItemType, "test")) << objectClass;
    EXPECT_EQ(lItemType, kind) << objectClass;
  }
  // A null item is refused without raising, and the kind is still written: it goes from 0 to 1.
  std::int32_t lItemType = 0;
  EXPECT_FALSE(mTools::ValidOutlookItem(nullptr, lItemType, "test"));
  EXPECT_EQ(lItemType, 1);

  // An item deleted meanwhile is left out without a line in the log; any
  // other failure to read the class is logged only.
  auto mail = Item("mail");
  // Put back to 0 because the null case left 1 here, and the check for 1 below would otherwise
  // pass even if nothing were written.
  lItemType = 0;
  mail->faults.Fail("Class", kDeleted, "The item has been moved or deleted.");
  EXPECT_FALSE(mTools::ValidOutlookItem(mail, lItemType, "mTools.GetItemsCollection"));
  EXPECT_EQ(lItemType, 1);
  EXPECT_EQ(ErrorLogText(), "");
  mail->faults.Fail("Class", outlook::kHrFail, "Unspecified error");
  EXPECT_FALSE(mTools::ValidOutlookItem(mail, lItemType, "mTools.GetItemsCollection"));
  // Read only now: the log was still empty after the deleted item, so what is found here belongs
  // to the second failure. The number appears as unsigned hexadecimal, 80004005.
  const std::string log = ErrorLogText();
  EXPECT_THAT(log, HasSubstr("mTools.ValidOutlookItem(oItem="));
  EXPECT_THAT(log, HasSubstr("sSource='mTools.GetItemsCollection'"));
  EXPECT_THAT(log, HasSubstr("sErrNumber='80004005'"));
}

TEST_F(ItemWrapTest, AMailIsReadAsOutlookGivesIt) {
  ErrorTally tally;
  auto mail = Item("mail");
  ItemWrap wrap = Wrap(mail, tally);
  ASSERT_TRUE(wrap.IsValid());
  EXPECT_EQ(wrap.ItemType(), 7);
  EXPECT_EQ(wrap.EntryID(), mail->EntryID());
  EXPECT_EQ(wrap.StoreID(), StoreID());
  // The key is the entry identifier followed directly by the store identifier, and this order
  // matters to whoever builds the same key by hand.
  EXPECT_EQ(wrap.Key(), mail->EntryID() + StoreID());
  EXPECT_EQ(wrap.Categories(), "Red;Blue");  // ";" is the reader's to turn into ","
  EXPECT_TRUE(wrap.UnRead());
  // Quotes gone, then trimmed, then each backslash a "|".
  EXPECT_EQ(wrap.Conversation(), "Budget | plan");
  EXPECT_EQ(tally.lCatErrorCount, 0);

  auto blank = Item("blank");
  EXPECT_EQ(Wrap(blank, tally).Conversation(), "");
  auto contact = Item("contact");
  ItemWrap contactWrap = Wrap(contact, tally);
  EXPECT_EQ(contactWrap.ItemType(), 3);
  EXPECT_EQ(contactWrap.Conversation(), "");
  auto note = Item("note");
  // The flag is set on the note first, so the false below shows that the wrapper does not pass on
  // a note's unread state.
  note->HostSet("UnRead", true);
  EXPECT_FALSE(Wrap(note, tally).UnRead());
}

TEST_F(ItemWrapTest, OccurrencesStandForTheirSeriesMaster) {
  ErrorTally tally;
  auto master = Item("standup");
  auto monday = Item("monday");
  auto tuesday = Item("tuesday");
  ItemWrap first = Wrap(monday, tally);
  ItemWrap second = Wrap(tuesday, tally);
  // Compares pointers, not contents: the variable passed in now refers to the master object
  // itself, so later writes through it reach the whole series.
  EXPECT_EQ(monday, master);  // the caller's reference too
  EXPECT_EQ(tuesday, master);
  EXPECT_EQ(first.Key(), second.Key());
  EXPECT_EQ(first.Categories(), "Team");
  mTools::CleanItems items;
  // Copies are handed in so that both wrappers stay intact. They share the master's key, so the
  // second Add raises PendingError and the count stays at 1; code that collects several
  // occurrences of one series must expect this.
  items.Add(ItemWrap(first));
  EXPECT_THROW(items.Add(ItemWrap(second)), PendingError);
  EXPECT_EQ(items.Count(), 1);

  // The master, a single appointment and an occurrence whose recurrence
  // cannot be read are wrapped as they are.
  auto same = Item("standup");
  Wrap(same, tally);
  EXPECT_EQ(same, master);
  auto once = Item("once");
  EXPECT_TRUE(Wrap(once, tally).IsValid());
  EXPECT_EQ(once, Item("once"));
  // With IsRecurring failing, the swap for the master is skipped and the occurrence itself is
  // wrapped as valid. The failure is not tallied, as the count of 0 at the end shows.
  auto occurrence = Item("monday");
  occurrence->faults.Fail("IsRecurring", outlook::kHrFail, "Unspecified error");
  // Holds the original pointer, since Wrap could replace the variable and leave nothing to compare
  // with.
  const outlook::ItemPtr before = occurrence;
  EXPECT_TRUE(Wrap(occurrence, tally).IsValid());
  EXPECT_EQ(occurrence, before);
  EXPECT_EQ(tally.lCatErrorCount, 0);
}

TEST_F(ItemWrapTest, FailuresCountInTheTallyAndLeaveTheWrapperInvalid) {
  ErrorTally tally;
  // An item in no folder has no store: counted, and also in the log.
  auto loose = outlook::MakeItem(app, outlook::olMail);
  ItemWrap wrap = Wrap(loose, tally);
  EXPECT_FALSE(wrap.IsValid());
  EXPECT_EQ(tally.lCatErrorCount, 1);
  EXPECT_EQ(tally.lErrNumber, ERR_SAVE_ONLY);
  EXPECT_EQ(tally.sErrDescription, "The item is missing either an Entry ID or a Store ID.");
  EXPECT_EQ(tally.sErrMethod, "ItemWrap.AssignProperties");
  // An error raised by the wrapper's own check carries a line number, unlike the failure from
  // Outlook tested further down, which gives 0.
  EXPECT_GT(tally.lErrLine, 0);
  EXPECT_THAT(ErrorLogText(), HasSubstr("CheckContinue: ItemWrap.AssignProperties"));
  EXPECT_THAT(ErrorLogText(), HasSubstr("lItemIndex=7"));

  // Any other failure: counted with Outlook's error, nothing in the log.
  std::filesystem::remove(AppFolder() / "Error.log");
  // Removes the lines of the loose item, so the empty log expected below speaks for the next
  // failure alone.
  auto mail = Item("mail");
  ItemWrap good = Wrap(mail, tally);
  mail->faults.Fail("Categories", outlook::kHrFail, "Unspecified error");
  // A wrapper that was valid is used again on purpose: a failed assignment must make it invalid
  // and not leave the earlier values standing as good. The tally's count adds up, from 1 to 2,
  // while its number and description are those of the latest failure.
  good.AssignProperties(mail, 3, tally);
  EXPECT_FALSE(good.IsValid());
  EXPECT_EQ(tally.lCatErrorCount, 2);
  EXPECT_EQ(tally.lErrNumber, outlook::kHrFail);
  EXPECT_EQ(tally.sErrDescription, "Unspecified error");
  EXPECT_EQ(tally.lErrLine, 0);  // Outlook's failures carry no line
  EXPECT_EQ(ErrorLogText(), "");
  // An item that is not valid changes nothing but the kind.
  ItemWrap empty;
  outlook::ItemPtr none;
  empty.AssignProperties(none, 1, tally);
  EXPECT_EQ(empty.ItemType(), 1);
  EXPECT_FALSE(empty.IsValid());
  EXPECT_EQ(tally.lCatErrorCount, 2);
}

TEST_F(ItemWrapTest, AResponseIsSavedForItsIdentifierAndFailsOnlyIntoTheLog) {
  auto explorer = session->OpenExplorer(session->Folder("Inbox"));
  session->Select(explorer, {Item("mail")});
  auto reply = session->ReplyInline(explorer);
  ASSERT_TRUE(reply);
  ItemWrap wrap;
  wrap.AssignResponseItemProperties(reply);
  ASSERT_TRUE(wrap.IsValid());
  // The entry identifier is there because the assignment saved the reply, which also placed it in
  // Drafts; without that save the wrapper would have no key to build.
  EXPECT_NE(reply->EntryID(), "");
  EXPECT_EQ(reply->Parent()->Name(), "Drafts");
  EXPECT_EQ(wrap.Key(), reply->EntryID() + StoreID());

  auto second = session->ReplyInline(explorer);
  // No tally is passed to this method, so a failing save shows only as an invalid wrapper and a
  // log entry.
  second->faults.Fail("Save", outlook::kHrFail, "Unspecified error");
  ItemWrap failed;
  failed.AssignResponseItemProperties(second);
  EXPECT_FALSE(failed.IsValid());
  EXPECT_THAT(ErrorLogText(), HasSubstr("ItemWrap.AssignResponseItemProperties(oResponseItem="));
  EXPECT_THAT(ErrorLogText(), HasSubstr("ItemType=7"));
}

TEST_F(ItemWrapTest, DerazozadeWritesOnlyTheCategoriesAndSavingFallsBackToSave) {
  ErrorTally tally;
  auto mail = Item("mail");
  ItemWrap wrap = Wrap(mail, tally);
  // Changes the wrapper alone; the item gets the new text when Derazozade is called.
  wrap.Categories("Blue, Green");
  bool bError = false;
  wrap.Derazozade(mail, tally, bError);
  EXPECT_FALSE(bError);
  EXPECT_EQ(mail->Categories(), "Blue, Green");
  EXPECT_TRUE(mail->IsDirty());  // saving is the caller's step
  // With Close failing, the item still ends up saved, through Save: no error flag, no tally entry
  // and no longer dirty.
  mail->faults.Fail("Close", outlook::kHrFail, "Unspecified error");
  mTools::SaveOutlookItem(mail, tally, bError);
  EXPECT_FALSE(bError);
  EXPECT_FALSE(mail->IsDirty());
  EXPECT_EQ(tally.lCatErrorCount, 0);

  // The name with "=" makes the write of the property fail, where plain "Categories", used in an
  // earlier test, makes the read fail.
  mail->faults.Fail("Categories=", outlook::kHrFail, "The operation failed.");
  wrap.Derazozade(mail, tally, bError);
  EXPECT_TRUE(bError);
  EXPECT_EQ(tally.lCatErrorCount, 1);
  EXPECT_EQ(tally.sErrMethod, "ItemWrap.Derazozade");
  // Cleared because the failed write left it true, and the flag expected below has to come from
  // the save itself.
  bError = false;
  mail->faults.Fail("Save", outlook::kHrFail, "Cannot save.");
  mTools::SaveOutlookItem(mail, tally, bError);
  EXPECT_TRUE(bError);
  EXPECT_EQ(tally.lCatErrorCount, 2);
  EXPECT_EQ(tally.sErrMethod, "mTools.SaveOutlookItem");
  EXPECT_EQ(tally.sErrDescription, "Cannot save.");
  EXPECT_EQ(ErrorLogText(), "");
}

// An item window's save: a failure is logged as a note under the caller's
// name with the original number and line, and the caller goes on; an item
// deleted or changed elsewhere meanwhile is let go without a line.
TEST_F(ItemWrapTest, SaveItemRecordedLogsAFailureUnderTheCallerAndLetsAGoneItemGo) {
  auto mail = Item("mail");
  mail->Categories("Blue");
  mail->faults.Fail("Save", outlook::kHrFail, "Cannot save.");
  mTools::SaveItemRecorded(mail, "mInspectorBar.AddInspectorCategories");
  EXPECT_EQ(HuntERR31::ErrMethod(), "CheckContinue: mInspectorBar.AddInspectorCategories");
  // The recorded error carries ERR_SAVE_ONLY, while the original number survives only in the log's
  // Env line. There it is signed decimal: -2147467259 is the same 32-bit value as hexadecimal
  // 80004005.
  EXPECT_EQ(HuntERR31::ErrNumber(), ERR_SAVE_ONLY);
  const std::string log = ErrorLogText();
  EXPECT_THAT(log, HasSubstr("Error: Cannot save. \r\n")) << log;
  EXPECT_THAT(log, HasSubstr("    Call Stack: CheckContinue: mInspectorBar.AddInspectorCategories()")) << log;
  EXPECT_THAT(log, HasSubstr("        Env: Err.Number=-2147467259, Erl=0\r\n")) << log;
  // The failed save leaves the change pending on the item, so the category is not lost and a later
  // save can still write it.
  EXPECT_TRUE(mail->IsDirty());

  std::filesystem::remove(AppFolder() / "Error.log");
  // Both codes count as an item that is gone. The log is checked inside the loop, so a line
  // written for either one is reported with its code.
  for (const std::int32_t lGone : {kDeleted, static_cast<std::int32_t>(0x80040109u)}) {
    mail->faults.Fail("Save", lGone, "The item has been moved or deleted.");
    mTools::SaveItemRecorded(mail, "InspWrap.CloseTimeActions");
    EXPECT_EQ(ErrorLogText(), "") << lGone;
  }
}

}  // namespace
}  // namespace qy::test
