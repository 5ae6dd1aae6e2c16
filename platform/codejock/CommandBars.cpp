#include "platform/codejock/CommandBars.h"

#include "platform/forms/Types.h"

namespace qy::codejock {

CommandBarActionPtr CommandBars::AddAction(std::int32_t id, const std::string& caption, const std::string& category) {
  faults.MaybeFail("Actions.Add");
  auto action = std::make_shared<CommandBarAction>();
  action->id_ = id;
  action->caption_ = caption;
  action->category_ = category;
  actions_[id] = action;
  return action;
}

namespace {
const CommandBarActionPtr kNoAction;
}  // namespace

const CommandBarActionPtr& CommandBars::Action(std::int32_t id) const {
  const auto it = actions_.find(id);
  return it == actions_.end() ? kNoAction : it->second;
}

bool CommandBars::UserExecute(std::int32_t id) {
  const CommandBarActionPtr action = Action(id);
  if (!action || !action->Visible() || !action->Enabled()) return false;
  // A pick closes the open menu before its command runs.
  menuOpen_ = false;
  if (Execute) Execute(id);
  return true;
}

StatusBarPane& StatusBar::AddPane(std::int32_t id) {
  StatusBarPane pane;
  pane.Id = id;
  panes_.push_back(pane);
  return panes_.back();
}

StatusBarPane* StatusBar::FindPane(std::int32_t id) {
  for (StatusBarPane& pane : panes_)
    if (pane.Id == id) return &pane;
  return nullptr;
}

CommandBar& CommandBars::AddBar(const std::string& title, std::vector<std::int32_t> controls) {
  CommandBar bar;
  bar.Title = title;
  bar.DesignedControls = controls;
  bar.Controls = std::move(controls);
  bars_.push_back(std::move(bar));
  return bars_.back();
}

void CommandBars::DeleteAll() {
  bars_.clear();
  popups_.clear();
  popupCaptions_.clear();
  splitPopups_.clear();
}

const std::vector<std::int32_t>& CommandBars::SplitPopupControls(std::int32_t bar, std::int32_t id) const {
  static const std::vector<std::int32_t> kNone;
  const auto it = splitPopups_.find({bar, id});
  return it == splitPopups_.end() ? kNone : it->second.Controls;
}

namespace {

// A sub-menu's bar with its controls (its icon size kept when it exists).
void FillSubMenu(CommandBar& sub, std::vector<std::int32_t> controls) {
  sub.Position = xtpBarPopup;
  sub.DesignedControls = controls;
  sub.Controls = std::move(controls);
}

}  // namespace

void CommandBars::SetPopup(std::int32_t id, std::vector<std::int32_t> controls) {
  FillSubMenu(popups_[id], std::move(controls));
}

void CommandBars::SetSplitPopup(std::int32_t bar, std::int32_t id, std::vector<std::int32_t> controls) {
  FillSubMenu(splitPopups_[{bar, id}], std::move(controls));
}

CommandBar* CommandBars::PopupBar(std::int32_t id) {
  const auto it = popups_.find(id);
  return it == popups_.end() ? nullptr : &it->second;
}

const CommandBar* CommandBars::PopupBar(std::int32_t id) const {
  const auto it = popups_.find(id);
  return it == popups_.end() ? nullptr : &it->second;
}

std::int32_t CommandBars::IndexOf(const CommandBar& bar) const {
  for (std::size_t i = 0; i < bars_.size(); ++i)
    if (&bars_[i] == &bar) return static_cast<std::int32_t>(i + 1);
  return 0;
}

std::int32_t CommandBars::ControlType(const CommandBar& parent, std::int32_t id) const {
  if (const std::int32_t index = IndexOf(parent); index != 0 && splitPopups_.count({index, id}) != 0)
    return xtpControlSplitButtonPopup;
  return HasPopup(id) ? xtpControlPopup : xtpControlButton;
}

CommandBar* CommandBars::SubMenu(const CommandBar& parent, std::int32_t id) {
  if (const std::int32_t index = IndexOf(parent); index != 0)
    if (const auto it = splitPopups_.find({index, id}); it != splitPopups_.end()) return &it->second;
  return PopupBar(id);
}

std::pair<std::int32_t, std::int32_t> CommandBars::ControlIconSize(const CommandBar& bar, std::int32_t id) const {
  if (const auto it = bar.ControlIconSizes.find(id); it != bar.ControlIconSizes.end()) return it->second;
  if (bar.IconWidth != 0 || bar.IconHeight != 0) return {bar.IconWidth, bar.IconHeight};
  return {options_.IconWidth, options_.IconHeight};
}

std::shared_ptr<CommandBar> CommandBars::AddPopupBar(const std::string& title) {
  faults.MaybeFail("CommandBars.Add");
  auto popup = std::make_shared<CommandBar>();
  popup->Title = title;
  popup->Position = xtpBarPopup;
  popup->owner_ = this;
  return popup;
}

void CommandBar::AddCopy(const CommandBar& from, std::int32_t id) {
  Controls.push_back(id);
  BeginGroup(id, from.BeginGroup(id));
  if (const auto it = from.ControlIconSizes.find(id); it != from.ControlIconSizes.end())
    ControlIconSizes[id] = it->second;
}

void CommandBar::ShowPopup() const {
  if (!owner_ || Position != xtpBarPopup)
    forms::RaiseFormError(5, "Invalid procedure call or argument", "CommandBar.ShowPopup");
  owner_->faults.MaybeFail("ShowPopup");
  owner_->shownPopups_.push_back(std::make_shared<const CommandBar>(*this));
  owner_->menuOpen_ = true;
}

CommandBar& CommandBars::Bar(std::int32_t index) {
  if (index < 1 || index > Count())
    forms::RaiseFormError(forms::kErrSubscript, "Subscript out of range", "CommandBars.Item");
  return bars_[static_cast<std::size_t>(index - 1)];
}

std::int32_t CommandBars::BoundCommand(std::int32_t key, std::int32_t flags) const {
  for (const KeyBinding& binding : keyBindings_)
    if (binding.Key == key && binding.Flags == flags) return binding.Command;
  return 0;
}

const std::vector<std::int32_t>& CommandBars::PopupControls(std::int32_t id) const {
  static const std::vector<std::int32_t> kNone;
  const auto it = popups_.find(id);
  return it == popups_.end() ? kNone : it->second.Controls;
}

void CommandBars::ShowBar(std::int32_t index, bool visible) {
  CommandBar& bar = Bar(index);
  if (bar.Visible == visible) return;
  bar.Visible = visible;
  if (ToolBarVisibleChanged) ToolBarVisibleChanged(index);
  RecalcLayout();
}

void CommandBars::RecalcLayout(std::int32_t width, std::int32_t height) {
  layoutWidth_ = width;
  layoutHeight_ = height;
  std::int32_t top = 0;
  for (std::size_t i = 0; i < bars_.size(); ++i) {
    const CommandBar& bar = bars_[i];
    if (!bar.Visible || bar.Floating) continue;
    top += i == 0 ? kMenuBarHeight : kToolBarHeight;
  }
  const std::int32_t bottom = height - (statusBar_.Visible() ? kStatusBarHeight : 0);
  if (Resize) Resize(0, top, width, bottom < top ? top : bottom);
}

void CommandBars::RecalcLayout() {
  if (layoutWidth_ >= 0) RecalcLayout(layoutWidth_, layoutHeight_);
}

void CommandBars::ChangeEditText(std::int32_t id, const std::string& text) {
  const CommandBarActionPtr action = Action(id);
  if (!action) return;
  action->Text(text);
  if (ControlNotify) ControlNotify(id, 0);
}

void CommandBars::UserType(std::int32_t id, const std::string& text) {
  const CommandBarActionPtr action = Action(id);
  if (!action || !action->Visible() || !action->Enabled()) return;
  FocusEdit(id);
  std::string typed = action->Text();
  for (std::size_t i = 0; i < text.size(); ++i) {
    typed.push_back(text[i]);
    // A character of several bytes is one change.
    if (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) continue;
    ChangeEditText(id, typed);
  }
}

std::int32_t CommandBars::UserKeyDown(std::int32_t keyCode, std::int32_t shift) {
  if (focusedEdit_ != 0 && CommandBarKeyDown) CommandBarKeyDown(BarOf(focusedEdit_), keyCode, shift);
  if (keyCode != 0) {
    constexpr std::int32_t FSHIFT = 4, FCONTROL = 8, FALT = 16;
    const std::int32_t flags = ((shift & 1) ? FSHIFT : 0) | ((shift & 2) ? FCONTROL : 0) | ((shift & 4) ? FALT : 0);
    if (const std::int32_t command = BoundCommand(keyCode, flags)) {
      UserExecute(command);
      return 0;
    }
  }
  // What the bars leave reaches the focused edit box: Backspace takes the
  // character before the caret (at the end of what was typed) away.
  constexpr std::int32_t kBackspace = 8;
  if (keyCode == kBackspace && shift == 0 && focusedEdit_ != 0) {
    if (const CommandBarActionPtr action = Action(focusedEdit_); action && !action->Text().empty()) {
      std::string text = action->Text();
      // A character of several bytes goes whole.
      std::size_t cut = text.size() - 1;
      while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
      text.resize(cut);
      ChangeEditText(focusedEdit_, text);
    }
    return 0;
  }
  return keyCode;
}

void CommandBars::UserHighlight(std::int32_t id) {
  if (ControlSelected) ControlSelected(id);
}

void CommandBars::UserCustomizeBar(std::int32_t index, bool visible) {
  ShowBar(index, visible);
  if (CustomizationDone) CustomizationDone();
}

std::int32_t CommandBars::BarOf(std::int32_t id) const {
  if (id == 0) return 0;
  std::function<bool(const std::vector<std::int32_t>&, int)> holds = [&](const std::vector<std::int32_t>& controls,
                                                                         int depth) {
    for (std::int32_t control : controls) {
      if (control == id) return true;
      if (depth < 8 && holds(PopupControls(control), depth + 1)) return true;
    }
    return false;
  };
  for (std::size_t i = 0; i < bars_.size(); ++i)
    if (holds(bars_[i].Controls, 0)) return static_cast<std::int32_t>(i + 1);
  return 0;
}

namespace {

// The command bars attached to each form.
std::map<const forms::Form*, CommandBars*>& Attached() {
  static std::map<const forms::Form*, CommandBars*> attached;
  return attached;
}

}  // namespace

CommandBars::~CommandBars() {
  if (attachedForm_) Attached().erase(attachedForm_);
}

void CommandBars::AttachToForm(const forms::Form& form) {
  if (attachedForm_) Attached().erase(attachedForm_);
  attachedForm_ = &form;
  Attached()[&form] = this;
}

CommandBars* CommandBars::OfForm(const forms::Form& form) {
  const auto it = Attached().find(&form);
  return it == Attached().end() ? nullptr : it->second;
}

bool CommandBars::TranslateKey(std::int32_t keyCode, std::int32_t shift) {
  constexpr std::int32_t FVIRTKEY = 1, FSHIFT = 4, FCONTROL = 8, FALT = 16;
  const std::int32_t flags =
      ((shift & 1) != 0 ? FSHIFT : 0) | ((shift & 2) != 0 ? FCONTROL : 0) | ((shift & 4) != 0 ? FALT : 0);
  for (const KeyBinding& binding : keyBindings_) {
    if (binding.Key != keyCode || (binding.Flags & ~FVIRTKEY) != flags) continue;
    const CommandBarActionPtr action = Action(binding.Command);
    if (action && !action->Enabled()) return false;
    if (Execute) {
      const auto handler = Execute;
      handler(binding.Command);
    }
    return true;
  }
  return false;
}

}  // namespace qy::codejock
