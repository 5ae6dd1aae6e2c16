// The Menu Builder's tree on a small menus file: the window loaded over an
// emulated Outlook, the file written from the text given, and readers of
// the rows and of the saved document.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "builder/frmClipboard.h"
#include "builder/frmReport.h"
#include "builder/mReport.h"
#include "core/Process.h"
#include "tests/categories/HubOutlook.h"
#include "tests/core/OutlookAppFixture.h"

namespace qy::test {

// The user's entries between entries the add-in generates: "&Work" (a group
// of two categories, with the "Any" entry of a group inside) and "Bob" (an
// address), after the generated "Standard" popup.
inline constexpr const char* kMenusXml =
    "<?xml version=\"1.0\"?>"
    "<Node Level=\"0\" Criteria=\"\" Priority=\"1\" Version=\"2.1.100\" GroupString=\"#Group.Menu.Item#\">"
    "<Node.1 Caption=\"Standard\" Priority=\"3\" Level=\"1\"/>"
    "<Node.2 Caption=\"&amp;Work\" Criteria=\"#Group.Menu.Item#\" MenuTypeIndex=\"1\" MenuType=\"Category\" "
    "SortOrder=\"2\" Priority=\"1\" Level=\"1\">"
    "<Node.2.1 Caption=\"Any\" Criteria=\"Red Category,Blue Category\" Priority=\"2\" Level=\"2\"/>"
    "<Node.2.2 Caption=\"Red\" Criteria=\"Red Category\" MenuTypeIndex=\"1\" SortOrder=\"3\" Priority=\"1\" "
    "Level=\"2\"/>"
    "<Node.2.3 Caption=\"Blue\" Criteria=\"Blue Category\" MenuTypeIndex=\"1\" SortOrder=\"1\" Priority=\"1\" "
    "Level=\"2\"/>"
    "</Node.2>"
    "<Node.3 Caption=\"Bob\" Criteria=\"bob@example.com\" MenuTypeIndex=\"2\" SortOrder=\"1\" Priority=\"1\" "
    "Level=\"1\"/>"
    "</Node>";

class MenuTreeTest : public OutlookAppTest {
protected:
  void SetUp() override { OutlookAppTest::SetUp(); }
  // Outlook of the version with the Menu Builder window loaded and empty.
  void Start(std::int32_t version, const std::string& menusXml = kMenusXml) {
    StartOutlook(version);
    HubHoldsOutlook(app, version, AppFolder());
    Globals& g = G();
    g.gsAppTitle = "Quillory";
    g.gsAppVersion = "2.1.100";
    g.gsMenusFileName = MenusFile().string();
    // Loaded unseen, as the wizard loads it: the tree fills at once, from
    // a file that loads; the case's own file is read by its loads.
    WriteBytes(MenusFile(), kMenusXml);
    g.gbReportWizardLoad = true;
    frmReport::Instance().Load();
    ASSERT_TRUE(MB().gbReportLoaded);
    WriteBytes(MenusFile(), menusXml);
    // The window's first load is over: later loads read the file.
    g.gsActionNode.clear();
  }
  void TearDown() override {
    if (frmReport::Exists() && frmReport::Instance().IsLoaded()) frmReport::Instance().Unload();
    OutlookAppTest::TearDown();
  }
  // Loads the menus file into the tree (all flags false).
  void Load() {
    bool bLoadError = false;
    bool bBackupFile = false;
    bool bLoadGlobalDoc = false;
    mReport::LoadReport(bLoadError, bBackupFile, bLoadGlobalDoc);
  }

  static codejock::ReportControl& Tree() { return frmReport::Instance().Report; }
  static codejock::ReportRecordPtr Root() { return Tree().Records().Record(0); }
  // The record at the path of child positions below the root.
  static codejock::ReportRecordPtr At(std::initializer_list<std::int32_t> path) {
    codejock::ReportRecordPtr record = Root();
    for (const std::int32_t i : path) record = record->Childs().Record(i);
    return record;
  }
  static std::string ItemText(const codejock::ReportRecordPtr& record, std::int32_t column) {
    return record->Item(column)->Caption();
  }
  // The records below the root as "Item(Level,Address)[children]".
  static std::string TreeText(const codejock::ReportRecords& records) {
    std::string out;
    for (const auto& r : records.All()) {
      out += (out.empty() ? "" : " ") + ItemText(r, mReport::kColItem) + "(" + ItemText(r, mReport::kColLevel) + "," +
             ItemText(r, mReport::kColAddress) + ")";
      if (r->Childs().Count() > 0) out += "[" + TreeText(r->Childs()) + "]";
    }
    return out;
  }
  static std::string TreeText() { return TreeText(Root()->Childs()); }
  // The shown rows' Item texts, in display order.
  static std::vector<std::string> ShownRows() {
    std::vector<std::string> out;
    for (const auto& row : Tree().Rows()) out.push_back(ItemText(row->Record(), mReport::kColItem));
    return out;
  }
  static std::string FocusedItem() {
    const codejock::ReportRowPtr row = Tree().FocusedRow();
    return row ? ItemText(row->Record(), mReport::kColItem) : "(none)";
  }
  std::string ErrorLog() const {
    const std::filesystem::path log = AppFolder() / "Error.log";
    return std::filesystem::exists(log) ? ReadAnsi(log) : "";
  }
  // The saved menus file.
  static pugi::xml_node Saved(pugi::xml_document& doc, const std::filesystem::path& file) {
    EXPECT_TRUE(doc.load_file(file.c_str()));
    return doc.document_element();
  }
  // The saved entry element with the caption (searched at any depth).
  static pugi::xml_node SavedEntry(const pugi::xml_node& root, const std::string& caption) {
    return root.find_node([&](const pugi::xml_node& n) { return caption == n.attribute("Caption").value(); });
  }
};

// The tree's columns and layouts.
class ColumnsTest : public MenuTreeTest {
protected:
  std::vector<std::int32_t> VisibleColumns() {
    std::vector<std::int32_t> out;
    for (const auto& c : Tree().Columns().All())
      if (c->Visible()) out.push_back(c->ItemIndex());
    return out;
  }
  // The Clipboard pane's grid stands in for the twin.
  void Initialize() { mReport::InitializeReport(Tree(), Mask()); }
  static codejock::ReportControl& Mask() { return frmClipboard::Instance().Clipboard; }
};

}  // namespace qy::test
