// New items categorized 100 ms after they arrive: what is saved, what the
// conversation memory learns, and the order of the category actions' work.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

#include "addin/mEvents.h"
#include "categories/mCatActions.h"
#include "core/mFiles.h"
#include "platform/outlook/Folder.h"
#include "tests/addin/mSinkInspFixture.h"

namespace qy::test {
namespace {

const char* kMailbox = R"(<Mailbox><Store Name="Mailbox" Default="True">
    <Folder Name="Inbox" Default="Inbox"><Folder Name="Projects"/></Folder>
    <Folder Name="Deleted Items" Default="DeletedItems"/></Store></Mailbox>)";

class ArrivalsTest : public OutlookTest {
protected:
  void SetUp() override {
    OutlookTest::SetUp();
    StartOutlook(12, kMailbox);
  }
  // The Inbox rules: (categories, action, value) each.
  void InboxRules(const std::vector<std::array<std::string, 3>>& rules) {
    auto doc = std::make_shared<pugi::xml_document>();
    pugi::xml_node section = doc->append_child("Actions").append_child("ActionSetting");
    section.append_attribute("Type").set_value("64");
    for (const auto& [categories, action, value] : rules) {
      pugi::xml_node rule = section.append_child("Action");
      rule.append_attribute("Categories").set_value(categories.c_str());
      rule.append_attribute("Action").set_value(action.c_str());
      rule.append_attribute("Value").set_value(value.c_str());
    }
    std::filesystem::path file = AppFolder() / "Actions.xml";
    mFiles::SaveIndentedDoc(doc, file, false, false);
    G().gsActionsFileName = file;
    mCatActions::ReleaseActionsDoc();
  }
  void Remember(const std::string& topic, const std::string& categories) {
    auto entry = G().goConversationsDoc->document_element().append_child("Conversation");
    entry.append_attribute("ConversationTopic").set_value(topic.c_str());
    entry.append_attribute("Categories").set_value(categories.c_str());
    entry.append_attribute("Day").set_value("40975");
  }
  std::string Remembered(const std::string& topic) {
    for (pugi::xml_node entry : G().goConversationsDoc->document_element().children("Conversation"))
      if (topic == entry.attribute("ConversationTopic").value()) return entry.attribute("Categories").value();
    return "(none)";
  }
  outlook::ItemPtr Arrive(const std::string& subject, const std::string& categories) {
    auto item = session->Deliver(
        session->Folder("Inbox"),
        {{"Subject", outlook::PropValue(subject)}, {"Categories", outlook::PropValue(categories)}}, outlook::olMail);
    mEvents::AddItemEvent(item, mCatActions::kActionInbox);
    return item;
  }
};

// Within a run the trigger's rules are looked up once; rules loaded anew
// meanwhile are the ones that count.
TEST_F(ArrivalsTest, ARunKeepsTheRulesItFoundUntilTheyAreLoadedAnew) {
  const auto importance = [] {
    typAction oAction;
    std::string sCategories = "Finance";
    mCatActions::ApplyCatActions(mCatActions::kActionInbox, "", sCategories, oAction, "", 2, nullptr);
    return oAction.Importance;
  };
  InboxRules({{"[Any Categories]", "64", "High"}});
  const mCatActions::ActionsRun run;
  EXPECT_EQ(importance(), 2);
  EXPECT_EQ(importance(), 2);
  InboxRules({{"[Any Categories]", "64", "Low"}});
  EXPECT_EQ(importance(), 0);
  EXPECT_EQ(importance(), 0);
}

TEST_F(ArrivalsTest, AnItemThatCannotBeSavedTeachesTheConversationNothing) {
  for (bool fails : {false, true}) {
    G().goConversationsDoc->document_element().remove_children();
    InboxRules({{"[Any Categories]", "64", "High"}});  // the importance changes, so a save follows
    auto item = session->Deliver(session->Folder("Inbox"),
                                 {{"Subject", outlook::PropValue(std::string("Offer"))},
                                  {"Categories", outlook::PropValue(std::string("Sales"))}},
                                 outlook::olMail);
    if (fails) {
      item->faults.Fail("Close", static_cast<std::int32_t>(0x80004005), "The operation failed.");
      item->faults.Fail("Save", static_cast<std::int32_t>(0x80004005), "The operation failed.");
    }
    mEvents::AddItemEvent(item, mCatActions::kActionInbox);
    Advance(100);
    EXPECT_EQ(Remembered("Offer"), fails ? "(none)" : "Sales") << fails;
    EXPECT_EQ(item->IsDirty(), fails);
  }
}

TEST_F(ArrivalsTest, CategoriesFromTheConversationAreSavedWhenTheFlagStepChangesNothing) {
  // Clearing the flag of an item that has none changes nothing.
  InboxRules({{"Finance", "128", "Clear Flag"}});
  Remember("Budget", "Finance");
  auto item = Arrive("RE: Budget", "");
  Advance(100);
  EXPECT_EQ(item->Categories(), "Finance");
  EXPECT_FALSE(item->IsDirty());
}

TEST_F(ArrivalsTest, WithConversationCategorizingOnAnItemWithoutTopicIsLeftAlone) {
  InboxRules({{"[No Categories]", "2", "Seen"}});
  for (bool autoCat : {true, false}) {
    Option("AutoCatInbox", autoCat);
    auto item = Arrive("", "");
    Advance(100);
    // With it off the Inbox actions still run.
    EXPECT_EQ(item->Categories(), autoCat ? "" : "Seen") << autoCat;
    EXPECT_FALSE(item->IsDirty());
  }
}

TEST_F(ArrivalsTest, AMoveComesLastAfterTheSaveTheMemoryAndTheReadState) {
  const outlook::FolderPtr projects = session->Folder("\\\\Mailbox\\Inbox\\Projects");
  InboxRules({{"Finance", "8", "Mark as Read"}, {"Finance", "1", projects->EntryID() + "," + projects->StoreID()}});
  Remember("Budget", "Finance");
  auto item = Arrive("Budget", "Notes");
  EXPECT_TRUE(item->UnRead());
  Advance(100);
  EXPECT_EQ(item->Parent()->Name(), "Projects");
  EXPECT_EQ(item->Categories(), "Notes, Finance");
  EXPECT_FALSE(item->UnRead());
  EXPECT_FALSE(item->IsDirty());
  EXPECT_EQ(Remembered("Budget"), "Notes, Finance");
  EXPECT_EQ(projects->Items()->Count(), 1);
  EXPECT_EQ(ErrorLogText(), "");
}

}  // namespace
}  // namespace qy::test
