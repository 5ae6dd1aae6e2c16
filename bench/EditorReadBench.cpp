// A selection change of 5,000 items in a main window of the emulated Outlook
// 2013 with the add-in connected: the wrapper hands it to the Category
// Editor in one deferred read, which reads the folder's table (more than
// 4,000 items), and a change of 4,000 items, which the editor scans item by
// item. Time per change, the editor reads per change (the aim is 1) and the
// rows the read gave.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "addin/ExplWrap.h"
#include "addin/dsrAddIn.h"
#include "addin/mSinkExpl.h"
#include "core/Process.h"
#include "core/mSettings.h"
#include "editor/frmCategories.h"
#include "platform/Machine.h"
#include "platform/office/AddInHost.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/Item.h"
#include "platform/outlook/Mailbox.h"
#include "platform/outlook/Session.h"
#include "platform/win/Windows.h"

namespace {

using namespace qy;

constexpr int kChanges = 10;
constexpr int kFolderItems = 5001;

std::string MailboxXml() {
  std::string xml =
      "<Mailbox><Categories><Category Name=\"Business\" Color=\"8\"/></Categories>"
      "<Store Name=\"Mailbox - Anna Lee\" Default=\"True\"><Folder Name=\"Inbox\" Default=\"Inbox\">";
  for (int i = 0; i < kFolderItems; ++i)
    xml += "<Item Id=\"m" + std::to_string(i) + "\" Subject=\"Mail\" Categories=\"Business" +
           (i % 3 == 0 ? ", Travel" : "") + "\"/>";
  xml += "</Folder>";
  for (const char* folder : {"Calendar", "Contacts", "Tasks", "Notes", "Journal", "Outbox", "Drafts"})
    xml += std::string("<Folder Name=\"") + folder + "\" Default=\"" + folder + "\"/>";
  xml +=
      "<Folder Name=\"Deleted Items\" Default=\"DeletedItems\"/><Folder Name=\"Sent Items\" Default=\"SentMail\"/>"
      "<Folder Name=\"Junk E-mail\" Default=\"Junk\"/></Store><Explorer Folder=\"Inbox\"/></Mailbox>";
  return xml;
}

class Outlook {
public:
  Outlook() {
    machine_ = platform::Machine::InMemory();
    machine_->UseVirtualClock({2013, 5, 6, 9, 0, 0, 0});
    folder_ = std::filesystem::temp_directory_path() / ("qy-bench-editor-read-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_ / "Menus");
    std::filesystem::create_directories(folder_ / "Settings");
    app_ = outlook::LoadMailboxText(MailboxXml(), 15, *machine_);
    app_->SetQuitWhenLastWindowCloses(false);
    session_ = std::make_unique<outlook::Session>(app_);
    items_ = session_->Folder("Inbox")->StoredItems();
    Process& p = Process::Reset(*machine_);
    p.module.path = folder_ / "Quillory.dll";
    p.module.major = 2;
    p.module.minor = 1;
    p.module.revision = 0;
    p.module.instance = 0x10000000;
    p.g.gsAppFolder = folder_;
    p.g.gsAppTitle = "Quillory";
    p.g.gsAppVersion = "2.1.0";
    p.g.gsErrorFileName = folder_ / "Error.log";
    p.g.gsSettingsFileName = folder_ / "Settings" / "Settings.xml";
    const std::filesystem::path menus = folder_ / "Menus" / "Menus.xml";
    if (std::FILE* f = std::fopen(menus.string().c_str(), "wb")) {
      std::fputs("<?xml version=\"1.0\"?><Menus/>", f);
      std::fclose(f);
    }
    office::AddInHost::Options o;
    o.officeVersion = 15;
    o.application = office::ObjectRef(office::ObjectKind::Application, app_, "Application");
    o.entry = app_->AddIns()->Add(dsrAddIn::kProgID, "Quillory Add-in for Outlook");
    o.create = [] { return std::make_shared<dsrAddIn>(); };
    auto panes = std::make_shared<office::CTPFactory>();
    panes->RegisterControl(ExplWrap::kTaskPaneProgID,
                           [] { return std::make_shared<office::SimpleTaskPaneContent>(ExplWrap::kTaskPaneProgID); });
    o.taskPanes = panes;
    host_ = std::make_unique<office::AddInHost>(o);
    mSettings::SaveXMLSetting("Settings", "MenusFileName", menus.string());
    if (!host_->Connect(office::ext_cm_Startup)) throw std::runtime_error("the add-in did not start");
    host_->StartupComplete();
    machine_->windows().Advance(2000);
    form_ = mSinkExpl::ExplWraps().at(0)->ExistingCategoryEditor();
    if (!form_ || !form_->Loaded()) throw std::runtime_error("the Category Editor is not loaded");
  }
  ~Outlook() {
    form_.reset();
    host_.reset();
    Process::Clear();
    session_.reset();
    app_.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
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
  const frmCategories& Form() const { return *form_; }

private:
  std::unique_ptr<platform::Machine> machine_;
  std::filesystem::path folder_;
  outlook::ApplicationPtr app_;
  std::unique_ptr<outlook::Session> session_;
  std::unique_ptr<office::AddInHost> host_;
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
    rows += outlook.Form().CategoryEditor.Rows().size();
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

}  // namespace
