// mFolders: the watched folders of Folders.xml and one event sink
// (qyFolderItems) per watched folder that can be opened; a new item in such
// a folder is a pending new item with the trigger 4096 (Folders).
//
// Folders.xml (gsFoldersFileName): root Folders with Version "1.0", one
// Folder element per watched folder with EntryID, StoreID and FolderPath in
// this order. It is loaded once and kept until ReleaseFoldersDoc; only the
// watched-folders dialog writes it (SaveFolders).
//
// The watched-folder list, in file order, holds for each entry either the
// folder (it can be opened) or the three texts it is stored with (its store
// is closed, it was deleted, it is no folder). An element that lacks one of
// the three attributes is left out of the list and recorded in the error log;
// the other entries are read as usual.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Events.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy {

// The sink of one watched folder's new items.
class qyFolderItems {
public:
  qyFolderItems() = default;
  qyFolderItems(const qyFolderItems&) = delete;
  qyFolderItems& operator=(const qyFolderItems&) = delete;

  const std::string& Key() const { return msKey; }
  void Key(const std::string& sKey) { msKey = sKey; }
  // The folder's items; while set, their ItemAdd reaches moItems_ItemAdd.
  void Items(const outlook::ItemsPtr& olItems);
  const outlook::ItemsPtr& Items() const { return moItems; }

private:
  void moItems_ItemAdd(const outlook::ItemPtr& Item);
  std::string msKey;
  outlook::ItemsPtr moItems;
  platform::Connection mItemAddSink;
};

namespace mFolders {

// One entry of the watched-folder list: the folder when it could be opened,
// else Nothing and the texts as stored.
struct WatchFolder {
  outlook::FolderPtr oFolder;
  std::string sEntryID;
  std::string sStoreID;
  std::string sFolderPath;
};
using WatchFolders = std::vector<WatchFolder>;

// Loads Folders.xml once (a root without Version gets "1.0" in memory).
void LoadFoldersDoc();
// The watched-folder list from the document, in file order. Failures pass
// to the caller.
void LoadFolders(WatchFolders& colFolders);
// Replaces the document's Folder elements by the list (a folder with its
// identifiers and path read now, an entry not found with its texts; an entry
// with an empty text is dropped) and saves the file. Failures pass to the
// caller.
void SaveFolders(const WatchFolders& colFolders);
// Empties the sinks and makes one for every watched folder that opens.
// Records its own failures.
void AddWatchFolders();
// Makes and registers the sink of one folder.
void AddFolderItems(const outlook::FolderPtr& oFolder);
// Ends every sink; the next keys start at "1" again.
void ResetWatchFolders();
// Lets go of the folder document; errors are ignored.
void ReleaseFoldersDoc();
// The keys of the sinks in the order they were made.
std::vector<std::string> WatchFolderKeys();

}  // namespace mFolders
}  // namespace qy
