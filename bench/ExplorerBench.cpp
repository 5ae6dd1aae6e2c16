// Folder and selection switches in two main windows of the emulated Outlook
// (2007 and 2013), with the add-in connected (its wrappers follow every
// switch, reload the Category Editor and read the selection on their
// timers) and without it: time per switch of each, and their ratio
// (addin_ratio, the add-in's switch against Outlook's own; the aim is at
// most 4 on 2013). One iteration is 1,000 switches with the add-in (5,000
// on Outlook 2013, whose switches are short), each a folder switch in one
// window and a new selection in the other, and the message loop run until
// the deferred reads are done.
//
// Outlook's own switch costs a few microseconds, so it is measured in the
// same run and at the same time as the add-in's: both Outlooks are open
// together, each warmed up first, and their switches run in alternating
// blocks (Outlook's own five times as many), so that a change in the
// machine's load reaches both sides alike. addin_ratio is the median of
// the blocks' ratios, which a burst of load in one block does not move.
//
//   build-rel/bench/qy_bench --benchmark_filter=FolderAndSelectionSwitches
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "addin/ExplWrap.h"
#include "addin/mSinkExpl.h"
#include "bench/ConnectedAddIn.h"
#include "editor/frmCategories.h"
#include "platform/Machine.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/Item.h"
#include "platform/outlook/Mailbox.h"
#include "platform/outlook/Session.h"
#include "platform/win/Windows.h"

namespace {

using namespace qy;

constexpr int kItems = 200;
// Untimed switches of each Outlook before the measured ones.
constexpr int kWarmUp = 100;
// Add-in switches per block, and Outlook's own switches per add-in switch.
constexpr int kBlock = 50;
constexpr int kPlainPerAddIn = 5;

std::string MailboxXml() {
  std::string xml = "<Mailbox><Store Name=\"Mailbox - Anna Lee\" Default=\"True\">";
  for (const char* folder : {"Inbox", "Projects"}) {
    xml += std::string("<Folder Name=\"") + folder + "\"" +
           (std::string(folder) == "Inbox" ? " Default=\"Inbox\"" : " ItemType=\"Mail\"") + ">";
    for (int i = 0; i < kItems; ++i)
      xml += std::string("<Item Id=\"") + folder + std::to_string(i) + "\" Subject=\"Mail " + std::to_string(i) +
             "\" Categories=\"Business\"/>";
    xml += "</Folder>";
  }
  xml += bench::OtherDefaultFolders() +
         "</Store>"
         "<Explorer Folder=\"Inbox\"/><Explorer Folder=\"\\\\Mailbox - Anna Lee\\Projects\"/></Mailbox>";
  return xml;
}

// One emulated Outlook with its two main windows; with bAddIn the add-in is
// connected at start-up, as Office loads it.
class Outlook {
public:
  Outlook(std::int32_t version, bool bAddIn) {
    machine_ = platform::Machine::InMemory();
    machine_->UseVirtualClock({2013, 5, 6, 9, 0, 0, 0});
    app_ = outlook::LoadMailboxText(MailboxXml(), version, *machine_);
    app_->SetQuitWhenLastWindowCloses(false);
    session_ = std::make_unique<outlook::Session>(app_);
    for (const char* folder : {"Inbox", "\\\\Mailbox - Anna Lee\\Projects"}) {
      folders_.push_back(session_->Folder(folder));
      items_.push_back(folders_.back()->StoredItems());
    }
    if (!bAddIn) return;
    addin_ = std::make_unique<bench::ConnectedAddIn>(*machine_, app_, version, "explorer");
    if (mSinkExpl::ExplWraps().size() != 2) throw std::runtime_error("the add-in did not start");
  }
  ~Outlook() {
    addin_.reset();
    session_.reset();
    app_.reset();
  }

  // The switches of one iteration: window w = i % 2 shows the other folder,
  // the other window selects another item; the message loop then runs the
  // deferred work (each switch is 0.7 s apart, so no quick succession).
  void Switch(int i) {
    const int w = i % 2;
    const outlook::ExplorerPtr window = app_->Explorers()->Item(w + 1);
    const outlook::ExplorerPtr other = app_->Explorers()->Item(2 - w);
    const std::size_t shown = window->ShownFolder() == folders_[0] ? 1 : 0;
    session_->SwitchFolder(window, folders_[shown]);
    const std::size_t otherFolder = other->ShownFolder() == folders_[0] ? 0 : 1;
    session_->Select(other, {items_[otherFolder][static_cast<std::size_t>(i) % items_[otherFolder].size()]});
    machine_->windows().Advance(700);
  }

  // The selection reads the windows' Category Editors received since the
  // last call. An editor keeps only its recent members, so this is asked
  // after every block of switches, while the block's members are all kept.
  double TakeEditorReads() {
    double n = 0;
    for (const auto& wrap : mSinkExpl::ExplWraps()) {
      const auto& form = wrap->ExistingCategoryEditor();
      if (!form) continue;
      std::uint64_t& seen = noted_[form.get()];
      const std::uint64_t fresh = form->NotedCount() - seen;
      seen = form->NotedCount();
      const std::vector<std::string>& received = form->Received();
      if (fresh > received.size() || fresh > 2048) throw std::runtime_error("too many members between two counts");
      for (auto it = received.end() - static_cast<std::ptrdiff_t>(fresh); it != received.end(); ++it)
        n += *it == "ReadCategories" ? 1 : 0;
    }
    return n;
  }

private:
  std::unique_ptr<platform::Machine> machine_;
  outlook::ApplicationPtr app_;
  std::unique_ptr<outlook::Session> session_;
  std::unique_ptr<bench::ConnectedAddIn> addin_;
  std::vector<outlook::FolderPtr> folders_;
  std::vector<std::vector<outlook::ItemPtr>> items_;
  std::map<const frmCategories*, std::uint64_t> noted_;
};

// Times switches first .. first + count - 1 of one Outlook.
double RunSwitches(Outlook& outlook, int first, int count) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = first; i < first + count; ++i) outlook.Switch(i);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_FolderAndSelectionSwitches(benchmark::State& state) {
  const auto version = static_cast<std::int32_t>(state.range(0));
  double addIn = 0;
  double plain = 0;
  double reads = 0;
  const int switches = version >= 15 ? 5000 : 1000;
  std::vector<double> ratios;
  for (auto _ : state) {
    Outlook own(version, false);
    Outlook connected(version, true);
    RunSwitches(own, 0, kWarmUp);
    RunSwitches(connected, 0, kWarmUp);
    connected.TakeEditorReads();
    double seconds = 0;
    for (int block = 0; block < switches / kBlock; ++block) {
      // Which side goes first alternates, so that neither always finds the
      // caches of the other.
      const int first = kWarmUp + block * kBlock;
      const int plainFirst = kWarmUp + block * kBlock * kPlainPerAddIn;
      double own_seconds = 0;
      if (block % 2 == 0) own_seconds = RunSwitches(own, plainFirst, kBlock * kPlainPerAddIn);
      const double connected_seconds = RunSwitches(connected, first, kBlock);
      reads += connected.TakeEditorReads();
      if (block % 2 != 0) own_seconds = RunSwitches(own, plainFirst, kBlock * kPlainPerAddIn);
      plain += own_seconds;
      seconds += connected_seconds;
      if (own_seconds > 0) ratios.push_back(connected_seconds / (own_seconds / kPlainPerAddIn));
    }
    addIn += seconds;
    state.SetIterationTime(seconds);
  }
  const double runs = static_cast<double>(state.iterations()) * switches;
  state.counters["addin_us_per_switch"] = addIn / runs * 1e6;
  state.counters["outlook_us_per_switch"] = plain / (runs * kPlainPerAddIn) * 1e6;
  std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2), ratios.end());
  state.counters["addin_ratio"] = ratios.empty() ? 0 : ratios[ratios.size() / 2];
  state.counters["editor_reads_per_switch"] = reads / runs;
}

BENCHMARK(BM_FolderAndSelectionSwitches)
    ->Arg(12)
    ->Arg(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
