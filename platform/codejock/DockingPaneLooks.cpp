// Which docking-pane controls are sited on which form, so that the panes'
// looks of a window can be read from outside it.
#include <algorithm>
#include <map>
#include <vector>

#include "platform/codejock/DockingPane.h"

namespace qy::codejock {

namespace {

std::map<const forms::Form*, std::vector<DockingPane*>>& Sited() {
  static std::map<const forms::Form*, std::vector<DockingPane*>> sited;
  return sited;
}

void Unsite(const forms::Form* form, DockingPane* pane) {
  if (!form) return;
  const auto it = Sited().find(form);
  if (it == Sited().end()) return;
  std::erase(it->second, pane);
  if (it->second.empty()) Sited().erase(it);
}

}  // namespace

void DockingPane::AttachToForm(const forms::Form& form) {
  Unsite(form_, this);
  form_ = &form;
  Sited()[&form].push_back(this);
}

std::vector<DockingPane*> DockingPane::OfForm(const forms::Form& form) {
  const auto it = Sited().find(&form);
  return it == Sited().end() ? std::vector<DockingPane*>() : it->second;
}

DockingPane::~DockingPane() {
  // Whoever still holds the host's life token sees it gone.
  *alive_ = nullptr;
  Unsite(form_, this);
}

}  // namespace qy::codejock
