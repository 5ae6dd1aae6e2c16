#include "categories/mToolsItems.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/ItemKinds.h"
#include "core/Process.h"
#include "core/mTools.h"
#include "platform/outlook/Conversation.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Item.h"

namespace qy::mTools {

namespace {

constexpr std::int32_t VBERR_KEY_EXISTS = 457;

Variant ObjectValue(const char* sTypeName, bool bSet) {
  return Variant::Object(bSet ? sTypeName : "Nothing", bSet);
}

// The selection's conversation headers (Outlook 2010 and later), or nothing
// when they cannot be asked for or there are none.
outlook::SelectionPtr ConversationHeaders(const outlook::SelectionPtr& olSelection) {
  outlook::SelectionPtr olHeaders;
  std::int32_t lCount = 0;
  if (!IgnoreErrors([&] {
        olHeaders = olSelection->GetSelection(outlook::olConversationHeaders);
        if (olHeaders) lCount = olHeaders->Count();
      }))
    return nullptr;
  return lCount < 1 ? nullptr : olHeaders;
}

// The items of header lIndex, or nothing when they cannot be read.
outlook::SimpleItemsPtr HeaderItems(const outlook::SelectionPtr& olHeaders, std::int32_t lIndex) {
  outlook::SimpleItemsPtr olItems;
  IgnoreErrors([&] { olItems = olHeaders->Header(lIndex)->GetItems(); });
  return olItems;
}

// Walks the items of every header whose items can be read, keeping the
// caller's header and item numbers (for its record) in lHeader and lIndex;
// visit gets each header's list and the item's index.
template <class Visit>
void ForEachHeaderItem(const outlook::SelectionPtr& olHeaders, std::int32_t& lHeader, std::int32_t& lIndex,
                       Visit&& visit) {
  const std::int32_t lHeaders = olHeaders->Count();
  for (lHeader = 1; lHeader <= lHeaders; ++lHeader) {
    const outlook::SimpleItemsPtr olItems = HeaderItems(olHeaders, lHeader);
    if (!olItems) continue;
    const std::int32_t lCount = olItems->Count();
    for (lIndex = 1; lIndex <= lCount; ++lIndex) visit(*olItems, lIndex);
  }
}

// Drops the collection's new wrapper unless it was added meanwhile,
// however the step that fills it ends.
struct NewWrapper {
  CleanItems& colCleanItems;
  explicit NewWrapper(CleanItems& col) : colCleanItems(col) {}
  NewWrapper(const NewWrapper&) = delete;
  NewWrapper& operator=(const NewWrapper&) = delete;
  ~NewWrapper() { colCleanItems.DropNew(); }
};

// The error tally as the last argument values of a record.
Values WithTally(Values values, const ErrorTally& tally) {
  for (Variant v : {Variant(tally.lCatErrorCount), Variant(tally.lErrNumber), Variant(tally.sErrDescription),
                    Variant(tally.lErrLine), Variant(tally.sErrMethod)})
    values.push_back(std::move(v));
  return values;
}

}  // namespace

// --- The clean items collection ----------------------------------------------

ItemWrap& CleanItems::Item(std::int32_t index) {
  if (index < 1 || index > Count()) Raise(VBERR_SUBSCRIPT, "Subscript out of range");
  return items_[static_cast<std::size_t>(index - 1)];
}

const ItemWrap& CleanItems::Item(std::int32_t index) const {
  return const_cast<CleanItems&>(*this).Item(index);
}

namespace {

// The key of a wrapper as the parts it joins: its EntryID, then its StoreID.
struct KeyParts {
  std::string_view first;
  std::string_view second;

  explicit KeyParts(const ItemWrap& w) : first(w.EntryID()), second(w.StoreID()) {}
  explicit KeyParts(std::string_view whole) : first(whole) {}
  std::size_t size() const { return first.size() + second.size(); }
  char at(std::size_t i) const { return i < first.size() ? first[i] : second[i - first.size()]; }
};

// The hash of the joined text: equal keys hash alike however they divide
// into EntryID and StoreID.
std::size_t KeyHash(const KeyParts& key) {
  const std::hash<std::string_view> hash;
  if (key.second.empty()) return hash(key.first);
  char buffer[256];
  if (key.size() <= sizeof buffer) {
    std::memcpy(buffer, key.first.data(), key.first.size());
    std::memcpy(buffer + key.first.size(), key.second.data(), key.second.size());
    return hash(std::string_view(buffer, key.size()));
  }
  std::string joined;
  joined.reserve(key.size());
  joined.append(key.first).append(key.second);
  return hash(joined);
}

// Whether the two keys join to the same text.
bool SameKey(const KeyParts& a, const KeyParts& b) {
  if (a.size() != b.size()) return false;
  if (a.first.size() == b.first.size()) return a.first == b.first && a.second == b.second;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a.at(i) != b.at(i)) return false;
  return true;
}

}  // namespace

const ItemWrap* CleanItems::Find(std::string_view sKey) const {
  const KeyParts key(sKey);
  const std::size_t found =
      keys_.Find(KeyHash(key), [&](std::size_t position) { return SameKey(KeyParts(items_[position]), key); });
  return found == HashIndex::npos ? nullptr : &items_[found];
}

void CleanItems::MakeRoom() {
  if (items_.size() == items_.capacity()) items_.reserve(items_.empty() ? 16 : 2 * items_.size());
}

void CleanItems::Add(ItemWrap&& oItemWrap) {
  DropNew();
  // Room first: once the position is indexed, keeping the wrapper cannot
  // fail.
  MakeRoom();
  const KeyParts key(oItemWrap);
  const std::size_t found = keys_.FindOrAdd(
      KeyHash(key), items_.size(), [&](std::size_t position) { return SameKey(KeyParts(items_[position]), key); });
  if (found != HashIndex::npos)
    Raise(VBERR_KEY_EXISTS, "This key is already associated with an element of this collection");
  items_.push_back(std::move(oItemWrap));
}

ItemWrap& CleanItems::MakeNew() {
  if (bNew_) DropNew();
  MakeRoom();
  ItemWrap& oItemWrap = items_.emplace_back();
  bNew_ = true;
  return oItemWrap;
}

void CleanItems::AddNew() {
  if (!bNew_) return;
  const std::size_t position = items_.size() - 1;
  const KeyParts key(items_.back());
  const std::size_t found =
      keys_.FindOrAdd(KeyHash(key), position, [&](std::size_t p) { return SameKey(KeyParts(items_[p]), key); });
  bNew_ = false;
  if (found != HashIndex::npos) {
    items_.pop_back();
    Raise(VBERR_KEY_EXISTS, "This key is already associated with an element of this collection");
  }
}

void CleanItems::DropNew() {
  if (!bNew_) return;
  bNew_ = false;
  items_.pop_back();
}

void CleanItems::Reserve(std::int32_t lCount) {
  if (lCount <= 0) return;
  items_.reserve(static_cast<std::size_t>(lCount));
  keys_.Reserve(static_cast<std::size_t>(lCount));
}

// --- Kinds and saving ----------------------------------------------------------

bool ValidOutlookItem(const outlook::ItemPtr& oItem, std::int32_t& lItemType, std::string_view sSource) {
  std::string sErrNumber;
  lItemType = itemkinds::kInvalid;
  if (!oItem) return false;
  return Handled({"mTools.ValidOutlookItem(oItem,lItemType,sSource)",
                  [&] {
                    return Values{Variant::Object("Object"), lItemType, sSource};
                  },
                  "sErrNumber", [&] { return Values{sErrNumber}; }},
                 [&] {
                   lItemType = itemkinds::KindOfClass(oItem->Class());
                   return lItemType != itemkinds::kInvalid;
                 },
                 // An item deleted meanwhile is no failure worth a line.
                 {.cleanUp = [&](Failure& failure) {
                   char buf[16];
                   std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(failure.error.number));
                   sErrNumber = buf;
                   failure.error.number = sErrNumber == "8004010A" ? ERR_CANCEL : ERR_SAVE_ONLY;
                 }});
}

void SaveOutlookItem(const outlook::ItemPtr& oItem, ErrorTally& tally, bool& bError) {
  {
    // The window's close-time work leaves the undo step and the recent
    // categorization to the run that saves the item.
    const hooks::SaveCloseMark closing;
    if (IgnoreErrors([&] { oItem->Close(outlook::olSave); })) return;
  }
  TallyErrors([&] { oItem->Save(); },
              [&](const PendingError& error) {
                bError = true;
                tally.Count(error, "mTools.SaveOutlookItem");
              });
}

void SaveItemRecorded(const outlook::ItemPtr& oItem, const std::string& sSource) {
  constexpr std::int32_t kObjectChanged = static_cast<std::int32_t>(0x80040109u);
  constexpr std::int32_t kObjectDeleted = static_cast<std::int32_t>(0x8004010Au);
  // The failure is kept from the record: an item deleted or changed
  // elsewhere meanwhile is let go without one, any other failure is noted
  // under the caller's name and the caller goes on.
  std::optional<PendingError> failure;
  TallyErrors([&] { oItem->Save(); }, [&](const PendingError& error) { failure = error; });
  if (!failure || failure->number == kObjectChanged || failure->number == kObjectDeleted) return;
  HuntERR31::CheckContinue(false, ERR_SAVE_ONLY, failure->description, sSource, "Err.Number,Erl",
                           Values{failure->number, failure->line});
}

// --- Counting ----------------------------------------------------------------------

std::int32_t GetItemCount(const outlook::SelectionPtr& olSelection, std::int32_t& lSelectionCount) {
  lSelectionCount = 0;
  return PassOn({"mTools.GetItemCount(olSelection,lSelectionCount)",
                 [&] {
                   return Values{ObjectValue("Selection", olSelection != nullptr), lSelectionCount};
                 }},
                [&] {
                  if (!IgnoreErrors([&] { lSelectionCount = olSelection->Count(); })) return 0;
                  if (G().glOutlookVersion < 13) return lSelectionCount;
                  return lSelectionCount + GetItemCountFromConversationHeaders(olSelection);
                });
}

std::int32_t GetItemCountUpTo(const outlook::SelectionPtr& olSelection, std::int32_t& lSelectionCount,
                              std::int32_t lLimit) {
  std::int32_t lIndex = 0;
  std::int32_t lItemCount = 0;
  lSelectionCount = 0;
  return PassOn({"mTools.GetItemCountUpTo(olSelection,lSelectionCount,lLimit)",
                 [&] {
                   return Values{ObjectValue("Selection", olSelection != nullptr), lSelectionCount, lLimit};
                 },
                 "lIndex,lItemCount",
                 [&] {
                   return Values{lIndex, lItemCount};
                 }},
                [&] {
                  if (!IgnoreErrors([&] { lSelectionCount = olSelection->Count(); })) return 0;
                  lItemCount = lSelectionCount;
                  if (G().glOutlookVersion < 13 || lItemCount >= lLimit) return lItemCount;
                  const outlook::SelectionPtr olHeaders = ConversationHeaders(olSelection);
                  if (!olHeaders) return lItemCount;
                  const std::int32_t lHeaders = olHeaders->Count();
                  for (lIndex = 1; lIndex <= lHeaders && lItemCount < lLimit; ++lIndex)
                    if (const outlook::SimpleItemsPtr olItems = HeaderItems(olHeaders, lIndex))
                      lItemCount += olItems->Count();
                  return lItemCount;
                });
}

std::int32_t GetItemCountFromConversationHeaders(const outlook::SelectionPtr& olSelection) {
  std::int32_t lIndex = 0;
  std::int32_t lItemCount = 0;
  return PassOn({"mTools.GetItemCountFromConversationHeaders(olSelection)",
                 [&] { return Values{ObjectValue("Selection", olSelection != nullptr)}; }, "lIndex,lItemCount",
                 [&] {
                   return Values{lIndex, lItemCount};
                 }},
                [&] {
                  const outlook::SelectionPtr olHeaders = ConversationHeaders(olSelection);
                  if (!olHeaders) return 0;
                  const std::int32_t lHeaders = olHeaders->Count();
                  for (lIndex = 1; lIndex <= lHeaders; ++lIndex)
                    if (const outlook::SimpleItemsPtr olItems = HeaderItems(olHeaders, lIndex))
                      lItemCount += olItems->Count();
                  return lItemCount;
                });
}

// --- The plain collection ----------------------------------------------------------

std::vector<outlook::ItemPtr> GetItemsCollection(const outlook::SelectionPtr& olSelection,
                                                 std::int32_t& lSelectionCount) {
  std::int32_t lIndex = 0;
  std::vector<outlook::ItemPtr> colItems;
  lSelectionCount = 0;
  return PassOn({"mTools.GetItemsCollection(olSelection,lSelectionCount)",
                 [&] {
                   return Values{ObjectValue("Selection", olSelection != nullptr), lSelectionCount};
                 },
                 "lIndex", [&] { return Values{lIndex}; }},
                [&] {
                  if (!IgnoreErrors([&] { lSelectionCount = olSelection->Count(); })) return colItems;
                  for (lIndex = 1; lIndex <= lSelectionCount; ++lIndex) {
                    outlook::ItemPtr oItem = olSelection->Item(lIndex);
                    std::int32_t lItemType = 0;
                    if (ValidOutlookItem(oItem, lItemType, "mTools.GetItemsCollection")) colItems.push_back(oItem);
                  }
                  if (G().glOutlookVersion > 12) GetItemsFromConversationHeaders(olSelection, colItems);
                  return colItems;
                });
}

void GetItemsFromConversationHeaders(const outlook::SelectionPtr& olSelection,
                                     std::vector<outlook::ItemPtr>& colItems) {
  std::int32_t lHeader = 0;
  std::int32_t lIndex = 0;
  PassOn({"mTools.GetItemsFromConversationHeaders(olSelection,colItems)",
          [&] {
            return Values{ObjectValue("Selection", olSelection != nullptr), Variant::Object("Collection")};
          },
          "lHeader,lIndex",
          [&] {
            return Values{lHeader, lIndex};
          }},
         [&] {
           const outlook::SelectionPtr olHeaders = ConversationHeaders(olSelection);
           if (!olHeaders) return;
           ForEachHeaderItem(olHeaders, lHeader, lIndex, [&](outlook::SimpleItems& olItems, std::int32_t lItem) {
             outlook::ItemPtr oItem = olItems.Item(lItem);
             std::int32_t lItemType = 0;
             if (ValidOutlookItem(oItem, lItemType, "mTools.GetItemsFromConversationHeaders"))
               colItems.push_back(oItem);
           });
         });
}

// --- The clean collection ----------------------------------------------------------

CleanItems GetCleanItemsCollection(const outlook::ExplorerPtr& olExplorer, const std::string& sCaption,
                                   std::int32_t lItemCount, ErrorTally& tally) {
  outlook::SelectionPtr olSelection;
  CleanItems colCleanItems;
  std::int32_t lSelectionCount = 0;
  std::int32_t lIndex = 0;
  std::int32_t lItemNumber = 0;
  return Handled(
      {"mTools.GetCleanItemsCollection(olExplorer,sCaption,lItemCount,lCatErrorCount,lErrNumber,sErrDescription,"
       "lErrLine,sErrMethod)",
       [&] {
         return WithTally(Values{ObjectValue("Explorer", olExplorer != nullptr), sCaption, lItemCount}, tally);
       },
       "lSelectionCount,lIndex,lItemNumber",
       [&] {
         return Values{lSelectionCount, lIndex, lItemNumber};
       }},
      [&] {
        if (!IgnoreErrors([&] {
              olSelection = olExplorer->Selection();
              lSelectionCount = olSelection->Count();
            }))
          return CleanItems();
        colCleanItems.Reserve(lItemCount);
        const std::int32_t lVersion = G().glOutlookVersion;
        if (lVersion > 14) AddCleanResponseItem(olExplorer->ActiveInlineResponse(), colCleanItems);
        if (lVersion > 12)
          AddCleanItemsFromConversationHeaders(colCleanItems, lItemNumber, olExplorer, sCaption, lItemCount, tally);
        for (lIndex = 1; lIndex <= lSelectionCount; ++lIndex) {
          ++lItemNumber;
          if (G().gbProgressBar) UpdateProgressBar(olExplorer, sCaption, lItemNumber, lItemCount, true);
          AddCleanItem(olSelection->Item(lIndex), lItemNumber, colCleanItems, tally);
        }
        olSelection.reset();
        return std::move(colCleanItems);
      },
      // The selection and the partial collection go before the failure is
      // passed on.
      {.cleanUp =
           [&](Failure&) {
             olSelection.reset();
             colCleanItems = CleanItems();
           },
       .flags = EA_DEFAULT});
}

void AddCleanItemsFromConversationHeaders(CleanItems& colCleanItems, std::int32_t& lItemNumber,
                                          const outlook::ExplorerPtr& olExplorer, const std::string& sCaption,
                                          std::int32_t lItemCount, ErrorTally& tally) {
  std::int32_t lHeader = 0;
  std::int32_t lIndex = 0;
  PassOn({"mTools.AddCleanItemsFromConversationHeaders(colCleanItems,lItemNumber,olExplorer,sCaption,lItemCount,"
          "lCatErrorCount,lErrNumber,sErrDescription,lErrLine,sErrMethod)",
          [&] {
            return WithTally(Values{Variant::Object("Collection"), lItemNumber,
                                    ObjectValue("Explorer", olExplorer != nullptr), sCaption, lItemCount},
                             tally);
          },
          "lHeader,lIndex",
          [&] {
            return Values{lHeader, lIndex};
          }},
         [&] {
           outlook::SelectionPtr olHeaders;
           IgnoreErrors([&] { olHeaders = ConversationHeaders(olExplorer->Selection()); });
           if (!olHeaders) return;
           ForEachHeaderItem(olHeaders, lHeader, lIndex, [&](outlook::SimpleItems& olItems, std::int32_t lItem) {
             ++lItemNumber;
             if (G().gbProgressBar) UpdateProgressBar(olExplorer, sCaption, lItemNumber, lItemCount, true);
             AddCleanItem(olItems.Item(lItem), lItemNumber, colCleanItems, tally);
           });
         });
}

void AddCleanItem(const outlook::ItemPtr& oItem, std::int32_t lItemIndex, CleanItems& colCleanItems,
                  ErrorTally& tally) {
  Handled({"mTools.AddCleanItem(oItem,lItemIndex,colCleanItems,lCatErrorCount,lErrNumber,sErrDescription,lErrLine,"
           "sErrMethod)",
           [&] {
             return WithTally(
                 Values{ObjectValue("Object", oItem != nullptr), lItemIndex, Variant::Object("Collection")}, tally);
           },
           {},
           {},
           ERR_SAVE_ONLY},
          [&] {
            if (G().gbDiagnostics) HuntERR31::Trace("mTools.AddCleanItem Index:" + std::to_string(lItemIndex));
            // The wrapper may put the series master in place of an
            // occurrence; the item goes when the wrapper is filled. The
            // wrapper is filled where the collection keeps it, and taken
            // out again unless it is valid and its item new to the
            // collection.
            outlook::ItemPtr oWrapped = oItem;
            const NewWrapper added(colCleanItems);
            ItemWrap& oItemWrap = colCleanItems.MakeNew();
            oItemWrap.AssignProperties(oWrapped, lItemIndex, tally);
            oWrapped.reset();
            if (oItemWrap.IsValid()) IgnoreErrors([&] { colCleanItems.AddNew(); });
          },
          {});
}

void AddCleanResponseItem(const outlook::ItemPtr& oResponseItem, CleanItems& colCleanItems) {
  Handled({"mTools.AddCleanResponseItem(oResponseItem,colCleanItems)",
           [&] {
             return Values{ObjectValue("Object", oResponseItem != nullptr), Variant::Object("Collection")};
           },
           {},
           {},
           ERR_SAVE_ONLY},
          [&] {
            if (!oResponseItem) return;
            HuntERR31::Trace("mTools.AddCleanResponseItem");
            ItemWrap oItemWrap;
            oItemWrap.AssignResponseItemProperties(oResponseItem);
            if (oItemWrap.IsValid()) IgnoreErrors([&] { colCleanItems.Add(std::move(oItemWrap)); });
          },
          {});
}

}  // namespace qy::mTools
