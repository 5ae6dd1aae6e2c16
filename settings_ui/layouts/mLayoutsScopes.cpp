#include "settings_ui/layouts/mLayoutsScopes.h"

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Process.h"

namespace qy::mLayouts {
namespace {

// Whether the text at p is s; a text holding a zero character is no text
// of the document.
bool SameText(const char* p, std::string_view s) {
  for (const char c : s)
    if (c == '\0' || *p++ != c) return false;
  return *p == '\0';
}

bool SameName(const char* p, const char* sName) {
  return std::strcmp(p, sName) == 0;
}

// The value of the first attribute named sKey, or null.
const char* KeyValue(const pugi::xml_node& oChild, const char* sKey) {
  for (pugi::xml_attribute a = oChild.first_attribute(); a; a = a.next_attribute())
    if (SameName(a.name(), sKey)) return a.value();
  return nullptr;
}

bool Matches(const pugi::xml_node& oChild, const char* sName, const char* sKey, std::string_view sValue,
             const char* sKey2, std::string_view sValue2) {
  if (!SameName(oChild.name(), sName)) return false;
  const char* v = KeyValue(oChild, sKey);
  if (!v || !SameText(v, sValue)) return false;
  if (!sKey2) return true;
  const char* v2 = KeyValue(oChild, sKey2);
  return v2 && SameText(v2, sValue2);
}

pugi::xml_node Scan(const pugi::xml_node& oParent, const char* sName, const char* sKey, std::string_view sValue,
                    const char* sKey2, std::string_view sValue2) {
  for (pugi::xml_node oChild = oParent.first_child(); oChild; oChild = oChild.next_sibling())
    if (Matches(oChild, sName, sKey, sValue, sKey2, sValue2)) return oChild;
  return {};
}

// The library's element object of a node, read without a call into the
// library (the node class keeps it for the classes derived from it).
struct NodeObject : pugi::xml_node {
  static pugi::xml_node_struct* Of(const pugi::xml_node& oNode) { return oNode.*(&NodeObject::_root); }
};

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// One parent's children of one name by their key values (two values joined
// by a zero character, which no value of the document holds), the first
// child of each.
struct ScopeList {
  pugi::xml_node parent;
  std::string name, key, key2;
  // Every child of the parent when indexed, in order (compared as the
  // library's element objects, one call into the library per child).
  std::vector<pugi::xml_node_struct*> children;
  std::unordered_map<std::string, pugi::xml_node, TextHash, std::equal_to<>> first;

  bool Of(const pugi::xml_node& oParent, const char* sName, const char* sKey, const char* sKey2) const {
    return parent == oParent && name == sName && key == sKey && key2 == (sKey2 ? sKey2 : "");
  }
  // Whether the parent still has exactly the children indexed.
  bool Current() const {
    auto it = children.begin();
    for (pugi::xml_node oChild = parent.first_child(); NodeObject::Of(oChild); oChild = oChild.next_sibling(), ++it)
      if (it == children.end() || *it != NodeObject::Of(oChild)) return false;
    return it == children.end();
  }
  void Make() {
    children.clear();
    first.clear();
    std::string joined;
    for (pugi::xml_node oChild = parent.first_child(); oChild; oChild = oChild.next_sibling()) {
      children.push_back(NodeObject::Of(oChild));
      if (!SameName(oChild.name(), name.c_str())) continue;
      const char* v = KeyValue(oChild, key.c_str());
      if (!v) continue;
      joined = v;
      if (!key2.empty()) {
        const char* v2 = KeyValue(oChild, key2.c_str());
        if (!v2) continue;
        joined += '\0';
        joined += v2;
      }
      first.emplace(joined, oChild);
    }
  }
};

// The indexes of the layouts document they were made for. Parents of
// scopes are few (the root and one ItemType per item type).
struct LayoutsScopes {
  std::weak_ptr<XmlDoc> doc;
  std::vector<ScopeList> lists;
};

constexpr std::size_t kMaxLists = 64;

// The index of the parent's children, current for the document's state.
ScopeList& ListOf(LayoutsScopes& scopes, const pugi::xml_node& oParent, const char* sName, const char* sKey,
                  const char* sKey2) {
  for (ScopeList& list : scopes.lists) {
    if (!list.Of(oParent, sName, sKey, sKey2)) continue;
    if (!list.Current()) list.Make();
    return list;
  }
  if (scopes.lists.size() >= kMaxLists) scopes.lists.clear();
  ScopeList& list = scopes.lists.emplace_back();
  list.parent = oParent;
  list.name = sName;
  list.key = sKey;
  list.key2 = sKey2 ? sKey2 : "";
  list.Make();
  return list;
}

}  // namespace

pugi::xml_node FindScope(const pugi::xml_node& oParent, const char* sName, const char* sKey, const std::string& sValue,
                         const char* sKey2, const std::string& sValue2) {
  if (!oParent) return {};
  const XmlDocPtr& doc = G().goLayoutsDoc;
  if (!doc || oParent.root() != *doc) return Scan(oParent, sName, sKey, sValue, sKey2, sValue2);
  LayoutsScopes& scopes = P().State<LayoutsScopes>();
  if (scopes.doc.owner_before(doc) || doc.owner_before(scopes.doc)) {
    scopes.lists.clear();
    scopes.doc = doc;
  }
  ScopeList& list = ListOf(scopes, oParent, sName, sKey, sKey2);
  std::string joined;
  std::string_view key = sValue;
  if (sKey2) {
    joined.reserve(sValue.size() + 1 + sValue2.size());
    joined.append(sValue).append(1, '\0').append(sValue2);
    key = joined;
  }
  const auto it = list.first.find(key);
  if (it != list.first.end() && Matches(it->second, sName, sKey, sValue, sKey2, sValue2)) return it->second;
  // Nothing indexed under the keys, or a child indexed has other keys now:
  // the children are looked through one by one, and a child found so
  // shows the index out of date.
  const pugi::xml_node oFound = Scan(oParent, sName, sKey, sValue, sKey2, sValue2);
  if (oFound || it != list.first.end()) list.Make();
  return oFound;
}

pugi::xml_node FindChild(const pugi::xml_node& oParent, const char* sName, const char* sKey,
                         const std::string& sValue) {
  return Scan(oParent, sName, sKey, sValue, nullptr, {});
}

}  // namespace qy::mLayouts
