// The command-bar helpers of the add-in's own windows: one icon size for
// every bar, context popups copied from the menu bar, and the Menu Builder's
// column commands ticked from a grid's columns.
#include <cmath>
#include <string>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "core/mGraphics.h"
#include "menus/CBar.h"
#include "platform/codejock/CommandBars.h"
#include "platform/codejock/ReportControl.h"

namespace qy::CBar {
namespace {

constexpr std::int32_t kFieldsColumns = 1131;  // ID_FIELDS_COLUMNS; the column commands follow it

}  // namespace

void SetCommandBarsIconSize(codejock::CommandBars& xCommandBars, std::int32_t lIconSize) {
  PassOn({"CBar.SetCommandBarsIconSize(xCommandBars,lIconSize)",
          [&] {
            return Values{Variant::Object("CommandBars", true), lIconSize};
          }},
         [&] {
           // The emulated bars keep one size for the options, every bar and
           // every control at any depth of their popups.
           xCommandBars.IconSize(lIconSize);
         });
}

void ShowContextPopup(codejock::CommandBars& oCommandBars, std::int32_t lActionID) {
  std::int32_t lIconSize = 0;
  PassOn({"CBar.ShowContextPopup(oCommandBars,lActionID)",
          [&] {
            return Values{Variant::Object("CommandBars", true), lActionID};
          },
          "lIconSize", [&] { return Values{lIconSize}; }},
         [&] {
           lIconSize = vb::CLng(static_cast<double>(mGraphics::FormIconSize()) / 2);
           bool bFound = false;
           if (oCommandBars.Count() > 0)
             for (const std::int32_t id : oCommandBars.Bar(1).Controls)
               if (id == lActionID) bFound = true;
           HuntERR31::Check(bFound, ERR_SAVE_ONLY, "The context menu was not found");
           if (!oCommandBars.HasPopup(lActionID)) HuntERR31::RaiseObjectNotSet();
           oCommandBars.IconSize(lIconSize);
           oCommandBars.ShowContextPopup(lActionID);
         });
}

void UpdateColumnsCheckedStatus(const codejock::ReportColumns& Columns, codejock::CommandBars& xMenuBuilderBars) {
  PassOn({"CBar.UpdateColumnsCheckedStatus(Columns)", [&] { return Values{Variant::Object("ReportColumns", true)}; }},
         [&] {
           for (std::int32_t n = 1; n <= 5; ++n) {
             const codejock::ReportColumnPtr column = Columns.Find(n);
             if (!column) HuntERR31::RaiseObjectNotSet();
             const codejock::CommandBarActionPtr action = xMenuBuilderBars.Action(kFieldsColumns + n);
             if (!action) HuntERR31::RaiseObjectNotSet();
             action->Checked(column->Visible());
           }
         });
}

}  // namespace qy::CBar
