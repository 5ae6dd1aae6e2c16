#include "categories/mFolders.h"

#include "categories/mCatActions.h"
#include "core/CallsUp.h"
#include "core/DataFiles.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/XmlBuild.h"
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
           [&] { hooks::AddIn().AddItemEvent(Item, mCatActions::kActionFolders); });
}

namespace mFolders {

void LoadFoldersDoc() {
  PassOn({"mFolders.LoadFoldersDoc", {}, "gsFoldersFileName", [&] { return Values{G().gsFoldersFileName.string()}; }},
         [&] {
           if (State().moFoldersDoc) return;
           // Kept only once it is loaded, so that a failed load is tried
           // again by the next caller.
           XmlDocPtr doc = std::make_shared<XmlDoc>();
           bool bNewFile = false;
           dataFiles::Load(dataFiles::kFolders, doc, bNewFile);
           const pugi::xml_node root = doc->document_element();
           if (!root.attribute("Version")) xml::Set(root, "Version", "1.0");
           State().moFoldersDoc = doc;
         });
}

namespace {

// The attributes of a watched folder, in the order they are written.
constexpr const char* kEntryID = "EntryID";
constexpr const char* kStoreID = "StoreID";
constexpr const char* kFolderPath = "FolderPath";

}  // namespace

void LoadFolders(WatchFolders& colFolders) {
  std::int32_t lIndex = 0;
  std::string sEntryID, sStoreID, sFolderPath;
  colFolders.clear();
  PassOn({"mFolders.LoadFolders(colFolders)", [&] { return Values{Variant::Object("Collection")}; },
          "gsFoldersFileName,lIndex,sEntryID,sStoreID,sFolderPath",
          [&] {
            return Values{G().gsFoldersFileName.string(), lIndex, sEntryID, sStoreID, sFolderPath};
          }},
         [&] {
           const outlook::NameSpacePtr olNameSpace = G().golApp->GetNamespace("MAPI");
           LoadFoldersDoc();
           for (pugi::xml_node n : State().moFoldersDoc->document_element().children()) {
             if (n.type() != pugi::node_element) continue;
             ++lIndex;
             const pugi::xml_attribute aEntryID = n.attribute(kEntryID);
             const pugi::xml_attribute aStoreID = n.attribute(kStoreID);
             const pugi::xml_attribute aFolderPath = n.attribute(kFolderPath);
             sEntryID = aEntryID.value();
             sStoreID = aStoreID.value();
             sFolderPath = aFolderPath.value();
             // An entry without one of its texts cannot stand for a folder:
             // it is left out and logged, the others are read on.
             if (!aEntryID || !aStoreID || !aFolderPath) {
               HuntERR31::CheckContinue(false, ERR_SAVE_ONLY,
                                        "The watched folder " + std::to_string(lIndex) + " of " +
                                            G().gsFoldersFileName.string() + " lacks an attribute and is skipped",
                                        "mFolders.LoadFolders", "lIndex,sEntryID,sStoreID,sFolderPath",
                                        Values{lIndex, sEntryID, sStoreID, sFolderPath});
               continue;
             }
             // A folder that cannot be opened is no failure: it keeps its
             // texts.
             outlook::FolderPtr olFolder;
             const bool bOpened = IgnoreErrors([&] {
               olFolder = olNameSpace->GetFolderFromID(sEntryID, sStoreID);
               if (olFolder) olFolder->FolderPath();
             });
             if (!bOpened) olFolder.reset();
             colFolders.push_back(olFolder ? WatchFolder{olFolder, {}, {}, {}}
                                           : WatchFolder{nullptr, sEntryID, sStoreID, sFolderPath});
           }
         });
}

void SaveFolders(const WatchFolders& colFolders) {
  std::int32_t lIndex = 0;
  std::string sEntryID, sStoreID, sFolderPath;
  std::filesystem::path sFileName = G().gsFoldersFileName;
  PassOn({"mFolders.SaveFolders(colFolders)", [&] { return Values{Variant::Object("Collection")}; },
          "gsFoldersFileName,lIndex,sEntryID,sStoreID,sFolderPath",
          [&] {
            return Values{sFileName.string(), lIndex, sEntryID, sStoreID, sFolderPath};
          }},
         [&] {
           LoadFoldersDoc();
           const XmlDocPtr& doc = State().moFoldersDoc;
           pugi::xml_node root = doc->document_element();
           while (pugi::xml_node old = root.child("Folder")) root.remove_child(old);
           for (const WatchFolder& entry : colFolders) {
             ++lIndex;
             if (entry.oFolder) {
               sEntryID = entry.oFolder->EntryID();
               sStoreID = entry.oFolder->StoreID();
               sFolderPath = entry.oFolder->FolderPath();
             } else {
               sEntryID = entry.sEntryID;
               sStoreID = entry.sStoreID;
               sFolderPath = entry.sFolderPath;
             }
             if (sEntryID.empty() || sStoreID.empty() || sFolderPath.empty()) continue;
             xml::Append(root, "Folder", {{kEntryID, sEntryID}, {kStoreID, sStoreID}, {kFolderPath, sFolderPath}});
           }
           mFiles::SaveIndentedDoc(doc, sFileName, true, false);
         });
}

void AddWatchFolders() {
  std::int32_t lIndex = 0;
  TopLevel({"mFolders.AddWatchFolders",
            {},
            "gsFoldersFileName,lIndex",
            [&] {
              return Values{G().gsFoldersFileName.string(), lIndex};
            }},
           [&] {
             ResetWatchFolders();
             WatchFolders colFolders;
             LoadFolders(colFolders);
             // Folders that cannot be opened get no sink.
             for (const WatchFolder& entry : colFolders) {
               ++lIndex;
               if (entry.oFolder) AddFolderItems(entry.oFolder);
             }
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
