/*
 * Shows a popup of 25 colours and a "No Color" button over a cell of another form's report grid,
 * and assigns the chosen colour to that cell's categories. The owner form, grid, item and cell
 * edges must be set before loading. Form_Load only starts a polling timer: its first tick builds
 * the popup and starts a second timer that shows it, and later ticks follow the mouse until a
 * click ends. Colours run from 1 to 25, 0 is no colour and -1 is no choice; an icon number is the
 * colour plus 100. While open, the popup disables the grid's container and changes the grid's
 * selection colour, and unloading puts both back.
 */
#include "categories/frmColorPicker.h"

#include <array>
#include <cmath>

#include "categories/mCategories.h"
#include "categories/mRibbonBarCategories.h"
#include "core/HuntERR31.h"
#include "core/MainWindows.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "core/mGraphics.h"
#include "core/mSharedWindows.h"
#include "core/mToolsWindows.h"
#include "platform/ComError.h"
#include "platform/Machine.h"
#include "platform/pellwin/WindowHook.h"
#include "platform/win/Windows.h"

namespace qy {
namespace {

// One popup instance is kept for each process object P(), made by the factory given here.
struct ColorPickerState {
  forms::Instance<frmColorPicker> form{[] { return forms::New<frmColorPicker>(P().machine()); }};
};

ColorPickerState& State() {
  return P().State<ColorPickerState>();
}

// The colour grid, row by row, in the order of OlCategoryColor.
constexpr std::array<const char*, 25> kColorNames = {
    "Red",       "Orange",      "Peach",      "Yellow",      "Green",       //
    "Teal",      "Olive",       "Blue",       "Purple",      "Maroon",      //
    "Steel",     "Dark Steel",  "Gray",       "Dark Gray",   "Black",       //
    "Dark Red",  "Dark Orange", "Dark Peach", "Dark Yellow", "Dark Green",  //
    "Dark Teal", "Dark Olive",  "Dark Blue",  "Dark Purple", "Dark Maroon",
};
// Also the number of rows: the 25 names fill a square of 5 by 5. Colour numbers are converted to
// cells and back with this value.
constexpr std::int32_t kColumns = 5;
// The background of the colour shown as current (RGB 255, 192, 128).
constexpr std::uint32_t kHighlightBackColor = 8438015;
// Icons centred in their cells, horizontally and vertically.
constexpr std::int32_t kIconCentered = 0x2200000;
// The colour grid's tooltips.
constexpr std::int32_t kToolTipStyle = 5;
// SetWindowPos flags of the placement: no z-order change of the popup or
// its owner, no activation.
constexpr std::int32_t kPlacementFlags = 532;
// The window-hook action of the popup.
constexpr std::int32_t kHookAction = 16;
// In the Menu Builder's grids the overlay leaves the cell's last 34 pixels.
constexpr std::int32_t kOverlayShortening = 34;
constexpr std::int32_t kErrShowModal406 = 406;
constexpr std::int32_t kErrNoSuchMember = 438;
constexpr std::int32_t kErrNoSuchControl = 730;
constexpr const char* kTimerSource = "frmColorPicker.MouseMoveTimer_Timer";

// Runs a member of the owner form by its name.
void CallOwner(forms::Form& oOwner, std::string_view sMethod) {
  // An owner that implements ColorIconsOwner is called directly; any other falls through to the
  // call by name.
  if (sMethod == "RefreshIcons") {
    if (auto* grid = dynamic_cast<ColorIconsOwner*>(&oOwner)) return grid->RefreshIcons();
  }
  if (auto* owner = dynamic_cast<ColorPickerOwner*>(&oOwner)) return owner->CallByName(sMethod);
  Raise(kErrNoSuchMember, "Object doesn't support this property or method");
}

// The owner's control of that name and kind.
template <class T>
T* OwnerControl(forms::Form& oOwner, const std::string& sName) {
  // The cast yields null both for a missing control and for one of another kind, so both raise the
  // same error.
  auto* control = dynamic_cast<T*>(oOwner.ControlNamed(sName));
  if (!control) Raise(kErrNoSuchControl, "Control '" + sName + "' not found");
  return control;
}

}  // namespace

// mbUsed, set in Form_Load, tells a closed popup from one that was created but not loaded yet.
// Without it, a second call before loading would drop the instance together with the owner and
// cell already set in it. A reference from an earlier call must not be kept past the popup's
// closing.
frmColorPicker& frmColorPicker::Instance() {
  auto& form = State().form;
  // The instance of a popup that has closed is dropped: the next opening
  // starts with a new one.
  if (form.Exists() && form.Peek()->mbUsed && !form.Peek()->IsLoaded()) form.Release();
  return *form.Get();
}

// Creates nothing. It is also true for a closed popup that Instance has not dropped yet.
bool frmColorPicker::Exists() {
  return State().form.Exists();
}

frmColorPicker::frmColorPicker(platform::Machine& machine) : Form(machine, "frmColorPicker") {
  FormLoadTimer.TimerEvent = [this] { FormLoadTimer_Timer(); };
  MouseMoveTimer.TimerEvent = [this] { MouseMoveTimer_Timer(); };
}

frmColorPicker::~frmColorPicker() = default;

void frmColorPicker::Design() {
  Caption("Color Picker");
  BorderStyle(forms::vbBSNone);
  ControlBox(false);
  MinButton(false);
  MaxButton(false);
  ShowInTaskbar(false);
  picColors.BorderStyle(0);
  cmdNone.Caption("No Color");
  // In twips: at 15 twips per pixel this is 66 by 22 pixels. SetFormPosition later moves the
  // button but keeps its size.
  cmdNone.Move(0, 0, 990, 330);
  FormLoadTimer.Enabled(false);
  MouseMoveTimer.Enabled(false);
}

// The result is not rounded: 100 twips at 15 per pixel give about 6.67. Callers round where they
// need whole pixels.
double frmColorPicker::PixelsX(double twips) const {
  return twips / TwipsPerPixelX();
}

double frmColorPicker::PixelsY(double twips) const {
  return twips / TwipsPerPixelY();
}

// False without a grid, so it can be asked after ReleaseAll has cleared mReport. The answer
// decides where the category names come from and how the owner is refreshed.
bool frmColorPicker::IsCategoryEditor() const {
  return mReport && mReport->Tag() == "CategoryEditor";
}

// --- Loading and the set-up ------------------------------------------------------------

void frmColorPicker::Form_Load() {
  TopLevel({"frmColorPicker.Form_Load"}, [&] {
    HuntERR31::Trace("frmColorPicker.Form_Load");
    mbUsed = true;
    FormLoadTimer.Enabled(false);
    rptColors.SetCustomVerticalScrollBar(ScrollBarVert.hWnd());
    ScrollBarVert.Visible(false);
    mbLoaded = false;
    // A press made before the popup opened is not the click that ends it.
    platform::Windows& win = windows();
    // Reading the state also clears the bit that reports a press since the last call. The polling
    // compares the whole result with 0 and would otherwise take an old press for a click.
    win.GetAsyncKeyState(platform::VK_LBUTTON);
    win.GetAsyncKeyState(platform::VK_RBUTTON);
    mbButtonDown = false;
    // The first tick comes almost at once and, as mbLoaded is false, builds the popup after
    // Form_Load has returned. Later ticks use 10 milliseconds.
    MouseMoveTimer.Interval(1);
    MouseMoveTimer.Enabled(true);
    // Must be known before that tick, since the column widths, the margins and the overlay icon
    // are derived from it.
    mlIconSize = mGraphics::IconSizeSmall();
  });
}

// Runs once, from the first polling tick. The steps depend on each other: the colours are read
// from the owner grid before it is changed, the colour grid is filled before its row height is
// measured, and the popup stands below the cell before SetFormPosition looks for room.
void frmColorPicker::LoadColorPicker() {
  PassOn({"frmColorPicker.LoadColorPicker"}, [&] {
    platform::Windows& win = windows();
    if (!mfrmOwner || !mReport || !mItem) HuntERR31::RaiseObjectNotSet();
    codejock::ReportControl& xReport = *mReport;

    // Neither the grid nor its neighbours take input while the popup is open.
    const platform::HWND hWndContainer = win.GetParent(xReport.hWnd());
    // A container that is already disabled is not recorded, so EnableOwner will not enable a
    // window that something else had disabled.
    if (hWndContainer && win.IsWindowEnabled(hWndContainer)) {
      win.EnableWindow(hWndContainer, false);
      mhWndDisabled = hWndContainer;
    }

    // These three controls belong to the owner form; the popup only borrows them until ReleaseAll.
    // A missing one raises an error and ends the loading.
    picOverlay = OwnerControl<forms::PictureBox>(*mfrmOwner, "picOverlay");
    miconOverlay = OwnerControl<forms::IconLabel>(*mfrmOwner, "iconOverlay");
    lblOverlay = OwnerControl<forms::Label>(*mfrmOwner, "lblOverlay");

    codejock::ReportPaintManager& paint = xReport.PaintManager();
    cmdNone.FontName(paint.TextFont.Name);
    lblOverlay->FontName(paint.TextFont.Name);
    rptColors.ToolTipContext().FontName = paint.TextFont.Name;
    lblOverlay->FontSize(paint.TextFont.Size);

    // The owner's selected rows look the same with and without the focus.
    mlBackColor = paint.BackColor;
    // Saved before it is overwritten below; mbNoFocusSaved tells RestoreOwnerGrid that there is a
    // value to put back.
    mlNoFocusBackColor = paint.SelectedRowBackColor;
    mbNoFocusSaved = true;
    paint.SelectedRowBackColor = paint.HighlightBackColor;

    // Icons from 200 up are brought down by 100 before the colour is read: 205 becomes 105, which
    // is colour 5.
    if (mItem->Icon() > 199) {
      mItem->Icon(mItem->Icon() - 100);
      xReport.Redraw();
    }
    // Icon 108 gives 8, "Blue"; icon 100 gives 0, the "No Color" button.
    mlInitialColor = mItem->Icon() - 100;

    // Uses mlBackColor from above and sets the width of picColors that the form takes over below.
    InitializeRptColors();

    picColors.BackColor(mlBackColor);
    picColors.Move(0, 0);
    Width(picColors.Width());
    Height(picColors.Height());

    // The cell's corner in screen pixels. It places the overlay here and is used again after the
    // choice, for the click that gives the row its focus.
    mpntItem = {mlLeftEdge, mlTopEdge};
    win.ClientToScreen(xReport.hWnd(), mpntItem);

    // The overlay: a copy of the cell over the cell.
    platform::POINT ownerOrigin{0, 0};
    win.ClientToScreen(mfrmOwner->hWnd(), ownerOrigin);
    const double tx = TwipsPerPixelX();
    const double ty = TwipsPerPixelY();
    std::int32_t lOverlayWidth = mlRightEdge - mlLeftEdge;
    const std::int32_t lOverlayHeight = mlBottomEdge - mlTopEdge;
    // A cell 120 pixels wide gets an overlay of 86; one narrower than 34 gets 0 instead of a
    // negative width.
    if (!IsCategoryEditor())
      lOverlayWidth = lOverlayWidth < kOverlayShortening ? 0 : lOverlayWidth - kOverlayShortening;
    picOverlay->Tag("Loaded");
    picOverlay->BackColor(mlBackColor);
    // The difference of two screen points is the place within the owner's client area: a cell at x
    // 500 in an owner starting at 300 goes to 200 pixels, or 3000 twips at 15 per pixel.
    picOverlay->Move((mpntItem.x - ownerOrigin.x) * tx, (mpntItem.y - ownerOrigin.y) * ty, lOverlayWidth * tx,
                     lOverlayHeight * ty);
    picOverlay->ZOrder(0);
    picOverlay->Visible(true);

    miconOverlay->BackColor(mlBackColor);
    miconOverlay->Move(0, forms::kUnchanged, mlIconSize * tx, mlIconSize * ty);
    // Centred, then one pixel higher: a cell 20 pixels high with a 16 pixel icon gives 4 / 2 - 1 =
    // 1.
    const std::int32_t lIconTop = vb::CLng(lOverlayHeight - PixelsY(miconOverlay->Height())) / 2 - 1;
    miconOverlay->Top(lIconTop * ty);
    miconOverlay->IconWidth(mlIconSize);
    miconOverlay->Icon(ColorIcon(mlInitialColor));

    lblOverlay->BackColor(mlBackColor);
    const double dLabelLeft = PixelsX(miconOverlay->Left() + miconOverlay->Width()) + 2;
    lblOverlay->Move(dLabelLeft * tx, 0, lOverlayWidth * tx, lOverlayHeight * ty);
    lblOverlay->Caption(IsCategoryEditor() ? mItem->Caption() : "Category Tag");
    win.RedrawWindow(lblOverlay->hWnd(), nullptr, platform::RDW_INVALIDATE | platform::RDW_UPDATENOW);

    // SetFormPosition compares the popup's top with this same point to find out whether it had to
    // be moved, so the popup must stand here first.
    const platform::POINT p = CellBottomTwips();
    Left(p.x);
    Top(p.y);

    SetFormPosition();

    // No colour is under the mouse yet. Form_MouseMove reads -1 as "the initial colour is the
    // highlighted one", which the next line makes true.
    mlLastColor = -1;
    Highlight(mlInitialColor, true);

    // The hook is a help only: the popup works without it.
    IgnoreErrors([&] {
      auto hook = std::make_unique<pellwin::PellwinWindowHook>(win);
      hook->hWnd(IsCategoryEditor() ? mhWndExplorer : mfrmOwner->hWnd());
      hook->NotificationMask(kHookAction);
      moWindowHook = std::move(hook);
    });

    // Set only when everything above has succeeded. A failure leaves it false and reaches the
    // timer's clean-up, which unloads the popup.
    mbLoaded = true;
    FormLoadTimer.Interval(1);
    // Showing has its own timer because a modal Show returns only when the popup closes. Called
    // from here it would hold up the tick that still has to restart the polling.
    FormLoadTimer.Enabled(true);
  });
}

void frmColorPicker::InitializeRptColors() {
  std::int32_t lRow = 0, lColumn = 0, lColumnWidth = 0;
  PassOn({"frmColorPicker.InitializeRptColors",
          {},
          "lRow,lColumn,lColumnWidth",
          [&] {
            return Values{lRow, lColumn, lColumnWidth};
          }},
         [&] {
           const double tx = TwipsPerPixelX();
           const double ty = TwipsPerPixelY();
           // With 16 pixel icons the columns are 18 wide, the grid 90, the margin about 5.3 and
           // the panel about 102.7. The grid's height is provisional: SetFormPosition sets it from
           // the real row height.
           lColumnWidth = mlIconSize + 2;
           const double dGridLeft = mlIconSize / 3.0;
           const double dGridWidth = kColumns * lColumnWidth;
           rptColors.Move(dGridLeft * tx, dGridLeft * ty, dGridWidth * tx, dGridWidth * ty);
           picColors.Width((2 * dGridLeft + dGridWidth + 2) * tx);

           codejock::ReportColumns& columns = rptColors.Columns();
           columns.DeleteAll();
           for (lColumn = 0; lColumn < kColumns; ++lColumn)
             columns.Add(lColumn, std::to_string(lColumn + 1), lColumnWidth)->Resizable(false);
           rptColors.ShowHeader(false);
           rptColors.FocusSubItems(true);

           const codejock::ReportPaintManager& owner = mReport->PaintManager();
           codejock::ReportPaintManager& paint = rptColors.PaintManager();
           paint.TextFont.Name = owner.TextFont.Name;
           paint.TextFont.Size = owner.TextFont.Size;
           paint.BackColor = mlBackColor;
           // The grid's own highlight takes the background colour, so that the cell coloured by
           // Highlight stands out alone.
           paint.HighlightBackColor = mlBackColor;
           paint.HorizontalGridStyle = codejock::xtpReportGridNoLines;
           paint.VerticalGridStyle = codejock::xtpReportGridNoLines;

           codejock::ReportRecords& records = rptColors.Records();
           records.DeleteAll();
           // The owner's image manager is shared, not copied; ReleaseAll detaches it again.
           rptColors.Icons(mReport->Icons());
           rptColors.ToolTipContext().Style = kToolTipStyle;
           for (lRow = 0; lRow < kColumns; ++lRow) {
             const codejock::ReportRecordPtr record = records.Add();
             for (lColumn = 0; lColumn < kColumns; ++lColumn) {
               // Row 1, column 2 gives 1 * 5 + 2 + 1 = 8, "Blue". SelectedColor uses the same
               // formula and ColorPickerItem its inverse, so the three must change together.
               const std::int32_t lColor = lRow * kColumns + lColumn + 1;
               const std::string sName = kColorNames[static_cast<std::size_t>(lColor - 1)];
               const codejock::ReportRecordItemPtr item = record->AddItem(sName);
               // The blank caption leaves only the icon in the cell; the name appears as the
               // tooltip.
               item->Caption(" ");
               item->Icon(lColor + 100);
               item->Tooltip(sName);
             }
           }
           rptColors.Populate();
           rptColors.ClearSelection();
         });
}

// Returns the lower left corner of the cell as a screen position in twips, ready for Left and Top.
// When the owner grid draws horizontal lines, the point lies one pixel higher.
platform::POINT frmColorPicker::CellBottomTwips() {
  platform::POINT p{mlLeftEdge, mlBottomEdge};
  windows().ClientToScreen(mReport->hWnd(), p);
  mTools::ScalePoint(p, true);
  if (mReport->PaintManager().HorizontalGridStyle != codejock::xtpReportGridNoLines)
    p.y -= static_cast<std::int32_t>(TwipsPerPixelY());
  return p;
}

// Fits the panel to the measured row height, then places the popup. It runs at loading and again
// on each polling tick without a click, so it must not rely on being called only once.
void frmColorPicker::SetFormPosition() {
  platform::RECT rFirst{};
  PassOn({"frmColorPicker.SetFormPosition",
          {},
          "lLeft,lTop,lRight,lBottom",
          [&] {
            return Values{rFirst.left, rFirst.top, rFirst.right, rFirst.bottom};
          }},
         [&] {
           if (!mReport) HuntERR31::RaiseObjectNotSet();
           const double tx = TwipsPerPixelX();
           const double ty = TwipsPerPixelY();
           // The row height comes from the filled grid, so Populate must have run before.
           rFirst = rptColors.Row(0)->Rect();
           const std::int32_t h = rFirst.bottom - rFirst.top;
           const double dGridLeft = PixelsX(rptColors.Left());
           const double dGridTop = PixelsY(rptColors.Top());
           // With 16 pixel icons, rows of 22 exceed 19 and give columns of 22 and a grid of 110 by
           // 110. Rows of 19 leave the columns at 18 and only set the height to 95.
           if (h > mlIconSize + 3) {
             // Square cells as high as the rows.
             for (const codejock::ReportColumnPtr& column : rptColors.Columns().All()) {
               column->Width(h);
               column->Alignment(kIconCentered);
             }
             rptColors.Width(kColumns * h * tx);
             rptColors.Height(kColumns * h * ty);
             picColors.Width((2 * dGridLeft + kColumns * h + 2) * tx);
             rptColors.Visible(false);
             rptColors.Visible(true);
             Width(picColors.Width());
           } else {
             rptColors.Height(kColumns * h * ty);
             rptColors.Visible(false);
             rptColors.Visible(true);
           }

           // A button wider than the grid and its margins widens the panel.
           const double dButtonWidth = PixelsX(cmdNone.Width());
           double dPanelWidth = PixelsX(picColors.Width());
           // With a margin of 5 and a button of 120 the panel becomes at least 130 wide; a grid of
           // 90 then starts at (130 - 90) / 2 - 1 = 19.
           if (2 * dGridTop + dButtonWidth > dPanelWidth) {
             dPanelWidth = 2 * dGridTop + dButtonWidth;
             picColors.Width(dPanelWidth * tx);
             rptColors.Left(((dPanelWidth - PixelsX(rptColors.Width())) / 2 - 1) * tx);
             Width(picColors.Width());
           }

           // The gaps are fractions of the top margin: 0.8 above the button and 1.75 below it.
           // With a margin of 5, a grid 95 high and a button 22 high, the button starts at 104 and
           // the panel is 134.75 high.
           const double dButtonTop = dGridTop + PixelsY(rptColors.Height()) + 0.8 * dGridTop;
           // The difference is rounded to whole pixels before the integer division: 102.67 - 66
           // gives 37, then 18, and 17 after the last step.
           const std::int32_t lButtonLeft = vb::CLng(dPanelWidth - dButtonWidth) / 2 - 1;
           cmdNone.Move(lButtonLeft * tx, dButtonTop * ty);

           const double dPanelHeight = dButtonTop + PixelsY(cmdNone.Height()) + 1.75 * dGridTop;
           picColors.Height(dPanelHeight * ty);
           Height(picColors.Height());

           // Into the work area of the monitor; above the cell when there is
           // no room below it.
           const platform::POINT p = CellBottomTwips();
           mShared::CenterWindowToSelf(hWnd(), -1, kPlacementFlags);
           // A top that no longer matches the cell's bottom means the popup was moved to fit. It
           // then goes above, with its lower edge on the cell's top: a cell top at 10500 twips and
           // a height of 2040 give 8460.
           if (vb::CLng(Top()) != p.y) {
             platform::POINT cellTop{mlLeftEdge, mlTopEdge};
             windows().ClientToScreen(mReport->hWnd(), cellTop);
             Top(cellTop.y * ty - Height());
           }
         });
}

// --- Showing and polling -------------------------------------------------------------------

void frmColorPicker::FormLoadTimer_Timer() {
  std::int32_t lErrNumber = 0;
  std::string sErrDescription;
  Handled({"frmColorPicker.FormLoadTimer_Timer",
           {},
           "lErrNumber,sErrDescription",
           [&] {
             return Values{lErrNumber, sErrDescription};
           }},
          [&] {
            // Makes the timer fire once. It comes first because a modal Show below would keep this
            // call running until the popup closes.
            FormLoadTimer.Enabled(false);
            if (!mfrmOwner) HuntERR31::RaiseObjectNotSet();
            // Outlook allows modeless windows; one refused while a modal
            // window is open is shown modal instead.
            try {
              Show(forms::vbModeless, *mfrmOwner);
            } catch (const platform::ComError& e) {
              lErrNumber = e.number();
              sErrDescription = e.what();
              // Any other error is raised again with its own number and text, and the clean-up
              // then unloads the popup.
              if (lErrNumber != forms::kErrModelessWhileModal && lErrNumber != kErrShowModal406)
                Raise(lErrNumber, sErrDescription, "frmColorPicker.FormLoadTimer_Timer");
              Show(forms::vbModal, *mfrmOwner);
            }
          },
          {.cleanUp = [&](Failure& failure) { EndTimerFailure(failure); }});
}

void frmColorPicker::MouseMoveTimer_Timer() {
  // Each tick does one of four things: build the popup, note a press and wait, follow the mouse
  // while nothing is pressed, or, once the buttons are up after a press, apply the choice and
  // unload. mbLoaded and mbButtonDown carry the phase from tick to tick.
  platform::POINT pntMouse{}, pntColorPicker{};
  std::int32_t Button = 0;
  bool bIconChanges = false;
  Handled({kTimerSource,
           {},
           "pntMouse.x,pntMouse.y,pntColorPicker.x,pntColorPicker.y,Button,bIconChanges",
           [&] { return Values{pntMouse.x, pntMouse.y, pntColorPicker.x, pntColorPicker.y, Button, bIconChanges}; }},
          [&] {
            // Off while the tick works; each path that goes on polling switches it on again, and
            // the path that ends in Unload does not.
            MouseMoveTimer.Enabled(false);
            if (!mbLoaded) {
              LoadColorPicker();
              MouseMoveTimer.Interval(10);
              MouseMoveTimer.Enabled(true);
              return;
            }
            if (!mfrmOwner || !mReport) HuntERR31::RaiseObjectNotSet();
            platform::Windows& win = windows();
            win.GetCursorPos(pntMouse);
            pntColorPicker = pntMouse;
            win.ScreenToClient(rptColors.hWnd(), pntColorPicker);
            // Any nonzero result counts, so a click that began and ended between two ticks is seen
            // too. Button becomes 1 for left, 2 for right and 3 for both.
            if (win.GetAsyncKeyState(platform::VK_LBUTTON) != 0) Button += 1;
            if (win.GetAsyncKeyState(platform::VK_RBUTTON) != 0) Button += 2;

            if (Button != 0) {
              // Done once per press, on the first tick that sees it.
              if (!mbButtonDown) {
                // Must come before the press is repeated below, because a disabled container would
                // keep the grid from getting it.
                EnableOwner();
                const bool bOverPopup = pntColorPicker.x >= 0 && pntColorPicker.x <= PixelsX(Width()) &&
                                        pntColorPicker.y >= 0 && pntColorPicker.y <= PixelsY(Height());
                if (!bOverPopup) {
                  picOverlay->Visible(false);
                  platform::POINT pntGrid = pntMouse;
                  win.ScreenToClient(mReport->hWnd(), pntGrid);
                  platform::RECT rGrid{};
                  win.GetClientRect(mReport->hWnd(), rGrid);
                  if (pntGrid.x > 0 && pntGrid.x < rGrid.right && pntGrid.y > 0 && pntGrid.y < rGrid.bottom) {
                    // The grid gets the press that closed the popup.
                    const bool bLeft = Button & 1;
                    // The real press came while the grid was disabled. A release followed by a new
                    // press gives the grid a complete one; with both buttons down the left one is
                    // repeated.
                    win.mouse_event(bLeft ? platform::MOUSEEVENTF_LEFTUP : platform::MOUSEEVENTF_RIGHTUP, 0, 0, 0, 0);
                    win.mouse_event(bLeft ? platform::MOUSEEVENTF_LEFTDOWN : platform::MOUSEEVENTF_RIGHTDOWN, 0, 0, 0,
                                    0);
                  }
                }
                mbButtonDown = true;
              }
              MouseMoveTimer.Interval(10);
              MouseMoveTimer.Enabled(true);
              return;
            }

            if (!mbButtonDown) {
              Form_MouseMove(pntColorPicker.x, pntColorPicker.y);
              MouseMoveTimer.Interval(10);
              MouseMoveTimer.Enabled(true);
              SetFormPosition();
              win.DoEvents();
              return;
            }

            // The click has ended: the colour where the buttons came up.
            picOverlay->Visible(false);
            Hide();
            mlSelectedColor = SelectedColor(pntColorPicker.x, pntColorPicker.y);
            RestoreOwnerGrid();
            // Colour 0 is a choice like the others and is assigned. With -1, a release outside the
            // cells and the button, the categories stay as they are and only the clean-up follows.
            if (mlSelectedColor != -1) {
              // In the Category Editor the item's caption names the category; in other grids the
              // names are taken from the item's tag.
              const std::string sCategories = IsCategoryEditor() ? mItem->Caption() : mItem->Tag();
              mCategories::AssignCategoryColor(sCategories, mlSelectedColor);
              mItem->Icon(mlSelectedColor + 100);
              bIconChanges = mRibbonBar::Load2007CategoriesCollection(kTimerSource, "", nullptr, true);
              if (bIconChanges) CallOwner(*mfrmOwner, "RefreshIcons");
              if (IsCategoryEditor()) {
                mReport->SetFocus();
              } else {
                // A click on the cell gives the row back its focus.
                platform::POINT pntKeep{};
                win.GetCursorPos(pntKeep);
                // The simulated click carries no position and lands wherever the cursor is, so the
                // cursor is first set one pixel inside the cell and put back afterwards.
                win.SetCursorPos(mpntItem.x + 1, mpntItem.y + 1);
                win.mouse_event(platform::MOUSEEVENTF_LEFTDOWN | platform::MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
                win.SetCursorPos(pntKeep.x, pntKeep.y);
              }
              if (bIconChanges) {
                // A copy is passed, so bIconChanges keeps its value for the tests below whatever
                // the call does with its argument.
                bool bChanged = bIconChanges;
                hooks::AddIn().RefreshColorIcons(kTimerSource, true, true, true, true, bChanged);
              }
            }
            // Reached without a choice as well. When the icons did change, RefreshIcons has
            // already been called on the owner instead.
            if (IsCategoryEditor() && !bIconChanges) CallOwner(*mfrmOwner, "RedrawLockedClientWindow");
            // Pending events may unload the popup here; ReleaseAll then clears mfrmOwner, which is
            // what the next test looks for.
            win.DoEvents();
            // Unloaded meanwhile by its owner: the rest is not done.
            if (!mfrmOwner) HuntERR31::RaiseObjectNotSet();
            // Under version 12, Outlook 2007, the collection is loaded a second time after a
            // pause, once the icons have changed.
            if (G().glOutlookVersion == 12 && bIconChanges) {
              machine().clock().Sleep(1);
              mRibbonBar::Load2007CategoriesCollection(std::string(kTimerSource) + ".2", "", nullptr, false);
            }
            Unload();
          },
          {.cleanUp = [&](Failure& failure) { EndTimerFailure(failure); }});
}

// A timer's failure: none to show when the popup has been unloaded under
// it; the popup unloads in every case.
void frmColorPicker::EndTimerFailure(Failure& failure) {
  if (!mfrmOwner || !mReport) failure.error.number = ERR_CANCEL;
  // An error while unloading is swallowed so that it does not replace the failure being handled;
  // IsLoaded prevents a second unload.
  IgnoreErrors([&] {
    if (IsLoaded()) Unload();
  });
}

// --- The hover step and the hit test ------------------------------------------------------

void frmColorPicker::Form_MouseMove(double x, double y) {
  std::int32_t lCurrentColor = -1;
  TopLevel({"frmColorPicker.Form_MouseMove(x,y)",
            [&] {
              return Values{x, y};
            },
            "lCurrentColor,mlLastColor",
            [&] {
              return Values{lCurrentColor, mlLastColor};
            }},
           [&] {
             lCurrentColor = SelectedColor(x, y);
             // Nothing is redrawn while the mouse stays over the same colour, although this runs
             // on each idle tick.
             if (lCurrentColor == mlLastColor) return;
             // The old mark is cleared before the new one is set, so the order matters when both
             // are the same cell. With initial colour 3, moving onto 8 clears 3 and marks 8;
             // leaving the grid clears 8 and marks 3; moving onto 3 itself clears and marks it
             // again.
             Highlight(mlLastColor == -1 ? mlInitialColor : mlLastColor, false);
             const std::int32_t lShown = lCurrentColor == -1 ? mlInitialColor : lCurrentColor;
             miconOverlay->Icon(ColorIcon(lShown));
             Highlight(lShown, true);
             mlLastColor = lCurrentColor;
             rptColors.Redraw();
           });
}

// Colours 1 to 25 change a cell's background and 0 makes the button the default one. Other values
// are ignored, so an item whose icon lies outside 100 to 125 marks nothing.
void frmColorPicker::Highlight(std::int32_t lColorIndex, bool bOn) {
  if (lColorIndex > 0 && lColorIndex <= static_cast<std::int32_t>(kColorNames.size())) {
    ColorPickerItem(lColorIndex)->BackColor(bOn ? kHighlightBackColor : mlBackColor);
  } else if (lColorIndex == 0) {
    cmdNone.Default(bOn);
  }
}

// Takes pixels relative to the colour grid, not to the form, and returns 1 to 25 for a cell, 0 for
// the button and -1 for anything else.
std::int32_t frmColorPicker::SelectedColor(double x, double y) {
  return PassOn(
      {"frmColorPicker.SelectedColor(x,y)",
       [&] {
         return Values{x, y};
       }},
      [&] {
        std::int32_t lColor = -1;
        // Rounded down, not towards zero: -0.5 becomes -1 and stays outside, where a plain cast
        // would make it 0, the first cell.
        const codejock::ReportHitTestInfo info =
            rptColors.HitTest(static_cast<std::int32_t>(std::floor(x)), static_cast<std::int32_t>(std::floor(y)));
        if (info.Row && info.Column) return info.Row->Index() * kColumns + info.Column->ItemIndex() + 1;
        // In the panel's pixels: over the button, its edges included.
        const double px = x + PixelsX(rptColors.Left());
        const double py = y + PixelsY(rptColors.Top());
        const double left = PixelsX(cmdNone.Left());
        const double top = PixelsY(cmdNone.Top());
        if (px >= left && px <= left + PixelsX(cmdNone.Width()) && py >= top && py <= top + PixelsY(cmdNone.Height()))
          lColor = 0;
        return lColor;
      });
}

codejock::ReportRecordItemPtr frmColorPicker::ColorPickerItem(std::int32_t lColorIndex) {
  std::int32_t lRow = 0, lColumn = 0;
  return PassOn({"frmColorPicker.ColorPickerItem(lColorIndex)", [&] { return Values{lColorIndex}; }, "lRow,lColumn",
                 [&] {
                   return Values{lRow, lColumn};
                 }},
                [&] {
                  // Colour 8 gives row 7 / 5 = 1 and column 8 - 5 - 1 = 2; colour 10 gives row 1
                  // and column 4. The number must be from 1 to 25, which Highlight checks before
                  // calling.
                  lRow = (lColorIndex - 1) / kColumns;
                  lColumn = lColorIndex - lRow * kColumns - 1;
                  return rptColors.Records().Record(lRow)->Item(lColumn);
                });
}

forms::PicturePtr frmColorPicker::ColorIcon(std::int32_t lColorIndex) {
  return PassOn({"frmColorPicker.ColorIcon(lColorIndex)", [&] { return Values{lColorIndex}; }}, [&] {
    if (!mReport) HuntERR31::RaiseObjectNotSet();
    const forms::ImageManager* icons = mReport->Icons();
    // Colour 0 uses icon 100. Without an image manager the result is an empty picture, not an
    // error.
    return icons ? icons->Icon(lColorIndex + 100, mlIconSize) : forms::PicturePtr{};
  });
}

// --- Unloading ----------------------------------------------------------------------------

void frmColorPicker::EnableOwner() {
  // Called at the first press and again at unloading; clearing the handle makes the second call do
  // nothing.
  if (!mhWndDisabled) return;
  platform::Windows& win = windows();
  // The container may have been destroyed while the popup was open.
  if (win.IsWindow(mhWndDisabled)) win.EnableWindow(mhWndDisabled, true);
  mhWndDisabled = 0;
}

void frmColorPicker::RestoreOwnerGrid() {
  // The flag lets the saved colour be written back only once, so a later call cannot overwrite a
  // colour set since then.
  if (mbNoFocusSaved && mReport) {
    mReport->PaintManager().SelectedRowBackColor = mlNoFocusBackColor;
    mbNoFocusSaved = false;
  }
  if (IsCategoryEditor()) mReport->Redraw();
}

void frmColorPicker::Form_Unload(int& Cancel) {
  TopLevel({"frmColorPicker.Form_Unload(Cancel)", [&] { return Values{Cancel}; }, {}, {}, ERR_SAVE_ONLY}, [&] {
    HuntERR31::Trace("frmColorPicker.Form_Unload");
    FormLoadTimer.Enabled(false);
    MouseMoveTimer.Enabled(false);
    // Takes back the "Loaded" mark that LoadColorPicker put on the owner's overlay.
    if (picOverlay) picOverlay->Tag("");
    // Closed by other means than a click: the owner grid as it was.
    const bool bOverlayShown = picOverlay && picOverlay->Visible();
    // After a finished click the popup and the overlay are already hidden and the grid restored,
    // so this is skipped.
    if (Visible() || bOverlayShown) {
      if (picOverlay) picOverlay->Visible(false);
      RestoreOwnerGrid();
    }
  });
  // The owner grid's colours and its container are never left changed,
  // whatever failed before.
  IgnoreErrors([&] {
    if (mbNoFocusSaved) RestoreOwnerGrid();
  });
  // Guarded separately from the colours, so that a failure there cannot leave the container
  // disabled.
  IgnoreErrors([&] { EnableOwner(); });
  // Comes last because the steps above still need the grid, the overlay and the container.
  ReleaseAll();
}

// Drops what the popup holds of its owner. A timer tick that is still running finds mfrmOwner and
// mReport empty and stops quietly through EndTimerFailure.
void frmColorPicker::ReleaseAll() {
  picOverlay = nullptr;
  miconOverlay = nullptr;
  lblOverlay = nullptr;
  // Must come before mReport is cleared, since the comparison needs the owner grid; only the image
  // manager shared with it is detached.
  if (mReport && rptColors.Icons() == mReport->Icons()) rptColors.Icons(nullptr);
  mfrmOwner.reset();
  mReport = nullptr;
  mItem.reset();
  moWindowHook.reset();
  mbLoaded = false;
}

}  // namespace qy
