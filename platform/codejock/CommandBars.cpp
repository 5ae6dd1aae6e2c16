#include "platform/codejock/CommandBars.h"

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

}  // namespace qy::codejock
