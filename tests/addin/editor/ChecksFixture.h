// The Category Editor of an emulated main window with a small Inbox, and the
// user's mouse and keys in its grid at the cells of named rows.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Process.h"
#include "core/mSettings.h"
#include "editor/frmCategories.h"
#include "menus/mActionsCombos.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/Item.h"
#include "platform/win/Windows.h"
#include "tests/addin/ExplWrapFixture.h"
#include "tests/addin/editor/EditorFixture.h"

namespace qy::test {

// The master list Blue, Bonus and Red; items whose categories the tests read
// and write.
inline std::string ChecksMailboxXml(std::int32_t extraItems) {
  std::string more;
  for (std::int32_t i = 0; i < extraItems; ++i)
    more += "<Item Id=\"x" + std::to_string(i) + "\" Subject=\"More\" Categories=\"Red\"/>";
  return "<Mailbox><Categories>"
         "<Category Name=\"Blue\" Color=\"8\"/><Category Name=\"Bonus\" Color=\"1\"/>"
         "<Category Name=\"Red\" Color=\"0\"/></Categories>"
         "<Store Name=\"Mailbox - Anna Lee\" Default=\"True\">"
         "<Folder Name=\"Inbox\" Default=\"Inbox\" CurrentView=\"Messages\">"
         "<View Name=\"Messages\" Type=\"table\"/>"
         "<Item Id=\"br\" Subject=\"One\" Categories=\"Blue, Red\"/>"
         "<Item Id=\"b\" Subject=\"Two\" Categories=\"Blue\"/>"
         "<Item Id=\"work\" Subject=\"Three\" Categories=\"work, Extra\"/>"
         "<Item Id=\"none\" Subject=\"Four\"/>"
         "<Item Id=\"semi\" Subject=\"Five\" Categories=\"Red;Bonus\"/>" +
         more +
         "</Folder>"
         "<Folder Name=\"Notes\" Default=\"Notes\"/><Folder Name=\"Calendar\" Default=\"Calendar\"/>"
         "<Folder Name=\"Contacts\" Default=\"Contacts\"/><Folder Name=\"Tasks\" Default=\"Tasks\"/>"
         "<Folder Name=\"Deleted Items\" Default=\"DeletedItems\"/><Folder Name=\"Drafts\" Default=\"Drafts\"/>"
         "<Folder Name=\"Outbox\" Default=\"Outbox\"/><Folder Name=\"Sent Items\" Default=\"SentMail\"/>"
         "<Folder Name=\"Journal\" Default=\"Journal\"/><Folder Name=\"Junk E-mail\" Default=\"Junk\"/>"
         "</Store><Explorer Folder=\"Inbox\" Selection=\"none\" Active=\"True\"/></Mailbox>";
}

class ChecksTest : public ExplWrapTest, public ::testing::WithParamInterface<std::int32_t> {
protected:
  void StartEditor(std::int32_t version, std::int32_t extraItems = 0) {
    // Two stored time-outs of Outlook's Categories dialog: several items are
    // read one by one on Outlook 2007 too, as on the later versions.
    mSettings::SaveXMLSetting("Errors", "ErrorCatDialogCount", "2");
    StartEditorOn(ChecksMailboxXml(extraItems), version);
    if (HasFatalFailure()) return;
    // The grid as large as a pane beside the item list shows it.
    Grid().Move(0, 0, 250 * 15, 400 * 15);
  }
  frmCategories& Editor() { return *Form(); }
  codejock::ReportControl& Grid() { return Editor().CategoryEditor; }
  // The visible combo boxes of a kind on the window's toolbar.
  std::vector<std::string> Boxes(std::int32_t comboType) {
    std::vector<std::string> out;
    for (const auto& c : Wrap()->ComboBar()->Controls()->All())
      if (c->Type() == office::msoControlComboBox && c->HelpContextId() == comboType && c->Visible())
        out.push_back(c->Caption());
    return out;
  }
  // The toolbar as the menus leave it, with the Remove buttons of the kinds.
  void PrepareComboBar() {
    const office::CommandBarPtr bar = Wrap()->ComboBar();
    ASSERT_NE(bar, nullptr);
    for (std::int32_t type : {0, 1, 2}) {
      const std::string tag = mActions::RemoveButtonTag(type);
      if (!bar->FindControl(office::msoControlButton, {}, tag))
        bar->Controls()->Add(office::msoControlButton, {}, {}, {}, true)->Tag(tag);
    }
  }
  void SelectAndRead(const std::vector<std::string>& ids) {
    Select(ids);
    Advance(2000);
  }
  // The shown row of a category name.
  codejock::ReportRowPtr RowOf(const std::string& name) {
    for (const auto& row : Grid().Rows())
      if (std::get<std::string>(row->Record()->Item(2)->Value()) == name) return row;
    ADD_FAILURE() << "no row " << name;
    return nullptr;
  }
  std::int32_t Check(const std::string& name) {
    return std::get<std::int32_t>(RowOf(name)->Record()->Item(0)->Value());
  }
  std::int32_t CheckIcon(const std::string& name) { return RowOf(name)->Record()->Item(0)->Icon(); }
  // A point inside the cell of the row's item: on its image or to the right
  // of it.
  std::pair<std::int32_t, std::int32_t> At(const std::string& name, std::int32_t item, bool onImage = true) {
    const codejock::ReportRowPtr row = RowOf(name);
    const platform::RECT r = row->ItemRect(row->Record()->Item(item));
    return {onImage ? r.left + 5 : r.right - 2, (r.top + r.bottom) / 2};
  }
  void Click(const std::string& name, std::int32_t item = 0, int button = forms::vbLeftButton) {
    const auto [x, y] = At(name, item);
    Grid().UserMouseDown(button, 0, x, y);
    Grid().UserMouseUp(button, 0, x, y);
  }
  void Key(int vk, int shift = 0) { Grid().UserKey(vk, shift); }
  std::string Categories(const std::string& id) { return Item(id)->Categories(); }
};

}  // namespace qy::test
