// One pick from the toolbar menus of a menu document of 10,000 user entries,
// with the add-in connected to the emulated Outlook 2003 and 2007 (whose main
// window's toolbar carries the command-bar menus): the user opens the menus
// that hold a category entry of the Derazozade menu, or an address entry of
// the Filter menu, and clicks it. The picks alternate between two entries of
// different groups, so that each one does the work of a new pick. The aim is
// at most 0.5 s a pick.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/ConnectedAddIn.h"
#include "bench/LargeMenuDoc.h"
#include "core/Process.h"
#include "core/mFiles.h"
#include "menus/mComboDoc.h"
#include "menus/mExplorerBar.h"
#include "menus/mMenus.h"
#include "platform/Machine.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Item.h"
#include "platform/outlook/Mailbox.h"
#include "platform/outlook/Session.h"
#include "platform/win/Windows.h"

namespace {

namespace fs = std::filesystem;
using namespace qy;
using Clock = std::chrono::steady_clock;

std::string MailboxXml() {
  std::string xml =
      "<Mailbox><Categories><Category Name=\"Business\" Color=\"8\"/></Categories>"
      "<Store Name=\"Mailbox - Anna Lee\" Default=\"True\"><Folder Name=\"Inbox\" Default=\"Inbox\">";
  for (int i = 1; i <= 20; ++i)
    xml += "<Item Id=\"m" + std::to_string(i) + "\" Subject=\"Budget " + std::to_string(i) +
           "\" Categories=\"Business\"/>";
  xml += "</Folder>" + bench::OtherDefaultFolders() + "</Store><Explorer Folder=\"Inbox\"/></Mailbox>";
  return xml;
}

// The add-in connected to Outlook of the version, its toolbar menus built
// from the large document as the Menu Builder's save rebuilds them.
class Picks {
public:
  explicit Picks(std::int32_t version) {
    machine_ = platform::Machine::InMemory();
    machine_->UseVirtualClock({2013, 5, 6, 9, 0, 0, 0});
    app_ = outlook::LoadMailboxText(MailboxXml(), version, *machine_);
    app_->SetQuitWhenLastWindowCloses(false);
    session_ = std::make_unique<outlook::Session>(app_);
    addin_ = std::make_unique<bench::ConnectedAddIn>(*machine_, app_, version, "menu-pick");
    machine_->windows().Advance(2000);
    fs::path file = G().gsMenusFileName;
    // 100 x (1 + 11 x (1 + 8)) = 10,000 entries; a pick adds the entry's
    // path to the toolbar's boxes or categorizes, as the options say.
    bench::LargeMenuShape shape;
    shape.subGroups = 11;
    shape.leaves = 8;
    shape.mixedSortOrder = false;
    shape.descriptionText = "AddPathToComboBar";
    mFiles::SaveIndentedDoc(bench::LargeMenuDocument(shape), file, false, false);
    explorer_ = app_->ActiveExplorer();
    if (!explorer_) throw std::runtime_error("no main window");
    bar_ = explorer_->CommandBars()->Item(G().gsAppTitle);
    G().goGlobalDoc.reset();
    mComboDoc::LoadGlobalDoc(false, false);
    if (G().gbDerazozadeMenu) mMenus::LoadMenusByNodes(bar_, 1, "bench.1", false, false);
    if (G().gbFilterMenu) mMenus::LoadMenusByNodes(bar_, 2, "bench.2", false, false);
    if (G().gbDerazozadeMenu) {
      mExplorerBar::SetAllPopupButtonStates(1);
      mComboDoc::UpdateAllRecentCatMenus();
    }
    machine_->windows().Advance(2000);
  }
  ~Picks() {
    bar_.reset();
    explorer_.reset();
    addin_.reset();
    session_.reset();
    app_.reset();
  }

  // The entry's button and the menus that hold it, the outermost first.
  std::vector<office::CommandBarControlPtr> Path(const std::string& tag) const {
    const office::CommandBarControlPtr button =
        explorer_->CommandBars()->FindControl(office::msoControlButton, std::nullopt, tag);
    if (!button) throw std::runtime_error("no entry " + tag);
    std::vector<office::CommandBarControlPtr> path{button};
    for (auto bar = button->Bar(); bar && bar->OwnerPopup(); bar = bar->OwnerPopup()->Bar())
      path.insert(path.begin(), bar->OwnerPopup());
    return path;
  }
  platform::Machine& Machine() { return *machine_; }
  // What the picks left: the toolbar's controls (boxes added to them) and
  // the categories of the selected item.
  std::int32_t BarControls() const { return bar_->Controls()->Count(); }
  std::string SelectedCategories() const {
    const auto selection = explorer_->Selection();
    return selection->Count() > 0 ? selection->Item(1)->Categories() : std::string();
  }

private:
  std::unique_ptr<platform::Machine> machine_;
  outlook::ApplicationPtr app_;
  std::unique_ptr<outlook::Session> session_;
  std::unique_ptr<bench::ConnectedAddIn> addin_;
  outlook::ExplorerPtr explorer_;
  office::CommandBarPtr bar_;
};

// range(0): the Outlook version; range(1): 1 the Derazozade menu, 2 Filter.
void BM_MenuPick(benchmark::State& state) {
  Picks picks(static_cast<std::int32_t>(state.range(0)));
  const std::string menu = state.range(1) == 1 ? "Derazozade." : "Filter.";
  // Groups of the menu's kind: even ones are categories, odd ones addresses.
  const int odd = state.range(1) == 1 ? 0 : 1;
  const std::string first = bench::LargeMenuEntryName(12 - odd, 3, 2);
  const std::string second = bench::LargeMenuEntryName(72 - odd, 9, 5);
  std::int64_t n = 0;
  for (auto _ : state) {
    const std::vector<office::CommandBarControlPtr> path = picks.Path(menu + (n++ % 2 == 0 ? first : second));
    const auto start = Clock::now();
    for (const office::CommandBarControlPtr& control : path)
      if (!control->UserClick()) throw std::runtime_error("the entry cannot be picked");
    picks.Machine().windows().DoEvents();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  state.counters["bar_controls"] = picks.BarControls();
  state.SetLabel(picks.SelectedCategories());
}
BENCHMARK(BM_MenuPick)
    ->ArgNames({"version", "menu"})
    ->Args({11, 1})
    ->Args({12, 1})
    ->Args({12, 2})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);

}  // namespace
