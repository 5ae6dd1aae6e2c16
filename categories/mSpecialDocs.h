// mSpecialDocs: the conversation memory (Conversations.xml, held in
// goConversationsDoc while the add-in is connected) and the undo document
// (goUndoDoc, memory only), with the refresh of the Undo and Redo controls.
//
// The conversation memory keeps, per cleaned conversation topic, the
// categories an item of that conversation was last given (one Conversation
// element per topic, the newest last, with the Day it was written). The undo
// document holds the steps of categorizing runs (Categorization elements,
// Undo "True" or "False", the newest last), each with the previous
// categories of the items it changed (Item elements with EntryID, StoreID
// and Categories). Topics and ids come from other people's mail: they are
// compared in code, never put into XPath text. A topic's entries are found
// through an index by topic kept beside the memory's document, so that a
// run over many items costs one look-up per item.
#pragma once
#include <cstdint>
#include <optional>
#include <pugixml.hpp>
#include <string>

#include "platform/outlook/OutlookTypes.h"

namespace qy::mSpecialDocs {

// The literal that makes SaveConversation read topic and categories from the
// item.
inline constexpr const char* kMissing = "Missing";
// The literal that makes SaveExplorerUndo read the item's categories.
inline constexpr const char* kNoCategoriesPassed = "#No Categories were Passed#";

// --- Conversation memory ---------------------------------------------------

// Stores, replaces or (empty categories) deletes the entry of the item's
// topic; a meeting item may pass its categories to its appointment
// (lItemType 8, or 0 with a meeting item). sConversation and sCategories
// both kMissing: read from the item (a contact, or a failed read, changes
// nothing). Nothing for no item or an empty topic.
void SaveConversation(const outlook::ItemPtr& oItem, const std::string& sConversation, const std::string& sCategories,
                      std::int32_t lItemType);
// While one lives, SaveConversation dates the entries it writes with the day
// it was made on: a categorizing run works the day out once, not per item.
// Scopes nest; the outer one's day is back when the inner one ends.
class ConversationRun {
public:
  ConversationRun();
  ~ConversationRun();
  ConversationRun(const ConversationRun&) = delete;
  ConversationRun& operator=(const ConversationRun&) = delete;

private:
  std::optional<std::int64_t> previous_;
};
// The remembered categories of a cleaned topic, or "".
std::string GetCategoriesBySubject(const std::string& sConversation);
// The start-up ageing: entries older than "Options"/"AutoCatFrequency"
// months of 30 days (0: keep all) go, and so do entries without a readable
// day. A setting that is not a number fails towards the caller.
void CleanConversationDoc();
// Gives a meeting item's categories to its calendar appointment (not to an
// occurrence or exception of a series). Records its own failures (logged
// only).
void DerazozadeAppointmentItem(const outlook::ItemPtr& oMeetingItem);
// The cleaned form of a conversation topic: no double quotes, trimmed, "\"
// turned into "|".
std::string CleanTopic(std::string sTopic);

// --- Undo document -----------------------------------------------------------

// Opens a new undo step (the current one) and discards every redo step.
void CreateExplorerUndoElement();
// Records one item's previous categories in the current undo step: from the
// given ids, or (oItem given and an id empty) from the item; with
// kNoCategoriesPassed the item's categories are read (no item: no record).
// An item already recorded in the current step is not recorded again: its
// first record holds what the step puts back.
void SaveExplorerUndo(const outlook::ItemPtr& oItem, const std::string& sCategories, const std::string& sEntryID,
                      const std::string& sStoreID);
// The newest undo (bUndo) or redo step that still holds an item Outlook can
// open; prunes dead items and empty steps on the way. An empty node when
// there is none.
pugi::xml_node GetUndoElement(bool bUndo);
// Removes a step from the undo document; every removal of a step goes
// through here, so that the current step never outlives its element.
void RemoveUndoStep(pugi::xml_node step);
// Refreshes the Undo and Redo controls: the ribbon's from Outlook 2010 on,
// else the toolbar buttons and menu entries of every main window's ComboBar.
void EnableUndoRedoButtons();
// Releases the current undo step (moUndoElement) at shutdown.
void ReleaseUndoElement();
// Counts this unit's changes to the undo document's records (a step made or
// removed, records added or pruned): what a caller found in the document
// still holds while the count stays the same.
std::uint64_t UndoRecordChanges();

// Undo (bUndo) or redo of the newest step: its items get back the recorded
// categories, and what they had just before becomes a new step of the other
// kind. Items that no longer open are dropped; save failures are summed up
// once. No step: ERR_CANCEL "No Categorizations to either Undo or Redo".
void UndoExplorer(const outlook::ExplorerPtr& olExplorer, bool bUndo);
// The same for the items selected in the main window, each from its own
// newest record of the kind. No selection: ERR_CANCEL "Canceled due to no
// items in the current selection".
void UndoSelected(const outlook::ExplorerPtr& olExplorer, bool bUndo);

}  // namespace qy::mSpecialDocs
