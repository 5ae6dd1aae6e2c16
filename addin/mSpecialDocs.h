// mSpecialDocs: the conversation memory (Conversations.xml, held in
// goConversationsDoc while the add-in is connected) and the undo document
// (goUndoDoc, memory only), with the refresh of the Undo and Redo controls.
//
// Built so far: the conversation memory, the recording of undo steps, the
// search for the newest usable undo or redo step and the refresh of the
// controls. The undo and redo commands join this unit with the categorize
// engine.
#pragma once
#include <cstdint>
#include <pugixml.hpp>
#include <string>

#include "platform/outlook/OutlookTypes.h"

namespace qy::mSpecialDocs {

// The literal that makes SaveConversation read topic and categories from the
// item.
inline constexpr const char* kMissing = "Missing";

// Stores, replaces or (empty categories) deletes the entry of the item's
// topic; a meeting item may pass its categories to its appointment
// (lItemType 8, or 0 with a meeting item).
void SaveConversation(const outlook::ItemPtr& oItem, const std::string& sConversation, const std::string& sCategories,
                      std::int32_t lItemType);
// The remembered categories of a cleaned topic, or "".
std::string GetCategoriesBySubject(const std::string& sConversation);
// The start-up ageing: entries older than "Options"/"AutoCatFrequency"
// months of 30 days (0: keep all) or without a day go.
void CleanConversationDoc();
// Gives a meeting item's categories to its calendar appointment (not to an
// occurrence or exception of a series). Records its own failures.
void DerazozadeAppointmentItem(const outlook::ItemPtr& oMeetingItem);
// The cleaned form of a conversation topic: no double quotes, trimmed, "\"
// turned into "|".
std::string CleanTopic(const std::string& sTopic);

// Opens a new undo step (the current one) and discards every redo step.
void CreateExplorerUndoElement();
// Records one item's previous categories in the current undo step: from the
// given ids, or (oItem given and an id empty) from the item; the literal
// kNoCategoriesPassed reads the item's categories.
void SaveExplorerUndo(const outlook::ItemPtr& oItem, const std::string& sCategories, const std::string& sEntryID,
                      const std::string& sStoreID);
inline constexpr const char* kNoCategoriesPassed = "#No Categories were Passed#";

// The newest undo (bUndo) or redo step that still holds an item Outlook can
// open; prunes dead items and empty steps on the way. An empty node when
// there is none.
pugi::xml_node GetUndoElement(bool bUndo);
// Refreshes the Undo and Redo controls of the toolbars, menus and ribbon.
void EnableUndoRedoButtons();
// Releases the current undo step (moUndoElement) at shutdown.
void ReleaseUndoElement();

}  // namespace qy::mSpecialDocs
