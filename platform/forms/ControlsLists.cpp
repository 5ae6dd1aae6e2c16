// The list controls: the ListBox with its items, item data and sorting, and
// the ComboBox in its three styles with the text typed into it.
#include <algorithm>

#include "platform/Utf8.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ControlsInternal.h"
#include "platform/forms/Form.h"
#include "platform/win/Windows.h"

namespace qy::forms {
using namespace qy::platform;
using detail::InvalidProperty;

namespace {

std::string FoldAscii(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return s;
}

}  // namespace

// ---------------------------------------------------------------------------
// ListBox, ComboBox
// ---------------------------------------------------------------------------

void ListBox::CheckIndex(int index) const {
  if (index < 0 || index >= static_cast<int>(p_.items.size())) {
    RaiseFormError(kErrInvalidIndex, "Invalid property array index", FullName());
  }
}

void ListBox::AddItem(const std::string& item, int index) {
  Touch();
  const int count = static_cast<int>(p_.items.size());
  if (index < -1 || index > count) RaiseFormError(kErrIllegalCall, "Invalid procedure call or argument", FullName());
  int at = index;
  if (at == -1) {
    at = count;
    if (p_.sorted) {
      const std::string key = FoldAscii(item);
      at = 0;
      while (at < count && FoldAscii(p_.items[static_cast<std::size_t>(at)].text) <= key) ++at;
    }
  }
  p_.items.insert(p_.items.begin() + at, Item{item, 0});
  p_.newIndex = at;
  if (p_.listIndex >= at) ++p_.listIndex;
}

void ListBox::RemoveItem(int index) {
  Touch();
  if (index < 0 || index >= static_cast<int>(p_.items.size())) {
    RaiseFormError(kErrIllegalCall, "Invalid procedure call or argument", FullName());
  }
  p_.items.erase(p_.items.begin() + index);
  if (p_.listIndex == index) {
    p_.listIndex = -1;
  } else if (p_.listIndex > index) {
    --p_.listIndex;
  }
}

void ListBox::Clear() {
  Touch();
  p_.items.clear();
  p_.listIndex = -1;
  p_.newIndex = -1;
}

std::string ListBox::List(int index) const {
  Touch();
  if (index < -1) RaiseFormError(kErrInvalidIndex, "Invalid property array index", FullName());
  if (index == -1 || index >= static_cast<int>(p_.items.size())) return {};
  return p_.items[static_cast<std::size_t>(index)].text;
}
void ListBox::List(int index, const std::string& item) {
  Touch();
  CheckIndex(index);
  p_.items[static_cast<std::size_t>(index)].text = item;
}
int ListBox::ListCount() const {
  Touch();
  return static_cast<int>(p_.items.size());
}
int ListBox::ListIndex() const {
  Touch();
  return p_.listIndex;
}
void ListBox::ListIndex(int index) {
  Touch();
  if (index < -1 || index >= static_cast<int>(p_.items.size())) InvalidProperty(FullName());
  p_.listIndex = index;
  RaiseClick();
}
std::int32_t ListBox::ItemData(int index) const {
  Touch();
  CheckIndex(index);
  return p_.items[static_cast<std::size_t>(index)].data;
}
void ListBox::ItemData(int index, std::int32_t value) {
  Touch();
  CheckIndex(index);
  p_.items[static_cast<std::size_t>(index)].data = value;
}
int ListBox::NewIndex() const {
  Touch();
  return p_.newIndex;
}
bool ListBox::Sorted() const {
  Touch();
  return p_.sorted;
}
void ListBox::Sorted(bool value) {
  Touch();
  p_.sorted = value;
}
int ListBox::MultiSelect() const {
  Touch();
  return p_.multiSelect;
}
void ListBox::MultiSelect(int value) {
  Touch();
  if (value < 0 || value > 2) InvalidProperty(FullName());
  p_.multiSelect = value;
}
bool ListBox::Selected(int index) const {
  Touch();
  CheckIndex(index);
  if (p_.multiSelect == 0) return p_.listIndex == index;
  return p_.items[static_cast<std::size_t>(index)].selected;
}
void ListBox::Selected(int index, bool value) {
  Touch();
  CheckIndex(index);
  if (p_.multiSelect == 0) {
    if (value) {
      p_.listIndex = index;
    } else if (p_.listIndex == index) {
      p_.listIndex = -1;
    }
  } else {
    p_.items[static_cast<std::size_t>(index)].selected = value;
  }
  RaiseClick();
}
int ListBox::SelCount() const {
  Touch();
  if (p_.multiSelect == 0) return p_.listIndex >= 0 ? 1 : 0;
  return static_cast<int>(std::count_if(p_.items.begin(), p_.items.end(), [](const Item& it) { return it.selected; }));
}
std::string ListBox::Text() const {
  Touch();
  return p_.listIndex >= 0 ? p_.items[static_cast<std::size_t>(p_.listIndex)].text : std::string();
}
void ListBox::Text(const std::string& value) {
  Touch();
  const std::string key = FoldAscii(value);
  for (std::size_t i = 0; i < p_.items.size(); ++i) {
    if (FoldAscii(p_.items[i].text) == key) {
      ListIndex(static_cast<int>(i));
      return;
    }
  }
  ListIndex(-1);
}

void ListBox::UserChoose(const std::string& item) {
  Touch();
  int found = -1;
  for (std::size_t i = 0; i < p_.items.size() && found < 0; ++i) {
    if (p_.items[i].text == item) found = static_cast<int>(i);
  }
  const std::string key = FoldAscii(item);
  for (std::size_t i = 0; i < p_.items.size() && found < 0; ++i) {
    if (FoldAscii(p_.items[i].text) == key) found = static_cast<int>(i);
  }
  if (found < 0) {
    std::string items;
    for (const Item& it : p_.items) items += (items.empty() ? "\"" : ", \"") + it.text + "\"";
    throw UserActionError("The list \"" + FullName() + "\" has no item \"" + item +
                          "\" (items: " + (items.empty() ? "none" : items) + ")");
  }
  UserChooseIndex(found);
}

void ListBox::UserChooseIndex(int index) {
  Touch();
  CheckUserCanReach();
  if (index < 0 || index >= static_cast<int>(p_.items.size())) {
    throw UserActionError("The list \"" + FullName() + "\" has no item " + std::to_string(index));
  }
  Windows& win = Parent().windows();
  const auto keep = Parent().weak_from_this().lock();
  if (win.GetFocus() != hwnd_) win.SetFocus(hwnd_);
  UserScope scope(*this);
  SelectByUser(index);
}

void ListBox::SelectByUser(int index) {
  p_.listIndex = index;
  if (p_.multiSelect != 0) {
    Item& item = p_.items[static_cast<std::size_t>(index)];
    const bool ctrl = Parent().windows().GetKeyState(VK_CONTROL) < 0;
    if (p_.multiSelect == 1 || ctrl) {
      item.selected = !item.selected;
    } else {
      for (Item& other : p_.items) other.selected = false;
      item.selected = true;
    }
  }
  RaiseClick();
}

ControlInfo ListBox::Describe() const {
  ControlInfo info = Control::Describe();
  for (const Item& it : p_.items) info.items.push_back(it.text);
  info.value = p_.listIndex;
  if (p_.listIndex >= 0) info.caption = p_.items[static_cast<std::size_t>(p_.listIndex)].text;
  return info;
}

int ComboBox::Style() const {
  Touch();
  return p_.style;
}
void ComboBox::Style(int value) {
  Touch();
  if (value < 0 || value > 2) InvalidProperty(FullName());
  p_.style = value;
}
std::string ComboBox::Text() const {
  Touch();
  if (p_.style == 2) return ListBox::Text();
  return p_.text;
}
void ComboBox::Text(const std::string& value) {
  Touch();
  int match = -1;
  const std::string key = FoldAscii(value);
  for (std::size_t i = 0; i < p_.items.size() && match < 0; ++i) {
    if (FoldAscii(p_.items[i].text) == key) match = static_cast<int>(i);
  }
  if (p_.style == 2) {
    if (match < 0 && !value.empty()) RaiseFormError(383, "'Text' property is read-only", FullName());
    ListIndex(match);
    return;
  }
  p_.listIndex = match;
  if (value == p_.text) return;
  p_.text = value;
  SyncText();
  Raise(Change);
}
void ComboBox::ListIndex(int index) {
  Touch();
  if (index < -1 || index >= static_cast<int>(p_.items.size())) InvalidProperty(FullName());
  p_.listIndex = index;
  p_.text = index >= 0 ? p_.items[static_cast<std::size_t>(index)].text : std::string();
  SyncText();
  RaiseClick();
}
void ComboBox::SelectByUser(int index) {
  p_.listIndex = index;
  p_.text = p_.items[static_cast<std::size_t>(index)].text;
  SyncText();
  RaiseClick();
}
void ComboBox::OnChar(int keyAscii) {
  if (p_.style == 2) return;
  std::string next = replaceAll_ ? std::string() : p_.text;
  replaceAll_ = false;
  if (keyAscii == 8) {
    if (!next.empty()) {
      next.erase(utf8::StepStart(next, next.size() - 1));
    }
  } else if (keyAscii >= 32) {
    next += utf8::Encode(static_cast<char32_t>(keyAscii));
  } else {
    return;
  }
  p_.listIndex = -1;
  if (next == p_.text) return;
  p_.text = std::move(next);
  SyncText();
  Raise(Change);
}
void ComboBox::UserType(const std::string& text) {
  Touch();
  CheckUserCanReach();
  if (p_.style == 2) throw UserActionError("The drop-down list \"" + FullName() + "\" takes no typing");
  Windows& win = Parent().windows();
  const auto keep = Parent().weak_from_this().lock();
  const HWND h = hwnd_;
  if (win.GetFocus() != h) win.SetFocus(h);
  replaceAll_ = true;
  if (text.empty()) {
    if (!p_.text.empty()) {
      p_.text.clear();
      p_.listIndex = -1;
      SyncText();
      UserScope scope(*this);
      Raise(Change);
    }
    replaceAll_ = false;
    return;
  }
  for (char32_t c : utf8::CodePoints(text)) {
    if (!win.IsWindow(h)) break;
    win.SendMessage(h, WM_CHAR, static_cast<WPARAM>(c), 0);
  }
  replaceAll_ = false;
}
ControlInfo ComboBox::Describe() const {
  ControlInfo info = ListBox::Describe();
  info.caption = p_.style == 2 ? info.caption : p_.text;
  return info;
}

}  // namespace qy::forms
