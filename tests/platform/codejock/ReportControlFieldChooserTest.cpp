// The report grid's field chooser: the hidden columns it offers, the drags
// between it and the header, and the binding to one grid at a time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/codejock/ReportControl.h"
#include "platform/forms/Form.h"
#include "tests/platform/forms/FormsFixture.h"

namespace qy::forms::testing {
namespace {

using CodejockFieldChooserTest = FormsTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class frmTwoGrids : public Form {
public:
  explicit frmTwoGrids(platform::Machine& m) : Form(m, "frmTwoGrids") {
    for (codejock::ReportControl* grid : {&First, &Second}) {
      grid->Columns().Add(0, "Name", 100);
      grid->Columns().Add(1, "Size", 50)->Visible(false);
      grid->Columns().Add(2, "Kind", 50)->Visible(false);
      grid->Columns().Add(3, "Secret", 50)->Visible(false);
      grid->Columns().Find(3)->ShowInFieldChooser(false);
    }
  }
  codejock::ReportControl First{*this, "First"};
  codejock::ReportControl Second{*this, "Second"};
};

class frmChooser : public Form {
public:
  explicit frmChooser(platform::Machine& m) : Form(m, "frmChooser") {}
  codejock::ReportFieldChooser List{*this, "List"};
};

TEST_F(CodejockFieldChooserTest, TheChooserOffersTheHiddenColumnsAndTheirDragsChangeTheHeader) {
  auto grids = New<frmTwoGrids>(machine());
  auto chooser = New<frmChooser>(machine());
  EXPECT_THAT(chooser->List.FieldCaptions(), IsEmpty()) << "no grid served yet";
  int changes = 0;
  grids->First.ColumnOrderChanged = [&] { ++changes; };
  grids->First.FieldChooser(&chooser->List);
  EXPECT_THAT(chooser->List.FieldCaptions(), ElementsAre("Size", "Kind"));
  // Into the header at the first place.
  EXPECT_TRUE(chooser->List.UserDragFieldToHeader("Kind", 0));
  EXPECT_EQ(grids->First.Columns().Column(0)->Caption(), "Kind");
  EXPECT_TRUE(grids->First.Columns().Column(0)->Visible());
  EXPECT_THAT(chooser->List.FieldCaptions(), ElementsAre("Size"));
  EXPECT_FALSE(chooser->List.UserDragFieldToHeader("Secret", 0)) << "not offered";
  EXPECT_FALSE(chooser->List.UserDragFieldToHeader("Name", 0)) << "shown already";
  // Back out of the header.
  grids->First.UserRemoveColumn(0);
  EXPECT_FALSE(grids->First.Columns().Find(2)->Visible());
  EXPECT_THAT(chooser->List.FieldCaptions(), ElementsAre("Kind", "Size")) << "in the order of the columns";
  EXPECT_EQ(changes, 2);
}

TEST_F(CodejockFieldChooserTest, AColumnStaysWhenTheGridOrTheColumnRefusesItsRemoval) {
  auto grids = New<frmTwoGrids>(machine());
  int changes = 0;
  grids->First.ColumnOrderChanged = [&] { ++changes; };
  grids->First.Columns().Find(0)->AllowRemove(false);
  grids->First.UserRemoveColumn(0);
  EXPECT_TRUE(grids->First.Columns().Find(0)->Visible());
  grids->First.Columns().Find(0)->AllowRemove(true);
  grids->First.AllowColumnRemove(false);
  grids->First.UserRemoveColumn(0);
  EXPECT_TRUE(grids->First.Columns().Find(0)->Visible());
  EXPECT_EQ(changes, 0);
}

TEST_F(CodejockFieldChooserTest, AChooserServesOneGridAndItsBindingEndsWithItsWindow) {
  auto grids = New<frmTwoGrids>(machine());
  auto chooser = New<frmChooser>(machine());
  chooser->Load();
  grids->First.FieldChooser(&chooser->List);
  grids->Second.Columns().Find(1)->Visible(true);
  grids->Second.FieldChooser(&chooser->List);
  EXPECT_EQ(chooser->List.Grid(), &grids->Second);
  EXPECT_EQ(grids->First.FieldChooser(), nullptr);
  EXPECT_THAT(chooser->List.FieldCaptions(), ElementsAre("Kind"));
  chooser->Unload();
  EXPECT_EQ(grids->Second.FieldChooser(), nullptr);
  EXPECT_EQ(chooser->List.Grid(), nullptr);
  // A chooser that goes leaves no binding behind.
  auto other = New<frmChooser>(machine());
  grids->First.FieldChooser(&other->List);
  other.reset();
  EXPECT_EQ(grids->First.FieldChooser(), nullptr);
}

}  // namespace
}  // namespace qy::forms::testing
