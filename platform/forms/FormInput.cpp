// A form's controls and focus, its keys (KeyPreview, the default and cancel
// buttons, Tab), and the scripted user's view of it and steps on it.
#include <algorithm>

#include "platform/Captions.h"
#include "platform/forms/Form.h"
#include "platform/forms/TabControl.h"
#include "platform/win/Windows.h"

namespace qy::forms {
using namespace qy::platform;

namespace {

std::string CaptionOf(Control& c) {
  if (auto* b = dynamic_cast<CommandButton*>(&c)) return b->Caption();
  if (auto* k = dynamic_cast<CheckBox*>(&c)) return k->Caption();
  if (auto* o = dynamic_cast<OptionButton*>(&c)) return o->Caption();
  if (auto* l = dynamic_cast<Label*>(&c)) return l->Caption();
  if (auto* i = dynamic_cast<IconLabel*>(&c)) return i->Caption();
  if (auto* f = dynamic_cast<Frame*>(&c)) return f->Caption();
  return {};
}

}  // namespace

// ---------------------------------------------------------------------------
// Controls and focus
// ---------------------------------------------------------------------------

Control* Form::ActiveControl() const {
  if (!hwnd_) return nullptr;
  const HWND focus = windows().GetFocus();
  if (!focus) return nullptr;
  for (Control* c : controls_) {
    if (c->hwnd_ == focus) return c;
  }
  return nullptr;
}

Control* Form::ControlNamed(const std::string& name, int index) const {
  for (Control* c : controls_) {
    if (c->name_ == name && c->index_ == index) return c;
  }
  return nullptr;
}

CommandButton* Form::DefaultButton() const {
  for (Control* c : controls_) {
    if (auto* b = dynamic_cast<CommandButton*>(c); b && b->Default()) return b;
  }
  return nullptr;
}

CommandButton* Form::CancelButton() const {
  for (Control* c : controls_) {
    if (auto* b = dynamic_cast<CommandButton*>(c); b && b->Cancel()) return b;
  }
  return nullptr;
}

std::vector<Control*> Form::TabOrder() const {
  std::vector<Control*> order;
  for (Control* c : controls_) {
    if (c->CanFocus() && c->hwnd_) order.push_back(c);
  }
  std::stable_sort(order.begin(), order.end(), [](const Control* a, const Control* b) {
    const int ta = a->base_.tabIndex < 0 ? 100000 + a->order_ : a->base_.tabIndex;
    const int tb = b->base_.tabIndex < 0 ? 100000 + b->order_ : b->base_.tabIndex;
    return ta < tb;
  });
  return order;
}

void Form::FocusFirst() {
  if (!hwnd_ || !p_.visible) return;
  if (lastFocus_ && lastFocus_->hwnd_ && lastFocus_->Reachable()) {
    windows().SetFocus(lastFocus_->hwnd_);
    return;
  }
  for (Control* c : TabOrder()) {
    if (c->base_.tabStop && c->Reachable()) {
      windows().SetFocus(c->hwnd_);
      return;
    }
  }
}

void Form::MoveFocus(Control* from, bool backwards) {
  std::vector<Control*> order = TabOrder();
  order.erase(
      std::remove_if(order.begin(), order.end(), [](Control* c) { return !c->base_.tabStop || !c->Reachable(); }),
      order.end());
  if (order.empty()) return;
  auto it = std::find(order.begin(), order.end(), from);
  std::size_t at = 0;
  if (it == order.end()) {
    at = backwards ? order.size() - 1 : 0;
  } else {
    const std::size_t i = static_cast<std::size_t>(it - order.begin());
    at = backwards ? (i + order.size() - 1) % order.size() : (i + 1) % order.size();
  }
  windows().SetFocus(order[at]->hwnd_);
}

// ---------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------

void Form::PressButton(CommandButton& button) {
  Control::UserScope scope(button);
  button.RaiseClick();
}

void Form::HandleKeyDown(Control* from, int keyCode, int shift) {
  swallowChar_ = false;
  if (p_.keyPreview || !from) {
    Form_KeyDown(keyCode, shift);
    if (!keyCode || !loaded_) return;
  }
  if (from) {
    if (from->KeyDown) {
      Control::UserScope scope(*from);
      from->KeyDown(keyCode, shift);
    }
    if (!keyCode || !loaded_) return;
    if (from->OnKeyDown(keyCode, shift)) return;
  }
  if (!loaded_) return;
  switch (keyCode) {
    case VK_RETURN:
      if (from && from->WantsReturn()) return;
      if (CommandButton* b = DefaultButton(); b && b->Reachable()) {
        swallowChar_ = true;  // the dialog keys go to the form, not on as characters
        PressButton(*b);
      }
      return;
    case VK_ESCAPE:
      if (CommandButton* b = CancelButton(); b && b->Reachable()) {
        swallowChar_ = true;
        PressButton(*b);
      }
      return;
    case VK_TAB:
      if (from && from->WantsReturn() && (shift & vbCtrlMask) == 0) return;
      swallowChar_ = true;
      MoveFocus(from, (shift & vbShiftMask) != 0);
      return;
    default:
      return;
  }
}

void Form::HandleChar(Control* from, int keyAscii) {
  if (swallowChar_) {
    swallowChar_ = false;
    return;
  }
  if (p_.keyPreview || !from) {
    Form_KeyPress(keyAscii);
    if (!keyAscii || !loaded_) return;
  }
  if (from) {
    if (from->KeyPress) {
      Control::UserScope scope(*from);
      from->KeyPress(keyAscii);
    }
    if (!keyAscii || !loaded_) return;
    Control::UserScope scope(*from);
    from->OnChar(keyAscii);
  }
}

void Form::HandleKeyUp(Control* from, int keyCode, int shift) {
  swallowChar_ = false;
  if (p_.keyPreview || !from) {
    Form_KeyUp(keyCode, shift);
    if (!keyCode || !loaded_) return;
  }
  if (from && from->KeyUp) {
    Control::UserScope scope(*from);
    from->KeyUp(keyCode, shift);
  }
}

void Form::UserKey(int keyCode, int shift) {
  if (!loaded_ || !hwnd_ || !p_.visible) throw UserActionError("The window \"" + p_.caption + "\" is not open");
  if (!windows().IsWindowEnabled(hwnd_)) {
    throw UserActionError("The window \"" + p_.caption + "\" is disabled: it takes no keys");
  }
  Control* focus = ActiveControl();
  const HWND target = focus ? focus->hwnd_ : hwnd_;
  int ch = 0;
  if (keyCode == VK_RETURN)
    ch = 13;
  else if (keyCode == VK_ESCAPE)
    ch = 27;
  else if (keyCode == VK_TAB)
    ch = 9;
  else if (keyCode == VK_BACK)
    ch = 8;
  else if (keyCode == VK_SPACE)
    ch = 32;
  else if (keyCode >= '0' && keyCode <= '9')
    ch = keyCode;
  else if (keyCode >= 'A' && keyCode <= 'Z')
    ch = (shift & vbShiftMask) ? keyCode : keyCode - 'A' + 'a';
  if (shift & (vbCtrlMask | vbAltMask)) ch = 0;
  const auto keep = weak_from_this().lock();
  windows().SendMessage(target, WM_KEYDOWN, static_cast<WPARAM>(keyCode), 0);
  if (ch && windows().IsWindow(target)) windows().SendMessage(target, WM_CHAR, static_cast<WPARAM>(ch), 0);
  if (windows().IsWindow(target)) windows().SendMessage(target, WM_KEYUP, static_cast<WPARAM>(keyCode), 0);
}

void Form::UserClose() {
  if (!loaded_ || !hwnd_ || !p_.visible) throw UserActionError("The window \"" + p_.caption + "\" is not open");
  if (!p_.controlBox || p_.borderStyle == vbBSNone) {
    throw UserActionError("The window \"" + p_.caption + "\" has no control box to close it with");
  }
  if (!windows().IsWindowEnabled(hwnd_)) {
    throw UserActionError("The window \"" + p_.caption + "\" is disabled: it cannot be closed");
  }
  const auto keep = weak_from_this().lock();
  windows().SendMessage(hwnd_, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// ---------------------------------------------------------------------------
// The user
// ---------------------------------------------------------------------------

void Form::NotifyUser(bool modal) {
  User* user = User::Of(*machine_);
  if (!user) {
    if (modal) {
      throw UnexpectedWindow("The window \"" + p_.caption + "\" (" + name_ +
                             ") was shown modally, and no scripted user is attached to answer it.");
    }
    return;
  }
  user->WindowOpened(*this, modal);
}

WindowInfo Form::DescribeWindow() {
  WindowInfo info;
  info.kind = WindowKind::Form;
  info.hwnd = hwnd_;
  info.caption = p_.caption;
  info.className = "ThunderFormDC";
  info.formName = name_;
  info.modal = modalDepth_ > 0;
  if (!loaded_) return info;
  for (Control* c : controls_) {
    ControlInfo ci = c->Describe();
    if (ci.visible && (dynamic_cast<Label*>(c) || dynamic_cast<IconLabel*>(c)) && !ci.caption.empty()) {
      info.texts.push_back(ci.caption);
    }
    info.controls.push_back(std::move(ci));
  }
  return info;
}

Control& Form::Resolve(const std::string& target, bool buttonsOnly) const {
  // By name first (Name, or Name(Index)).
  for (Control* c : controls_) {
    if (c->FullName() == target || (c->index_ < 0 && c->name_ == target)) return *c;
  }
  // Then by caption, as the user reads it; reachable controls first.
  const std::string plain = platform::StripAccessKey(target);
  Control* found = nullptr;
  for (Control* c : controls_) {
    if (buttonsOnly && !dynamic_cast<CommandButton*>(c)) continue;
    const std::string caption = CaptionOf(*c);
    if (caption.empty()) continue;
    if (caption == target || platform::StripAccessKey(caption) == plain) {
      if (c->Reachable()) return *c;
      if (!found) found = c;
    }
  }
  if (found) return *found;
  throw UserActionError("The window \"" + p_.caption + "\" has no " + (buttonsOnly ? "button" : "control") + " \"" +
                        target + "\"");
}

void Form::Perform(const Step& step) {
  if (!loaded_ || !hwnd_) throw UserActionError("The window \"" + p_.caption + "\" is not open");
  const auto keep = weak_from_this().lock();
  if (PerformCommonStep(step)) return;
  switch (step.kind) {
    case Step::Kind::Press: {
      Control& c = Resolve(step.target, true);
      c.UserClick();
      return;
    }
    case Step::Kind::Click:
      Resolve(step.target, false).UserClick();
      return;
    case Step::Kind::Tick:
    case Step::Kind::Untick:
    case Step::Kind::Check: {
      Control& c = Resolve(step.target, false);
      auto* box = dynamic_cast<CheckBox*>(&c);
      if (!box) throw UserActionError("\"" + step.target + "\" on \"" + p_.caption + "\" is no check box");
      const int want = step.kind == Step::Kind::Tick     ? vbChecked
                       : step.kind == Step::Kind::Untick ? vbUnchecked
                                                         : static_cast<int>(step.number);
      if (want == vbGrayed && box->Value() != vbGrayed) {
        throw UserActionError("A user cannot make the check box \"" + step.target + "\" grayed");
      }
      if (want != vbChecked && want != vbUnchecked && want != vbGrayed) {
        throw UserActionError("A check box has no value " + std::to_string(want));
      }
      if (box->Value() != want) box->UserClick();
      return;
    }
    case Step::Kind::Type: {
      Control& c = Resolve(step.target, false);
      if (auto* combo = dynamic_cast<ComboBox*>(&c)) {
        combo->UserType(step.text);
      } else if (auto* box = dynamic_cast<TextBox*>(&c)) {
        box->UserType(step.text);
      } else {
        throw UserActionError("\"" + step.target + "\" on \"" + p_.caption + "\" takes no typing");
      }
      return;
    }
    case Step::Kind::Choose:
    case Step::Kind::Pick: {
      Control& c = Resolve(step.target, false);
      if (auto* tabs = dynamic_cast<TabControl*>(&c)) {
        if (step.kind == Step::Kind::Choose) {
          tabs->UserSelect(step.text);
        } else {
          tabs->UserSelectIndex(static_cast<int>(step.number));
        }
        return;
      }
      auto* list = dynamic_cast<ListBox*>(&c);
      if (!list && step.kind == Step::Kind::Choose && c.UserChooseText(step.text)) return;
      if (!list) throw UserActionError("\"" + step.target + "\" on \"" + p_.caption + "\" is no list");
      if (step.kind == Step::Kind::Choose) {
        list->UserChoose(step.text);
      } else {
        list->UserChooseIndex(static_cast<int>(step.number));
      }
      return;
    }
    case Step::Kind::Key:
      UserKey(static_cast<int>(step.number));
      return;
    case Step::Kind::Close:
      UserClose();
      return;
    case Step::Kind::Cancel: {
      CommandButton* b = CancelButton();
      if (!b || !b->Reachable()) {
        throw UserActionError("The window \"" + p_.caption + "\" has no cancel button the user can press");
      }
      b->UserClick();
      return;
    }
    default:  // Answer, File
      NotAStepFor(step, "the form \"" + p_.caption + "\"");
  }
}

bool Form::Finished() {
  return !loaded_ || !p_.visible || !hwnd_;
}

bool Form::HasDefault() {
  const CommandButton* b = DefaultButton();
  return (b && b->Reachable()) || (p_.controlBox && p_.borderStyle != vbBSNone);
}

void Form::PerformDefault() {
  if (CommandButton* b = DefaultButton(); b && b->Reachable()) {
    b->UserClick();
    return;
  }
  if (p_.controlBox && p_.borderStyle != vbBSNone) {
    UserClose();
    return;
  }
  throw UnexpectedWindow("The window \"" + p_.caption + "\" has neither a default button nor a control box");
}

}  // namespace qy::forms
