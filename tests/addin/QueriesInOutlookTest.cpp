// The add-in's query terms as Outlook takes them: a category and a date
// criterion built into a view filter and into an Instant Search, applied in
// the emulated Outlook (clock at Wednesday 3/7/2012 14:30), narrow what the
// main window lists to the matching items.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "categories/mQueries.h"
#include "tests/addin/mSinkInspFixture.h"

namespace qy::test {
namespace {

const char* const kQueryMailbox = R"(<Mailbox UserName="Anna Lee">
  <Store Name="Mailbox - Anna Lee" Default="True">
    <Folder Name="Inbox" Default="Inbox">
      <Item Id="budget" Subject="Budget 2012" Categories="Business" ReceivedTime="2012-03-06 09:15:00"/>
      <Item Id="review" Subject="Review" Categories="Business, Travel" ReceivedTime="2012-02-20 10:00:00"/>
      <Item Id="trip" Subject="Trip to Lisbon" Categories="Travel" ReceivedTime="2012-03-07 08:00:00"/>
      <Item Id="shop" Subject="Shop" Categories="Business Partners" ReceivedTime="2012-03-05 11:00:00"/>
    </Folder>
  </Store>
  <Explorer Folder="Inbox"/>
</Mailbox>)";

class QueriesInOutlookTest : public OutlookTest {
protected:
  void SetUp() override {
    OutlookTest::SetUp();
    P().settings.msLocalizationsFileName = AppFolder() / "Settings" / "Localizations.xml";
    StartOutlook(15, kQueryMailbox);
    G().gSearchEngineType = 4;
    explorer = app->HostActiveExplorer();
  }
  // The terms joined as the add-in joins them, less the leading operator.
  static std::string Query(std::int32_t comboType, const std::string& date) {
    std::string q = mQueries::BuildQueryString("Business", "Category", comboType, 1) +
                    mQueries::BuildQueryString(date, "Date", comboType, 1);
    EXPECT_EQ(q.rfind(" AND ", 0), 0u) << q;
    return q.substr(5);
  }
  std::vector<std::string> Listed() {
    std::vector<std::string> ids;
    for (const auto& item : explorer->HostListedItems())
      for (const char* id : {"budget", "review", "trip", "shop"})
        if (Item(id) == item) ids.push_back(id);
    return ids;
  }
  outlook::ExplorerPtr explorer;
};

TEST_F(QueriesInOutlookTest, AViewFilterOfACategoryAndADateListsOnlyTheMatchingItems) {
  auto view = explorer->CurrentView();
  const struct {
    const char* date;
    std::vector<std::string> ids;  // newest first, as the view orders them
  } cases[] = {
      {"Received.This Week", {"budget"}},     {"Received.Last Month", {"review"}},
      {"Received.On.03/06/2012", {"budget"}}, {"Received.On or Before.03/01/2012", {"review"}},
      {"Received.Date Not Set", {}},
  };
  for (const auto& c : cases) {
    view->Filter(Query(1, c.date));
    EXPECT_EQ(Listed(), c.ids) << view->Filter();
  }
}

TEST_F(QueriesInOutlookTest, AnInstantSearchOfACategoryAndADateListsOnlyTheMatchingItems) {
  const struct {
    const char* date;
    std::vector<std::string> ids;
  } cases[] = {
      {"Received.This Week", {"budget"}},
      {"Received.On.02/20/2012", {"review"}},
      {"Received.On or After.03/01/2012", {"budget"}},
  };
  for (const auto& c : cases) {
    explorer->Search(Query(2, c.date), outlook::olSearchScopeCurrentFolder);
    EXPECT_EQ(Listed(), c.ids) << explorer->HostActiveSearch().query;
  }
  explorer->ClearSearch();
  EXPECT_EQ(Listed(), (std::vector<std::string>{"trip", "budget", "shop", "review"}));
}

}  // namespace
}  // namespace qy::test
