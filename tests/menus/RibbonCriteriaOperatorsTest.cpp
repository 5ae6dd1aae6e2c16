// The operator the ribbon gives a criterion of its search and filter terms:
// by the entry's caption and kind, the search engine and the group drop-down.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/Process.h"
#include "menus/mRibbonBar.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

class RibbonCriteriaOperators : public CoreTest {};

TEST_F(RibbonCriteriaOperators, TheCaptionAndKindSetTheOperatorOfATerm) {
  struct Case {
    const char* caption;
    const char* criteria;
    const char* menuType;
    std::int32_t engine;
    std::int32_t group;
    std::int32_t expected;
  } cases[] = {
      {"&Unread", "x", "Read Status", 4, 3, 2},
      {"&Read", "x", "Read Status", 4, 3, 1},
      {"&No Categories", "x", "Has Categories", 4, 3, 2},
      {"No Attachments", "x", "Has Attachments", 4, 3, 2},
      {"&Read", "x", "Read Status", 8, 3, 0},       // Lookeen has no term for it
      {"Mail", "x", "Outlook Item Type", 4, 3, 0},  // only Taglocity has one
      {"Mail", "x", "Outlook Item Type", 16, 3, 1},
      {"All X", "#Group.Menu.Item#", "Category", 4, 1, 1},
      {"All X", "#Group.Menu.Item#", "Category", 4, 2, 3},  // None: leaves joined by OR
      {"Any X", "a@b", "Email Address", 4, 2, 2},
      {"X", "", "Category", 4, 3, 0},
  };
  for (const Case& c : cases) {
    G().gSearchEngineType = c.engine;
    mRibbonBar::GroupDropDownIndex(c.group);
    std::int32_t lListIndex = 0;
    std::int32_t lComboType = 2;
    mRibbonBar::UpdateCriteria(c.caption, c.criteria, "Node.1", c.menuType, lListIndex, lComboType);
    EXPECT_EQ(lListIndex, c.expected) << c.caption << "/" << c.menuType << "/" << c.engine;
  }
}

}  // namespace
}  // namespace qy::test
