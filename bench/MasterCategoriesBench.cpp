// A long master category list in the emulated Outlook 2013, at 1,000, 5,000
// and 10,000 categories:
// - the mailbox load that builds the list (each category is checked against
//   the names before it, as Outlook refuses a second category of a name);
// - a rebuild of the Category Editor of a connected add-in (one selected item
//   read, then one row per master category), as after the Color Categories
//   dialog or a change of the master list.
// - an editor step: the user checks a master category's row for the
//   selected mail, the editor applies it and reads the selection again (the
//   next step takes it away again); ms_per_step, the aim with 5,000
//   categories at most 100 ms.
// The counters give the time per category; both should stay flat as the list
// grows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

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
  xml += bench::OtherDefaultFolders() + "</Store><Explorer Folder=\"Inbox\" Selection=\"m\"/></Mailbox>";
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
    app_ = outlook::LoadMailboxText(MailboxXml(lCategories), 15, *machine_);
    app_->SetQuitWhenLastWindowCloses(false);
    session_ = std::make_unique<outlook::Session>(app_);
    addin_ = std::make_unique<bench::ConnectedAddIn>(*machine_, app_, 15, "master-categories");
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
  // Rebuilds the editor's rows and runs the message loop until the read it
  // starts is done.
  void Rebuild() {
    form_->ReloadCategories();
    machine_->windows().Advance(700);
  }
  std::size_t Rows() const { return form_->CategoryEditor.Rows().size(); }
  // The user checks (or unchecks) the row of the name, the editor applies
  // the change and reads the selection again; answers the mail's categories.
  std::string Step(const std::string& sName) {
    codejock::ReportRecordPtr record;
    for (const auto& row : form_->CategoryEditor.Rows())
      if (std::get<std::string>(row->Record()->Item(2)->Value()) == sName) record = row->Record();
    if (!record) throw std::runtime_error("the Category Editor shows no row " + sName);
    form_->UpdateCheckBoxValue(record);
    form_->SaveCategories();
    machine_->windows().Advance(700);
    return app_->Explorers()->Item(1)->Selection()->Item(1)->Categories();
  }

private:
  std::unique_ptr<platform::Machine> machine_;
  outlook::ApplicationPtr app_;
  std::unique_ptr<outlook::Session> session_;
  std::unique_ptr<bench::ConnectedAddIn> addin_;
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

void BM_EditorStepWithMasterCategories(benchmark::State& state) {
  const int lCategories = static_cast<int>(state.range(0));
  Outlook outlook(lCategories);
  double seconds = 0;
  bool bChecked = false;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const std::string sCategories = outlook.Step("Project 3");
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    bChecked = !bChecked;
    if ((sCategories.find("Project 3") != std::string::npos) != bChecked)
      state.SkipWithError("the step did not change the mail's categories");
    seconds += elapsed;
    state.SetIterationTime(elapsed);
  }
  state.counters["ms_per_step"] = seconds / static_cast<double>(state.iterations()) * 1e3;
}

BENCHMARK(BM_EditorStepWithMasterCategories)
    ->Arg(1000)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);

BENCHMARK(BM_EditorRebuildOfMasterCategories)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
