// The two dock-position value sets: the Category Editor's places in an
// Outlook 2003/2007 main window and Office's task-pane positions.
#include <gtest/gtest.h>

#include <type_traits>

#include "editor/DockPosition.h"

namespace qy::test {
namespace {

// The two sets overlap in their raw values: tag "1" is ItemList here while number 1 is Top there.
// An implicit conversion either way would let one pass for the other unnoticed.
static_assert(!std::is_convertible_v<CEDockPosition, CTPDockPosition>);
static_assert(!std::is_convertible_v<CTPDockPosition, CEDockPosition>);

TEST(DockPositionTest, EditorPositionsComeFromTheFormsTag) {
  struct Case {
    const char* tag;
    std::optional<CEDockPosition> expected;
  };
  // The whole tag has to match. "1a" and " 1" hold a valid digit but still give no position, so a
  // lenient number parser would break these cases.
  for (const Case& c : {Case{"0", CEDockPosition::NavigationPane}, Case{"1", CEDockPosition::ItemList},
                        Case{"2", CEDockPosition::ToDoBar}, Case{"", std::nullopt}, Case{"3", std::nullopt},
                        Case{"-1", std::nullopt}, Case{"1a", std::nullopt}, Case{" 1", std::nullopt}}) {
    EXPECT_EQ(CEDockPositionFromTag(c.tag), c.expected) << "'" << c.tag << "'";
    if (c.expected) {
      EXPECT_EQ(CEDockPositionTag(*c.expected), c.tag);
    }
  }
}

TEST(DockPositionTest, TaskPanePositionsAreOfficesFiveNumbers) {
  EXPECT_EQ(CTPDockPositionFromNumber(0), CTPDockPosition::Left);
  EXPECT_EQ(CTPDockPositionFromNumber(1), CTPDockPosition::Top);
  EXPECT_EQ(CTPDockPositionFromNumber(2), CTPDockPosition::Right);
  EXPECT_EQ(CTPDockPositionFromNumber(3), CTPDockPosition::Bottom);
  EXPECT_EQ(CTPDockPositionFromNumber(4), CTPDockPosition::Floating);
  // 5 and -1 lie directly outside the range 0 to 4 and must give an empty result, not a cast to an
  // unnamed enumerator.
  EXPECT_EQ(CTPDockPositionFromNumber(5), std::nullopt);
  EXPECT_EQ(CTPDockPositionFromNumber(-1), std::nullopt);
}

}  // namespace
}  // namespace qy::test
