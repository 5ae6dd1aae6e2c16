// Folder.GetTable (Outlook 2007 and later): a read-only table of a folder's
// items, one row per item the folder lists (a recurring series is one row),
// taken when the table is made. Its columns start as Outlook's defaults for
// the folder's item type (every folder EntryID, Subject, CreationTime,
// LastModificationTime, MessageClass; calendars add Start, End, IsRecurring;
// contacts FirstName, LastName, CompanyName; tasks DueDate, PercentComplete,
// IsRecurring); Columns.Add appends one by its built-in name and moves the
// table back to its start. A multi-valued property added by name (Categories)
// is one comma-separated text; other text columns are cut at 255 bytes.
// Computed properties cannot be added.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/Faults.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy::outlook {

class Table;
class Columns;
using TablePtr = std::shared_ptr<Table>;
using ColumnsPtr = std::shared_ptr<Columns>;

// OlTableContents.
inline constexpr std::int32_t olUserItems = 0;
inline constexpr std::int32_t olHiddenItems = 1;

// One cell of a table: empty for a property the item does not have.
using TableValue = std::variant<std::monostate, std::string, std::int32_t, bool, Date>;
// Table.GetArray: rows first, then columns, both from 0.
using TableArray = std::vector<std::vector<TableValue>>;

class Columns {
public:
  explicit Columns(const std::shared_ptr<Table>& table);
  std::int32_t Count();
  // The column's name by 1-based index.
  std::string Item(std::int32_t index);
  // Appends a column by the property's built-in name; an unknown or computed
  // property is refused. The table moves back to its start.
  void Add(const std::string& name);
  void RemoveAll();

  platform::Faults faults;

private:
  std::weak_ptr<Table> table_;
};

class Table : public std::enable_shared_from_this<Table> {
public:
  Table(const FolderPtr& folder, std::vector<ItemPtr> rows);

  std::int32_t GetRowCount();
  ColumnsPtr Columns();
  // The next min(maxRows, rows left) rows from the cursor, which moves past
  // them. maxRows must be positive.
  TableArray GetArray(std::int32_t maxRows);
  bool EndOfTable();
  void MoveToStart();
  FolderPtr Parent();

  platform::Faults faults;

  // Host side.
  const std::vector<std::string>& ColumnNames() const { return columns_; }
  void HostAddColumn(const std::string& name);
  void HostRemoveAllColumns();

private:
  TableValue Cell(const ItemPtr& item, const std::string& column) const;
  std::weak_ptr<Folder> folder_;
  std::vector<ItemPtr> rows_;
  std::vector<std::string> columns_;
  std::size_t cursor_ = 0;
  ColumnsPtr columnsObject_;
};

// The default columns of a table of a folder of this item type.
std::vector<std::string> DefaultTableColumns(std::int32_t defaultItemType);

}  // namespace qy::outlook
