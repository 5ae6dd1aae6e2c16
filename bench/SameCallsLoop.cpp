/*
 * Makes the calls in two passes over the selection. The first copies what is needed of each item
 * into plain strings, and the second reopens and saves only the items whose categories come out
 * different. Values that are read just for the cost of the call go to DoNotOptimize, so that the
 * reads stay in.
 */
#include "bench/SameCallsLoop.h"

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/Item.h"
#include "platform/outlook/NameSpace.h"

namespace qy::bench {

namespace {

// What the collection keeps of an item until it is written.
struct Collected {
  // Strings only, so no item object is held from one pass to the next.
  std::string sEntryID;
  std::string sStoreID;
  std::string sCategories;
};

}  // namespace

std::int32_t SameCallsLoop(const outlook::ExplorerPtr& olExplorer, const outlook::NameSpacePtr& olNameSpace,
                           const CategoryChange& change, const RunCalls& run) {
  // Declared outside the block because olItemsNameSpace may refer to it until the last item is
  // saved.
  outlook::NameSpacePtr olRunNameSpace;
  if (run.bRun) {
    benchmark::DoNotOptimize(olExplorer->Selection());
    olRunNameSpace = run.olApp->GetNamespace("MAPI");
    benchmark::DoNotOptimize(olExplorer->CurrentFolder()->Name());
    const outlook::SelectionPtr olCounted = olExplorer->Selection();
    benchmark::DoNotOptimize(olCounted->Count());
    if (const outlook::SelectionPtr olHeaders = olCounted->GetSelection(outlook::olConversationHeaders))
      benchmark::DoNotOptimize(olHeaders->Count());
  }
  const outlook::NameSpacePtr& olItemsNameSpace = run.bRun ? olRunNameSpace : olNameSpace;
  const outlook::SelectionPtr olSelection = olExplorer->Selection();
  const std::int32_t lCount = olSelection->Count();
  // The inline response and the conversation headers, asked once per run.
  const outlook::ItemPtr olResponse = olExplorer->ActiveInlineResponse();
  const outlook::SelectionPtr olHeaders =
      (run.bRun ? olExplorer->Selection() : olSelection)->GetSelection(outlook::olConversationHeaders);
  benchmark::DoNotOptimize(olResponse);
  if (olHeaders) benchmark::DoNotOptimize(olHeaders->Count());

  std::vector<Collected> items;
  items.reserve(static_cast<std::size_t>(lCount));
  // The object model counts from 1, so the last item is lCount itself.
  for (std::int32_t i = 1; i <= lCount; ++i) {
    const outlook::ItemPtr oItem = olSelection->Item(i);
    // Such an item gets no record, so it is neither changed nor counted.
    if (oItem->Class() == 0) continue;
    Collected& c = items.emplace_back();
    c.sEntryID = oItem->EntryID();
    const outlook::ItemParent parent = oItem->Parent();
    // A parent that is no folder leaves the store id empty.
    c.sStoreID = parent.Folder() ? parent.Folder()->StoreID() : std::string();
    c.sCategories = oItem->Categories();
    benchmark::DoNotOptimize(oItem->UnRead());
    benchmark::DoNotOptimize(oItem->ConversationTopic());
  }

  std::int32_t lSaved = 0;
  for (const Collected& c : items) {
    const std::string sNew = change(c.sCategories);
    // If change turns "A" into "A", the item is not reopened, and lSaved stays as it was.
    if (sNew == c.sCategories) continue;
    const outlook::ItemPtr oItem = olItemsNameSpace->GetItemFromID(c.sEntryID, c.sStoreID);
    oItem->Categories(sNew);
    oItem->Close(outlook::olSave);
    ++lSaved;
  }
  return lSaved;
}

}  // namespace qy::bench
