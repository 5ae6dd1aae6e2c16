// mFolders: the watched folders of Folders.xml and one event sink
// (qyFolderItems) per watched folder that can be opened; a new item in such
// a folder is a pending new item with the trigger 4096.
//
// Only what the event hub uses is here so far; the list's editing (the
// watched-folders dialog with its load and save of the list) joins this unit
// with the categorize engine.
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

// Loads Folders.xml once (a root without Version gets "1.0" in memory).
void LoadFoldersDoc();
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
