// Outlook's master category list as the add-in reaches it from Outlook 2007
// on: the Categories collection operations, whose erasing refreshes the main
// windows of the connected add-in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "categories/mCategories.h"
#include "core/CallsUp.h"
#include "menus/mRibbonBar.h"
#include "platform/outlook/NameSpace.h"
#include "tests/categories/HubOutlook.h"
#include "tests/core/OutlookAppFixture.h"

namespace qy::test {
namespace {

class CategoriesCollectionTest : public OutlookAppTest {
protected:
  void SetUp() override {
    OutlookAppTest::SetUp();
    StartOutlook(15);
    HubHoldsOutlook(app, 15, AppFolder());
    // Erasing refreshes every main window's icons and menus, which the add-in
    // answers for once it is connected.
    hooks::InstallFromAddIn();
  }
  outlook::CategoriesPtr Outlook() { return app->Ns()->MasterCategories(); }
  std::vector<std::string> OutlookNames() {
    std::vector<std::string> names;
    for (const auto& c : Outlook()->All()) names.push_back(c->HostName() + "=" + std::to_string(c->HostColor()));
    return names;
  }
};

TEST_F(CategoriesCollectionTest, TheListStringJoinsOutlooksNamesInOrder) {
  EXPECT_EQ(mCategories::Get2007MasterCategoriesString(), "Red Category;Blue Category");
  mCategories::Erase2007MasterCategories({});
  EXPECT_EQ(mCategories::Get2007MasterCategoriesString(), "");
}

TEST_F(CategoriesCollectionTest, CopyingAddsWithoutColourAndPassesOverRefusals) {
  Outlook()->faults.Fail("Add", 0x80004005, "Unspecified error", 1);
  mCategories::CopyTo2007MasterCategories({"Home", "red category", "Trip"});
  EXPECT_EQ(OutlookNames(), (std::vector<std::string>{"Red Category=1", "Blue Category=8", "Trip=0"}));
  G().golApp.reset();
  EXPECT_EQ(RaisedBy([] { mCategories::CopyTo2007MasterCategories({"Home"}); }).number, 0);
}

TEST_F(CategoriesCollectionTest, ErasingKeepsTheListedNamesAndRefreshesTheCache) {
  Outlook()->Add("Trip", outlook::olCategoryColorTeal);
  ASSERT_EQ(mRibbonBar::Get2007MasterCategories()->size(), 3u);
  mCategories::Erase2007MasterCategories({"RED CATEGORY", "trip", "Elsewhere"});
  EXPECT_EQ(OutlookNames(), (std::vector<std::string>{"Red Category=1", "Trip=6"}));
  EXPECT_EQ(*mRibbonBar::Get2007MasterCategories(), (std::vector<std::string>{"Red Category", "Trip"}));
  mCategories::Erase2007MasterCategories({});
  EXPECT_TRUE(OutlookNames().empty());
  EXPECT_TRUE(mRibbonBar::Get2007MasterCategories()->empty());
}

}  // namespace
}  // namespace qy::test
