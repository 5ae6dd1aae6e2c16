// The Codejock command bars of a form, as far as the add-in's windows use
// them: the command set ("actions": id, caption, category, check and enabled
// state) and the Execute event a picked command raises. Menus and toolbars
// show the actions; a command is picked by its id, as the user picks it from
// a menu, a toolbar or a key binding.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/Faults.h"

namespace qy::codejock {

class CommandBarAction {
public:
  std::int32_t Id() const { return id_; }
  const std::string& Caption() const { return caption_; }
  void Caption(const std::string& text) { caption_ = text; }
  const std::string& Category() const { return category_; }
  bool Checked() const { return checked_; }
  void Checked(bool value) { checked_ = value; }
  bool Enabled() const { return enabled_; }
  void Enabled(bool value) { enabled_ = value; }
  bool Visible() const { return visible_; }
  void Visible(bool value) { visible_ = value; }

private:
  friend class CommandBars;
  std::int32_t id_ = 0;
  std::string caption_;
  std::string category_;
  bool checked_ = false;
  bool enabled_ = true;
  bool visible_ = true;
};
using CommandBarActionPtr = std::shared_ptr<CommandBarAction>;

class CommandBars {
public:
  // Adds the command id (an id already there is replaced).
  CommandBarActionPtr AddAction(std::int32_t id, const std::string& caption, const std::string& category);
  // The command of an id (nullptr: none).
  CommandBarActionPtr Action(std::int32_t id) const;
  std::int32_t ActionCount() const { return static_cast<std::int32_t>(actions_.size()); }
  void DeleteAllActions() { actions_.clear(); }

  // The user picks the command: Execute is raised with its id when the
  // command exists, is visible and is enabled; answers whether it was.
  bool UserExecute(std::int32_t id);
  std::function<void(std::int32_t id)> Execute;

  platform::Faults faults;

private:
  std::map<std::int32_t, CommandBarActionPtr> actions_;
};

}  // namespace qy::codejock
