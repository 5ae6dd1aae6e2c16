// frmColorPicker: the small borderless popup in which the user gives a
// category its Outlook colour straight from a grid cell that shows the
// category's colour icon (Outlook 2007 and later). It shows the 25 category
// colours in five rows of five and a "No Color" button, opens under the cell
// (above it when there is no room below), lays a copy of the cell over the
// cell that previews the colour under the pointer, follows the mouse by
// polling the cursor and the buttons, and closes when the next click
// anywhere on the screen ends. A click that ends over a colour or "No Color"
// gives that colour to the categories of the cell in Outlook's master list,
// changes the cell's icon and refreshes the add-in's colour icons when
// Outlook's colours changed.
//
// Opening: the opener checks Loaded, sets frmOwner, Report, Item, the cell's
// edges and hWndExplorer, and loads the popup; the rest runs on the popup's
// timers. While the popup is open the owner grid's window container is
// disabled; the popup remembers that it did so and always enables it again
// when it unloads.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/codejock/ReportControl.h"
#include "platform/forms/Form.h"
#include "platform/win/Types.h"

namespace qy {
struct Failure;
namespace pellwin {
class PellwinWindowHook;
}

// A Menu Builder window whose grid shows colour icons (the tree, the
// Clipboard pane): after a colour changed the popup has it assign and draw
// its rows' icons again.
class ColorIconsOwner {
public:
  virtual ~ColorIconsOwner() = default;
  virtual void RefreshIcons() = 0;
};

// A form that owns colour-picker cells and has members the popup calls by
// name ("RefreshIcons", "RedrawLockedClientWindow") beyond those of the
// Menu Builder's windows (ColorIconsOwner).
class ColorPickerOwner {
public:
  virtual ~ColorPickerOwner() = default;
  // Runs the member; 438 when the form has none of that name.
  virtual void CallByName(std::string_view sMethod) = 0;
};

class frmColorPicker : public forms::Form {
public:
  // The add-in's one instance; after a popup has unloaded the next call
  // makes a new one.
  static frmColorPicker& Instance();
  static bool Exists();

  explicit frmColorPicker(platform::Machine& machine);
  ~frmColorPicker() override;

  // --- What the opener sets before it loads the popup ---------------------
  void frmOwner(std::shared_ptr<forms::Form> oOwner) { mfrmOwner = std::move(oOwner); }
  void Report(codejock::ReportControl* xReport) { mReport = xReport; }
  void Item(codejock::ReportRecordItemPtr xItem) { mItem = std::move(xItem); }
  void LeftEdge(std::int32_t lValue) { mlLeftEdge = lValue; }
  void TopEdge(std::int32_t lValue) { mlTopEdge = lValue; }
  void RightEdge(std::int32_t lValue) { mlRightEdge = lValue; }
  void BottomEdge(std::int32_t lValue) { mlBottomEdge = lValue; }
  void hWndExplorer(platform::HWND hWnd) { mhWndExplorer = hWnd; }

  // True from the end of the set-up until the popup unloads.
  bool Loaded() const { return mbLoaded; }
  // The colour grid's cell of a colour (1 to 25).
  codejock::ReportRecordItemPtr ColorPickerItem(std::int32_t lColorIndex);

  // --- Controls ---------------------------------------------------------------
  forms::PictureBox picColors{*this, "picColors"};
  codejock::ReportControl rptColors{*this, "rptColors", &picColors};
  forms::PushButton cmdNone{*this, "cmdNone", &picColors};
  codejock::ScrollBar ScrollBarVert{*this, "ScrollBarVert"};
  forms::Timer FormLoadTimer{*this, "FormLoadTimer"};
  forms::Timer MouseMoveTimer{*this, "MouseMoveTimer"};

  // --- Events -----------------------------------------------------------------
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  void FormLoadTimer_Timer();
  void MouseMoveTimer_Timer();
  void Form_MouseMove(double x, double y);

  // The colour under a point of the colour grid's client pixels: 1 to 25, 0
  // for "No Color", -1 for none.
  std::int32_t SelectedColor(double x, double y);

protected:
  void Design() override;

private:
  void LoadColorPicker();
  void InitializeRptColors();
  void SetFormPosition();
  forms::PicturePtr ColorIcon(std::int32_t lColorIndex);
  bool IsCategoryEditor() const;
  // Shows the colour (0: "No Color") as the current one, or takes that
  // look away.
  void Highlight(std::int32_t lColorIndex, bool bOn);
  // The cell's bottom-left corner in screen twips, as the popup stands
  // under it.
  platform::POINT CellBottomTwips();
  // Enables the owner grid's container again when the popup disabled it.
  void EnableOwner();
  void RestoreOwnerGrid();
  void ReleaseAll();
  void EndTimerFailure(Failure& failure);

  // The popup's geometry in pixels inside picColors.
  double PixelsX(double twips) const;
  double PixelsY(double twips) const;

  std::shared_ptr<forms::Form> mfrmOwner;
  codejock::ReportControl* mReport = nullptr;
  codejock::ReportRecordItemPtr mItem;
  std::int32_t mlLeftEdge = 0, mlTopEdge = 0, mlRightEdge = 0, mlBottomEdge = 0;
  platform::HWND mhWndExplorer = 0;

  bool mbLoaded = false;
  bool mbButtonDown = false;
  bool mbUsed = false;
  std::int32_t mlInitialColor = 0;
  std::int32_t mlLastColor = -1;
  std::int32_t mlSelectedColor = -1;
  std::uint32_t mlBackColor = 0;
  std::uint32_t mlNoFocusBackColor = 0;
  bool mbNoFocusSaved = false;
  std::int32_t mlIconSize = 16;
  platform::POINT mpntItem{};
  // The owner grid's container while the popup keeps it disabled.
  platform::HWND mhWndDisabled = 0;
  std::unique_ptr<pellwin::PellwinWindowHook> moWindowHook;
  forms::PictureBox* picOverlay = nullptr;
  forms::IconLabel* miconOverlay = nullptr;
  forms::Label* lblOverlay = nullptr;
};

}  // namespace qy
