#include "platform/outlook/SearchFolders.h"

#include "platform/outlook/Folder.h"
#include "platform/outlook/Internal.h"
#include "platform/outlook/NameSpace.h"

namespace qy::outlook {

namespace {

constexpr const char* kSearchFoldersName = "Search Folders";

void Collect(const FolderPtr& folder, bool subfolders, const std::string& criteria, std::vector<ItemPtr>& out) {
  if (!folder || folder->searchDefinition) return;  // a search folder lists no other one's results
  for (const ItemPtr& item : folder->StoredItems())
    if (SearchCriteriaMatch(item, criteria)) out.push_back(item);
  if (subfolders)
    for (const FolderPtr& child : folder->Children()) Collect(child, true, criteria, out);
}

}  // namespace

FolderPtr SearchFoldersRoot(const StorePtr& store) {
  if (!store || !store->Root()) return nullptr;
  for (const FolderPtr& child : store->Root()->Children())
    if (detail::SameNoCase(child->HostName(), kSearchFoldersName)) return child;
  return nullptr;
}

FolderPtr CreateSearchFolder(const StorePtr& store, const std::string& name, SearchDefinition definition,
                             std::int32_t showItemCount) {
  FolderPtr parent = SearchFoldersRoot(store);
  if (!parent) parent = store->Root()->AddChild(kSearchFoldersName, olMailItem);
  FolderPtr folder = parent->AddChild(name, olMailItem);
  folder->searchDefinition = std::make_shared<SearchDefinition>(std::move(definition));
  folder->ShowItemCount(showItemCount);
  return folder;
}

std::vector<ItemPtr> SearchFolderItems(const Folder& folder, const SearchDefinition& definition) {
  (void)folder;
  std::vector<ItemPtr> out;
  for (const auto& weak : definition.scope)
    Collect(weak.lock(), definition.includeSubfolders, definition.criteria, out);
  return out;
}

bool SearchCriteriaMatch(const ItemPtr& item, const std::string& criteria) {
  return item != nullptr && criteria.empty();
}

std::vector<ItemPtr> Folder::ListedItems() const {
  if (searchDefinition) return SearchFolderItems(*this, *searchDefinition);
  return items_;
}

}  // namespace qy::outlook
