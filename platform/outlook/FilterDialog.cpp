#include "platform/outlook/FilterDialog.h"

#include <pugixml.hpp>
#include <sstream>

#include "platform/Machine.h"
#include "platform/Ui.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/OutlookDialog.h"

namespace qy::outlook {
using namespace qy::platform;

namespace {

std::string ViewFilter(const ViewPtr& view) {
  pugi::xml_document doc;
  if (!view || !doc.load_string(view->XML().c_str())) return {};
  return doc.document_element().child("filter").text().get();
}

void WriteViewFilter(const ViewPtr& view, const std::string& filter) {
  pugi::xml_document doc;
  if (!view || !doc.load_string(view->XML().c_str())) return;
  pugi::xml_node root = doc.document_element();
  pugi::xml_node node = root.child("filter");
  if (filter.empty()) {
    if (node) root.remove_child(node);
  } else {
    if (!node) node = root.append_child("filter");
    node.text().set(filter.c_str());
  }
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
  view->XML(out.str());
  view->Save();
}

class FilterDialog : public OutlookDialog {
public:
  FilterDialog(Machine& machine, const ExplorerPtr& explorer)
      : OutlookDialog(machine, explorer->Hwnd(), "Filter"), view_(explorer->CurrentView()) {
    Open(420, 300);
    AddStatic(0xFFFF, "Find items that match these criteria:", {10, 10, 400, 26});
    AddEdit(kFilterSqlEditId, ViewFilter(view_), {10, 30, 410, 230});
    AddButton(IDOK, "OK", {170, 260, 245, 283});
    AddButton(IDCANCEL, "Cancel", {250, 260, 325, 283});
    AddButton(kFilterClearAllId, "Clear All", {330, 260, 410, 283});
  }

protected:
  void OnCommand(int id) override {
    if (id == IDOK) {
      WriteViewFilter(view_, ItemText(kFilterSqlEditId));
      End();
    } else if (id == IDCANCEL) {
      End();
    } else if (id == kFilterClearAllId) {
      ItemText(kFilterSqlEditId, "");
    }
  }

private:
  ViewPtr view_;
};

}  // namespace

void RunFilterDialog(Machine& machine, const ExplorerPtr& explorer) {
  FilterDialog dialog(machine, explorer);
  dialog.RunForUser();
}

}  // namespace qy::outlook
