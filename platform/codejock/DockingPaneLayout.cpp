// The docking library's layout objects: an arrangement copied out of a host
// or given to one, exchanged with a property exchange as XML.
#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "platform/codejock/DockingPane.h"
#include "platform/forms/Types.h"

namespace qy::codejock {
namespace {

[[noreturn]] void IllegalCall(const char* source) {
  forms::RaiseFormError(5, "Invalid procedure call or argument", source);
}

}  // namespace

void DockingPaneLayout::DoPropExchange(PropExchange& px) {
  pugi::xml_node root = px.Root();
  if (!px.IsUsable() || !root) IllegalCall("DockingPaneLayout.DoPropExchange");
  if (px.IsLoading()) {
    std::ostringstream out;
    root.print(out, "", pugi::format_raw);
    state_ = out.str();
    return;
  }
  pugi::xml_document held;
  if (state_.empty() || !held.load_string(state_.c_str()) || !held.document_element())
    IllegalCall("DockingPaneLayout.DoPropExchange");
  for (pugi::xml_attribute a : held.document_element().attributes()) {
    if (pugi::xml_attribute mine = root.attribute(a.name())) {
      mine.set_value(a.value());
    } else {
      root.append_attribute(a.name()) = a.value();
    }
  }
  for (pugi::xml_node child : held.document_element().children()) root.append_copy(child);
}

DockingPaneLayoutPtr DockingPane::CreateLayout() const {
  return std::make_shared<DockingPaneLayout>();
}

void DockingPane::GetLayoutInfo(DockingPaneLayout& layout) {
  const std::optional<std::string> state = SaveState();
  if (!state) IllegalCall("DockingPane.GetLayoutInfo");
  layout.state_ = *state;
}

void DockingPane::SetLayout(const DockingPaneLayout& layout) {
  if (!layout.IsValid() || !LoadState(layout.state_)) IllegalCall("DockingPane.SetLayout");
}

}  // namespace qy::codejock
