// The categorize engine on a large selection of the emulated Outlook 2013:
// adding, replacing and removing a category on 10,000 selected mail items
// (undo step and progress window included) next to a plain loop that reads,
// writes and saves the same items and to the floor loop that makes the
// engine's own object-model calls in its order (bench/SameCallsLoop.h); the
// engine's runs report their ratio to both, timed in the same run, also with
// the progress window really shown (BM_EngineWindowShown). Undo and redo of
// such a step, categorizing
// and undoing items (also through Undo Selected) of as many conversations as
// there are items (1,000 to 100,000), and the automatic categorizing of
// arriving mail from the conversation memory. Per-item times come from the
// items-processed rate; heap_per_item (bytes the heap keeps after a run, per
// item) shows whether memory grows linearly with the selection.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "addin/mEvents.h"
#include "bench/ConnectedAddIn.h"
#include "bench/SameCallsLoop.h"
#include "categories/ProgressRun.h"
#include "categories/mActionsDerazozade.h"
#include "categories/mSpecialDocs.h"
#include "core/Process.h"
#include "core/mTools.h"
#include "platform/Machine.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/Item.h"
#include "platform/outlook/Mailbox.h"
#include "platform/outlook/NameSpace.h"
#include "platform/outlook/Session.h"
#include "platform/win/Windows.h"

namespace {

using namespace qy;

constexpr const char* kTopic = "Quarterly figures";

// Outlook 2013 with n mail items in the Inbox, each "Business", all of one
// conversation (or each of a conversation of its own), shown and selected in
// a main window; the add-in connected as Outlook connects it at start-up
// (so that the main window has its wrapper, as a run expects), with an
// empty undo document and conversation memory.
class Mailbox {
public:
  // With bWindowShown the machine is kept in a folder, so that the Dialog
  // program that a run starts for its progress window opens this machine
  // and shows the window, as it does for a user; the run then waits for the
  // window to take its request. On a machine in memory (the default) the
  // program finds no machine to open ("Dialog: no machine to run on") and
  // ends at once, and the run does not wait for it: the window's start is
  // then not part of the run, but the registry the progress window is told
  // through stays in memory, as Windows keeps it (the emulated registry of
  // a folder machine is a database file that every write locks).
  explicit Mailbox(int n, bool bDistinctTopics = false, bool bWindowShown = false) {
    if (bWindowShown) {
      folder_ = std::filesystem::temp_directory_path() / ("qy-bench-machine-" + std::to_string(::getpid()));
      std::error_code ec;
      std::filesystem::remove_all(folder_, ec);
      machine_ = platform::Machine::Open(folder_);
    } else {
      machine_ = platform::Machine::InMemory();
    }
    machine_->UseVirtualClock({2013, 5, 6, 9, 0, 0, 0});
    std::string xml =
        "<Mailbox><Store Name=\"Mailbox - Anna Lee\" Default=\"True\">"
        "<Folder Name=\"Inbox\" Default=\"Inbox\">";
    for (int i = 0; i < n; ++i)
      xml += "<Item Id=\"m" + std::to_string(i) + "\" Subject=\"Figures " + std::to_string(i) +
             "\" ConversationTopic=\"" + (bDistinctTopics ? "Topic " + std::to_string(i) : std::string(kTopic)) +
             "\" Categories=\"Business\"/>";
    xml += "</Folder>" + bench::OtherDefaultFolders() + "</Store><Explorer Folder=\"Inbox\"/></Mailbox>";
    app_ = outlook::LoadMailboxText(xml, 15, *machine_);
    app_->SetQuitWhenLastWindowCloses(false);
    session_ = std::make_unique<outlook::Session>(app_);
    addin_ = std::make_unique<bench::ConnectedAddIn>(*machine_, app_, 15, "categorize");
    machine_->windows().Advance(2000);
    // The Dialog program in its place, as the first progress window the
    // add-in ever showed left it: the runs measure the steady state.
    mTools::LoadDataIntoFile("Dialog.exe", addin_->Folder() / "Dialog.exe", false);
    ClearUndo();
    ClearConversations();
    inbox_ = session_->Folder("Inbox");
    explorer_ = app_->Explorers()->Item(1);
    items_ = inbox_->StoredItems();
    session_->Select(explorer_, items_);
    machine_->windows().Advance(2000);
  }
  ~Mailbox() {
    mEvents::ResetAddItemEvents();
    items_.clear();
    explorer_.reset();
    inbox_.reset();
    addin_.reset();
    session_.reset();
    app_.reset();
    machine_.reset();
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }

  // Every item's categories as the plain loop writes them.
  void SetAll(const std::string& categories) {
    for (const auto& item : items_) {
      item->Categories(categories);
      item->Save();
    }
  }
  // The plain loop's job: each item's categories read, and written and
  // saved where they change, the Outlook calls the engine cannot do without.
  [[gnu::noinline]] void Recategorize(const std::string& categories) {
    for (const auto& item : items_) {
      if (item->Categories() == categories) continue;
      item->Categories(categories);
      item->Save();
    }
  }
  // The engine's object-model calls with no add-in logic, each item given
  // `categories`: the run's own reads around the collection included.
  [[gnu::noinline]] void SameCalls(const std::string& categories) {
    bench::SameCallsLoop(explorer_, nullptr, [&](const std::string&) { return categories; },
                         {.bRun = true, .olApp = app_});
  }
  // A progress window started and closed as a run does it, with nothing in
  // between: what showing one costs a run.
  void StartProgressWindow() {
    ProgressRun progress;
    progress.Open(explorer_, "Preparing selected items...", "mActions.TagItems", true);
    ProgressRun::CloseWindow();
    progress.Release();
  }
  // One run of the engine over the selection, as a menu pick makes it.
  void TagSelection(std::string categories, bool bReplace, bool bRemove) {
    bool bProgressBar = false;
    mActions::TagItems(explorer_, categories, bReplace, bRemove, 2, bProgressBar);
  }
  // A fresh undo document, so that each run starts from the same state.
  static void ClearUndo() {
    G().goUndoDoc = std::make_shared<pugi::xml_document>();
    G().goUndoDoc->append_child("Categorizations");
  }
  // A fresh conversation memory, as at the first start.
  static void ClearConversations() {
    G().goConversationsDoc = std::make_shared<pugi::xml_document>();
    G().goConversationsDoc->append_child("Conversations");
  }
  static std::size_t Conversations() {
    const pugi::xml_node root = G().goConversationsDoc->document_element();
    return static_cast<std::size_t>(std::distance(root.begin(), root.end()));
  }

  platform::Machine& machine() { return *machine_; }
  outlook::Session& session() { return *session_; }
  const outlook::FolderPtr& inbox() { return inbox_; }
  const outlook::ExplorerPtr& explorer() { return explorer_; }
  const std::vector<outlook::ItemPtr>& items() { return items_; }

private:
  std::filesystem::path folder_;  // the machine's, when kept in one
  std::unique_ptr<platform::Machine> machine_;
  outlook::ApplicationPtr app_;
  std::unique_ptr<outlook::Session> session_;
  std::unique_ptr<bench::ConnectedAddIn> addin_;
  outlook::FolderPtr inbox_;
  outlook::ExplorerPtr explorer_;
  std::vector<outlook::ItemPtr> items_;
};

std::size_t HeapInUse() {
  return mallinfo2().uordblks;
}

// The three changes each benchmark makes, from the same starting state.
enum Change { kAdd, kReplace, kRemove };
struct Step {
  const char* before;  // the items' categories before the change
  const char* after;   // and after it (what the plain loop writes)
  const char* picked;  // the category the engine is given
  bool bReplace;
  bool bRemove;
};
constexpr Step kSteps[] = {
    {"Business", "Business, Travel", "Travel", false, false},
    {"Business, Travel", "Personal", "Personal", true, false},
    {"Personal, Travel", "Travel", "Personal", false, true},
};

// A loop of the mailbox (Recategorize or SameCalls) timed on its own.
void TimeLoop(benchmark::State& state, void (Mailbox::*loop)(const std::string&)) {
  const int n = static_cast<int>(state.range(1));
  Mailbox mailbox(n);
  const Step& step = kSteps[state.range(0)];
  for (auto _ : state) {
    state.PauseTiming();
    mailbox.SetAll(step.before);
    state.ResumeTiming();
    (mailbox.*loop)(step.after);
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_PlainLoop(benchmark::State& state) {
  TimeLoop(state, &Mailbox::Recategorize);
}

void BM_SameCallsLoop(benchmark::State& state) {
  TimeLoop(state, &Mailbox::SameCalls);
}

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The engine's run; each iteration also times (untimed for the benchmark)
// the plain loop and the floor loop on the same items, so that the ratios
// come from one run on one machine load. With the progress window shown
// (bWindowShown, see Mailbox), each iteration also starts and closes a
// progress window on its own, untimed: the run waits for its window to
// start (the Dialog program opens the machine and takes its request), a
// cost of each run that the number of items does not change
// (window_start_ms; the ratio without it is ratio_without_window_start).
void TimeEngine(benchmark::State& state, bool bWindowShown) {
  const int n = static_cast<int>(state.range(1));
  Mailbox mailbox(n, false, bWindowShown);
  const Step& step = kSteps[state.range(0)];
  double heapPerItem = 0;
  double dEngine = 0;
  double dPlain = 0;
  double dSameCalls = 0;
  double dWindowStart = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Clock::time_point start = Clock::now();
    if (bWindowShown) {
      mailbox.StartProgressWindow();
      dWindowStart += SecondsSince(start);
    }
    mailbox.SetAll(step.before);
    start = Clock::now();
    mailbox.Recategorize(step.after);
    dPlain += SecondsSince(start);
    mailbox.SetAll(step.before);
    start = Clock::now();
    mailbox.SameCalls(step.after);
    dSameCalls += SecondsSince(start);
    if (mailbox.items().front()->Categories() != step.after) state.SkipWithError("the floor loop wrote other ones");
    mailbox.SetAll(step.before);
    Mailbox::ClearUndo();
    const std::size_t heapBefore = HeapInUse();
    state.ResumeTiming();
    start = Clock::now();
    mailbox.TagSelection(step.picked, step.bReplace, step.bRemove);
    dEngine += SecondsSince(start);
    state.PauseTiming();
    heapPerItem = (static_cast<double>(HeapInUse()) - static_cast<double>(heapBefore)) / n;
    if (mailbox.items().front()->Categories() != step.after) state.SkipWithError("the engine wrote other categories");
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["heap_per_item"] = heapPerItem;
  state.counters["ratio_to_plain"] = dPlain > 0 ? dEngine / dPlain : 0;
  state.counters["ratio_to_same_calls"] = dSameCalls > 0 ? dEngine / dSameCalls : 0;
  if (bWindowShown) {
    state.counters["ratio_without_window_start"] = dSameCalls > 0 ? (dEngine - dWindowStart) / dSameCalls : 0;
    state.counters["window_start_ms"] = 1000 * dWindowStart / static_cast<double>(state.iterations());
  }
}

void BM_Engine(benchmark::State& state) {
  TimeEngine(state, false);
}

// The same runs with their progress window shown by the Dialog program.
void BM_EngineWindowShown(benchmark::State& state) {
  TimeEngine(state, true);
}

void Changes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"change", "items"});
  for (const int change : {kAdd, kReplace, kRemove}) b->Args({change, 10000});
  // The memory a run keeps, at two sizes more.
  b->Args({kAdd, 2500})->Args({kAdd, 5000});
  b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_PlainLoop)->Apply(Changes);
BENCHMARK(BM_SameCallsLoop)->Apply(Changes);
BENCHMARK(BM_Engine)->Apply(Changes);
BENCHMARK(BM_EngineWindowShown)
    ->ArgNames({"change", "items"})
    ->Args({kAdd, 10000})
    ->Args({kReplace, 10000})
    ->Args({kRemove, 10000})
    ->Unit(benchmark::kMillisecond);

// Undo and then redo of one 10,000-item step: each iteration puts the
// items back and forth once (two passes over the items).
void BM_UndoRedo(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Mailbox mailbox(n);
  mailbox.TagSelection("Travel", false, false);
  for (auto _ : state) {
    mSpecialDocs::UndoExplorer(mailbox.explorer(), true);
    mSpecialDocs::UndoExplorer(mailbox.explorer(), false);
  }
  if (mailbox.items().back()->Categories() != "Business, Travel") state.SkipWithError("redo did not put it back");
  state.SetItemsProcessed(state.iterations() * 2 * n);
  state.SetLabel("items processed: undo and redo each count");
}
BENCHMARK(BM_UndoRedo)->ArgName("items")->Arg(10000)->Unit(benchmark::kMillisecond);

// Categorizing n items of n conversations, each remembered once: the run
// (every item's conversation stored in the memory) and its undo (every
// item's conversation stored again). Both should grow linearly with n.
void DistinctTopicSizes(benchmark::internal::Benchmark* b) {
  b->ArgName("items")->Arg(1000)->Arg(10000)->Arg(100000);
  b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

// Every item back to "Business" with no undo step and no conversation
// remembered, the state each run starts from.
void StartAfresh(Mailbox& mailbox) {
  mailbox.SetAll("Business");
  Mailbox::ClearUndo();
  Mailbox::ClearConversations();
}

void BM_CategorizeDistinctTopics(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Mailbox mailbox(n, true);
  for (auto _ : state) {
    state.PauseTiming();
    StartAfresh(mailbox);
    state.ResumeTiming();
    mailbox.TagSelection("Travel", false, false);
    state.PauseTiming();
    if (Mailbox::Conversations() != static_cast<std::size_t>(n))
      state.SkipWithError("not every conversation was remembered");
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CategorizeDistinctTopics)->Apply(DistinctTopicSizes);

void BM_UndoDistinctTopics(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Mailbox mailbox(n, true);
  for (auto _ : state) {
    state.PauseTiming();
    StartAfresh(mailbox);
    mailbox.TagSelection("Travel", false, false);
    state.ResumeTiming();
    mSpecialDocs::UndoExplorer(mailbox.explorer(), true);
    state.PauseTiming();
    if (mailbox.items().back()->Categories() != "Business") state.SkipWithError("undo did not put it back");
    if (Mailbox::Conversations() != static_cast<std::size_t>(n))
      state.SkipWithError("not every conversation was remembered");
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_UndoDistinctTopics)->Apply(DistinctTopicSizes);

// The same undo through Undo Selected with every item selected: each item
// finds its own record.
void BM_UndoSelectedDistinctTopics(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Mailbox mailbox(n, true);
  for (auto _ : state) {
    state.PauseTiming();
    StartAfresh(mailbox);
    mailbox.TagSelection("Travel", false, false);
    state.ResumeTiming();
    mSpecialDocs::UndoSelected(mailbox.explorer(), true);
    state.PauseTiming();
    if (mailbox.items().back()->Categories() != "Business") state.SkipWithError("undo did not put it back");
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_UndoSelectedDistinctTopics)->Apply(DistinctTopicSizes);

// 1,000 mails of a remembered conversation arrive in the Inbox; each gets
// the remembered categories from its pending arrival 100 ms later.
void BM_AutoCategorizeArrivals(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Mailbox mailbox(0);
  auto entry = G().goConversationsDoc->document_element().append_child("Conversation");
  entry.append_attribute("ConversationTopic").set_value(kTopic);
  entry.append_attribute("Categories").set_value("Business, Figures");
  entry.append_attribute("Day").set_value("41400");
  std::vector<outlook::ItemPtr> arrived;
  for (auto _ : state) {
    state.PauseTiming();
    arrived.clear();
    for (int i = 0; i < n; ++i) {
      arrived.push_back(
          mailbox.session().Deliver(mailbox.inbox(), {{"Subject", outlook::PropValue("RE: " + std::string(kTopic))},
                                                      {"ConversationTopic", outlook::PropValue(std::string(kTopic))}}));
    }
    state.ResumeTiming();
    for (const auto& item : arrived) mEvents::AddItemEvent(item, 64);
    mailbox.machine().windows().Advance(150);
    state.PauseTiming();
    if (arrived.back()->Categories() != "Business, Figures") state.SkipWithError("an arrival was not categorized");
    for (const auto& item : arrived) item->Delete();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AutoCategorizeArrivals)->ArgName("items")->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
