// The Menu Builder's tree row by row: new entries, opening the tree at an
// entry, the expanded rows kept across an operation that expands them all,
// and the element names stamped on a loaded menu document.
#include <algorithm>
#include <cctype>
#include <string>
#include <variant>

#include "builder/frmEditor.h"
#include "builder/frmReport.h"
#include "builder/mPanes.h"
#include "builder/mReport.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "editor/mEventsEdit.h"

namespace qy::mReport {
namespace {

std::int32_t LongOf(const codejock::ReportValue& value) {
  if (const auto* n = std::get_if<std::int32_t>(&value)) return *n;
  if (const auto* d = std::get_if<double>(&value)) return vb::CLng(*d);
  if (const auto* s = std::get_if<std::string>(&value)) return vb::CLng(vb::Val(*s));
  return 0;
}

// The items of a new entry under parent.
void FillNewRecord(codejock::ReportRecord& record, const codejock::ReportRecord& parent, std::int32_t lMenuType) {
  for (std::int32_t i = 0; i < kMenuColumnCount; ++i) record.Item(i)->Value(std::string());
  record.Item(kColType)->Value(lMenuType);
  record.Item(kColLevel)->Value(LongOf(parent.Item(kColLevel)->Value()) + 1);
  record.Item(kColSort)->Value(1);
}

// Opens the new entry for typing: in the tree (view 0) or, in the Item
// Editor View, with its parent as the tree's focused row.
void StartNewEntryEdit(frmReport& report, const codejock::ReportRecordPtr& xNew,
                       const codejock::ReportRecordPtr& xParent) {
  codejock::ReportControl& tree = report.Report;
  switch (MB().glView) {
    case 0:
      if (const codejock::ReportRowPtr row = tree.FindRow(*xNew))
        tree.EditItem(row, FirstVisibleColumn(tree.Columns()));
      break;
    case 1: {
      if (const codejock::ReportRowPtr row = tree.FindRow(*xParent)) {
        tree.SelectOnly(row);
        tree.FocusedRow(row);
      }
      // The tree's selection handling loads the Editor pane with the parent
      // and its children, the new entry among them, also when the parent
      // was the focused row already.
      report.Report_SelectionChanged();
      if (!frmEditor::Loaded()) break;
      frmEditor& pane = frmEditor::Instance();
      pane.EditorHasFocus();
      codejock::ReportControl& editor = pane.Editor;
      if (editor.EditedItem()) editor.EditItem(nullptr, nullptr);
      // Editor record 0 is the parent itself, its children follow.
      const std::int32_t lRecord = xNew->Index() + 1;
      if (lRecord >= editor.Records().Count()) break;
      if (const codejock::ReportRowPtr row = editor.FindRow(*editor.Records().Record(lRecord)))
        mPanes::OpenCellEdit(editor, row, FirstVisibleColumn(editor.Columns()));
      break;
    }
    default:
      break;
  }
}

// The end of both insert operations.
void FinishNewEntry(frmReport& report) {
  mEvents::UpdateScrollbar(report.Report, report.ScrollBarVert);
  MB().gbSkipRowExpanded = false;
  MB().gbChanges = true;
  if (const codejock::CommandBarActionPtr save = report.CommandBars.Action(ID_FILE_SAVE)) save->Enabled(true);
  report.IdleText(GetIdleText());
}

// A whole number of at most 16 bits (an element name's position).
std::int32_t PositionOf(const std::string& sNumber) {
  const bool bDigits = !sNumber.empty() && sNumber.size() <= 5 &&
                       std::all_of(sNumber.begin(), sNumber.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!bDigits) Raise(VBERR_TYPE_MISMATCH, "Type mismatch");
  const std::int32_t n = std::stoi(sNumber);
  if (n > 32767) Raise(VBERR_OVERFLOW, "Overflow");
  return n;
}

void ExpandRow(codejock::ReportControl& tree, std::int32_t lIndex) {
  tree.Row(lIndex)->Expanded(true);
}

}  // namespace

void InsertNewReportRecord(std::int32_t lMenuType) {
  std::int32_t lColumn = 0;
  Handled({"mReport.InsertNewReportRecord(lMenuType)", [&] { return Values{lMenuType}; }, "glHasFocus,lColumn",
           [&] {
             return Values{MB().glHasFocus, lColumn};
           }},
          [&] {
            frmReport& report = frmReport::Instance();
            codejock::ReportControl& tree = report.Report;
            if (tree.EditedItem()) tree.EditItem(nullptr, nullptr);
            if (tree.Records().Count() == 0) HuntERR31::RaiseObjectNotSet();
            const codejock::ReportRecordPtr xRoot = tree.Records().Record(0);
            const codejock::ReportRowPtr focused = tree.FocusedRow();
            codejock::ReportRecordPtr xNew;
            codejock::ReportRecordPtr xParent;
            if (!focused || !focused->Record()) {
              xParent = xRoot;
              xNew = NewMenuRecord(xRoot->Childs());
            } else if (focused->Record()->Item(kColCaption)->Editable()) {
              const codejock::ReportRecordPtr xFocused = focused->Record();
              codejock::ReportRecord* parent = xFocused->ParentRecord();
              if (!parent) HuntERR31::RaiseObjectNotSet();
              xParent = parent->shared_from_this();
              xNew = NewMenuRecord(xParent->Childs(), xFocused->Index() + 1);
            } else {
              xParent = focused->Record();
              xNew = NewMenuRecord(xParent->Childs(), 0);
            }
            FillNewRecord(*xNew, *xParent, lMenuType);
            tree.Populate();
            AssignIcons(xNew, 0);
            MB().gbSkipRowExpanded = true;
            if (const codejock::ReportRowPtr row = tree.FocusedRow()) row->Expanded(row->Index() == 0);
            if (const codejock::ReportColumnPtr column = FirstVisibleColumn(tree.Columns()))
              lColumn = column->ItemIndex();
            StartNewEntryEdit(report, xNew, xParent);
            FinishNewEntry(report);
          },
          {.cleanUp = [](Failure&) { MB().gbSkipRowExpanded = false; }, .flags = EA_DEFAULT});
}

void AddNewReportChild(std::int32_t lMenuType) {
  std::int32_t lColumn = 0;
  Handled({"mReport.AddNewReportChild(lMenuType)", [&] { return Values{lMenuType}; }, "glHasFocus,lColumn",
           [&] {
             return Values{MB().glHasFocus, lColumn};
           }},
          [&] {
            frmReport& report = frmReport::Instance();
            codejock::ReportControl& tree = report.Report;
            if (tree.EditedItem()) tree.EditItem(nullptr, nullptr);
            codejock::ReportRowPtr focused = tree.FocusedRow();
            if (!focused || !focused->Record()) {
              focused = tree.Row(0);
              tree.SelectOnly(focused);
              tree.FocusedRow(focused);
            }
            const codejock::ReportRecordPtr xParent = focused->Record();
            const codejock::ReportRecordPtr xNew = NewMenuRecord(xParent->Childs(), 0);
            FillNewRecord(*xNew, *xParent, lMenuType);
            tree.Populate();
            AssignIcons(xParent, 0);
            AssignIcons(xNew, 0);
            MB().gbSkipRowExpanded = true;
            if (const codejock::ReportRowPtr row = tree.FindRow(*xParent)) row->Expanded(true);
            if (const codejock::ReportColumnPtr column = FirstVisibleColumn(tree.Columns()))
              lColumn = column->ItemIndex();
            StartNewEntryEdit(report, xNew, xParent);
            FinishNewEntry(report);
          },
          {.cleanUp = [](Failure&) { MB().gbSkipRowExpanded = false; }, .flags = EA_DEFAULT});
}

void ExpandNode(const std::string& sNodeName) {
  std::int32_t lLevel = 0;
  std::int32_t lIndex = 0;
  TopLevel({"mReport.ExpandNode(sNodeName)", [&] { return Values{sNodeName}; }, "lLevel,lIndex",
            [&] {
              return Values{lLevel, lIndex};
            }},
           [&] {
             if (sNodeName.find("Node") == std::string::npos) Raise(ERR_SAVE_ONLY, "Invalid NodeName");
             codejock::ReportControl& tree = frmReport::Instance().Report;
             ExpandRow(tree, 0);
             if (sNodeName == "Node") {
               tree.EditItem(tree.Row(0), tree.Columns().Column(0));
               return;
             }
             std::string sRest = text::Replace(sNodeName, "Node.", "");
             for (std::size_t dot = sRest.find('.'); dot != std::string::npos; dot = sRest.find('.')) {
               lIndex += PositionOf(sRest.substr(0, dot));
               ++lLevel;
               sRest.erase(0, dot + 1);
               ExpandRow(tree, lIndex);
             }
             lIndex += PositionOf(sRest);
             IgnoreErrors([&] {
               ExpandRow(tree, lIndex);
               tree.EditItem(tree.Row(lIndex), tree.Columns().Column(0));
             });
           });
}

void SaveExpandedRows(codejock::ReportControl& xReport) {
  PassOn({"mReport.SaveExpandedRows(xReport)", [&] { return Values{Variant::Object("ReportControl", true)}; }}, [&] {
    const codejock::ReportRowPtr focused = xReport.FocusedRow();
    if (!focused) HuntERR31::RaiseObjectNotSet();
    for (const codejock::ReportRowPtr& row : xReport.Rows()) {
      row->Record()->Item(kColSelected)->Value(0);
      row->Record()->Item(kColExpanded)->Value(row->Expanded() ? -1 : 0);
    }
    focused->Record()->Item(kColSelected)->Value(1);
  });
}

std::int32_t ExpandRows() {
  std::int32_t lIndex = 0;
  std::int32_t lFocusIndex = 0;
  return PassOn({"mReport.ExpandRows",
                 {},
                 "lIndex,lFocusIndex",
                 [&] {
                   return Values{lIndex, lFocusIndex};
                 }},
                [&] {
                  codejock::ReportControl& tree = frmReport::Instance().Report;
                  tree.Populate();
                  // Every row closed, then opened again as it was noted: a
                  // row expanded brings its children in right below it, so
                  // one walk down the rows reaches every entry shown.
                  for (lIndex = tree.RowCount() - 1; lIndex >= 0; --lIndex) tree.Row(lIndex)->Expanded(false);
                  for (lIndex = 0; lIndex < tree.RowCount(); ++lIndex) {
                    const codejock::ReportRowPtr row = tree.Row(lIndex);
                    const codejock::ReportRecordItemPtr selected = row->Record()->Item(kColSelected);
                    if (LongOf(selected->Value()) == 1) {
                      lFocusIndex = lIndex;
                      selected->Value(0);
                    }
                    row->Expanded(LongOf(row->Record()->Item(kColExpanded)->Value()) != 0);
                  }
                  tree.Populate();
                  return lFocusIndex;
                });
}

void UpdateOldNodeName(pugi::xml_node oElement) {
  PassOn({"mReport.UpdateOldNodeName(oElement)", [&] { return Values{std::string(oElement.name())}; }}, [&] {
    for (pugi::xml_node child = oElement.first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element) continue;
      pugi::xml_attribute old = child.attribute("OldNodeName");
      if (!old) old = child.append_attribute("OldNodeName");
      old.set_value(child.name());
      if (child.first_child()) UpdateOldNodeName(child);
    }
  });
}

}  // namespace qy::mReport
