// The fixture of the tests of the error windows, the central handler and the
// support mail: the process runs on a machine kept in a folder, so that the
// Dialog program (a real second process started by mTools::DialogBox) shares
// its registry; the scripted user answers the add-in's own windows in this
// process and the Dialog program's windows through the machine's script file.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/mSettings.h"
#include "platform/Machine.h"
#include "platform/Processes.h"
#include "platform/forms/Form.h"
#include "platform/forms/User.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Item.h"
#include "platform/outlook/Mailbox.h"
#include "tests/core/Fixture.h"

namespace qy::test {

// One store with the default mail folders, the add-in's COM entry and, with
// a window, one main window on the Inbox.
inline std::string MailboxXml(bool withWindow) {
  std::string xml =
      "<Mailbox UserName=\"Anna Lee\" UserAddress=\"anna.lee@example.com\">"
      "<COMAddIns><COMAddIn ProgId=\"TWQuillory.dsrAddIn\" Description=\"Quillory Add-in for Outlook\" "
      "Connect=\"True\"/></COMAddIns>"
      "<Store Name=\"Mailbox - Anna Lee\" FilePath=\"C:\\Mail\\anna.pst\" Default=\"True\">"
      "<Folder Name=\"Inbox\" Default=\"Inbox\"/><Folder Name=\"Outbox\" Default=\"Outbox\"/>"
      "<Folder Name=\"Sent Items\" Default=\"SentMail\"/><Folder Name=\"Drafts\" Default=\"Drafts\"/>"
      "<Folder Name=\"Deleted Items\" Default=\"DeletedItems\"/></Store>";
  if (withWindow) xml += "<Explorer Folder=\"Inbox\" Active=\"True\"/>";
  return xml + "</Mailbox>";
}

class ErrorUiTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    Process::Clear();
    // The machine writes only inside its folder: the add-in lives there.
    machine = platform::Machine::Open(root / "Machine");
    addIn = root / "Machine" / "Program Files" / "Tarnwick" / "Quillory";
    std::filesystem::create_directories(addIn);
    StartProcess(AppFolder()).g.gsEmailAddress = "help@mail.tarnwick.example";
    FixLanguageFacts();
    user = &forms::User::Attach(*machine);
  }

  void TearDown() override {
    Process::Clear();
    forms::User::Detach(*machine);
    CoreTest::TearDown();
  }

  // The add-in's folder, inside the machine's.
  std::filesystem::path AppFolder() const { return addIn; }

  // --- Outlook ----------------------------------------------------------------
  // Outlook (2013) as the event hub holds it, with or without a main window.
  std::shared_ptr<outlook::Application> HubHoldsOutlook(bool withWindow = true, std::int32_t version = 15) {
    app = outlook::LoadMailboxText(MailboxXml(withWindow), version, *machine);
    Globals& g = G();
    g.golApp = app;
    g.gbOLAppSet = true;
    g.glOutlookVersion = version;
    return app;
  }
  bool AddInConnected() { return app->AddIns()->Item("TWQuillory.dsrAddIn")->Connect(); }

  // --- The Dialog program's user ----------------------------------------------------
  void DialogWill(const std::string& lines) {
    forms::User::AppendScript(forms::User::ScriptFileFor(machine->folder()), lines + "\n");
  }
  // The expectations the Dialog program has not used.
  std::string DialogScriptLeft() {
    std::string left;
    std::istringstream in(ReadBytes(forms::User::ScriptFileFor(machine->folder())));
    for (std::string line; std::getline(in, line);) {
      if (!text::Trim(line).empty()) left += line + "\n";
    }
    return left;
  }
  // The number of Dialog programs started.
  std::size_t DialogRuns() { return machine->processes().Started().size(); }

  // --- What the user saw in this process ------------------------------------------
  std::vector<std::string> Captions() const {
    std::vector<std::string> out;
    for (const forms::User::Seen& s : user->Windows()) out.push_back(s.window.caption);
    return out;
  }
  // The windows that no expectation answered.
  std::vector<std::string> Unanswered() const {
    std::vector<std::string> out;
    for (const forms::User::Seen& s : user->Windows()) {
      if (s.answeredBy == "unexpected") out.push_back(s.window.Describe());
    }
    return out;
  }
  // The texts of the system message boxes shown in this process.
  std::vector<platform::ShownMessageBox> Boxes() { return machine->ui().Shown(); }

  // --- Files and settings -------------------------------------------------------------
  std::string Log() { return ReadAnsi(AppFolder() / "Error.log"); }
  std::string Setting(const std::string& section, const std::string& key) {
    return mSettings::GetXMLSettingText(section, key, "(none)");
  }

  // Records a failure of a top-level procedure with the number and hands it
  // to the central handler.
  static void Fail(std::int32_t number, const std::string& description = "Something went wrong",
                   const std::string& userMessage = {}) {
    TopLevel({"Test.Procedure(sArg)", [] { return Values{"x"}; }},
             [&] { Raise(number, description, {}, userMessage); });
  }

  forms::User* user = nullptr;
  std::shared_ptr<outlook::Application> app;
  std::filesystem::path addIn;
};

}  // namespace qy::test
