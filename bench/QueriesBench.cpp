// The normal form of a long category string: what the categorize engine
// computes on the user-interface thread for every arriving mail; and the
// emulated Outlook applying a view filter and an Instant Search, as the
// add-in's queries make them, to a folder of 100,000 items.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "categories/mQueries.h"
#include "core/Process.h"
#include "platform/Machine.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/Item.h"
#include "platform/outlook/Mailbox.h"
#include "platform/outlook/NameSpace.h"
#include "platform/outlook/Session.h"

namespace {

using namespace qy;

// 1,000 categories, each named twice more in other letter cases further on.
std::string CategoryText(int count) {
  std::string text;
  const auto add = [&](const std::string& name) { text += (text.empty() ? "" : ", ") + name; };
  for (int i = 0; i < count; ++i) add("Project Category " + std::to_string(i));
  for (int i = 0; i < count; i += 2) add("PROJECT CATEGORY " + std::to_string(i));
  for (int i = 1; i < count; i += 2) add("project category " + std::to_string(i));
  return text;
}

void BM_RemoveRepeats(benchmark::State& state) {
  auto machine = platform::Machine::InMemory();
  Process::Reset(*machine);
  const std::string text = CategoryText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    bool bAllRepeats = false;
    benchmark::DoNotOptimize(mQueries::RemoveRepeats(text, bAllRepeats));
  }
  state.counters["categories"] = static_cast<double>(state.range(0));
  Process::Clear();
}
BENCHMARK(BM_RemoveRepeats)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

// Outlook 2013 on a machine whose clock stands at 3/7/2012, with an Inbox of
// `count` mails: every third in "Business", received over the last 100 days.
struct BigInbox {
  explicit BigInbox(int count) {
    machine = platform::Machine::InMemory();
    machine->UseVirtualClock({2012, 3, 7, 14, 30, 0, 0});
    app = outlook::LoadMailboxText(R"(<Mailbox><Store Name="Mailbox"><Folder Name="Inbox" Default="Inbox"/></Store>
                                      <Explorer Folder="Inbox"/></Mailbox>)",
                                   15, *machine);
    session = std::make_unique<outlook::Session>(app);
    inbox = session->Folder("Inbox");
    static const char* const categories[] = {"Business", "Travel, Personal", ""};
    for (int i = 0; i < count; ++i) {
      auto item = outlook::MakeItem(app, outlook::olMail);
      item->HostSet("Subject", "Message " + std::to_string(i));
      item->HostSet("SenderName", i % 2 ? "Ben Ortiz" : "Carla Diaz");
      item->HostSet("Categories", std::string(categories[i % 3]));
      item->HostSet("ReceivedTime", 40975.0 - (i % 100) + 0.25);
      item->MarkStored(true);
      inbox->InsertItem(item);
    }
    explorer = app->HostActiveExplorer();
  }
  std::unique_ptr<platform::Machine> machine;
  outlook::ApplicationPtr app;
  std::unique_ptr<outlook::Session> session;
  outlook::FolderPtr inbox;
  outlook::ExplorerPtr explorer;
};

constexpr int kBigInbox = 100000;

void BM_ViewFilterRows(benchmark::State& state) {
  BigInbox box(kBigInbox);
  auto view = box.inbox->CurrentViewObject();
  view->HostSetFilter(
      "\"urn:schemas-microsoft-com:office:office#Keywords\" LIKE 'Business' AND "
      "%ThisWeek(\"urn:schemas:httpmail:datereceived\")%");
  std::size_t rows = 0;
  for (auto _ : state) {
    rows = view->Rows().size();
    benchmark::DoNotOptimize(rows);
  }
  state.SetItemsProcessed(state.iterations() * kBigInbox);
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_ViewFilterRows)->Unit(benchmark::kMillisecond);

void BM_InstantSearchList(benchmark::State& state) {
  BigInbox box(kBigInbox);
  box.explorer->Search("category:=\"Business\" AND received:thisweek AND from:ortiz");
  std::size_t rows = 0;
  for (auto _ : state) {
    rows = box.explorer->HostListedItems().size();
    benchmark::DoNotOptimize(rows);
  }
  state.SetItemsProcessed(state.iterations() * kBigInbox);
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_InstantSearchList)->Unit(benchmark::kMillisecond);

}  // namespace
