// mActions, the category copy buffer: the Copy commands that fill
// gsPasteCategories from a main window's selection, a selected conversation
// or an item window. The Paste commands of the front ends read it.
#pragma once
#include <string>

#include "platform/outlook/OutlookTypes.h"

namespace qy::mActions {

// The categories of the first selected item, every ";" made ",". With no
// item selected: nothing on Outlook 2003 and 2007; from Outlook 2010 the
// categories of the selected conversation. An unreadable selection or an
// unreadable item ends the command silently with the buffer as it was;
// other failures are logged only (the buffer's value in the record).
void CopyExplorerCategories(const outlook::ExplorerPtr& olExplorer);
// Outlook 2010 and later: the union of the categories of the items of the
// first selected conversation header, in the normal form of a category
// string, read for at most 2 seconds (what was read by then stays). Without
// a header, or when its items cannot be had, the buffer stays as it was.
// Failures pass to the caller.
void CopyConversationCategories(const outlook::ExplorerPtr& olExplorer);
// The categories of the item window's current item, every ";" made ",";
// every failure ignored (the buffer then stays as it was).
void CopyInspectorCategories(const outlook::InspectorPtr& olInspector);

// The main window's Paste: the copied categories go onto the selection with
// the trigger Paste by the keys held now (Ctrl removes them; Shift replaces
// the items' categories when ShiftReplace is on, a plain paste otherwise),
// then they become a recent categorization recorded from sSource. An empty
// buffer changes nothing. Failures pass to the caller.
void PasteExplorerCategories(const outlook::ExplorerPtr& olExplorer, const std::string& sSource);

}  // namespace qy::mActions
