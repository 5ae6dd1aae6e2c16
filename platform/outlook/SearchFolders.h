// Search folders: a folder below a store's "Search Folders" that stores no
// items of its own but lists the items of its scope folders (and their
// subfolders, when asked) that match its DASL criteria; an empty criteria
// lists them all.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/outlook/OutlookTypes.h"

namespace qy::outlook {

struct SearchDefinition {
  std::vector<std::weak_ptr<Folder>> scope;
  bool includeSubfolders = true;
  std::string criteria;  // DASL without "@SQL="; empty: every item
};

// Creates the search folder `name` below the store's "Search Folders" (made
// when the store has none) with its definition and item-count display
// (OlShowItemCount).
FolderPtr CreateSearchFolder(const StorePtr& store, const std::string& name, SearchDefinition definition,
                             std::int32_t showItemCount);
// The store's folder "Search Folders" (Nothing when it has none).
FolderPtr SearchFoldersRoot(const StorePtr& store);
// The items a search folder lists, in the order of its scope folders.
std::vector<ItemPtr> SearchFolderItems(const Folder& folder, const SearchDefinition& definition);

}  // namespace qy::outlook
