#include "addin/mSinkButton.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "addin/InspButton.h"
#include "addin/WordButton.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "menus/ContextButton.h"
#include "menus/ExplButton.h"

namespace qy::mSinkButton {
namespace {

// One wrapper of a registry under its key, with the control it is bound to.
struct Entry {
  std::string key;
  std::shared_ptr<void> wrapper;
  std::weak_ptr<office::CommandBarButton> button;
};

// One registry: the wrappers in the order they were added, under their keys,
// and the family's running number.
struct Registry {
  std::vector<Entry> entries;
  // The keys held by a registry of fixed buttons, so that a menu of
  // thousands of buttons is registered in linear time. A family's keys are
  // its running numbers since its last release, each new by construction:
  // they are not kept here.
  std::unordered_set<std::string> keys;
  std::int32_t counter = 0;
  // Wrappers that left the registry while their control was still on the
  // screen: replaced by a newer window's button of their Tag, or released
  // with their family when another window built its menu. They stand by,
  // under their control, for the time that no registered wrapper serves a
  // click of their Tag any more (the window that holds the registered
  // controls has closed); a new wrapper of the same control replaces them.
  std::unordered_map<const void*, Entry> standBy;

  bool Contains(const std::string& key) const { return keys.count(key) != 0; }
  // Collection.Add: an empty key or a key that is held already fails.
  void Add(const std::string& key, std::shared_ptr<void> wrapper, const office::CommandBarButtonPtr& button) {
    if (key.empty() || Contains(key)) Raise(VBERR_INVALID_CALL, "Invalid procedure call or argument");
    entries.push_back({key, std::move(wrapper), button});
    keys.insert(key);
    standBy.erase(button.get());
  }
  // A family member under the family's next number (never held yet).
  void AddNumbered(std::shared_ptr<void> wrapper, const office::CommandBarButtonPtr& button) {
    ++counter;
    entries.push_back({std::to_string(counter), std::move(wrapper), button});
    standBy.erase(button.get());
  }
  // Collection.Remove: a key that is not held fails.
  void Remove(const std::string& key) {
    if (!Contains(key)) Raise(VBERR_INVALID_CALL, "Invalid procedure call or argument");
    auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.key == key; });
    Entry released = std::move(*it);
    entries.erase(it);
    keys.erase(key);
    DropGoneStandBys();
    StandBy(std::move(released));
  }
  // The wrapper stands by while its control is on the screen.
  void StandBy(Entry entry) {
    const office::CommandBarButtonPtr button = entry.button.lock();
    if (button && !button->Deleted()) standBy.insert_or_assign(button.get(), std::move(entry));
  }
  // Wrappers whose controls are gone are let go.
  void DropGoneStandBys() {
    std::erase_if(standBy, [](const auto& item) {
      const office::CommandBarButtonPtr button = item.second.button.lock();
      return !button || button->Deleted();
    });
  }
};

// The module-level values of mSinkButton: the fifteen registries by name.
struct mSinkButtonState {
  std::map<std::string, Registry, std::less<>> registries;
};

Registry& Reg(std::string_view name) {
  auto& registries = P().State<mSinkButtonState>().registries;
  if (const auto it = registries.find(name); it != registries.end()) return it->second;
  return registries.emplace(std::string(name), Registry{}).first->second;
}

// The control as a button; a control of another type fails.
office::CommandBarButtonPtr AsButton(const office::CommandBarControlPtr& control) {
  auto button = std::dynamic_pointer_cast<office::CommandBarButton>(control);
  if (!button) Raise(VBERR_TYPE_MISMATCH, "Type mismatch");
  return button;
}

// A new wrapper bound to the control; nothing when the control is no button.
template <class Wrapper>
std::shared_ptr<Wrapper> Bind(const office::CommandBarButtonPtr& button) {
  auto wrapper = std::make_shared<Wrapper>();
  wrapper->Button(button);
  return wrapper;
}

// A fixed-bar button: one wrapper per Tag, the newest replacing the older.
template <class Wrapper>
void SinkFixed(const char* registry, const office::CommandBarControlPtr& Button) {
  std::string sTag;
  IgnoreErrors([&] { sTag = Button->Tag(); });
  IgnoreErrors([&] { Reg(registry).Remove(sTag); });
  office::CommandBarButtonPtr button;
  std::shared_ptr<Wrapper> wrapper;
  if (!IgnoreErrors([&] { wrapper = Bind<Wrapper>(button = AsButton(Button)); })) return;
  IgnoreErrors([&] { Reg(registry).Add(sTag, wrapper, button); });
}

// A family member under the family's next number.
template <class Wrapper>
void AddMember(const char* registry, const office::CommandBarControlPtr& Button) {
  Registry& reg = Reg(registry);
  office::CommandBarButtonPtr button;
  std::shared_ptr<Wrapper> wrapper;
  if (!IgnoreErrors([&] { wrapper = Bind<Wrapper>(button = AsButton(Button)); })) {
    // The number is taken even when the control gets no wrapper.
    ++reg.counter;
    return;
  }
  IgnoreErrors([&] { reg.AddNumbered(std::move(wrapper), button); });
}

// A family released as a whole; its controls are not touched. The wrappers
// of controls still on the screen stand by (above).
void ClearFamily(const char* registry) {
  Registry& reg = Reg(registry);
  reg.counter = 0;
  auto released = std::move(reg.entries);
  reg.entries.clear();
  reg.keys.clear();
  IgnoreErrors([&] {
    reg.DropGoneStandBys();
    for (Entry& e : released) reg.StandBy(std::move(e));
    released.clear();
  });
}

}  // namespace

void SinkExplBarButton(const office::CommandBarControlPtr& Button) {
  SinkFixed<ExplButton>("ExplBar", Button);
}
void SinkInspBarButton(const office::CommandBarControlPtr& Button) {
  SinkFixed<InspButton>("InspBar", Button);
}
void SinkWordBarButton(const office::CommandBarControlPtr& Button) {
  SinkFixed<WordButton>("WordBar", Button);
}

void AddDerazozadeButton(const office::CommandBarControlPtr& Button) {
  AddMember<ExplButton>("Derazozade", Button);
}
void ClearDerazozadeButtons() {
  ClearFamily("Derazozade");
}
void AddFilterButton(const office::CommandBarControlPtr& Button) {
  AddMember<ExplButton>("Filter", Button);
}
void ClearFilterButtons() {
  ClearFamily("Filter");
}
void AddSearchButton(const office::CommandBarControlPtr& Button) {
  AddMember<ExplButton>("Search", Button);
}
void ClearSearchButtons() {
  ClearFamily("Search");
}
void AddInspectorButton(const office::CommandBarControlPtr& Button) {
  AddMember<InspButton>("Inspector", Button);
}
void ClearInspectorButtons() {
  ClearFamily("Inspector");
}
void AddWordMailButton(const office::CommandBarControlPtr& Button) {
  AddMember<WordButton>("WordMail", Button);
}
void ClearWordMailButtons() {
  ClearFamily("WordMail");
}
void AddRecentTagButton(const office::CommandBarControlPtr& Button) {
  AddMember<ExplButton>("RecentTag", Button);
}
void ClearRecentTagButtons() {
  ClearFamily("RecentTag");
}
void AddRecentFilterButton(const office::CommandBarControlPtr& Button) {
  AddMember<ExplButton>("RecentFilter", Button);
}
void ClearRecentFilterButtons() {
  ClearFamily("RecentFilter");
}
void AddRecentSearchButton(const office::CommandBarControlPtr& Button) {
  AddMember<ExplButton>("RecentSearch", Button);
}
void ClearRecentSearchButtons() {
  ClearFamily("RecentSearch");
}
void AddRecentExplCatButton(const office::CommandBarControlPtr& Button) {
  AddMember<ExplButton>("RecentExplCat", Button);
}
void ClearRecentExplCatButtons() {
  ClearFamily("RecentExplCat");
}
void AddRecentInspCatButton(const office::CommandBarControlPtr& Button) {
  AddMember<InspButton>("RecentInspCat", Button);
}
void ClearRecentInspCatButtons() {
  ClearFamily("RecentInspCat");
}
void AddRecentWordCatButton(const office::CommandBarControlPtr& Button) {
  AddMember<WordButton>("RecentWordCat", Button);
}
void ClearRecentWordCatButtons() {
  ClearFamily("RecentWordCat");
}
void AddContextButton(const office::CommandBarControlPtr& Button) {
  AddMember<ContextButton>("Context", Button);
}
void ClearContextButtons() {
  ClearFamily("Context");
}

bool ActsOnClick(const void* wrapper, const office::CommandBarButtonPtr& ownButton,
                 const office::CommandBarButtonPtr& Ctrl) {
  const auto& registries = P().State<mSinkButtonState>().registries;
  // A wrapper that stands by is no registered one.
  bool bStandingBy = false;
  if (ownButton)
    for (const auto& [name, reg] : registries)
      if (const auto it = reg.standBy.find(ownButton.get());
          it != reg.standBy.end() && it->second.wrapper.get() == wrapper)
        bStandingBy = true;
  if (!Ctrl) return !bStandingBy;
  if (!bStandingBy && Ctrl == ownButton) return true;
  // A clicked control that is gone was acted on already by a handler that
  // ran before this one in the same click.
  if (Ctrl->Deleted()) return false;
  std::string sTag;
  if (!IgnoreErrors([&] { sTag = Ctrl->Tag(); })) return false;
  const void* standIn = nullptr;
  for (const auto& [name, reg] : registries) {
    for (const Entry& e : reg.entries) {
      const office::CommandBarButtonPtr button = e.button.lock();
      if (!button || button->Deleted()) continue;
      if (button == Ctrl) return e.wrapper.get() == wrapper;
      if (!standIn)
        IgnoreErrors([&] {
          if (button->Tag() == sTag) standIn = e.wrapper.get();
        });
    }
  }
  if (standIn) return standIn == wrapper;
  // No registered wrapper serves the Tag any more: one that stands by does,
  // the clicked control's own first, unless its family was released and
  // not filled again (its menus are being built anew).
  for (const auto& [name, reg] : registries) {
    if (reg.entries.empty()) continue;
    if (const auto it = reg.standBy.find(Ctrl.get()); it != reg.standBy.end() && it->second.button.lock() == Ctrl)
      return it->second.wrapper.get() == wrapper;
  }
  for (const auto& [name, reg] : registries) {
    if (reg.entries.empty()) continue;
    for (const auto& [control, e] : reg.standBy) {
      const office::CommandBarButtonPtr button = e.button.lock();
      if (!button || button->Deleted()) continue;
      if (!standIn)
        IgnoreErrors([&] {
          if (button->Tag() == sTag) standIn = e.wrapper.get();
        });
    }
  }
  return standIn == nullptr ? !bStandingBy : standIn == wrapper;
}

std::vector<std::string> RegisteredKeys(const std::string& sRegistry) {
  std::vector<std::string> keys;
  auto& registries = P().State<mSinkButtonState>().registries;
  auto it = registries.find(sRegistry);
  if (it == registries.end()) return keys;
  for (const Entry& e : it->second.entries) keys.push_back(e.key);
  return keys;
}

namespace {

// Each family's add and clear, in ButtonFamily's order; the fixed buttons of
// the main window's toolbar are never released as a family.
const struct {
  void (*sink)(const office::CommandBarControlPtr&);
  void (*clear)();
} kFamilies[] = {
    {SinkExplBarButton, [] {}},
    {AddDerazozadeButton, ClearDerazozadeButtons},
    {AddFilterButton, ClearFilterButtons},
    {AddSearchButton, ClearSearchButtons},
    {AddContextButton, ClearContextButtons},
    {AddInspectorButton, ClearInspectorButtons},
    {AddWordMailButton, ClearWordMailButtons},
    {AddRecentTagButton, ClearRecentTagButtons},
    {AddRecentFilterButton, ClearRecentFilterButtons},
    {AddRecentSearchButton, ClearRecentSearchButtons},
    {AddRecentExplCatButton, ClearRecentExplCatButtons},
    {AddRecentInspCatButton, ClearRecentInspCatButtons},
    {AddRecentWordCatButton, ClearRecentWordCatButtons},
};
static_assert(std::size(kFamilies) == static_cast<int>(hooks::ButtonFamily::RecentWordCat) + 1);

}  // namespace

void Sink(hooks::ButtonFamily family, const office::CommandBarControlPtr& Button) {
  kFamilies[static_cast<int>(family)].sink(Button);
}

void Clear(hooks::ButtonFamily family) {
  kFamilies[static_cast<int>(family)].clear();
}

}  // namespace qy::mSinkButton
