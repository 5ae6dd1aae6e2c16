// The conversation memory over many topics: storing, replacing and
// forgetting entries leaves the document a plain list would (one entry per
// topic, the newest last), look-ups answer from it, and both stay right when
// the document is replaced, cleared, aged or added to from outside.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "categories/mSpecialDocs.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/Item.h"
#include "platform/outlook/Mailbox.h"
#include "platform/outlook/Session.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class ConversationMemoryTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    FixLanguageFacts();
    app = outlook::LoadMailboxText(
        "<Mailbox><Store Name=\"Mailbox - Anna Lee\" Default=\"True\"><Folder Name=\"Inbox\" Default=\"Inbox\">"
        "<Item Id=\"m1\" Subject=\"Budget\" ConversationTopic=\"Budget\" Categories=\"Red\"/>"
        "</Folder></Store></Mailbox>",
        15, *machine);
    session = std::make_unique<outlook::Session>(app);
    G().golApp = app;
    G().glOutlookVersion = 15;
    item = session->Folder("Inbox")->StoredItems().front();
    NewMemory();
  }
  void TearDown() override {
    item.reset();
    session.reset();
    app.reset();
    CoreTest::TearDown();
  }

  static void NewMemory() {
    G().goConversationsDoc = std::make_shared<XmlDoc>();
    G().goConversationsDoc->append_child("Conversations");
  }
  static std::string Today() { return std::to_string(static_cast<std::int64_t>(vb::Now().value)); }
  void Save(const std::string& topic, const std::string& categories) {
    mSpecialDocs::SaveConversation(item, topic, categories, 7);
  }
  // An entry added as a loaded file holds it.
  static void Remember(const std::string& topic, const std::string& categories, const std::string& day) {
    pugi::xml_node entry = G().goConversationsDoc->document_element().append_child("Conversation");
    entry.append_attribute("ConversationTopic").set_value(topic.c_str());
    entry.append_attribute("Categories").set_value(categories.c_str());
    entry.append_attribute("Day").set_value(day.c_str());
  }
  // The memory as "topic=categories" in document order.
  static std::vector<std::string> Memory() {
    std::vector<std::string> rows;
    for (pugi::xml_node n : G().goConversationsDoc->document_element().children())
      rows.push_back(std::string(n.attribute("ConversationTopic").value()) + "=" + n.attribute("Categories").value());
    return rows;
  }

  outlook::ApplicationPtr app;
  std::unique_ptr<outlook::Session> session;
  outlook::ItemPtr item;
};

// The rule of the memory, written plainly: a write takes every entry of its
// topic out and, with categories, appends one.
struct PlainMemory {
  std::vector<std::pair<std::string, std::string>> entries;
  void Save(const std::string& topic, const std::string& categories) {
    std::erase_if(entries, [&](const auto& e) { return e.first == topic; });
    if (!categories.empty()) entries.emplace_back(topic, categories);
  }
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (const auto& [topic, categories] : entries) rows.push_back(topic + "=" + categories);
    return rows;
  }
  std::string Find(const std::string& topic) const {
    for (const auto& [t, categories] : entries)
      if (t == topic) return categories;
    return {};
  }
};

TEST_F(ConversationMemoryTest, ManyWritesOverManyTopicsLeaveWhatThePlainRuleLeaves) {
  PlainMemory plain;
  // A fixed sequence: topics repeat at all distances, every seventh write
  // forgets its topic, and topics differ only in case or blanks too.
  std::uint32_t seed = 12345;
  const auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8) % 400; };
  for (int i = 0; i < 4000; ++i) {
    const std::uint32_t n = next();
    const std::string topic = (n % 3 == 0 ? "topic " : n % 3 == 1 ? "Topic " : "Topic  ") + std::to_string(n / 3);
    const std::string categories = i % 7 == 0 ? "" : "Cat " + std::to_string(i);
    Save(topic, categories);
    plain.Save(topic, categories);
    if (i % 500 == 499) {
      ASSERT_THAT(Memory(), ElementsAreArray(plain.Rows())) << "after write " << i;
    }
  }
  EXPECT_THAT(Memory(), ElementsAreArray(plain.Rows()));
  for (std::uint32_t n = 0; n < 400; ++n) {
    const std::string topic = (n % 3 == 0 ? "topic " : n % 3 == 1 ? "Topic " : "Topic  ") + std::to_string(n / 3);
    EXPECT_EQ(mSpecialDocs::GetCategoriesBySubject(topic), plain.Find(topic)) << topic;
  }
}

TEST_F(ConversationMemoryTest, ALoadedFileWithRepeatedTopicsIsReadFromItsFirstEntryAndWrittenAsOne) {
  Remember("Budget", "Old", "40000");
  Remember("Trip", "Travel", "40000");
  Remember("Budget", "Older", "40000");
  EXPECT_EQ(mSpecialDocs::GetCategoriesBySubject("Budget"), "Old");
  Save("Budget", "Red");
  EXPECT_THAT(Memory(), ElementsAre("Trip=Travel", "Budget=Red"));
  Remember("Trip", "Later", "40000");
  EXPECT_EQ(mSpecialDocs::GetCategoriesBySubject("Trip"), "Travel");
  Save("Trip", "");
  EXPECT_THAT(Memory(), ElementsAre("Budget=Red"));
  EXPECT_EQ(mSpecialDocs::GetCategoriesBySubject("Trip"), "");
}

// What others do to the document between two writes is seen by the next.
TEST_F(ConversationMemoryTest, WritesAndLookUpsFollowTheDocumentWhenItIsReplacedClearedAgedOrAddedTo) {
  Save("Budget", "Red");
  Save("Trip", "Travel");

  // Added to from outside, as a file loaded into the document.
  Remember("Plan", "Green", Today());
  EXPECT_EQ(mSpecialDocs::GetCategoriesBySubject("Plan"), "Green");
  Save("Plan", "Blue");
  EXPECT_THAT(Memory(), ElementsAre("Budget=Red", "Trip=Travel", "Plan=Blue"));

  // Cleared.
  G().goConversationsDoc->document_element().remove_children();
  EXPECT_EQ(mSpecialDocs::GetCategoriesBySubject("Budget"), "");
  Save("Budget", "Purple");
  EXPECT_THAT(Memory(), ElementsAre("Budget=Purple"));

  // Replaced by another document (the next start), also one holding the
  // same topics.
  const XmlDocPtr before = G().goConversationsDoc;
  NewMemory();
  Remember("Budget", "Yellow", Today());
  EXPECT_EQ(mSpecialDocs::GetCategoriesBySubject("Budget"), "Yellow");
  Save("Trip", "Travel");
  Save("Budget", "Orange");
  EXPECT_THAT(Memory(), ElementsAre("Trip=Travel", "Budget=Orange"));
  EXPECT_THAT(before->document_element().first_child().attribute("Categories").value(), ::testing::StrEq("Purple"));

  // Aged at start: old entries go, and a write of their topic appends anew.
  Remember("Old", "Grey", "30000");
  Save("Trip", "Travel, Red");
  mSpecialDocs::CleanConversationDoc();
  EXPECT_THAT(Memory(), ElementsAre("Budget=Orange", "Trip=Travel, Red"));
  EXPECT_EQ(mSpecialDocs::GetCategoriesBySubject("Old"), "");
  Save("Old", "Black");
  Save("Budget", "White");
  EXPECT_THAT(Memory(), ElementsAre("Trip=Travel, Red", "Old=Black", "Budget=White"));
}

}  // namespace
}  // namespace qy::test
