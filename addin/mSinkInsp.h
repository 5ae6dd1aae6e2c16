// mSinkInsp: the registry of item-window wrappers and the helpers that work
// on item windows from outside their wrappers.
//
// Every item window the add-in follows has one wrapper: an InspWrap on
// Outlook 2003 and for note windows, an InspWrap2007 for the other windows
// of Outlook 2007 and later. The registry holds the only lasting reference
// to each, keyed by the decimal text of one running number that both classes
// share ("1", "2", ...); the number is never reused while the add-in is
// loaded, not even after ResetInspWraps. A wrapper removes itself at the end
// of its life (KillInsp, KillInsp2007) by its key and its identity.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/office/CommandBars.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy {

class InspWrap;
class InspWrap2007;

// What both wrapper classes offer to the meeting-sent marking: the item the
// wrapper noted at opening and the two values the send hands it.
class InspWrapItem {
public:
  virtual ~InspWrapItem() = default;
  virtual outlook::ItemPtr Item() const = 0;
  virtual void Sent(bool NewSent) = 0;
  virtual void Categories(const std::string& sCategories) = 0;
};

namespace mSinkInsp {

// A wrapper for the window (InspWrap). A window whose kind the user's options
// leave out ("Options" "MailItems", "ContactItems", ...: the rows of
// itemkinds::ItemKinds) or that is never wrapped is refused with ERR_CANCEL
// and uses up no number.
void AddInsp(const outlook::InspectorPtr& Inspector);
// A wrapper for the window (InspWrap2007), without an option test.
void AddInsp2007(const outlook::InspectorPtr& Inspector);
// The wrapper's own removal: the entry under the key must be that very
// wrapper of that class, else ERR_SAVE_ONLY is recorded and passed on and
// nothing is removed.
void KillInsp(const std::string& sInspWrapKey, const std::shared_ptr<InspWrap>& objInspWrap);
void KillInsp2007(const std::string& sInspWrapKey, const std::shared_ptr<InspWrap2007>& objInspWrap);
// The InspWrap under the key; ERR_GENERAL when there is none.
std::shared_ptr<InspWrap> GetInspWrap(const std::string& sInspWrapKey);
// The add-in's toolbar among the command bars of the Word document that the
// window edits (the first bar whose name begins with gsAppTitle), or nothing.
office::CommandBarPtr GetWordComboBar(const outlook::InspectorPtr& olInspector);
// The InspWrap that owns a Word toolbar named gsAppTitle + "." + key; the
// key comes back in sInspWrapKey.
std::shared_ptr<InspWrap> GetWordInspWrap(const office::CommandBarPtr& olComboBar, std::string& sInspWrapKey);
// Releases every registered wrapper; the numbering goes on.
void ResetInspWraps();
// Outlook 2003, after the menus were reloaded: every Word e-mail window gets
// a new wrapper (the old ones leave 3 s later).
void ReloadInspectors();

// Tells the wrapper of the open meeting window that its item is being sent
// and which categories it had.
void SetMeetingItemSent(const outlook::ItemPtr& oMeetingItem);
// Writes the category string into the "Tags:" box of the Taglocity add-in in
// the active item window whose caption is sCaption.
void TagInspectorItem(const std::string& sCategories, const std::string& sCaption);
// The name of the item's folder, or the empty text.
std::string ParentName(const outlook::ItemPtr& oItem);

// Diagnostics: the keys of the registered wrappers in collection order, and
// the wrapper of either class under a key (nothing when there is none).
std::vector<std::string> InspWrapKeys();
std::shared_ptr<InspWrapItem> InspWrapEntry(const std::string& sInspWrapKey);

}  // namespace mSinkInsp
}  // namespace qy
