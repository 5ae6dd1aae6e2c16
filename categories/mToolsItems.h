// mTools, items: what every categorizing path stands on. The kind of an
// Outlook item by its class (itemkinds::Kind of core/ItemKinds.h: 1 not
// valid, 2 to 19 the valid kinds, 0 no kind yet), saving a changed item, and counting and collecting a
// main window's selection, with the conversation headers of Outlook 2010
// and later expanded into their items and Outlook 2013's inline response
// first.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "categories/ItemWrap.h"
#include "core/HashIndex.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy::mTools {

// The clean items collection: item wrappers keyed by ItemWrap::Key, in the
// order they were added, held by value (a reference to a wrapper holds
// until the next Add).
class CleanItems {
public:
  std::int32_t Count() const { return static_cast<std::int32_t>(items_.size() - (bNew_ ? 1 : 0)); }
  // 1-based; 9 "Subscript out of range" outside.
  ItemWrap& Item(std::int32_t index);
  const ItemWrap& Item(std::int32_t index) const;
  // The wrapper of the key, or nothing.
  const ItemWrap* Find(std::string_view sKey) const;
  // Adds the wrapper under its Key; 457 when the key is there already (the
  // wrapper is not added then). The key is never built: the index hashes
  // and compares EntryID and StoreID as the one text they join to.
  void Add(ItemWrap&& oItemWrap);
  // A new wrapper made in its place at the end, to be filled and then added
  // (AddNew) or dropped (DropNew) before anything else is asked of the
  // collection: it is not counted or found until it is added.
  ItemWrap& MakeNew();
  // Adds the wrapper MakeNew made, as Add does; when its key is there
  // already it is dropped and 457 raised.
  void AddNew();
  void DropNew();
  // Room for lCount wrappers, so that a large selection is collected
  // without the wrappers or the index moving on the way.
  void Reserve(std::int32_t lCount);
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

private:
  // Room for one more wrapper, so that the index never holds a position
  // that keeping the wrapper could still fail to fill.
  void MakeRoom();

  std::vector<ItemWrap> items_;
  bool bNew_ = false;  // the last of items_ is MakeNew's, not yet added
  HashIndex keys_;     // positions in items_ by the hash of their key
};

// The ItemKind of the item (1 for nothing or an unlisted class) in
// lItemType; true for the valid kinds 2 to 19. A class that cannot be read
// makes the item not valid: the failure is logged (an item deleted
// meanwhile, 0x8004010A, silently) and never reaches the caller; sSource
// names the caller in the record.
bool ValidOutlookItem(const outlook::ItemPtr& oItem, std::int32_t& lItemType, std::string_view sSource);

// Closes the item saving its changes, else saves it. When both fail, bError
// is set and the failure counts in the tally; nothing is raised or recorded.
void SaveOutlookItem(const outlook::ItemPtr& oItem, ErrorTally& tally, bool& bError);
// Saves the item of an item window: a failure is recorded only
// (ERR_SAVE_ONLY under sSource), and an item deleted or changed elsewhere
// meanwhile is let go without a record. Never fails its caller.
void SaveItemRecorded(const outlook::ItemPtr& oItem, const std::string& sSource);

// The number of items of the selection, those of its selected conversation
// headers included (Outlook 2010 and later); lSelectionCount receives the
// selection's own count. A selection that cannot be read counts 0.
std::int32_t GetItemCount(const outlook::SelectionPtr& olSelection, std::int32_t& lSelectionCount);
// As GetItemCount, but counting stops once lLimit items are counted: the
// answer is exact below lLimit and at least lLimit otherwise. Conversation
// headers (each asked for its items, a costly call) are looked at only
// while the count is below lLimit.
std::int32_t GetItemCountUpTo(const outlook::SelectionPtr& olSelection, std::int32_t& lSelectionCount,
                              std::int32_t lLimit);
// The number of items in the selection's conversation headers.
std::int32_t GetItemCountFromConversationHeaders(const outlook::SelectionPtr& olSelection);

// The plain collection: the valid selected items in selection order, then
// (Outlook 2010 and later) the valid items of the selected conversation
// headers; an item selected both ways stands twice.
std::vector<outlook::ItemPtr> GetItemsCollection(const outlook::SelectionPtr& olSelection,
                                                 std::int32_t& lSelectionCount);
void GetItemsFromConversationHeaders(const outlook::SelectionPtr& olSelection, std::vector<outlook::ItemPtr>& colItems);

// The clean collection of the main window's selection: Outlook 2013's inline
// response first, then the items of the selected conversation headers
// (Outlook 2010 and later), then the selected items; each Outlook item once,
// at its first place. While gbProgressBar is set the progress window follows
// the running number (of lItemCount; the inline response is not numbered)
// and a confirmed Cancel raises ERR_CANCEL. A selection that cannot be read
// gives an empty collection.
CleanItems GetCleanItemsCollection(const outlook::ExplorerPtr& olExplorer, const std::string& sCaption,
                                   std::int32_t lItemCount, ErrorTally& tally);
void AddCleanItemsFromConversationHeaders(CleanItems& colCleanItems, std::int32_t& lItemNumber,
                                          const outlook::ExplorerPtr& olExplorer, const std::string& sCaption,
                                          std::int32_t lItemCount, ErrorTally& tally);
// Wraps the item (lItemIndex its running number) and adds a valid wrapper
// unless its key is there already. A failure is logged and leaves the item
// out.
void AddCleanItem(const outlook::ItemPtr& oItem, std::int32_t lItemIndex, CleanItems& colCleanItems, ErrorTally& tally);
// The same for the inline response (nothing for none).
void AddCleanResponseItem(const outlook::ItemPtr& oResponseItem, CleanItems& colCleanItems);

}  // namespace qy::mTools
