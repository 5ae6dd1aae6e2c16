#include "platform/forms/Controls.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Captions.h"
#include "platform/Machine.h"
#include "platform/Utf8.h"
#include "platform/forms/Form.h"
#include "platform/forms/TextMetrics.h"
#include "platform/win/Windows.h"

namespace qy::forms {
using namespace qy::platform;

namespace {

constexpr std::uintptr_t kTimerBase = 0x5100;
constexpr std::uint32_t kDoubleClick = 0x0203;  // WM_LBUTTONDBLCLK

int Px(double twips, double tpp) {
  return static_cast<int>(std::lround(twips / tpp));
}

std::string FoldAscii(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return s;
}

[[noreturn]] void InvalidProperty(const std::string& source) {
  RaiseFormError(kErrInvalidProperty, "Invalid property value", source);
}

}  // namespace

// ---------------------------------------------------------------------------
// Control
// ---------------------------------------------------------------------------

Control::Control(Form& form, std::string name, Control* container, int index)
    : form_(&form), container_(container), name_(std::move(name)), index_(index) {
  form.Register(this);
}

Control::~Control() {
  DestroyWindowNow();
  form_->Unregister(this);
  if (form_->lastFocus_ == this) form_->lastFocus_ = nullptr;
}

std::string Control::FullName() const {
  return index_ < 0 ? name_ : name_ + "(" + std::to_string(index_) + ")";
}

void Control::Container(Control* container) {
  Touch();
  if (container == this) RaiseFormError(kErrIllegalCall, "Invalid procedure call or argument", FullName());
  if (container &&
      (&container->Parent() != form_ || (!dynamic_cast<Frame*>(container) && !dynamic_cast<PictureBox*>(container)))) {
    RaiseFormError(kErrIllegalCall, "Invalid procedure call or argument", FullName());
  }
  container_ = container;
  if (hwnd_) {
    Windows& win = form_->windows();
    win.SetParent(hwnd_, container && container->hwnd_ ? container->hwnd_ : form_->hwnd_);
    ApplyRect();
  }
}

void Control::Reset() {
  base_ = Base{};
  mouseDown_ = false;
  ResetProperties();
}

void Control::Touch() const {
  form_->Touch();
}

double Control::TwipsPerPixelX() const {
  return form_->windows().TwipsPerPixelX();
}
double Control::TwipsPerPixelY() const {
  return form_->windows().TwipsPerPixelY();
}
int Control::LogPixelsY() const {
  return form_->windows().LogPixelsY();
}

RECT Control::PixelRect() const {
  const double tx = TwipsPerPixelX();
  const double ty = TwipsPerPixelY();
  const int l = Px(base_.left, tx);
  const int t = Px(base_.top, ty);
  return {l, t, l + std::max(0, Px(base_.width, tx)), t + std::max(0, Px(base_.height, ty))};
}

void Control::CreateWindowNow() {
  if (hwnd_) return;
  if (ClassName().empty()) {
    OnCreated();
    return;
  }
  Windows& win = form_->windows();
  const HWND parent = container_ && container_->hwnd_ ? container_->hwnd_ : form_->hwnd_;
  POINT origin{0, 0};
  win.ClientToScreen(parent, origin);
  const RECT r = PixelRect();
  WindowSpec spec;
  spec.className = ClassName();
  spec.text = WindowText();
  spec.parent = parent;
  spec.rect = {r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y};
  spec.visible = base_.visible;
  spec.enabled = base_.enabled;
  spec.dialogId = dialogId_;
  spec.style = (CanFocus() && base_.tabStop) ? WS_TABSTOP : 0;
  spec.proc = [this](HWND h, std::uint32_t msg, WPARAM wp, LPARAM lp) { return Proc(h, msg, wp, lp); };
  hwnd_ = win.CreateWindowEx(spec);
  if (!hwnd_) RaiseFormError(kErrIllegalCall, "The control's window could not be created", FullName());
  ApplyFont();
  OnCreated();
}

void Control::DestroyWindowNow() {
  if (form_->orphaned_) {  // the machine and its windows are gone
    hwnd_ = 0;
    hfont_ = 0;
    return;
  }
  OnDestroying();
  Windows& win = form_->windows();
  if (hwnd_ && win.IsWindow(hwnd_)) win.DestroyWindow(hwnd_);
  hwnd_ = 0;
  if (hfont_) {
    win.DeleteObject(hfont_);
    hfont_ = 0;
  }
}

void Control::ApplyRect() {
  if (!hwnd_) return;
  const RECT r = PixelRect();
  form_->windows().SetWindowPos(hwnd_, 0, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                SWP_NOZORDER | SWP_NOACTIVATE);
}

void Control::ApplyFont() {
  if (!hwnd_) return;
  Windows& win = form_->windows();
  LOGFONTA lf;
  lf.lfHeight = -static_cast<std::int32_t>(std::lround(base_.font.Size * win.LogPixelsY() / 72.0));
  lf.lfWeight = base_.font.Bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = base_.font.Italic ? 1 : 0;
  lf.lfUnderline = base_.font.Underline ? 1 : 0;
  lf.lfStrikeOut = base_.font.Strikethrough ? 1 : 0;
  std::size_t n = 0;
  for (char c : base_.font.Name) {
    if (n + 1 >= static_cast<std::size_t>(LF_FACESIZE)) break;
    lf.lfFaceName[n++] = (static_cast<unsigned char>(c) < 0x80) ? c : '?';
  }
  const HFONT font = win.CreateFontIndirect(lf);
  win.SendMessage(hwnd_, WM_SETFONT, font, 0);
  if (hfont_) win.DeleteObject(hfont_);
  hfont_ = font;
}

void Control::SyncText() {
  if (hwnd_) form_->windows().SetWindowText(hwnd_, WindowText());
}

void Control::SetSizeInternal(double width, double height) {
  base_.width = width;
  base_.height = height;
  ApplyRect();
}

bool Control::VisibleChain() const {
  for (const Control* c = this; c; c = c->container_) {
    if (!c->base_.visible) return false;
  }
  return true;
}

bool Control::EnabledChain() const {
  for (const Control* c = this; c; c = c->container_) {
    if (!c->base_.enabled) return false;
  }
  return true;
}

bool Control::Reachable() const {
  if (!form_->loaded_ || !form_->hwnd_ || !form_->p_.visible) return false;
  if (!form_->windows().IsWindowEnabled(form_->hwnd_)) return false;
  return VisibleChain() && EnabledChain();
}

void Control::CheckUserCanReach() const {
  const std::string where = "\"" + FullName() + "\" on the window \"" + form_->p_.caption + "\"";
  if (!form_->loaded_ || !form_->hwnd_ || !form_->p_.visible)
    throw UserActionError("The window of " + where + " is not open");
  if (!form_->windows().IsWindowEnabled(form_->hwnd_)) {
    throw UserActionError("The window \"" + form_->p_.caption + "\" is disabled (another window is modal)");
  }
  if (!VisibleChain()) throw UserActionError("The control " + where + " is hidden");
  if (!EnabledChain()) throw UserActionError("The control " + where + " is disabled");
  if (!hwnd_) throw UserActionError("The control " + where + " cannot be clicked");
}

// --- Properties --------------------------------------------------------------

const std::string& Control::Tag() const {
  Touch();
  return base_.tag;
}
void Control::Tag(const std::string& value) {
  Touch();
  base_.tag = value;
}
double Control::Left() const {
  Touch();
  return base_.left;
}
void Control::Left(double twips) {
  Move(twips);
}
double Control::Top() const {
  Touch();
  return base_.top;
}
void Control::Top(double twips) {
  Move(kUnchanged, twips);
}
double Control::Width() const {
  Touch();
  return base_.width;
}
void Control::Width(double twips) {
  Move(kUnchanged, kUnchanged, twips);
}
double Control::Height() const {
  Touch();
  return base_.height;
}
void Control::Height(double twips) {
  Move(kUnchanged, kUnchanged, kUnchanged, twips);
}

void Control::Move(double left, double top, double width, double height) {
  Touch();
  if ((width != kUnchanged && width < 0) || (height != kUnchanged && height < 0)) InvalidProperty(FullName());
  if (left != kUnchanged) base_.left = left;
  if (top != kUnchanged) base_.top = top;
  if (width != kUnchanged) base_.width = width;
  if (height != kUnchanged) base_.height = height;
  ApplyRect();
  OnGeometryChanged();
}

bool Control::Visible() const {
  Touch();
  return base_.visible;
}
void Control::Visible(bool value) {
  Touch();
  base_.visible = value;
  if (hwnd_) form_->windows().ShowWindow(hwnd_, value ? SW_SHOWNA : SW_HIDE);
}
bool Control::Enabled() const {
  Touch();
  return base_.enabled;
}
void Control::Enabled(bool value) {
  Touch();
  base_.enabled = value;
  if (hwnd_) form_->windows().EnableWindow(hwnd_, value);
  OnEnabledChanged();
}
int Control::TabIndex() const {
  Touch();
  return base_.tabIndex < 0 ? order_ : base_.tabIndex;
}
void Control::TabIndex(int value) {
  Touch();
  if (value < 0 || value > 32767) InvalidProperty(FullName());
  base_.tabIndex = value;
}
bool Control::TabStop() const {
  Touch();
  return base_.tabStop;
}
void Control::TabStop(bool value) {
  Touch();
  base_.tabStop = value;
  if (hwnd_ && CanFocus()) {
    Windows& win = form_->windows();
    const auto style = static_cast<std::uint32_t>(win.GetWindowLong(hwnd_, GWL_STYLE));
    win.SetWindowLong(hwnd_, GWL_STYLE, static_cast<std::int32_t>(value ? style | WS_TABSTOP : style & ~WS_TABSTOP));
  }
}
const forms::Font& Control::Font() const {
  Touch();
  return base_.font;
}
void Control::Font(const forms::Font& font) {
  Touch();
  if (font.Size <= 0 || font.Size > 2048) InvalidProperty(FullName());
  base_.font = font;
  base_.fontSet = true;
  ApplyFont();
  OnFontChanged();
}
void Control::FontName(const std::string& name) {
  forms::Font f = Font();
  f.Name = name;
  Font(f);
}
void Control::FontSize(double points) {
  forms::Font f = Font();
  f.Size = points;
  Font(f);
}
void Control::FontBold(bool value) {
  forms::Font f = Font();
  f.Bold = value;
  Font(f);
}
void Control::FontItalic(bool value) {
  forms::Font f = Font();
  f.Italic = value;
  Font(f);
}
void Control::FontUnderline(bool value) {
  forms::Font f = Font();
  f.Underline = value;
  Font(f);
}
std::uint32_t Control::ForeColor() const {
  Touch();
  return base_.foreColor;
}
void Control::ForeColor(std::uint32_t color) {
  Touch();
  base_.foreColor = color;
}
std::uint32_t Control::BackColor() const {
  Touch();
  return base_.backColor;
}
void Control::BackColor(std::uint32_t color) {
  Touch();
  base_.backColor = color;
}
const std::string& Control::ToolTipText() const {
  Touch();
  return base_.toolTip;
}
void Control::ToolTipText(const std::string& text) {
  Touch();
  base_.toolTip = text;
}
std::int32_t Control::MousePointer() const {
  Touch();
  return base_.mousePointer;
}
void Control::MousePointer(std::int32_t value) {
  Touch();
  if (value < 0 || (value > 15 && value != 99)) InvalidProperty(FullName());
  base_.mousePointer = value;
}
HWND Control::hWnd() const {
  Touch();
  return hwnd_;
}

void Control::SetFocus() {
  Touch();
  if (!CanFocus() || !hwnd_ || !Reachable()) {
    RaiseFormError(kErrIllegalCall, "Invalid procedure call or argument", FullName());
  }
  form_->windows().SetFocus(hwnd_);
}

void Control::ZOrder(int position) {
  Touch();
  if (!hwnd_) return;
  form_->windows().SetWindowPos(hwnd_, position == 0 ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                                SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

ControlInfo Control::Describe() const {
  ControlInfo info;
  info.type = TypeName();
  info.name = FullName();
  info.caption = WindowText();
  info.visible = VisibleChain();
  info.enabled = EnabledChain();
  return info;
}

// --- Events --------------------------------------------------------------------

void Control::Raise(const std::function<void()>& event) {
  if (!event) return;
  const std::function<void()> handler = event;  // the handler may replace itself
  handler();
}

void Control::RaiseClick() {
  Raise(Click);
}

bool Control::OnKeyDown(int keyCode, int shift) {
  (void)keyCode, (void)shift;
  return false;
}

void Control::OnChar(int keyAscii) {
  (void)keyAscii;
}

void Control::UserClick() {
  Touch();
  CheckUserCanReach();
  Windows& win = form_->windows();
  const RECT r = PixelRect();
  const LPARAM at = static_cast<LPARAM>(((static_cast<std::uint32_t>((r.bottom - r.top) / 2) & 0xFFFF) << 16) |
                                        (static_cast<std::uint32_t>((r.right - r.left) / 2) & 0xFFFF));
  const auto keep = form_->weak_from_this().lock();
  const HWND h = hwnd_;
  win.SendMessage(h, WM_LBUTTONDOWN, MK_LBUTTON, at);
  if (win.IsWindow(h)) win.SendMessage(h, WM_LBUTTONUP, 0, at);
}

void Control::UserDoubleClick() {
  UserClick();
  Touch();
  CheckUserCanReach();
  const auto keep = form_->weak_from_this().lock();
  form_->windows().SendMessage(hwnd_, kDoubleClick, MK_LBUTTON, 0);
}

LRESULT Control::Proc(HWND hwnd, std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
  Windows& win = form_->windows();
  auto mouse = [&](const std::function<void(int, int, double, double)>& event, int button) {
    if (!event) return;
    const auto handler = event;
    const double x = static_cast<std::int16_t>(lParam & 0xFFFF) * TwipsPerPixelX();
    const double y = static_cast<std::int16_t>((lParam >> 16) & 0xFFFF) * TwipsPerPixelY();
    handler(button, form_->CurrentShift(), x, y);
  };
  switch (msg) {
    case WM_LBUTTONDOWN: {
      if (!win.IsWindowEnabled(hwnd)) return 0;
      UserScope scope(*this);
      mouseDown_ = true;
      if (CanFocus() && win.GetFocus() != hwnd) win.SetFocus(hwnd);
      if (!win.IsWindow(hwnd)) return 0;
      mouse(MouseDown, vbLeftButton);
      return 0;
    }
    case WM_LBUTTONUP: {
      UserScope scope(*this);
      mouse(MouseUp, vbLeftButton);
      if (mouseDown_ && win.IsWindow(hwnd)) {
        mouseDown_ = false;
        OnUserClick();
      }
      return 0;
    }
    case kDoubleClick: {
      UserScope scope(*this);
      Raise(DblClick);
      return 0;
    }
    case WM_MOUSEMOVE: {
      UserScope scope(*this);
      mouse(MouseMove, (wParam & MK_LBUTTON) ? vbLeftButton : 0);
      return 0;
    }
    case WM_SETFOCUS:
      form_->lastFocus_ = this;
      Raise(GotFocus);
      return 0;
    case WM_KILLFOCUS:
      Raise(LostFocus);
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      form_->HandleKeyDown(this, static_cast<int>(wParam), form_->CurrentShift());
      return 0;
    case WM_CHAR:
      form_->HandleChar(this, static_cast<int>(wParam));
      return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      form_->HandleKeyUp(this, static_cast<int>(wParam), form_->CurrentShift());
      return 0;
    default:
      return win.DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

// ---------------------------------------------------------------------------
// Label
// ---------------------------------------------------------------------------

const std::string& Label::Caption() const {
  Touch();
  return p_.caption;
}
void Label::Caption(const std::string& text) {
  Touch();
  const bool changed = text != p_.caption;
  p_.caption = text;
  SyncText();
  Fit();
  if (changed) Raise(Change);
}
bool Label::AutoSize() const {
  Touch();
  return p_.autoSize;
}
void Label::AutoSize(bool value) {
  Touch();
  p_.autoSize = value;
  Fit();
}
bool Label::WordWrap() const {
  Touch();
  return p_.wordWrap;
}
void Label::WordWrap(bool value) {
  Touch();
  p_.wordWrap = value;
  Fit();
}
int Label::Alignment() const {
  Touch();
  return p_.alignment;
}
void Label::Alignment(int value) {
  Touch();
  if (value < vbLeftJustify || value > vbCenter) InvalidProperty(FullName());
  p_.alignment = value;
}
int Label::BackStyle() const {
  Touch();
  return p_.backStyle;
}
void Label::BackStyle(int value) {
  Touch();
  if (value != 0 && value != 1) InvalidProperty(FullName());
  p_.backStyle = value;
}
int Label::BorderStyle() const {
  Touch();
  return p_.borderStyle;
}
void Label::BorderStyle(int value) {
  Touch();
  if (value != 0 && value != 1) InvalidProperty(FullName());
  p_.borderStyle = value;
}
bool Label::UseMnemonic() const {
  Touch();
  return p_.useMnemonic;
}
void Label::UseMnemonic(bool value) {
  Touch();
  p_.useMnemonic = value;
  Fit();
}

std::string Label::WindowText() const {
  return p_.caption;
}

std::vector<std::string> Label::Lines() const {
  Touch();
  const std::string shown = p_.useMnemonic ? platform::StripAccessKey(p_.caption) : p_.caption;
  if (!p_.wordWrap) return text::SplitLines(shown);
  const int widthPx = std::max(0, Px(Control::Width(), TwipsPerPixelX()));
  return text::WrapLines(Control::Font(), shown, widthPx, LogPixelsY());
}

void Label::ResetProperties() {
  p_ = {};
  fitting_ = false;
}

void Label::OnGeometryChanged() {
  Fit();
}
void Label::OnFontChanged() {
  Fit();
}

void Label::Fit() {
  if (!p_.autoSize || fitting_) return;
  fitting_ = true;
  const double tx = TwipsPerPixelX();
  const double ty = TwipsPerPixelY();
  const std::string shown = p_.useMnemonic ? platform::StripAccessKey(p_.caption) : p_.caption;
  const forms::Font& font = base_.font;
  if (p_.wordWrap) {
    const int widthPx = std::max(0, Px(base_.width, tx));
    const text::Extent e = text::MeasureWrapped(font, shown, widthPx, LogPixelsY());
    SetSizeInternal(base_.width, e.height * ty);
  } else {
    const text::Extent e = text::Measure(font, shown, LogPixelsY());
    SetSizeInternal(e.width * tx, e.height * ty);
  }
  fitting_ = false;
}

ControlInfo Label::Describe() const {
  ControlInfo info = Control::Describe();
  info.caption = p_.useMnemonic ? platform::StripAccessKey(p_.caption) : p_.caption;
  return info;
}

// ---------------------------------------------------------------------------
// TextBox
// ---------------------------------------------------------------------------

const std::string& TextBox::Text() const {
  Touch();
  return p_.text;
}
void TextBox::Text(const std::string& value) {
  Touch();
  SetText(value);
}
void TextBox::SetText(std::string value) {
  if (!p_.multiLine) {
    // A single-line box keeps its first line only.
    const std::size_t cut = value.find_first_of("\r\n");
    if (cut != std::string::npos) value.erase(cut);
  }
  if (value == p_.text) return;
  p_.text = std::move(value);
  const int len = static_cast<int>(utf8::Count(p_.text));
  p_.selStart = std::min(p_.selStart, len);
  p_.selLength = std::min(p_.selLength, len - p_.selStart);
  SyncText();
  Raise(Change);
}
bool TextBox::MultiLine() const {
  Touch();
  return p_.multiLine;
}
void TextBox::MultiLine(bool value) {
  Touch();
  p_.multiLine = value;
}
bool TextBox::Locked() const {
  Touch();
  return p_.locked;
}
void TextBox::Locked(bool value) {
  Touch();
  p_.locked = value;
}
int TextBox::MaxLength() const {
  Touch();
  return p_.maxLength;
}
void TextBox::MaxLength(int value) {
  Touch();
  if (value < 0) InvalidProperty(FullName());
  p_.maxLength = value;
}
const std::string& TextBox::PasswordChar() const {
  Touch();
  return p_.passwordChar;
}
void TextBox::PasswordChar(const std::string& value) {
  Touch();
  if (utf8::Count(value) > 1) InvalidProperty(FullName());
  p_.passwordChar = value;
}
int TextBox::ScrollBars() const {
  Touch();
  return p_.scrollBars;
}
void TextBox::ScrollBars(int value) {
  Touch();
  if (value < 0 || value > 3) InvalidProperty(FullName());
  p_.scrollBars = value;
}
int TextBox::Alignment() const {
  Touch();
  return p_.alignment;
}
void TextBox::Alignment(int value) {
  Touch();
  if (value < vbLeftJustify || value > vbCenter) InvalidProperty(FullName());
  p_.alignment = value;
}
int TextBox::SelStart() const {
  Touch();
  return p_.selStart;
}
void TextBox::SelStart(int value) {
  Touch();
  if (value < 0) InvalidProperty(FullName());
  p_.selStart = std::min(value, static_cast<int>(utf8::Count(p_.text)));
  p_.selLength = 0;
}
int TextBox::SelLength() const {
  Touch();
  return p_.selLength;
}
void TextBox::SelLength(int value) {
  Touch();
  if (value < 0) InvalidProperty(FullName());
  p_.selLength = std::min(value, static_cast<int>(utf8::Count(p_.text)) - p_.selStart);
}
std::string TextBox::SelText() const {
  Touch();
  const std::size_t from = utf8::Offset(p_.text, static_cast<std::size_t>(p_.selStart));
  const std::size_t to = utf8::Offset(p_.text, static_cast<std::size_t>(p_.selStart + p_.selLength));
  return p_.text.substr(from, to - from);
}
void TextBox::SelText(const std::string& value) {
  Touch();
  const std::size_t from = utf8::Offset(p_.text, static_cast<std::size_t>(p_.selStart));
  const std::size_t to = utf8::Offset(p_.text, static_cast<std::size_t>(p_.selStart + p_.selLength));
  std::string next = p_.text.substr(0, from) + value + p_.text.substr(to);
  const int caret = p_.selStart + static_cast<int>(utf8::Count(value));
  SetText(std::move(next));
  p_.selStart = std::min(caret, static_cast<int>(utf8::Count(p_.text)));
  p_.selLength = 0;
}

void TextBox::OnChar(int keyAscii) {
  if (p_.locked) return;
  if (keyAscii == 8) {  // backspace: the selection, or the character before the caret
    if (p_.selLength == 0 && p_.selStart > 0) {
      --p_.selStart;
      p_.selLength = 1;
    }
    if (p_.selLength > 0) SelText("");
    return;
  }
  std::string insert;
  if (keyAscii == 13) {
    if (!p_.multiLine) return;
    insert = "\r\n";
  } else if (keyAscii == 9) {
    if (!p_.multiLine) return;
    insert = "\t";
  } else if (keyAscii < 32) {
    return;
  } else {
    insert = utf8::Encode(static_cast<char32_t>(keyAscii));
  }
  if (p_.maxLength > 0) {
    const int room = p_.maxLength - (static_cast<int>(utf8::Count(p_.text)) - p_.selLength);
    if (room < static_cast<int>(utf8::Count(insert))) return;
  }
  SelText(insert);
}

bool TextBox::OnKeyDown(int keyCode, int shift) {
  (void)shift;
  if (keyCode == VK_DELETE && !p_.locked) {
    if (p_.selLength == 0 && p_.selStart < static_cast<int>(utf8::Count(p_.text))) p_.selLength = 1;
    if (p_.selLength > 0) SelText("");
    return true;
  }
  return false;
}

void TextBox::UserType(const std::string& text) {
  Touch();
  CheckUserCanReach();
  if (p_.locked) throw UserActionError("The text box \"" + FullName() + "\" is locked: the user cannot type into it");
  Windows& win = Parent().windows();
  const auto keep = Parent().weak_from_this().lock();
  const HWND h = hwnd_;
  if (win.GetFocus() != h) win.SetFocus(h);
  p_.selStart = 0;
  p_.selLength = static_cast<int>(utf8::Count(p_.text));
  if (p_.selLength > 0 && text.empty()) win.SendMessage(h, WM_CHAR, 8, 0);
  const std::u32string cps = utf8::CodePoints(text);
  for (std::size_t i = 0; i < cps.size() && win.IsWindow(h); ++i) {
    char32_t c = cps[i];
    if (c == '\r' && i + 1 < cps.size() && cps[i + 1] == '\n') continue;
    if (c == '\n') c = '\r';
    win.SendMessage(h, WM_CHAR, static_cast<WPARAM>(c), 0);
  }
}

ControlInfo TextBox::Describe() const {
  ControlInfo info = Control::Describe();
  info.caption = p_.passwordChar.empty() ? p_.text : std::string(utf8::Count(p_.text), '*');
  return info;
}

// ---------------------------------------------------------------------------
// CheckBox, OptionButton, CommandButton
// ---------------------------------------------------------------------------

const std::string& CheckBox::Caption() const {
  Touch();
  return p_.caption;
}
void CheckBox::Caption(const std::string& text) {
  Touch();
  p_.caption = text;
  SyncText();
}
int CheckBox::Value() const {
  Touch();
  return p_.value;
}
void CheckBox::Value(int value) {
  Touch();
  if (value < vbUnchecked || value > vbGrayed) InvalidProperty(FullName());
  if (value == p_.value) return;
  p_.value = value;
  RaiseClick();
}
int CheckBox::Alignment() const {
  Touch();
  return p_.alignment;
}
void CheckBox::Alignment(int value) {
  Touch();
  if (value != vbLeftJustify && value != vbRightJustify) InvalidProperty(FullName());
  p_.alignment = value;
}
void CheckBox::OnUserClick() {
  p_.value = p_.value == vbUnchecked ? vbChecked : vbUnchecked;
  RaiseClick();
}
bool CheckBox::OnKeyDown(int keyCode, int shift) {
  (void)shift;
  if (keyCode != VK_SPACE) return false;
  UserScope scope(*this);
  OnUserClick();
  return true;
}
ControlInfo CheckBox::Describe() const {
  ControlInfo info = Control::Describe();
  info.value = p_.value;
  return info;
}

const std::string& OptionButton::Caption() const {
  Touch();
  return p_.caption;
}
void OptionButton::Caption(const std::string& text) {
  Touch();
  p_.caption = text;
  SyncText();
}
bool OptionButton::Value() const {
  Touch();
  return p_.value;
}
void OptionButton::Value(bool value) {
  Touch();
  if (!value) {
    p_.value = false;
    return;
  }
  if (p_.value) return;
  for (Control* c : Parent().Controls()) {
    if (auto* o = dynamic_cast<OptionButton*>(c); o && o != this && o->Container() == Container()) o->p_.value = false;
  }
  p_.value = true;
  RaiseClick();
}
void OptionButton::OnUserClick() {
  Value(true);
}
ControlInfo OptionButton::Describe() const {
  ControlInfo info = Control::Describe();
  info.value = p_.value ? 1 : 0;
  return info;
}

const std::string& CommandButton::Caption() const {
  Touch();
  return p_.caption;
}
void CommandButton::Caption(const std::string& text) {
  Touch();
  p_.caption = text;
  SyncText();
}
bool CommandButton::Default() const {
  Touch();
  return p_.isDefault;
}
void CommandButton::Default(bool value) {
  Touch();
  if (value) {
    for (Control* c : Parent().Controls()) {
      if (auto* b = dynamic_cast<CommandButton*>(c)) b->p_.isDefault = false;
    }
  }
  p_.isDefault = value;
}
bool CommandButton::Cancel() const {
  Touch();
  return p_.isCancel;
}
void CommandButton::Cancel(bool value) {
  Touch();
  if (value) {
    for (Control* c : Parent().Controls()) {
      if (auto* b = dynamic_cast<CommandButton*>(c)) b->p_.isCancel = false;
    }
  }
  p_.isCancel = value;
}
void CommandButton::Value(bool value) {
  Touch();
  if (value) RaiseClick();
}
const PicturePtr& CommandButton::Picture() const {
  Touch();
  return p_.picture;
}
void CommandButton::Picture(PicturePtr picture) {
  Touch();
  p_.picture = std::move(picture);
}
const PicturePtr& CommandButton::Icon() const {
  Touch();
  return p_.icon;
}
void CommandButton::Icon(PicturePtr icon) {
  Touch();
  p_.icon = std::move(icon);
}
bool CommandButton::OnKeyDown(int keyCode, int shift) {
  (void)shift;
  if (keyCode != VK_SPACE && keyCode != VK_RETURN) return false;
  UserScope scope(*this);
  RaiseClick();
  return true;
}
ControlInfo CommandButton::Describe() const {
  ControlInfo info = Control::Describe();
  info.isDefault = p_.isDefault;
  info.isCancel = p_.isCancel;
  return info;
}

// ---------------------------------------------------------------------------
// Frame
// ---------------------------------------------------------------------------

const std::string& Frame::Caption() const {
  Touch();
  return p_.caption;
}
void Frame::Caption(const std::string& text) {
  Touch();
  p_.caption = text;
  SyncText();
}
int Frame::BorderStyle() const {
  Touch();
  return p_.borderStyle;
}
void Frame::BorderStyle(int value) {
  Touch();
  if (value != 0 && value != 1) InvalidProperty(FullName());
  p_.borderStyle = value;
}
ControlInfo Frame::Describe() const {
  return Control::Describe();
}

// ---------------------------------------------------------------------------
// ListBox, ComboBox
// ---------------------------------------------------------------------------

void ListBox::CheckIndex(int index) const {
  if (index < 0 || index >= static_cast<int>(p_.items.size())) {
    RaiseFormError(kErrInvalidIndex, "Invalid property array index", FullName());
  }
}

void ListBox::AddItem(const std::string& item, int index) {
  Touch();
  const int count = static_cast<int>(p_.items.size());
  if (index < -1 || index > count) RaiseFormError(kErrIllegalCall, "Invalid procedure call or argument", FullName());
  int at = index;
  if (at == -1) {
    at = count;
    if (p_.sorted) {
      const std::string key = FoldAscii(item);
      at = 0;
      while (at < count && FoldAscii(p_.items[static_cast<std::size_t>(at)].text) <= key) ++at;
    }
  }
  p_.items.insert(p_.items.begin() + at, Item{item, 0});
  p_.newIndex = at;
  if (p_.listIndex >= at) ++p_.listIndex;
}

void ListBox::RemoveItem(int index) {
  Touch();
  if (index < 0 || index >= static_cast<int>(p_.items.size())) {
    RaiseFormError(kErrIllegalCall, "Invalid procedure call or argument", FullName());
  }
  p_.items.erase(p_.items.begin() + index);
  if (p_.listIndex == index) {
    p_.listIndex = -1;
  } else if (p_.listIndex > index) {
    --p_.listIndex;
  }
}

void ListBox::Clear() {
  Touch();
  p_.items.clear();
  p_.listIndex = -1;
  p_.newIndex = -1;
}

std::string ListBox::List(int index) const {
  Touch();
  if (index < -1) RaiseFormError(kErrInvalidIndex, "Invalid property array index", FullName());
  if (index == -1 || index >= static_cast<int>(p_.items.size())) return {};
  return p_.items[static_cast<std::size_t>(index)].text;
}
void ListBox::List(int index, const std::string& item) {
  Touch();
  CheckIndex(index);
  p_.items[static_cast<std::size_t>(index)].text = item;
}
int ListBox::ListCount() const {
  Touch();
  return static_cast<int>(p_.items.size());
}
int ListBox::ListIndex() const {
  Touch();
  return p_.listIndex;
}
void ListBox::ListIndex(int index) {
  Touch();
  if (index < -1 || index >= static_cast<int>(p_.items.size())) InvalidProperty(FullName());
  p_.listIndex = index;
  RaiseClick();
}
std::int32_t ListBox::ItemData(int index) const {
  Touch();
  CheckIndex(index);
  return p_.items[static_cast<std::size_t>(index)].data;
}
void ListBox::ItemData(int index, std::int32_t value) {
  Touch();
  CheckIndex(index);
  p_.items[static_cast<std::size_t>(index)].data = value;
}
int ListBox::NewIndex() const {
  Touch();
  return p_.newIndex;
}
bool ListBox::Sorted() const {
  Touch();
  return p_.sorted;
}
void ListBox::Sorted(bool value) {
  Touch();
  p_.sorted = value;
}
std::string ListBox::Text() const {
  Touch();
  return p_.listIndex >= 0 ? p_.items[static_cast<std::size_t>(p_.listIndex)].text : std::string();
}
void ListBox::Text(const std::string& value) {
  Touch();
  const std::string key = FoldAscii(value);
  for (std::size_t i = 0; i < p_.items.size(); ++i) {
    if (FoldAscii(p_.items[i].text) == key) {
      ListIndex(static_cast<int>(i));
      return;
    }
  }
  ListIndex(-1);
}

void ListBox::UserChoose(const std::string& item) {
  Touch();
  int found = -1;
  for (std::size_t i = 0; i < p_.items.size() && found < 0; ++i) {
    if (p_.items[i].text == item) found = static_cast<int>(i);
  }
  const std::string key = FoldAscii(item);
  for (std::size_t i = 0; i < p_.items.size() && found < 0; ++i) {
    if (FoldAscii(p_.items[i].text) == key) found = static_cast<int>(i);
  }
  if (found < 0) {
    std::string items;
    for (const Item& it : p_.items) items += (items.empty() ? "\"" : ", \"") + it.text + "\"";
    throw UserActionError("The list \"" + FullName() + "\" has no item \"" + item +
                          "\" (items: " + (items.empty() ? "none" : items) + ")");
  }
  UserChooseIndex(found);
}

void ListBox::UserChooseIndex(int index) {
  Touch();
  CheckUserCanReach();
  if (index < 0 || index >= static_cast<int>(p_.items.size())) {
    throw UserActionError("The list \"" + FullName() + "\" has no item " + std::to_string(index));
  }
  Windows& win = Parent().windows();
  const auto keep = Parent().weak_from_this().lock();
  if (win.GetFocus() != hwnd_) win.SetFocus(hwnd_);
  UserScope scope(*this);
  SelectByUser(index);
}

void ListBox::SelectByUser(int index) {
  p_.listIndex = index;
  RaiseClick();
}

ControlInfo ListBox::Describe() const {
  ControlInfo info = Control::Describe();
  for (const Item& it : p_.items) info.items.push_back(it.text);
  info.value = p_.listIndex;
  if (p_.listIndex >= 0) info.caption = p_.items[static_cast<std::size_t>(p_.listIndex)].text;
  return info;
}

int ComboBox::Style() const {
  Touch();
  return p_.style;
}
void ComboBox::Style(int value) {
  Touch();
  if (value < 0 || value > 2) InvalidProperty(FullName());
  p_.style = value;
}
std::string ComboBox::Text() const {
  Touch();
  if (p_.style == 2) return ListBox::Text();
  return p_.text;
}
void ComboBox::Text(const std::string& value) {
  Touch();
  int match = -1;
  const std::string key = FoldAscii(value);
  for (std::size_t i = 0; i < p_.items.size() && match < 0; ++i) {
    if (FoldAscii(p_.items[i].text) == key) match = static_cast<int>(i);
  }
  if (p_.style == 2) {
    if (match < 0 && !value.empty()) RaiseFormError(383, "'Text' property is read-only", FullName());
    ListIndex(match);
    return;
  }
  p_.listIndex = match;
  if (value == p_.text) return;
  p_.text = value;
  SyncText();
  Raise(Change);
}
void ComboBox::ListIndex(int index) {
  Touch();
  if (index < -1 || index >= static_cast<int>(p_.items.size())) InvalidProperty(FullName());
  p_.listIndex = index;
  p_.text = index >= 0 ? p_.items[static_cast<std::size_t>(index)].text : std::string();
  SyncText();
  RaiseClick();
}
void ComboBox::SelectByUser(int index) {
  p_.listIndex = index;
  p_.text = p_.items[static_cast<std::size_t>(index)].text;
  SyncText();
  RaiseClick();
}
void ComboBox::OnChar(int keyAscii) {
  if (p_.style == 2) return;
  std::string next = replaceAll_ ? std::string() : p_.text;
  replaceAll_ = false;
  if (keyAscii == 8) {
    if (!next.empty()) {
      next.erase(utf8::StepStart(next, next.size() - 1));
    }
  } else if (keyAscii >= 32) {
    next += utf8::Encode(static_cast<char32_t>(keyAscii));
  } else {
    return;
  }
  p_.listIndex = -1;
  if (next == p_.text) return;
  p_.text = std::move(next);
  SyncText();
  Raise(Change);
}
void ComboBox::UserType(const std::string& text) {
  Touch();
  CheckUserCanReach();
  if (p_.style == 2) throw UserActionError("The drop-down list \"" + FullName() + "\" takes no typing");
  Windows& win = Parent().windows();
  const auto keep = Parent().weak_from_this().lock();
  const HWND h = hwnd_;
  if (win.GetFocus() != h) win.SetFocus(h);
  replaceAll_ = true;
  if (text.empty()) {
    if (!p_.text.empty()) {
      p_.text.clear();
      p_.listIndex = -1;
      SyncText();
      UserScope scope(*this);
      Raise(Change);
    }
    replaceAll_ = false;
    return;
  }
  for (char32_t c : utf8::CodePoints(text)) {
    if (!win.IsWindow(h)) break;
    win.SendMessage(h, WM_CHAR, static_cast<WPARAM>(c), 0);
  }
  replaceAll_ = false;
}
ControlInfo ComboBox::Describe() const {
  ControlInfo info = ListBox::Describe();
  info.caption = p_.style == 2 ? info.caption : p_.text;
  return info;
}

// ---------------------------------------------------------------------------
// PictureBox, Image, IconLabel
// ---------------------------------------------------------------------------

const PicturePtr& PictureBox::Picture() const {
  Touch();
  return p_.picture;
}
void PictureBox::Picture(PicturePtr picture) {
  Touch();
  p_.picture = std::move(picture);
  Fit();
}
bool PictureBox::AutoSize() const {
  Touch();
  return p_.autoSize;
}
void PictureBox::AutoSize(bool value) {
  Touch();
  p_.autoSize = value;
  Fit();
}
int PictureBox::BorderStyle() const {
  Touch();
  return p_.borderStyle;
}
void PictureBox::BorderStyle(int value) {
  Touch();
  if (value != 0 && value != 1) InvalidProperty(FullName());
  p_.borderStyle = value;
  Fit();
}
double PictureBox::ScaleWidth() const {
  Touch();
  return std::max(0.0, base_.width - (p_.borderStyle ? 4 : 0) * TwipsPerPixelX());
}
double PictureBox::ScaleHeight() const {
  Touch();
  return std::max(0.0, base_.height - (p_.borderStyle ? 4 : 0) * TwipsPerPixelY());
}
void PictureBox::Fit() {
  if (!p_.autoSize || !p_.picture) return;
  const int border = p_.borderStyle ? 4 : 0;
  SetSizeInternal((p_.picture->Width + border) * TwipsPerPixelX(), (p_.picture->Height + border) * TwipsPerPixelY());
}

const PicturePtr& Image::Picture() const {
  Touch();
  return p_.picture;
}
void Image::Picture(PicturePtr picture) {
  Touch();
  p_.picture = std::move(picture);
  Fit();
}
bool Image::Stretch() const {
  Touch();
  return p_.stretch;
}
void Image::Stretch(bool value) {
  Touch();
  p_.stretch = value;
  Fit();
}
int Image::BorderStyle() const {
  Touch();
  return p_.borderStyle;
}
void Image::BorderStyle(int value) {
  Touch();
  if (value != 0 && value != 1) InvalidProperty(FullName());
  p_.borderStyle = value;
}
void Image::Fit() {
  if (p_.stretch || !p_.picture) return;
  SetSizeInternal(p_.picture->Width * TwipsPerPixelX(), p_.picture->Height * TwipsPerPixelY());
}

const std::string& IconLabel::Caption() const {
  Touch();
  return p_.caption;
}
void IconLabel::Caption(const std::string& text) {
  Touch();
  p_.caption = text;
  SyncText();
}
const PicturePtr& IconLabel::Icon() const {
  Touch();
  return p_.icon;
}
void IconLabel::Icon(PicturePtr icon) {
  Touch();
  p_.icon = std::move(icon);
}
int IconLabel::IconWidth() const {
  Touch();
  return p_.iconWidth;
}
void IconLabel::IconWidth(int pixels) {
  Touch();
  if (pixels < 0) InvalidProperty(FullName());
  p_.iconWidth = pixels;
}
bool IconLabel::Transparent() const {
  Touch();
  return p_.transparent;
}
void IconLabel::Transparent(bool value) {
  Touch();
  p_.transparent = value;
}

// ---------------------------------------------------------------------------
// ProgressBar, Line, Timer, ImageManager, StatusBar
// ---------------------------------------------------------------------------

double ProgressBar::Min() const {
  Touch();
  return p_.min;
}
void ProgressBar::Min(double value) {
  Touch();
  if (value >= p_.max) InvalidProperty(FullName());
  p_.min = value;
  p_.value = std::max(p_.value, value);
}
double ProgressBar::Max() const {
  Touch();
  return p_.max;
}
void ProgressBar::Max(double value) {
  Touch();
  if (value <= p_.min) InvalidProperty(FullName());
  p_.max = value;
  p_.value = std::min(p_.value, value);
}
double ProgressBar::Value() const {
  Touch();
  return p_.value;
}
void ProgressBar::Value(double value) {
  Touch();
  if (value < p_.min || value > p_.max) InvalidProperty(FullName());
  p_.value = value;
}
ControlInfo ProgressBar::Describe() const {
  ControlInfo info = Control::Describe();
  info.value = static_cast<int>(std::lround(p_.value));
  return info;
}

double Line::X1() const {
  Touch();
  return p_.x1;
}
void Line::X1(double v) {
  Touch();
  p_.x1 = v;
  Span();
}
double Line::Y1() const {
  Touch();
  return p_.y1;
}
void Line::Y1(double v) {
  Touch();
  p_.y1 = v;
  Span();
}
double Line::X2() const {
  Touch();
  return p_.x2;
}
void Line::X2(double v) {
  Touch();
  p_.x2 = v;
  Span();
}
double Line::Y2() const {
  Touch();
  return p_.y2;
}
void Line::Y2(double v) {
  Touch();
  p_.y2 = v;
  Span();
}
std::uint32_t Line::BorderColor() const {
  Touch();
  return p_.borderColor;
}
void Line::BorderColor(std::uint32_t color) {
  Touch();
  p_.borderColor = color;
}
void Line::Span() {
  base_.left = std::min(p_.x1, p_.x2);
  base_.top = std::min(p_.y1, p_.y2);
  SetSizeInternal(std::abs(p_.x2 - p_.x1), std::abs(p_.y2 - p_.y1));
}

std::int32_t Timer::Interval() const {
  Touch();
  return p_.interval;
}
void Timer::Interval(std::int32_t ms) {
  Touch();
  if (ms < 0 || ms > 65535) InvalidProperty(FullName());
  p_.interval = ms;
  Rearm();
}
void Timer::Rearm() {
  Form& form = Parent();
  Windows& win = form.windows();
  const HWND owner = form.hwnd_;
  if (armed_ && owner && win.IsWindow(owner)) win.KillTimer(owner, timerId_);
  armed_ = false;
  if (!form.loaded_ || !owner || !base_.enabled || p_.interval <= 0) return;
  timerId_ = kTimerBase + static_cast<std::uintptr_t>(DialogId());
  armed_ = win.SetTimer(owner, timerId_, static_cast<std::uint32_t>(p_.interval)) != 0;
}
void Timer::OnDestroying() {
  Form& form = Parent();
  if (armed_ && form.hwnd_ && form.windows().IsWindow(form.hwnd_)) form.windows().KillTimer(form.hwnd_, timerId_);
  armed_ = false;
}
void Timer::Fire() {
  if (!armed_) return;
  Raise(TimerEvent);
}

void ImageManager::AddIcon(int id, PicturePtr picture) {
  Touch();
  if (!picture) InvalidProperty(FullName());
  auto& sizes = icons_[id];
  for (auto& p : sizes) {
    if (p->Width == picture->Width) {
      p = std::move(picture);
      return;
    }
  }
  sizes.push_back(std::move(picture));
  std::sort(sizes.begin(), sizes.end(), [](const PicturePtr& a, const PicturePtr& b) { return a->Width < b->Width; });
}
void ImageManager::RemoveIcon(int id) {
  Touch();
  icons_.erase(id);
}
int ImageManager::IconCount() const {
  Touch();
  return static_cast<int>(icons_.size());
}
PicturePtr ImageManager::Icon(int id, int width) const {
  Touch();
  const auto it = icons_.find(id);
  if (it == icons_.end() || it->second.empty()) return nullptr;
  for (const PicturePtr& p : it->second) {
    if (p->Width >= width) return p;  // sorted by width: the same or the smallest wider one
  }
  return it->second.back();
}

int StatusBar::AddPane(int id, const std::string& text) {
  Touch();
  panes_.emplace_back(id, text);
  return static_cast<int>(panes_.size()) - 1;
}
int StatusBar::PaneCount() const {
  Touch();
  return static_cast<int>(panes_.size());
}
std::string StatusBar::PaneText(int id) const {
  Touch();
  for (const auto& [paneId, text] : panes_) {
    if (paneId == id) return text;
  }
  return {};
}
void StatusBar::PaneText(int id, const std::string& text) {
  Touch();
  for (auto& [paneId, t] : panes_) {
    if (paneId == id) {
      t = text;
      return;
    }
  }
  RaiseFormError(kErrIllegalCall, "Invalid procedure call or argument", FullName());
}
ControlInfo StatusBar::Describe() const {
  ControlInfo info = Control::Describe();
  for (const auto& [id, text] : panes_) {
    (void)id;
    info.items.push_back(text);
  }
  return info;
}

}  // namespace qy::forms
