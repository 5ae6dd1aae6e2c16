// The Categories text of an Outlook item beside the add-in's category string:
// the names joined by the machine's list separator for Outlook, and every
// separator Outlook may use read back as a comma; on a ";" machine a write
// through the engine's item wrapper keeps the names apart in Outlook.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "categories/ItemWrap.h"
#include "categories/mOutlookCategories.h"
#include "tests/categories/OutlookSessionFixture.h"

namespace qy::test {
namespace {

struct TextCase {
  const char* text;
  const char* separator;
  const char* expected;
};

TEST(mOutlookCategoriesTest, ACategoryStringIsJoinedByTheListSeparatorForOutlook) {
  const TextCase cases[] = {
      {"Business, Urgent, Customers", ";", "Business; Urgent; Customers"},
      {"A,B", ";", "A; B"},
      {" A ,, B ,", ";", "A; B"},                    // blanks next to a comma and empty names go
      {"Key  Customer,B", ";", "Key  Customer; B"},  // blanks inside a name stay
      {"Single", ";", "Single"},
      {"", ";", ""},
      {"A, B", "|", "A| B"},
      {"A, B", "\xD8\x9B", "A\xD8\x9B B"},  // a separator of more than one byte (U+061B)
      // A comma machine takes the text as the add-in has always written it.
      {"A,B", ",", "A,B"},
      {" A ,B,", ",", " A ,B,"},
      {"A, B", "", "A, B"},
  };
  for (const TextCase& c : cases)
    EXPECT_EQ(mOutlookCategories::ForOutlook(c.text, c.separator), c.expected)
        << "\"" << c.text << "\" for separator \"" << c.separator << "\"";
}

TEST(mOutlookCategoriesTest, OutlooksTextIsReadWithCommasWhateverTheSeparator) {
  const TextCase cases[] = {
      {"Business; Urgent", ";", "Business, Urgent"},
      {"Business; Urgent", ",", "Business, Urgent"},  // ";" reads as "," everywhere
      {"Business, Urgent", ",", "Business, Urgent"},
      {"A| B; C", "|", "A, B, C"},
      {"A\xD8\x9B B", "\xD8\x9B", "A, B"},
      {"", ";", ""},
  };
  for (const TextCase& c : cases)
    EXPECT_EQ(mOutlookCategories::FromOutlook(c.text, c.separator), c.expected)
        << "\"" << c.text << "\" for separator \"" << c.separator << "\"";
  // A normal form goes to Outlook and back unchanged on every machine.
  for (const char* separator : {",", ";", "|", "\xD8\x9B"})
    EXPECT_EQ(
        mOutlookCategories::FromOutlook(mOutlookCategories::ForOutlook("Red, Key Account, Blue", separator), separator),
        "Red, Key Account, Blue")
        << separator;
}

const char* kTwoMails = R"(<Mailbox><Store Name="Mailbox" Default="True">
    <Folder Name="Inbox" Default="Inbox">
      <Item Id="mail" Subject="Offer" Categories="Red, Blue"/>
    </Folder></Store></Mailbox>)";

class OutlookCategoriesMachineTest : public OutlookSessionTest {
protected:
  void ListSeparator(const std::string& separator) {
    platform::MachineConfig config = machine->config();
    config.regional.listSeparator = separator;
    machine->SetConfig(config);
  }
};

TEST_F(OutlookCategoriesMachineTest, TheMachinesSeparatorDecidesAndAWrittenListStaysApartInOutlook) {
  ListSeparator(";");
  StartOutlook(15, kTwoMails);
  EXPECT_EQ(mOutlookCategories::ListSeparator(), ";");
  EXPECT_EQ(mOutlookCategories::ForOutlook("Red, Blue"), "Red; Blue");
  auto mail = session->FixtureItem("mail");
  ASSERT_EQ(mail->Categories(), "Red; Blue");
  EXPECT_EQ(mOutlookCategories::FromOutlook(mail->Categories()), "Red, Blue");
  // The engine's write of a category string: three names in Outlook, each
  // found by a filter on it.
  ErrorTally tally;
  bool bError = false;
  ItemWrap wrap;
  wrap.Derazozade(mail, "Red, Blue, Green", tally, bError);
  ASSERT_FALSE(bError);
  EXPECT_EQ(mail->Categories(), "Red; Blue; Green");
  mail->Save();
  const auto items = session->Folder("Inbox")->Items();
  for (const char* name : {"Red", "Blue", "Green"})
    EXPECT_EQ(items->Restrict(std::string("[Categories] = '") + name + "'")->Count(), 1) << name;

  // Without anything to replace the text itself is the answer.
  std::string buffer;
  const std::string plain = "Red, Blue";
  EXPECT_EQ(&mOutlookCategories::FromOutlook(plain, buffer), &plain);
  const std::string outlook = "Red; Blue";
  EXPECT_EQ(mOutlookCategories::FromOutlook(outlook, buffer), "Red, Blue");
  ListSeparator("|");
  const std::string other = "Red| Blue";
  EXPECT_EQ(mOutlookCategories::FromOutlook(other, buffer), "Red, Blue");
  ListSeparator(",");
  EXPECT_EQ(mOutlookCategories::ListSeparator(), ",");
  EXPECT_EQ(&mOutlookCategories::FromOutlook(other, buffer), &other);
}

}  // namespace
}  // namespace qy::test
