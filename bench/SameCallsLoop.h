// The floor of a categorize run: the object-model calls the engine makes on
// a main window's selection, in the engine's order, with no add-in logic.
// The selection is collected first (each item's class, ids, parent folder
// and its store, categories, conversation topic and read state), then each
// item whose categories change is reopened by its ids, given its new
// categories and saved.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/outlook/OutlookTypes.h"

namespace qy::bench {

// The new categories of an item from its old ones.
using CategoryChange = std::function<std::string(const std::string&)>;

// Runs the calls over the window's selection; answers the number of items
// saved.
std::int32_t SameCallsLoop(const outlook::ExplorerPtr& olExplorer, const outlook::NameSpacePtr& olNameSpace,
                           const CategoryChange& change);

}  // namespace qy::bench
