// Value types and constants shared by the emulated forms and controls: fonts,
// pictures, colours, the classic form and control constants, and the error
// the forms raise (a platform::ComError with the classic run-time number, so
// the add-in's error recording keeps the number).
#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ComError.h"

namespace qy::forms {

// A font as forms and controls hold it. Size is in points as set (8.25,
// 9.75, ...).
struct Font {
  std::string Name = "MS Sans Serif";
  double Size = 8.25;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool Strikethrough = false;
  friend bool operator==(const Font&, const Font&) = default;
};

// A picture (bitmap or icon) as controls show it. Width and Height are in
// pixels; Pixels (optional) holds 32-bit RGBA rows top to bottom.
struct Picture {
  std::int32_t Type = 0;  // vbPicType*: 0 none, 1 bitmap, 3 icon
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::string Name;  // where it came from (resource name, file), for tests and descriptions
  std::vector<std::uint8_t> Pixels;
  std::uint32_t Handle = 0;
};
using PicturePtr = std::shared_ptr<const Picture>;

inline constexpr std::int32_t vbPicTypeNone = 0;
inline constexpr std::int32_t vbPicTypeBitmap = 1;
inline constexpr std::int32_t vbPicTypeIcon = 3;

// Leaves a position or size as it is (the optional arguments of Move).
inline constexpr double kUnchanged = -1.0e300;

// Show styles.
inline constexpr int vbModeless = 0;
inline constexpr int vbModal = 1;

// Why a form closes (the UnloadMode of QueryUnload).
inline constexpr int vbFormControlMenu = 0;  // the user: control box, system menu, Alt+F4
inline constexpr int vbFormCode = 1;         // Unload from code
inline constexpr int vbAppWindows = 2;       // the Windows session ends
inline constexpr int vbAppTaskManager = 3;   // the task manager closes the program
inline constexpr int vbFormMDIForm = 4;      // the MDI parent closes
inline constexpr int vbFormOwner = 5;        // the owner form closes

// Window states.
inline constexpr int vbNormal = 0;
inline constexpr int vbMinimized = 1;
inline constexpr int vbMaximized = 2;

// Form border styles.
inline constexpr int vbBSNone = 0;
inline constexpr int vbFixedSingle = 1;
inline constexpr int vbSizable = 2;
inline constexpr int vbFixedDialog = 3;
inline constexpr int vbFixedToolWindow = 4;
inline constexpr int vbSizableToolWindow = 5;

// Start-up positions.
inline constexpr int vbStartUpManual = 0;
inline constexpr int vbStartUpOwner = 1;
inline constexpr int vbStartUpScreen = 2;
inline constexpr int vbStartUpWindowsDefault = 3;

// Check-box values.
inline constexpr int vbUnchecked = 0;
inline constexpr int vbChecked = 1;
inline constexpr int vbGrayed = 2;

// Text alignment.
inline constexpr int vbLeftJustify = 0;
inline constexpr int vbRightJustify = 1;
inline constexpr int vbCenter = 2;

// Mouse buttons and shift flags of the mouse and key events.
inline constexpr int vbLeftButton = 1;
inline constexpr int vbRightButton = 2;
inline constexpr int vbMiddleButton = 4;
inline constexpr int vbShiftMask = 1;
inline constexpr int vbCtrlMask = 2;
inline constexpr int vbAltMask = 4;

// Colours (OLE_COLOR): RGB as 0x00BBGGRR, system colours 0x800000nn.
inline constexpr std::uint32_t vbWhite = 0x00FFFFFF;
inline constexpr std::uint32_t vbBlack = 0x00000000;
inline constexpr std::uint32_t vbWindowBackground = 0x80000005;
inline constexpr std::uint32_t vbWindowText = 0x80000008;
inline constexpr std::uint32_t vbButtonFace = 0x8000000F;
inline constexpr std::uint32_t vbButtonText = 0x80000012;
inline constexpr std::uint32_t vbGrayText = 0x80000011;

// Classic run-time errors the forms raise.
inline constexpr std::int32_t kErrIllegalCall = 5;           // "Invalid procedure call or argument"
inline constexpr std::int32_t kErrSubscript = 9;             // "Subscript out of range"
inline constexpr std::int32_t kErrInvalidProperty = 380;     // "Invalid property value"
inline constexpr std::int32_t kErrInvalidIndex = 381;        // "Invalid property array index"
inline constexpr std::int32_t kErrAlreadyShown = 400;        // "Form already displayed; can't show modally"
inline constexpr std::int32_t kErrModelessWhileModal = 401;  // "Can't show non-modal form when modal form is displayed"
inline constexpr std::int32_t kErrUnloadHere = 365;          // "Unable to unload within this context"

// Raises a classic run-time error of a form or control.
[[noreturn]] inline void RaiseFormError(std::int32_t number, const std::string& description,
                                        const std::string& source = {}) {
  throw platform::ComError(number, description, source);
}

}  // namespace qy::forms

namespace qy::forms {

// The scripted user was asked to do something the window does not allow (a
// control that is missing, hidden or disabled, a box without that button).
class UserActionError : public std::logic_error {
public:
  using std::logic_error::logic_error;
};

}  // namespace qy::forms
