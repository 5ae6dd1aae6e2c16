// The messages the grids' shared editing shows in the Menu Builder, through
// the Dialog program: a typed custom filter refused, a colour asked for an
// entry without criteria; both boxes stand over the Menu Builder window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/frmReport.h"
#include "builder/mReport.h"
#include "categories/frmColorPicker.h"
#include "core/CallsUp.h"
#include "core/mGraphics.h"
#include "core/mShared.h"
#include "editor/mEventsEdit.h"
#include "platform/win/Windows.h"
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
    // The grid editing reaches the Menu Builder through the hooks a
    // connection would install.
    hooks::InstallFromBuilder();
    frmReport::Instance().Load();
    // The tree stays empty: the opening tick that fills it is not waited for.
    MB().gbReportLoaded = true;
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
  std::vector<codejock::ReportRecordPtr> SelectedRecords() {
    std::vector<codejock::ReportRecordPtr> out;
    for (const auto& r : Grid().SelectedRows()) out.push_back(r->Record());
    return out;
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

TEST_F(GridMessagesTest, WhileThePickerIsOpenNeitherTheIconNorAnExpandButtonOpensAnything) {
  const auto row = Row(1, "Work");
  const auto type = row->Record()->Item(mReport::kColType);
  const platform::RECT r = row->ItemRect(type);
  const auto owner = frmReport::Instance().shared_from_this();
  // On the icon's left edge: nothing; just inside it: the picker.
  mEvents::ColorPickerEvent(r.left + 1, (r.top + r.bottom) / 2, owner, Grid(), row, type, 0);
  ASSERT_FALSE(frmColorPicker::Exists() && frmColorPicker::Instance().Loaded());
  mEvents::ColorPickerEvent(r.left + 2, (r.top + r.bottom) / 2, owner, Grid(), row, type, 0);
  machine->windows().Advance(10);  // the picker's set-up
  machine->windows().Advance(10);  // shown
  ASSERT_TRUE(frmColorPicker::Exists() && frmColorPicker::Instance().Loaded());
  EXPECT_EQ(SelectedRecords(), std::vector<codejock::ReportRecordPtr>{row->Record()});
  EXPECT_EQ(type->Tag(), "Work") << "the category the picker colours";
  // A second request: the picker stays the one open, no dialog, nothing logged.
  const auto other = Row(1, "Home");
  mEvents::ColorPickerEvent(r.left + 4, other->ItemRect(type).top + 4, owner, Grid(), other,
                            other->Record()->Item(mReport::kColType), 0);
  EXPECT_EQ(SelectedRecords(), std::vector<codejock::ReportRecordPtr>{row->Record()});
  try {
    mEvents::InPlaceButtonEvent(Grid(), other->Index(), mReport::kColCriteria, nullptr, 0);
    ADD_FAILURE() << "the expand button went on";
  } catch (const PendingError& e) {
    EXPECT_EQ(e.number, ERR_CANCEL);
    EXPECT_THAT(e.description, ::testing::HasSubstr("The color picker is currently open"));
  }
  EXPECT_FALSE(G().gbInPlaceButton);
  EXPECT_TRUE(frmReport::Instance().Enabled());
  EXPECT_EQ(other->Record()->Item(mReport::kColCriteria)->Caption(), "Home");
  EXPECT_EQ(DialogRuns(), 0u);
}

TEST_F(GridMessagesTest, AButtonWithoutRowOrColumnIsPlacedByTheCursorWhichMustBeOverTheRows) {
  const auto row = Row(1, "Work");
  Grid().FocusedRow(nullptr);
  platform::Windows& win = machine->windows();
  // Over the rows: the row and column under the pointer.
  const platform::RECT r = row->ItemRect(row->Record()->Item(mReport::kColType));
  platform::POINT pt{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  win.ClientToScreen(Grid().hWnd(), pt);
  win.SetCursorPos(pt.x, pt.y);
  std::int32_t lRow = -1;
  std::int32_t lColumn = -1;
  mEvents::GetButtonRC(codejock::ReportInplaceButton{codejock::xtpReportExpandButtonId, nullptr, nullptr}, Grid(), lRow,
                       lColumn);
  EXPECT_EQ(lRow, row->Index());
  EXPECT_EQ(lColumn, mReport::kColType);
  // Its own row, with the column under the pointer.
  lRow = lColumn = -1;
  mEvents::GetButtonRC(codejock::ReportInplaceButton{codejock::xtpReportExpandButtonId, row, nullptr}, Grid(), lRow,
                       lColumn);
  EXPECT_EQ(lRow, row->Index());
  EXPECT_EQ(lColumn, mReport::kColType);
  // Far off the grid: logged only.
  win.SetCursorPos(pt.x + 5000, pt.y + 5000);
  try {
    mEvents::GetButtonRC(codejock::ReportInplaceButton{codejock::xtpReportExpandButtonId, nullptr, nullptr}, Grid(),
                         lRow, lColumn);
    ADD_FAILURE() << "a place was found";
  } catch (const PendingError& e) {
    EXPECT_EQ(e.number, ERR_SAVE_ONLY);
    EXPECT_THAT(e.description, ::testing::HasSubstr("The cursor was not in the report area."));
  }
}

}  // namespace
}  // namespace qy::test
