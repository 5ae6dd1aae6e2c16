// The Menu Builder's round on a menu document of 5,000 user entries, with
// the add-in connected to the emulated Outlook 2003 (whose main window's
// toolbar carries the command-bar menus) and 2013 (the ribbon): the file
// loaded into the tree, the whole tree sorted (Sort All Ascending), the tree
// saved (the old file kept as its backup, the built-in part generated anew)
// and every menu of the add-in rebuilt from the saved file. Set against a
// plain pugixml load and save of the same file (round_ratio; the aim is at
// most 18 on Outlook 2013 and 22 on 2003), with the time of each step, and
// the round's peak resident memory above its start against the size of the
// saved file (peak_to_file; the aim is at most 4).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>

#include "bench/ConnectedAddIn.h"
#include "bench/LargeMenuDoc.h"
#include "builder/frmReport.h"
#include "builder/mReport.h"
#include "core/Process.h"
#include "core/mFiles.h"
#include "core/mShared.h"
#include "menus/mActionsReport.h"
#include "menus/mComboDoc.h"
#include "platform/Machine.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Mailbox.h"
#include "platform/outlook/Session.h"
#include "platform/win/Windows.h"

namespace {

namespace fs = std::filesystem;
using namespace qy;
using Clock = std::chrono::steady_clock;

constexpr int kGroups = 100;  // of the document's 5,000 entries

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The processor time this thread has used, which waits for the disk and
// for other programs on a busy machine do not count in.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A size line of the process's status ("VmRSS", "VmHWM"), in bytes; 0 when
// the system does not show it.
double StatusBytes(const std::string& field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.compare(0, field.size() + 1, field + ":") == 0) return std::stod(line.substr(field.size() + 1)) * 1024;
  return 0;
}

// The resident set's high-water mark brought down to its present size
// (Linux: "5" written to clear_refs), so that VmHWM then tells the peak of
// what follows.
// The memory the allocator keeps free goes back to the system first
// (malloc_trim), so that the mark stands for what is in use.
void ResetPeakMemory() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

// The add-in connected to Outlook of the version, its menus file the large
// document, the Menu Builder open on it.
class Builder {
public:
  explicit Builder(std::int32_t version) {
    machine_ = platform::Machine::InMemory();
    machine_->UseVirtualClock({2013, 5, 6, 9, 0, 0, 0});
    app_ = outlook::LoadMailboxText(bench::OneMailMailboxXml(false), version, *machine_);
    app_->SetQuitWhenLastWindowCloses(false);
    session_ = std::make_unique<outlook::Session>(app_);
    addin_ = std::make_unique<bench::ConnectedAddIn>(*machine_, app_, version, "menu-builder");
    machine_->windows().Advance(2000);
    file_ = fs::path(G().gsMenusFileName);
    fs::path written = file_;
    mFiles::SaveIndentedDoc(bench::LargeMenuDocument({}), written, false, false);
    original_ = ReadAll(file_);
    // The add-in's menus built from the large file, as after a start with it.
    G().goGlobalDoc.reset();
    mComboDoc::LoadGlobalDoc(false, false);
    machine_->windows().Advance(2000);
    G().gsActionNode = "Node";
    mActions::ShowReport({});
    machine_->windows().Advance(20);
    if (!frmReport::Exists() || !frmReport::Instance().IsLoaded())
      throw std::runtime_error("the Menu Builder did not open");
    if (Tree().Records().Count() != 1 || Tree().Records().Record(0)->Childs().Count() != kGroups)
      throw std::runtime_error("the Menu Builder does not show the menus");
  }
  ~Builder() {
    IgnoreErrors([] {
      if (frmReport::Exists() && frmReport::Instance().IsLoaded()) frmReport::Instance().Unload();
    });
    addin_.reset();
    session_.reset();
    app_.reset();
  }

  static codejock::ReportControl& Tree() { return frmReport::Instance().Report; }
  const fs::path& File() const { return file_; }
  // The menus file back as it was before the round, its backup gone.
  void RestoreFile() {
    WriteAll(file_, original_);
    std::error_code ec;
    fs::remove(mFiles::MenuBackupName(file_.string()), ec);
  }
  platform::Machine& Machine() { return *machine_; }

private:
  std::unique_ptr<platform::Machine> machine_;
  outlook::ApplicationPtr app_;
  std::unique_ptr<outlook::Session> session_;
  std::unique_ptr<bench::ConnectedAddIn> addin_;
  fs::path file_;
  std::string original_;
};

// Sort All Ascending as the user runs it: the window's own command.
void SortAllAscending() {
  frmReport::Instance().CommandBars_Execute(MenuBuilderCommand::ID_TOOLS_SORT_ASCENDING);
}

void BM_MenuBuilderRound(benchmark::State& state) {
  Builder builder(static_cast<std::int32_t>(state.range(0)));
  const fs::path plainSaved = builder.File().parent_path() / "Plain Menus.xml";
  double load = 0, sort = 0, save = 0, round = 0, plain = 0, backups = 0;
  double peak = 0, savedBytes = 0, roundCpu = 0, plainCpu = 0;
  for (auto _ : state) {
    builder.RestoreFile();
    ResetPeakMemory();
    const double startBytes = StatusBytes("VmRSS");
    const double startCpu = ThreadSeconds();
    const auto start = Clock::now();
    bool bLoadError = false, bBackupFile = false, bLoadGlobalDoc = false;
    mReport::LoadReport(bLoadError, bBackupFile, bLoadGlobalDoc);
    const double loaded = SecondsSince(start);
    SortAllAscending();
    const double sorted = SecondsSince(start);
    if (!frmReport::Instance().SaveChanges(false)) throw std::runtime_error("the save was declined");
    const double seconds = SecondsSince(start);
    roundCpu += ThreadSeconds() - startCpu;
    peak = std::max(peak, StatusBytes("VmHWM") - startBytes);
    savedBytes = static_cast<double>(fs::file_size(builder.File()));
    load += loaded;
    sort += sorted - loaded;
    save += seconds - sorted;
    round += seconds;
    state.SetIterationTime(seconds);
    if (fs::exists(mFiles::MenuBackupName(builder.File().string()))) ++backups;
    if (Builder::Tree().Records().Record(0)->Childs().Count() != kGroups)
      throw std::runtime_error("the tree lost entries");

    builder.RestoreFile();
    const double plainStartCpu = ThreadSeconds();
    const auto plainStart = Clock::now();
    {
      pugi::xml_document doc;
      benchmark::DoNotOptimize(doc.load_file(builder.File().c_str()));
      benchmark::DoNotOptimize(doc.save_file(plainSaved.c_str(), "\t", pugi::format_default, pugi::encoding_utf16_le));
    }
    plain += SecondsSince(plainStart);
    plainCpu += ThreadSeconds() - plainStartCpu;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["load_ms"] = load / runs * 1e3;
  state.counters["sort_ms"] = sort / runs * 1e3;
  state.counters["save_rebuild_ms"] = save / runs * 1e3;
  state.counters["round_ms"] = round / runs * 1e3;
  state.counters["pugixml_ms"] = plain / runs * 1e3;
  state.counters["round_ratio"] = plain > 0 ? round / plain : 0;
  // The same in the thread's processor time, steadier on a busy machine.
  state.counters["round_cpu_ratio"] = plainCpu > 0 ? roundCpu / plainCpu : 0;
  state.counters["save_rebuild_ratio"] = plain > 0 ? save / plain : 0;
  state.counters["backups"] = backups / runs;
  state.counters["peak_mb"] = peak / 1e6;
  state.counters["saved_mb"] = savedBytes / 1e6;
  state.counters["peak_to_file"] = savedBytes > 0 ? peak / savedBytes : 0;
}
BENCHMARK(BM_MenuBuilderRound)->Arg(11)->Arg(15)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
