// The tab control: its items, the selected one and the pages it shows.
#include "platform/forms/TabControl.h"

#include <cctype>

#include "platform/forms/Form.h"
#include "platform/win/Windows.h"

namespace qy::forms {
namespace {

std::string Fold(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

int TabControl::InsertItem(const std::string& caption, Control* page, const std::string& toolTip) {
  Touch();
  p_.items.push_back({caption, toolTip, page, true});
  if (p_.selected < 0) p_.selected = 0;
  ShowPages();
  return static_cast<int>(p_.items.size()) - 1;
}

int TabControl::ItemCount() const {
  Touch();
  return static_cast<int>(p_.items.size());
}

void TabControl::CheckIndex(int index) const {
  if (index < 0 || index >= static_cast<int>(p_.items.size())) {
    RaiseFormError(kErrInvalidIndex, "Invalid property array index", FullName());
  }
}

const std::string& TabControl::ItemCaption(int index) const {
  Touch();
  CheckIndex(index);
  return p_.items[static_cast<std::size_t>(index)].caption;
}

const std::string& TabControl::ItemToolTip(int index) const {
  Touch();
  CheckIndex(index);
  return p_.items[static_cast<std::size_t>(index)].toolTip;
}

bool TabControl::ItemVisible(int index) const {
  Touch();
  CheckIndex(index);
  return p_.items[static_cast<std::size_t>(index)].visible;
}

void TabControl::ItemVisible(int index, bool visible) {
  Touch();
  CheckIndex(index);
  p_.items[static_cast<std::size_t>(index)].visible = visible;
  if (!visible && p_.selected == index) {
    int next = -1;
    for (std::size_t i = 0; i < p_.items.size() && next < 0; ++i) {
      if (p_.items[i].visible) next = static_cast<int>(i);
    }
    Select(next);
    return;
  }
  ShowPages();
}

int TabControl::SelectedItem() const {
  Touch();
  return p_.selected;
}

void TabControl::SelectedItem(int index) {
  Touch();
  CheckIndex(index);
  if (!p_.items[static_cast<std::size_t>(index)].visible) {
    RaiseFormError(kErrIllegalCall, "Invalid procedure call or argument", FullName());
  }
  Select(index);
}

int TabControl::ToolTipStyle() const {
  Touch();
  return p_.toolTipStyle;
}

void TabControl::ToolTipStyle(int style) {
  Touch();
  p_.toolTipStyle = style;
}

void TabControl::Select(int index) {
  const bool changed = index != p_.selected;
  p_.selected = index;
  ShowPages();
  if (changed && index >= 0 && SelectedChanged) Raise([&] { SelectedChanged(index); });
}

void TabControl::ShowPages() {
  for (std::size_t i = 0; i < p_.items.size(); ++i) {
    Control* page = p_.items[i].page;
    if (page) page->Visible(static_cast<int>(i) == p_.selected && p_.items[i].visible);
  }
}

void TabControl::UserSelect(const std::string& caption) {
  Touch();
  const std::string key = Fold(caption);
  for (std::size_t i = 0; i < p_.items.size(); ++i) {
    if (p_.items[i].visible && Fold(p_.items[i].caption) == key) {
      UserSelectIndex(static_cast<int>(i));
      return;
    }
  }
  std::string items;
  for (const Item& it : p_.items) {
    if (it.visible) items += (items.empty() ? "\"" : ", \"") + it.caption + "\"";
  }
  throw UserActionError("The tab control \"" + FullName() + "\" shows no item \"" + caption +
                        "\" (items: " + (items.empty() ? "none" : items) + ")");
}

void TabControl::UserSelectIndex(int index) {
  Touch();
  CheckUserCanReach();
  if (index < 0 || index >= static_cast<int>(p_.items.size()) || !p_.items[static_cast<std::size_t>(index)].visible) {
    throw UserActionError("The tab control \"" + FullName() + "\" shows no item " + std::to_string(index));
  }
  platform::Windows& win = Parent().windows();
  const auto keep = Parent().weak_from_this().lock();
  if (win.GetFocus() != hwnd_) win.SetFocus(hwnd_);
  UserScope scope(*this);
  Select(index);
}

ControlInfo TabControl::Describe() const {
  ControlInfo info = Control::Describe();
  for (const Item& it : p_.items) {
    if (it.visible) info.items.push_back(it.caption);
  }
  info.value = p_.selected;
  if (p_.selected >= 0) info.caption = p_.items[static_cast<std::size_t>(p_.selected)].caption;
  return info;
}

}  // namespace qy::forms
