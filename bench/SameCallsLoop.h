// The floor of a categorize run: the object-model calls the engine makes on
// a main window's selection, in the engine's order, with no add-in logic.
// The selection is collected first (each item's class, ids, parent folder
// and its store, categories, conversation topic and read state), then each
// item whose categories change is reopened by its ids, given its new
// categories and saved. A categorize run reads more around the collection
// (RunCalls): those reads are made too when asked for.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/outlook/OutlookTypes.h"

namespace qy::bench {

// The new categories of an item from its old ones.
using CategoryChange = std::function<std::string(const std::string&)>;

// The reads of a categorize run (mActions::TagItems) besides the
// collection's, each where the run makes it: before collecting, the
// window's selection (the run checks that it can be read), the namespace,
// the current folder's name (for the category actions) and the count (the
// selection's Count, its conversation headers and their Count); while
// collecting, the selection read again before its conversation headers.
struct RunCalls {
  bool bRun = false;
  outlook::ApplicationPtr olApp;  // the namespace is asked of it
};

// Runs the calls over the window's selection; answers the number of items
// saved. With run.bRun the namespace given is not used: the run's own is
// asked for in its place.
std::int32_t SameCallsLoop(const outlook::ExplorerPtr& olExplorer, const outlook::NameSpacePtr& olNameSpace,
                           const CategoryChange& change, const RunCalls& run = {});

}  // namespace qy::bench
