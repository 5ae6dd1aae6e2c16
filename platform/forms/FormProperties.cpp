// A form's geometry (its frame, placing by StartUpPosition, the rectangle
// kept in twips and synchronised with its window) and its properties.
#include <algorithm>
#include <cmath>

#include "platform/forms/ControlsInternal.h"
#include "platform/forms/Form.h"
#include "platform/forms/TextMetrics.h"
#include "platform/win/Windows.h"

namespace qy::forms {
using namespace qy::platform;
using detail::Px;

namespace {

int Scaled(int pixels, int dpi) {
  return static_cast<int>(std::lround(pixels * dpi / 96.0));
}

}  // namespace

// ---------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------

bool Form::HasCaptionBar() const {
  if (p_.borderStyle == vbBSNone) return false;
  return !(p_.caption.empty() && !p_.controlBox && !p_.minButton && !p_.maxButton);
}

RECT Form::FramePixels() const {
  if (hwnd_) return frame_;
  const int dpiX = windows().LogPixelsX();
  const int dpiY = windows().LogPixelsY();
  int border = 0;
  switch (p_.borderStyle) {
    case vbBSNone:
      border = 0;
      break;
    case vbSizable:
    case vbSizableToolWindow:
      border = 8;
      break;
    default:
      border = 3;
      break;
  }
  const bool tool = p_.borderStyle == vbFixedToolWindow || p_.borderStyle == vbSizableToolWindow;
  const int caption = HasCaptionBar() ? (tool ? 18 : 22) : 0;
  RECT f;
  f.left = Scaled(border, dpiX);
  f.right = Scaled(border, dpiX);
  f.top = Scaled(border, dpiY) + Scaled(caption, dpiY);
  f.bottom = Scaled(border, dpiY);
  return f;
}

double Form::TwipsPerPixelX() const {
  return windows().TwipsPerPixelX();
}
double Form::TwipsPerPixelY() const {
  return windows().TwipsPerPixelY();
}

RECT Form::OuterPixels() const {
  const double tx = TwipsPerPixelX();
  const double ty = TwipsPerPixelY();
  const int l = Px(p_.left, tx);
  const int t = Px(p_.top, ty);
  return {l, t, l + Px(p_.width, tx), t + Px(p_.height, ty)};
}

void Form::ApplyRect() {
  if (!hwnd_) return;
  const RECT r = OuterPixels();
  lastPixels_ = r;
  if (windows().IsIconic(hwnd_) || windows().IsZoomed(hwnd_)) return;
  RECT now;
  windows().GetWindowRect(hwnd_, now);
  if (now == r) return;
  applying_ = true;
  try {
    windows().SetWindowPos(hwnd_, 0, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  } catch (...) {
    applying_ = false;
    throw;
  }
  applying_ = false;
}

void Form::SyncFromWindow() const {
  if (!hwnd_ || applying_ || !windows().IsWindow(hwnd_)) return;
  if (windows().IsIconic(hwnd_)) return;
  RECT r;
  if (!windows().GetWindowRect(hwnd_, r) || r == lastPixels_) return;
  auto* self = const_cast<Form*>(this);
  const double tx = TwipsPerPixelX();
  const double ty = TwipsPerPixelY();
  if (r.left != lastPixels_.left || r.top != lastPixels_.top) self->movedSinceLoad_ = true;
  self->p_.left = r.left * tx;
  self->p_.top = r.top * ty;
  self->p_.width = (r.right - r.left) * tx;
  self->p_.height = (r.bottom - r.top) * ty;
  lastPixels_ = r;
}

void Form::Place(HWND owner) {
  Windows& win = windows();
  const double tx = TwipsPerPixelX();
  const double ty = TwipsPerPixelY();
  const int w = Px(p_.width, tx);
  const int h = Px(p_.height, ty);
  RECT area{};
  switch (p_.startUpPosition) {
    case vbStartUpOwner: {
      HWND on = owner ? owner : win.GetActiveWindow();
      if (on == hwnd_) on = 0;
      if (!on || !win.GetWindowRect(on, area)) {
        area = {0, 0, win.GetSystemMetrics(SM_CXSCREEN), win.GetSystemMetrics(SM_CYSCREEN)};
      }
      break;
    }
    case vbStartUpScreen:
      area = {0, 0, win.GetSystemMetrics(SM_CXSCREEN), win.GetSystemMetrics(SM_CYSCREEN)};
      break;
    case vbStartUpWindowsDefault: {
      RECT work{};
      win.SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
      const int step = Scaled(26, win.LogPixelsX());
      p_.left = (work.left + step) * tx;
      p_.top = (work.top + step) * ty;
      ApplyRect();
      return;
    }
    default:
      ApplyRect();
      return;
  }
  const int left = area.left + (area.right - area.left - w) / 2;
  const int top = area.top + (area.bottom - area.top - h) / 2;
  p_.left = left * tx;
  p_.top = top * ty;
  ApplyRect();
}

// ---------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------

const std::string& Form::Caption() const {
  Touch();
  return p_.caption;
}
void Form::Caption(const std::string& text) {
  Touch();
  p_.caption = text;
  if (hwnd_) windows().SetWindowText(hwnd_, text);
}

double Form::Left() const {
  Touch();
  SyncFromWindow();
  return p_.left;
}
void Form::Left(double twips) {
  Move(twips);
}
double Form::Top() const {
  Touch();
  SyncFromWindow();
  return p_.top;
}
void Form::Top(double twips) {
  Move(kUnchanged, twips);
}
double Form::Width() const {
  Touch();
  SyncFromWindow();
  return p_.width;
}
void Form::Width(double twips) {
  Move(kUnchanged, kUnchanged, twips);
}
double Form::Height() const {
  Touch();
  SyncFromWindow();
  return p_.height;
}
void Form::Height(double twips) {
  Move(kUnchanged, kUnchanged, kUnchanged, twips);
}

void Form::Move(double left, double top, double width, double height) {
  Touch();
  SyncFromWindow();
  if ((width != kUnchanged && (width < 0 || width > 0x7FFF * TwipsPerPixelX())) ||
      (height != kUnchanged && (height < 0 || height > 0x7FFF * TwipsPerPixelY()))) {
    RaiseFormError(kErrInvalidProperty, "Invalid property value", name_);
  }
  const double oldLeft = p_.left, oldTop = p_.top;
  if (left != kUnchanged) p_.left = left;
  if (top != kUnchanged) p_.top = top;
  if (width != kUnchanged) p_.width = width;
  if (height != kUnchanged) p_.height = height;
  if (p_.left != oldLeft || p_.top != oldTop) movedSinceLoad_ = true;
  ApplyRect();
}

double Form::ScaleWidth() const {
  Touch();
  SyncFromWindow();
  const RECT f = FramePixels();
  return std::max(0.0, p_.width - (f.left + f.right) * TwipsPerPixelX());
}
double Form::ScaleHeight() const {
  Touch();
  SyncFromWindow();
  const RECT f = FramePixels();
  return std::max(0.0, p_.height - (f.top + f.bottom) * TwipsPerPixelY());
}
void Form::ClientWidth(double twips) {
  Touch();
  SyncFromWindow();
  const RECT f = FramePixels();
  Move(kUnchanged, kUnchanged, twips + (f.left + f.right) * TwipsPerPixelX());
}
void Form::ClientHeight(double twips) {
  Touch();
  SyncFromWindow();
  const RECT f = FramePixels();
  Move(kUnchanged, kUnchanged, kUnchanged, twips + (f.top + f.bottom) * TwipsPerPixelY());
}

bool Form::Visible() const {
  Touch();
  return p_.visible;
}
void Form::Visible(bool value) {
  if (value) {
    Show(vbModeless);
  } else {
    Hide();
  }
}

bool Form::Enabled() const {
  Touch();
  return hwnd_ ? windows().IsWindowEnabled(hwnd_) : p_.enabled;
}
void Form::Enabled(bool value) {
  Touch();
  p_.enabled = value;
  if (hwnd_) windows().EnableWindow(hwnd_, value);
}

int Form::WindowState() const {
  Touch();
  if (hwnd_ && p_.visible) {
    if (windows().IsIconic(hwnd_)) return vbMinimized;
    if (windows().IsZoomed(hwnd_)) return vbMaximized;
    return vbNormal;
  }
  return p_.windowState;
}
void Form::WindowState(int state) {
  Touch();
  if (state != vbNormal && state != vbMinimized && state != vbMaximized) {
    RaiseFormError(kErrInvalidProperty, "Invalid property value", name_);
  }
  p_.windowState = state;
  if (hwnd_ && p_.visible) {
    windows().ShowWindow(hwnd_, state == vbMinimized ? SW_MINIMIZE : state == vbMaximized ? SW_MAXIMIZE : SW_RESTORE);
  }
}

const PicturePtr& Form::Icon() const {
  Touch();
  return p_.icon;
}
void Form::Icon(PicturePtr icon) {
  Touch();
  p_.icon = std::move(icon);
}

const forms::Font& Form::Font() const {
  Touch();
  return p_.font;
}
void Form::Font(const forms::Font& font) {
  Touch();
  if (font.Size <= 0 || font.Size > 2048) RaiseFormError(kErrInvalidProperty, "Invalid property value", name_);
  p_.font = font;
}
void Form::FontName(const std::string& name) {
  forms::Font f = Font();
  f.Name = name;
  Font(f);
}
void Form::FontSize(double points) {
  forms::Font f = Font();
  f.Size = points;
  Font(f);
}
void Form::FontBold(bool value) {
  forms::Font f = Font();
  f.Bold = value;
  Font(f);
}

std::uint32_t Form::BackColor() const {
  Touch();
  return p_.backColor;
}
void Form::BackColor(std::uint32_t color) {
  Touch();
  p_.backColor = color;
}

HWND Form::hWnd() const {
  Touch();
  return hwnd_;
}

bool Form::ControlBox() const {
  Touch();
  return p_.controlBox;
}
void Form::ControlBox(bool value) {
  Touch();
  p_.controlBox = value;
}
bool Form::MinButton() const {
  Touch();
  return p_.minButton;
}
void Form::MinButton(bool value) {
  Touch();
  p_.minButton = value;
}
bool Form::MaxButton() const {
  Touch();
  return p_.maxButton;
}
void Form::MaxButton(bool value) {
  Touch();
  p_.maxButton = value;
}
int Form::BorderStyle() const {
  Touch();
  return p_.borderStyle;
}
void Form::BorderStyle(int value) {
  Touch();
  if (value < vbBSNone || value > vbSizableToolWindow)
    RaiseFormError(kErrInvalidProperty, "Invalid property value", name_);
  p_.borderStyle = value;
}
int Form::StartUpPosition() const {
  Touch();
  return p_.startUpPosition;
}
void Form::StartUpPosition(int value) {
  Touch();
  if (value < vbStartUpManual || value > vbStartUpWindowsDefault) {
    RaiseFormError(kErrInvalidProperty, "Invalid property value", name_);
  }
  p_.startUpPosition = value;
}
bool Form::ShowInTaskbar() const {
  Touch();
  return p_.showInTaskbar;
}
void Form::ShowInTaskbar(bool value) {
  Touch();
  p_.showInTaskbar = value;
}
bool Form::KeyPreview() const {
  Touch();
  return p_.keyPreview;
}
void Form::KeyPreview(bool value) {
  Touch();
  p_.keyPreview = value;
}
const std::string& Form::Tag() const {
  Touch();
  return p_.tag;
}
void Form::Tag(const std::string& value) {
  Touch();
  p_.tag = value;
}
std::int32_t Form::MousePointer() const {
  Touch();
  return p_.mousePointer;
}
void Form::MousePointer(std::int32_t value) {
  Touch();
  p_.mousePointer = value;
}

void Form::ZOrder(int position) {
  Touch();
  if (!hwnd_) return;
  windows().SetWindowPos(hwnd_, position == 0 ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Form::SetFocus() {
  Touch();
  if (!p_.visible || !Enabled()) RaiseFormError(kErrIllegalCall, "Invalid procedure call or argument", name_);
  windows().SetActiveWindow(hwnd_);
  if (!ActiveControl()) FocusFirst();
}

void Form::Refresh() {
  Touch();
  if (hwnd_) windows().RedrawWindow(hwnd_, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

double Form::TextWidth(const std::string& text) const {
  Touch();
  return text::Measure(p_.font, text, windows().LogPixelsY()).width * TwipsPerPixelX();
}
double Form::TextHeight(const std::string& text) const {
  Touch();
  return text::Measure(p_.font, text, windows().LogPixelsY()).height * TwipsPerPixelY();
}

}  // namespace qy::forms
