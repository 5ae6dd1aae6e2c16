// The ribbon callbacks Office waits on in its user-interface thread: the
// customUI document of every ribbon id (GetCustomUI) and the dynamic menus'
// getContent of a 2,000-entry menu document (the Derazozade, context and
// search menus). Each is timed against building the same XML text with plain
// pugixml (the same elements and attributes appended to a new document and
// written out): us_per_callback and plain_ratio (the aim is at most 2).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <pugixml.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Process.h"
#include "core/XmlFile.h"
#include "menus/mRibbonBar.h"
#include "platform/Machine.h"
#include "platform/office/Ribbon.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Mailbox.h"

namespace {

namespace fs = std::filesystem;
using namespace qy;

// These count only what lies below the group elements. The 20 group elements and the root come on
// top, so the document holds 2,021 elements.
constexpr int kGroups = 20;
constexpr int kLeaves = 99;  // 20 x (1 + 99) = 2,000 entries

// The ribbon ids Outlook 2013 asks for.
const std::vector<std::string> kRibbonIds = {"Quillory_Explorer",
                                             "Quillory_Appointment",
                                             "Quillory_MeetingRequestRead",
                                             "Quillory_MeetingRequestSend",
                                             "Quillory_MailRead",
                                             "Quillory_Report",
                                             "Quillory_ResponseRead",
                                             "Quillory_ResponseCounterPropose",
                                             "Quillory_RSS",
                                             "Quillory_SharingRead",
                                             "Quillory_MailCompose",
                                             "Quillory_PostCompose",
                                             "Quillory_Resend",
                                             "Quillory_ResponseCompose",
                                             "Quillory_SharingCompose",
                                             "Quillory_PostRead",
                                             "Quillory_Contact",
                                             "Quillory_Journal",
                                             "Quillory_Task",
                                             "Quillory_DistributionList"};

// The dynamic menus and the tags their controls carry.
struct RootMenu {
  // Both strings go into the RibbonControl made for the menu. The pointers stay valid because the
  // table is filled with literals.
  const char* id;
  const char* tag;
};
const std::vector<RootMenu> kRootMenus = {{"TabMail.grpQYDerazozade.RootMenu", "Explorer.grpQYDerazozade.RootMenu"},
                                          {"ContextMenuMailItem.grpQYContext", "Explorer.grpQYContext.RootMenu"},
                                          {"TabMail.grpQYSearch.RootMenu", "Explorer.grpQYSearch.RootMenu"}};

// Appends one entry as the last child of parent, which MenuDocument relies on to find a new group
// again. pugixml copies names and values, so the callers may pass temporaries.
void AddEntry(pugi::xml_node parent, const std::string& name, const std::string& caption, const std::string& criteria,
              const char* menuType, int priority, const char* action) {
  pugi::xml_node e = parent.append_child(name.c_str());
  e.append_attribute("Caption").set_value(caption.c_str());
  e.append_attribute("Criteria").set_value(criteria.c_str());
  e.append_attribute("MenuType").set_value(menuType);
  e.append_attribute("PopupType").set_value(255);
  e.append_attribute("Priority").set_value(priority);
  e.append_attribute("BeginGroup").set_value(0);
  e.append_attribute("DescriptionText").set_value(action);
}

// Category groups and, in every fourth group, saved searches.
XmlDocPtr MenuDocument() {
  // Builds two levels below the root: Node.1 to Node.20, and in each the entries .1 to .100. For g
  // = 3 the group is Node.3, its "All" entry Node.3.1 and its last leaf Node.3.100, captioned
  // "Entry 3.100".
  auto doc = std::make_shared<XmlDoc>();
  pugi::xml_node root = doc->append_child("Node");
  root.append_attribute("Level").set_value(0);
  root.append_attribute("Criteria").set_value("");
  root.append_attribute("Priority").set_value(1);
  for (int g = 1; g <= kGroups; ++g) {
    const std::string node = "Node." + std::to_string(g);
    // Groups 4, 8, 12, 16 and 20 take the search type, so 500 of the 2,000 entries are searches
    // and 1,500 are categories.
    const char* kind = g % 4 == 0 ? "Outlook Search" : "Category";
    AddEntry(root, node, "Group " + std::to_string(g), "#Group.Menu.Item#", kind, 1, "");
    // AddEntry returns nothing, so the group is fetched as the root's last child. This has to
    // happen before another group is appended.
    pugi::xml_node group = root.last_child();
    AddEntry(group, node + ".1", "All Group " + std::to_string(g), "#Group.Menu.Item#", kind, 2, "AddPathToComboBar");
    for (int l = 2; l <= kLeaves + 1; ++l) {
      const std::string name = "Entry " + std::to_string(g) + "." + std::to_string(l);
      // Caption and criteria are the same text. "Entry 1.2" and "Entry 2.3" are also master
      // categories in kMailbox, so two of the leaves name a category the mailbox has.
      AddEntry(group, node + "." + std::to_string(l), name, name, kind, 1, "AddPathToComboBar");
    }
  }
  return doc;
}

// Outlook's mailbox: a few master categories, the default folders.
const char* kMailbox =
    "<Mailbox><Categories><Category Name=\"Entry 1.2\" Color=\"1\"/><Category Name=\"Entry 2.3\" Color=\"8\"/>"
    "</Categories><Store Name=\"Mailbox - Anna Lee\" Default=\"True\">"
    "<Folder Name=\"Inbox\" Default=\"Inbox\"/><Folder Name=\"Calendar\" Default=\"Calendar\"/>"
    "<Folder Name=\"Contacts\" Default=\"Contacts\"/><Folder Name=\"Deleted Items\" Default=\"DeletedItems\"/>"
    "<Folder Name=\"Drafts\" Default=\"Drafts\"/><Folder Name=\"Journal\" Default=\"Journal\"/>"
    "<Folder Name=\"Junk E-mail\" Default=\"Junk\"/><Folder Name=\"Notes\" Default=\"Notes\"/>"
    "<Folder Name=\"Outbox\" Default=\"Outbox\"/><Folder Name=\"Sent Items\" Default=\"SentMail\"/>"
    "<Folder Name=\"Tasks\" Default=\"Tasks\"/></Store><Explorer Folder=\"Inbox\"/></Mailbox>";

// The process of the add-in on an in-memory machine with Outlook 2013.
class Ribbon {
public:
  // The order matters: the process is reset onto the machine first, because the globals and
  // settings filled afterwards belong to that process. The mailbox comes last and is loaded onto
  // the same machine, with the same version, 15, that the globals carry.
  Ribbon() {
    machine_ = platform::Machine::InMemory();
    machine_->UseVirtualClock({2012, 3, 7, 14, 30, 15, 0});
    Process& p = Process::Reset(*machine_);
    // The process id keeps benchmark processes running side by side out of each other's folder.
    // Whatever an earlier process with the same id left there is removed before the folder is
    // made.
    folder_ = fs::temp_directory_path() / ("qy-bench-ribbon-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "AddIn");
    p.module.path = folder_ / "AddIn" / "Quillory.dll";
    Globals& g = p.g;
    g.gsAppFolder = folder_ / "AddIn";
    g.gsErrorFileName = g.gsAppFolder / "Error.log";
    g.gsSettingsFileName = g.gsAppFolder / "Settings" / "Settings.xml";
    g.gsAppTitle = "Quillory";
    g.gsAppVersion = "2.1.197";
    g.glOutlookVersion = 15;
    g.gSearchEngineType = 4;
    g.gbShiftReplace = true;
    g.goGlobalDoc = MenuDocument();
    SettingsState& s = p.settings;
    s.msOSLanguageID = "1033";
    s.msOSLanguageName = "English - United States";
    s.msOutlookLanguageID = "1033";
    s.msOutlookLanguageName = "English - United States";
    s.msSearchLanguageName = "(System Default)";
    mRibbonBar::GroupDropDownIndex(3);
    // The application is held twice, here and in the globals, so the destructor has two references
    // to let go.
    app_ = outlook::LoadMailboxText(kMailbox, 15, *machine_);
    g.golApp = app_;
  }
  // The process is cleared while the machine it was reset onto still exists, since members are
  // destroyed only after this body. The folder is removed through the error_code overload, because
  // an exception leaving a destructor would end the program.
  ~Ribbon() {
    Process::Clear();
    app_.reset();
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  // An instance stands for process-wide state and owns a folder on disk, so there must be no
  // second one sharing them.
  Ribbon(const Ribbon&) = delete;
  Ribbon& operator=(const Ribbon&) = delete;

private:
  // Declared first and therefore destroyed last, after the application that was loaded onto it.
  std::unique_ptr<platform::Machine> machine_;
  fs::path folder_;
  outlook::ApplicationPtr app_;
};

// The same XML text built with plain pugixml: every element and attribute
// of the parsed answer appended to a new document, then written out.
void CopyInto(pugi::xml_node to, const pugi::xml_node& from) {
  // Works depth first and keeps the order of elements and attributes. The node passed as from is
  // not copied itself, only what lies below it, so a whole document can be passed.
  for (const pugi::xml_node child : from.children()) {
    // Text and other non-element nodes are left out, so the copy carries elements and attributes
    // alone.
    if (child.type() != pugi::node_element) continue;
    pugi::xml_node copy = to.append_child(child.name());
    for (const pugi::xml_attribute a : child.attributes()) copy.append_attribute(a.name()).set_value(a.value());
    CopyInto(copy, child);
  }
}
std::string PlainBuild(const pugi::xml_document& model) {
  pugi::xml_document doc;
  CopyInto(doc, model);
  std::ostringstream out;
  // Raw format writes no indentation or line breaks. pugixml puts an XML declaration in front by
  // itself, as CopyInto brings none across.
  doc.save(out, "", pugi::format_raw);
  return out.str();
}

// Runs both sides in every iteration, so that they meet the same machine conditions. callback(i)
// must make the call that gave answers[i], otherwise the two sums cover different documents.
template <class Callback>
void TimeAgainstPlain(benchmark::State& state, const std::vector<std::string>& answers, Callback&& callback) {
  // Parsed before the timed loop, so the plain side pays for building and writing but not for
  // parsing. They are held by pointer because an xml_document cannot be copied.
  std::vector<std::unique_ptr<pugi::xml_document>> models;
  for (const std::string& text : answers) {
    models.push_back(std::make_unique<pugi::xml_document>());
    // An empty answer stops the run here too, as pugixml reports a text without a document element
    // as an error.
    if (!models.back()->load_string(text.c_str())) throw std::runtime_error("the add-in's answer is no XML");
  }
  double addin = 0;
  double plain = 0;
  // Adding up the sizes uses each result, and the sum is handed to DoNotOptimize after the loop,
  // so the compiler cannot drop the calls.
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    // The middle time stamp ends the add-in's share and starts the plain one, so no time is lost
    // or counted twice between them.
    for (std::size_t i = 0; i < answers.size(); ++i) bytes += callback(i).size();
    auto middle = std::chrono::steady_clock::now();
    for (const auto& model : models) bytes += PlainBuild(*model).size();
    auto end = std::chrono::steady_clock::now();
    addin += std::chrono::duration<double>(middle - start).count();
    plain += std::chrono::duration<double>(end - middle).count();
    // Only the add-in's share is reported as the iteration's time. The plain build shows up in the
    // counters alone.
    state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
  }
  benchmark::DoNotOptimize(bytes);
  // Seconds are summed over all iterations and answers, so 10 iterations of 20 answers make 200
  // calls, and 0.01 s in total gives 50 us per callback. The ratio needs no such division, both
  // sums covering the same calls: 0.01 s against 0.005 s is 2.
  const double calls = static_cast<double>(state.iterations()) * static_cast<double>(answers.size());
  state.counters["us_per_callback"] = addin / calls * 1e6;
  state.counters["plain_us_per_callback"] = plain / calls * 1e6;
  state.counters["plain_ratio"] = plain > 0 ? addin / plain : 0;
}

// The Ribbon has to outlive the timing, as the callbacks work on the process it set up. The
// answers are fetched once beforehand, which keeps each id's first call out of the measured time.
void BM_GetCustomUI(benchmark::State& state) {
  Ribbon ribbon;
  std::vector<std::string> answers;
  for (const std::string& id : kRibbonIds) answers.push_back(mRibbonBar::RibbonMenu(id));
  TimeAgainstPlain(state, answers, [](std::size_t i) { return mRibbonBar::RibbonMenu(kRibbonIds[i]); });
}
// Manual time makes the library use what SetIterationTime was given. One iteration covers all the
// ribbon ids, so its milliseconds are for 20 callbacks.
BENCHMARK(BM_GetCustomUI)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DynamicMenuGetContent(benchmark::State& state) {
  Ribbon ribbon;
  std::vector<office::IRibbonControlPtr> controls;
  std::vector<std::string> answers;
  for (const RootMenu& m : kRootMenus) {
    // The controls are made once and kept, so the timed calls reuse them and do not pay for making
    // them.
    controls.push_back(std::make_shared<office::RibbonControl>(m.id, m.tag, office::ObjectRef()));
    answers.push_back(mRibbonBar::CreateRibbonRootMenu(controls.back()));
  }
  TimeAgainstPlain(state, answers, [&](std::size_t i) { return mRibbonBar::CreateRibbonRootMenu(controls[i]); });
}
// One iteration asks for the content of all three menus.
BENCHMARK(BM_DynamicMenuGetContent)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
