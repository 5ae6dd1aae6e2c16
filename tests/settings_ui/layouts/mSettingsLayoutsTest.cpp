// The saved state of command bars and grids in the window sections of the
// settings document: where each is stored, that a save replaces the stored
// element, that a load restores what was saved and leaves a control alone
// when nothing is stored, and the failures of a missing section.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "platform/ComError.h"
#include "platform/codejock/CommandBars.h"
#include "platform/codejock/ReportControl.h"
#include "platform/forms/Form.h"
#include "settings_ui/layouts/mSettingsLayouts.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

class frmLayoutHost : public forms::Form {
public:
  explicit frmLayoutHost(platform::Machine& m) : forms::Form(m, "frmLayoutHost") {}
  codejock::ReportControl Grid{*this, "Grid"};
  codejock::CommandBars Bars;

protected:
  void Design() override { Grid.Tag("CategoryEditor"); }
};

class mSettingsLayoutsTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    form = std::make_unique<frmLayoutHost>(*machine);
    form->Load();
    for (auto [index, caption] : {std::pair{0, ""}, {2, "Categories"}, {4, "Level"}})
      form->Grid.Columns().Add(index, caption, 100);
    form->Bars.AddAction(1, "One", "File");
    form->Bars.AddAction(2, "Two", "File");
    form->Bars.AddBar("Menu Bar", {1});
    form->Bars.AddBar("Standard", {1, 2});
  }
  void TearDown() override {
    form.reset();
    CoreTest::TearDown();
  }
  pugi::xml_node Section(const std::string& name) {
    for (pugi::xml_node s : G().goSettingsDoc->document_element().children("Section"))
      if (name == s.attribute("Name").value()) return s;
    return {};
  }
  // The number and text a call fails with (0: none).
  std::pair<std::int32_t, std::string> Failure(const std::function<void()>& call) {
    try {
      call();
    } catch (const PendingError& e) {
      return {e.number, e.description};
    }
    return {0, {}};
  }
  std::vector<std::int32_t> ColumnOrder() {
    std::vector<std::int32_t> order;
    for (const auto& c : form->Grid.Columns().All()) order.push_back(c->ItemIndex());
    return order;
  }
  std::unique_ptr<frmLayoutHost> form;
};

TEST_F(mSettingsLayoutsTest, AGridsStateIsStoredUnderItsLayoutNameAndComesBack) {
  auto& columns = form->Grid.Columns();
  columns.Find(2)->Width(140);
  columns.Find(4)->Visible(false);
  columns.Find(2)->SortAscending(false);
  columns.Move(columns.Find(4), 0);
  columns.SortOrder().Add(columns.Find(2));

  struct Case {
    std::int32_t layoutType;
    const char* element;
  };
  for (const Case c : {Case{0, "Report"}, Case{1, "Explorer"}, Case{-1, "CategoryEditor"}}) {
    mSettings::SaveReportLayout(form->Grid, "Category Editor", c.layoutType);
    const pugi::xml_node stored = Section("Category Editor").child("Reports").child(c.element);
    ASSERT_TRUE(stored) << c.element;
    EXPECT_EQ(std::string(stored.child("Columns").first_child().attribute("ItemIndex").value()), "4");
  }
  // Saving again replaces the stored element.
  mSettings::SaveReportLayout(form->Grid, "Category Editor", -1);
  std::size_t n = 0;
  for (pugi::xml_node child : Section("Category Editor").child("Reports").children("CategoryEditor")) n += !!child;
  EXPECT_EQ(n, 1u);

  // Another grid takes the state back.
  frmLayoutHost other(*machine);
  other.Load();
  for (std::int32_t index : {0, 2, 4}) other.Grid.Columns().Add(index, "", 50);
  mSettings::LoadReportLayout(other.Grid, "Category Editor", -1);
  auto& back = other.Grid.Columns();
  std::vector<std::int32_t> order;
  for (const auto& col : back.All()) order.push_back(col->ItemIndex());
  EXPECT_EQ(order, (std::vector<std::int32_t>{4, 0, 2}));
  EXPECT_EQ(back.Find(2)->Width(), 140);
  EXPECT_FALSE(back.Find(4)->Visible());
  EXPECT_FALSE(back.Find(2)->SortAscending());
  ASSERT_EQ(back.SortOrder().Count(), 1);
  EXPECT_EQ(back.SortOrder().Column(0)->ItemIndex(), 2);
}

TEST_F(mSettingsLayoutsTest, NothingStoredLeavesTheControlsAsDesigned) {
  form->Grid.Columns().Find(2)->Width(77);
  mSettings::LoadReportLayout(form->Grid, "Category Editor", -1);
  mSettings::LoadReportLayout(form->Grid, "No Such Window", 0);
  mSettings::LoadCommandBarLayout(form->Bars, "Category Editor");
  EXPECT_EQ(form->Grid.Columns().Find(2)->Width(), 77);
  EXPECT_EQ(ColumnOrder(), (std::vector<std::int32_t>{0, 2, 4}));
  EXPECT_TRUE(form->Bars.Bar(2).Visible);
  EXPECT_EQ(mSettings::GetXMLLayoutString("Category Editor", true, "CategoryEditor"), "");
  EXPECT_EQ(mSettings::GetXMLLayoutString("Category Editor", false, "CommandBars"), "");
}

TEST_F(mSettingsLayoutsTest, TheCommandBarsKeepTheirVisibilityPlacesAndControls) {
  form->Bars.Bar(2).Visible = false;
  form->Bars.Bar(2).Controls = {2};
  form->Bars.Bar(2).EnableDocking = 79;
  form->Bars.GetStatusBar().Visible(false);
  mSettings::SaveCommandBarLayout(form->Bars, "Category Actions");
  mSettings::SaveCommandBarLayout(form->Bars, "Category Actions");
  std::size_t n = 0;
  for (pugi::xml_node child : Section("Category Actions").children("CommandBars")) n += !!child;
  EXPECT_EQ(n, 1u) << "one element, however often it is saved";

  form->Bars.Bar(2).Visible = true;
  form->Bars.Bar(2).Controls = {1, 2};
  form->Bars.Bar(2).EnableDocking = 0;
  form->Bars.GetStatusBar().Visible(true);
  mSettings::LoadCommandBarLayout(form->Bars, "Category Actions");
  EXPECT_FALSE(form->Bars.Bar(2).Visible);
  EXPECT_EQ(form->Bars.Bar(2).Controls, (std::vector<std::int32_t>{2}));
  EXPECT_EQ(form->Bars.Bar(2).EnableDocking, 79);
  EXPECT_FALSE(form->Bars.GetStatusBar().Visible());
  EXPECT_THAT(mSettings::GetXMLLayoutString("Category Actions", false, "CommandBars"), HasSubstr("<CommandBars>"));
}

TEST_F(mSettingsLayoutsTest, SavingIntoAMissingSectionFailsAndNamesTheFile) {
  const auto [number, description] = Failure([&] { mSettings::SaveCommandBarLayout(form->Bars, "No Such Window"); });
  EXPECT_EQ(number, ERR_GENERAL);
  EXPECT_THAT(description, HasSubstr("The No Such Window section could not be found in the following file...\r\n" +
                                     G().gsSettingsFileName.string() + "."));
  // A section without Reports holds no grid.
  EXPECT_EQ(Failure([&] { mSettings::SaveReportLayout(form->Grid, "Options", -1); }).first, ERR_GENERAL);
  EXPECT_FALSE(Section("Options").child("Reports"));
}

TEST_F(mSettingsLayoutsTest, AGridWhoseTagIsNoElementNameCannotBeStoredAndKeepsTheOldState) {
  mSettings::SaveReportLayout(form->Grid, "Category Editor", -1);
  const std::string before = mSettings::GetXMLLayoutString("Category Editor", true, "CategoryEditor");
  form->Grid.Tag("Category Editor");
  EXPECT_EQ(Failure([&] { mSettings::SaveReportLayout(form->Grid, "Category Editor", -1); }).first, ERR_GENERAL);
  form->Grid.Tag("CategoryEditor");
  EXPECT_EQ(mSettings::GetXMLLayoutString("Category Editor", true, "CategoryEditor"), before);
}

TEST_F(mSettingsLayoutsTest, ASaveLeavesTheSectionAsAReplacementWouldWhetherOrNotTheStateChanged) {
  const auto text = [&] {
    std::ostringstream out;
    Section("Category Actions").print(out, "", pugi::format_raw);
    return out.str();
  };
  const auto names = [&] {
    std::vector<std::string> out;
    for (pugi::xml_node child : Section("Category Actions").children()) out.emplace_back(child.name());
    return out;
  };
  mSettings::SaveCommandBarLayout(form->Bars, "Category Actions");
  const std::string first = text();
  mSettings::SaveCommandBarLayout(form->Bars, "Category Actions");
  EXPECT_EQ(text(), first) << "the same state saved again";
  // The stored state no longer last, or stored twice: the save leaves one,
  // at the end.
  Section("Category Actions").append_child("Later");
  mSettings::SaveCommandBarLayout(form->Bars, "Category Actions");
  std::vector<std::string> children = names();
  ASSERT_FALSE(children.empty());
  EXPECT_EQ(children.back(), "CommandBars");
  EXPECT_EQ(std::count(children.begin(), children.end(), "CommandBars"), 1);
  Section("Category Actions").prepend_copy(Section("Category Actions").child("CommandBars"));
  mSettings::SaveCommandBarLayout(form->Bars, "Category Actions");
  children = names();
  EXPECT_EQ(std::count(children.begin(), children.end(), "CommandBars"), 1);
  EXPECT_EQ(children.back(), "CommandBars");
  // A changed state replaces the stored one.
  const std::string before = mSettings::GetXMLLayoutString("Category Actions", false, "CommandBars");
  form->Bars.Bar(2).Visible = false;
  mSettings::SaveCommandBarLayout(form->Bars, "Category Actions");
  EXPECT_NE(mSettings::GetXMLLayoutString("Category Actions", false, "CommandBars"), before);
  form->Bars.Bar(2).Visible = true;
  mSettings::LoadCommandBarLayout(form->Bars, "Category Actions");
  EXPECT_FALSE(form->Bars.Bar(2).Visible);
}

}  // namespace
}  // namespace qy::test
