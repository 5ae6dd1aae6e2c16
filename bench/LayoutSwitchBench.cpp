// View switches in a main window of the emulated Outlook 2007 with the add-in
// connected, once with a layouts document of 200 stored scopes (the Category
// Editor's position kept per view name, each view with its docking state and
// column settings, the two views switched between stored last) and once
// with no stored layouts: time per switch of each and their ratio
// (layouts_ratio; the aim is at most 1.5). One iteration is 1,000 switches
// between the views "Messages" and "By Sender", each followed by the message
// loop running the wrapper's and the Category Editor's deferred work; the
// two runs alternate which goes first.
//
//   build-rel/bench/qy_bench --benchmark_filter=ViewSwitchesWithStoredLayouts
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "addin/mSinkExpl.h"
#include "bench/ConnectedAddIn.h"
#include "core/Process.h"
#include "platform/Machine.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Mailbox.h"
#include "platform/outlook/Session.h"
#include "platform/win/Windows.h"

namespace {

using namespace qy;

constexpr int kSwitches = 1000;
constexpr int kScopes = 200;
constexpr const char* kViews[] = {"Messages", "By Sender"};

std::string MailboxXml() {
  std::string xml =
      "<Mailbox><Store Name=\"Mailbox - Anna Lee\" Default=\"True\">"
      "<Folder Name=\"Inbox\" Default=\"Inbox\" CurrentView=\"Messages\">"
      "<View Name=\"Messages\" Type=\"table\"/><View Name=\"By Sender\" Type=\"table\"/>";
  for (int i = 0; i < 50; ++i)
    xml += "<Item Id=\"m" + std::to_string(i) + "\" Subject=\"Mail " + std::to_string(i) + "\"/>";
  xml += "</Folder>";
  xml += bench::OtherDefaultFolders() + "</Store><Explorer Folder=\"Inbox\"/></Mailbox>";
  return xml;
}

// One stored scope of another view of mail folders: the Category Editor's
// docking state (a copy of oDocks) and locked column widths.
void AppendScope(pugi::xml_node oItemType, const std::string& sName, const pugi::xml_node& oDocks) {
  pugi::xml_node oView = oItemType.append_child("View");
  oView.append_attribute("Name").set_value(sName.c_str());
  oView.append_attribute("ColumnWidthsApply").set_value("0");
  oView.append_attribute("ColumnWidthsSetting").set_value("2");
  if (oDocks) oView.append_copy(oDocks);
  pugi::xml_node oColumns = oView.append_child("Columns");
  for (const char* prop : {"urn:schemas:httpmail:fromname", "urn:schemas:httpmail:subject",
                           "urn:schemas:httpmail:datereceived", "urn:schemas-microsoft-com:office:office#Keywords"}) {
    pugi::xml_node oColumn = oColumns.append_child("column");
    oColumn.append_attribute("Width").set_value("60");
    oColumn.append_attribute("Property").set_value(prop);
  }
}

// The add-in's layouts document turned into one of 200 scopes: the
// Category Editor's position kept per view name, 198 other views stored
// first and the two views switched between last, each with the docking
// state the editor saved for the whole document.
void StoreScopes() {
  pugi::xml_node oRoot = G().goLayoutsDoc->document_element();
  const pugi::xml_node oDocks = oRoot.child("Docks");
  if (!oDocks) throw std::runtime_error("the Category Editor saved no docking state");
  oRoot.attribute("CategoryEditorSharedPosition").set_value("2");
  pugi::xml_node oItemType = oRoot.append_child("ItemType");
  oItemType.append_attribute("Type").set_value("0");
  for (int i = 0; i < kScopes - 2; ++i) AppendScope(oItemType, "Stored View " + std::to_string(i), oDocks);
  for (const char* view : kViews) AppendScope(oItemType, view, oDocks);
}

// Outlook 2007 with one main window and the add-in connected; with
// bStoredLayouts the layouts document holds the 200 scopes.
class Outlook {
public:
  explicit Outlook(bool bStoredLayouts) {
    machine_ = platform::Machine::InMemory();
    machine_->UseVirtualClock({2013, 5, 6, 9, 0, 0, 0});
    app_ = outlook::LoadMailboxText(MailboxXml(), 12, *machine_);
    app_->SetQuitWhenLastWindowCloses(false);
    session_ = std::make_unique<outlook::Session>(app_);
    addin_ = std::make_unique<bench::ConnectedAddIn>(*machine_, app_, 12,
                                                     bStoredLayouts ? "layouts-stored" : "layouts-none");
    if (mSinkExpl::ExplWraps().size() != 1) throw std::runtime_error("the add-in did not start");
    // The Category Editor loads with the first switch and keeps its
    // docking state; the measured switches find it shown.
    Switch(1);
    Switch(0);
    if (!bStoredLayouts) return;
    StoreScopes();
    Switch(1);
    Switch(0);
    if (CountViews() != kScopes) throw std::runtime_error("the layouts document does not hold the scopes");
  }
  // The View elements of the layouts document.
  static int CountViews() {
    int n = 0;
    for (pugi::xml_node oItemType : G().goLayoutsDoc->document_element().children("ItemType"))
      for ([[maybe_unused]] pugi::xml_node oView : oItemType.children("View")) ++n;
    return n;
  }
  // Whether the add-in recorded a failure.
  bool Failed() const { return std::filesystem::exists(addin_->Folder() / "Error.log"); }
  ~Outlook() {
    addin_.reset();
    session_.reset();
    app_.reset();
  }

  void Switch(int i) {
    if (!session_->SwitchView(app_->Explorers()->Item(1), kViews[i % 2]))
      throw std::runtime_error("the view does not switch");
    machine_->windows().Advance(700);
  }

private:
  std::unique_ptr<platform::Machine> machine_;
  outlook::ApplicationPtr app_;
  std::unique_ptr<outlook::Session> session_;
  std::unique_ptr<bench::ConnectedAddIn> addin_;
};

double RunSwitches(bool bStoredLayouts) {
  Outlook outlook(bStoredLayouts);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kSwitches; ++i) outlook.Switch(i + 1);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (outlook.Failed()) throw std::runtime_error("the add-in recorded a failure");
  return seconds;
}

void BM_ViewSwitchesWithStoredLayouts(benchmark::State& state) {
  double stored = 0;
  double none = 0;
  bool bStoredFirst = false;
  for (auto _ : state) {
    // The order alternates, so that neither run always finds the caches cold.
    bStoredFirst = !bStoredFirst;
    double seconds = 0;
    if (bStoredFirst) seconds = RunSwitches(true);
    none += RunSwitches(false);
    if (!bStoredFirst) seconds = RunSwitches(true);
    stored += seconds;
    state.SetIterationTime(seconds);
  }
  const double runs = static_cast<double>(state.iterations()) * kSwitches;
  state.counters["layouts_us_per_switch"] = stored / runs * 1e6;
  state.counters["no_layouts_us_per_switch"] = none / runs * 1e6;
  state.counters["layouts_ratio"] = none > 0 ? stored / none : 0;
}

BENCHMARK(BM_ViewSwitchesWithStoredLayouts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace
