#include "addin/mFolders.h"

#include <map>

#include "addin/mEvents.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/mFiles.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/NameSpace.h"

namespace qy {
namespace {

struct FoldersState {
  XmlDocPtr moFoldersDoc;
  std::int32_t mlFolderItemsID = 0;
  // The sinks in the order they were made, with their keys.
  std::vector<std::pair<std::string, std::shared_ptr<qyFolderItems>>> colFolderItems;
};

FoldersState& State() {
  return P().State<FoldersState>();
}

}  // namespace

void qyFolderItems::Items(const outlook::ItemsPtr& olItems) {
  mItemAddSink.Disconnect();
  moItems = olItems;
  if (moItems) mItemAddSink = moItems->events.ItemAdd.Connect([this](outlook::ItemPtr Item) { moItems_ItemAdd(Item); });
}

void qyFolderItems::moItems_ItemAdd(const outlook::ItemPtr& Item) {
  TopLevel({"qyFolderItems.moItems_ItemAdd(Item)",
            [&] { return Values{Variant::Object("Object", static_cast<bool>(Item))}; }, "msKey",
            [&] { return Values{msKey}; }},
           [&] { mEvents::AddItemEvent(Item, 4096); });
}

namespace mFolders {

void LoadFoldersDoc() {
  PassOn({"mFolders.LoadFoldersDoc", {}, "gsFoldersFileName", [&] { return Values{G().gsFoldersFileName.string()}; }},
         [&] {
           XmlDocPtr& doc = State().moFoldersDoc;
           if (doc) return;
           doc = std::make_shared<XmlDoc>();
           bool bNewFile = false;
           mFiles::LoadDoc(doc, G().gsFoldersFileName, "Folders", bNewFile);
           pugi::xml_node root = doc->document_element();
           if (!root.attribute("Version")) root.append_attribute("Version").set_value("1.0");
         });
}

void AddWatchFolders() {
  std::int32_t lIndex = 0;
  std::string sEntryID, sStoreID, sFolderPath;
  TopLevel({"mFolders.AddWatchFolders",
            {},
            "lIndex,sEntryID,sStoreID,sFolderPath",
            [&] {
              return Values{lIndex, sEntryID, sStoreID, sFolderPath};
            }},
           [&] {
             ResetWatchFolders();
             LoadFoldersDoc();
             const outlook::NameSpacePtr olNameSpace = G().golApp->GetNamespace("MAPI");
             // The list in file order: a folder that cannot be opened (its
             // store is closed, it was deleted, it is no folder) gets no sink.
             std::vector<outlook::FolderPtr> colFolders;
             for (pugi::xml_node n : State().moFoldersDoc->document_element().children()) {
               if (n.type() != pugi::node_element) continue;
               ++lIndex;
               auto attribute = [&](const char* name) -> std::string {
                 const pugi::xml_attribute a = n.attribute(name);
                 if (!a) Raise(94, "Invalid use of Null");
                 return a.value();
               };
               sEntryID = attribute("EntryID");
               sStoreID = attribute("StoreID");
               sFolderPath = attribute("FolderPath");
               outlook::FolderPtr olFolder;
               const bool bOpened = IgnoreErrors([&] {
                 olFolder = olNameSpace->GetFolderFromID(sEntryID, sStoreID);
                 if (olFolder) olFolder->FolderPath();
               });
               if (!bOpened) olFolder.reset();
               if (olFolder) colFolders.push_back(olFolder);
             }
             for (const outlook::FolderPtr& olFolder : colFolders) AddFolderItems(olFolder);
           });
}

void AddFolderItems(const outlook::FolderPtr& oFolder) {
  PassOn({"mFolders.AddFolderItems(oFolder)",
          [&] { return Values{Variant::Object("MAPIFolder", static_cast<bool>(oFolder))}; }, "mlFolderItemsID",
          [&] { return Values{State().mlFolderItemsID}; }},
         [&] {
           HuntERR31::Trace("mFolders.AddFolderItems");
           FoldersState& s = State();
           ++s.mlFolderItemsID;
           auto sink = std::make_shared<qyFolderItems>();
           const std::string sKey = std::to_string(s.mlFolderItemsID);
           sink->Key(sKey);
           sink->Items(oFolder->Items());
           s.colFolderItems.emplace_back(sKey, sink);
         });
}

void ResetWatchFolders() {
  FoldersState& s = State();
  s.mlFolderItemsID = 0;
  s.colFolderItems.clear();
}

void ReleaseFoldersDoc() {
  IgnoreErrors([&] { State().moFoldersDoc.reset(); });
}

std::vector<std::string> WatchFolderKeys() {
  std::vector<std::string> keys;
  for (const auto& entry : State().colFolderItems) keys.push_back(entry.first);
  return keys;
}

}  // namespace mFolders
}  // namespace qy
