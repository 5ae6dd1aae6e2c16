// Finds an entry of a loaded menu document by what it shows, so that tests
// do not depend on the node names the renumbering gives it.
#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace qy::test {

// The node name ("Node.x.y") of the first entry in document order whose
// Caption is `caption` (and whose Criteria is `criteria` when given); "" when
// the document holds none. Compared in code, never put into XPath text.
inline std::string MenuEntryName(const pugi::xml_node& root, std::string_view caption, const char* criteria = nullptr) {
  for (pugi::xml_node n = root.first_child(); n;) {
    if (n.type() == pugi::node_element && caption == n.attribute("Caption").value() &&
        (criteria == nullptr || std::string_view(criteria) == n.attribute("Criteria").value()))
      return n.name();
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && n != root && !n.next_sibling()) n = n.parent();
    if (!n || n == root) break;
    n = n.next_sibling();
  }
  return "";
}

}  // namespace qy::test
