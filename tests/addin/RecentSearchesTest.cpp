// The recent searches of the combo-bar document: the newest last, a repeated
// text moved to the end, at most 60, an empty text ignored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Process.h"
#include "menus/mComboDoc.h"
#include "tests/addin/mSinkInspFixture.h"

namespace qy::test {
namespace {

class RecentSearchesTest : public OutlookTest {
protected:
  void SetUp() override {
    OutlookTest::SetUp();
    StartOutlook(14);
  }
  std::vector<std::string> Recent() {
    std::vector<std::string> texts;
    for (pugi::xml_node n : G().goComboDoc->document_element().child("SearchStrings").child("Recent").children()) {
      EXPECT_STREQ(n.name(), "Search");
      texts.emplace_back(n.attribute("SearchString").value());
    }
    return texts;
  }
};

TEST_F(RecentSearchesTest, ARepeatedSearchMovesToTheEndAndAnEmptyOneIsIgnored) {
  for (const char* s : {"Budget", "Travel", "budget", "Budget", ""}) mComboDoc::SaveRecentSearch(s, "test");
  EXPECT_EQ(Recent(), (std::vector<std::string>{"Travel", "budget", "Budget"}));
  EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(RecentSearchesTest, SixtyAreKeptAndTheOldestGoes) {
  for (int i = 1; i <= 61; ++i) mComboDoc::SaveRecentSearch("Search " + std::to_string(i), "test");
  const std::vector<std::string> recent = Recent();
  ASSERT_EQ(recent.size(), 60u);
  EXPECT_EQ(recent.front(), "Search 2");
  EXPECT_EQ(recent.back(), "Search 61");
}

}  // namespace
}  // namespace qy::test
