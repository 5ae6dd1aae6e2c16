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

CommandBarActionPtr CommandBars::Action(std::int32_t id) const {
  const auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

bool CommandBars::UserExecute(std::int32_t id) {
  const CommandBarActionPtr action = Action(id);
  if (!action || !action->Visible() || !action->Enabled()) return false;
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

}  // namespace qy::codejock
