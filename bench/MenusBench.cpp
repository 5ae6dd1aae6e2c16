// The menu document of 5,000 entries: loading it as another menus file
// (read, renumbered and cached) against a plain pugixml parse of the same
// file (load_ratio; the aim is at most 3), and building its command-bar
// menus on a main window's toolbar of the emulated Outlook 2003, at once
// and paced (one level per timer tick until the last level is built); and
// the Menu Builder's save of it with its built-in part generated anew.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/mFiles.h"
#include "menus/MenuDoc.h"
#include "menus/mMenus.h"
#include "platform/Machine.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Mailbox.h"
#include "platform/outlook/Session.h"
#include "platform/win/Windows.h"

namespace {

namespace fs = std::filesystem;
using namespace qy;

constexpr int kGroups = 100;
constexpr int kSubGroups = 7;
constexpr int kLeaves = 6;  // 100 x (1 + 7 x (1 + 6)) = 5,000 entries

// One user entry as the Menu Builder stores it.
pugi::xml_node AddEntry(pugi::xml_node parent, const std::string& name, int level, const std::string& caption,
                        const std::string& criteria, int menuTypeIndex) {
  static const char* const kinds[] = {"", "Category", "Email Address", "Outlook Filter"};
  pugi::xml_node e = parent.append_child(name.c_str());
  e.append_attribute("Level").set_value(level);
  e.append_attribute("PopupType").set_value(menuTypeIndex == 1 ? 255 : menuTypeIndex == 2 ? 30 : 2);
  e.append_attribute("Caption").set_value(caption.c_str());
  e.append_attribute("Criteria").set_value(criteria.c_str());
  e.append_attribute("DescriptionText").set_value("AddPathToComboBar");
  e.append_attribute("MenuTypeIndex").set_value(menuTypeIndex);
  e.append_attribute("MenuType").set_value(kinds[menuTypeIndex]);
  e.append_attribute("OldNodeName").set_value(name.c_str());
  e.append_attribute("SortOrder").set_value(1);
  e.append_attribute("Priority").set_value(1);
  e.append_attribute("BeginGroup").set_value(0);
  return e;
}

// The process on an in-memory machine with Outlook 2003 and one main window
// holding the add-in's toolbar, and the menus file in a temporary folder.
class Menus {
public:
  static Menus& Get() {
    static Menus instance;
    return instance;
  }

  fs::path file;
  outlook::ExplorerPtr explorer;

  // A toolbar of the main window with the Derazozade and Filter root popups.
  office::CommandBarPtr NewBar() {
    const office::CommandBarsPtr bars = explorer->HostCommandBars();
    IgnoreBar(bars);
    office::CommandBarPtr bar = bars->Add(std::string("Quillory"), office::msoBarTop, false, true);
    const auto add = [&](std::int32_t type, const std::string& tag, const std::string& description) {
      const auto c = bar->Controls()->Add(type, std::nullopt, std::nullopt, std::nullopt, true);
      c->Tag(tag);
      c->DescriptionText(description);
    };
    add(office::msoControlPopup, "Derazozade.RootMenu", "1");
    add(office::msoControlButton, "RemoveExplorerTags", "RemoveExplorerTags");
    add(office::msoControlPopup, "Filter.RootMenu", "2");
    add(office::msoControlButton, "RemoveFilters", "RemoveFilterBoxes");
    return bar;
  }

private:
  Menus() {
    machine_ = platform::Machine::InMemory();
    machine_->UseVirtualClock({2012, 3, 7, 14, 30, 15, 0});
    Process& p = Process::Reset(*machine_);
    root_ = fs::temp_directory_path() / ("qy-bench-menus-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "AddIn" / "Menus");
    p.module.path = root_ / "AddIn" / "Quillory.dll";
    p.g.gsAppFolder = root_ / "AddIn";
    p.g.gsErrorFileName = p.g.gsAppFolder / "Error.log";
    p.g.gsSettingsFileName = p.g.gsAppFolder / "Settings" / "Settings.xml";
    p.g.gsCombosFileName = p.g.gsAppFolder / "Settings" / "ComboBar.xml";
    p.g.gsAppTitle = "Quillory";
    p.g.gsAppVersion = "2.1.197";
    p.g.glOutlookVersion = 11;

    app_ = outlook::LoadMailboxText(
        "<Mailbox><Store Name=\"Mailbox - Anna Lee\" Default=\"True\">"
        "<Folder Name=\"Inbox\" Default=\"Inbox\"><Item Id=\"m1\" Subject=\"Budget\"/></Folder>"
        "<Folder Name=\"Calendar\" Default=\"Calendar\"/><Folder Name=\"Contacts\" Default=\"Contacts\"/>"
        "<Folder Name=\"Tasks\" Default=\"Tasks\"/><Folder Name=\"Notes\" Default=\"Notes\"/>"
        "<Folder Name=\"Journal\" Default=\"Journal\"/><Folder Name=\"Drafts\" Default=\"Drafts\"/>"
        "<Folder Name=\"Outbox\" Default=\"Outbox\"/><Folder Name=\"Sent Items\" Default=\"SentMail\"/>"
        "<Folder Name=\"Deleted Items\" Default=\"DeletedItems\"/><Folder Name=\"Junk E-mail\" Default=\"Junk\"/>"
        "</Store><Explorer Folder=\"Inbox\"/></Mailbox>",
        11, *machine_);
    app_->SetQuitWhenLastWindowCloses(false);
    session_ = std::make_unique<outlook::Session>(app_);
    p.g.golApp = app_;
    explorer = app_->Explorers()->Item(1);
    if (!explorer) throw std::runtime_error("no main window");

    auto doc = std::make_shared<XmlDoc>();
    pugi::xml_node menus = doc->append_child("Node");
    menus.append_attribute("Level").set_value(0);
    menus.append_attribute("Version").set_value("2.1.197");
    for (int g = 1; g <= kGroups; ++g) {
      const std::string group = "Node." + std::to_string(g);
      pugi::xml_node G = AddEntry(menus, group, 1, "&Group " + std::to_string(g), "#Group.Menu.Item#", 1 + g % 3);
      for (int s = 1; s <= kSubGroups; ++s) {
        const std::string sub = group + "." + std::to_string(s);
        pugi::xml_node S = AddEntry(G, sub, 2, "Sub " + std::to_string(s), "#Group.Menu.Item#", 1 + g % 3);
        for (int l = 1; l <= kLeaves; ++l) {
          const std::string leaf = sub + "." + std::to_string(l);
          AddEntry(S, leaf, 3, "Entry " + leaf, g % 3 == 1 ? "someone" + leaf + "@example.com" : "Cat " + leaf,
                   1 + g % 3);
        }
      }
    }
    file = p.g.gsAppFolder / "Menus" / "Large Menus.xml";
    mFiles::SaveIndentedDoc(doc, file, false, false);
    p.g.gsMenusFileName = (p.g.gsAppFolder / "Menus" / "Menus.xml").string();
  }
  ~Menus() {
    // The main window's toolbars go with their windows: before the machine.
    explorer.reset();
    session_.reset();
    app_.reset();
    Process::Clear();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  static void IgnoreBar(const office::CommandBarsPtr& bars) {
    for (std::int32_t i = bars->Count(); i >= 1; --i)
      if (bars->Item(i)->Name() == "Quillory") bars->Item(i)->Delete();
  }

  std::unique_ptr<platform::Machine> machine_;
  fs::path root_;
  outlook::ApplicationPtr app_;
  std::unique_ptr<outlook::Session> session_;
};

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Read, renumbered and cached as another menus file, then a plain parse.
void BM_MenuDocLoad(benchmark::State& state) {
  Menus& m = Menus::Get();
  double load = 0;
  double plain = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (!mComboDoc::AddMenuDoc(m.file.string(), "Large")) throw std::runtime_error("the menus did not load");
    const double seconds = Seconds(start);
    mComboDoc::RemoveMenuDoc("Large");
    start = std::chrono::steady_clock::now();
    {
      XmlDoc doc;
      benchmark::DoNotOptimize(doc.load_file(m.file.c_str()));
    }
    plain += Seconds(start);
    load += seconds;
    state.SetIterationTime(seconds);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["load_ms"] = load / runs * 1e3;
  state.counters["pugixml_ms"] = plain / runs * 1e3;
  state.counters["load_ratio"] = plain > 0 ? load / plain : 0;
}
BENCHMARK(BM_MenuDocLoad)->UseManualTime()->Unit(benchmark::kMillisecond);

// The Menu Builder's save of the 5,000 user entries: the built-in part
// generated (group, address and Menu Builder entries in every popup, the
// Standard popup, the recent popups, Tools), the document renumbered and
// written, against a plain pugixml load and save of the same file
// (regenerate_ratio).
void BM_MenuDocRegenerateOnSave(benchmark::State& state) {
  Menus& m = Menus::Get();
  XmlDoc user;
  if (!user.load_file(m.file.c_str(), pugi::parse_default, pugi::encoding_utf16_le))
    throw std::runtime_error("the menus did not parse");
  const fs::path saved = m.file.parent_path() / "Saved Menus.xml";
  const fs::path plainSaved = m.file.parent_path() / "Plain Menus.xml";
  G().gSearchEngineType = 4;
  double regenerate = 0;
  double generate = 0;
  double renumber = 0;
  double plain = 0;
  for (auto _ : state) {
    auto doc = std::make_shared<XmlDoc>();
    doc->reset(user);
    auto start = std::chrono::steady_clock::now();
    mMenus::AddOptionsMenu(doc);
    generate += Seconds(start);
    const auto renumbered = std::chrono::steady_clock::now();
    mFiles::ReNum(doc, false);
    renumber += Seconds(renumbered);
    fs::path target = saved;
    mFiles::SaveIndentedDoc(doc, target, false, false);
    const double seconds = Seconds(start);
    start = std::chrono::steady_clock::now();
    {
      XmlDoc plainDoc;
      benchmark::DoNotOptimize(plainDoc.load_file(m.file.c_str()));
      benchmark::DoNotOptimize(
          plainDoc.save_file(plainSaved.c_str(), "\t", pugi::format_default, pugi::encoding_utf16_le));
    }
    plain += Seconds(start);
    regenerate += seconds;
    state.SetIterationTime(seconds);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["regenerate_ms"] = regenerate / runs * 1e3;
  state.counters["generate_ms"] = generate / runs * 1e3;
  state.counters["renumber_ms"] = renumber / runs * 1e3;
  state.counters["pugixml_ms"] = plain / runs * 1e3;
  state.counters["regenerate_ratio"] = plain > 0 ? regenerate / plain : 0;
}
BENCHMARK(BM_MenuDocRegenerateOnSave)->UseManualTime()->Unit(benchmark::kMillisecond);

// Loads the document as the current menus file.
void UseAsGlobalDoc() {
  Menus& m = Menus::Get();
  if (G().goGlobalDoc) return;
  auto doc = std::make_shared<XmlDoc>();
  if (!mComboDoc::LoadMenuDoc(doc, m.file.string())) throw std::runtime_error("the menus did not load");
  mFiles::ReNum(doc, false);
  G().goGlobalDoc = doc;
}

// The Derazozade and Filter menus built at once on a new toolbar.
void BM_MenusAtOnce(benchmark::State& state) {
  Menus& m = Menus::Get();
  UseAsGlobalDoc();
  for (auto _ : state) {
    const office::CommandBarPtr bar = m.NewBar();
    const auto start = std::chrono::steady_clock::now();
    mMenus::LoadMenusByNodes(bar, 1, "bench.1", false, false);
    mMenus::LoadMenusByNodes(bar, 2, "bench.2", false, false);
    state.SetIterationTime(Seconds(start));
  }
}
BENCHMARK(BM_MenusAtOnce)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same menus paced: every level on a tick of its own, the ticks taken
// at once (the virtual clock skips the waits between them).
void BM_MenusPaced(benchmark::State& state) {
  Menus& m = Menus::Get();
  UseAsGlobalDoc();
  double ticks = 0;
  for (auto _ : state) {
    const office::CommandBarPtr bar = m.NewBar();
    const auto start = std::chrono::steady_clock::now();
    mMenus::LoadMenusByLevels(bar, "bench", false, false);
    while (!mMenus::RunningPopupMenus().empty()) {
      Win().Advance(500);
      ++ticks;
    }
    state.SetIterationTime(Seconds(start));
  }
  state.counters["ticks"] = ticks / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MenusPaced)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
