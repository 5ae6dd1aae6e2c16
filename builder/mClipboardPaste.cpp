// Copy, cut and paste of Menu Builder rows through the Clipboard pane.
#include <string>

#include "builder/frmClipboard.h"
#include "builder/frmEditor.h"
#include "builder/frmReport.h"
#include "builder/mClipboard.h"
#include "builder/mEditor.h"
#include "builder/mPanes.h"
#include "builder/mReport.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "editor/mEventsEdit.h"

namespace qy::mClipboard {
namespace {

using namespace mReport;

// The tree entry a selected row stands for: the row's own record in the
// tree; in the Editor the tree's focused entry for Editor record 0 and its
// child k - 1 (+ lShift) for Editor record k.
codejock::ReportRecordPtr SourceEntry(bool bTree, const codejock::ReportRowPtr& row,
                                      const codejock::ReportRecordPtr& shown, std::int32_t lShift = 0) {
  // Group rows stand for no entry, so the callers get nullptr and pass over them.
  if (!row || row->GroupRow()) return nullptr;
  if (bTree) return row->Record();
  if (!shown) return nullptr;
  // Worked example for the Editor: record 3 with lShift 0 is tree child 2. Once two records have
  // been inserted above it in the tree, lShift 2 makes it child 4, the same entry as before. The
  // Editor's own indexes stay unchanged until the next LoadEditor, which is why the shift is
  // needed.
  const std::int32_t k = row->Record()->Index();
  if (k == 0) return shown;
  const std::int32_t lChild = k - 1 + lShift;
  if (lChild < 0 || lChild >= shown->Childs().Count()) return nullptr;
  return shown->Childs().Record(lChild);
}

// Appends the values, so the target must be a record just added with no items yet. A source with
// fewer than kMenuColumnCount items is padded with empty texts, which lets the callers set Level,
// Address or Selected by index afterwards. Icons are no part of the values and are carried over
// separately for Item and Type.
void CopyValues(const codejock::ReportRecord& from, codejock::ReportRecord& to) {
  for (std::int32_t i = 0; i < from.ItemCount(); ++i) to.AddItem(from.Item(i)->Value());
  for (std::int32_t i = from.ItemCount(); i < kMenuColumnCount; ++i) to.AddItem(std::string());
  for (const std::int32_t i : {kColItem, kColType})
    if (i < from.ItemCount()) to.Item(i)->Icon(from.Item(i)->Icon());
}

// The switch as it stands at the moment of pasting. Without a form or without the action, children
// are included.
bool IncludeChildren() {
  frmReport* form = mPanes::MenuBuilder();
  const codejock::CommandBarActionPtr action = form ? form->CommandBars.Action(ID_CLIPBOARD_INCLUDE_CHILDREN) : nullptr;
  return !action || action->Checked();
}

}  // namespace

// Works in two passes over the selected entries: the first clears their Selected marks, the second
// copies them, while CopyChildrenToClipboard marks every descendant it takes along. The marks thus
// lie on the source records in the tree, also when the Editor has the focus.
void CopyToClipboard(bool bIncludeChildren) {
  PassOn({"mClipboard.CopyToClipboard(bIncludeChildren)", [&] { return Values{bIncludeChildren}; }, "glHasFocus",
          [&] { return Values{MB().glHasFocus}; }},
         [&] {
           frmReport* form = mPanes::MenuBuilder();
           if (!form || (MB().glHasFocus != 0 && MB().glHasFocus != 1)) return;
           const bool bTree = MB().glHasFocus == 0;
           if (!bTree && !frmEditor::Loaded()) return;
           codejock::ReportControl& grid = bTree ? form->Report : frmEditor::Instance().Editor;
           const std::vector<codejock::ReportRowPtr> selected = SelectedRowsInRowOrder(grid);
           if (selected.empty() || selected.front()->GroupRow()) return;
           frmClipboard& pane = frmClipboard::Instance();
           codejock::ReportControl& clipboard = pane.Clipboard;
           // Emptied only after all the checks above, so a copy without a usable selection keeps
           // the former contents.
           clipboard.Records().DeleteAll();

           const codejock::ReportRowPtr treeFocused = form->Report.FocusedRow();
           const codejock::ReportRecordPtr shown = treeFocused ? treeFocused->Record() : nullptr;
           std::vector<codejock::ReportRecordPtr> sources;
           for (const codejock::ReportRowPtr& row : selected)
             if (const codejock::ReportRecordPtr source = SourceEntry(bTree, row, shown)) sources.push_back(source);
           // All marks must be cleared before the first copy is made. Example: entry A and its
           // child A1 are both selected. Copying A with its children sets the mark of A1 to 1, and
           // the second pass then skips A1. Without children nothing gets marked, and A and A1
           // become two top-level Clipboard records.
           for (const codejock::ReportRecordPtr& source : sources) source->Item(kColSelected)->Value(0);
           for (const codejock::ReportRecordPtr& source : sources) {
             // Copied already inside an ancestor selected before it.
             if (!mPanes::HasMark(*source->Item(kColSelected), 0)) continue;
             const codejock::ReportRecordPtr copy = clipboard.Records().Add();
             CopyValues(*source, *copy);
             // The copy stands at the top of the Clipboard whatever its depth in the tree. The
             // level has to be set before the children are copied, since theirs is counted from
             // it.
             copy->Item(kColLevel)->Value(1);
             copy->Item(kColAddress)->Value(std::string());
             // A copied root becomes an ordinary entry of type 1: its text is taken from the Item
             // column into Caption, and the icons are assigned anew after the type has been
             // changed.
             if (IsRootRecord(*source)) {
               copy->Item(kColCaption)->Value(source->Item(kColItem)->Caption());
               copy->Item(kColType)->Value(1);
               copy->Item(kColSort)->Value(1);
               AssignIcons(copy, 0);
             }
             if (bIncludeChildren && source->Childs().Count() > 0) CopyChildrenToClipboard(*source, *copy);
           }
           clipboard.Populate();

           // A hidden pane is brought up only when something was copied, and the checked state of
           // its View action is set to match.
           if (clipboard.Records().Count() > 0) {
             const codejock::PanePtr clipboardPane = form->DockingPaneManager.FindPane(kClipboardPaneId);
             if (clipboardPane && clipboardPane->Hidden()) {
               form->DockingPaneManager.ShowPane(kClipboardPaneId);
               if (const codejock::CommandBarActionPtr show = form->CommandBars.Action(ID_VIEW_CLIPBOARD))
                 show->Checked(true);
             }
           }
           if (selected.size() == 1 && clipboard.RowCount() > 0) clipboard.Row(0)->Expanded(true);
           mEvents::UpdateScrollbar(clipboard, pane.ScrollBarVert);
           pane.EnableClipboardButtons();
         });
}

// Copies depth first. ClipboardRecord must already carry its final Level, as the children get that
// number plus one: below a level 1 record they get 2, and their own children 3.
void CopyChildrenToClipboard(const codejock::ReportRecord& Record, codejock::ReportRecord& ClipboardRecord) {
  PassOn({"mClipboard.CopyChildrenToClipboard(Record,ClipboardRecord)"}, [&] {
    const std::int32_t lLevel = mPanes::NumberOf(*ClipboardRecord.Item(kColLevel)) + 1;
    for (const codejock::ReportRecordPtr& child : Record.Childs().All()) {
      const codejock::ReportRecordPtr copy = ClipboardRecord.Childs().Add();
      CopyValues(*child, *copy);
      copy->Item(kColLevel)->Value(lLevel);
      copy->Item(kColAddress)->Value(std::string());
      // Set on the source, not on the copy: this tells CopyToClipboard that a child selected as
      // well is already in the Clipboard.
      child->Item(kColSelected)->Value(1);
      if (child->Childs().Count() > 0) CopyChildrenToClipboard(*child, *copy);
    }
  });
}

// Pastes into the tree records in every case, also from the Editor, which is then reloaded from
// the tree. Two marks steer the steps after the paste: Selected 1 on each pasted record, to select
// its row, and Expanded 1 on each record whose children must become visible.
void PasteFromClipboard(bool bInsert) {
  // Counts the records inserted through the Editor so far. It is kept outside the guarded body so
  // that the error values can show it.
  std::int32_t lEditorInsertRowCount = 0;
  PassOn({"mClipboard.PasteFromClipboard(bInsert)", [&] { return Values{bInsert}; }, "glHasFocus,EditorInsertRowCount",
          [&] {
            return Values{MB().glHasFocus, lEditorInsertRowCount};
          }},
         [&] {
           frmReport* form = mPanes::MenuBuilder();
           if (!form || (MB().glHasFocus != 0 && MB().glHasFocus != 1) || !frmClipboard::Exists()) return;
           const bool bTree = MB().glHasFocus == 0;
           if (!bTree && !frmEditor::Loaded()) return;
           codejock::ReportControl& tree = form->Report;
           codejock::ReportControl& grid = bTree ? tree : frmEditor::Instance().Editor;
           const std::vector<codejock::ReportRowPtr> selected = SelectedRowsInRowOrder(grid);
           if (selected.empty()) return;
           // These single selections leave nothing to do, so the call ends before the marks are
           // wiped and the change is flagged. In a larger selection such rows are skipped one by
           // one in the loop below.
           if (selected.size() == 1) {
             const codejock::ReportRowPtr& only = selected.front();
             if (bTree && only->Index() == 0 && bInsert) return;
             if (!bTree && (only->GroupRow() || (bInsert && IsRootRecord(*only->Record())))) return;
           }
           // Marks left by an earlier copy or paste would otherwise be selected or expanded along
           // with the new ones.
           CleanItems(tree.Records(), kColSelected, kColExpanded);
           mPanes::FlagChanges();

           const codejock::ReportRowPtr treeFocused = tree.FocusedRow();
           const codejock::ReportRecordPtr shown = treeFocused ? treeFocused->Record() : nullptr;
           const std::vector<codejock::ReportRecordPtr> clips = frmClipboard::Instance().Clipboard.Records().All();
           for (const codejock::ReportRowPtr& row : selected) {
             if (row->GroupRow()) continue;
             // Nothing goes before the root. Editor record 0 is skipped too: PasteRows inserts
             // among the children of the focused tree entry, while the index of that entry is its
             // place in its own parent.
             if (bInsert && (IsRootRecord(*row->Record()) || (!bTree && row->Record()->Index() == 0))) continue;
             // The shift grows with each insertion. Example: Editor records 2 and 3 are selected
             // and the Clipboard holds one record. The first target is child 1, and the insertion
             // moves the rest down by one. Record 3 is then looked up as 3 - 1 + 1 = child 3, the
             // entry it stood for at the start.
             const codejock::ReportRecordPtr target = SourceEntry(bTree, row, shown, lEditorInsertRowCount);
             if (!target) continue;
             // In the Editor SourceEntry yields a target only when shown is set, so it can be used
             // here without a further check.
             if (!bTree) shown->Item(kColExpanded)->Value(1);
             if (!bInsert) target->Item(kColExpanded)->Value(1);
             for (const codejock::ReportRecordPtr& clip : clips)
               PasteRows(*clip, target, row, lEditorInsertRowCount, bInsert);
           }
           tree.Populate();

           // The targets are expanded (records shown only now too).
           if (!(bInsert && bTree)) {
             // A record under a closed parent has no row until the parent is expanded and the grid
             // populated, hence the repeated passes. Example: the focused entry is closed and one
             // of its children is the target. The first pass opens the entry, the second the
             // child, and the third finds no mark and ends the loop. Resetting each mark to 0 is
             // what lets it end.
             for (bool bChanged = true; bChanged;) {
               bChanged = false;
               for (const codejock::ReportRowPtr& row : tree.Rows()) {
                 if (!row->Record() || !mPanes::HasMark(*row->Record()->Item(kColExpanded), 1)) continue;
                 row->Record()->Item(kColExpanded)->Value(0);
                 row->Record()->Expanded(true);
                 bChanged = true;
               }
               if (bChanged) tree.Populate();
             }
           }
           if (!bTree && !bInsert && selected.front()->Index() != 1) form->ReportHasFocus();
           // glHasFocus is read anew instead of using bTree, so that a change of focus made by
           // ReportHasFocus counts.
           if (MB().glHasFocus == 0) {
             tree.ClearSelection();
             codejock::ReportRowPtr first;
             for (const codejock::ReportRowPtr& row : tree.Rows()) {
               if (!row->Record() || !mPanes::HasMark(*row->Record()->Item(kColSelected), 1)) continue;
               row->Selected(true);
               if (!first) first = row;
             }
             // Focus goes to the topmost pasted row, and before LoadEditor, because the Editor is
             // filled from the focused row of the tree.
             if (first) tree.FocusedRow(first);
           }
           mEditor::LoadEditor();
           // The Editor rows were just rebuilt, with the Selected marks copied from the tree
           // children, so the pasted rows can be found only after the reload.
           if (MB().glHasFocus == 1) {
             codejock::ReportControl& editor = frmEditor::Instance().Editor;
             editor.ClearSelection();
             codejock::ReportRowPtr first;
             for (const codejock::ReportRowPtr& row : editor.Rows()) {
               // The root's Editor record ends at Address and has no Selected item, so it must be
               // passed over before that item is read.
               if (row->GroupRow() || IsRootRecord(*row->Record())) continue;
               if (!mPanes::HasMark(*row->Record()->Item(kColSelected), 1)) continue;
               row->Selected(true);
               if (!first) first = row;
             }
             if (first) editor.FocusedRow(first);
           }
           mPanes::ShowIdleText();
         });
}

// Adds one Clipboard record at one target. For an insertion through the Editor the parent is the
// focused tree entry and the count goes up by one per record; in the tree the parent is that of
// the target, and a target without one leads to the top-level records.
void PasteRows(const codejock::ReportRecord& ClipboardRecord, const codejock::ReportRecordPtr& xRecord,
               const codejock::ReportRowPtr& xRow, std::int32_t& lEditorInsertRowCount, bool bInsert) {
  (void)xRow;
  PassOn({"mClipboard.PasteRows(ClipboardRecord,xRecord,xRow,lEditorInsertRowCount,bInsert)",
          [&] {
            return Values{lEditorInsertRowCount, bInsert};
          }},
         [&] {
           frmReport* form = mPanes::MenuBuilder();
           if (!form) return;
           codejock::ReportControl& tree = form->Report;
           codejock::ReportRecordPtr record;
           codejock::ReportRecord* parent = nullptr;
           if (bInsert) {
             if (MB().glHasFocus == 1) {
               const codejock::ReportRowPtr focused = tree.FocusedRow();
               parent = focused ? focused->Record().get() : nullptr;
               ++lEditorInsertRowCount;
             } else {
               parent = xRecord->ParentRecord();
             }
             codejock::ReportRecords& holder = parent ? parent->Childs() : tree.Records();
             // The index is read again for each Clipboard record, which keeps their order. With
             // the target at 1, the first goes to 1 and pushes the target to 2; the second goes to
             // 2, between the first and the target.
             record = holder.Insert(xRecord->Index());
           } else {
             parent = xRecord.get();
             record = xRecord->Childs().Add();
           }
           CopyValues(ClipboardRecord, *record);
           // Replaces the level brought along from the Clipboard. It must be right before the
           // children are pasted, which count theirs from it: under a level 2 parent the record
           // gets 3 and its children 4.
           record->Item(kColLevel)->Value(parent ? mPanes::NumberOf(*parent->Item(kColLevel)) + 1 : 1);
           record->Item(kColSelected)->Value(1);
           if (ClipboardRecord.Childs().Count() > 0 && IncludeChildren())
             PastChildrenFromClipboard(ClipboardRecord, *record);
         });
}

// Mirrors CopyChildrenToClipboard in the other direction. Every descendant is marked Selected too,
// so those whose rows are visible after the paste are selected with their parents.
void PastChildrenFromClipboard(const codejock::ReportRecord& ClipboardRecord, codejock::ReportRecord& InsertRecord) {
  PassOn({"mClipboard.PastChildrenFromClipboard(ClipboardRecord,InsertRecord)"}, [&] {
    const std::int32_t lLevel = mPanes::NumberOf(*InsertRecord.Item(kColLevel)) + 1;
    for (const codejock::ReportRecordPtr& child : ClipboardRecord.Childs().All()) {
      const codejock::ReportRecordPtr copy = InsertRecord.Childs().Add();
      CopyValues(*child, *copy);
      copy->Item(kColLevel)->Value(lLevel);
      copy->Item(kColSelected)->Value(1);
      if (child->Childs().Count() > 0) PastChildrenFromClipboard(*child, *copy);
    }
  });
}

}  // namespace qy::mClipboard
