// The text controls: the Label (with its auto-size and word-wrap measured by
// TextMetrics) and the TextBox with its selection, typing and length limit.
#include <algorithm>

#include "platform/Captions.h"
#include "platform/Utf8.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ControlsInternal.h"
#include "platform/forms/Form.h"
#include "platform/forms/TextMetrics.h"
#include "platform/win/Windows.h"

namespace qy::forms {
using namespace qy::platform;
using detail::InvalidProperty;
using detail::Px;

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

}  // namespace qy::forms
