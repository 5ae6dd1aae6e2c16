// The buttons and frames: CheckBox, OptionButton (one group per container),
// CommandButton with Default and Cancel, and the Frame container.
#include "platform/forms/Controls.h"
#include "platform/forms/ControlsInternal.h"
#include "platform/forms/Form.h"
#include "platform/win/Windows.h"

namespace qy::forms {
using namespace qy::platform;
using detail::InvalidProperty;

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

}  // namespace qy::forms
