// The Codejock report grid (ReportControl) as the add-in's forms use it,
// without a screen: columns, records of items (value, caption, icon, tag
// text) with child records, the rows the grid shows in display order, the
// selection, the choice lists of the columns' in-place editors and the
// rectangles of the cells.
//
// The model is the control's: records are data, rows are what the grid
// shows, and rows follow the records only when Populate runs (adding,
// inserting or deleting records leaves the rows as they were). Populate
// shows every visible record in the order of its collection, and below a
// record its visible child records while it is expanded. Collections are
// indexed from 0, as the control's are.
//
// Geometry, in the grid's client pixels: the header row is kHeaderHeight
// high (none while ShowHeader is off), each row kRowHeight; columns stand
// left to right in the order of the collection, each as wide as its Width;
// the first row shown is TopRowIndex.
//
// While its form is loaded the grid is a child window of class
// "XTPReport"; any use of it loads the form, as for every control. A new
// load starts with an empty grid.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/Faults.h"
#include "platform/forms/Controls.h"
#include "platform/win/Types.h"

namespace qy::codejock {

// A cell value: empty, a number or a text.
using ReportValue = std::variant<std::monostate, std::int32_t, std::string>;

// The icon id of an item without an icon.
inline constexpr std::int32_t kNoIcon = -1;

class ReportRecord;
class ReportRecords;
class ReportRow;
using ReportRecordPtr = std::shared_ptr<ReportRecord>;
using ReportRowPtr = std::shared_ptr<ReportRow>;

class ReportRecordItem {
public:
  const ReportValue& Value() const { return value_; }
  void Value(ReportValue value) { value_ = std::move(value); }
  // The text shown; the value's text while no caption was set.
  std::string Caption() const;
  void Caption(const std::string& text) { caption_ = text; }
  std::int32_t Icon() const { return icon_; }
  void Icon(std::int32_t id) { icon_ = id; }
  // Text the program keeps with the item.
  const std::string& Tag() const { return tag_; }
  void Tag(const std::string& text) { tag_ = text; }
  // The item's position in its record.
  std::int32_t Index() const { return index_; }

private:
  friend class ReportRecord;
  ReportValue value_;
  std::optional<std::string> caption_;
  std::int32_t icon_ = kNoIcon;
  std::string tag_;
  std::int32_t index_ = 0;
};
using ReportRecordItemPtr = std::shared_ptr<ReportRecordItem>;

// Records of a grid or the child records of a record.
class ReportRecords {
public:
  std::int32_t Count() const { return static_cast<std::int32_t>(list_.size()); }
  // Error 9 outside 0 to Count - 1.
  ReportRecordPtr Record(std::int32_t index) const;
  // A new empty record at the end / before the record at index (index
  // Count: at the end).
  ReportRecordPtr Add();
  ReportRecordPtr Insert(std::int32_t index);
  void RemoveAt(std::int32_t index);
  void DeleteAll();
  const std::vector<ReportRecordPtr>& All() const { return list_; }

private:
  friend class ReportRecord;
  void Renumber();
  ReportRecord* owner_ = nullptr;
  std::vector<ReportRecordPtr> list_;
};

class ReportRecord : public std::enable_shared_from_this<ReportRecord> {
public:
  ReportRecord();
  // A new item at the end with the value.
  ReportRecordItemPtr AddItem(ReportValue value);
  std::int32_t ItemCount() const { return static_cast<std::int32_t>(items_.size()); }
  // Error 9 outside 0 to ItemCount - 1.
  ReportRecordItemPtr Item(std::int32_t index) const;
  ReportRecords& Childs() { return *childs_; }
  const ReportRecords& Childs() const { return *childs_; }
  // The record that holds this one among its children (nullptr: top level).
  ReportRecord* ParentRecord() const { return parent_; }
  // The position in its collection.
  std::int32_t Index() const { return index_; }
  bool Expanded() const { return expanded_; }
  void Expanded(bool value) { expanded_ = value; }
  bool Visible() const { return visible_; }
  void Visible(bool value) { visible_ = value; }

private:
  friend class ReportRecords;
  std::vector<ReportRecordItemPtr> items_;
  std::unique_ptr<ReportRecords> childs_;
  ReportRecord* parent_ = nullptr;
  std::int32_t index_ = 0;
  bool expanded_ = false;
  bool visible_ = true;
};

// The entries of a column's choice list: a caption and a number each.
struct ReportConstraint {
  std::string Caption;
  std::int32_t Data = 0;
};

class ReportConstraints {
public:
  std::int32_t Count() const { return static_cast<std::int32_t>(list_.size()); }
  // Error 9 outside 0 to Count - 1.
  const ReportConstraint& Constraint(std::int32_t index) const;
  void Add(const std::string& caption, std::int32_t data);
  void Insert(std::int32_t index, const std::string& caption, std::int32_t data);
  void RemoveAt(std::int32_t index);
  void DeleteAll() { list_.clear(); }
  const std::vector<ReportConstraint>& All() const { return list_; }

private:
  std::vector<ReportConstraint> list_;
};
using ReportConstraintsPtr = std::shared_ptr<ReportConstraints>;

class ReportColumn {
public:
  // The index of the records' item the column shows.
  std::int32_t ItemIndex() const { return itemIndex_; }
  const std::string& Caption() const { return caption_; }
  void Caption(const std::string& text) { caption_ = text; }
  std::int32_t Width() const { return width_; }
  void Width(std::int32_t pixels) { width_ = pixels; }
  bool Visible() const { return visible_; }
  void Visible(bool value) { visible_ = value; }
  bool Editable() const { return editable_; }
  void Editable(bool value) { editable_ = value; }
  // The choice list of the column's in-place editor (EditOptions.Constraints).
  ReportConstraints& Constraints() { return *constraints_; }
  const ReportConstraintsPtr& ConstraintsPtr() const { return constraints_; }
  // Whether only entries of the list may be chosen (ConstraintEdit).
  bool ConstraintEdit() const { return constraintEdit_; }
  void ConstraintEdit(bool value) { constraintEdit_ = value; }

private:
  friend class ReportColumns;
  std::int32_t itemIndex_ = 0;
  std::string caption_;
  std::int32_t width_ = 0;
  bool visible_ = true;
  bool editable_ = true;
  bool constraintEdit_ = false;
  ReportConstraintsPtr constraints_ = std::make_shared<ReportConstraints>();
};
using ReportColumnPtr = std::shared_ptr<ReportColumn>;

class ReportColumns {
public:
  std::int32_t Count() const { return static_cast<std::int32_t>(list_.size()); }
  ReportColumnPtr Column(std::int32_t index) const;
  // The column of an item index (nullptr: none).
  ReportColumnPtr Find(std::int32_t itemIndex) const;
  ReportColumnPtr Add(std::int32_t itemIndex, const std::string& caption, std::int32_t width);
  void DeleteAll() { list_.clear(); }
  const std::vector<ReportColumnPtr>& All() const { return list_; }

private:
  std::vector<ReportColumnPtr> list_;
};

class ReportControl;

// A row the grid shows: one record at its place in the display order.
class ReportRow {
public:
  const ReportRecordPtr& Record() const { return record_; }
  std::int32_t Index() const { return index_; }
  // The rows of its record's shown child records.
  std::int32_t ChildCount() const { return childCount_; }
  bool Selected() const;
  void Selected(bool value);
  // The rectangle of the item's cell in the grid's client pixels; empty
  // when no visible column shows the item.
  platform::RECT ItemRect(const ReportRecordItemPtr& item) const;

private:
  friend class ReportControl;
  ReportControl* grid_ = nullptr;
  ReportRecordPtr record_;
  std::int32_t index_ = 0;
  std::int32_t childCount_ = 0;
};

class ReportControl : public forms::Control {
public:
  static constexpr std::int32_t kHeaderHeight = 20;
  static constexpr std::int32_t kRowHeight = 18;

  using forms::Control::Control;
  std::string TypeName() const override { return "ReportControl"; }

  ReportRecords& Records();
  ReportColumns& Columns();
  // The rows shown, in display order, as the last Populate made them.
  std::int32_t RowCount() const;
  // Error 9 outside 0 to RowCount - 1.
  ReportRowPtr Row(std::int32_t index) const;
  const std::vector<ReportRowPtr>& Rows() const;
  // The row of a record (nullptr: not shown).
  ReportRowPtr FindRow(const ReportRecord& record) const;
  // Shows the records: the rows are made afresh; selection and focus stay
  // with the records still shown.
  void Populate();
  // Redraws the grid (counted, for tests).
  void Redraw();
  std::int32_t RedrawCount() const { return redraws_; }

  // The selected rows in display order; selecting one row alone.
  std::vector<ReportRowPtr> SelectedRows() const;
  void SelectOnly(const ReportRowPtr& row);
  void ClearSelection();
  ReportRowPtr FocusedRow() const;
  void FocusedRow(const ReportRowPtr& row);

  bool ShowHeader() const { return g_.showHeader; }
  void ShowHeader(bool value) { g_.showHeader = value; }
  std::int32_t TopRowIndex() const { return g_.topRow; }
  void TopRowIndex(std::int32_t index) { g_.topRow = index; }

  platform::Faults faults;

protected:
  std::string ClassName() const override { return "XTPReport"; }
  void ResetProperties() override { g_ = {}; }

private:
  friend class ReportRow;
  struct Grid {
    ReportRecords records;
    ReportColumns columns;
    std::vector<ReportRowPtr> rows;
    std::vector<std::weak_ptr<ReportRecord>> selected;
    std::weak_ptr<ReportRecord> focused;
    bool showHeader = true;
    std::int32_t topRow = 0;
  };
  void AddRows(const ReportRecords& records);
  Grid g_;
  std::int32_t redraws_ = 0;
};

}  // namespace qy::codejock
