// The grids' shared in-place editing in the Menu Builder's tree: the
// editor a cell gets by its row's type, the check and conversion of new
// values, the Type column's choices and the separate scroll bar.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/ExplWrap.h"
#include "addin/mSinkExpl.h"
#include "builder/frmReport.h"
#include "builder/mReport.h"
#include "categories/mQueries.h"
#include "core/CallsUp.h"
#include "core/Process.h"
#include "core/mSettings.h"
#include "editor/mConstraints.h"
#include "editor/mEventsEdit.h"
#include "platform/forms/User.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "tests/addin/dsrAddInTestFixture.h"
#include "tests/categories/HubOutlook.h"

namespace qy::test {
namespace {

using Captions = std::vector<std::string>;
using Ids = std::vector<std::int32_t>;

class GridEditTest : public AddInTest {
protected:
  // Outlook of the version with the Menu Builder loaded; the shared lists
  // hold "Home", "Work" and one address.
  void Start(std::int32_t version) {
    StartOutlook(version);
    HubHoldsOutlook(app, version, AppFolder());
    // Each main window has its wrapper (the searches are read through it).
    if (mSinkExpl::ExplWraps().empty())
      // The wrappers are made here, not by a connection: their hooks too.
      hooks::InstallFromAddIn();
    for (std::int32_t i = 1; i <= app->Explorers()->Count(); ++i) mSinkExpl::AddExpl(app->Explorers()->Item(i));
    // The grid editing reaches the Menu Builder through the hooks a
    // connection would install.
    hooks::InstallFromBuilder();
    Report().Load();
    // The tree stays empty: the opening tick that fills it is not waited for.
    MB().gbReportLoaded = true;
    ASSERT_TRUE(MB().gbReportLoaded);
    mConstraints::CategoryConstraints()->Add("Home", 1);
    mConstraints::CategoryConstraints()->Add("Work", 2);
    mConstraints::AddressConstraints()->Add("anna@example.com", 1);
  }
  void TearDown() override {
    if (frmReport::Exists() && Report().IsLoaded()) Report().Unload();
    AddInTest::TearDown();
  }
  frmReport& Report() { return frmReport::Instance(); }
  codejock::ReportControl& Grid() { return Report().Report; }
  // A row of the tree; the grid shows it at once.
  codejock::ReportRowPtr Row(const codejock::ReportValue& type, const std::string& caption,
                             const std::string& criteria) {
    const auto record = mReport::NewMenuRecord(Grid().Records());
    record->Item(mReport::kColType)->Value(type);
    record->Item(mReport::kColCaption)->Value(caption);
    record->Item(mReport::kColCriteria)->Value(criteria);
    Grid().Populate();
    return Grid().FindRow(*record);
  }
  // The editor an edit start gives the cell of the row.
  void StartEdit(const codejock::ReportRowPtr& row, std::int32_t column) {
    bool cancel = false;
    mEvents::RequestEditEvent(row, Grid().Columns().Find(column), row->Record()->Item(column), cancel,
                              mConstraints::CategoryConstraints());
    EXPECT_FALSE(cancel);
  }
  Ids Buttons(std::int32_t column) {
    Ids out;
    for (const auto& b : Grid().Columns().Find(column)->InplaceButtons()) out.push_back(b.Id);
    return out;
  }
  Captions Choices(std::int32_t column) {
    Captions out;
    for (const auto& c : Grid().Columns().Find(column)->Constraints().All()) out.push_back(c.Caption);
    return out;
  }
  struct EditorCase {
    const char* name;
    codejock::ReportValue type;
    const char* caption;
    Ids buttons;
    Captions choices;
  };
  void CheckCriteriaEditors(const std::vector<EditorCase>& cases) {
    for (const EditorCase& c : cases) {
      SCOPED_TRACE(c.name);
      StartEdit(Row(c.type, c.caption, "x"), mReport::kColCriteria);
      EXPECT_EQ(Buttons(mReport::kColCriteria), c.buttons);
      EXPECT_EQ(Choices(mReport::kColCriteria), c.choices);
      EXPECT_FALSE(Grid().Columns().Find(mReport::kColCriteria)->ConstraintEdit()) << "typed text is taken";
    }
  }
};

constexpr std::int32_t kExpand = codejock::xtpReportExpandButtonId;
constexpr std::int32_t kCombo = codejock::xtpReportComboButtonId;

TEST_F(GridEditTest, TheCriteriaCellOfEachRowTypeGetsItsButtonsAndChoicesOutlook2007) {
  Start(12);
  CheckCriteriaEditors({
      {"category", 1, "&Work", {kExpand, kCombo}, {"Outlook Category...", "Work", "Home", "Work"}},
      {"category without caption", 1, "", {kExpand, kCombo}, {"Outlook Category...", "Home", "Work"}},
      {"type as text", std::string("1 Category"), "", {kExpand, kCombo}, {"Outlook Category...", "Home", "Work"}},
      {"address", 2, "&Boss", {kCombo}, {"Boss", "anna@example.com"}},
      {"filter", 3, "Mine", {kExpand, kCombo}, {"Erase the Filter String"}},
      {"Lookeen", 5, "", {kCombo}, {"Erase the Search String"}},
      {"no type", std::string(), "Cap", {kExpand, kCombo}, {"Home", "Work"}},
  });
  // Other cells leave the column editors as they were.
  StartEdit(Row(1, "&Work", "x"), mReport::kColCaption);
  EXPECT_TRUE(Buttons(mReport::kColCaption).empty());
  EXPECT_EQ(Choices(mReport::kColCriteria), (Captions{"Home", "Work"}));
  // The Type cell: list only; the expand button only for a category with
  // criteria.
  StartEdit(Row(1, "", "Work"), mReport::kColType);
  EXPECT_EQ(Buttons(mReport::kColType), (Ids{kExpand, kCombo}));
  EXPECT_TRUE(Grid().Columns().Find(mReport::kColType)->ConstraintEdit());
  StartEdit(Row(1, "", ""), mReport::kColType);
  EXPECT_EQ(Buttons(mReport::kColType), (Ids{kCombo}));
  StartEdit(Row(2, "", "a@b.c"), mReport::kColType);
  EXPECT_EQ(Buttons(mReport::kColType), (Ids{kCombo}));
  EXPECT_EQ(Choices(mReport::kColType), (Captions{"Category Tag", "Email Address", "Outlook Filter", "Outlook Search",
                                                  "Taglocity Search", "Lookeen Search"}));
}

TEST_F(GridEditTest, FromOutlook2010AFilterRowHasNoExpandButtonAndTheTypesNoFilter) {
  Start(14);
  CheckCriteriaEditors({
      {"filter", 3, "Mine", {kCombo}, {"Erase the Filter String"}},
      {"Taglocity", 6, "", {kCombo}, {"Erase the Search String"}},
      {"Outlook search", 4, "", {kCombo}, {"Erase the Search String"}},
  });
  EXPECT_EQ(Choices(mReport::kColType),
            (Captions{"Category Tag", "Email Address", "Outlook Search", "Taglocity Search", "Lookeen Search"}));
  const auto& types = Grid().Columns().Find(mReport::kColType)->Constraints().All();
  EXPECT_EQ(types.back().Data, 5) << "Data is the type, not the position";
}

TEST_F(GridEditTest, NewValuesAreCheckedAndConvertedByColumnAndRowType) {
  Start(12);
  struct Case {
    const char* name;
    std::int32_t type;
    std::int32_t column;
    codejock::ReportValue typed;
    codejock::ReportValue stored;
    bool refused;
  };
  const Case cases[] = {
      {"category names", 1, mReport::kColCriteria, std::string("Work;Home, work ,Home"), std::string("Work, Home"),
       false},
      {"erase a filter", 3, mReport::kColCriteria, std::string("Erase the Filter String"), std::string(), false},
      {"empty filter", 3, mReport::kColCriteria, std::string(), std::string(), false},
      {"erase a search", 5, mReport::kColCriteria, std::string("Erase the Search String"), std::string(), false},
      {"typed search", 4, mReport::kColCriteria, std::string("budget"), std::string("budget"), false},
      {"address", 2, mReport::kColCriteria, std::string("a;b"), std::string("a;b"), false},
      {"level", 1, mReport::kColLevel, std::string("3"), std::string("3"), true},
      {"caption", 1, mReport::kColCaption, std::string("A;b"), std::string("A;b"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto row = Row(c.type, "Cap", "old");
    codejock::ReportValue value = c.typed;
    bool cancel = false;
    mEvents::ValueChanging(Grid(), row->Record()->Item(c.column), c.column, value, cancel);
    EXPECT_EQ(value, c.stored);
    EXPECT_EQ(cancel, c.refused);
  }
  // A Type change keeps the type it had for the value-changed handlers.
  const auto row = Row(3, "Cap", "old");
  codejock::ReportValue type = 1;
  bool cancel = false;
  mEvents::ValueChanging(Grid(), row->Record()->Item(mReport::kColType), mReport::kColType, type, cancel);
  EXPECT_EQ(G().glOldMenuTypeIndex, 3);
  EXPECT_FALSE(cancel);
}

TEST_F(GridEditTest, AListedFilterOrSearchCaptionStoresTheStringItStandsFor) {
  Start(12);
  const outlook::ExplorerPtr explorer = app->Explorers()->Item(1);
  // The window's filter, captioned by the add-in's filter box.
  office::CommandBarPtr bar;
  IgnoreErrors([&] { bar = explorer->CommandBars()->Item(G().gsAppTitle); });
  if (!bar) {
    // The bar names the window's wrapper, as the add-in's own does.
    ASSERT_EQ(mSinkExpl::ExplWraps().size(), 1u);
    bar = explorer->CommandBars()->Add(G().gsAppTitle, office::msoBarTop, false, true);
    auto key = bar->Controls()->Add(office::msoControlButton, std::nullopt, std::nullopt, std::nullopt, true);
    key->Tag("Key");
    key->Caption(mSinkExpl::ExplWraps().front()->Key());
    key->Visible(false);
  }
  auto box = std::dynamic_pointer_cast<office::CommandBarComboBox>(
      bar->Controls()->Add(office::msoControlComboBox, std::nullopt, std::nullopt, std::nullopt, true));
  box->HelpContextId(1);
  box->Text("Unread");
  mQueries::AddFilterString(explorer, "\"urn:schemas:httpmail:read\" = 0");
  const std::string sFilter = mQueries::CurrentFilterString(explorer);
  ASSERT_FALSE(sFilter.empty());
  // The window's search, longer than 60 characters.
  const std::string sSearch = std::string(55, 'q') + " budget";
  Win().SetWindowText(explorer->InstantSearchHwnd(), sSearch);
  const std::string sShort = std::string(50, 'q') + "...";
  struct Case {
    const char* name;
    std::int32_t type;
    std::string picked;
    std::string stored;
  };
  const Case cases[] = {
      {"filter caption", 3, "Unread", sFilter},
      {"search caption", 4, sShort, sSearch},
      {"search typed", 4, "budget", "budget"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto row = Row(c.type, "Cap", "old");
    StartEdit(row, mReport::kColCriteria);
    ASSERT_EQ(Choices(mReport::kColCriteria).size(), 2u);
    codejock::ReportValue value = c.picked;
    bool cancel = false;
    mEvents::ValueChanging(Grid(), row->Record()->Item(mReport::kColCriteria), mReport::kColCriteria, value, cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(value, codejock::ReportValue(c.stored));
  }
}

TEST_F(GridEditTest, TheEraseChoiceOfALookeenRowEmptiesTheCellThroughTheTreesOwnEvents) {
  Start(12);
  const auto criteria = Grid().Columns().Find(mReport::kColCriteria);
  criteria->Visible(true);
  const auto row = Row(5, "Find", "old search");
  // The user's way: F2 on the focused cell, the drop-down, the choice.
  Grid().FocusedRow(row);
  Grid().FocusedColumn(criteria);
  Grid().UserKey(platform::VK_F2, 0);
  ASSERT_TRUE(Grid().EditedItem());
  ASSERT_TRUE(Grid().UserPressInplaceButton(kCombo));
  ASSERT_TRUE(Grid().UserChooseConstraint("Erase the Search String"));
  EXPECT_EQ(row->Record()->Item(mReport::kColCriteria)->Caption(), "");
  // A Level cell is never changed.
  const auto level = Grid().Columns().Find(mReport::kColLevel);
  level->Visible(true);
  row->Record()->Item(mReport::kColLevel)->Value(2);
  Grid().EditItem(row, level);
  Grid().UserChar("7");
  Grid().UserKey(platform::VK_RETURN, 0);
  EXPECT_EQ(row->Record()->Item(mReport::kColLevel)->Caption(), "2");
}

TEST_F(GridEditTest, TheExpandButtonOfACategoryRowWritesOutlooksChoiceAndMarksTheTreeChanged) {
  Start(12);
  forms::User& user = forms::User::Attach(*machine);
  const auto criteria = Grid().Columns().Find(mReport::kColCriteria);
  criteria->Visible(true);
  const auto record = Row(1, "Work", "Work")->Record();
  struct Case {
    const char* name;
    bool ok;
    const char* stored;
    bool changes;
  };
  for (const Case& c : {Case{"cancelled", false, "Work", false}, Case{"chosen", true, "Work, Blue Category", true}}) {
    SCOPED_TRACE(c.name);
    MB().gbChanges = false;
    Grid().FocusedRow(Grid().FindRow(*record));
    Grid().FocusedColumn(criteria);
    Grid().UserKey(platform::VK_F2, 0);
    ASSERT_TRUE(Grid().EditedItem());
    auto& answer = user.When("Choose Outlook Categories").Tick("Blue Category");
    if (c.ok)
      answer.Press("OK");
    else
      answer.Cancel();
    ASSERT_TRUE(Grid().UserPressInplaceButton(kExpand));
    EXPECT_EQ(record->Item(mReport::kColCriteria)->Caption(), c.stored);
    EXPECT_EQ(MB().gbChanges, c.changes);
    EXPECT_FALSE(G().gbInPlaceButton);
    EXPECT_TRUE(Report().Enabled());
    // The cell's edit opens again a moment later.
    machine->windows().Advance(10);
    EXPECT_EQ(Grid().EditedItem(), record->Item(mReport::kColCriteria));
  }
  EXPECT_EQ(record->Item(mReport::kColType)->Icon(), 108) << "the colour of its first coloured category";
  // The drop-down button is no expand button: no dialog.
  Grid().UserKey(platform::VK_F2, 0);
  EXPECT_TRUE(Grid().UserPressInplaceButton(kCombo));
  EXPECT_EQ(record->Item(mReport::kColCriteria)->Caption(), "Work, Blue Category");
}

TEST_F(GridEditTest, TheExpandButtonOfAFilterRowOpensTheFilterDialogAndLeavesTheColourIconsAlone) {
  Start(12);
  G().gbDiagnostics = true;
  // The add-in's toolbar, through which Outlook's filter dialog is opened.
  office::CommandBarPtr comboBar;
  IgnoreErrors([&] { comboBar = app->ActiveExplorer()->CommandBars()->Item(G().gsAppTitle); });
  if (!comboBar) app->ActiveExplorer()->CommandBars()->Add(G().gsAppTitle);
  forms::User& user = forms::User::Attach(*machine);
  const auto criteria = Grid().Columns().Find(mReport::kColCriteria);
  criteria->Visible(true);
  const auto record = Row(3, "Mine", "\"urn:schemas:httpmail:read\" = 0")->Record();
  MB().gbChanges = false;
  Grid().FocusedRow(Grid().FindRow(*record));
  Grid().FocusedColumn(criteria);
  Grid().UserKey(platform::VK_F2, 0);
  ASSERT_TRUE(Grid().EditedItem());
  bool disabledMeanwhile = false;
  user.When("Custom Filter").Do([&](forms::UserTarget&) { disabledMeanwhile = !Report().Enabled(); }).Press("Cancel");
  ASSERT_TRUE(Grid().UserPressInplaceButton(kExpand));
  EXPECT_TRUE(disabledMeanwhile);
  EXPECT_EQ(record->Item(mReport::kColCriteria)->Caption(), "\"urn:schemas:httpmail:read\" = 0");
  EXPECT_FALSE(MB().gbChanges);
  EXPECT_FALSE(G().gbInPlaceButton);
  EXPECT_TRUE(Report().Enabled());
  EXPECT_TRUE(Report().ShowTimer.Enabled());
  EXPECT_EQ(Report().ShowTimer.Interval(), 1000);
  const auto refreshes = [&] {
    const std::string log = DebugLogText();
    const std::string line = "mSinkExpl.RefreshColorIcons MenuBuilder:True, Explorers:False, Menus:True, CEs:True";
    std::size_t n = 0;
    for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(refreshes(), 1u) << "the filter dialog's own refresh only";
  // Outlook's categories dialog may have made categories: the icons
  // everywhere are refreshed.
  const auto category = Row(1, "Work", "Work")->Record();
  Grid().FocusedRow(Grid().FindRow(*category));
  Grid().FocusedColumn(criteria);
  Grid().UserKey(platform::VK_F2, 0);
  user.When("Choose Outlook Categories").Cancel();
  ASSERT_TRUE(Grid().UserPressInplaceButton(kExpand));
  EXPECT_EQ(refreshes(), 2u);
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(GridEditTest, PickingOutlookCategoryOpensOutlooksDialogAndNeverStoresTheEntry) {
  Start(12);
  forms::User& user = forms::User::Attach(*machine);
  const auto criteria = Grid().Columns().Find(mReport::kColCriteria);
  criteria->Visible(true);
  const auto record = Row(1, "&Work", "Work")->Record();
  for (const bool ok : {false, true}) {
    Grid().FocusedRow(Grid().FindRow(*record));
    Grid().FocusedColumn(criteria);
    Grid().UserKey(platform::VK_F2, 0);
    ASSERT_TRUE(Grid().UserPressInplaceButton(kCombo));
    auto& answer = user.When("Choose Outlook Categories").Tick("Red Category");
    if (ok)
      answer.Press("OK");
    else
      answer.Cancel();
    ASSERT_TRUE(Grid().UserChooseConstraint("Outlook Category..."));
    EXPECT_EQ(record->Item(mReport::kColCriteria)->Caption(), ok ? "Work, Red Category" : "Work") << ok;
  }
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(GridEditTest, TheScrollBarShowsExactlyWhenTheRowsDoNotFitAndTheFocusStays) {
  Start(15);
  // Any control serves as the separate bar here.
  forms::PictureBox& bar = Report().picOverlay;
  bar.Visible(true);
  mEvents::UpdateScrollbar(Grid(), bar);
  EXPECT_FALSE(bar.Visible()) << "an empty grid";
  for (std::int32_t i = 0; i < 5; ++i) Row(1, "R" + std::to_string(i), "x");
  Grid().FocusedRow(Grid().Row(2));
  const auto focused = [&] { return Grid().FocusedRow() ? Grid().FocusedRow()->Record() : nullptr; };
  const codejock::ReportRecordPtr before = focused();
  bar.Visible(true);
  mEvents::UpdateScrollbar(Grid(), bar);
  EXPECT_FALSE(bar.Visible()) << "all rows fit";
  EXPECT_EQ(focused(), before);
  for (std::int32_t i = 5; i < Grid().RowsPerPage() + 1; ++i) Row(1, "R" + std::to_string(i), "x");
  mEvents::UpdateScrollbar(Grid(), bar);
  EXPECT_TRUE(bar.Visible()) << "one row more than fits";
  EXPECT_EQ(focused(), before);
  EXPECT_FALSE(G().gbUpdatingScrollbar);
  // Before Outlook 2013 the bar is left alone.
  G().glOutlookVersion = 14;
  bar.Visible(false);
  mEvents::UpdateScrollbar(Grid(), bar);
  EXPECT_FALSE(bar.Visible());
}

}  // namespace
}  // namespace qy::test
