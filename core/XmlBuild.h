// Building XML in memory: appending an element with its attributes and
// setting an attribute, where a missing element fails as an object that is
// not set (error 91) instead of being passed over silently, as pugixml's
// null nodes would.
#pragma once
#include <initializer_list>
#include <pugixml.hpp>
#include <string>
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

}  // namespace qy::xml
