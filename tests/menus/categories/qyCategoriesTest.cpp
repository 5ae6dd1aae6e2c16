// Colours given to master categories: an existing category takes the colour
// at once, a missing one goes through the batch queue, whose first batch
// after a quiet spell runs at once and whose later requests wait on its
// timer; a failed batch leaves nothing behind that would stop later ones.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "categories/mCategories.h"
#include "categories/qyCategories.h"
#include "menus/mRibbonBar.h"
#include "platform/outlook/NameSpace.h"
#include "tests/categories/HubOutlook.h"
#include "tests/core/OutlookAppFixture.h"

namespace qy::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr std::int32_t kFail = static_cast<std::int32_t>(0x80004005);

class CategoryColorTest : public OutlookAppTest {
protected:
  // Outlook 2013 whose master list is Red Category (1), Blue Category (8),
  // Work (0).
  void SetUp() override {
    OutlookAppTest::SetUp();
    StartOutlook(15);
    HubHoldsOutlook(app, 15, AppFolder());
    Outlook()->Add("Work", outlook::olCategoryColorNone);
  }
  outlook::CategoriesPtr Outlook() { return app->Ns()->MasterCategories(); }
  std::vector<std::string> OutlookNames() {
    std::vector<std::string> names;
    for (const auto& c : Outlook()->All()) names.push_back(c->HostName() + "=" + std::to_string(c->HostColor()));
    return names;
  }
  qyCategories& Queue() { return qyCategories::Instance(); }
  std::vector<std::string> Queued() {
    std::vector<std::string> out;
    for (const auto& [name, color] : Queue().Queued()) out.push_back(name + "=" + std::to_string(color));
    return out;
  }
  // Lets the batch timer run out.
  void Tick() { Win().Advance(qyCategories::kBatchDelay); }
};

TEST_F(CategoryColorTest, AnExistingCategoryTakesTheColourOfTheFirstNameOutlookHas) {
  const struct {
    const char* criteria;
    std::vector<std::string> outlook;
  } cases[] = {
      {"work", {"Red Category=1", "Blue Category=8", "Work=5"}},
      {" Nobody ; blue category, Work", {"Red Category=1", "Blue Category=5", "Work=0"}},
      {"Red Category,Blue Category", {"Red Category=5", "Blue Category=8", "Work=0"}},
  };
  for (const auto& c : cases) {
    Outlook()->Item("Red Category")->Color(outlook::olCategoryColorRed);
    Outlook()->Item("Blue Category")->Color(outlook::olCategoryColorBlue);
    Outlook()->Item("Work")->Color(outlook::olCategoryColorNone);
    mCategories::AssignCategoryColor(c.criteria, outlook::olCategoryColorGreen);
    EXPECT_EQ(OutlookNames(), c.outlook) << c.criteria;
    EXPECT_THAT(Queued(), IsEmpty()) << c.criteria;
    EXPECT_FALSE(Queue().Pending()) << c.criteria;
  }
}

TEST_F(CategoryColorTest, ABlankCriteriaDoesNothing) {
  app->Ns()->faults.Fail("Categories", kFail, "Unspecified error");
  EXPECT_EQ(RaisedBy([] { mCategories::AssignCategoryColor("  ", outlook::olCategoryColorRed); }).number, 0);
  EXPECT_THAT(Queued(), IsEmpty());
}

TEST_F(CategoryColorTest, TheFirstRequestAddsAtOnceWithoutRefreshingTheCache) {
  ASSERT_EQ(mRibbonBar::Get2007MasterCategories()->size(), 3u);
  mCategories::AssignCategoryColor("New1", outlook::olCategoryColorTeal);
  EXPECT_EQ(OutlookNames().back(), "New1=6");
  EXPECT_FALSE(Queue().Pending());
  EXPECT_THAT(Queued(), IsEmpty());
  // The caller refreshes the cache itself.
  EXPECT_EQ(mRibbonBar::Get2007MasterCategories()->size(), 3u);
}

TEST_F(CategoryColorTest, OfAListOutlookLacksOnlyTheLastNameIsAdded) {
  mCategories::AssignCategoryColor("Alpha;Beta, Gamma ", outlook::olCategoryColorOrange);
  EXPECT_THAT(OutlookNames(), ElementsAre("Red Category=1", "Blue Category=8", "Work=0", "Gamma=2"));
}

TEST_F(CategoryColorTest, RequestsSoonAfterABatchWaitForTheTimerAndTheLastColourWins) {
  ASSERT_EQ(mRibbonBar::Get2007MasterCategories()->size(), 3u);
  mCategories::AssignCategoryColor("New1", outlook::olCategoryColorTeal);
  clock->Advance(4000);
  mCategories::AssignCategoryColor("New2", outlook::olCategoryColorRed);
  mCategories::AssignCategoryColor("Third", outlook::olCategoryColorBlue);
  mCategories::AssignCategoryColor("NEW2", outlook::olCategoryColorPurple);
  EXPECT_TRUE(Queue().Pending());
  EXPECT_THAT(Queued(), ElementsAre("Third=8", "NEW2=9"));
  EXPECT_EQ(OutlookNames().size(), 4u) << "nothing is added before the tick";

  Win().Advance(qyCategories::kBatchDelay - 1);
  EXPECT_EQ(OutlookNames().size(), 4u);
  Win().Advance(1);
  EXPECT_THAT(OutlookNames(),
              ElementsAre("Red Category=1", "Blue Category=8", "Work=0", "New1=6", "Third=8", "NEW2=9"));
  EXPECT_FALSE(Queue().Pending());
  EXPECT_THAT(Queued(), IsEmpty());
  // The tick compared the cache with Outlook and took the new names in.
  EXPECT_EQ(mRibbonBar::GetCategoryColor("new2"), outlook::olCategoryColorPurple);
  EXPECT_EQ(mRibbonBar::Get2007MasterCategories()->size(), 6u);
}

TEST_F(CategoryColorTest, AfterMoreThanFiveQuietSecondsTheNextRequestRunsAtOnceAgain) {
  mCategories::AssignCategoryColor("New1", outlook::olCategoryColorTeal);
  const struct {
    std::int32_t quietMs;
    bool atOnce;
  } cases[] = {{5000, false}, {5999, false}, {6000, true}};
  int n = 0;
  for (const auto& c : cases) {
    clock->Advance(c.quietMs);
    const std::string name = "Later" + std::to_string(++n);
    mCategories::AssignCategoryColor(name, outlook::olCategoryColorRed);
    EXPECT_EQ(OutlookNames().back() == name + "=1", c.atOnce) << c.quietMs;
    EXPECT_EQ(Queue().Pending(), !c.atOnce) << c.quietMs;
    Tick();
    EXPECT_EQ(OutlookNames().back(), name + "=1") << c.quietMs;
  }
}

TEST_F(CategoryColorTest, AnAddOutlookRefusesIsSkippedAndTheRestOfTheBatchGoesOn) {
  mCategories::AssignCategoryColor("New1", outlook::olCategoryColorTeal);
  Queue().Add("Refused", outlook::olCategoryColorRed);
  Queue().Add("work", outlook::olCategoryColorRed);  // Outlook has it already
  Queue().Add("Trip", outlook::olCategoryColorGreen);
  Outlook()->faults.Fail("Add", kFail, "Unspecified error", 1);
  Tick();
  EXPECT_THAT(OutlookNames(), ElementsAre("Red Category=1", "Blue Category=8", "Work=0", "New1=6", "Trip=5"));
  EXPECT_FALSE(Queue().Pending());
}

TEST_F(CategoryColorTest, AFailedBatchAtOnceIsPassedOnAndLaterRequestsStillGetAdded) {
  app->Ns()->faults.Fail("Categories", kFail, "Unspecified error");
  EXPECT_EQ(RaisedBy([&] { Queue().Add("Lost", outlook::olCategoryColorRed); }).number, kFail);
  EXPECT_FALSE(Queue().Adding());
  EXPECT_FALSE(Queue().Pending());
  EXPECT_THAT(Queued(), IsEmpty()) << "the pairs of a failed batch are dropped";

  app->Ns()->faults.HealAll();
  Queue().Add("Kept", outlook::olCategoryColorBlue);
  EXPECT_TRUE(Queue().Pending()) << "a failed batch counts as a batch that just ended";
  Tick();
  EXPECT_THAT(OutlookNames(), ElementsAre("Red Category=1", "Blue Category=8", "Work=0", "Kept=8"));
}

TEST_F(CategoryColorTest, AFailedTickIsRecordedReleasesItsTimerAndTheNextRequestIsAdded) {
  mCategories::AssignCategoryColor("New1", outlook::olCategoryColorTeal);
  Queue().Add("Lost", outlook::olCategoryColorRed);
  ASSERT_TRUE(Queue().Pending());
  app->Ns()->faults.Fail("Categories", kFail, "Unspecified error");
  Tick();
  EXPECT_THAT(ErrorLog(), HasSubstr("qyCategories.AddCategoriesTimer_Timer"));
  EXPECT_FALSE(Queue().Pending());
  EXPECT_FALSE(Queue().Adding());
  EXPECT_THAT(Queued(), IsEmpty());

  app->Ns()->faults.HealAll();
  Queue().Add("Kept", outlook::olCategoryColorBlue);
  Tick();
  EXPECT_EQ(OutlookNames().back(), "Kept=8");
  EXPECT_THAT(OutlookNames(), ::testing::Not(::testing::Contains("Lost=1")));
}

TEST_F(CategoryColorTest, ReleasedAtUnloadQueuedPairsAreNotAdded) {
  mCategories::AssignCategoryColor("New1", outlook::olCategoryColorTeal);
  Queue().Add("Late", outlook::olCategoryColorRed);
  Queue().Release();
  EXPECT_FALSE(Queue().Pending());
  Tick();
  EXPECT_EQ(OutlookNames().back(), "New1=6");
}

}  // namespace
}  // namespace qy::test
