// A fixture for the main-window wrapper's events: the add-in connected to an
// emulated Outlook of one version whose mailbox has, besides the default
// folders, an All search folder and Taglocity's search folder; the wrappers
// are made by the add-in as Outlook announces its windows.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "addin/ExplWrap.h"
#include "addin/mSinkExpl.h"
#include "core/Process.h"
#include "core/mSettings.h"
#include "editor/frmCategories.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/Mailbox.h"
#include "platform/outlook/Session.h"
#include "tests/addin/dsrAddInTestFixture.h"

namespace qy::test {

inline std::string WrapMailboxXml(const std::string& windows, const std::string& moreInboxItems = "") {
  return "<Mailbox>"
         "<Store Name=\"Mailbox - Anna Lee\" Default=\"True\">"
         "<Folder Name=\"Inbox\" Default=\"Inbox\" CurrentView=\"Messages\">"
         "<View Name=\"Messages\" Type=\"table\"/><View Name=\"By Sender\" Type=\"table\"/>"
         "<Item Id=\"m1\" Subject=\"Budget\"/>"
         "<Item Id=\"m2\" Subject=\"Plans\"/><Item Id=\"m3\" Subject=\"Travel\"/>" +
         moreInboxItems +
         "</Folder>"
         "<Folder Name=\"Calendar\" Default=\"Calendar\"><Item Id=\"a1\" Subject=\"Dentist\"/></Folder>"
         "<Folder Name=\"Notes\" Default=\"Notes\"><Item Id=\"n1\"><Body>Call Bob</Body></Item></Folder>"
         "<Folder Name=\"Contacts\" Default=\"Contacts\"/><Folder Name=\"Tasks\" Default=\"Tasks\"/>"
         "<Folder Name=\"Deleted Items\" Default=\"DeletedItems\"/><Folder Name=\"Drafts\" Default=\"Drafts\"/>"
         "<Folder Name=\"Outbox\" Default=\"Outbox\"><Item Id=\"o1\" Subject=\"Waiting\"/></Folder>"
         "<Folder Name=\"Sent Items\" Default=\"SentMail\"/><Folder Name=\"Journal\" Default=\"Journal\"/>"
         "<Folder Name=\"Junk E-mail\" Default=\"Junk\"/>"
         "<Folder Name=\"Projects\" ItemType=\"Mail\"><Item Id=\"p1\" Subject=\"Plan\"/></Folder>"
         "<Folder Name=\"search folders\" ItemType=\"Mail\">"
         "<Folder Name=\"All Mail\" ItemType=\"Mail\"><Item Id=\"s1\" Subject=\"Found\"/></Folder></Folder>"
         "<Folder Name=\"Taglocity Search\" ItemType=\"Mail\"><Item Id=\"t1\" Subject=\"Tagged\"/></Folder>"
         "</Store>" +
         windows + "</Mailbox>";
}

class ExplWrapTest : public AddInTest {
protected:
  // Outlook of the version with its windows, the add-in connected at start-up
  // and Outlook's start-up complete; diagnostics on.
  void Start(std::int32_t version, const std::string& windows = "<Explorer Folder=\"Inbox\"/>",
             const std::string& moreInboxItems = "") {
    StartOutlookOn(WrapMailboxXml(windows, moreInboxItems), version);
    mSettings::SaveXMLSetting("Errors", "Diagnostics", true);
    session = std::make_unique<outlook::Session>(app);
    MakeHost();
    ASSERT_TRUE(host->Connect(office::ext_cm_Startup));
    host->StartupComplete();
    G().gbDiagnostics = true;
  }
  // Outlook of the version on the mailbox text, the add-in connected at
  // start-up (an empty menus file) and the first window's Category Editor
  // shown. Settings stored before the call are read at the connection.
  void StartEditorOn(const std::string& mailboxXml, std::int32_t version) {
    StartOutlookOn(mailboxXml, version);
    session = std::make_unique<outlook::Session>(app);
    MakeHost();
    ASSERT_TRUE(host->Connect(office::ext_cm_Startup));
    host->StartupComplete();
    ShowEditor();
  }
  void TearDown() override {
    session.reset();
    AddInTest::TearDown();
  }

  outlook::ExplorerPtr Explorer(std::int32_t index = 1) { return app->Explorers()->Item(index); }
  mSinkExpl::ExplWrapPtr Wrap(std::size_t index = 1) {
    const auto wraps = mSinkExpl::ExplWraps();
    return index <= wraps.size() ? wraps[index - 1] : nullptr;
  }
  std::shared_ptr<frmCategories> Form(std::size_t index = 1) { return Wrap(index)->frmCategories(); }
  outlook::FolderPtr Folder(const std::string& pathOrDefault) { return session->Folder(pathOrDefault); }
  outlook::FolderPtr Sub(const std::string& path) { return session->Folder("\\\\Mailbox - Anna Lee\\" + path); }
  outlook::ItemPtr Item(const std::string& id) { return session->FixtureItem(id); }

  // Shows the window's Category Editor: the task pane's from Outlook 2010 on
  // (loaded at start-up), else loaded by the window's next view switch; then
  // lets the reads that this started end, long enough ago that the next
  // selection change is no quick succession.
  void ShowEditor(std::int32_t index = 1) {
    if (G().glOutlookVersion < 14) {
      session->SwitchFolder(Explorer(index), Folder("Notes"));
      session->SwitchFolder(Explorer(index), Folder("Inbox"));
    }
    Advance(2000);
    ASSERT_TRUE(Form(static_cast<std::size_t>(index))->Loaded());
  }
  void Select(const std::vector<std::string>& ids, std::int32_t index = 1) {
    std::vector<outlook::ItemPtr> items;
    for (const std::string& id : ids) items.push_back(Item(id));
    session->Select(Explorer(index), items);
  }
  void Advance(std::uint64_t ms) { Win().Advance(ms); }

  static std::size_t Count(const std::vector<std::string>& calls, const std::string& name) {
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), name));
  }
  static std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
  }
  std::size_t Reads(std::size_t index = 1) { return Count(Form(index)->Received(), "ReadCategories"); }

  // A combo box of the type on the window's toolbar (Outlook 2003 and 2007).
  office::CommandBarControlPtr AddCombo(std::int32_t comboType, const std::string& caption, std::size_t index = 1) {
    auto box = Wrap(index)->ComboBar()->Controls()->Add(office::msoControlComboBox, {}, {}, {}, true);
    box->HelpContextId(comboType);
    box->Caption(caption);
    return box;
  }
  std::vector<std::string> ComboCaptions(std::size_t index = 1) {
    std::vector<std::string> out;
    for (const auto& c : Wrap(index)->ComboBar()->Controls()->All())
      if (c->Type() == office::msoControlComboBox) out.push_back(c->Caption());
    return out;
  }

  std::unique_ptr<outlook::Session> session;
};

// The four Outlook versions, for the cases that run on each.
inline const std::vector<std::int32_t> kAllVersions = {11, 12, 14, 15};

}  // namespace qy::test
