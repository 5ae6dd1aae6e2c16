// The Menu Builder's answer to the editor (editor/EditorHooks.h).
#include "builder/frmClipboard.h"
#include "builder/frmReport.h"
#include "builder/mClipboard.h"
#include "builder/mEditor.h"
#include "builder/mReport.h"
#include "editor/EditorHooks.h"

namespace qy::hooks::editor {
namespace {

class MenuBuilderForEditor : public MenuBuilderView {
  bool Exists() override { return frmReport::Exists(); }
  bool Changed() override { return MB().gbChanges; }
  void MarkChanged() override { MB().gbChanges = true; }
  bool Sorting() override { return MB().gbReportSorting; }
  MenuBuilderWindow& Report() override { return frmReport::Instance(); }
  MenuClipboardPane& Clipboard() override { return frmClipboard::Instance(); }
  void CleanItems(codejock::ReportRecords& x, std::int32_t l1, std::int32_t l2) override {
    mClipboard::CleanItems(x, l1, l2);
  }
  void FocusActiveReport() override { mClipboard::FocusActiveReport(); }
  void LoadEditor() override { mEditor::LoadEditor(); }
  void AssignIcons(const codejock::ReportRecordPtr& x, std::int32_t l) override { mReport::AssignIcons(x, l); }
  std::string GetIdleText() override { return mReport::GetIdleText(); }
};

}  // namespace

void InstallFromBuilder() {
  views::Register<MenuBuilderView>(std::make_unique<MenuBuilderForEditor>());
}

}  // namespace qy::hooks::editor
