// The looks of the command bars and the exchange of their state.
#include <string>

#include "platform/codejock/CommandBars.h"

namespace qy::codejock {

namespace {

bool Flag(const pugi::xml_node& node, const char* name, bool fallback) {
  const pugi::xml_attribute attribute = node.attribute(name);
  return attribute ? attribute.as_int() != 0 : fallback;
}

}  // namespace

void CommandBars::VisualTheme(std::int32_t theme) {
  faults.MaybeFail("VisualTheme=");
  if (theme < 0) forms::RaiseFormError(forms::kErrInvalidProperty, "Invalid property value", "CommandBars.VisualTheme");
  visualTheme_ = theme;
}

void CommandBars::DoPropExchange(PropExchange& px, const StateOptionSet& options) {
  faults.MaybeFail("DoPropExchange");
  if (!px.IsUsable() || (px.IsLoading() && !px.Root()))
    forms::RaiseFormError(forms::kErrIllegalCall, "Invalid procedure call or argument", "CommandBars.DoPropExchange");
  pugi::xml_node root = px.Root();
  if (!px.IsLoading()) {
    for (std::size_t i = 0; i < bars_.size(); ++i) {
      const CommandBar& bar = bars_[i];
      pugi::xml_node node = root.append_child("Bar");
      node.append_attribute("Index") = static_cast<int>(i + 1);
      node.append_attribute("Title") = bar.Title.c_str();
      if (options.SerializeLayout) {
        node.append_attribute("Visible") = bar.Visible ? 1 : 0;
        node.append_attribute("Floating") = bar.Floating ? 1 : 0;
        node.append_attribute("EnableDocking") = bar.EnableDocking;
        node.append_attribute("ShowGripper") = bar.ShowGripper ? 1 : 0;
      }
      if (options.SerializeControls) {
        pugi::xml_node controls = node.append_child("Controls");
        // The controls' groups are stored with them (a text without this
        // mark was written before controls had groups).
        controls.append_attribute("Groups") = 1;
        for (std::int32_t id : bar.Controls) {
          pugi::xml_node control = controls.append_child("Control");
          control.append_attribute("Id") = id;
          if (bar.BeginGroup(id)) control.append_attribute("BeginGroup") = 1;
        }
      }
    }
    root.append_child("StatusBar").append_attribute("Visible") = statusBar_.Visible() ? 1 : 0;
    return;
  }
  // Reading: the whole text is checked before anything changes.
  struct Taken {
    CommandBar* bar;
    pugi::xml_node node;
  };
  std::vector<Taken> taken;
  for (pugi::xml_node node : root.children("Bar")) {
    const int index = node.attribute("Index").as_int();
    if (index < 1 || index > static_cast<int>(bars_.size())) continue;
    CommandBar& bar = bars_[static_cast<std::size_t>(index - 1)];
    if (bar.Title != node.attribute("Title").value()) continue;
    taken.push_back({&bar, node});
  }
  for (const Taken& t : taken) {
    if (options.SerializeLayout) {
      t.bar->Visible = Flag(t.node, "Visible", t.bar->Visible);
      t.bar->Floating = Flag(t.node, "Floating", t.bar->Floating);
      t.bar->EnableDocking = t.node.attribute("EnableDocking").as_int(t.bar->EnableDocking);
      t.bar->ShowGripper = Flag(t.node, "ShowGripper", t.bar->ShowGripper);
    }
    const pugi::xml_node controls = t.node.child("Controls");
    if (options.SerializeControls && controls) {
      // Controls stored before controls had groups keep the groups they have.
      const bool bGroups = Flag(controls, "Groups", false);
      std::vector<std::int32_t> ids;
      std::set<std::int32_t> groups;
      for (pugi::xml_node control : controls.children("Control")) {
        const std::int32_t id = control.attribute("Id").as_int();
        if (actions_.count(id) == 0) continue;
        ids.push_back(id);
        if (bGroups ? Flag(control, "BeginGroup", false) : t.bar->BeginGroup(id)) groups.insert(id);
      }
      t.bar->Controls = std::move(ids);
      t.bar->BeginGroups = std::move(groups);
    }
  }
  if (const pugi::xml_node status = root.child("StatusBar"))
    statusBar_.Visible(Flag(status, "Visible", statusBar_.Visible()));
  if (layoutWidth_ >= 0) RecalcLayout();
}

}  // namespace qy::codejock
