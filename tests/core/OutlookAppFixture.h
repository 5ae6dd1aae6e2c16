// The fixture of tests that run the add-in's units in an emulated Outlook
// without connecting the add-in: the core test fixture plus an emulated
// Outlook of one version built from a mailbox fixture, with the settings of
// an earlier start. tests/addin's AddInTest adds Office's side of the add-in
// (its host: connection order, ribbon, task panes) with the add-in object.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/mSettings.h"
#include "platform/office/OfficeTypes.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Mailbox.h"
#include "platform/win/Windows.h"
#include "tests/core/Fixture.h"

namespace qy::test {

// A mailbox with an Inbox (one mail), a Notes folder (one note) and the
// windows given.
inline std::string MailboxXml(const std::string& windows) {
  return "<Mailbox>"
         "<Categories><Category Name=\"Red Category\" Color=\"1\"/><Category Name=\"Blue Category\" Color=\"8\"/>"
         "</Categories>"
         "<Store Name=\"Mailbox - Anna Lee\" Default=\"True\">"
         "<Folder Name=\"Inbox\" Default=\"Inbox\"><Item Id=\"m1\" Subject=\"Budget\"/>"
         "<Item Id=\"m2\" Subject=\"Plans\"/></Folder>"
         "<Folder Name=\"Notes\" Default=\"Notes\"><Item Id=\"n1\"><Body>Call Bob</Body></Item></Folder>"
         "<Folder Name=\"Calendar\" Default=\"Calendar\"/><Folder Name=\"Contacts\" Default=\"Contacts\"/>"
         "<Folder Name=\"Deleted Items\" Default=\"DeletedItems\"/><Folder Name=\"Drafts\" Default=\"Drafts\"/>"
         "<Folder Name=\"Journal\" Default=\"Journal\"/><Folder Name=\"Junk E-mail\" Default=\"Junk\"/>"
         "<Folder Name=\"Outbox\" Default=\"Outbox\"/><Folder Name=\"Sent Items\" Default=\"SentMail\"/>"
         "<Folder Name=\"Tasks\" Default=\"Tasks\"/>"
         "</Store>" +
         windows + "</Mailbox>";
}

class OutlookAppTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    FixLanguageFacts();
  }
  void TearDown() override {
    if (app) IgnoreErrors([&] { app->Quit(); });
    app.reset();
    CoreTest::TearDown();
  }

  // Outlook of the version with the mailbox; windows: the Explorer and
  // Inspector elements of the fixture.
  // The settings are those of an earlier start (no first run): a version
  // and a menus file that exists.
  void StartOutlook(std::int32_t version, const std::string& windows = "<Explorer Folder=\"Inbox\"/>") {
    StartOutlookOn(MailboxXml(windows), version);
  }
  // The same on a mailbox text of the test's own.
  void StartOutlookOn(const std::string& mailboxXml, std::int32_t version) {
    app = outlook::LoadMailboxText(mailboxXml, version, *machine);
    app->SetQuitWhenLastWindowCloses(false);
    WriteBytes(MenusFile(), "<?xml version=\"1.0\"?><Menus/>");
    mSettings::SaveXMLSetting("Settings", "Version", "2.1.100");
    mSettings::SaveXMLSetting("Settings", "MenusFileName", MenusFile().string());
  }
  std::filesystem::path MenusFile() const { return AppFolder() / "Menus" / "Menus.xml"; }

  // The application object as Office hands it to the add-in.
  office::ObjectRef AppRef() const { return office::ObjectRef(office::ObjectKind::Application, app, "Application"); }

  platform::Windows& Win() { return machine->windows(); }

  std::string ErrorLog() { return ReadAnsi(AppFolder() / "Error.log"); }
  std::string DebugLogText() { return ReadAnsi(AppFolder() / "DebugCurrent.log"); }

  outlook::ApplicationPtr app;
};

}  // namespace qy::test
