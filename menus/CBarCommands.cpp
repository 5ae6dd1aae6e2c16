// The command-bar helpers of the add-in's own windows: one icon size for
// every bar, context popups copied from the menu bar, and the Menu Builder's
// column commands ticked from a grid's columns.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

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
           xCommandBars.Options().SetIconSize(false, lIconSize, lIconSize);
           for (std::int32_t i = 1; i <= xCommandBars.Count(); ++i) {
             codejock::CommandBar& bar = xCommandBars.Bar(i);
             bar.SetIconSize(lIconSize, lIconSize);
             const std::vector<std::int32_t> controls = bar.Controls;
             for (const std::int32_t id : controls) SetCommandBarsIconSize(xCommandBars, bar, id, lIconSize);
           }
         });
}

void SetCommandBarsIconSize(codejock::CommandBars& xCommandBars, codejock::CommandBar& xParent, std::int32_t xControl,
                            std::int32_t lIconSize) {
  PassOn({"CBar.SetCommandBarsIconSize(xControl,lIconSize)",
          [&] {
            return Values{xControl, lIconSize};
          }},
         [&] {
           xParent.SetControlIconSize(xControl, lIconSize, lIconSize);
           const std::int32_t lType = xCommandBars.ControlType(xParent, xControl);
           if (lType != codejock::xtpControlPopup && lType != codejock::xtpControlButtonPopup &&
               lType != codejock::xtpControlSplitButtonPopup)
             return;
           codejock::CommandBar* sub = xCommandBars.SubMenu(xParent, xControl);
           if (!sub) HuntERR31::RaiseObjectNotSet();
           // A sub-menu holding its own popup cannot be walked again.
           if (sub == &xParent) return;
           sub->SetIconSize(lIconSize, lIconSize);
           const std::vector<std::int32_t> controls = sub->Controls;
           for (const std::int32_t id : controls) SetCommandBarsIconSize(xCommandBars, *sub, id, lIconSize);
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
           codejock::CommandBar& menuBar = oCommandBars.Bar(1);
           const bool bFound =
               std::find(menuBar.Controls.begin(), menuBar.Controls.end(), lActionID) != menuBar.Controls.end();
           HuntERR31::Check(bFound, ERR_SAVE_ONLY, "The context menu was not found");
           const std::shared_ptr<codejock::CommandBar> popup = oCommandBars.AddPopupBar("Popup");
           const codejock::CommandBar* sub = oCommandBars.SubMenu(menuBar, lActionID);
           if (!sub) HuntERR31::RaiseObjectNotSet();
           for (const std::int32_t id : sub->Controls) {
             popup->AddCopy(*sub, id);
             popup->SetIconSize(lIconSize, lIconSize);
           }
           popup->ShowPopup();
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
