// Undo and redo of categorizations: the items of the newest step (or the
// selected items, each from its own newest record) get back the categories
// recorded there, and what they had just before becomes a step of the
// other kind.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "addin/explorer/mSinkExplQueries.h"
#include "categories/ProgressRun.h"
#include "categories/mActionsDerazozade.h"
#include "categories/mOutlookCategories.h"
#include "categories/mSpecialDocs.h"
#include "categories/mToolsItems.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/Item.h"
#include "platform/outlook/NameSpace.h"

namespace qy::mSpecialDocs {
namespace {

const char* Kind(bool bUndo) {
  return bUndo ? "True" : "False";
}

// One record of a step: an item and the categories it is to get back.
struct Entry {
  std::string sEntryID;
  std::string sStoreID;
  std::string sCategories;
};

// Appends a step of the kind with the records, last in the document. The
// steps a command works on are kept here while it runs, not in the
// document: the progress window lets events run, which may prune the
// document.
void AppendStep(bool bUndoKind, const std::vector<Entry>& entries, std::size_t from = 0) {
  const XmlDocPtr doc = G().goUndoDoc;
  HuntERR31::Check(doc && doc->document_element(), ERR_GENERAL, "The undo document is not loaded.");
  pugi::xml_node step = doc->document_element().append_child("Categorization");
  step.append_attribute("Undo").set_value(Kind(bUndoKind));
  for (std::size_t i = from; i < entries.size(); ++i) {
    pugi::xml_node item = step.append_child("Item");
    item.append_attribute("EntryID").set_value(entries[i].sEntryID.c_str());
    item.append_attribute("StoreID").set_value(entries[i].sStoreID.c_str());
    item.append_attribute("Categories").set_value(entries[i].sCategories.c_str());
  }
}

// The progress window of a long undo or redo; the main window is disabled
// meanwhile and enabled again however the command ends.
struct UndoProgress {
  ProgressRun run;
  std::string sCancelMsg;
  std::int32_t lItemNumber = 0;
  std::int32_t lTotal = 0;

  void Open(const outlook::ExplorerPtr& olExplorer, bool bUndo, std::int32_t lItems, const char* sSource) {
    if (lItems <= 50) return;
    lTotal = lItems + 1;
    sCancelMsg = bUndo ? "Do you want to cancel undoing the categorization?"
                       : "Do you want to cancel re-doing the categorization?";
    run.Open(olExplorer, bUndo ? "Undoing Previous Categorization..." : "Re-doing Previous Categorization...", sSource,
             false);
  }
  void Step(const outlook::ExplorerPtr& olExplorer) {
    ++lItemNumber;
    run.Update(olExplorer, sCancelMsg, lItemNumber, lTotal);
  }
  void Release() { run.Release(); }
  void Close(const outlook::ExplorerPtr& olExplorer) {
    if (!run.Shown()) return;
    run.Release();
    ProgressRun::CloseWindow();
    olExplorer->Activate();
  }
};

// The item's categories become sCategories and it is saved. A failed save
// counts in the tally and gives false: the item kept what it had, so neither
// the conversation memory nor the step of the other kind learns of it.
bool PutBack(const outlook::ItemPtr& olItem, const std::string& sCategories, ErrorTally& tally) {
  olItem->Categories(mOutlookCategories::ForOutlook(sCategories));
  bool bError = false;
  mTools::SaveOutlookItem(olItem, tally, bError);
  if (bError) return false;
  SaveConversation(olItem, kMissing, kMissing, 0);
  return true;
}

}  // namespace

void UndoExplorer(const outlook::ExplorerPtr& olExplorer, bool bUndo) {
  UndoProgress progress;
  ErrorTally tally;
  std::vector<Entry> entries;  // the step undone (or redone)
  std::vector<Entry> done;     // the new step of the other kind
  std::size_t next = 0;
  bool bTaken = false;
  // The new step, and what is left of the old one (after a cancel).
  const auto store = [&] {
    if (!bTaken) return;
    bTaken = false;
    AppendStep(!bUndo, done);
    if (next < entries.size()) AppendStep(bUndo, entries, next);
  };
  Handled(
      {"mSpecialDocs.UndoExplorer(olExplorer,bUndo)",
       [&] {
         return Values{Variant::Object("Explorer", static_cast<bool>(olExplorer)), bUndo};
       },
       "lItemNumber,gbProgressBar",
       [&] {
         return Values{progress.lItemNumber, G().gbProgressBar};
       }},
      [&] {
        pugi::xml_node step = GetUndoElement(bUndo);
        HuntERR31::Check(static_cast<bool>(step), ERR_CANCEL, "No Categorizations to either Undo or Redo");
        for (pugi::xml_node item : step.children("Item"))
          entries.push_back({item.attribute("EntryID").value(), item.attribute("StoreID").value(),
                             item.attribute("Categories").value()});
        RemoveUndoStep(step);
        bTaken = true;
        progress.Open(olExplorer, bUndo, static_cast<std::int32_t>(entries.size()), "mSpecialDocs.UndoExplorer");
        const outlook::NameSpacePtr olNameSpace = G().golApp->GetNamespace("MAPI");
        for (; next < entries.size();) {
          progress.Step(olExplorer);
          const Entry& entry = entries[next];
          outlook::ItemPtr olItem;
          std::string sBefore;
          std::int32_t lItemType = 0;
          // An item that no longer opens is dropped.
          const bool bOpen =
              IgnoreErrors([&] { olItem = olNameSpace->GetItemFromID(entry.sEntryID, entry.sStoreID); }) && olItem &&
              mTools::ValidOutlookItem(olItem, lItemType, "mSpecialDocs.UndoExplorer") &&
              IgnoreErrors([&] { sBefore = mOutlookCategories::FromOutlook(olItem->Categories()); });
          ++next;
          if (bOpen && PutBack(olItem, entry.sCategories, tally))
            done.push_back({entry.sEntryID, entry.sStoreID, sBefore});
        }
        store();
        progress.Close(olExplorer);
        EnableUndoRedoButtons();
        mActions::ReportCatErrors(0, tally, "mSpecialDocs.UndoExplorer");
      },
      ErrSteps<void>{.cleanUp =
                         [&](Failure&) {
                           progress.Release();
                           IgnoreErrors(store);
                         },
                     .flags = EA_DEFAULT});
}

void UndoSelected(const outlook::ExplorerPtr& olExplorer, bool bUndo) {
  UndoProgress progress;
  ErrorTally tally;
  std::int32_t lSelected = 0;
  std::vector<Entry> done;  // the new step of the other kind
  bool bTaken = false;
  // The new step; made even when no selected item had a record.
  const auto store = [&] {
    if (!bTaken) return;
    bTaken = false;
    AppendStep(!bUndo, done);
  };
  Handled(
      {"mSpecialDocs.UndoSelected(olExplorer,bUndo)",
       [&] {
         return Values{Variant::Object("Explorer", static_cast<bool>(olExplorer)), bUndo};
       },
       "lSelected,lItemNumber,gbProgressBar",
       [&] {
         return Values{lSelected, progress.lItemNumber, G().gbProgressBar};
       }},
      [&] {
        mainwin::ValidateExplorerSelection(olExplorer, "");
        const outlook::SelectionPtr olSelection = olExplorer->Selection();
        lSelected = olSelection->Count();
        HuntERR31::Check(lSelected != 0, ERR_CANCEL, "Canceled due to no items in the current selection");
        bTaken = true;
        progress.Open(olExplorer, bUndo, lSelected, "mSpecialDocs.UndoSelected");
        const pugi::xml_node root = G().goUndoDoc->document_element();
        // Every record by its item's EntryID, in document order: one walk of
        // the document instead of one per selected item. Built again when
        // the records changed meanwhile (the progress window and the saves
        // let other handlers run): a change counted by the unit, or a step
        // appended.
        std::unordered_map<std::string, std::vector<pugi::xml_node>> records;
        std::optional<std::uint64_t> indexed;
        pugi::xml_node indexedLast;
        const auto recordsOf = [&](const std::string& sEntryID) -> std::vector<pugi::xml_node>& {
          if (indexed != UndoRecordChanges() || indexedLast != root.last_child()) {
            records.clear();
            for (pugi::xml_node step : root.children("Categorization"))
              for (pugi::xml_node item : step.children("Item"))
                records[item.attribute("EntryID").value()].push_back(item);
            indexed = UndoRecordChanges();
            indexedLast = root.last_child();
          }
          return records[sEntryID];
        };
        for (std::int32_t i = 1; i <= lSelected; ++i) {
          progress.Step(olExplorer);
          outlook::ItemPtr olItem;
          std::string sEntryID;
          std::string sStoreID;
          std::string sBefore;
          const bool bRead = IgnoreErrors([&] {
            olItem = olSelection->Item(i);
            sEntryID = olItem->EntryID();
            for (outlook::ItemParent parent = olItem->Parent(); parent;) {
              if (parent.Folder()) {
                sStoreID = parent.Folder()->StoreID();
                break;
              }
              parent = parent.Item()->Parent();
            }
            sBefore = mOutlookCategories::FromOutlook(olItem->Categories());
          });
          if (!bRead || sEntryID.empty() || sStoreID.empty()) continue;
          // The newest record of the item in a step of the wanted kind,
          // compared in code.
          std::vector<pugi::xml_node>& mine = recordsOf(sEntryID);
          const auto found = std::find_if(mine.rbegin(), mine.rend(), [&](const pugi::xml_node& record) {
            return std::string_view(record.parent().attribute("Undo").value()) == Kind(bUndo) &&
                   sStoreID == record.attribute("StoreID").value();
          });
          if (found == mine.rend()) continue;
          const pugi::xml_node match = *found;
          mine.erase(std::next(found).base());
          const std::string sCategories = match.attribute("Categories").value();
          pugi::xml_node step = match.parent();
          step.remove_child(match);
          if (!step.child("Item")) RemoveUndoStep(step);
          // The index already knows of this removal.
          indexed = UndoRecordChanges();
          indexedLast = root.last_child();
          if (PutBack(olItem, sCategories, tally)) done.push_back({sEntryID, sStoreID, sBefore});
        }
        store();
        progress.Close(olExplorer);
        EnableUndoRedoButtons();
        mActions::ReportCatErrors(lSelected, tally, "mSpecialDocs.UndoSelected");
      },
      ErrSteps<void>{.cleanUp =
                         [&](Failure&) {
                           progress.Release();
                           IgnoreErrors(store);
                         },
                     .flags = EA_DEFAULT});
}

}  // namespace qy::mSpecialDocs
