// The Category Editor keeps its bars and its grid's columns in the section
// "Category Editor" of the settings document: a hidden toolbar stays hidden
// at the next load, the unload stores the bars, a change of the sort order
// stores the grid's columns under its tag, and the next load restores them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "core/Process.h"
#include "core/mGraphics.h"
#include "editor/frmCategories.h"
#include "settings_ui/layouts/mSettingsLayouts.h"
#include "tests/addin/ExplWrapFixture.h"
#include "tests/addin/editor/EditorFixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;
namespace cmd = CategoryEditorCommand;

class EditorLayoutTest : public ExplWrapTest, public ::testing::WithParamInterface<std::int32_t> {
protected:
  void Reload() {
    Form()->Unload();
    LoadEditorInPane(Wrap(), Explorer());
    ASSERT_TRUE(Form()->Loaded());
  }
  std::string Stored(bool bReports, const std::string& name) {
    return mSettings::GetXMLLayoutString("Category Editor", bReports, name);
  }
};

INSTANTIATE_TEST_SUITE_P(Versions, EditorLayoutTest, ::testing::Values(12, 15),
                         [](const ::testing::TestParamInfo<std::int32_t>& info) {
                           return "Outlook" + std::to_string(info.param);
                         });

TEST_P(EditorLayoutTest, AToolbarTheUserHidesStaysHiddenAtTheNextLoad) {
  Start(GetParam());
  ShowEditor();
  ASSERT_TRUE(Form()->CommandBars.UserExecute(cmd::ID_TOOLBARS_STANDARD));
  EXPECT_FALSE(Form()->CommandBars.Bar(2).Visible);
  EXPECT_THAT(Stored(false, "CommandBars"), HasSubstr("Title=\"Standard\""))
      << "a change of a bar's visibility is stored at once";
  Reload();
  EXPECT_FALSE(Form()->CommandBars.Bar(2).Visible);
  EXPECT_TRUE(Form()->CommandBars.Bar(3).Visible);
}

TEST_P(EditorLayoutTest, TheUnloadStoresTheBarsAndASortStoresTheColumns) {
  Start(GetParam());
  ShowEditor();
  Form()->Unload();
  EXPECT_THAT(Stored(false, "CommandBars"), HasSubstr("<CommandBars>"));
  EXPECT_EQ(Stored(true, "CategoryEditor"), "") << "the grid's columns only after a sort";

  LoadEditorInPane(Wrap(), Explorer());
  ASSERT_TRUE(Form()->Loaded());
  auto& grid = Form()->CategoryEditor;
  grid.Columns().Find(2)->Width(123);
  grid.UserHeaderClick(grid.Columns().IndexOf(grid.Columns().Find(0)));
  const std::string stored = Stored(true, "CategoryEditor");
  EXPECT_THAT(stored, HasSubstr("<CategoryEditor>"));
  EXPECT_THAT(stored, HasSubstr("ItemIndex=\"2\" Width=\"123\""));

  Reload();
  auto& columns = Form()->CategoryEditor.Columns();
  EXPECT_EQ(columns.Find(2)->Width(), 123) << "the stored width comes back";
  EXPECT_TRUE(columns.Find(0)->Visible()) << "the check box shows whatever was stored";
  EXPECT_EQ(columns.Find(0)->Width(), mGraphics::IconSizeSmall() + 2);
}

}  // namespace
}  // namespace qy::test
