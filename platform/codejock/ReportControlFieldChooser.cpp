// The report grid's field chooser: the list of a grid's hidden columns, and
// the columns the user drags between it and the grid's header.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/codejock/ReportControl.h"

namespace qy::codejock {
namespace {

// The grid tells its handler that the header changed.
void RaiseColumnOrderChanged(ReportControl& grid) {
  if (!grid.ColumnOrderChanged) return;
  const auto handler = grid.ColumnOrderChanged;
  handler();
}

}  // namespace

ReportControl::~ReportControl() {
  if (fieldChooser_) fieldChooser_->grid_ = nullptr;
}

void ReportControl::FieldChooser(ReportFieldChooser* chooser) {
  if (fieldChooser_ == chooser) return;
  if (fieldChooser_) fieldChooser_->grid_ = nullptr;
  if (chooser && chooser->grid_) chooser->grid_->fieldChooser_ = nullptr;
  fieldChooser_ = chooser;
  if (chooser) chooser->grid_ = this;
}

void ReportControl::UserRemoveColumn(std::int32_t position) {
  Touch();
  if (!g_.allowColumnRemove) return;
  const ReportColumnPtr column = g_.columns.Column(position);
  if (!column->Visible() || !column->AllowRemove()) return;
  column->Visible(false);
  Redraw();
  UserScope scope(*this);
  RaiseColumnOrderChanged(*this);
}

ReportFieldChooser::~ReportFieldChooser() {
  if (grid_) grid_->fieldChooser_ = nullptr;
}

void ReportFieldChooser::OnDestroying() {
  if (grid_) grid_->FieldChooser(nullptr);
}

std::vector<ReportColumnPtr> ReportFieldChooser::Fields() const {
  std::vector<ReportColumnPtr> fields;
  if (!grid_) return fields;
  for (const ReportColumnPtr& column : grid_->Columns().All())
    if (!column->Visible() && column->ShowInFieldChooser()) fields.push_back(column);
  return fields;
}

std::vector<std::string> ReportFieldChooser::FieldCaptions() const {
  std::vector<std::string> captions;
  for (const ReportColumnPtr& column : Fields()) captions.push_back(column->Caption());
  return captions;
}

bool ReportFieldChooser::UserDragFieldToHeader(const std::string& caption, std::int32_t position) {
  Touch();
  if (!grid_) return false;
  const std::vector<ReportColumnPtr> fields = Fields();
  const auto it = std::ranges::find_if(fields, [&](const ReportColumnPtr& c) { return c->Caption() == caption; });
  if (it == fields.end()) return false;
  ReportControl& grid = *grid_;
  (*it)->Visible(true);
  grid.Columns().Move(*it, position);
  grid.Redraw();
  UserScope scope(grid);
  RaiseColumnOrderChanged(grid);
  return true;
}

}  // namespace qy::codejock
