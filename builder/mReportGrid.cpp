// The Menu Builder's grids: their columns, the icon set of the tree and the
// column a new row's edit starts in.
#include <array>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "builder/mReport.h"
#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "core/mGraphics.h"
#include "editor/mConstraints.h"
#include "editor/mEventsEdit.h"
#include "platform/forms/Controls.h"
#include "settings_ui/layouts/mSettingsLayouts.h"

namespace qy::mReport {
namespace {

constexpr const char* kSection = "Menu Builder";

struct ColumnDesign {
  const char* internalName;
  const char* caption;
  std::int32_t width;      // in the tree and the panes
  std::int32_t maskWidth;  // in the twin ReportMask
};

constexpr std::array<ColumnDesign, kMenuColumnCount> kColumns = {{
    {"Item", "Menu Item", 100, 1000},
    {"Caption", "Caption", 100, 1000},
    {"Criteria", "Criteria", 100, 1000},
    {"Type", "Type", 100, 1000},
    {"Level", "Level", 35, 500},
    {"Sort", "Sort", 35, 500},
    {"Address", "Address", 100, 1000},
    {"Selected", "Selected", 100, 1000},
    {"Expanded", "Expanded", 100, 1000},
}};

// The columns a grid starts with: Item to Type shown.
void AddColumns(codejock::ReportColumns& columns, bool bMask) {
  AddMenuColumns(columns, kMenuColumnCount, bMask);
  for (const codejock::ReportColumnPtr& column : columns.All()) column->Visible(column->ItemIndex() <= kColType);
}

// The ids of the icons a set holds (the colour icons from Outlook 2007 on).
std::vector<std::int32_t> IconIds(bool bOutlook2003) {
  std::vector<std::int32_t> ids = {kIconEmailAddress,  kIconFilter,     kIconSearch,      kIconFolder,     kIconRoot,
                                   kIconCategoryGroup, kIconEmailGroup, kIconFilterGroup, kIconSearchGroup};
  if (bOutlook2003) {
    ids.insert(ids.begin(), kIconCategory2003);
  } else {
    for (std::int32_t colour = 0; colour <= 25; ++colour) ids.push_back(kIconCategoryColor + colour);
  }
  return ids;
}

}  // namespace

void LoadRowIcons(forms::ImageManager& images) {
  const std::int32_t lSize = mGraphics::IconSizeSmall();
  const std::string sSet = "ReportImages(" + std::to_string(ReportImageSet()) + ")";
  for (const std::int32_t id : IconIds(G().glOutlookVersion == 11)) {
    auto picture = std::make_shared<forms::Picture>();
    picture->Type = forms::vbPicTypeIcon;
    picture->Width = lSize;
    picture->Height = lSize;
    picture->Name = sSet + ":" + std::to_string(id);
    images.AddIcon(id, picture);
  }
}

void AddMenuColumns(codejock::ReportColumns& columns, std::int32_t lCount, bool bMask) {
  columns.DeleteAll();
  for (std::int32_t i = 0; i < lCount && i < kMenuColumnCount; ++i) {
    const ColumnDesign& d = kColumns[static_cast<std::size_t>(i)];
    columns.Add(i, d.caption, bMask ? d.maskWidth : d.width)->InternalName(d.internalName);
  }
}

void InitializeReport(codejock::ReportControl& xReport, bool bTree) {
  PassOn({"mReport.InitializeReport(xReport,bTree)",
          [&] {
            return Values{Variant::Object("ReportControl", true), bTree};
          }},
         [&] {
           codejock::ReportColumns& columns = xReport.Columns();
           AddColumns(columns, false);
           if (!bTree) return;
           const codejock::ReportConstraintsPtr oCategories = columns.Find(kColSelected)->ConstraintsPtr();
           const codejock::ReportConstraintsPtr oAddresses = columns.Find(kColExpanded)->ConstraintsPtr();
           oCategories->DeleteAll();
           oAddresses->DeleteAll();
           mConstraints::BindSharedConstraints(oCategories, oAddresses);
         });
}

void InitializeReport(codejock::ReportControl& xReport, codejock::ReportControl& xReportMask,
                      forms::ImageManager* xImages) {
  PassOn({"mReport.InitializeReport"}, [&] {
    // The tree: its columns, the user's layout of the Menu Editor View.
    codejock::ReportColumns& columns = xReport.Columns();
    AddColumns(columns, false);
    mSettings::LoadReportLayout(xReport, kSection, 0);
    xReport.PaintManager().NoItemsText = "Loading...";
    for (const std::int32_t i : {kColAddress, kColSelected, kColExpanded}) {
      const codejock::ReportColumnPtr column = columns.Find(i);
      column->Visible(false);
      column->ShowInFieldChooser(false);
    }
    const codejock::ReportColumnPtr item = columns.Find(kColItem);
    item->TreeColumn(true);
    item->Editable(false);
    item->ShowInFieldChooser(false);
    mEvents::AddReportConstraints(columns);
    columns.Find(kColLevel)->Editable(false);
    xReport.MultipleSelection(true);
    xReport.AllowEdit(true);

    // The shared choice lists of category names and addresses.
    const codejock::ReportConstraintsPtr oCategories = columns.Find(kColSelected)->ConstraintsPtr();
    const codejock::ReportConstraintsPtr oAddresses = columns.Find(kColExpanded)->ConstraintsPtr();
    oCategories->DeleteAll();
    oAddresses->DeleteAll();
    mConstraints::BindSharedConstraints(oCategories, oAddresses);

    if (xImages) {
      LoadRowIcons(*xImages);
      xReport.Icons(xImages);
    }
    mSettings::SaveReportLayout(xReport, kSection, 0);

    // The Item Editor View: Item alone.
    for (std::int32_t i = kColCaption; i < kMenuColumnCount; ++i) {
      const codejock::ReportColumnPtr column = columns.Find(i);
      column->Visible(false);
      column->ShowInFieldChooser(false);
    }
    xReportMask.Visible(false);
    AddColumns(xReportMask.Columns(), true);
    mSettings::SaveReportLayout(xReport, kSection, 1);
  });
}

std::int32_t ReportImageSet() {
  const Globals& g = G();
  if (g.glOutlookVersion == 11) return 11;
  if (g.glOutlookVersion > 15) return 15000 + mGraphics::IconSizeSmall();
  return g.glOutlookVersion * 1000 + mGraphics::IconSizeSmall();
}

codejock::ReportColumnPtr FirstVisibleColumn(const codejock::ReportColumns& xColumns) {
  std::int32_t lIndex = 0;
  return PassOn({"mReport.FirstVisibleColumn(xColumns)", [&] { return Values{Variant::Object("ReportColumns", true)}; },
                 "lIndex", [&] { return Values{lIndex}; }},
                [&]() -> codejock::ReportColumnPtr {
                  for (lIndex = 0; lIndex < xColumns.Count(); ++lIndex) {
                    const codejock::ReportColumnPtr column = xColumns.Column(lIndex);
                    if (column->Visible() && column->ItemIndex() != kColItem && column->ItemIndex() != kColLevel)
                      return column;
                  }
                  return xColumns.Column(xColumns.Count() - 1);
                });
}

}  // namespace qy::mReport
