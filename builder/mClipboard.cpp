#include "builder/mClipboard.h"

#include <string>

#include "core/HuntERR31.h"

namespace qy::mClipboard {

void CleanItems(codejock::ReportRecords& xRecords, std::int32_t lFirstColumn, std::int32_t lSecondColumn) {
  PassOn({"mClipboard.CleanItems(xRecords,lFirstColumn,lSecondColumn)",
          [&] {
            return Values{Variant::Object("ReportRecords", true), lFirstColumn, lSecondColumn};
          }},
         [&] {
           for (const codejock::ReportRecordPtr& record : xRecords.All()) {
             record->Item(lFirstColumn)->Value(std::string());
             if (lSecondColumn != -1) record->Item(lSecondColumn)->Value(std::string());
             CleanItems(record->Childs(), lFirstColumn, lSecondColumn);
           }
         });
}

}  // namespace qy::mClipboard
