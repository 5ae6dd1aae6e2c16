// Loading and saving a large data file through mFiles compared with plain
// pugixml on the same file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/Process.h"
#include "core/mFiles.h"
#include "platform/Machine.h"

namespace {

namespace fs = std::filesystem;
using namespace qy;

// A process on an in-memory machine with an add-in folder in a temporary
// directory, and a data file of about 5 MB in the saved form.
class DataFiles {
public:
  // Builds the fixture on the first call and shares it afterwards. Each benchmark calls this
  // before its timing loop, so building the document is not measured. The destructor runs at
  // program exit and removes the folder.
  static DataFiles& Get() {
    static DataFiles instance;
    return instance;
  }

  fs::path folder;
  fs::path file;
  XmlDocPtr doc;

private:
  DataFiles() {
    machine_ = platform::Machine::InMemory();
    machine_->UseVirtualClock({2012, 3, 7, 14, 30, 15, 0});
    Process& p = Process::Reset(*machine_);
    root_ = fs::temp_directory_path() / ("qy-bench-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left behind, so the run starts from
    // an empty tree.
    fs::remove_all(root_);
    folder = root_ / "AddIn" / "Settings";
    fs::create_directories(folder);
    p.module.path = root_ / "AddIn" / "Quillory.dll";
    p.g.gsAppFolder = root_ / "AddIn";
    p.g.gsErrorFileName = p.g.gsAppFolder / "Error.log";
    p.g.gsSettingsFileName = folder / "Settings.xml";

    doc = std::make_shared<XmlDoc>();
    pugi::xml_node settings = doc->append_child("Settings");
    settings.append_attribute("Version").set_value("4.0");
    // 450 sections of 120 properties give 54,000 property elements. Since k stays below 1000, s *
    // 1000 + k is different for each one: section 2, key 5 holds "value 2005 & more".
    for (int s = 0; s < 450; ++s) {
      pugi::xml_node section = settings.append_child("Section");
      section.append_attribute("Name").set_value(("Section " + std::to_string(s)).c_str());
      pugi::xml_node properties = section.append_child("Properties");
      for (int k = 0; k < 120; ++k) {
        const std::string key = "Key" + std::to_string(k);
        properties.append_child("Property")
            .append_attribute(key.c_str())
            .set_value(("value " + std::to_string(s * 1000 + k) + " & more").c_str());
      }
      // The angle brackets here and the ampersand above must be escaped on saving and decoded on
      // loading, so both paths do that work too.
      section.append_child("Note").text().set(("A note for section " + std::to_string(s) + " <text>").c_str());
    }
    file = folder / "Large.xml";
    // Has to finish before a load benchmark runs, as both of them read this file.
    mFiles::SaveIndentedDoc(doc, file, false, false);
  }
  ~DataFiles() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // Kept as a member because Process::Reset was given a reference to it; the machine lives as long
  // as the fixture.
  std::unique_ptr<platform::Machine> machine_;
  fs::path root_;
};

// Reports the size in units of 1,048,576 bytes. The file must exist, as file_size throws
// otherwise; the save benchmarks therefore call this after their loop.
void SetFileBytes(benchmark::State& state, const fs::path& path) {
  state.counters["MB"] = static_cast<double>(fs::file_size(path)) / (1024.0 * 1024.0);
}

void BM_LoadDoc(benchmark::State& state) {
  DataFiles& d = DataFiles::Get();
  for (auto _ : state) {
    // A fresh document for each pass, so its allocation and its release at the end of the pass are
    // part of the time, as in the plain pugixml loop.
    XmlDocPtr doc = std::make_shared<XmlDoc>();
    bool bNewFile = false;
    mFiles::LoadDoc(doc, d.file, "Settings", bNewFile);
    benchmark::DoNotOptimize(doc->first_child());
  }
  SetFileBytes(state, d.file);
}
BENCHMARK(BM_LoadDoc)->Unit(benchmark::kMillisecond);

void BM_PugixmlLoadFile(benchmark::State& state) {
  DataFiles& d = DataFiles::Get();
  for (auto _ : state) {
    XmlDoc doc;
    benchmark::DoNotOptimize(doc.load_file(d.file.c_str()));
  }
  SetFileBytes(state, d.file);
}
BENCHMARK(BM_PugixmlLoadFile)->Unit(benchmark::kMillisecond);

void BM_SaveIndentedDoc(benchmark::State& state) {
  DataFiles& d = DataFiles::Get();
  fs::path target = d.folder / "SavedByMFiles.xml";
  // Each pass writes to the same path and saves the shared document built in memory, so no loading
  // is timed.
  for (auto _ : state) mFiles::SaveIndentedDoc(d.doc, target, false, false);
  SetFileBytes(state, target);
}
BENCHMARK(BM_SaveIndentedDoc)->Unit(benchmark::kMillisecond);

void BM_PugixmlSaveFile(benchmark::State& state) {
  DataFiles& d = DataFiles::Get();
  const fs::path target = d.folder / "SavedByPugixml.xml";
  for (auto _ : state) {
    // Writes tab-indented UTF-16 little endian with a byte order mark, two bytes for each
    // character of this ASCII text. The MB counter shows how the size compares with the mFiles
    // output.
    benchmark::DoNotOptimize(
        d.doc->save_file(target.c_str(), "\t", pugi::format_default | pugi::format_write_bom, pugi::encoding_utf16_le));
  }
  SetFileBytes(state, target);
}
BENCHMARK(BM_PugixmlSaveFile)->Unit(benchmark::kMillisecond);

}  // namespace
