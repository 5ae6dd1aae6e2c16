// Building XML in memory: appending an element with its attributes and
// setting an attribute, where a missing element fails as an object that is
// not set (error 91) instead of being passed over silently, as pugixml's
// null nodes would.
#pragma once
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "core/HuntERR31.h"

namespace qy::xml {

using Attribute = std::pair<const char*, std::string>;

// Appends a new element named sName to oParent with the attributes in the
// order given and answers it. A parent that is no node, or an append the
// document refuses, fails with error 91.
inline pugi::xml_node Append(pugi::xml_node oParent, const char* sName,
                             std::initializer_list<Attribute> attributes = {}) {
  if (!oParent) HuntERR31::RaiseObjectNotSet();
  pugi::xml_node oElement = oParent.append_child(sName);
  if (!oElement) HuntERR31::RaiseObjectNotSet();
  for (const Attribute& a : attributes) {
    if (!oElement.append_attribute(a.first).set_value(a.second.c_str())) HuntERR31::RaiseObjectNotSet();
  }
  return oElement;
}

// Sets (or adds) one attribute of an element.
inline void Set(pugi::xml_node oElement, const char* sName, const std::string& sValue) {
  if (!oElement) HuntERR31::RaiseObjectNotSet();
  pugi::xml_attribute a = oElement.attribute(sName);
  if (!a) a = oElement.append_attribute(sName);
  if (!a.set_value(sValue.c_str())) HuntERR31::RaiseObjectNotSet();
}

using AttributeView = std::pair<const char*, std::string_view>;

// As Append, with the values as views: each is set from its text as it
// stands, a zero character included.
inline pugi::xml_node AppendViews(pugi::xml_node oParent, const char* sName,
                                  std::initializer_list<AttributeView> attributes) {
  if (!oParent) HuntERR31::RaiseObjectNotSet();
  pugi::xml_node oElement = oParent.append_child(sName);
  if (!oElement) HuntERR31::RaiseObjectNotSet();
  for (const auto& [name, value] : attributes) {
    if (!oElement.append_attribute(name).set_value(value.data(), value.size())) HuntERR31::RaiseObjectNotSet();
  }
  return oElement;
}

// Appends a new element named sName to oParent with the attributes in the
// order given, parsed from text, and answers it. Its names and values then
// lie in a buffer the document keeps, and pugixml lets a copy of the
// element (append_copy) share them instead of allocating its own: a value
// set on the copy afterwards is its own and leaves the original as it was.
// A value with a zero character cannot be parsed: the element is then
// built attribute by attribute (AppendViews), and its copies hold texts of
// their own. A parent that is no node fails with error 91.
inline pugi::xml_node AppendShared(pugi::xml_node oParent, const char* sName,
                                   std::initializer_list<AttributeView> attributes) {
  if (!oParent) HuntERR31::RaiseObjectNotSet();
  const auto build = [&] { return AppendViews(oParent, sName, attributes); };
  std::string sText;
  sText.reserve(64);
  sText.append("<").append(sName);
  for (const auto& [name, value] : attributes) {
    if (value.find('\0') != std::string_view::npos) return build();
    sText.append(" ").append(name).append("=\"");
    for (const char c : value) {
      if (c == '&')
        sText.append("&amp;");
      else if (c == '"')
        sText.append("&quot;");
      else if (c == '<')
        sText.append("&lt;");
      else
        sText.push_back(c);
    }
    sText.append("\"");
  }
  sText.append("/>");
  const pugi::xml_node oLast = oParent.last_child();
  // Escapes only: tabs, line ends and other white space in the values stay
  // as they are.
  const pugi::xml_parse_result result =
      oParent.append_buffer(sText.data(), sText.size(), pugi::parse_escapes, pugi::encoding_utf8);
  const pugi::xml_node oElement = oLast ? oLast.next_sibling() : oParent.first_child();
  if (result && oElement && oElement == oParent.last_child()) return oElement;
  // Whatever a failed parse left goes again.
  while (oParent.last_child() != oLast) oParent.remove_child(oParent.last_child());
  return build();
}

// Whether two nodes are alike: the same kind, name and value, the same
// attributes in the same order and alike children in the same order, so
// that a copy of one would give the other.
inline bool SameTree(pugi::xml_node a, pugi::xml_node b) {
  if (a.type() != b.type() || std::strcmp(a.name(), b.name()) != 0 || std::strcmp(a.value(), b.value()) != 0)
    return false;
  pugi::xml_attribute x = a.first_attribute();
  pugi::xml_attribute y = b.first_attribute();
  for (; x && y; x = x.next_attribute(), y = y.next_attribute())
    if (std::strcmp(x.name(), y.name()) != 0 || std::strcmp(x.value(), y.value()) != 0) return false;
  if (x || y) return false;
  pugi::xml_node c = a.first_child();
  pugi::xml_node d = b.first_child();
  for (; c && d; c = c.next_sibling(), d = d.next_sibling())
    if (!SameTree(c, d)) return false;
  return !c && !d;
}

// The element as text, without whitespace (pugixml's raw output), written
// straight into the string.
inline std::string ElementText(pugi::xml_node node) {
  struct Writer : pugi::xml_writer {
    std::string text;
    void write(const void* data, std::size_t size) override { text.append(static_cast<const char*>(data), size); }
  } writer;
  node.print(writer, "", pugi::format_raw);
  return std::move(writer.text);
}

}  // namespace qy::xml
