// The Menu Builder window over an emulated Outlook on a machine kept in a
// folder, so that its prompts and file windows (the Dialog program) can be
// answered: a small menus file, the window opened as a menu entry opens it,
// and readers of the tree.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <pugixml.hpp>
#include <string>

#include "builder/frmReport.h"
#include "builder/mReport.h"
#include "core/CallsUp.h"
#include "core/Process.h"
#include "core/mSettings.h"
#include "menus/mActionsReport.h"
#include "platform/win/Windows.h"
#include "tests/core/ErrorUiFixture.h"

namespace qy::test {

// Two user entries below the root: "&Work" with the category "Red", and
// "Blue".
inline constexpr const char* kBuilderMenusXml =
    "<?xml version=\"1.0\"?>"
    "<Node Level=\"0\" Criteria=\"\" Priority=\"1\" GroupString=\"#Group.Menu.Item#\">"
    "<Node.1 Caption=\"&amp;Work\" Criteria=\"\" MenuTypeIndex=\"1\" MenuType=\"Category\" SortOrder=\"1\" "
    "Priority=\"1\" Level=\"1\">"
    "<Node.1.1 Caption=\"Red\" Criteria=\"Red Category\" MenuTypeIndex=\"1\" MenuType=\"Category\" SortOrder=\"1\" "
    "Priority=\"1\" Level=\"2\"/>"
    "</Node.1>"
    "<Node.2 Caption=\"Blue\" Criteria=\"Blue Category\" MenuTypeIndex=\"1\" MenuType=\"Category\" SortOrder=\"2\" "
    "Priority=\"1\" Level=\"1\"/>"
    "</Node>";

class MenuBuilderTest : public ErrorUiTest {
protected:
  void SetUp() override {
    ErrorUiTest::SetUp();
    // The menus reach the Menu Builder (its progress, a new file's save)
    // through what it registers.
    hooks::InstallFromBuilder();
  }
  void TearDown() override {
    if (frmReport::Exists() && frmReport::Instance().IsLoaded()) frmReport::Instance().Unload();
    ErrorUiTest::TearDown();
  }
  // Outlook of the version, as the add-in holds it, with a menus file.
  void Start(std::int32_t version, const std::string& menusXml = kBuilderMenusXml) {
    HubHoldsOutlook(true, version);
    Globals& g = G();
    g.gsCategoriesFileName = AppFolder() / "Settings" / "Categories.xml";
    std::filesystem::create_directories(MenusFile().parent_path());
    WriteBytes(MenusFile(), menusXml);
    g.gsMenusFileName = MenusFile().string();
  }
  std::filesystem::path MenusFile() const { return AppFolder() / "Menus" / "Menus.xml"; }
  // The Menu Builder entry of a ribbon menu: the window opens at the entry
  // and its opening tick loads the tree.
  void Open(const std::string& sNodeName = "Node") {
    G().gsActionNode = sNodeName;
    mActions::ShowReport({});
    machine->windows().Advance(20);
  }
  static frmReport& Window() { return frmReport::Instance(); }
  static bool Loaded() { return frmReport::Exists() && frmReport::Instance().IsLoaded(); }
  static codejock::ReportControl& Tree() { return frmReport::Instance().Report; }
  static codejock::ReportRecordPtr Root() { return Tree().Records().Record(0); }
  static std::string ItemText(const codejock::ReportRecordPtr& record, std::int32_t column = mReport::kColItem) {
    return record->Item(column)->Caption();
  }
  // The records below the root as "Item[children]".
  static std::string TreeText(const codejock::ReportRecords& records) {
    std::string out;
    for (const auto& r : records.All()) {
      out += (out.empty() ? "" : " ") + ItemText(r);
      if (r->Childs().Count() > 0) out += "[" + TreeText(r->Childs()) + "]";
    }
    return out;
  }
  static std::string TreeText() { return TreeText(Root()->Childs()); }
  static bool SaveEnabled() { return Window().CommandBars.Action(ID_FILE_SAVE)->Enabled(); }
  std::string FileText() { return ReadBytes(MenusFile()); }
  // The captions of the saved file's entries, in document order.
  static std::string SavedCaptions(const std::filesystem::path& file) {
    pugi::xml_document doc;
    if (!doc.load_file(file.c_str())) return "(unreadable)";
    std::string out;
    for (const pugi::xpath_node& n : doc.select_nodes("//*[@Caption]"))
      out += std::string(out.empty() ? "" : " ") + n.node().attribute("Caption").value();
    return out;
  }
  // A new user entry under the root, as an edit of the tree leaves it.
  static void AddEntry(const std::string& sCaption, const codejock::ReportRecordPtr& parent = nullptr) {
    const codejock::ReportRecordPtr xParent = parent ? parent : Root();
    const codejock::ReportRecordPtr x = mReport::NewMenuRecord(xParent->Childs());
    x->Item(mReport::kColItem)->Value(sCaption);
    x->Item(mReport::kColCaption)->Value(sCaption);
    x->Item(mReport::kColCriteria)->Value(sCaption);
    x->Item(mReport::kColType)->Value(mReport::kMenuTypeCategory);
    x->Item(mReport::kColLevel)->Value(1);
    x->Item(mReport::kColSort)->Value(1);
    for (std::int32_t i = mReport::kColAddress; i < mReport::kMenuColumnCount; ++i) x->Item(i)->Value(std::string());
    Tree().Populate();
    MB().gbChanges = true;
    Window().CommandBars.Action(ID_FILE_SAVE)->Enabled(true);
  }
};

}  // namespace qy::test
