// The Menu Builder's tree: the entry and level counts of a sub-tree and the
// status bar's idle text.
#include <algorithm>
#include <string>

#include "builder/frmReport.h"
#include "builder/mReport.h"
#include "core/HuntERR31.h"
#include "core/Process.h"

namespace qy::mReport {

void CountRecords(const codejock::ReportRecord& xRecord, std::int32_t& lRecordCount, std::int32_t& lMenuLevels,
                  std::int32_t lDepth) {
  PassOn({"mReport.CountRecords(xRecord,lRecordCount,lMenuLevels,lDepth)",
          [&] {
            return Values{Variant::Object("ReportRecord", true), lRecordCount, lMenuLevels, lDepth};
          }},
         [&] {
           lMenuLevels = std::max(lMenuLevels, lDepth + 1);
           for (const codejock::ReportRecordPtr& child : xRecord.Childs().All()) {
             ++lRecordCount;
             if (child->Childs().Count() > 0) CountRecords(*child, lRecordCount, lMenuLevels, lDepth + 1);
           }
         });
}

std::string GetIdleText() {
  std::int32_t lRecordsCount = 0;
  std::int32_t lMenuLevels = 0;
  std::string sText;
  PassOn({"mReport.GetIdleText", {}, "lRecordsCount", [&] { return Values{lRecordsCount}; }}, [&] {
    if (frmReport::Exists() && frmReport::Instance().IsLoaded()) {
      const codejock::ReportRecords& records = frmReport::Instance().Report.Records();
      if (records.Count() > 0) CountRecords(*records.Record(0), lRecordsCount, lMenuLevels, 0);
    }
    if (G().glOutlookVersion >= 15) {
      sText = "ITEMS: " + std::to_string(lRecordsCount) + "     LEVELS: " + std::to_string(lMenuLevels);
    } else if (lRecordsCount == 0) {
      sText = "0 Items, 0 Levels";
    } else if (lRecordsCount == 1) {
      sText = "1 Item, 1 Level";
    } else if (lMenuLevels <= 1) {
      sText = std::to_string(lRecordsCount) + " Items, 1 Level";
    } else {
      sText = std::to_string(lRecordsCount) + " Items, " + std::to_string(lMenuLevels) + " Levels";
    }
  });
  return sText;
}

}  // namespace qy::mReport
