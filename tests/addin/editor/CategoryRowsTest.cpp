// The rows of the Category Editor against what is around them: the separate
// scroll bar of Outlook 2013 and later follows each rebuild of the rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Process.h"
#include "editor/frmCategories.h"
#include "tests/addin/ExplWrapFixture.h"

namespace qy::test {
namespace {

class CategoryRowsTest : public ExplWrapTest {
protected:
  // "many" carries 40 categories, "one" a single one.
  void StartEditor(std::int32_t version) {
    std::string sMany;
    for (int i = 0; i < 40; ++i) sMany += (i ? ", C" : "C") + std::to_string(100 + i);
    Start(version, "<Explorer Folder=\"Inbox\"/>",
          "<Item Id=\"many\" Subject=\"Many\" Categories=\"" + sMany +
              "\"/><Item Id=\"one\" Subject=\"One\" Categories=\"Alpha\"/>");
    ShowEditor();
  }
  frmCategories& Editor() { return *Form(); }
  void SelectAndRead(const std::vector<std::string>& ids) {
    Select(ids);
    Advance(2000);
  }
};

TEST_F(CategoryRowsTest, TheSeparateScrollBarFollowsEachRebuildOfTheRows) {
  StartEditor(15);
  codejock::ReportControl& grid = Editor().CategoryEditor;
  SelectAndRead({"many"});
  ASSERT_EQ(grid.RowCount(), 40);
  ASSERT_LT(grid.RowsPerPage(), 40) << "the rows do not fit the pane";
  EXPECT_TRUE(Editor().ScrollBarVert.Visible());
  SelectAndRead({"one"});
  ASSERT_EQ(grid.RowCount(), 1);
  EXPECT_FALSE(Editor().ScrollBarVert.Visible());
  // A rebuild of its own (as the view commands and the reloads run it).
  Editor().listCategories.Clear();
  for (int i = 0; i < 40; ++i) {
    Editor().listCategories.AddItem("N" + std::to_string(100 + i));
    Editor().listCategories.ItemData(i, kCategoryChecked);
  }
  Editor().LoadCategories(false);
  EXPECT_TRUE(Editor().ScrollBarVert.Visible());
  EXPECT_EQ(ErrorLog(), "");
}

}  // namespace
}  // namespace qy::test
