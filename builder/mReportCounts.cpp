// The Menu Builder's tree: its root, the icons of a record's sub-tree and
// the entry and level counts of the status bar's idle text.
#include <algorithm>
#include <string>

#include "builder/frmReport.h"
#include "builder/mReport.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "menus/mRibbonBar.h"

namespace qy::mReport {
namespace {

void AssignSubtreeIcons(codejock::ReportRecord& record) {
  if (record.ItemCount() == kMenuColumnCount && RowType(record) == kMenuTypeCategory && G().glOutlookVersion >= 12)
    record.Item(kColType)->Icon(100 + mRibbonBar::GetCategoryColor(record.Item(kColCriteria)->Caption()));
  for (const codejock::ReportRecordPtr& child : record.Childs().All()) AssignSubtreeIcons(*child);
}

}  // namespace

bool IsRootRecord(const codejock::ReportRecord& record) {
  return record.ItemCount() > kColCaption && !record.Item(kColCaption)->Editable();
}

void AssignIcons(const codejock::ReportRecordPtr& xRecord, std::int32_t lChildCount) {
  PassOn({"mReport.AssignIcons(xRecord,lChildCount)",
          [&] {
            return Values{Variant::Object("ReportRecord", static_cast<bool>(xRecord)), lChildCount};
          }},
         [&] {
           if (!xRecord || IsRootRecord(*xRecord)) return;
           AssignSubtreeIcons(*xRecord);
         });
}

void CountRecords(const codejock::ReportRecord& xRecord, std::int32_t& lRowCount, std::int32_t& lLevelCount,
                  std::int32_t lDepth) {
  for (const codejock::ReportRecordPtr& child : xRecord.Childs().All()) {
    ++lRowCount;
    lLevelCount = std::max(lLevelCount, lDepth + 1);
    CountRecords(*child, lRowCount, lLevelCount, lDepth + 1);
  }
}

std::string GetIdleText() {
  std::int32_t lRowCount = 0;
  std::int32_t lLevelCount = 0;
  std::string sText;
  PassOn({"mReport.GetIdleText",
          {},
          "lRowCount,lLevelCount",
          [&] {
            return Values{lRowCount, lLevelCount};
          }},
         [&] {
           if (frmReport::Exists() && frmReport::Instance().IsLoaded()) {
             const codejock::ReportRecords& records = frmReport::Instance().Report.Records();
             if (records.Count() > 0) CountRecords(*records.Record(0), lRowCount, lLevelCount, 0);
           }
           if (G().glOutlookVersion >= 15) {
             sText = "ITEMS: " + std::to_string(lRowCount) + "     LEVELS: " + std::to_string(lLevelCount);
             return;
           }
           if (lRowCount == 0)
             sText = "0 Items, ";
           else if (lRowCount == 1)
             sText = "1 Item, ";
           else
             sText = std::to_string(lRowCount) + " Items, ";
           if (lLevelCount == 0)
             sText += "0 Levels";
           else if (lLevelCount == 1)
             sText += "1 Level";
           else
             sText += std::to_string(lLevelCount) + " Levels";
         });
  return sText;
}

}  // namespace qy::mReport
