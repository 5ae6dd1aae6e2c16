// The messages the grids' shared editing shows in the Menu Builder, through
// the Dialog program: a typed custom filter refused, a colour asked for an
// entry without criteria; both boxes stand over the Menu Builder window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "builder/frmReport.h"
#include "builder/mReport.h"
#include "categories/frmColorPicker.h"
#include "core/mGraphics.h"
#include "core/mShared.h"
#include "editor/mEventsEdit.h"
#include "tests/categories/HubOutlook.h"
#include "tests/core/ErrorUiFixture.h"

namespace qy::test {
namespace {

class GridMessagesTest : public ErrorUiTest {
protected:
  // Outlook 2007 with the Menu Builder open 200 pixels from the screen's
  // left edge (a box without owner stands over the work area, at 0).
  void SetUp() override {
    ErrorUiTest::SetUp();
    HubHoldsOutlook(true, 12);
    qy::test::HubHoldsOutlook(app, 12, AppFolder());
    frmReport::Instance().Load();
    // The tree stays empty: the opening tick that fills it is not waited for.
    G().gbReportLoaded = true;
    frmReport::Instance().Move(200 * 15, 100 * 15);
    Grid().Columns().Find(mReport::kColType)->Visible(true);
  }
  void TearDown() override {
    if (frmColorPicker::Exists()) IgnoreErrors([] { frmColorPicker::Instance().Unload(); });
    if (frmReport::Exists() && frmReport::Instance().IsLoaded()) frmReport::Instance().Unload();
    ErrorUiTest::TearDown();
  }
  codejock::ReportControl& Grid() { return frmReport::Instance().Report; }
  codejock::ReportRowPtr Row(std::int32_t type, const std::string& criteria) {
    const auto record = mReport::NewMenuRecord(Grid().Records());
    record->Item(mReport::kColType)->Value(type);
    record->Item(mReport::kColCaption)->Value(std::string("Entry"));
    record->Item(mReport::kColCriteria)->Value(criteria);
    Grid().Populate();
    return Grid().FindRow(*record);
  }
  std::string DialogOwnerLeft() { return mShared::GetRegSetting("Dialog", "OwnerLeft", "").Text(); }
};

TEST_F(GridMessagesTest, ATypedCustomFilterIsRefusedWithAWarningOverTheMenuBuilder) {
  const auto row = Row(3, "old filter");
  const auto criteria = row->Record()->Item(mReport::kColCriteria);
  bool cancel = false;
  mEvents::RequestEditEvent(row, Grid().Columns().Find(mReport::kColCriteria), criteria, cancel, nullptr);
  DialogWill(
      "when messagebox \"Filter Edit Warning\" containing \"Instead, use the button to the right to initiate a Custom "
      "Filter Dialog, or use the drop down list to select "
      "one of the currently applied filters.\" answer ok");
  codejock::ReportValue value = std::string("Subject = 'x'");
  mEvents::ValueChanging(Grid(), criteria, mReport::kColCriteria, value, cancel);
  EXPECT_TRUE(cancel);
  EXPECT_EQ(criteria->Caption(), "old filter");
  EXPECT_EQ(DialogScriptLeft(), "");
  EXPECT_EQ(DialogRuns(), 1u);
  EXPECT_EQ(DialogOwnerLeft(), "200");
}

TEST_F(GridMessagesTest, AColourForAnEntryWithoutCriteriaAsksForTheCriteriaFirst) {
  const auto row = Row(1, "");
  const auto type = row->Record()->Item(mReport::kColType);
  const platform::RECT r = row->ItemRect(type);
  DialogWill(
      "when messagebox \"Color Selection Error\" containing \"Please enter a criteria before selecting the item "
      "color.\" answer ok");
  mEvents::ColorPickerEvent(r.left + 4, (r.top + r.bottom) / 2, frmReport::Instance().shared_from_this(), Grid(), row,
                            type, 0);
  EXPECT_EQ(DialogScriptLeft(), "");
  EXPECT_EQ(DialogOwnerLeft(), "200");
  EXPECT_FALSE(frmColorPicker::Exists() && frmColorPicker::Instance().Loaded());
  // Off the icon nothing is asked at all.
  mEvents::ColorPickerEvent(r.left + mGraphics::IconSizeSmall() + 2, (r.top + r.bottom) / 2,
                            frmReport::Instance().shared_from_this(), Grid(), row, type, 0);
  EXPECT_EQ(DialogRuns(), 1u);
}

}  // namespace
}  // namespace qy::test
