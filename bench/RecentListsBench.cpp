// The recent lists of ComboBar.xml grown large (a file of another tool, or
// one kept for years before the lists were trimmed): the start of Outlook
// 2003, which loads the file and fills the toolbar's recent popups of the
// combo sets and the categorizations, each list trimmed to its 60 newest
// entries on the way; and the ribbon's recent-categorization menu of Outlook
// 2013 on such a file. Every tenth entry repeats the identity of an older
// one, so that the trim also removes repeats. Both should grow linearly with
// the number of entries (complexity reported as O(N)).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/Process.h"
#include "core/mFiles.h"
#include "menus/mComboDoc.h"
#include "menus/mRibbonBar.h"
#include "platform/Machine.h"
#include "platform/office/AddIn.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Mailbox.h"
#include "platform/outlook/Session.h"

namespace {

namespace fs = std::filesystem;
using namespace qy;

// The identity of entry i: every tenth repeats the one 5 places before it.
std::string EntryId(int i) {
  return "ID" + std::to_string(i % 10 == 9 ? i - 5 : i);
}

// A ComboBar.xml whose Tags and Categorizations lists hold n entries each.
std::string ComboBarXml(int n) {
  std::string xml = "<?xml version=\"1.0\"?>\n<ComboBars Version=\"5.0\"><Tags><Recent>";
  for (int i = 0; i < n; ++i)
    xml += "<ComboBar ID=\"" + EntryId(i) +
           "\"><ComboBox MenusFileName=\"Standard\" Node=\"Node.Standard\" Caption=\"Category\" ComboText=\"Box " +
           std::to_string(i) + "\" Criteria=\"Box " + std::to_string(i) + "\" MenuType=\"Category\" ListIndex=\"1\"/>" +
           "</ComboBar>";
  xml += "</Recent></Tags><Categorizations><Recent>";
  for (int i = 0; i < n; ++i)
    xml += "<Categorization ID=\"" + EntryId(i) + "\" Categories=\"Cat " + std::to_string(i) + "\"/>";
  xml += "</Recent></Categorizations></ComboBars>\n";
  return xml;
}

// The process on an in-memory machine with Outlook of the version and one
// main window; the add-in's folder in a temporary directory holding
// ComboBar.xml with n entries in each list.
class RecentLists {
public:
  RecentLists(int n, std::int32_t version) {
    machine_ = platform::Machine::InMemory();
    machine_->UseVirtualClock({2012, 3, 7, 14, 30, 15, 0});
    Process& p = Process::Reset(*machine_);
    root_ = fs::temp_directory_path() / ("qy-bench-recent-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "AddIn" / "Settings");
    Globals& g = p.g;
    p.module.path = root_ / "AddIn" / "Quillory.dll";
    g.gsAppFolder = root_ / "AddIn";
    g.gsErrorFileName = g.gsAppFolder / "Error.log";
    g.gsSettingsFileName = g.gsAppFolder / "Settings" / "Settings.xml";
    g.gsCombosFileName = g.gsAppFolder / "Settings" / "ComboBar.xml";
    g.gsAppTitle = "Quillory";
    g.glOutlookVersion = version;
    g.glMaxRecentMenuItems = 20;
    app_ = outlook::LoadMailboxText(
        "<Mailbox><Store Name=\"Mailbox - Anna Lee\" Default=\"True\">"
        "<Folder Name=\"Inbox\" Default=\"Inbox\"/><Folder Name=\"Deleted Items\" Default=\"DeletedItems\"/>"
        "</Store><Explorer Folder=\"Inbox\"/></Mailbox>",
        version, *machine_);
    app_->SetQuitWhenLastWindowCloses(false);
    session_ = std::make_unique<outlook::Session>(app_);
    g.golApp = app_;
    explorer = app_->Explorers()->Item(1);
    if (!explorer) throw std::runtime_error("no main window");
    auto doc = std::make_shared<XmlDoc>();
    if (!doc->load_string(ComboBarXml(n).c_str())) throw std::runtime_error("the combo-bar file did not parse");
    fs::path file = g.gsCombosFileName;
    mFiles::SaveIndentedDoc(doc, file, false, false);
    if (version < 14) {
      // The toolbar's recent popups as the toolbar builds them: the scope
      // popup first.
      bar = explorer->CommandBars()->Add(std::string("Quillory"), office::msoBarTop, false, true);
      for (const char* tag : {"RecentTags", "RecentCategorizations"}) {
        const auto popup = std::dynamic_pointer_cast<office::CommandBarPopup>(
            bar->Controls()->Add(office::msoControlPopup, std::nullopt, std::nullopt, std::nullopt, true));
        popup->Tag(tag);
        popup->Controls()->Add(office::msoControlPopup, std::nullopt, std::nullopt, std::nullopt, true);
      }
    }
  }
  ~RecentLists() {
    bar.reset();
    explorer.reset();
    session_.reset();
    app_.reset();
    Process::Clear();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // The file read again, as at the next start.
  static void Restart() { G().goComboDoc.reset(); }
  static std::size_t Entries(const char* section, const char* entry) {
    std::size_t count = 0;
    for (pugi::xml_node n = G().goComboDoc->document_element().child(section).child("Recent").child(entry); n;
         n = n.next_sibling(entry))
      ++count;
    return count;
  }

  outlook::ExplorerPtr explorer;
  office::CommandBarPtr bar;

private:
  std::unique_ptr<platform::Machine> machine_;
  fs::path root_;
  outlook::ApplicationPtr app_;
  std::unique_ptr<outlook::Session> session_;
};

void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgName("entries")->Arg(1000)->Arg(10000)->Arg(100000);
  b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

// Outlook 2003 starts: ComboBar.xml is loaded and the toolbar's recent
// popups of the combo sets and of the categorizations are filled.
void BM_StartWithRecentLists(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  RecentLists lists(n, 11);
  for (auto _ : state) {
    state.PauseTiming();
    RecentLists::Restart();
    state.ResumeTiming();
    mComboDoc::LoadComboDoc();
    mComboDoc::UpdateRecentMenus("Tags");
    mComboDoc::UpdateRecentExplCatMenu(lists.explorer, lists.bar, 1);
    state.PauseTiming();
    if (RecentLists::Entries("Tags", "ComboBar") != 60 ||
        RecentLists::Entries("Categorizations", "Categorization") != 60)
      state.SkipWithError("a list was not trimmed to its 60 newest entries");
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_StartWithRecentLists)->Apply(Sizes);

// Outlook 2013 asks for the ribbon's recent-categorization menu on a file
// just loaded.
void BM_RibbonRecentMenu(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  RecentLists lists(n, 15);
  const office::IRibbonControlPtr control =
      std::make_shared<office::RibbonControl>("RecentCategorizations", "", office::ObjectRef());
  for (auto _ : state) {
    state.PauseTiming();
    RecentLists::Restart();
    mComboDoc::LoadComboDoc();
    state.ResumeTiming();
    benchmark::DoNotOptimize(mRibbonBar::CreateRecentRibbonCatMenu(control));
    state.PauseTiming();
    if (RecentLists::Entries("Categorizations", "Categorization") != 60)
      state.SkipWithError("the list was not trimmed to its 60 newest entries");
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_RibbonRecentMenu)->Apply(Sizes);

}  // namespace
