// The conversation memory (one entry per cleaned topic, aged at start-up,
// meeting items passing their categories to their appointments) and the
// undo document (steps, records, the search for a usable step and the Undo
// and Redo controls of every Outlook version).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "categories/mSpecialDocs.h"
#include "core/CallsUp.h"
#include "core/Vb.h"
#include "core/mGraphics.h"
#include "menus/mRibbonBar.h"
#include "tests/addin/RecordingRibbon.h"
#include "tests/addin/mSinkInspFixture.h"
#include "tests/core/OutlookVersions.h"

namespace qy::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr auto kFail = static_cast<std::int32_t>(0x80004005u);

const char* kMailbox = R"(<Mailbox>
  <Store Name="Mailbox - Anna Lee" Default="True">
    <Folder Name="Inbox" Default="Inbox">
      <Item Id="budget" Subject="Budget" Categories="Red;Blue"/>
      <Item Id="quoted" Subject=" &quot;Q3&quot; plan\draft " Categories="Green"/>
      <Item Id="request" Class="MeetingRequest" Subject="Review" Categories="Blue">
        <Appointment Subject="Review" Categories="Old"/>
      </Item>
      <Item Id="occurrence" Class="MeetingRequest" Subject="Weekly" Categories="Blue">
        <Appointment Subject="Weekly" IsRecurring="True" RecurrenceState="2" Categories="Old"/>
      </Item>
      <Item Id="master" Class="MeetingRequest" Subject="Series" Categories="Blue">
        <Appointment Subject="Series" IsRecurring="True" RecurrenceState="1" Categories="Old"/>
      </Item>
      <Item Id="forward" Class="MeetingForwardNotification" Subject="Review" Categories="Blue"/>
      <Item Id="uncalendared" Class="MeetingRequest" Subject="Lunch" Categories="Blue">
        <Appointment Subject="Lunch" Categories="Old"/>
      </Item>
    </Folder>
    <Folder Name="Calendar" Default="Calendar"/>
    <Folder Name="Contacts" Default="Contacts">
      <Item Id="contact" FullName="Ben Ortiz" Subject="Ben Ortiz" Categories="Red"/>
      <Item Id="distlist" Class="DistList" DLName="Team" Subject="Team" Categories="Red"/>
    </Folder>
    <Folder Name="Notes" Default="Notes">
      <Item Id="note" Categories="Red"><Body>Call back</Body></Item>
    </Folder>
    <Folder Name="Deleted Items" Default="DeletedItems"/>
  </Store>
  <Store Name="Archive">
    <Folder Name="Old mail" ItemType="Mail">
      <Item Id="archived" Subject="Old" Categories="Blue"/>
    </Folder>
  </Store>
</Mailbox>)";

class SpecialDocsTest : public OutlookTest {
protected:
  void Start(std::int32_t version) {
    StartOutlook(version, kMailbox);
    G().goUndoDoc = std::make_shared<XmlDoc>();
    G().goUndoDoc->append_child("Categorizations");
    // The requests' appointments stand in the calendar, as Outlook puts
    // them there when a request arrives.
    for (const char* id : {"request", "occurrence", "master"})
      std::dynamic_pointer_cast<outlook::MeetingItem>(Item(id))->GetAssociatedAppointment(true);
    for (const char* id : {"budget", "quoted", "request", "archived", "contact", "distlist"})
      names[Item(id)->EntryID()] = id;
  }
  std::map<std::string, std::string> names;
  // Deletes the item for good (through the Deleted Items folder).
  void Purge(const char* id) {
    const outlook::ItemPtr item = Item(id);
    session->DeleteItem(item);
    session->DeleteItem(item);
  }
  void SetUp() override {
    OutlookTest::SetUp();
    Start(12);
  }
  void TearDown() override {
    mSpecialDocs::ReleaseUndoElement();
    OutlookTest::TearDown();
  }

  std::int64_t Today() const { return static_cast<std::int64_t>(vb::Now().value); }

  // The memory as "topic=categories@day" lines in document order (day
  // relative to today).
  std::vector<std::string> Memory() {
    std::vector<std::string> rows;
    for (pugi::xml_node n : G().goConversationsDoc->document_element().children()) {
      std::string row = std::string(n.name()) + ":" + n.attribute("ConversationTopic").value() + "=" +
                        n.attribute("Categories").value();
      if (n.attribute("Day")) row += "@" + std::to_string(n.attribute("Day").as_llong() - Today());
      rows.push_back(row);
    }
    return rows;
  }
  void Remember(const std::string& topic, const char* day) {
    auto entry = G().goConversationsDoc->document_element().append_child("Conversation");
    entry.append_attribute("ConversationTopic").set_value(topic.c_str());
    entry.append_attribute("Categories").set_value("C");
    if (day) entry.append_attribute("Day").set_value(day);
  }

  // The undo document as "True[id=categories,...]" per step.
  std::vector<std::string> Steps() {
    std::vector<std::string> rows;
    for (pugi::xml_node step : G().goUndoDoc->document_element().children()) {
      std::string row = std::string(step.attribute("Undo").value()) + "[";
      for (pugi::xml_node item : step.children()) {
        if (row.back() != '[') row += ",";
        row += Name(item.attribute("EntryID").value()) + "@" + StoreName(item.attribute("StoreID").value()) + "=" +
               item.attribute("Categories").value();
      }
      rows.push_back(row + "]");
    }
    return rows;
  }
  // Fixture ids for entry and store ids, so that rows read as names.
  std::string Name(const std::string& entryId) {
    const auto it = names.find(entryId);
    return it == names.end() ? entryId : it->second;
  }
  std::string StoreName(const std::string& storeId) {
    if (storeId == session->Folder("Inbox")->StoreID()) return "main";
    return storeId == StoreOf("archived") ? "archive" : storeId;
  }
  std::string StoreOf(const char* id) { return Item(id)->Parent()->StoreID(); }
  // A step of the given kind with the items, appended as the commands do.
  void AddStep(bool undo, std::initializer_list<const char*> ids) {
    auto step = G().goUndoDoc->document_element().append_child("Categorization");
    step.append_attribute("Undo").set_value(undo ? "True" : "False");
    for (const char* id : ids) {
      auto item = step.append_child("Item");
      item.append_attribute("EntryID").set_value(Item(id)->EntryID().c_str());
      item.append_attribute("StoreID").set_value(StoreOf(id).c_str());
      item.append_attribute("Categories").set_value(id);
    }
  }
  void Record(const char* id, const std::string& categories = mSpecialDocs::kNoCategoriesPassed) {
    mSpecialDocs::SaveExplorerUndo(Item(id), categories, "", "");
  }
  std::shared_ptr<outlook::AppointmentItem> AppointmentOf(const char* id) {
    return std::dynamic_pointer_cast<outlook::MeetingItem>(Item(id))->GetAssociatedAppointment(false);
  }
};

// --- Conversation memory ---------------------------------------------------------

TEST_F(SpecialDocsTest, OneEntryPerTopicTheNewestLastAnEmptyWriteForgets) {
  const auto save = [&](const std::string& topic, const std::string& categories) {
    mSpecialDocs::SaveConversation(Item("budget"), topic, categories, 7);
  };
  save("Budget", "Red");
  save("budget", "Blue");
  save("Budget  plan", "Green");
  save("Budget", "Red, Travel");
  EXPECT_THAT(Memory(), ElementsAre("Conversation:budget=Blue@0", "Conversation:Budget  plan=Green@0",
                                    "Conversation:Budget=Red, Travel@0"));
  EXPECT_EQ(mSpecialDocs::GetCategoriesBySubject("Budget"), "Red, Travel");
  EXPECT_EQ(mSpecialDocs::GetCategoriesBySubject("BUDGET"), "");
  EXPECT_EQ(mSpecialDocs::GetCategoriesBySubject(""), "");

  // A day later the same topic moves to the end with the new day.
  clock->Advance(24LL * 3600 * 1000);
  save("budget", "Purple");
  EXPECT_THAT(Memory(), ElementsAre("Conversation:Budget  plan=Green@-1", "Conversation:Budget=Red, Travel@-1",
                                    "Conversation:budget=Purple@0"));
  save("Budget", "");
  save("", "Red");
  EXPECT_THAT(Memory(), ElementsAre("Conversation:Budget  plan=Green@-1", "Conversation:budget=Purple@0"));
  EXPECT_EQ(mSpecialDocs::GetCategoriesBySubject("Budget"), "");
  // No item: nothing at all.
  mSpecialDocs::SaveConversation(nullptr, "Other", "Red", 7);
  EXPECT_EQ(Memory().size(), 2u);
}

TEST_F(SpecialDocsTest, ARunDatesItsEntriesWithTheDayItBeganAndLeavesAnUnchangedLastEntryAsItIs) {
  const auto save = [&](const std::string& topic, const std::string& categories) {
    mSpecialDocs::SaveConversation(Item("budget"), topic, categories, 7);
  };
  save("Budget", "Red");
  const pugi::xml_node written = G().goConversationsDoc->document_element().last_child();
  save("Budget", "Red");
  EXPECT_EQ(G().goConversationsDoc->document_element().last_child(), written);
  {
    // The run began today and goes on past midnight.
    const mSpecialDocs::ConversationRun run;
    clock->Advance(24LL * 3600 * 1000);
    save("Budget", "Red");
    save("Plan", "Blue");
    EXPECT_THAT(Memory(), ElementsAre("Conversation:Budget=Red@-1", "Conversation:Plan=Blue@-1"));
    {
      const mSpecialDocs::ConversationRun inner;
      save("Other", "Green");
    }
    save("Budget", "Red");
  }
  EXPECT_THAT(Memory(),
              ElementsAre("Conversation:Plan=Blue@-1", "Conversation:Other=Green@0", "Conversation:Budget=Red@-1"));
  // Without a run the entry takes today's day again.
  save("Budget", "Red");
  EXPECT_THAT(Memory(),
              ElementsAre("Conversation:Plan=Blue@-1", "Conversation:Other=Green@0", "Conversation:Budget=Red@0"));
}

TEST_F(SpecialDocsTest, EntriesOfTheTopicInAnyShapeLeaveOneWrittenEntryAtTheEnd) {
  // A file may hold a topic more than once, without a day, or with more in it.
  Remember("Budget", nullptr);
  Remember("Other", "45000");
  Remember("Budget", "45001");
  Remember("Budget", "45002");
  pugi::xml_node root = G().goConversationsDoc->document_element();
  root.last_child().append_attribute("Source").set_value("old");
  Remember("Budget", "45003");
  root.last_child().append_child("Note");
  mSpecialDocs::SaveConversation(Item("budget"), "Budget", "Red", 7);
  std::ostringstream xml;
  root.print(xml, "", pugi::format_raw);
  EXPECT_EQ(xml.str(),
            "<Conversations><Conversation ConversationTopic=\"Other\" Categories=\"C\" Day=\"45000\"/>"
            "<Conversation ConversationTopic=\"Budget\" Categories=\"Red\" Day=\"" +
                std::to_string(Today()) + "\"/></Conversations>");
}

// Entries written one after another each hold their own texts, whatever
// characters those hold; one that was given more from outside is no
// longer plain, and is written again.
TEST_F(SpecialDocsTest, EntriesWrittenOneAfterAnotherHoldTheirOwnTexts) {
  const auto save = [&](const std::string& topic, const std::string& categories) {
    mSpecialDocs::SaveConversation(Item("budget"), topic, categories, 7);
  };
  const std::string odd = "Q&A <\"draft\"> 'x'\ty\r\nz &amp;";
  save(odd, "Red");
  save("Plan", odd);
  save("Third", "Green");
  save(odd, "Red");
  EXPECT_THAT(Memory(), ElementsAre("Conversation:Plan=" + odd + "@0", "Conversation:Third=Green@0",
                                    "Conversation:" + odd + "=Red@0"));
  pugi::xml_node root = G().goConversationsDoc->document_element();
  root.first_child().append_attribute("Source").set_value("old");
  root.first_child().next_sibling().append_child("Note");
  save("Plan", odd);
  save("Third", "Green");
  std::ostringstream xml;
  root.print(xml, "", pugi::format_raw);
  const std::string day = std::to_string(Today());
  EXPECT_EQ(xml.str(),
            "<Conversations><Conversation ConversationTopic=\"Q&amp;A &lt;&quot;draft&quot;> 'x'&#09;y&#13;"
            "&#10;z &amp;amp;\" Categories=\"Red\" Day=\"" +
                day +
                "\"/><Conversation ConversationTopic=\"Plan\" Categories=\"Q&amp;A &lt;&quot;draft&quot;> "
                "'x'&#09;y&#13;&#10;z &amp;amp;\" Day=\"" +
                day + "\"/><Conversation ConversationTopic=\"Third\" Categories=\"Green\" Day=\"" + day +
                "\"/></Conversations>");
}

TEST_F(SpecialDocsTest, TopicsThatComeFromMailAreComparedAsTextNeverAsQueries) {
  for (const std::string topic : {"a' or '1'='1", "x\"]|//*[\"", "$v", "Überweisung"})
    mSpecialDocs::SaveConversation(Item("budget"), topic, "Red", 7);
  EXPECT_EQ(Memory().size(), 4u);
  EXPECT_EQ(mSpecialDocs::GetCategoriesBySubject("a' or '1'='1"), "Red");
  EXPECT_EQ(mSpecialDocs::GetCategoriesBySubject("überweisung"), "");
  mSpecialDocs::SaveConversation(Item("budget"), "x\"]|//*[\"", "", 7);
  EXPECT_EQ(Memory().size(), 3u);
}

TEST_F(SpecialDocsTest, MissingReadsTheItemsCleanedTopicAndCategories) {
  using mSpecialDocs::kMissing;
  EXPECT_EQ(mSpecialDocs::CleanTopic(" \"Q3\" plan\\draft "), "Q3 plan|draft");
  mSpecialDocs::SaveConversation(Item("budget"), kMissing, kMissing, 0);
  mSpecialDocs::SaveConversation(Item("quoted"), kMissing, kMissing, 0);
  // A contact is never remembered; a distribution list is; a note has no
  // topic to read and changes nothing.
  mSpecialDocs::SaveConversation(Item("contact"), kMissing, kMissing, 0);
  mSpecialDocs::SaveConversation(Item("distlist"), kMissing, kMissing, 0);
  mSpecialDocs::SaveConversation(Item("note"), kMissing, kMissing, 0);
  EXPECT_THAT(Memory(), ElementsAre("Conversation:Budget=Red,Blue@0", "Conversation:Q3 plan|draft=Green@0",
                                    "Conversation:Team=Red@0"));
  // Only both literals read the item.
  mSpecialDocs::SaveConversation(Item("contact"), "Ben", kMissing, 0);
  EXPECT_EQ(mSpecialDocs::GetCategoriesBySubject("Ben"), kMissing);
  EXPECT_EQ(ErrorLogText(), "");
}

struct AppointmentCase {
  const char* name;
  const char* item;
  std::int32_t itemType;
  const char* categories;  // the meeting item's new categories
  const char* expected;    // the appointment's categories afterwards
};
const AppointmentCase kAppointmentCases[] = {
    {"Kind8", "request", 8, "Green", "Green"},       {"Kind0", "request", 0, "Green", "Green"},
    {"Kind8Cleared", "request", 8, "", ""},          {"Kind1", "request", 1, "Green", "Old"},
    {"Kind7", "request", 7, "Green", "Old"},         {"Occurrence", "occurrence", 8, "Green", "Old"},
    {"SeriesMaster", "master", 0, "Green", "Green"},
};
using AppointmentTest = PerParam<SpecialDocsTest, AppointmentCase>;
INSTANTIATE_TEST_SUITE_P(Cases, AppointmentTest, ::testing::ValuesIn(kAppointmentCases), CaseName<AppointmentCase>);

TEST_P(AppointmentTest, AMeetingItemPassesItsCategoriesToItsAppointmentWhenTheKindAllows) {
  const AppointmentCase& c = GetParam();
  Item(c.item)->Categories(c.categories);
  mSpecialDocs::SaveConversation(Item(c.item), "Meeting", c.categories, c.itemType);
  EXPECT_EQ(AppointmentOf(c.item)->Categories(), c.expected);
  EXPECT_EQ(AppointmentOf(c.item)->Saved(), true);
  EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(SpecialDocsTest, AnAppointmentThatCannotBeSavedIsLoggedAndTheEntryStays) {
  AppointmentOf("request")->faults.Fail("Save", kFail, "The operation failed.", 1);
  mSpecialDocs::SaveConversation(Item("request"), "Review", "Green", 8);
  EXPECT_THAT(Memory(), ElementsAre("Conversation:Review=Green@0"));
  EXPECT_THAT(ErrorLogText(), HasSubstr("Error Name: ERR_SAVE_ONLY"));
  EXPECT_THAT(ErrorLogText(), HasSubstr("Call Stack: mSpecialDocs.DerazozadeAppointmentItem(oMeetingItem="));
  EXPECT_EQ(AppointmentOf("request")->Categories(), "Blue");  // the meeting item's, not kept
  // A forward notification has no appointment, and one that is not in the
  // calendar is not put there: nothing to do, nothing logged.
  std::filesystem::remove(AppFolder() / "Error.log");
  mSpecialDocs::SaveConversation(Item("forward"), "Review", "Green", 8);
  mSpecialDocs::SaveConversation(Item("uncalendared"), "Lunch", "Green", 8);
  EXPECT_EQ(AppointmentOf("uncalendared")->Categories(), "Old");
  EXPECT_TRUE(session->Folder("Calendar")->Items()->Count() == 3);
  EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(SpecialDocsTest, AgeingKeepsMonthsOfThirtyDaysAndDropsEntriesWithoutADay) {
  const std::string today = std::to_string(Today());
  Remember("Today", today.c_str());
  Remember("Edge", std::to_string(Today() - 180).c_str());
  Remember("Older", std::to_string(Today() - 181).c_str());
  Remember("NoDay", nullptr);
  Remember("BadDay", "soon");
  mSettings::SaveXMLSetting("Options", "AutoCatFrequency", "0");
  mSpecialDocs::CleanConversationDoc();
  EXPECT_EQ(Memory().size(), 5u);

  mSettings::SaveXMLSetting("Options", "AutoCatFrequency", "6");
  mSpecialDocs::CleanConversationDoc();
  EXPECT_THAT(Memory(), ElementsAre("Conversation:Today=C@0", "Conversation:Edge=C@-180"));
  EXPECT_THAT(DebugLogText(), HasSubstr("Source: mSpecialDocs.CleanConversationDoc\r\n"));

  // One month: only today's entry is younger than 30 days.
  mSettings::SaveXMLSetting("Options", "AutoCatFrequency", "1");
  mSpecialDocs::CleanConversationDoc();
  EXPECT_THAT(Memory(), ElementsAre("Conversation:Today=C@0"));

  mSettings::SaveXMLSetting("Options", "AutoCatFrequency", "often");
  EXPECT_EQ(RaisedBy([] { mSpecialDocs::CleanConversationDoc(); }).number, 13);
  EXPECT_THAT(Memory(), ElementsAre("Conversation:Today=C@0"));
}

// --- Undo document -------------------------------------------------------------------

TEST_F(SpecialDocsTest, ANewStepDropsEveryRedoStepAndKeepsTheOlderUndoSteps) {
  AddStep(true, {"budget"});
  AddStep(false, {"quoted"});
  AddStep(true, {});
  AddStep(false, {"archived"});
  mSpecialDocs::CreateExplorerUndoElement();
  EXPECT_THAT(Steps(), ElementsAre("True[budget@main=budget]", "True[]", "True[]"));
  Record("quoted");
  EXPECT_THAT(Steps(), ElementsAre("True[budget@main=budget]", "True[]", "True[quoted@main=Green]"));
}

TEST_F(SpecialDocsTest, ARecordTakesTheGivenIdsOrTheItemsAndEachItemOncePerStep) {
  mSpecialDocs::CreateExplorerUndoElement();
  // Ids and categories as given (";" becomes ","), with or without the item.
  mSpecialDocs::SaveExplorerUndo(nullptr, "A;B", Item("budget")->EntryID(), StoreOf("budget"));
  mSpecialDocs::SaveExplorerUndo(Item("quoted"), "", Item("quoted")->EntryID(), StoreOf("quoted"));
  // The item's own ids (its folder's store) and categories.
  Record("archived");
  mSpecialDocs::SaveExplorerUndo(Item("request"), "Kept", Item("request")->EntryID(), "");
  // Already in this step: the first record stays, whatever the categories.
  Record("budget");
  mSpecialDocs::SaveExplorerUndo(nullptr, "A,B", Item("archived")->EntryID(), StoreOf("archived"));
  // No record: the literal without an item, a missing id, an item whose ids
  // or class cannot be read.
  mSpecialDocs::SaveExplorerUndo(nullptr, mSpecialDocs::kNoCategoriesPassed, "x", "y");
  mSpecialDocs::SaveExplorerUndo(nullptr, "A", "", StoreOf("budget"));
  Item("contact")->faults.Fail("EntryID", kFail, "The operation failed.", 1);
  Record("contact");
  Item("contact")->faults.Fail("Class", kFail, "The operation failed.", 1);
  Record("contact");
  const std::string expected = "True[budget@main=A,B,quoted@main=,archived@archive=Blue,request@main=Kept]";
  EXPECT_THAT(Steps(), ElementsAre(expected));
  // The class failure is logged only.
  EXPECT_THAT(ErrorLogText(), HasSubstr("mSpecialDocs.SaveExplorerUndo"));

  // The next step records the same item again, also with the same
  // categories, so that undoing it puts the item back.
  mSpecialDocs::CreateExplorerUndoElement();
  mSpecialDocs::SaveExplorerUndo(nullptr, "A;B", Item("budget")->EntryID(), StoreOf("budget"));
  EXPECT_THAT(Steps(), ElementsAre(expected, "True[budget@main=A,B]"));
}

// One EntryID under two stores is two items; records of the two taking
// turns are each found again however the stores alternate.
TEST_F(SpecialDocsTest, TheSameEntryIdInAnotherStoreIsAnotherItem) {
  mSpecialDocs::CreateExplorerUndoElement();
  const std::string budget = Item("budget")->EntryID();
  mSpecialDocs::SaveExplorerUndo(nullptr, "Main", budget, StoreOf("budget"));
  mSpecialDocs::SaveExplorerUndo(nullptr, "Archive", budget, StoreOf("archived"));
  mSpecialDocs::SaveExplorerUndo(nullptr, "Again", budget, StoreOf("budget"));
  Record("archived");
  mSpecialDocs::SaveExplorerUndo(nullptr, "Again", budget, StoreOf("archived"));
  mSpecialDocs::SaveExplorerUndo(nullptr, "Again", budget, StoreOf("budget"));
  EXPECT_THAT(Steps(), ElementsAre("True[budget@main=Main,budget@archive=Archive,archived@archive=Blue]"));
}

// A record the search took out of the current step no longer counts: the
// item is recorded again, as after any other removal.
TEST_F(SpecialDocsTest, ARecordPrunedFromTheCurrentStepIsMadeAgain) {
  mSpecialDocs::CreateExplorerUndoElement();
  const std::string budget = Item("budget")->EntryID();
  mSpecialDocs::SaveExplorerUndo(nullptr, "First", budget, StoreOf("budget"));
  Record("quoted");
  Purge("budget");
  ASSERT_TRUE(mSpecialDocs::GetUndoElement(true));
  mSpecialDocs::SaveExplorerUndo(nullptr, "Again", budget, StoreOf("quoted"));
  mSpecialDocs::SaveExplorerUndo(nullptr, "Twice", budget, StoreOf("quoted"));
  EXPECT_THAT(Steps(), ElementsAre("True[quoted@main=Green,budget@main=Again]"));
}

TEST_F(SpecialDocsTest, WithoutACurrentStepARecordFails) {
  mSpecialDocs::SaveExplorerUndo(nullptr, mSpecialDocs::kNoCategoriesPassed, "x", "y");  // nothing to record
  EXPECT_EQ(RaisedBy([&] { Record("budget"); }).number, ERR_GENERAL);
  mSpecialDocs::CreateExplorerUndoElement();
  mSpecialDocs::ReleaseUndoElement();
  EXPECT_EQ(RaisedBy([&] { Record("budget"); }).number, ERR_GENERAL);
}

TEST_F(SpecialDocsTest, TheSearchPrunesDeadItemsAndEmptyStepsFromTheTopOfEachKind) {
  AddStep(true, {"budget", "quoted"});
  AddStep(false, {"archived"});
  AddStep(true, {"contact", "request", "quoted"});
  AddStep(true, {"distlist"});
  AddStep(true, {});
  Purge("distlist");
  Purge("contact");

  const pugi::xml_node undo = mSpecialDocs::GetUndoElement(true);
  // The dead items before the first that opens go; the rest is not opened.
  EXPECT_THAT(Steps(), ElementsAre("True[budget@main=budget,quoted@main=quoted]", "False[archived@archive=archived]",
                                   "True[request@main=request,quoted@main=quoted]"));
  EXPECT_EQ(undo, G().goUndoDoc->document_element().last_child());
  EXPECT_EQ(mSpecialDocs::GetUndoElement(false),
            G().goUndoDoc->document_element().child("Categorization").next_sibling());

  Purge("request");
  Purge("quoted");
  Purge("budget");
  EXPECT_FALSE(mSpecialDocs::GetUndoElement(true));
  EXPECT_THAT(Steps(), ElementsAre("False[archived@archive=archived]"));
}

TEST_F(SpecialDocsTest, ACurrentStepPrunedAwayIsNoLongerRecordedInto) {
  mSpecialDocs::CreateExplorerUndoElement();
  EXPECT_FALSE(mSpecialDocs::GetUndoElement(true));
  EXPECT_THAT(Steps(), IsEmpty());
  EXPECT_EQ(RaisedBy([&] { Record("budget"); }).number, ERR_GENERAL);
  mSpecialDocs::CreateExplorerUndoElement();
  Record("budget");
  EXPECT_THAT(Steps(), ElementsAre("True[budget@main=Red,Blue]"));
}

// The records of a step hold exactly the texts they were given, whatever
// characters those hold and however the step's records came about: the
// first of the step, later ones of its store and of another store, and
// those made after the first was pruned away.
TEST_F(SpecialDocsTest, EveryRecordHoldsExactlyItsOwnTexts) {
  // Each record's attributes in their order, as "name=value" lines.
  const auto records = [](pugi::xml_node step) {
    std::vector<std::string> rows;
    for (pugi::xml_node item : step.children()) {
      std::string row = item.name();
      for (pugi::xml_attribute a : item.attributes()) row += std::string(" ") + a.name() + "=" + a.value();
      rows.push_back(row);
    }
    return rows;
  };
  mSpecialDocs::CreateExplorerUndoElement();
  const std::string main = StoreOf("budget");
  const std::string archive = StoreOf("archived");
  const std::string odd = "A&B \"Q\" <x> 'y'\tz\r\nw &amp";
  const std::string quoted = Item("quoted")->EntryID();
  const std::string request = Item("request")->EntryID();
  // The first record's texts need escaping to be parsed.
  mSpecialDocs::SaveExplorerUndo(nullptr, odd, "id&amp;\"<1", main);
  mSpecialDocs::SaveExplorerUndo(nullptr, "Plain", quoted, main);
  mSpecialDocs::SaveExplorerUndo(nullptr, "", request, main);
  mSpecialDocs::SaveExplorerUndo(nullptr, odd + "!", Item("archived")->EntryID(), archive);
  const auto record = [](const std::string& id, const std::string& store, const std::string& categories) {
    return "Item EntryID=" + id + " StoreID=" + store + " Categories=" + categories;
  };
  const pugi::xml_node step = G().goUndoDoc->document_element().last_child();
  EXPECT_THAT(records(step),
              ElementsAre(record("id&amp;\"<1", main, odd), record(quoted, main, "Plain"), record(request, main, ""),
                          record(Item("archived")->EntryID(), archive, odd + "!")));
  // The records of one store hold its text once: both StoreIDs are the
  // same characters in memory, not only equal ones.
  EXPECT_EQ(static_cast<const void*>(step.first_child().attribute("StoreID").value()),
            static_cast<const void*>(step.first_child().next_sibling().attribute("StoreID").value()));

  // The first record taken out by the search (no item has its id): the
  // next one is made from what is left.
  ASSERT_EQ(mSpecialDocs::GetUndoElement(true), step);
  mSpecialDocs::SaveExplorerUndo(nullptr, "Late", Item("contact")->EntryID(), main);
  EXPECT_THAT(records(step), ElementsAre(record(quoted, main, "Plain"), record(request, main, ""),
                                         record(Item("archived")->EntryID(), archive, odd + "!"),
                                         record(Item("contact")->EntryID(), main, "Late")));

  // A text with a zero character is kept up to it, as the first record of
  // a step and after it.
  mSpecialDocs::CreateExplorerUndoElement();
  mSpecialDocs::SaveExplorerUndo(nullptr, std::string("Red\0Blue", 8), quoted, main);
  mSpecialDocs::SaveExplorerUndo(nullptr, "Green", request, main);
  EXPECT_THAT(records(G().goUndoDoc->document_element().last_child()),
              ElementsAre(record(quoted, main, "Red"), record(request, main, "Green")));
}

// --- The Undo and Redo controls ------------------------------------------------------

class ControlsTest : public SpecialDocsTest, public ::testing::WithParamInterface<std::int32_t> {
protected:
  void SetUp() override {
    OutlookTest::SetUp();
    // From Outlook 2010 on the ribbon is asked again through the hook the
    // connected add-in registers.
    hooks::InstallFromMenus();
    Start(GetParam());
  }
  // The ComboBar of the main window with the two buttons as the toolbar
  // makes them and the Tools menu's two entries.
  office::CommandBarPtr AddComboBar(const outlook::ExplorerPtr& explorer) {
    auto bar = explorer->CommandBars()->Add(G().gsAppTitle, office::msoBarTop, false, true);
    for (const auto& [tag, face] : {std::pair{"ExplorerUndo", 128}, std::pair{"ExplorerRedo", 129}}) {
      auto button =
          Button(bar->Controls()->Add(office::msoControlButton, std::nullopt, std::nullopt, std::nullopt, true));
      button->Tag(tag);
      button->FaceId(face);
      button->Enabled(false);
    }
    auto tools = std::dynamic_pointer_cast<office::CommandBarPopup>(
        bar->Controls()->Add(office::msoControlPopup, std::nullopt, std::nullopt, std::nullopt, true));
    for (const char* tag : {"Derazozade.UndoSelected", "Derazozade.RedoSelected"})
      tools->Controls()->Add(office::msoControlButton, std::nullopt, std::nullopt, std::nullopt, true)->Tag(tag);
    return bar;
  }
  static office::CommandBarButtonPtr Button(const office::CommandBarControlPtr& control) {
    return std::dynamic_pointer_cast<office::CommandBarButton>(control);
  }
  static office::CommandBarControlPtr Find(const office::CommandBarPtr& bar, const char* tag) {
    return bar->FindControl(std::nullopt, std::nullopt, std::string(tag), false, true);
  }
};
INSTANTIATE_TEST_SUITE_P(Versions, ControlsTest, ::testing::Values(11, 12), VersionName);

TEST_P(ControlsTest, TheToolbarButtonsFollowTheTwoStacksWithTheVersionsFaces) {
  const std::string version = GetParam() == 11 ? "" : "2007";
  auto first = session->OpenExplorer(session->Folder("Inbox"));
  session->OpenExplorer(session->Folder("Contacts"));  // a window without a ComboBar: passed over
  const auto bar = AddComboBar(first);
  const auto undo = Button(Find(bar, "ExplorerUndo"));
  const auto redo = Button(Find(bar, "ExplorerRedo"));
  // The redo entry, wrongly enabled, follows the stack on every refresh.
  Find(bar, "Derazozade.RedoSelected")->Enabled(true);

  mSpecialDocs::CreateExplorerUndoElement();
  Record("budget");
  mSpecialDocs::EnableUndoRedoButtons();
  EXPECT_TRUE(undo->Enabled());
  EXPECT_TRUE(undo->Visible());
  EXPECT_EQ(undo->Picture()->name, "Undo" + version);
  EXPECT_EQ(undo->Mask()->name, "Undo" + version + "Mask");
  EXPECT_EQ(undo->Picture()->pixels, mGraphics::LoadResBitmap("Undo" + version)->pixels);
  EXPECT_FALSE(redo->Enabled());
  EXPECT_FALSE(redo->Picture());
  EXPECT_TRUE(Find(bar, "Derazozade.UndoSelected")->Enabled());
  EXPECT_FALSE(Find(bar, "Derazozade.RedoSelected")->Enabled());

  // A button already in its state is left alone.
  redo->Visible(false);
  mSpecialDocs::EnableUndoRedoButtons();
  EXPECT_FALSE(redo->Visible());

  // The step as the undo command leaves it: a redo step only.
  G().goUndoDoc->document_element().first_child().attribute("Undo").set_value("False");
  mSpecialDocs::EnableUndoRedoButtons();
  EXPECT_FALSE(undo->Enabled());
  EXPECT_EQ(undo->FaceId(), 128);
  EXPECT_TRUE(redo->Enabled());
  EXPECT_TRUE(redo->Visible());
  EXPECT_EQ(redo->Picture()->name, "Redo" + version);
  EXPECT_EQ(redo->Mask()->name, "Redo" + version + "Mask");

  // Its item deleted in Outlook: nothing left to redo.
  Purge("budget");
  mSpecialDocs::EnableUndoRedoButtons();
  EXPECT_FALSE(redo->Enabled());
  EXPECT_EQ(redo->FaceId(), 129);
  EXPECT_FALSE(Find(bar, "Derazozade.RedoSelected")->Enabled());
  EXPECT_THAT(Steps(), IsEmpty());
}

class RibbonControlsTest : public ControlsTest {};
INSTANTIATE_TEST_SUITE_P(Versions, RibbonControlsTest, ::testing::Values(14, 15), VersionName);

TEST_P(RibbonControlsTest, FromOutlook2010TheRibbonIsAskedAgainAndTheToolbarIsLeftAlone) {
  const auto bar = AddComboBar(session->OpenExplorer(session->Folder("Inbox")));
  auto ribbon = std::make_shared<RecordingRibbon>();
  mRibbonBar::Ribbon(ribbon);
  mSpecialDocs::CreateExplorerUndoElement();
  Record("budget");
  mSpecialDocs::EnableUndoRedoButtons();
  EXPECT_THAT(ribbon->ids, ::testing::Contains("TabMail.grpQYDerazozade.RibbonUndo"));
  EXPECT_THAT(ribbon->ids, ::testing::Contains("TabMail.grpQYDerazozade.RibbonRedo"));
  EXPECT_FALSE(Button(Find(bar, "ExplorerUndo"))->Enabled());
  mRibbonBar::Ribbon(nullptr);
}

}  // namespace
}  // namespace qy::test
