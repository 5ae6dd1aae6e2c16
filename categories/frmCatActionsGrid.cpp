// The Category Actions window's rule grid: its five columns with their
// in-place buttons and choice lists, the category choice list drawn from the
// menu document, the insertion and the moves of rules, the folder picker of
// a Move to Folder rule and the status text that counts the rules.
#include <algorithm>
#include <string>
#include <vector>

#include "categories/frmCatActions.h"
#include "categories/mActionsPickers.h"
#include "categories/mCatActions.h"
#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "platform/outlook/Folder.h"
#include "settings_ui/layouts/mSettingsLayouts.h"

namespace qy::frmCatActions {
namespace {

constexpr const char* kSection = "Category Actions";
constexpr std::int32_t kIdlePane = 0;

// The item index serves two purposes: it finds the column and it is the position of the column's
// cell in each record.
struct ColumnDesign {
  std::int32_t itemIndex;
  const char* caption;
};
// The captions also become the columns' internal names. The last column holds no part of a rule:
// it stays hidden, and its choice list stores the category names. A new record gets five cells to
// match this table, so the two must change together.
constexpr ColumnDesign kColumns[] = {{kColCategories, "Categories"},
                                     {kColAction, "Action"},
                                     {kColValue, "Value"},
                                     {kColSetting, "Setting"},
                                     {kColConstraints, "Constraints"}};

}  // namespace

// Gives the master list of category names that RequestEdit copies into the column being edited.
// The columns must already exist, as the result of Find is used without a check.
codejock::ReportConstraints& Form::CategoryConstraints() {
  return CatActions.Columns().Find(kColConstraints)->Constraints();
}

codejock::ReportColumnPtr Form::ColumnOf(std::int32_t lItemIndex) {
  return CatActions.Columns().Find(lItemIndex);
}

// Looks only among visible columns and doesn't wrap round: after the last one, or before the
// first, the result is null. A column that isn't visible gives the first visible one, and null
// comes back when none is visible.
codejock::ReportColumnPtr Form::NeighbourColumn(const codejock::ReportColumnPtr& column, bool bNext) {
  std::vector<codejock::ReportColumnPtr> shown;
  for (const codejock::ReportColumnPtr& c : CatActions.Columns().All())
    if (c->Visible()) shown.push_back(c);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] != column) continue;
    if (bNext) return i + 1 < shown.size() ? shown[i + 1] : nullptr;
    return i > 0 ? shown[i - 1] : nullptr;
  }
  return shown.empty() ? nullptr : shown.front();
}

// A null row or column does nothing, so the result of NeighbourColumn can be passed on even at the
// end of a row. A row that is given must have a record, because its cell is read from there.
void Form::EditCell(const codejock::ReportRowPtr& row, const codejock::ReportColumnPtr& column) {
  if (!row || !column) return;
  CatActions.FocusedRow(row);
  CatActions.FocusedColumn(column);
  // An edit started by the program prepares its cell as the user's does.
  bool bCancel = false;
  CatActions_RequestEdit(row, column, row->Record()->Item(column->ItemIndex()), bCancel);
  CatActions.EditItem(row, column);
}

// Builds the grid from nothing, so any rules in it are dropped. The columns come first, then their
// saved layout, then the settings that must hold whatever the layout says, and last the choice
// lists.
void Form::InitializeCatActions() {
  PassOn({"frmCatActions.InitializeCatActions"}, [&] {
    codejock::ReportColumns& columns = CatActions.Columns();
    columns.DeleteAll();
    CatActions.Records().DeleteAll();
    for (const ColumnDesign& c : kColumns) {
      const codejock::ReportColumnPtr column = columns.Add(c.itemIndex, c.caption, 100);
      column->InternalName(c.caption);
      column->Resizable(true);
    }
    mSettings::LoadReportLayout(CatActions, kSection, -1);
    // Done after the layout is loaded, so that a saved layout can neither reveal the Constraints
    // column nor leave one of the others hidden.
    for (const codejock::ReportColumnPtr& column : columns.All())
      column->Visible(column->ItemIndex() != kColConstraints);
    // The filter selects rules by their Categories text alone, at every
    // layout of the rows (a move, a picker and a new setting lay them out
    // again too).
    for (std::int32_t lItem : {kColAction, kColValue, kColSetting, kColConstraints})
      columns.Find(lItem)->Filterable(false);
    CatActions.AllowEdit(true);
    CatActions.MultipleSelection(true);
    CatActions.FocusSubItems(true);
    CatActions.PaintManager().HorizontalGridStyle = codejock::xtpReportGridSolid;
    CatActions.PaintManager().VerticalGridStyle = codejock::xtpReportGridSolid;
    CatActions.PaintManager().NoItemsText = "Press Ctrl+N to add a new Category Action...";

    const codejock::ReportColumnPtr categories = columns.Find(kColCategories);
    // These buttons are the same for every rule and are set once. Those of the Value column depend
    // on the rule's action and are set by CatActions_RequestEdit.
    categories->AddExpandButton(true);
    categories->AddComboButton(true);

    const codejock::ReportColumnPtr action = columns.Find(kColAction);
    action->AddComboButton(true);
    action->ConstraintEdit(true);
    codejock::ReportConstraints& actions = action->Constraints();
    actions.DeleteAll();
    // The number is what the Action cell stores and what ResetValue, ValueList and the edit
    // handlers switch on. The list order is only the order of display, so entries may be moved but
    // not renumbered alone.
    actions.Add("Move to Folder", 1);
    actions.Add("Add Categories", 2);
    actions.Add("Remove Categories", 4);
    actions.Add("Read Status", 8);
    actions.Add("Importance", 64);
    actions.Add("Follow Up Flag", 128);
    // Offered only above version 11. Actions 512 and 256 have no fixed list, so their values are
    // typed.
    if (G().glOutlookVersion > 11) {
      actions.Add("Follow Up Days", 512);
      actions.Add("Follow Up Text", 256);
    }
    actions.Add("Create Task", 16);
    actions.Add("Create Appointment", 32);

    const codejock::ReportColumnPtr setting = columns.Find(kColSetting);
    setting->AddExpandButton(true);
    setting->AddComboButton(true);
    setting->ConstraintEdit(false);
    codejock::ReportConstraints& settings = setting->Constraints();
    settings.DeleteAll();
    // The entry with -1 is never stored: CatActions_ValueChanging starts the settings timer for
    // it. The others are stored as the rule's setting.
    for (std::int32_t lMask : {1, 8190, 0, -1}) settings.Add(mCatActions::ActionSettingCaption(lMask), lMask);

    // LoadCategoryConstraints returns at once while this flag is up, so it is lowered to make sure
    // the list gets filled.
    mbLoadingConstraints = false;
    LoadCategoryConstraints(CategoryConstraints());
    CatActions.SetCustomVerticalScrollBar(ScrollBarVert.hWnd());
  });
}

// Fills the list with the criteria of the menu document's entries, kept sorted by their folded
// text. Names that fold to the same text appear once, in the spelling met first.
void Form::LoadCategoryConstraints(codejock::ReportConstraints& Constraints) {
  std::string sCategory;
  Handled({"frmCatActions.LoadCategoryConstraints(Constraints)", {}, "sCategory", [&] { return Values{sCategory}; }},
          [&] {
            const Globals& g = G();
            // Leaves before the list is emptied, so the names already there survive when the
            // document is missing or still loading, or when a fill is already running.
            if (!g.goGlobalDoc || g.gbGlobalDocLoading || mbLoadingConstraints) return;
            mbLoadingConstraints = true;
            Constraints.DeleteAll();
            const pugi::xpath_node_set entries = g.goGlobalDoc->select_nodes("/Node//*[@MenuTypeIndex=1]");
            for (const pugi::xpath_node& entry : entries) {
              sCategory = entry.node().attribute("Criteria").value();
              // A comma separates names within a rule's cell, so a name that contains one could
              // not be told from two names.
              if (sCategory.empty() || sCategory == "#Group.Menu.Item#" || sCategory.find(',') != std::string::npos)
                continue;
              const std::string sFolded = text::Fold(sCategory);
              bool bPlaced = false;
              // The list is sorted at each step, so the first entry greater than the new name
              // marks its place. With "home" and "work" present, "office" passes "home", stops at
              // "work" with i = 1 and goes in at place 2, since places count from 1.
              for (std::int32_t i = 0; i < Constraints.Count(); ++i) {
                const std::string sOther = text::Fold(Constraints.Constraint(i).Caption);
                if (sOther == sFolded) {
                  bPlaced = true;
                  break;
                }
                if (sOther > sFolded) {
                  hooks::Editor().InsertConstraint(sCategory, Constraints, i + 1);
                  bPlaced = true;
                  break;
                }
              }
              // Reached when the list is empty or each entry sorts before the new name.
              if (!bPlaced) Constraints.Add(sCategory, Constraints.Count() + 1);
            }
            mbLoadingConstraints = false;
          },
          {.cleanUp = [&](Failure&) { mbLoadingConstraints = false; }, .flags = EA_DEFAULT});
}

// Adds a rule below the focused one, or at the end when there is none, with action 1 and setting
// 1, and opens its Categories cell for editing.
void Form::InsertNewCatActionRecord() {
  std::int32_t lColumnIndex = 0;
  PassOn({"frmCatActions.InsertNewCatActionRecord", {}, "lColumnIndex", [&] { return Values{lColumnIndex}; }}, [&] {
    if (CatActions.EditedItem()) CatActions.EditItem(nullptr, nullptr);
    codejock::ReportRecords& records = CatActions.Records();
    const codejock::ReportRowPtr focused = CatActions.FocusedRow();
    codejock::ReportRecordPtr record;
    // The index is only of use while the record still belongs to the grid, so a focused row whose
    // record has left the collection counts as no focus.
    if (focused && focused->Record() && focused->Record()->InCollection())
      record = records.Insert(focused->Record()->Index() + 1);
    else
      record = records.Add();
    for (lColumnIndex = 0; lColumnIndex < 5; ++lColumnIndex) record->AddItem(std::string());
    // Number and caption are both needed, as the cell stores the one and shows the other.
    record->Item(kColAction)->Value(1);
    record->Item(kColAction)->Caption(mCatActions::CatActionCaption(1));
    record->Item(kColSetting)->Value(1);
    record->Item(kColSetting)->Caption(mCatActions::ActionSettingCaption(1));
    // The new rule has no row until the rows are laid out. It may have none even then, because the
    // filter goes by the Categories text and this one is still empty.
    CatActions.Populate();
    const codejock::ReportRowPtr row = CatActions.FindRow(*record);
    if (row) {
      CatActions.SelectOnly(row);
      EditCell(row, ColumnOf(kColCategories));
    }
    hooks::Editor().UpdateScrollbar(CatActions, ScrollBarVert);
    UpdateIdleText();
  });
}

// Moves the selected rules one place up or down and selects them again. Returns false, with
// nothing changed, when no row is selected or the selection already touches the edge it would move
// towards.
bool Form::MoveRecords(bool bUp) {
  std::int32_t lRowIndex = -1;
  return PassOn(
      {"frmCatActions.MoveRecords(bUp)", [&] { return Values{bUp}; }, "lRowIndex", [&] { return Values{lRowIndex}; }},
      [&] {
        const std::vector<codejock::ReportRowPtr> selected = CatActions.SelectedRows();
        if (selected.empty()) return false;
        if (bUp && selected.front()->Index() == 0) return false;
        if (!bUp && selected.back()->Index() + 1 == CatActions.RowCount()) return false;
        codejock::ReportRecords& records = CatActions.Records();
        // The tags carry the selection across Populate, after which the rows are looked up again.
        // Old tags are cleared first so that an earlier move's rules aren't selected too.
        for (const codejock::ReportRecordPtr& record : records.All()) record->Tag("");
        std::vector<codejock::ReportRecordPtr> moved;
        for (const codejock::ReportRowPtr& row : selected) {
          if (!row->Record()) continue;
          row->Record()->Tag("Selected");
          moved.push_back(row->Record());
        }
        // The rules the rows show, in their order: a rule trades places with
        // the shown rule next to it, and the rules the filter hides keep
        // theirs.
        std::vector<codejock::ReportRecordPtr> shown;
        for (const codejock::ReportRowPtr& row : CatActions.Rows())
          if (row->Record()) shown.push_back(row->Record());
        CatActions.Redraw();
        // Top to bottom going up; bottom to top going down, so that
        // neighbours move together.
        if (!bUp) std::reverse(moved.begin(), moved.end());
        // With A, B, C, D shown and B and C selected, going up swaps B with A, then C with A,
        // giving B, C, A, D. Going down takes C first, then B, and gives A, D, B, C.
        for (const codejock::ReportRecordPtr& record : moved) {
          lRowIndex = record->Index();
          const auto at = std::find(shown.begin(), shown.end(), record);
          if (at == shown.end()) continue;
          const std::ptrdiff_t lShown = at - shown.begin();
          const std::ptrdiff_t lTarget = bUp ? lShown - 1 : lShown + 1;
          if (lTarget < 0 || lTarget >= static_cast<std::ptrdiff_t>(shown.size())) continue;
          const codejock::ReportRecordPtr other = shown[static_cast<std::size_t>(lTarget)];
          // From here on the positions are those in the full collection, where hidden rules may
          // lie between the two neighbours.
          const std::int32_t lFirst = std::min(record->Index(), other->Index());
          const std::int32_t lSecond = std::max(record->Index(), other->Index());
          const codejock::ReportRecordPtr first = records.Record(lFirst);
          const codejock::ReportRecordPtr second = records.Record(lSecond);
          // The higher position is removed first so that the lower one stays valid, and the lower
          // is filled first so that the higher is valid again. Swapping 1 and 4 of a, b, h, k, e
          // goes through a, h, k and a, e, h, k to a, e, h, k, b, with h and k back in their
          // places.
          records.RemoveAt(lSecond);
          records.RemoveAt(lFirst);
          records.InsertRecord(lFirst, second);
          records.InsertRecord(lSecond, first);
          // Keeps the list in step with the collection, as the next rule looks for its neighbour
          // here.
          std::swap(shown[static_cast<std::size_t>(lShown)], shown[static_cast<std::size_t>(lTarget)]);
        }
        CatActions.Populate();
        CatActions.ClearSelection();
        bool bFirst = true;
        for (const codejock::ReportRowPtr& row : CatActions.Rows()) {
          if (!row->Record() || row->Record()->Tag() != "Selected") continue;
          // The focus goes to the topmost of the moved rules.
          if (bFirst) CatActions.FocusedRow(row);
          bFirst = false;
          row->Selected(true);
        }
        return true;
      });
}

// Both texts are left untouched when no folder is chosen. A caller that takes an empty identifier
// as "nothing chosen" must therefore pass it in empty.
void Form::GetFolderData(std::string& sFolderID, std::string& sFolderName) {
  PassOn({"frmCatActions.GetFolderData(sFolderID,sFolderName)",
          [&] {
            return Values{sFolderID, sFolderName};
          }},
         [&] {
           outlook::FolderPtr olFolder;
           mActions::SelectFolder(olFolder, mShared::WindowObject::OfForm(*this, "frmCatActions"));
           if (!olFolder) return;
           // Both identifiers are stored in one text, the entry's first and the store's after the
           // comma.
           sFolderID = olFolder->EntryID() + "," + olFolder->StoreID();
           sFolderName = olFolder->Name();
         });
}

// Counts all records, including those the filter hides, so filtering doesn't change the number.
void Form::UpdateIdleText() {
  std::int32_t lCategoryCount = 0;
  PassOn({"frmCatActions.UpdateIdleText",
          {},
          "lCategoryCount,msIdleText",
          [&] {
            return Values{lCategoryCount, msIdleText};
          }},
         [&] {
           lCategoryCount = CatActions.Records().Count();
           // From version 15 on, one form serves every count, as in "CATEGORY ACTIONS: 1". Earlier
           // versions give "1 Category Action", but "0 Category Actions" and "2 Category Actions".
           if (G().glOutlookVersion >= 15)
             msIdleText = "CATEGORY ACTIONS: " + std::to_string(lCategoryCount);
           else if (lCategoryCount == 1)
             msIdleText = "1 Category Action";
           else
             msIdleText = std::to_string(lCategoryCount) + " Category Actions";
           CommandBars.GetStatusBar().IdleText(msIdleText);
           // The pane's own text is set as well as the idle text, provided the status bar has that
           // pane.
           if (codejock::StatusBarPane* pane = CommandBars.GetStatusBar().FindPane(kIdlePane)) pane->Text = msIdleText;
         });
}

}  // namespace qy::frmCatActions
