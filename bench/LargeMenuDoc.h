// A menu document of many user entries as the Menu Builder stores them, for
// the benchmarks of the Menu Builder's round and of the toolbar menus:
// groups of subgroups of entries, odd groups holding e-mail addresses and
// even ones categories.
#pragma once

#include <string>

#include "core/Process.h"

namespace qy::bench {

struct LargeMenuShape {
  int groups = 100;
  int subGroups = 7;
  int leaves = 6;  // 100 x (1 + 7 x (1 + 6)) = 5,000 entries
  // The Sort values mixed, so that sorting moves rows on every level (else
  // every entry's is 1).
  bool mixedSortOrder = true;
  // What a pick of an entry does (empty: no DescriptionText).
  std::string descriptionText;
};

// The document saved by the running version of the add-in (G().gsAppVersion):
// loading it is no upgrade.
XmlDocPtr LargeMenuDocument(const LargeMenuShape& shape);

// The element name of the entry `leaf` of subgroup `sub` of group `group`
// ("Node.12.3.2").
std::string LargeMenuEntryName(int group, int sub, int leaf);

}  // namespace qy::bench
