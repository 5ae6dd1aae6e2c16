// The Category Actions window and its settings dialog over a small mailbox:
// the rules file written before the window loads, the window loaded as its
// host loads it, and the scripted user for the modal dialog.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "categories/frmCatActOpt.h"
#include "categories/frmCatActions.h"
#include "categories/mCatActions.h"
#include "core/CallsUp.h"
#include "core/mFiles.h"
#include "platform/forms/User.h"
#include "tests/addin/mSinkInspFixture.h"

namespace qy::test {

inline const char* kCatActionsMailbox = R"(<Mailbox><Store Name="Mailbox" Default="True">
  <Folder Name="Inbox" Default="Inbox"><Item Id="mail" Subject="Budget"/><Folder Name="Projects"/></Folder>
  <Folder Name="Calendar" Default="Calendar"/>
  <Folder Name="Tasks" Default="Tasks"/>
  <Folder Name="Sent Items" Default="SentMail"/>
  <Folder Name="Deleted Items" Default="DeletedItems"/></Store></Mailbox>)";

// What the window uses of the folders above it, registered as the connected
// add-in registers it: the command-bar helpers, the shared grid editing, the
// Menu Builder (its row deletion, its window as an owner) and the theme
// manager.
inline void InstallCatActionsHooks() {
  hooks::InstallFromMenus();
  hooks::InstallFromEditor();
  hooks::InstallFromBuilder();
  hooks::InstallFromSettingsUi();
}

class CatActionsTest : public OutlookTest {
protected:
  void SetUp() override {
    OutlookTest::SetUp();
    G().gsActionsFileName = AppFolder() / "Settings" / "Actions.xml";
    user = &forms::User::Attach(*machine);
    InstallCatActionsHooks();
  }
  void TearDown() override {
    frmCatActions::Release();
    forms::User::Detach(*machine);
    OutlookTest::TearDown();
  }

  // Outlook of the version with the rules file holding the report records
  // given (an ActionReport with the default mask).
  void Start(std::int32_t version, const std::string& records = {}, const std::string& defaultMask = "1070") {
    StartOutlook(version, kCatActionsMailbox);
    WriteRules("<Actions Version=\"1.0\"><ActionReport DefaultActionSetting=\"" + defaultMask + "\">" + records +
               "</ActionReport></Actions>");
  }
  void WriteRules(const std::string& xml) {
    auto doc = std::make_shared<XmlDoc>();
    ASSERT_TRUE(doc->load_string(xml.c_str()));
    std::filesystem::path file = G().gsActionsFileName;
    mFiles::SaveIndentedDoc(doc, file, false, false);
    mCatActions::ReleaseActionsDoc();
  }
  // The rules file as it is on disk now.
  XmlDocPtr ReadRules() {
    XmlDocPtr doc = std::make_shared<XmlDoc>();
    bool bNew = false;
    mFiles::LoadDoc(doc, G().gsActionsFileName, "Actions", bNew);
    return doc;
  }
  static std::string Record(const std::string& categories, std::int32_t action, const std::string& value,
                            std::int32_t setting) {
    return "<ReportRecord Categories=\"" + categories + "\" Action=\"" + std::to_string(action) + "\" Value=\"" +
           value + "\" Setting=\"" + std::to_string(setting) + "\"/>";
  }
  // The Categories texts of the Action elements of a trigger section.
  static std::vector<std::string> Section(const XmlDocPtr& doc, std::int32_t bit) {
    std::vector<std::string> out;
    for (pugi::xml_node s : doc->document_element().children("ActionSetting"))
      if (std::string(s.attribute("Type").value()) == std::to_string(bit))
        for (pugi::xml_node a : s.children("Action")) out.emplace_back(a.attribute("Categories").value());
    return out;
  }
  std::string FolderID(const std::string& path) {
    const outlook::FolderPtr f = session->Folder(path);
    return f->EntryID() + "," + f->StoreID();
  }

  frmCatActions::Form& Window() { return frmCatActions::Instance(); }
  codejock::ReportControl& Grid() { return Window().CatActions; }
  // Loads the window as its host does before showing it.
  void Load() { frmCatActions::Load(); }
  codejock::ReportRecordItemPtr Cell(std::int32_t row, std::int32_t column) {
    return Grid().Records().Record(row)->Item(column);
  }
  std::string Text(std::int32_t row, std::int32_t column) { return Cell(row, column)->Caption(); }
  // Each row's Categories text, in grid order.
  std::vector<std::string> Rows() {
    std::vector<std::string> out;
    for (const auto& record : Grid().Records().All()) out.push_back(record->Item(0)->Caption());
    return out;
  }
  void Select(const std::vector<std::int32_t>& rows) {
    Grid().ClearSelection();
    for (std::int32_t r : rows) Grid().Row(r)->Selected(true);
    if (!rows.empty()) Grid().FocusedRow(Grid().Row(rows.front()));
  }
  bool SaveEnabled() { return Window().CommandBars.Action(frmCatActions::cmd::ID_FILE_SAVE)->Enabled(); }
  // Opens the cell's editor as a click on the focused row does.
  void EditCell(std::int32_t row, std::int32_t column) {
    Grid().FocusedRow(Grid().Row(row));
    bool cancel = false;
    const codejock::ReportColumnPtr c = Grid().Columns().Find(column);
    Window().CatActions_RequestEdit(Grid().Row(row), c, Cell(row, column), cancel);
    Grid().FocusedColumn(c);
    Grid().EditItem(Grid().Row(row), c);
  }
  // A value given to a cell as the grid gives it at the end of an edit;
  // answers whether it was taken.
  bool Change(std::int32_t row, std::int32_t column, codejock::ReportValue value) {
    bool cancel = false;
    const codejock::ReportColumnPtr c = Grid().Columns().Find(column);
    bool request = false;
    Window().CatActions_RequestEdit(Grid().Row(row), c, Cell(row, column), request);
    Window().CatActions_ValueChanging(Grid().Row(row), c, Cell(row, column), value, cancel);
    if (!cancel) Window().CatActions_ValueChanged(Grid().Row(row), c, Cell(row, column));
    return !cancel;
  }

  forms::User* user = nullptr;
};

}  // namespace qy::test
