// The Menu Builder's look: the two views of the window and the icons of the
// rows of its grids.
#include <string>

#include "builder/frmEditor.h"
#include "builder/frmReport.h"
#include "builder/mEditor.h"
#include "builder/mReport.h"
#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/mSettings.h"
#include "menus/mRibbonBar.h"
#include "settings_ui/layouts/mSettingsLayouts.h"

namespace qy::mReport {
namespace {

constexpr const char* kSection = "Menu Builder";

frmReport* LoadedReport() {
  return frmReport::Exists() && frmReport::Instance().IsLoaded() ? &frmReport::Instance() : nullptr;
}

// The check state of an icon option: the window's command while it has
// one, else the setting the command follows.
bool IconOption(std::int32_t lId, const char* sKey, bool bDefault) {
  if (frmReport* report = LoadedReport())
    if (const codejock::CommandBarActionPtr action = report->CommandBars.Action(lId)) return action->Checked();
  return mSettings::GetXMLSettingFlag(kSection, sKey, bDefault);
}

// The icon of an entry of the type; kNoIcon for a type outside 1 to 6.
std::int32_t EntryIcon(std::int32_t lMenuIndex, const std::string& sCriteria) {
  switch (lMenuIndex) {
    case 1:
      if (G().glOutlookVersion < 12) return kIconCategory2003;
      return kIconCategoryColor + mRibbonBar::GetCategoryColor(std::string(sCriteria));
    case 2:
      return kIconEmailAddress;
    case 3:
      return kIconFilter;
    case 4:
    case 5:
    case 6:
      return kIconSearch;
    default:
      return codejock::kNoIcon;
  }
}

// The icon of a group of entries of the type; kNoIcon outside 1 to 6.
std::int32_t GroupIcon(std::int32_t lMenuIndex) {
  switch (lMenuIndex) {
    case 1:
      return kIconCategoryGroup;
    case 2:
      return kIconEmailGroup;
    case 3:
      return kIconFilterGroup;
    case 4:
    case 5:
    case 6:
      return kIconSearchGroup;
    default:
      return codejock::kNoIcon;
  }
}

void SetIcon(codejock::ReportRecordItem& item, std::int32_t lIcon) {
  if (lIcon != codejock::kNoIcon) item.Icon(lIcon);
}

void AssignAll(const codejock::ReportRecords& records) {
  for (const codejock::ReportRecordPtr& record : records.All()) {
    if (record->ItemCount() == kMenuColumnCount) AssignIcons(record, 0);
    AssignAll(record->Childs());
  }
}

}  // namespace

void AssignIcons(const codejock::ReportRecordPtr& xRecord, std::int32_t lngChildCount) {
  std::int32_t lMenuIndex = 0;
  PassOn({"mReport.AssignIcons(xRecord,lngChildCount)",
          [&] {
            return Values{Variant::Object("ReportRecord", static_cast<bool>(xRecord)), lngChildCount};
          },
          "lMenuIndex", [&] { return Values{lMenuIndex}; }},
         [&] {
           if (!xRecord) HuntERR31::RaiseObjectNotSet();
           lMenuIndex = RowType(*xRecord);
           if (IsRootRecord(*xRecord)) return;
           const std::string sCriteria = xRecord->Item(kColCriteria)->Caption();
           const bool bChildren = xRecord->Childs().Count() > 0;
           const bool bGroup = sCriteria.empty() && bChildren;

           codejock::ReportRecordItem& item = *xRecord->Item(kColItem);
           if (bChildren && IconOption(ID_OPTIONS_FOLDER_ICON, "FolderIcon", false))
             item.Icon(kIconFolder);
           else if (bGroup && IconOption(ID_OPTIONS_GROUP_ICON, "GroupIcon", true))
             SetIcon(item, GroupIcon(lMenuIndex));
           else
             SetIcon(item, EntryIcon(lMenuIndex, sCriteria));

           codejock::ReportRecordItem& type = *xRecord->Item(kColType);
           if (sCriteria.empty() && (bChildren || lngChildCount > 0))
             SetIcon(type, GroupIcon(lMenuIndex));
           else
             SetIcon(type, EntryIcon(lMenuIndex, sCriteria));
         });
}

void AssignColorIcons(codejock::ReportControl& xReport) {
  PassOn({"mReport.AssignColorIcons(xReport)", [&] { return Values{Variant::Object("ReportControl", true)}; }}, [&] {
    AssignAll(xReport.Records());
    xReport.Redraw();
  });
}

void SetView() {
  PassOn({"mReport.SetView", {}, "glView", [&] { return Values{MB().glView}; }}, [&] {
    frmReport& report = frmReport::Instance();
    codejock::ReportControl& tree = report.Report;
    const std::int32_t lView = MB().glView;
    const auto check = [&](std::int32_t lId, bool bChecked) {
      if (const codejock::CommandBarActionPtr action = report.CommandBars.Action(lId)) action->Checked(bChecked);
    };
    if (lView == 0 || lView == 1) {
      if (const codejock::PanePtr editor = report.DockingPaneManager.FindPane(kEditorPaneId)) {
        if (lView == 0)
          editor->Close();
        else
          report.DockingPaneManager.ShowPane(kEditorPaneId);
      }
      check(ID_VIEW_REPORT_VIEW, lView == 0);
      check(ID_VIEW_EXPLORER_VIEW, lView == 1);
      for (std::int32_t i = kColCaption; i <= kColSort; ++i)
        if (const codejock::ReportColumnPtr column = tree.Columns().Find(i)) column->ShowInFieldChooser(lView == 0);
    }
    const codejock::PanePtr clipboard = report.DockingPaneManager.FindPane(kClipboardPaneId);
    check(ID_VIEW_CLIPBOARD, clipboard && !clipboard->Hidden());
    mSettings::LoadReportLayout(tree, kSection, lView);
    tree.Populate();
    if (tree.Records().Count() == 0) return;
    // The entry the Editor pane shows is the tree's focused row.
    const codejock::ReportRecordPtr shown = frmEditor::Loaded() ? mEditor::EditorRecord() : nullptr;
    if (const codejock::ReportRowPtr row = shown ? tree.FindRow(*shown) : nullptr) {
      tree.FocusedRow(row);
    } else if (!tree.FocusedRow() && tree.RowCount() > 0) {
      tree.FocusedRow(tree.Row(0));
    }
  });
}

}  // namespace qy::mReport
