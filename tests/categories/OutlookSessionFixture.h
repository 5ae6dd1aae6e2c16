// The core fixture plus an emulated Outlook built from a small mailbox, held
// as the add-in's golApp and opened in a session the tests drive, with the
// diagnostics trace on: what the units of categories/ and the folders above
// need of Outlook without the add-in connected.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/mSettings.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/Inspector.h"
#include "platform/outlook/Item.h"
#include "platform/outlook/Mailbox.h"
#include "platform/outlook/NameSpace.h"
#include "platform/outlook/Session.h"
#include "platform/win/Windows.h"
#include "platform/word/Word.h"
#include "tests/core/Fixture.h"

namespace qy::test {

inline const char* kRegistryMailbox = R"(<Mailbox>
  <Store Name="Mailbox - Anna Lee" Default="True">
    <Folder Name="Inbox" Default="Inbox">
      <Item Id="mail" Subject="Budget" Categories="Red;Blue"/>
      <Item Id="mail2" Subject="Travel plans"/>
      <Item Id="post" Class="Post" Subject="Notice"/>
      <Item Id="report" Class="Report" Subject="Undeliverable: Budget"/>
      <Item Id="remote" Class="Remote" Subject="Header only"/>
      <Item Id="document" Class="Document" Subject="Plan.doc"/>
      <Item Id="meetingrequest" Class="MeetingRequest" Subject="Review">
        <Appointment Subject="Review"/>
      </Item>
      <Item Id="taskrequest" Class="TaskRequest" Subject="Please do"/>
      <Item Id="taskaccept" Class="TaskRequestAccept" Subject="Accepted: Please do"/>
      <Item Id="taskdecline" Class="TaskRequestDecline" Subject="Declined: Please do"/>
      <Item Id="taskupdate" Class="TaskRequestUpdate" Subject="Updated: Please do"/>
    </Folder>
    <Folder Name="Calendar" Default="Calendar">
      <Item Id="appointment" Subject="Dentist"/>
    </Folder>
    <Folder Name="Contacts" Default="Contacts">
      <Item Id="contact" FullName="Ben Ortiz"/>
      <Item Id="distlist" Class="DistList" DLName="Team"/>
    </Folder>
    <Folder Name="Tasks" Default="Tasks">
      <Item Id="task" Subject="File taxes"/>
    </Folder>
    <Folder Name="Notes" Default="Notes">
      <Item Id="note"><Body>Call back</Body></Item>
    </Folder>
    <Folder Name="Journal" Default="Journal">
      <Item Id="journal" Subject="Phone call"/>
    </Folder>
    <Folder Name="Sent Items" Default="SentMail"/>
    <Folder Name="Deleted Items" Default="DeletedItems"/>
    <Folder Name="Outbox" Default="Outbox"/>
    <Folder Name="Drafts" Default="Drafts"/>
  </Store>
</Mailbox>)";

class OutlookSessionTest : public CoreTest {
protected:
  // Outlook of the major version with the mailbox (Word as the e-mail
  // editor of Outlook 2003 when wordMail is set).
  void StartOutlook(std::int32_t version, const std::string& mailbox = kRegistryMailbox, bool wordMail = false) {
    std::string xml = mailbox;
    if (wordMail) xml = text::Replace(xml, "<Mailbox>", "<Mailbox WordMail=\"True\">");
    app = outlook::LoadMailboxText(xml, version, *machine);
    session = std::make_unique<outlook::Session>(app);
    G().golApp = app;
    G().glOutlookVersion = version;
    // The category actions' rules file, as the start-up names it.
    G().gsActionsFileName = AppFolder() / "Settings" / "Actions.xml";
    // The conversation memory as the add-in's start-up leaves it.
    auto conversations = std::make_shared<pugi::xml_document>();
    conversations->append_child("Conversations");
    G().goConversationsDoc = conversations;
    // The global Word template's name, as the start-up sets it.
    G().gsGlobalTemplateFilename = AppFolder() / "Settings" / "Templates" / "Quillory.dot";
    if (wordMail) {
      word = word::Application::Create(office::CommandBarSystem::Create(11), "Normal.dot", 0, &machine->files());
      app->SetWordEditorFactory([this](const outlook::InspectorPtr&) {
        return office::ObjectRef(office::ObjectKind::Document, word->AddDocument("Mail" + std::to_string(++docs)),
                                 "Document");
      });
    }
    Diagnostics(true);
  }

  void Diagnostics(bool on) {
    mSettings::SaveXMLSetting("Errors", "Diagnostics", on);
    G().gbDiagnostics = on;
  }
  void Option(const std::string& key, bool on) { mSettings::SaveXMLSetting("Options", key, on); }

  outlook::ItemPtr Item(const std::string& id) { return session->FixtureItem(id); }
  // The item's window, opened as the user opens it.
  outlook::InspectorPtr Open(const std::string& id) { return session->OpenItem(Item(id)); }

  std::string DebugLogText() { return ReadAnsi(AppFolder() / "DebugCurrent.log"); }
  std::string ErrorLogText() { return ReadAnsi(AppFolder() / "Error.log"); }
  static std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
  }

  platform::Windows& Win() { return machine->windows(); }
  void Advance(std::uint64_t ms) { Win().Advance(ms); }

  void TearDown() override {
    // The process's objects go while the process is still there, then
    // Outlook, then the machine.
    Process::Clear();
    session.reset();
    app.reset();
    word.reset();
    CoreTest::TearDown();
  }

  outlook::ApplicationPtr app;
  std::unique_ptr<outlook::Session> session;
  word::ApplicationPtr word;
  int docs = 0;
};

}  // namespace qy::test
