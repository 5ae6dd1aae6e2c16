// What the customUI builders of mRibbonBar share: appending an element with
// its attributes, and the values a builder's error record shows for its
// document and element arguments.
#pragma once
#include <initializer_list>
#include <string>
#include <utility>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Variant.h"

namespace qy::mRibbonBar::xml {

using Attribute = std::pair<const char*, std::string>;

// Appends a new element named sName to oParent with the attributes in the
// order given and answers it. A parent that is no element, or an append the
// document refuses, fails as an object that is not set (error 91).
inline pugi::xml_node Append(pugi::xml_node oParent, const char* sName, std::initializer_list<Attribute> attributes = {}) {
  if (!oParent || oParent.type() == pugi::node_null) HuntERR31::RaiseObjectNotSet();
  pugi::xml_node oElement = oParent.append_child(sName);
  if (!oElement) HuntERR31::RaiseObjectNotSet();
  for (const Attribute& a : attributes) {
    if (!oElement.append_attribute(a.first).set_value(a.second.c_str())) HuntERR31::RaiseObjectNotSet();
  }
  return oElement;
}

// Sets (or adds) one attribute of an element already appended.
inline void Set(pugi::xml_node oElement, const char* sName, const std::string& sValue) {
  if (!oElement) HuntERR31::RaiseObjectNotSet();
  pugi::xml_attribute a = oElement.attribute(sName);
  if (!a) a = oElement.append_attribute(sName);
  if (!a.set_value(sValue.c_str())) HuntERR31::RaiseObjectNotSet();
}

// The argument values of an error record.
inline Variant DocArg() { return Variant::Object("DOMDocument"); }
inline Variant ElementArg(const pugi::xml_node& oElement) {
  return Variant::Object("IXMLDOMElement", static_cast<bool>(oElement));
}

}  // namespace qy::mRibbonBar::xml
