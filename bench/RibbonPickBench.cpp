// A pick in the ribbon's Derazozade menu of the emulated Outlook 2013 with
// a menu document of 10,000 entries (2 groups of an "All" entry and 4,999
// categories): the user opens the dynamic menu (its content asked of the
// add-in again), reads the entries of its level (each one's visibility and
// label, as the menu shows them), opens a group, reads its entries and
// clicks one, the add-in then categorizing the selected mail. The aim is at
// most 0.5 s per pick (ms_per_pick).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/ConnectedAddIn.h"
#include "core/Process.h"
#include "core/mFiles.h"
#include "menus/mComboDoc.h"
#include "platform/Machine.h"
#include "platform/office/Ribbon.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Mailbox.h"
#include "platform/outlook/Session.h"
#include "platform/win/Windows.h"

namespace {

using namespace qy;

constexpr int kGroups = 2;
constexpr int kLeaves = 4999;  // 2 x (1 + 4,999) = 10,000 entries
constexpr const char* kRootMenu = "TabMail.grpQYDerazozade.RootMenu";

void AddEntry(pugi::xml_node parent, const std::string& name, const std::string& caption, const std::string& criteria,
              int priority) {
  pugi::xml_node e = parent.append_child(name.c_str());
  e.append_attribute("Caption").set_value(caption.c_str());
  e.append_attribute("Criteria").set_value(criteria.c_str());
  e.append_attribute("MenuType").set_value("Category");
  e.append_attribute("MenuTypeIndex").set_value(1);
  e.append_attribute("PopupType").set_value(255);
  e.append_attribute("Priority").set_value(priority);
  e.append_attribute("BeginGroup").set_value(0);
  e.append_attribute("DescriptionText").set_value("AddPathToComboBar");
}

XmlDocPtr LargeMenuDocument() {
  auto doc = std::make_shared<XmlDoc>();
  pugi::xml_node root = bench::AppendMenuRoot(*doc);
  for (int g = 1; g <= kGroups; ++g) {
    const std::string node = "Node." + std::to_string(g);
    AddEntry(root, node, "Group " + std::to_string(g), "#Group.Menu.Item#", 1);
    pugi::xml_node group = root.last_child();
    AddEntry(group, node + ".1", "All Group " + std::to_string(g), "#Group.Menu.Item#", 2);
    for (int l = 2; l <= kLeaves + 1; ++l) {
      const std::string name = "Entry " + std::to_string(g) + "." + std::to_string(l);
      AddEntry(group, node + "." + std::to_string(l), name, name, 1);
    }
  }
  return doc;
}

// Outlook 2013 with the add-in connected, its menus file the large document,
// the main window's ribbon shown.
class Outlook {
public:
  Outlook() {
    machine_ = platform::Machine::InMemory();
    machine_->UseVirtualClock({2013, 5, 6, 9, 0, 0, 0});
    app_ = outlook::LoadMailboxText(bench::OneMailMailboxXml(true), 15, *machine_);
    app_->SetQuitWhenLastWindowCloses(false);
    session_ = std::make_unique<outlook::Session>(app_);
    addin_ = std::make_unique<bench::ConnectedAddIn>(*machine_, app_, 15, "ribbon-pick");
    machine_->windows().Advance(2000);
    std::filesystem::path file = G().gsMenusFileName;
    mFiles::SaveIndentedDoc(LargeMenuDocument(), file, false, false);
    G().goGlobalDoc.reset();
    mComboDoc::LoadGlobalDoc(false, false);
    machine_->windows().Advance(2000);
    office::RibbonHost* ribbon = addin_->Host().Ribbon();
    if (!ribbon) throw std::runtime_error("the add-in has no ribbon");
    const outlook::ExplorerPtr explorer = app_->Explorers()->Item(1);
    window_ = ribbon->OpenWindow("Microsoft.Outlook.Explorer", explorer->Ref());
    if (!window_ || !window_->Has(kRootMenu)) throw std::runtime_error("the ribbon shows no Derazozade menu");
    window_->Display();
  }
  ~Outlook() {
    window_.reset();
    addin_.reset();
    session_.reset();
    app_.reset();
  }

  // The labels of the entries the menu level shows (those whose parent is
  // parentId, or the content's top level), each asked as the menu draws it.
  std::vector<std::pair<std::string, std::string>> Level(const std::vector<office::RibbonControlInfo>& shown,
                                                         const std::string& parentId, bool bTop) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& info : shown) {
      const bool inLevel = bTop ? info.depth == 0 : info.parentId == parentId;
      if (!inLevel || info.id.empty() || !window_->Visible(info.id)) continue;
      entries.emplace_back(info.id, window_->Label(info.id));
    }
    return entries;
  }

  // Opens the menu, the group g and clicks its entry l.
  void Pick(int g, int l) {
    const std::vector<office::RibbonControlInfo> shown = window_->OpenMenu(kRootMenu);
    if (shown.empty()) throw std::runtime_error("the menu opens empty");
    const std::string group = "Group " + std::to_string(g);
    const std::string entry = "Entry " + std::to_string(g) + "." + std::to_string(l);
    std::string groupId;
    for (const auto& [id, label] : Level(shown, kRootMenu, true))
      if (label == group) groupId = id;
    if (groupId.empty()) throw std::runtime_error("the menu shows no " + group);
    std::string entryId;
    for (const auto& [id, label] : Level(shown, groupId, false))
      if (label == entry) entryId = id;
    if (entryId.empty()) throw std::runtime_error("the group shows no " + entry);
    if (!window_->Click(entryId)) throw std::runtime_error("the entry cannot be picked");
    machine_->windows().Advance(700);
  }

private:
  std::unique_ptr<platform::Machine> machine_;
  outlook::ApplicationPtr app_;
  std::unique_ptr<outlook::Session> session_;
  std::unique_ptr<bench::ConnectedAddIn> addin_;
  office::RibbonWindowPtr window_;
};

void BM_RibbonPickIn10000EntryMenu(benchmark::State& state) {
  Outlook outlook;
  double seconds = 0;
  int i = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    outlook.Pick(1 + (i * 37) % kGroups, 2 + (i * 11) % kLeaves);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    seconds += elapsed;
    state.SetIterationTime(elapsed);
    ++i;
  }
  state.counters["ms_per_pick"] = seconds / static_cast<double>(state.iterations()) * 1e3;
}

BENCHMARK(BM_RibbonPickIn10000EntryMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
