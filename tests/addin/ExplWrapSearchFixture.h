// Main-window wrappers made directly on an emulated Outlook (no add-in
// start), for the tests of the window handles and the search boxes.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "addin/ExplWrap.h"
#include "core/Process.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/NameSpace.h"
#include "platform/peers/ContactManager.h"
#include "tests/addin/mSinkInspFixture.h"

namespace qy::test {

// A mailbox with an Inbox, a Calendar, the contact manager's store and the
// main windows given.
inline std::string SearchMailbox(const std::string& windows) {
  return "<Mailbox><Store Name=\"Mailbox - Anna Lee\" Default=\"True\">"
         "<Folder Name=\"Inbox\" Default=\"Inbox\"><Item Id=\"m1\" Subject=\"Budget\"/></Folder>"
         "<Folder Name=\"Calendar\" Default=\"Calendar\"/>"
         "<Folder Name=\"Search Folders\"><Folder Name=\"All Mail\"/></Folder>"
         "</Store>"
         "<Store Name=\"Business Contact Manager\"><Folder Name=\"Business Contacts\" ItemType=\"Contact\"/></Store>" +
         windows + "</Mailbox>";
}

// The user's recent searches as the add-in keeps them, oldest first.
inline std::vector<std::string> RecentSearchTexts() {
  std::vector<std::string> texts;
  if (!G().goComboDoc) return texts;
  for (pugi::xml_node n : G().goComboDoc->document_element().child("SearchStrings").child("Recent").children("Search"))
    texts.emplace_back(n.attribute("SearchString").value());
  return texts;
}

class ExplWrapSearchTest : public OutlookTest {
protected:
  void Start(std::int32_t version, const std::string& windows = "<Explorer Folder=\"Inbox\"/>") {
    StartOutlook(version, SearchMailbox(windows));
    app->SetQuitWhenLastWindowCloses(false);
    G().gsAppTitle = "Quillory";
    G().gSearchEngineType = version >= 12 ? 4 : 0;
  }
  outlook::ExplorerPtr Explorer(std::int32_t index) { return app->Explorers()->Item(index); }
  outlook::FolderPtr Inbox() { return app->Session()->GetDefaultFolder(outlook::olFolderInbox); }
  outlook::FolderPtr ContactsOfManager() {
    return app->Session()->Folders()->Item("Business Contact Manager")->Folders()->Item("Business Contacts");
  }
  // A wrapper of the window with the key; on Outlook 2003 and 2007 with its
  // toolbar built (the toolbar's build looks for the handles).
  std::shared_ptr<ExplWrap> Wrap(const outlook::ExplorerPtr& explorer, const std::string& key) {
    auto wrap = std::make_shared<ExplWrap>();
    wrap->Key(key);
    wrap->Explorer(explorer);
    if (G().glOutlookVersion < 14) wrap->LoadExplorer("Test");
    wraps.push_back(wrap);
    return wrap;
  }
  std::shared_ptr<peers::ContactManager> InstallContactManager() {
    contactManager = peers::ContactManager::Install(app);
    return contactManager;
  }
  void TearDown() override {
    wraps.clear();
    contactManager.reset();
    if (app) IgnoreErrors([&] { app->Quit(); });
    OutlookTest::TearDown();
  }

  std::vector<std::shared_ptr<ExplWrap>> wraps;
  std::shared_ptr<peers::ContactManager> contactManager;
};

// The Outlook versions with an Instant Search box.
inline const std::vector<std::int32_t> kSearchVersions = {12, 14, 15};
inline const std::vector<std::int32_t> kAllVersions = {11, 12, 14, 15};

}  // namespace qy::test
