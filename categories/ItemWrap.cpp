#include "categories/ItemWrap.h"

#include <memory>

#include "categories/mOutlookCategories.h"
#include "categories/mSpecialDocs.h"
#include "categories/mToolsItems.h"
#include "core/HuntERR31.h"
#include "core/ItemKinds.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/Item.h"

namespace qy {

namespace {

// The StoreID of the nearest folder above the item, walking up through
// series masters; "" when the chain ends without a folder.
std::string ParentStoreID(const outlook::ItemPtr& oItem) {
  outlook::ItemParent parent = oItem->Parent();
  while (!parent.IsNothing()) {
    if (parent.Folder()) return parent.Folder()->StoreID();
    parent = parent.Item()->Parent();
  }
  return {};
}

}  // namespace

void ErrorTally::Count(const PendingError& error, std::string_view method) {
  ++lCatErrorCount;
  lErrNumber = error.number;
  sErrDescription = error.description;
  lErrLine = error.line;
  sErrMethod = std::string(method);
}

void ItemWrap::ReadItemState(const outlook::ItemPtr& oItem) {
  msCategories = oItem->Categories();
  if (mlItemType != itemkinds::kNote) mbUnRead = oItem->UnRead();
  mbIsValid = true;
  if (mlItemType != itemkinds::kContact)
    IgnoreErrors([&] { msConversation = mSpecialDocs::CleanTopic(oItem->ConversationTopic()); });
}

void ItemWrap::AssignProperties(outlook::ItemPtr& oItem, std::int32_t lItemIndex, ErrorTally& tally) {
  if (!mTools::ValidOutlookItem(oItem, mlItemType, "ItemWrap.AssignProperties")) return;
  const bool bDone = TallyErrors(
      [&] {
        // An occurrence or exception stands for its series: the master is
        // read (and changed) instead.
        if (mlItemType == itemkinds::kAppointment)
          IgnoreErrors([&] {
            auto olAppt = std::dynamic_pointer_cast<outlook::AppointmentItem>(oItem);
            if (olAppt && olAppt->IsRecurring() && olAppt->RecurrenceState() != outlook::olApptMaster)
              if (outlook::ItemPtr olMaster = olAppt->Parent().Item()) oItem = olMaster;
          });
        msEntryID = oItem->EntryID();
        msStoreID = ParentStoreID(oItem);
        if (msEntryID.empty() || msStoreID.empty()) {
          constexpr const char* sMissing = "The item is missing either an Entry ID or a Store ID.";
          HuntERR31::CheckContinue(false, ERR_SAVE_ONLY, sMissing, "ItemWrap.AssignProperties",
                                   "oItem,lItemIndex,EntryID,StoreID",
                                   Values{Variant::Object("Object"), lItemIndex, msEntryID, msStoreID});
          HuntERR31::Check(false, ERR_SAVE_ONLY, sMissing);
        }
        ReadItemState(oItem);
      },
      [&](const PendingError& error) { tally.Count(error, "ItemWrap.AssignProperties"); });
  if (!bDone) mbIsValid = false;
}

void ItemWrap::AssignResponseItemProperties(const outlook::ItemPtr& oResponseItem) {
  Handled(
      {"ItemWrap.AssignResponseItemProperties(oResponseItem)",
       [&] { return Values{Variant::Object("Object", oResponseItem != nullptr)}; },
       "EntryID,StoreID,Categories,ItemType,UnRead,Conversation",
       [&] { return Values{msEntryID, msStoreID, msCategories, mlItemType, mbUnRead, msConversation}; }, ERR_SAVE_ONLY},
      [&] {
        if (!mTools::ValidOutlookItem(oResponseItem, mlItemType, "ItemWrap.AssignResponseItemProperties")) return;
        msEntryID = oResponseItem->EntryID();
        // A response being written has no identifier until it is saved.
        if (msEntryID.empty()) {
          oResponseItem->Save();
          msEntryID = oResponseItem->EntryID();
        }
        msStoreID = ParentStoreID(oResponseItem);
        HuntERR31::Check(!msEntryID.empty() && !msStoreID.empty(), ERR_SAVE_ONLY,
                         "The response item is missing either an Entry ID or a Store ID.");
        ReadItemState(oResponseItem);
      },
      {.cleanUp = [&](Failure&) { mbIsValid = false; }});
}

void ItemWrap::Derazozade(const outlook::ItemPtr& oItem, ErrorTally& tally, bool& bError) {
  Derazozade(oItem, msCategories, tally, bError);
}

void ItemWrap::Derazozade(const outlook::ItemPtr& oItem, const std::string& sCategories, ErrorTally& tally,
                          bool& bError) {
  TallyErrors([&] { oItem->Categories(mOutlookCategories::ForOutlook(sCategories)); },
              [&](const PendingError& error) {
                bError = true;
                tally.Count(error, "ItemWrap.Derazozade");
              });
}

}  // namespace qy
