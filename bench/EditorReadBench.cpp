// The Category Editor of a main window of the emulated Outlook 2013 with the
// add-in connected, on large selections:
// - a selection change of 5,000 items (read from the folder's table) and of
//   4,000 items (scanned item by item): time per change, the editor reads
//   per change (the aim is 1) and the rows the read gave;
// - the read of 10,000 items by the item scan (ten conversation headers of
//   1,000 items each) and by the folder table (all 10,000 rows selected),
//   and the apply of one checked row to all 10,000 items. Each is set
//   against a plain loop doing the same Outlook work a plain add-in would:
//   reading Categories of every item, or writing Categories and saving every
//   item. The counters give the time per item and the ratio to the loop.
//   The user's selecting in the window is not timed, the read it starts is.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "addin/ExplWrap.h"
#include "addin/mSinkExpl.h"
#include "bench/ConnectedAddIn.h"
#include "bench/SameCallsLoop.h"
#include "core/mTools.h"
#include "editor/frmCategories.h"
#include "platform/Machine.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Conversation.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/Item.h"
#include "platform/outlook/Mailbox.h"
#include "platform/outlook/NameSpace.h"
#include "platform/outlook/OutlookTypes.h"
#include "platform/outlook/Session.h"
#include "platform/outlook/Table.h"
#include "platform/win/Windows.h"

namespace {

using namespace qy;

constexpr int kChanges = 10;
constexpr int kChangeFolderItems = 5001;
constexpr int kLargeItems = 10000;
constexpr int kThreads = 10;
constexpr int kBenchIterations = 3;
constexpr int kApplyIterations = 15;

// Item i is in conversation i % kThreads: the conversation index names the
// thread in its header, the child block after it names the item.
std::string ConversationIndex(int i) {
  char sIndex[64];
  std::snprintf(sIndex, sizeof sIndex, "01%010X%032X%010X", 0x1234, i % kThreads + 1, i);
  return sIndex;
}

std::string MailboxXml(int lItems) {
  std::string xml =
      "<Mailbox><Categories><Category Name=\"Business\" Color=\"8\"/><Category Name=\"Bonus\" Color=\"1\"/>"
      "</Categories><Store Name=\"Mailbox - Anna Lee\" Default=\"True\"><Folder Name=\"Inbox\" Default=\"Inbox\">";
  for (int i = 0; i < lItems; ++i)
    xml += "<Item Id=\"m" + std::to_string(i) + "\" Subject=\"Mail\" ConversationTopic=\"Thread " +
           std::to_string(i % kThreads) + "\" ConversationIndex=\"" + ConversationIndex(i) +
           "\" Categories=\"Business" + (i % 3 == 0 ? ", Travel" : "") + "\"/>";
  xml += "</Folder>";
  xml += bench::OtherDefaultFolders() + "</Store><Explorer Folder=\"Inbox\"/></Mailbox>";
  return xml;
}

class Outlook {
public:
  explicit Outlook(int lItems = kChangeFolderItems) {
    machine_ = platform::Machine::InMemory();
    machine_->UseVirtualClock({2013, 5, 6, 9, 0, 0, 0});
    app_ = outlook::LoadMailboxText(MailboxXml(lItems), 15, *machine_);
    app_->SetQuitWhenLastWindowCloses(false);
    session_ = std::make_unique<outlook::Session>(app_);
    items_ = session_->Folder("Inbox")->StoredItems();
    addin_ = std::make_unique<bench::ConnectedAddIn>(*machine_, app_, 15, "editor-read");
    machine_->windows().Advance(2000);
    form_ = mSinkExpl::ExplWraps().at(0)->ExistingCategoryEditor();
    if (!form_ || !form_->Loaded()) throw std::runtime_error("the Category Editor is not loaded");
  }
  ~Outlook() {
    form_.reset();
    addin_.reset();
    session_.reset();
    app_.reset();
  }

  // Selects lCount items starting at the change's offset, then runs the
  // message loop until the deferred read is done (no quick succession).
  void Change(int i, int lCount) {
    const auto first = items_.begin() + (i % 2);
    session_->Select(app_->Explorers()->Item(1), std::vector<outlook::ItemPtr>(first, first + lCount));
    machine_->windows().Advance(700);
  }
  double Reads() const {
    double n = 0;
    for (const std::string& call : form_->Received()) n += call == "ReadCategories" ? 1 : 0;
    return n;
  }
  frmCategories& Form() { return *form_; }
  outlook::Session& Session() { return *session_; }
  outlook::ExplorerPtr Explorer() { return app_->Explorers()->Item(1); }
  const std::vector<outlook::ItemPtr>& Items() const { return items_; }
  // Selects the items and the conversations of `conversations`; Read runs
  // the message loop until the deferred read is done.
  void Select(const std::vector<outlook::ItemPtr>& items, const std::vector<outlook::ItemPtr>& conversations) {
    session_->Select(Explorer(), items, conversations);
  }
  void Read() { machine_->windows().Advance(700); }
  // The Dialog program in the add-in's folder, where the first progress
  // window writes it.
  void PlaceDialogProgram() { mTools::LoadDataIntoFile("Dialog.exe", addin_->Folder() / "Dialog.exe", false); }
  void SelectAndRead(const std::vector<outlook::ItemPtr>& items, const std::vector<outlook::ItemPtr>& conversations) {
    Select(items, conversations);
    Read();
  }
  // The shown row of a category name.
  codejock::ReportRecordPtr Row(const std::string& sName) {
    for (const auto& row : form_->CategoryEditor.Rows())
      if (std::get<std::string>(row->Record()->Item(2)->Value()) == sName) return row->Record();
    throw std::runtime_error("the Category Editor shows no row " + sName);
  }

private:
  std::unique_ptr<platform::Machine> machine_;
  outlook::ApplicationPtr app_;
  std::unique_ptr<outlook::Session> session_;
  std::unique_ptr<bench::ConnectedAddIn> addin_;
  std::vector<outlook::ItemPtr> items_;
  std::shared_ptr<frmCategories> form_;
};

void BM_EditorReadOfSelectionChange(benchmark::State& state) {
  const int lCount = static_cast<int>(state.range(0));
  double seconds = 0;
  double reads = 0;
  double rows = 0;
  double large = 0;
  for (auto _ : state) {
    Outlook outlook;
    const double before = outlook.Reads();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kChanges; ++i) outlook.Change(i, lCount);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    seconds += elapsed;
    reads += outlook.Reads() - before;
    rows += static_cast<double>(outlook.Form().CategoryEditor.Rows().size());
    large += outlook.Form().LargeSelection() ? 1 : 0;
    state.SetIterationTime(elapsed);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["ms_per_change"] = seconds / (runs * kChanges) * 1e3;
  state.counters["editor_reads_per_change"] = reads / (runs * kChanges);
  state.counters["rows"] = rows / runs;
  state.counters["folder_table"] = large / runs;
}

BENCHMARK(BM_EditorReadOfSelectionChange)
    ->Arg(5000)
    ->Arg(4000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The counters of an editor run set against its plain loop.
void Report(benchmark::State& state, double dEditor, double dPlain, double dItems) {
  const double runs = static_cast<double>(state.iterations());
  state.counters["us_per_item"] = dEditor / (runs * dItems) * 1e6;
  state.counters["plain_us_per_item"] = dPlain / (runs * dItems) * 1e6;
  state.counters["ratio_to_plain"] = dPlain > 0 ? dEditor / dPlain : 0;
}

// The row's check value, failing the run when the read did not give it.
void ExpectCheck(Outlook& outlook, const std::string& sName, std::int32_t lCheck) {
  if (std::get<std::int32_t>(outlook.Row(sName)->Item(0)->Value()) != lCheck)
    throw std::runtime_error("the row " + sName + " is not as the items have it");
}

// A selection of the ten conversations' headers (no single item): the
// editor scans the 10,000 items the headers give one by one. A plain add-in
// reaches the same items through the headers and reads each one's
// Categories.
void BM_EditorReadItemScan10000(benchmark::State& state) {
  Outlook outlook(kLargeItems);
  const std::vector<outlook::ItemPtr>& items = outlook.Items();
  const std::vector<outlook::ItemPtr> threads(items.begin(), items.begin() + kThreads);
  double dEditor = 0;
  double dPlain = 0;
  for (auto _ : state) {
    outlook.SelectAndRead({items.back()}, {});
    const double before = outlook.Reads();
    outlook.Select({}, threads);
    Clock::time_point start = Clock::now();
    outlook.Read();
    const double dRead = SecondsSince(start);
    if (outlook.Reads() - before != 1 || outlook.Form().LargeSelection())
      throw std::runtime_error("the editor did not scan the items once");
    ExpectCheck(outlook, "Business", kCategoryChecked);
    ExpectCheck(outlook, "Travel", kCategoryMixed);

    start = Clock::now();
    std::size_t lLength = 0;
    std::int32_t lItems = 0;
    const outlook::SelectionPtr olHeaders =
        outlook.Explorer()->Selection()->GetSelection(outlook::olConversationHeaders);
    for (std::int32_t h = 1; h <= olHeaders->Count(); ++h) {
      const outlook::SimpleItemsPtr olItems = olHeaders->Header(h)->GetItems();
      for (std::int32_t i = 1; i <= olItems->Count(); ++i, ++lItems) lLength += olItems->Item(i)->Categories().size();
    }
    dPlain += SecondsSince(start);
    benchmark::DoNotOptimize(lLength);
    if (lItems != kLargeItems) throw std::runtime_error("the headers do not give every item");
    dEditor += dRead;
    state.SetIterationTime(dRead);
  }
  Report(state, dEditor, dPlain, kLargeItems);
}

// All 10,000 items of the folder selected: the editor reads the category
// column of the folder's table. A plain add-in reads each selected item's
// Categories.
void BM_EditorReadFolderTable10000(benchmark::State& state) {
  Outlook outlook(kLargeItems);
  const std::vector<outlook::ItemPtr>& items = outlook.Items();
  double dEditor = 0;
  double dPlain = 0;
  for (auto _ : state) {
    outlook.SelectAndRead({items.back()}, {});
    const double before = outlook.Reads();
    outlook.Select(items, {});
    Clock::time_point start = Clock::now();
    outlook.Read();
    const double dRead = SecondsSince(start);
    if (outlook.Reads() - before != 1 || !outlook.Form().LargeSelection())
      throw std::runtime_error("the editor did not read the folder's table once");
    ExpectCheck(outlook, "Business", kCategoryChecked);
    ExpectCheck(outlook, "Travel", kCategoryMixed);

    start = Clock::now();
    std::size_t lLength = 0;
    const outlook::SelectionPtr olSelection = outlook.Explorer()->Selection();
    for (std::int32_t i = 1; i <= olSelection->Count(); ++i) lLength += olSelection->Item(i)->Categories().size();
    dPlain += SecondsSince(start);
    benchmark::DoNotOptimize(lLength);
    dEditor += dRead;
    state.SetIterationTime(dRead);
  }
  Report(state, dEditor, dPlain, kLargeItems);
}

// The rectangle of the window a progress window centres on, as the add-in
// reads it for the window's settings and again for the dialog request.
void ReadOwnerRect(const outlook::ExplorerPtr& olExplorer) {
  std::int64_t lSum = olExplorer->Left();
  lSum += static_cast<std::int64_t>(olExplorer->Caption().size());
  lSum += olExplorer->Width() + olExplorer->Top() + olExplorer->Top() + olExplorer->Height();
  benchmark::DoNotOptimize(lSum);
}

// The floor of the editor's apply: the object-model calls the apply makes,
// in its order, with no add-in logic. Before the collection it asks for the
// namespace, names the folder, counts the selection with its conversation
// headers and reads the window's rectangle for the progress window (twice);
// its collection asks for the selection once more for the headers; then
// come the calls of the categorize floor (bench/SameCallsLoop.h); after the
// items the window is activated and the rows are read again as "Reload
// After Save" asks: the selection counted, the category column of the
// folder's table fetched whole and each row's text read. Answers the number
// of items saved.
std::int32_t ApplySameCalls(outlook::Application& olApp, const outlook::ExplorerPtr& olExplorer,
                            const bench::CategoryChange& change) {
  const outlook::SelectionPtr olSelection = olExplorer->Selection();
  const outlook::NameSpacePtr olNameSpace = olApp.GetNamespace("MAPI");
  benchmark::DoNotOptimize(olExplorer->CurrentFolder()->Name());
  const outlook::SelectionPtr olCounted = olExplorer->Selection();
  benchmark::DoNotOptimize(olCounted->Count());
  benchmark::DoNotOptimize(olCounted->GetSelection(outlook::olConversationHeaders)->Count());
  ReadOwnerRect(olExplorer);
  ReadOwnerRect(olExplorer);
  benchmark::DoNotOptimize(olExplorer->Selection());
  const std::int32_t lSaved = bench::SameCallsLoop(olExplorer, olNameSpace, change);
  olExplorer->Activate();

  benchmark::DoNotOptimize(olSelection->Count());
  benchmark::DoNotOptimize(olSelection->Count() == olExplorer->Selection()->Count());
  const outlook::TablePtr olTable = olSelection->Parent()->CurrentFolder()->GetTable();
  const std::int32_t lRowCount = olTable->GetRowCount();
  const outlook::ColumnsPtr olColumns = olTable->Columns();
  olColumns->RemoveAll();
  olColumns->Add("Categories");
  const auto lColumn = static_cast<std::size_t>(olColumns->Count() - 1);
  std::size_t lLength = 0;
  for (const auto& vRow : olTable->GetArray(lRowCount))
    if (const auto* psText = std::get_if<std::string>(&vRow[lColumn])) lLength += psText->size();
  benchmark::DoNotOptimize(lLength);
  return lSaved;
}

// All 10,000 items selected and read, the row "Bonus" checked and applied:
// every item gets the category (the editor then reads the selection again,
// as its default "Reload After Save" asks). A plain add-in reads, writes and
// saves each selected item's Categories; here it takes "Bonus" away again.
// The floor loop (ApplySameCalls) makes the object-model calls of the apply
// in its order on the same texts: the items lose "Bonus" untimed, and the
// floor gives it back, writing what the apply wrote. ratio_to_same_calls
// sets the apply against the floor loop over kApplyIterations runs: the
// machine's speed drifts from one run to the next by as much as a third,
// and both loops are timed in every run. The Dialog program lies in the
// add-in's folder before the runs, as the first progress window the add-in
// ever showed left it: the runs measure the steady state.
void BM_EditorApplyCheck10000(benchmark::State& state) {
  Outlook outlook(kLargeItems);
  outlook.PlaceDialogProgram();
  const std::vector<outlook::ItemPtr>& items = outlook.Items();
  const auto withoutBonus = [](const std::string& sCategories) {
    return sCategories.substr(0, sCategories.rfind(", Bonus"));
  };
  const auto withBonus = [](const std::string& sCategories) { return sCategories + ", Bonus"; };
  double dEditor = 0;
  double dPlain = 0;
  double dSameCalls = 0;
  for (auto _ : state) {
    outlook.SelectAndRead({items.back()}, {});
    outlook.SelectAndRead(items, {});
    ExpectCheck(outlook, "Bonus", kCategoryUnchecked);
    outlook.Form().UpdateCheckBoxValue(outlook.Row("Bonus"));
    ExpectCheck(outlook, "Bonus", kCategoryChecked);
    Clock::time_point start = Clock::now();
    outlook.Form().SaveCategories();
    const double dApply = SecondsSince(start);
    // The rows in the order the read found the names: the mixed one first.
    if (items[0]->Categories() != "Travel, Business, Bonus" || items[1]->Categories() != "Business, Bonus")
      throw std::runtime_error("the apply did not give every item the category");

    for (const auto& item : items) {
      item->Categories(withoutBonus(item->Categories()));
      item->Save();
    }
    start = Clock::now();
    const std::int32_t lSaved = ApplySameCalls(outlook.Session().App(), outlook.Explorer(), withBonus);
    dSameCalls += SecondsSince(start);
    if (lSaved != kLargeItems || items[0]->Categories() != "Travel, Business, Bonus")
      throw std::runtime_error("the floor loop did not write");

    start = Clock::now();
    const outlook::SelectionPtr olSelection = outlook.Explorer()->Selection();
    for (std::int32_t i = 1; i <= olSelection->Count(); ++i) {
      const outlook::ItemPtr oItem = olSelection->Item(i);
      std::string sCategories = oItem->Categories();
      sCategories.erase(sCategories.rfind(", Bonus"));
      oItem->Categories(sCategories);
      oItem->Save();
    }
    dPlain += SecondsSince(start);
    if (items[0]->Categories() != "Travel, Business") throw std::runtime_error("the plain loop did not write");
    dEditor += dApply;
    state.SetIterationTime(dApply);
  }
  Report(state, dEditor, dPlain, kLargeItems);
  state.counters["ratio_to_same_calls"] = dSameCalls > 0 ? dEditor / dSameCalls : 0;
}

BENCHMARK(BM_EditorReadItemScan10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kBenchIterations);
BENCHMARK(BM_EditorReadFolderTable10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kBenchIterations);
BENCHMARK(BM_EditorApplyCheck10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kApplyIterations);

}  // namespace
