// The report grid's saved state and the suite scroll bar's look.
#include <algorithm>
#include <string>

#include "platform/codejock/ReportControl.h"

namespace qy::codejock {

void ReportColumns::Move(const ReportColumnPtr& column, std::int32_t index) {
  const auto at = std::find(list_.begin(), list_.end(), column);
  if (at == list_.end()) return;
  list_.erase(at);
  const std::size_t to = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(index, 0)), 0, list_.size());
  list_.insert(list_.begin() + static_cast<std::ptrdiff_t>(to), column);
}

void ReportControl::DoPropExchange(PropExchange& px) {
  faults.MaybeFail("DoPropExchange");
  if (!px.IsUsable() || (px.IsLoading() && !px.Root()))
    forms::RaiseFormError(forms::kErrIllegalCall, "Invalid procedure call or argument", "ReportControl.DoPropExchange");
  ReportColumns& columns = Columns();
  pugi::xml_node root = px.Root();
  if (!px.IsLoading()) {
    pugi::xml_node list = root.append_child("Columns");
    for (const ReportColumnPtr& column : columns.All()) {
      pugi::xml_node node = list.append_child("Column");
      node.append_attribute("ItemIndex") = column->ItemIndex();
      node.append_attribute("Width") = column->Width();
      node.append_attribute("Visible") = column->Visible() ? 1 : 0;
      node.append_attribute("SortAscending") = column->SortAscending() ? 1 : 0;
    }
    pugi::xml_node order = root.append_child("SortOrder");
    for (const ReportColumnPtr& column : columns.SortOrder().All())
      order.append_child("Column").append_attribute("ItemIndex") = column->ItemIndex();
    return;
  }
  std::int32_t position = 0;
  for (pugi::xml_node node : root.child("Columns").children("Column")) {
    const ReportColumnPtr column = columns.Find(node.attribute("ItemIndex").as_int(-1));
    if (!column || !node.attribute("ItemIndex")) continue;
    columns.Move(column, position++);
    column->Width(std::max(0, node.attribute("Width").as_int(column->Width())));
    if (node.attribute("Visible")) column->Visible(node.attribute("Visible").as_int() != 0);
    if (node.attribute("SortAscending")) column->SortAscending(node.attribute("SortAscending").as_int() != 0);
  }
  if (const pugi::xml_node order = root.child("SortOrder")) {
    columns.SortOrder().DeleteAll();
    for (pugi::xml_node node : order.children("Column"))
      if (const ReportColumnPtr column = columns.Find(node.attribute("ItemIndex").as_int(-1)))
        columns.SortOrder().Add(column);
  }
}

void ScrollBar::Appearance(std::int32_t value) {
  if (value < 0 || value > 6) forms::RaiseFormError(forms::kErrInvalidProperty, "Invalid property value", FullName());
  appearance_ = value;
}

}  // namespace qy::codejock
