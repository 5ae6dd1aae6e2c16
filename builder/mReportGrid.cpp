// The Menu Builder's grids: their columns, new rows and the rows' colour
// icons.
#include <array>

#include "builder/mReport.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "editor/mConstraints.h"
#include "menus/mRibbonBar.h"

namespace qy::mReport {
namespace {

struct ColumnDesign {
  const char* caption;
  std::int32_t width;
  bool visible;
};

constexpr std::array<ColumnDesign, kMenuColumnCount> kColumns = {{
    {"Item", 200, true},
    {"Caption", 150, true},
    {"Criteria", 150, true},
    {"Type", 110, true},
    {"Level", 40, false},
    {"Sort", 40, false},
    {"Address", 150, false},
    {"Selected", 40, false},
    {"Expanded", 40, false},
}};

void AssignRecordIcons(const codejock::ReportRecords& records) {
  for (const codejock::ReportRecordPtr& record : records.All()) {
    if (record->ItemCount() == kMenuColumnCount && RowType(*record) == kMenuTypeCategory)
      record->Item(kColType)->Icon(100 + mRibbonBar::GetCategoryColor(record->Item(kColCriteria)->Caption()));
    AssignRecordIcons(record->Childs());
  }
}

}  // namespace

std::int32_t RowType(const codejock::ReportRecord& record) {
  const codejock::ReportRecordItem& item = *record.Item(kColType);
  if (const auto* n = std::get_if<std::int32_t>(&item.Value())) return *n;
  return static_cast<std::int32_t>(vb::Val(item.Caption()));
}

void InitializeReport(codejock::ReportControl& xReport, bool bTree) {
  PassOn({"mReport.InitializeReport(xReport,bTree)",
          [&] {
            return Values{Variant::Object("ReportControl", true), bTree};
          }},
         [&] {
           codejock::ReportColumns& columns = xReport.Columns();
           columns.DeleteAll();
           for (std::int32_t i = 0; i < kMenuColumnCount; ++i) {
             const ColumnDesign& d = kColumns[static_cast<std::size_t>(i)];
             columns.Add(i, d.caption, d.width)->Visible(d.visible);
           }
           if (!bTree) return;
           const codejock::ReportConstraintsPtr oCategories = columns.Find(kColSelected)->ConstraintsPtr();
           const codejock::ReportConstraintsPtr oAddresses = columns.Find(kColExpanded)->ConstraintsPtr();
           oCategories->DeleteAll();
           oAddresses->DeleteAll();
           mConstraints::BindSharedConstraints(oCategories, oAddresses);
         });
}

codejock::ReportRecordPtr NewMenuRecord(codejock::ReportRecords& xRecords, std::int32_t lIndex) {
  codejock::ReportRecordPtr record = lIndex < 0 ? xRecords.Add() : xRecords.Insert(lIndex);
  for (std::int32_t i = 0; i < kMenuColumnCount; ++i) record->AddItem({});
  return record;
}

void AssignColorIcons(codejock::ReportControl& xReport) {
  PassOn({"mReport.AssignColorIcons(xReport)", [&] { return Values{Variant::Object("ReportControl", true)}; }}, [&] {
    if (G().glOutlookVersion < 12) return;
    AssignRecordIcons(xReport.Records());
    xReport.Redraw();
  });
}

}  // namespace qy::mReport
