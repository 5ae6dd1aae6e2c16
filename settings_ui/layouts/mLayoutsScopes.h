// The scope elements of the layouts document found by their keys: the
// root's ItemType elements by Type, an ItemType's View elements by Name and
// its Folder elements by EntryID and StoreID.
//
// Every main window's switch asks for its scopes several times, and a
// document that keeps many views holds hundreds of View elements under one
// ItemType. FindScope answers from an index of each parent's children by
// their key values, made at the first look-up of a parent and made again
// when the parent's children are no longer the ones it was made from:
// another layouts document, a scope element added, removed or moved (seen
// by walking the parent's children and comparing them with the ones
// indexed, no text compared). An answer from the index is checked against
// its keys; keys the index does not hold are looked for one child after
// the other, as is a key whose indexed element has other keys now (a
// key rewritten in place). What the index cannot see is a key written in
// place that gives an element the keys of a later element indexed under
// them; keys are written once, when a scope element is made.
#pragma once
#include <pugixml.hpp>
#include <string>

namespace qy::mLayouts {

// The first child of oParent named sName whose first attribute sKey has the
// value sValue and, when sKey2 is given, whose first attribute sKey2 has
// the value sValue2; compared exactly as values (case counts, a value
// holding a zero character matches nothing). A null node when there is
// none or oParent is null. Children of a parent that is not in the current
// layouts document are looked for one by one.
pugi::xml_node FindScope(const pugi::xml_node& oParent, const char* sName, const char* sKey, const std::string& sValue,
                         const char* sKey2 = nullptr, const std::string& sValue2 = {});

// As FindScope, always one child after the other (for the elements inside
// a scope, which change at every save).
pugi::xml_node FindChild(const pugi::xml_node& oParent, const char* sName, const char* sKey, const std::string& sValue);

}  // namespace qy::mLayouts
