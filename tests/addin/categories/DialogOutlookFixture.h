// Categorize runs that ask the user and show the progress window: Outlook on
// a machine kept in a folder, so that the Dialog program (a real second
// process) shows the questions and the progress window, answered through
// the machine's script file; the undo document and the conversation memory
// as the add-in's start-up leaves them, the category actions off.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "addin/mSinkExpl.h"
#include "core/CallsUp.h"
#include "core/mShared.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/NameSpace.h"
#include "platform/outlook/Session.h"
#include "platform/win/Windows.h"
#include "tests/core/ErrorUiFixture.h"

namespace qy::test {

class DialogOutlookTest : public ErrorUiTest {
protected:
  void StartOutlook(const std::string& mailbox) {
    app = outlook::LoadMailboxText(mailbox, 15, *machine);
    session = std::make_unique<outlook::Session>(app);
    Globals& g = G();
    g.golApp = app;
    g.gbOLAppSet = true;
    g.glOutlookVersion = 15;
    g.gbDisableCatActions = true;
    auto undo = std::make_shared<pugi::xml_document>();
    undo->append_child("Undo");
    g.goUndoDoc = undo;
    auto conversations = std::make_shared<pugi::xml_document>();
    conversations->append_child("Conversations");
    g.goConversationsDoc = conversations;
    explorer = session->OpenExplorer(session->Folder("Inbox"));
    // The wrappers are made here, not by a connection: their hooks too.
    hooks::InstallFromAddIn();
    mSinkExpl::AddExpl(explorer);
  }
  void TearDown() override {
    EXPECT_TRUE(DialogsEnded());
    changes.clear();
    watched.clear();
    mSinkExpl::ResetExplWraps();
    Process::Clear();
    session.reset();
    ErrorUiTest::TearDown();
  }

  outlook::ItemPtr Item(const std::string& id) { return session->FixtureItem(id); }
  void Select(const std::vector<outlook::ItemPtr>& items) { session->Select(explorer, items); }

  // The main window the runs disable.
  platform::HWND MainWindow() {
    outlook::ExplorerPtr window = explorer;
    office::CommandBarPtr noBar;
    return mSinkExpl::GetExplorerHandle("Test", window, noBar);
  }
  bool MainWindowEnabled() { return machine->windows().IsWindowEnabled(MainWindow()); }

  std::string Progress(const std::string& name) {
    return mShared::GetRegSetting("Progress Bar", name, "(missing)").Text();
  }

  // Runs whenever an item of the folder is saved again.
  void OnSave(const std::string& folder, std::function<void(const outlook::ItemPtr&)> handler) {
    const outlook::ItemsPtr items = session->Folder(folder)->Items();
    watched.push_back(items);
    changes.push_back(items->events.ItemChange.Connect(std::move(handler)));
  }

  // Waits (real time, at most 30 s) for the Dialog program's user to press
  // Cancel in the progress window.
  bool CancelPressed() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (Progress("Cancel") != "True") {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  // Every Dialog program started has ended (the progress window closes
  // itself once "Value" is negative).
  bool DialogsEnded() {
    platform::Processes& processes = machine->processes();
    for (const platform::StartedProcess& started : processes.Started()) {
      const platform::HANDLE h = processes.OpenProcess(platform::SYNCHRONIZE, false, started.pid);
      if (h == 0) continue;
      const bool ended = processes.WaitForSingleObject(h, 30000) == platform::WAIT_OBJECT_0;
      processes.CloseHandle(h);
      if (!ended) return false;
    }
    return true;
  }

  std::unique_ptr<outlook::Session> session;
  outlook::ExplorerPtr explorer;
  std::vector<outlook::ItemsPtr> watched;
  std::vector<platform::Connection> changes;
};

}  // namespace qy::test
