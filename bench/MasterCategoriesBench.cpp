// A long master category list in the emulated Outlook 2013, at 1,000, 5,000
// and 10,000 categories:
// - the mailbox load that builds the list (each category is checked against
//   the names before it, as Outlook refuses a second category of a name);
// - a rebuild of the Category Editor of a connected add-in (one selected item
//   read, then one row per master category), as after the Color Categories
//   dialog or a change of the master list.
// The counters give the time per category; both should stay flat as the list
// grows.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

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
#include "platform/outlook/Mailbox.h"
#include "platform/outlook/NameSpace.h"
#include "platform/outlook/Session.h"
#include "platform/win/Windows.h"

namespace {

using namespace qy;

// Names of mixed case, so that the checks without regard to case do work.
std::string MailboxXml(int lCategories) {
  std::string xml = "<Mailbox><Categories>";
  for (int i = 0; i < lCategories; ++i)
    xml += "<Category Name=\"" + std::string(i % 2 ? "Project " : "project ") + std::to_string(i) + "\" Color=\"" +
           std::to_string(i % 26) + "\"/>";
  xml +=
      "</Categories><Store Name=\"Mailbox - Anna Lee\" Default=\"True\"><Folder Name=\"Inbox\" Default=\"Inbox\">"
      "<Item Id=\"m\" Subject=\"Mail\" Categories=\"project 0, Project 1\"/></Folder>";
  for (const char* folder : {"Calendar", "Contacts", "Tasks", "Notes", "Journal", "Outbox", "Drafts"})
    xml += std::string("<Folder Name=\"") + folder + "\" Default=\"" + folder + "\"/>";
  xml +=
      "<Folder Name=\"Deleted Items\" Default=\"DeletedItems\"/><Folder Name=\"Sent Items\" Default=\"SentMail\"/>"
      "<Folder Name=\"Junk E-mail\" Default=\"Junk\"/></Store><Explorer Folder=\"Inbox\" Selection=\"m\"/></Mailbox>";
  return xml;
}

void BM_MailboxLoadOfMasterCategories(benchmark::State& state) {
  const int lCategories = static_cast<int>(state.range(0));
  const std::string xml = MailboxXml(lCategories);
  double seconds = 0;
  for (auto _ : state) {
    auto machine = platform::Machine::InMemory();
    machine->UseVirtualClock({2013, 5, 6, 9, 0, 0, 0});
    const auto start = std::chrono::steady_clock::now();
    outlook::ApplicationPtr app = outlook::LoadMailboxText(xml, 15, *machine);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    seconds += elapsed;
    state.SetIterationTime(elapsed);
    if (app->Ns()->MasterCategories()->All().size() != static_cast<std::size_t>(lCategories))
      state.SkipWithError("the mailbox lost categories");
    app->SetQuitWhenLastWindowCloses(false);
  }
  state.counters["us_per_category"] = seconds / static_cast<double>(state.iterations()) / lCategories * 1e6;
}

BENCHMARK(BM_MailboxLoadOfMasterCategories)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The add-in connected to the mailbox, its Category Editor loaded.
class Outlook {
public:
  explicit Outlook(int lCategories) {
    machine_ = platform::Machine::InMemory();
    machine_->UseVirtualClock({2013, 5, 6, 9, 0, 0, 0});
    folder_ = std::filesystem::temp_directory_path() / ("qy-bench-master-categories-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_ / "Menus");
    std::filesystem::create_directories(folder_ / "Settings");
    app_ = outlook::LoadMailboxText(MailboxXml(lCategories), 15, *machine_);
    app_->SetQuitWhenLastWindowCloses(false);
    session_ = std::make_unique<outlook::Session>(app_);
    Process& p = Process::Reset(*machine_);
    p.module.path = folder_ / "Quillory.dll";
    p.module.major = 2;
    p.module.minor = 1;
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
  // Rebuilds the editor's rows and runs the message loop until the read it
  // starts is done.
  void Rebuild() {
    form_->ReloadCategories();
    machine_->windows().Advance(700);
  }
  std::size_t Rows() const { return form_->CategoryEditor.Rows().size(); }

private:
  std::unique_ptr<platform::Machine> machine_;
  std::filesystem::path folder_;
  outlook::ApplicationPtr app_;
  std::unique_ptr<outlook::Session> session_;
  std::unique_ptr<office::AddInHost> host_;
  std::shared_ptr<frmCategories> form_;
};

void BM_EditorRebuildOfMasterCategories(benchmark::State& state) {
  const int lCategories = static_cast<int>(state.range(0));
  Outlook outlook(lCategories);
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    outlook.Rebuild();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    seconds += elapsed;
    state.SetIterationTime(elapsed);
  }
  if (outlook.Rows() != static_cast<std::size_t>(lCategories)) state.SkipWithError("the editor lost rows");
  state.counters["us_per_category"] = seconds / static_cast<double>(state.iterations()) / lCategories * 1e6;
}

BENCHMARK(BM_EditorRebuildOfMasterCategories)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
