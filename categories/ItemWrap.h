// ItemWrap: one Outlook item during a categorize run. Collecting the
// selection reads from each item what the run decides on (identifiers, kind,
// categories, read state, conversation topic) and lets the item go; the run
// reopens the item by EntryID and StoreID only when it must change it. A
// collection keyed by Key holds one wrapper per Outlook item, so the
// occurrences of one recurring series give one wrapper (the series
// master's).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/outlook/OutlookTypes.h"

namespace qy {

class PendingError;

// The error tally of a categorize run: passed from the run down to each item
// step, which counts a failure here instead of raising it; the run shows the
// count and the latest failure in one summary at its end.
struct ErrorTally {
  std::int32_t lCatErrorCount = 0;
  std::int32_t lErrNumber = 0;
  std::string sErrDescription;
  std::int32_t lErrLine = 0;
  std::string sErrMethod;  // "Object.Procedure"

  // One more failed item: the count grows, the rest take this failure.
  void Count(const PendingError& error, std::string_view method);
};

class ItemWrap {
public:
  // Fills the wrapper from the item at position lItemIndex of the selection
  // (the index is only recorded). An item that is not valid leaves the
  // wrapper as it was but for ItemType; an occurrence or exception of a
  // recurring series is replaced, in oItem too, by its series master. Never
  // raises: a failure counts in the tally and leaves the wrapper invalid.
  void AssignProperties(outlook::ItemPtr& oItem, std::int32_t lItemIndex, ErrorTally& tally);
  // Fills the wrapper from a response being written, saving it first when
  // it has no EntryID yet. Never raises: a failure is recorded (log only)
  // and leaves the wrapper invalid.
  void AssignResponseItemProperties(const outlook::ItemPtr& oResponseItem);

  bool IsValid() const { return mbIsValid; }
  // EntryID followed directly by StoreID (made when asked: a collection
  // keys its wrappers by the two texts as if joined).
  std::string Key() const { return msEntryID + msStoreID; }
  std::int32_t ItemType() const { return mlItemType; }
  // The item's categories as Outlook gave them, unless given others to
  // write (the setter, for Derazozade without categories).
  const std::string& Categories() const { return msCategories; }
  void Categories(const std::string& sCategories) { msCategories = sCategories; }
  bool UnRead() const { return mbUnRead; }
  const std::string& EntryID() const { return msEntryID; }
  const std::string& StoreID() const { return msStoreID; }
  // The cleaned conversation topic (empty for contacts).
  const std::string& Conversation() const { return msConversation; }

  // Sets the reopened item's Categories to the wrapper's; saving is the
  // caller's step. A failure sets bError and counts in the tally.
  void Derazozade(const outlook::ItemPtr& oItem, ErrorTally& tally, bool& bError);
  // The same with the given categories, which the wrapper does not keep (its
  // categories stay those Outlook gave): a run writes each item's new list
  // without a copy of it.
  void Derazozade(const outlook::ItemPtr& oItem, const std::string& sCategories, ErrorTally& tally, bool& bError);

private:
  // Categories, UnRead (not for notes), IsValid and Conversation (not for
  // contacts), the last steps of both assign operations.
  void ReadItemState(const outlook::ItemPtr& oItem);

  bool mbIsValid = false;
  std::int32_t mlItemType = 0;
  std::string msCategories;
  bool mbUnRead = false;
  std::string msEntryID;
  std::string msStoreID;
  std::string msConversation;
};

}  // namespace qy
