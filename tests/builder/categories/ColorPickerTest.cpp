// The colour picker opened on a grid cell as its openers open it, driven by
// the emulated mouse: the popup under the cell with the overlay over it, the
// hover preview, the click that ends anywhere (a colour, "No Color", the
// owner grid, nowhere), the colour given to Outlook's master list, the
// placement at the work area's edges, and the owner grid put back however
// the popup ends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "builder/frmReport.h"
#include "builder/mReport.h"
#include "categories/frmColorPicker.h"
#include "core/mSettings.h"
#include "menus/mRibbonBar.h"
#include "platform/outlook/NameSpace.h"
#include "platform/win/Windows.h"
#include "tests/categories/HubOutlook.h"
#include "tests/core/OutlookAppFixture.h"

namespace qy::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using platform::POINT;
using platform::RECT;

// The colour icons 100 to 125 and their hover forms 200 to 225.
class frmIcons : public forms::Form {
public:
  explicit frmIcons(platform::Machine& machine) : Form(machine, "frmIcons") {}
  forms::ImageManager ImageManager{*this, "ImageManager"};
  void Form_Load() override {
    for (int id = 100; id <= 225; ++id) {
      auto icon = std::make_shared<forms::Picture>();
      icon->Type = forms::vbPicTypeIcon;
      icon->Width = icon->Height = 16;
      icon->Name = "icon" + std::to_string(id);
      ImageManager.AddIcon(id, icon);
    }
  }
};

// A form that stands for the Category Editor: its grid (Tag
// "CategoryEditor", one category per row) and overlay, and the members the
// popup calls by name.
class frmEditorStandIn : public forms::Form, public ColorPickerOwner {
public:
  explicit frmEditorStandIn(platform::Machine& machine) : Form(machine, "frmEditorStandIn") {}
  codejock::ReportControl CategoryEditor{*this, "CategoryEditor"};
  forms::PictureBox picOverlay{*this, "picOverlay"};
  forms::IconLabel iconOverlay{*this, "iconOverlay", &picOverlay};
  forms::Label lblOverlay{*this, "lblOverlay", &picOverlay};
  std::vector<std::string> calls;
  void CallByName(std::string_view sMethod) override { calls.emplace_back(sMethod); }

protected:
  void Design() override {
    Caption("Category Editor");
    Move(1500, 1500, 4500, 6000);
    CategoryEditor.Move(0, 0, 4200, 5000);
    CategoryEditor.Tag("CategoryEditor");
    picOverlay.Visible(false);
    picOverlay.BorderStyle(0);
  }
};

class ColorPickerTest : public OutlookAppTest {
protected:
  void SetUp() override {
    OutlookAppTest::SetUp();
    StartOutlook(15);
    HubHoldsOutlook(app, 15, AppFolder());
    user = &forms::User::Attach(*machine);
    icons = forms::New<frmIcons>(*machine);
    icons->Load();
    // The Menu Editor View: the tree shows its Type column.
    mSettings::SaveXMLSetting("Menu Builder", "View", 0);
    Report().Load();
    // The tree stays empty: the opening tick that fills it is not waited for.
    MB().gbReportLoaded = true;
    Report().Move(1500, 1500);
    Report().Show();
    Report().Report.Icons(&icons->ImageManager);
    Report().Report.MouseDown = [this](int button, int, double, double) {
      gridEvents.push_back("MouseDown " + std::to_string(button));
    };
    Report().Report.MouseUp = [this](int button, int, double, double) {
      gridEvents.push_back("MouseUp " + std::to_string(button));
    };
    row = CategoryRow("Blue Category", 108);
    mRibbonBar::Load2007CategoriesCollection("Test", "", nullptr, false);
  }
  void TearDown() override {
    if (frmColorPicker::Exists()) IgnoreErrors([] { frmColorPicker::Instance().Unload(); });
    if (frmReport::Exists() && Report().IsLoaded()) Report().Unload();
    if (editor) editor->Unload();
    forms::User::Detach(*machine);
    OutlookAppTest::TearDown();
  }

  frmReport& Report() { return frmReport::Instance(); }
  frmColorPicker& Picker() { return frmColorPicker::Instance(); }
  platform::Windows& Win() { return machine->windows(); }
  void Advance(std::uint64_t ms) { Win().Advance(ms); }

  // A Menu Builder row of type Category with the criteria and icon.
  codejock::ReportRowPtr CategoryRow(const std::string& criteria, std::int32_t icon) {
    auto& grid = Report().Report;
    const auto record = mReport::NewMenuRecord(grid.Records());
    record->Item(mReport::kColCaption)->Value(criteria);
    record->Item(mReport::kColCriteria)->Value(criteria);
    record->Item(mReport::kColType)->Value(1);
    record->Item(mReport::kColType)->Icon(icon);
    grid.Populate();
    return grid.FindRow(*record);
  }
  codejock::ReportRecordItemPtr TypeCell() { return row->Record()->Item(mReport::kColType); }

  // Opens the picker on the cell as the grids' mouse-up does, then lets it
  // set itself up and show.
  void Open(forms::Form& owner, codejock::ReportControl& grid, const codejock::ReportRowPtr& on,
            const codejock::ReportRecordItemPtr& cell) {
    ASSERT_FALSE(Picker().Loaded());
    grid.SelectOnly(on);
    if (grid.Tag() != "CategoryEditor") cell->Tag(on->Record()->Item(mReport::kColCriteria)->Caption());
    const RECT r = on->ItemRect(cell);
    frmColorPicker& picker = Picker();
    picker.frmOwner(owner.shared_from_this());
    picker.Report(&grid);
    picker.Item(cell);
    picker.LeftEdge(r.left);
    picker.TopEdge(r.top);
    picker.RightEdge(r.right);
    picker.BottomEdge(r.bottom);
    picker.hWndExplorer(0);
    picker.Load();
    cellRect = r;
    Advance(10);  // the set-up
    Advance(10);  // shown
  }
  void OpenOnType() { Open(Report(), Report().Report, row, TypeCell()); }

public:
  // Screen points.
  POINT ColorAt(std::int32_t color) {
    frmColorPicker& picker = Picker();
    const auto item = picker.ColorPickerItem(color);
    const auto& grid = picker.rptColors;
    const RECT r = grid.Row((color - 1) / 5)->ItemRect(item);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    Win().ClientToScreen(grid.hWnd(), p);
    return p;
  }
  POINT NoColor() {
    RECT r;
    Win().GetWindowRect(Picker().cmdNone.hWnd(), r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  POINT InGrid(int x, int y) {
    POINT p{x, y};
    Win().ClientToScreen(Report().Report.hWnd(), p);
    return p;
  }
  static constexpr POINT kNowhere{1900, 1060};  // the task bar, below the work area

protected:
  void MoveTo(POINT p) {
    Win().SetCursorPos(p.x, p.y);
    Advance(10);
  }
  void Press(int button = forms::vbLeftButton) {
    Win().mouse_event(button == forms::vbLeftButton ? platform::MOUSEEVENTF_LEFTDOWN : platform::MOUSEEVENTF_RIGHTDOWN,
                      0, 0, 0, 0);
    Advance(10);
  }
  void Release(int button = forms::vbLeftButton) {
    Win().mouse_event(button == forms::vbLeftButton ? platform::MOUSEEVENTF_LEFTUP : platform::MOUSEEVENTF_RIGHTUP, 0,
                      0, 0, 0);
    Advance(10);
  }

  std::int32_t OutlookColor(const std::string& name) {
    for (const auto& c : app->Ns()->MasterCategories()->All())
      if (c->HostName() == name) return c->HostColor();
    return -1;
  }
  std::int32_t CellBack(std::int32_t color) { return Picker().ColorPickerItem(color)->BackColor(); }
  std::string OverlayIcon() {
    const auto& icon = Report().iconOverlay.Icon();
    return icon ? icon->Name : "(none)";
  }
  bool ReportEnabled() { return Win().IsWindowEnabled(Report().hWnd()); }

  forms::User* user = nullptr;
  std::shared_ptr<frmIcons> icons;
  std::shared_ptr<frmEditorStandIn> editor;
  codejock::ReportRowPtr row;
  RECT cellRect{};
  std::vector<std::string> gridEvents;
};

constexpr std::uint32_t kHighlight = 8438015;

// Opening: the owner window is disabled, its selected rows keep their
// focused look, the overlay lies over the cell (less its last 34 pixels in
// the Menu Builder) showing the cell's colour, the popup opens under the
// cell with the current colour highlighted, and Loaded holds while it is
// open.
TEST_F(ColorPickerTest, OpensUnderTheCellWithTheOverlayOverIt) {
  auto& paint = Report().Report.PaintManager();
  paint.SelectedRowBackColor = 0x00C0C0C0;
  paint.HighlightBackColor = 0x00FF8000;
  paint.BackColor = 0x00FFFFFF;
  OpenOnType();
  frmColorPicker& picker = Picker();
  EXPECT_TRUE(picker.Loaded());
  EXPECT_TRUE(picker.Visible());
  EXPECT_FALSE(ReportEnabled());
  EXPECT_EQ(paint.SelectedRowBackColor, 0x00FF8000u);
  EXPECT_EQ(Win().GetParent(picker.hWnd()), Report().hWnd());
  EXPECT_EQ(picker.Caption(), "Color Picker");

  // The overlay over the cell, in the owner's twips.
  const auto& overlay = Report().picOverlay;
  POINT cell{cellRect.left, cellRect.top};
  Win().ClientToScreen(Report().Report.hWnd(), cell);
  POINT origin{0, 0};
  Win().ClientToScreen(Report().hWnd(), origin);
  EXPECT_TRUE(overlay.Visible());
  EXPECT_EQ(overlay.Tag(), "Loaded");
  EXPECT_DOUBLE_EQ(overlay.Left(), (cell.x - origin.x) * 15.0);
  EXPECT_DOUBLE_EQ(overlay.Top(), (cell.y - origin.y) * 15.0);
  EXPECT_DOUBLE_EQ(overlay.Width(), (100 - 34) * 15.0);  // the Type column's 100 pixels
  EXPECT_DOUBLE_EQ(overlay.Height(), 18 * 15.0);
  EXPECT_EQ(overlay.BackColor(), 0x00FFFFFFu);
  EXPECT_EQ(Report().lblOverlay.Caption(), "Category Tag");
  EXPECT_EQ(OverlayIcon(), "icon108");
  EXPECT_DOUBLE_EQ(Report().iconOverlay.Top(), 0);  // (18 - 16) \ 2 - 1

  // Under the cell, one pixel higher for the grid's horizontal lines; the
  // 5 x 5 grid of 18-pixel cells with the button below.
  POINT bottom{cellRect.left, cellRect.bottom};
  Win().ClientToScreen(Report().Report.hWnd(), bottom);
  EXPECT_DOUBLE_EQ(picker.Left(), bottom.x * 15.0);
  EXPECT_DOUBLE_EQ(picker.Top(), (bottom.y - 1) * 15.0);
  EXPECT_NEAR(picker.Width(), (2 * 16 / 3.0 + 90 + 2) * 15, 0.01);
  EXPECT_NEAR(picker.Height(), (16 / 3.0 + 90 + 0.8 * 16 / 3.0 + 22 + 1.75 * 16 / 3.0) * 15, 0.01);
  EXPECT_EQ(picker.rptColors.Records().Record(2)->Item(3)->Tooltip(), "Dark Gray");
  EXPECT_EQ(picker.rptColors.Records().Record(4)->Item(4)->Icon(), 125);
  EXPECT_EQ(CellBack(8), kHighlight);
  EXPECT_NE(CellBack(1), kHighlight);
  EXPECT_EQ(picker.rptColors.PaintManager().BackColor, 0x00FFFFFFu);
  EXPECT_FALSE(picker.cmdNone.Default());
}

// Hovering previews the colour under the pointer in the overlay and
// highlights it; off the colours the cell's own colour is shown again; "No
// Color" becomes the default button. While a button is held nothing follows
// the pointer.
TEST_F(ColorPickerTest, HoverPreviewsTheColourUnderThePointer) {
  OpenOnType();
  MoveTo(ColorAt(3));
  EXPECT_EQ(OverlayIcon(), "icon103");
  EXPECT_EQ(CellBack(3), kHighlight);
  EXPECT_NE(CellBack(8), kHighlight);

  MoveTo(NoColor());
  EXPECT_EQ(OverlayIcon(), "icon100");
  EXPECT_TRUE(Picker().cmdNone.Default());
  EXPECT_NE(CellBack(3), kHighlight);

  MoveTo(kNowhere);
  EXPECT_EQ(OverlayIcon(), "icon108");
  EXPECT_EQ(CellBack(8), kHighlight);
  EXPECT_FALSE(Picker().cmdNone.Default());

  MoveTo(ColorAt(20));
  Press();
  MoveTo(ColorAt(21));
  EXPECT_EQ(OverlayIcon(), "icon120");
  EXPECT_EQ(CellBack(20), kHighlight);
  EXPECT_NE(CellBack(21), kHighlight);
}

// Where the click starts and ends decides: the colour where the buttons come
// up is written (also the cell's own colour, also "No Color"); a click that
// ends over nothing writes nothing. Either button works.
TEST_F(ColorPickerTest, TheColourWhereTheClickEndsIsWritten) {
  struct Case {
    const char* name;
    std::function<POINT(ColorPickerTest&)> press, release;
    int button;
    std::int32_t outlook;  // Blue Category's colour afterwards
    std::int32_t icon;
  };
  const Case cases[] = {
      {"red", [](ColorPickerTest& t) { return t.ColorAt(1); }, [](ColorPickerTest& t) { return t.ColorAt(1); },
       forms::vbLeftButton, 1, 101},
      {"own colour", [](ColorPickerTest& t) { return t.ColorAt(8); }, [](ColorPickerTest& t) { return t.ColorAt(8); },
       forms::vbLeftButton, 8, 108},
      {"pressed on red, up on green", [](ColorPickerTest& t) { return t.ColorAt(1); },
       [](ColorPickerTest& t) { return t.ColorAt(5); }, forms::vbLeftButton, 5, 105},
      {"no color", [](ColorPickerTest& t) { return t.NoColor(); }, [](ColorPickerTest& t) { return t.NoColor(); },
       forms::vbLeftButton, 0, 100},
      {"right button", [](ColorPickerTest& t) { return t.ColorAt(6); }, [](ColorPickerTest& t) { return t.ColorAt(6); },
       forms::vbRightButton, 6, 106},
      {"up nowhere", [](ColorPickerTest& t) { return t.ColorAt(1); }, [](ColorPickerTest&) { return kNowhere; },
       forms::vbLeftButton, 8, 108},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app->Ns()->MasterCategories()->Item("Blue Category")->Color(8);
    TypeCell()->Icon(108);
    OpenOnType();
    MoveTo(c.press(*this));
    Press(c.button);
    MoveTo(c.release(*this));
    Release(c.button);
    Advance(10);
    EXPECT_FALSE(Picker().IsLoaded());
    EXPECT_FALSE(Picker().Loaded());
    EXPECT_EQ(OutlookColor("Blue Category"), c.outlook);
    EXPECT_EQ(TypeCell()->Icon(), c.icon);
    EXPECT_TRUE(ReportEnabled());
    EXPECT_FALSE(Report().picOverlay.Visible());
    EXPECT_EQ(Report().picOverlay.Tag(), "");
  }
}

// A chosen colour that changes Outlook's list refreshes the owner's icons,
// and a click on the cell gives the row back its focus; the pointer stays
// where the user left it.
TEST_F(ColorPickerTest, AChangedColourRefreshesTheIconsAndClicksTheCell) {
  const auto other = CategoryRow("Red Category", 108);  // shows a stale colour
  OpenOnType();
  const POINT red = ColorAt(1);
  MoveTo(red);
  gridEvents.clear();
  Press();
  Release();
  Advance(10);
  EXPECT_EQ(other->Record()->Item(mReport::kColType)->Icon(), 101);  // re-read from Outlook's colours
  EXPECT_THAT(gridEvents, ElementsAre("MouseDown 1", "MouseUp 1"));
  POINT now;
  Win().GetCursorPos(now);
  EXPECT_EQ(now.x, red.x);
  EXPECT_EQ(now.y, red.y);
  // The next opening is a new popup.
  EXPECT_FALSE(Picker().Loaded());
  EXPECT_FALSE(Picker().IsLoaded());
}

// A press on the owner grid outside the popup closes it: the grid gets the
// press again (after a release that clears the one the disabled window
// swallowed) and then the user's own release; nothing is written.
TEST_F(ColorPickerTest, APressOnTheOwnerGridClosesThePopupAndReachesTheGrid) {
  OpenOnType();
  MoveTo(InGrid(50, 100));
  gridEvents.clear();
  Press();
  EXPECT_TRUE(ReportEnabled());
  EXPECT_FALSE(Report().picOverlay.Visible());
  Release();
  Advance(10);
  EXPECT_THAT(gridEvents, ElementsAre("MouseUp 1", "MouseDown 1", "MouseUp 1"));
  EXPECT_FALSE(Picker().IsLoaded());
  EXPECT_EQ(OutlookColor("Blue Category"), 8);
  EXPECT_EQ(TypeCell()->Icon(), 108);
}

// A cell showing its hover icon opens with the colour it stands for and
// shows its normal icon again; a cell without colour opens with "No Color"
// as the default button and no colour highlighted.
TEST_F(ColorPickerTest, TheInitialColourComesFromTheCellsIcon) {
  TypeCell()->Icon(208);
  OpenOnType();
  EXPECT_EQ(TypeCell()->Icon(), 108);
  EXPECT_EQ(CellBack(8), kHighlight);
  Picker().Unload();

  TypeCell()->Icon(100);
  OpenOnType();
  EXPECT_TRUE(Picker().cmdNone.Default());
  for (std::int32_t c = 1; c <= 25; ++c) EXPECT_NE(CellBack(c), kHighlight) << c;
  EXPECT_EQ(OverlayIcon(), "icon100");
}

// Unloaded before any click (as the owner or the add-in's shut-down does),
// the popup leaves the owner grid as it found it.
TEST_F(ColorPickerTest, UnloadingFromOutsideRestoresTheOwnerGrid) {
  auto& paint = Report().Report.PaintManager();
  paint.SelectedRowBackColor = 0x00C0C0C0;
  OpenOnType();
  Picker().Unload();
  EXPECT_TRUE(ReportEnabled());
  EXPECT_FALSE(Report().picOverlay.Visible());
  EXPECT_EQ(Report().picOverlay.Tag(), "");
  EXPECT_EQ(paint.SelectedRowBackColor, 0x00C0C0C0u);
  EXPECT_FALSE(Picker().Loaded());
}

// A set-up that fails after the owner was disabled still enables it again
// when the popup unloads; the failure is recorded.
TEST_F(ColorPickerTest, AFailedSetUpNeverLeavesTheOwnerDisabled) {
  Picker().rptColors.faults.Fail("Populate", ERR_SAVE_ONLY, "The grid could not be filled.");
  OpenOnType();
  EXPECT_FALSE(Picker().IsLoaded());
  EXPECT_TRUE(ReportEnabled());
  EXPECT_EQ(Report().Report.PaintManager().SelectedRowBackColor, forms::vbButtonFace);
  const std::string log = ReadAnsi(AppFolder() / "Error.log");
  EXPECT_THAT(log, HasSubstr("frmColorPicker.InitializeRptColors"));
  EXPECT_THAT(log, HasSubstr("frmColorPicker.MouseMoveTimer_Timer"));
}

// Placement: at the bottom of the work area the popup goes above the cell,
// its bottom at the cell's top; at the right edge it moves left into the
// work area; a large grid font makes the colour cells square and the popup
// wider.
TEST_F(ColorPickerTest, ThePopupStaysInsideTheWorkArea) {
  Report().Move(1500, (1040 - 60) * 15.0);
  OpenOnType();
  POINT top{cellRect.left, cellRect.top};
  Win().ClientToScreen(Report().Report.hWnd(), top);
  EXPECT_NEAR(Picker().Top() + Picker().Height(), top.y * 15.0, 0.01);
  Picker().Unload();

  Report().Move((1920 - 360) * 15.0, 1500);
  OpenOnType();
  RECT popup;
  Win().GetWindowRect(Picker().hWnd(), popup);
  EXPECT_EQ(popup.right, 1920);
  Picker().Unload();

  Report().Move(1500, 1500);
  Report().Report.PaintManager().TextFont.Size = 14.25;  // rows of 23 + 5 pixels
  row = Report().Report.Rows().front();
  OpenOnType();
  auto& colors = Picker().rptColors;
  EXPECT_EQ(colors.Columns().Column(0)->Width(), 28);
  EXPECT_EQ(colors.Columns().Column(4)->Alignment(), 0x2200000);
  EXPECT_NEAR(Picker().Width(), (2 * 16 / 3.0 + 5 * 28 + 2) * 15, 0.01);
  EXPECT_DOUBLE_EQ(colors.Height(), 5 * 28 * 15.0);
}

// In the Category Editor the overlay covers the whole cell and names the
// category, the grid takes the focus after the choice, and the editor
// redraws its window when no colour changed; the popup names its owner's
// main window to the hook.
TEST_F(ColorPickerTest, TheCategoryEditorsCellNamesItsCategory) {
  editor = forms::New<frmEditorStandIn>(*machine);
  editor->Show();
  auto& grid = editor->CategoryEditor;
  grid.Icons(&icons->ImageManager);
  grid.PaintManager().HorizontalGridStyle = codejock::xtpReportGridNoLines;
  grid.Columns().Add(0, "Item", 20);
  grid.Columns().Add(1, "Caption", 150);
  grid.Columns().Add(2, "Criteria", 150);
  const auto record = grid.Records().Add();
  record->AddItem(12);
  record->AddItem("Blue Category");
  const auto cell = record->AddItem("Blue Category");
  cell->Icon(108);
  grid.Populate();
  Open(*editor, grid, grid.Row(0), cell);

  EXPECT_DOUBLE_EQ(editor->picOverlay.Width(), 150 * 15.0);
  EXPECT_EQ(editor->lblOverlay.Caption(), "Blue Category");
  POINT bottom{170, 38};
  Win().ClientToScreen(grid.hWnd(), bottom);
  EXPECT_DOUBLE_EQ(Picker().Top(), bottom.y * 15.0);

  MoveTo(ColorAt(8));
  Press();
  Release();
  Advance(10);
  EXPECT_FALSE(Picker().IsLoaded());
  EXPECT_EQ(Win().GetFocus(), grid.hWnd());
  EXPECT_THAT(editor->calls, ElementsAre("RedrawLockedClientWindow"));

  Open(*editor, grid, grid.Row(0), cell);
  MoveTo(ColorAt(4));
  Press();
  Release();
  Advance(10);
  EXPECT_EQ(OutlookColor("Blue Category"), 4);
  EXPECT_EQ(cell->Icon(), 104);
  EXPECT_THAT(editor->calls, ElementsAre("RedrawLockedClientWindow", "RefreshIcons"));
}

}  // namespace
}  // namespace qy::test
