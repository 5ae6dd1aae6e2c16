// What the tests of the emulated Outlook share: an in-memory machine with a
// virtual clock, the sample mailboxes, and a recorder of events in order.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Events.h"
#include "platform/Machine.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/Inspector.h"
#include "platform/outlook/Item.h"
#include "platform/outlook/Mailbox.h"
#include "platform/outlook/NameSpace.h"
#include "platform/outlook/Session.h"
#include "platform/win/Windows.h"
#include "tests/BuildPaths.h"

namespace qy::outlook::testing {

inline std::filesystem::path MailboxFile(const std::string& name) {
  return std::filesystem::path(qy::test::SourceDir()) / "platform" / "outlook" / "mailboxes" / name;
}

inline constexpr std::int32_t kVersions[] = {11, 12, 14, 15};

class OutlookTest : public ::testing::Test {
protected:
  void SetUp() override {
    machine = platform::Machine::InMemory();
    clock = &machine->UseVirtualClock({2012, 3, 7, 14, 30, 15, 0});
  }
  void TearDown() override {
    session.reset();
    app.reset();
  }

  // Loads a sample mailbox ("small.xml", "sample.xml") for a version.
  Application& Load(const std::string& name = "small.xml", std::int32_t version = 15) {
    session.reset();
    app = LoadMailbox(MailboxFile(name), version, *machine);
    session = std::make_unique<Session>(app);
    return *app;
  }
  Application& LoadText(const std::string& xml, std::int32_t version = 15) {
    session.reset();
    app = LoadMailboxText(xml, version, *machine);
    session = std::make_unique<Session>(app);
    return *app;
  }

  ItemPtr Fixture(const std::string& id) {
    auto item = app->FixtureItem(id);
    EXPECT_TRUE(item) << id;
    return item;
  }
  FolderPtr Folder(const std::string& pathOrDefault) {
    auto folder = session->Folder(pathOrDefault);
    EXPECT_TRUE(folder) << pathOrDefault;
    return folder;
  }
  platform::Windows& Win() { return machine->windows(); }

  std::unique_ptr<platform::Machine> machine;
  platform::VirtualClock* clock = nullptr;
  ApplicationPtr app;
  std::unique_ptr<Session> session;
};

// Keeps connections and writes what happened, in order.
class Recorder {
public:
  template <class... Args>
  void On(platform::Event<Args...>& event, const std::string& name) {
    connections_.push_back(event.Connect([this, name](Args...) { log.push_back(name); }));
  }
  void Clear() { log.clear(); }
  std::vector<std::string> log;

private:
  std::vector<platform::Connection> connections_;
};

// The error a call throws, as "number: description" ("" when it throws none).
inline std::string ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const platform::ComError& e) {
    return std::to_string(e.number()) + ": " + e.what();
  }
  return "";
}

}  // namespace qy::outlook::testing
