#include "host/OutlookHost.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <pugixml.hpp>
#include <set>
#include <thread>

#include "host/Installation.h"
#include "host/Output.h"
#include "platform/Ansi.h"
#include "platform/Machine.h"
#include "platform/Processes.h"
#include "platform/Registry.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/Inspector.h"
#include "platform/outlook/Item.h"
#include "platform/outlook/Mailbox.h"
#include "platform/outlook/NameSpace.h"
#include "platform/outlook/Session.h"
#include "platform/pellwin/DialogHost.h"
#include "platform/win/Windows.h"

namespace qy::host {
namespace fs = std::filesystem;
using namespace qy::platform;

std::string ProductName(std::int32_t version) {
  switch (version) {
    case 11:
      return "Outlook 2003";
    case 12:
      return "Outlook 2007";
    case 14:
      return "Outlook 2010";
    case 15:
      return "Outlook 2013";
    default:
      return "Outlook " + std::to_string(version);
  }
}

namespace {

// The task pane factory Office gives an add-in: a control is created from
// its ProgID as COM creates it, so any class the machine has registered
// can be shown in a pane.
class RegisteredControls : public office::CTPFactory {
public:
  explicit RegisteredControls(Registry& reg) : reg_(reg) {}
  office::CustomTaskPanePtr CreateCTP(const std::string& progId, const std::string& title,
                                      const office::ObjectRef& parentWindow) override {
    if (!known_.count(Lower(progId))) {
      std::string clsid, why;
      if (!ServerOf(reg_, progId, clsid, why).empty()) {
        known_.insert(Lower(progId));
        RegisterControl(progId, [progId] { return std::make_shared<office::SimpleTaskPaneContent>(progId); });
      }
    }
    return office::CTPFactory::CreateCTP(progId, title, parentWindow);
  }

private:
  Registry& reg_;
  std::set<std::string> known_;
};

std::string StyleText(std::uint32_t style) {
  std::string buttons;
  switch (style & 0xF) {
    case MB_OKCANCEL:
      buttons = "OK, Cancel";
      break;
    case 0x3:
      buttons = "Yes, No, Cancel";
      break;
    case MB_YESNO:
      buttons = "Yes, No";
      break;
    default:
      buttons = "OK";
      break;
  }
  switch (style & 0xF0) {
    case MB_ICONSTOP:
      return buttons + "; stop sign";
    case 0x20:
      return buttons + "; question mark";
    case MB_ICONEXCLAMATION:
      return buttons + "; exclamation mark";
    case MB_ICONINFORMATION:
      return buttons + "; information";
    default:
      return buttons;
  }
}

std::string AnswerText(int answer) {
  switch (answer) {
    case IDOK:
      return "OK";
    case IDCANCEL:
      return "Cancel";
    case IDYES:
      return "Yes";
    case IDNO:
      return "No";
    default:
      return std::to_string(answer);
  }
}

struct FileState {
  std::uintmax_t inode = 0;
  std::uintmax_t size = 0;
  bool exists = false;
};

FileState StateOf(const fs::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return {};
  return {static_cast<std::uintmax_t>(st.st_ino), static_cast<std::uintmax_t>(st.st_size), true};
}

std::string ReadFrom(const fs::path& file, std::uintmax_t offset) {
  std::ifstream in(file, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(offset));
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool IsRssFolder(outlook::FolderPtr folder) {
  for (; folder; folder = folder->ParentFolder())
    if (folder->DefaultFolderKind() == outlook::olFolderRssFeeds) return true;
  return false;
}

}  // namespace

OutlookHost::OutlookHost(platform::Machine& machine, Output& out, fs::path addInFolder)
    : machine_(machine), out_(out), addInFolder_(std::move(addInFolder)) {
  boxesSeen_ = machine_.ui().Shown().size();
  // Failures of earlier runs on this machine are not news.
  const FileState errors = StateOf(addInFolder_ / "Error.log");
  errorLog_ = {errors.inode, errors.size};
  machine_.processes().OnStarted([this](const platform::StartedProcess& process) {
    NoteStartedProgram(machine_.processes().Started().size() - 1, process);
  });
}

OutlookHost::~OutlookHost() {
  machine_.processes().OnStarted({});
  // Released already in an orderly end; otherwise the libraries stay loaded
  // until the process ends, since the machine may still hold their code.
  for (auto& library : Release()) leftover_.push_back(std::move(library));
}

// --- Start -------------------------------------------------------------------------

void OutlookHost::Start(const fs::path& mailbox, std::int32_t version) {
  version_ = version;
  app_ = outlook::LoadMailbox(mailbox, version, machine_);
  session_ = std::make_unique<outlook::Session>(app_);
  NoteIds(mailbox);
  afterQuit_ = app_->AfterQuit.Connect([this] { OnQuit(); });

  out_.Line(ProductName(version) + " starts (version " + app_->Version() + ")");
  Output::Nest nest(out_);
  auto ns = app_->Ns();
  out_.Line("profile of " + ns->UserName() + " <" + ns->UserAddress() + ">, " + std::to_string(ns->StoreList().size()) +
            " data file(s), mailbox " + mailbox.string());
  for (const auto& e : app_->OpenExplorers()) out_.Line("open: explorer " + Quoted(e->Caption()));
  for (const auto& i : app_->OpenInspectors()) out_.Line("open: item window " + Quoted(i->Caption()));

  LoadAddIns();
  // Office builds the add-ins' ribbons of the windows that are open.
  if (version_ >= 12) {
    out_.Line(version_ >= 14 ? "Outlook shows the add-ins' ribbons in its open windows"
                             : "Outlook shows the add-ins' ribbons in its open item windows");
    Output::Nest inner(out_);
    SyncRibbons();
  }
  out_.Line("Outlook's start-up is over");
  {
    Output::Nest inner(out_);
    for (auto& a : addIns_)
      if (a->host && a->host->Connected()) a->host->StartupComplete();
  }
  out_.Line("Outlook raises Application.Startup");
  session_->Startup();
  // Outlook's start-up is over; the message loop takes over.
  Turn();
}

void OutlookHost::NoteIds(const fs::path& mailbox) {
  pugi::xml_document doc;
  if (!doc.load_file(mailbox.c_str(), pugi::parse_default & ~pugi::parse_doctype)) return;
  // Items and the occurrences of their series, each by its Id.
  for (const pugi::xpath_node& n : doc.select_nodes("//Item[@Id] | //Occurrence[@Id]")) {
    const std::string id = n.node().attribute("Id").value();
    if (auto item = app_->FixtureItem(id)) NameItem(id, item);
  }
}

void OutlookHost::LoadAddIns() {
  Registry& reg = machine_.registry();
  const auto registered = ReadRegisteredAddIns(reg);
  if (registered.empty()) out_.Line("no COM add-in is registered under " + std::string(kOutlookAddInsKey));
  for (const RegisteredAddIn& r : registered) {
    auto addIn = std::make_unique<LoadedAddIn>();
    LoadedAddIn& a = *addIn;
    a.registration = r;
    std::string why;
    a.library = ServerOf(reg, r.progId, a.clsid, why);
    const bool atStartup = (r.loadBehavior & kLoadAtStartup) == kLoadAtStartup;
    out_.Line("COM add-in " + r.progId + " (" + r.keyPath + "): LoadBehavior " + std::to_string(r.loadBehavior) +
              (atStartup ? ", loaded at start-up" : ", not loaded"));
    {
      Output::Nest inner(out_);
      if (a.library.empty())
        out_.Line(why);
      else
        out_.Line("class " + a.clsid + ", library " + a.library.string());
    }
    a.entry = app_->AddIns()->Add(r.progId, r.description, false, a.clsid);
    a.entry->SetConnected(false);
    a.log->onCall = [this](const OfficeCall& call) {
      if (!call.callback) out_.Line("Office -> add-in: " + call.text);
    };
    // What the add-in showed or recorded in a call shows right after it.
    a.log->onReturn = [this](const OfficeCall& call) {
      if (!call.callback) {
        Output::Nest nest(out_);
        Report();
      }
    };

    office::AddInHost::Options o;
    o.officeVersion = version_;
    o.application = app_->Ref();
    o.entry = a.entry;
    o.create = [this, &a] { return CreateObject(a); };
    if (version_ >= 12) {
      a.panes = std::make_shared<RegisteredControls>(reg);
      std::weak_ptr<outlook::Application> weak = app_;
      a.panes->SetActiveWindow([weak]() -> office::ObjectRef {
        auto app = weak.lock();
        return app ? app->ActiveWindow() : office::ObjectRef();
      });
      // A pane lives in its window's top-level window.
      a.panes->SetWindows(&machine_.windows(), [](const office::ObjectRef& window) -> std::uint32_t {
        if (window.Kind() == office::ObjectKind::Explorer) return window.As<outlook::Explorer>()->Hwnd();
        if (window.Kind() == office::ObjectKind::Inspector) return window.As<outlook::Inspector>()->Hwnd();
        return 0;
      });
      o.taskPanes = a.panes;
    }
    o.ribbon.addInName = r.description;
    o.ribbon.ui = &machine_.ui();
    a.host = std::make_unique<office::AddInHost>(o);
    a.disconnected = a.host->AddInDisconnected.Connect([this, &a](std::int32_t mode) {
      if (mode == office::ext_dm_UserClosed)
        out_.Line(a.registration.progId + " is disconnected" +
                  (version_ >= 12 ? "; its ribbons and task panes are gone" : ""));
    });
    addIns_.push_back(std::move(addIn));

    if (atStartup) {
      Output::Nest inner(out_);
      if (!a.host->Connect(office::ext_cm_Startup)) {
        out_.Line("Outlook: " + a.registration.friendlyName + ": " + a.host->LoadError());
        if (!a.loadError.empty()) out_.Line("  (" + a.loadError + ")");
        // Office does not try again at the next start.
        if (r.currentUser) {
          WriteDword(reg, HKEY_CURRENT_USER, std::string(kOutlookAddInsKey) + "\\" + r.progId, "LoadBehavior",
                     kNotLoaded);
          out_.Line("LoadBehavior set to 2 (not loaded)");
        }
      }
    }
  }
}

std::shared_ptr<office::IDTExtensibility2> OutlookHost::CreateObject(LoadedAddIn& a) {
  a.loadError.clear();
  if (a.library.empty()) {
    std::string why;
    a.library = ServerOf(machine_.registry(), a.registration.progId, a.clsid, why);
    if (a.library.empty()) {
      a.loadError = why;
      return nullptr;
    }
  }
  if (!a.loaded) {
    a.loaded = AddInLibrary::Load(a.library, a.loadError);
    if (!a.loaded) return nullptr;
    out_.Line("loaded " + a.library.filename().string() + " from " + a.library.parent_path().string());
  }
  auto object = a.loaded->Create(machine_);
  if (!object) {
    a.loadError = "the library made no add-in object";
    return nullptr;
  }
  return std::make_shared<AddInProxy>(object, a.log);
}

// --- Connection by the user ------------------------------------------------------------

bool OutlookHost::Disconnect(LoadedAddIn& a) {
  if (!a.host || !a.host->Connected()) return false;
  a.entry->Connect(false);
  if (a.registration.currentUser)
    WriteDword(machine_.registry(), HKEY_CURRENT_USER, std::string(kOutlookAddInsKey) + "\\" + a.registration.progId,
               "LoadBehavior", kNotLoaded);
  return !a.host->Connected();
}

bool OutlookHost::Connect(LoadedAddIn& a) {
  if (!a.host) return false;
  if (a.host->Connected()) return true;
  a.entry->Connect(true);
  if (!a.host->Connected()) {
    out_.Line("Outlook: " + a.registration.friendlyName + ": " + a.host->LoadError());
    if (!a.loadError.empty()) out_.Line("  (" + a.loadError + ")");
    return false;
  }
  if (a.registration.currentUser)
    WriteDword(machine_.registry(), HKEY_CURRENT_USER, std::string(kOutlookAddInsKey) + "\\" + a.registration.progId,
               "LoadBehavior", kLoadAtStartup);
  return true;
}

LoadedAddIn* OutlookHost::FindAddIn(const std::string& progId) const {
  for (const auto& a : addIns_)
    if (SameNoCase(a->registration.progId, progId)) return a.get();
  return nullptr;
}

// --- Ribbons ------------------------------------------------------------------------------

std::string OutlookHost::RibbonIdForItem(const outlook::ItemPtr& item) {
  if (!item) return {};
  const auto sent = item->HostGet("Sent");
  const bool received = sent && std::holds_alternative<bool>(*sent) && std::get<bool>(*sent);
  switch (item->Info().objectClass) {
    case outlook::olMail:
      return received ? "Microsoft.Outlook.Mail.Read" : "Microsoft.Outlook.Mail.Compose";
    case outlook::olPost:
      if (IsRssFolder(item->HostParent())) return "Microsoft.Outlook.RSS";
      return received ? "Microsoft.Outlook.Post.Read" : "Microsoft.Outlook.Post.Compose";
    case outlook::olMeetingRequest:
    case outlook::olMeetingCancellation:
    case outlook::olMeetingForwardNotification:
      return received ? "Microsoft.Outlook.MeetingRequest.Read" : "Microsoft.Outlook.MeetingRequest.Send";
    case outlook::olMeetingResponseNegative:
    case outlook::olMeetingResponsePositive:
    case outlook::olMeetingResponseTentative:
      return received ? "Microsoft.Outlook.Response.Read" : "Microsoft.Outlook.Response.Compose";
    case outlook::olAppointment:
      return "Microsoft.Outlook.Appointment";
    case outlook::olContact:
      return "Microsoft.Outlook.Contact";
    case outlook::olDistributionList:
      return "Microsoft.Outlook.DistributionList";
    case outlook::olJournal:
      return "Microsoft.Outlook.Journal";
    case outlook::olTask:
    case outlook::olTaskRequest:
    case outlook::olTaskRequestAccept:
    case outlook::olTaskRequestDecline:
    case outlook::olTaskRequestUpdate:
      return "Microsoft.Outlook.Task";
    case outlook::olReport:
      return "Microsoft.Outlook.Report";
    case outlook::olSharing:
      return received ? "Microsoft.Outlook.Sharing.Read" : "Microsoft.Outlook.Sharing.Compose";
    default:
      return {};  // notes, documents, remote headers, text messages: no ribbon
  }
}

void OutlookHost::SyncRibbons() {
  for (auto& a : addIns_) SyncRibbons(*a);
}

void OutlookHost::SyncRibbons(LoadedAddIn& a) {
  office::RibbonHost* ribbon = a.host && a.host->Connected() ? a.host->Ribbon() : nullptr;
  if (ribbon != a.ribbonHost) {
    a.ribbons.clear();
    a.ribbonHost = ribbon;
    a.ribbonErrorsSeen = 0;
  }
  if (!ribbon || !app_) return;
  // Windows that closed take their ribbons with them.
  for (auto it = a.ribbons.begin(); it != a.ribbons.end();) {
    const office::ObjectRef& w = it->second.window;
    const bool closed = w.Kind() == office::ObjectKind::Explorer ? w.As<outlook::Explorer>()->IsClosed()
                                                                 : w.As<outlook::Inspector>()->IsClosed();
    if (closed) {
      if (it->second.ribbon) ribbon->CloseWindow(it->second.ribbon);
      it = a.ribbons.erase(it);
    } else {
      ++it;
    }
  }
  // Windows that show now get theirs (Office asks for the XML of a ribbon id
  // the first time a window of that kind opens).
  if (version_ >= 14) {
    for (const auto& e : app_->OpenExplorers()) {
      if (!e->IsDisplayed() || a.ribbons.count(e.get())) continue;
      auto ref = e->Ref();
      a.ribbons[e.get()] = {ref, nullptr};
      a.ribbons[e.get()].ribbon = ribbon->OpenWindow("Microsoft.Outlook.Explorer", ref);
      if (a.ribbons[e.get()].ribbon) {
        std::weak_ptr<outlook::Explorer> weak = e;
        a.ribbons[e.get()].ribbon->SetContextMenuContext([weak](const std::string& idMso) {
          auto explorer = weak.lock();
          return explorer ? explorer->ContextMenuRef(idMso) : office::ObjectRef();
        });
      }
    }
  }
  if (version_ >= 12) {
    for (const auto& i : app_->OpenInspectors()) {
      if (!i->IsDisplayed() || a.ribbons.count(i.get())) continue;
      auto ref = i->Ref();
      a.ribbons[i.get()] = {ref, nullptr};
      outlook::ItemPtr item;
      try {
        item = i->CurrentItem();
      } catch (const std::exception&) {
      }
      const std::string id = RibbonIdForItem(item);
      if (!id.empty()) a.ribbons[i.get()].ribbon = ribbon->OpenWindow(id, ref);
    }
  }
  ribbon->Idle();
}

// --- The loop and the reports ---------------------------------------------------------------

void OutlookHost::Turn() {
  if (app_ && !HasQuit()) {
    machine_.windows().DoEvents();
    SyncRibbons();
  }
  Report();
}

void OutlookHost::Report() {
  const auto& shown = machine_.ui().Shown();
  for (; boxesSeen_ < shown.size(); ++boxesSeen_) {
    const ShownMessageBox& box = shown[boxesSeen_];
    out_.Line("message box " + Quoted(box.caption) + " (" + StyleText(box.style) + "):");
    {
      Output::Nest inner(out_);
      out_.Lines(box.text, "| ");
    }
    out_.Line("the user presses " + AnswerText(box.answer));
  }
  for (auto& a : addIns_) {
    if (!a->ribbonHost) continue;
    const auto& errors = a->ribbonHost->Errors();
    for (; a->ribbonErrorsSeen < errors.size(); ++a->ribbonErrorsSeen) {
      const office::RibbonError& e = errors[a->ribbonErrorsSeen];
      out_.Line("ribbon error (" + e.ribbonId + "): " + e.title);
      Output::Nest inner(out_);
      out_.Lines(e.text, "| ");
    }
  }
  ReportProgress();
  ReportLog(addInFolder_ / "Error.log", errorLog_, "Error.log | ");
  if (followTrace_) ReportLog(addInFolder_ / "DebugCurrent.log", trace_, "trace | ");
  out_.Flush();
}

namespace {

// The request and key of the Dialog program's progress window.
constexpr char kProgressWindow[] = "Progress Bar";

// A value of the add-in's run-time branch, where it talks to its Dialog
// program (empty when missing).
std::string RunTimeValue(Registry& reg, const char* key, const char* name) {
  return ReadString(reg, HKEY_CURRENT_USER, std::string(pellwin::kRunTimeBranch) + "\\" + key, name)
      .value_or(std::string());
}

}  // namespace

void OutlookHost::NoteStartedProgram(std::size_t index, const StartedProcess& process) {
  if (!SameNoCase(process.program.filename().string(), "Dialog.exe")) return;
  const auto value = [&](const char* key, const char* name) { return RunTimeValue(machine_.registry(), key, name); };
  dialogRequests_[index] = {value("Dialog", "DialogCaption"), value("Dialog", "DialogAction")};
}

void OutlookHost::ReportProgress() {
  const auto value = [&](const char* key, const char* name) { return RunTimeValue(machine_.registry(), key, name); };
  const auto& started = machine_.processes().Started();
  for (; processesSeen_ < started.size(); ++processesSeen_) {
    const StartedProcess& process = started[processesSeen_];
    if (!SameNoCase(process.program.filename().string(), "Dialog.exe")) {
      // Another program (the Windows Installer on a downloaded package): its
      // path and argument vector, paths below the machine's folder shown
      // from there.
      const auto shown = [&](const std::string& text) {
        const std::string root = machine_.folder().string();
        return !root.empty() && text.starts_with(root) ? "<machine>" + text.substr(root.size()) : text;
      };
      std::string line = "the machine starts " + shown(process.program.string());
      for (std::size_t i = 1; i < process.arguments.size(); ++i) line += " " + Quoted(shown(process.arguments[i]));
      out_.Line(line);
      continue;
    }
    // The request the program was started for, as the branch's "Dialog" key
    // held it then (the answer or a later request may stand there now).
    const auto noted = dialogRequests_.find(processesSeen_);
    const DialogRequest request = noted != dialogRequests_.end() ? noted->second
                                                                 : DialogRequest{value("Dialog", "DialogCaption"),
                                                                                 value("Dialog", "DialogAction")};
    const std::string& action = request.action;
    if (action == kProgressWindow) {
      out_.Line("the add-in's Dialog program shows the progress window " + Quoted(value(kProgressWindow, "Caption")));
      progressShown_ = true;
      progressValue_.clear();
    } else {
      // A message box: its caption and text (a file window: its request).
      out_.Line("the add-in's Dialog program shows the dialog " + Quoted(request.caption) + ":");
      Output::Nest nest(out_);
      out_.Lines(action, "| ");
    }
  }
  if (!progressShown_) return;
  const std::string now = value(kProgressWindow, "Value");
  if (now == progressValue_) return;
  progressValue_ = now;
  long long n = 0;
  try {
    n = std::stoll(now);
  } catch (const std::exception&) {
    n = 0;
  }
  if (n < 0) {
    out_.Line("the progress window closes (the add-in writes Value " + now + ")");
    progressShown_ = false;
  } else {
    out_.Line("the progress window shows " + now + "%");
  }
}

void OutlookHost::LetEndedProgressWindowsClose(std::uint64_t ms) {
  if (!RunTimeValue(machine_.registry(), kProgressWindow, "Value").starts_with('-')) return;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::min<std::uint64_t>(ms, 5000));
  const auto open = [&] {
    for (const StartedProcess& process : machine_.processes().Started())
      if (SameNoCase(process.program.filename().string(), "Dialog.exe") &&
          machine_.windows().IsProcessAlive(process.pid))
        return true;
    return false;
  };
  while (open() && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void OutlookHost::ReportLog(const fs::path& file, LogCursor& seen, const std::string& prefix) {
  const FileState state = StateOf(file);
  if (!state.exists) {
    seen = {};
    return;
  }
  // A log that was replaced (rotated, deleted and written again) starts anew.
  if (state.inode != seen.inode || state.size < seen.offset) seen = {state.inode, 0};
  if (state.size == seen.offset) return;
  std::string added = ReadFrom(file, seen.offset);
  // Whole lines only; a line still being written waits for the next report.
  const std::size_t end = added.rfind('\n');
  if (end == std::string::npos) return;
  added.resize(end + 1);
  seen.offset += added.size();
  out_.Lines(ansi::ToUtf8(added), prefix);
}

void OutlookHost::FollowTrace(bool follow) {
  followTrace_ = follow;
  // From now on: what is in the trace already is not repeated.
  const FileState state = StateOf(addInFolder_ / "DebugCurrent.log");
  trace_ = {state.inode, state.size};
}

// --- Item ids --------------------------------------------------------------------------------

std::string OutlookHost::IdOf(const outlook::ItemPtr& item) {
  // (An entry of an item that has gone may name a new object at the same
  // address: it counts only while the id still names this object.)
  auto it = idOf_.find(item.get());
  if (it != idOf_.end() && ItemById(it->second) == item) return it->second;
  // An item that came some other way (the add-in made it, the transport
  // brought it) gets an id when it is first shown.
  const std::string id = NewItemId();
  NameItem(id, item);
  return id;
}

outlook::ItemPtr OutlookHost::ItemById(const std::string& id) const {
  auto it = ids_.find(id);
  return it == ids_.end() ? nullptr : it->second.lock();
}

void OutlookHost::NameItem(const std::string& id, const outlook::ItemPtr& item) {
  ids_[id] = item;
  idOf_[item.get()] = id;
}

std::string OutlookHost::NewItemId() {
  for (;;) {
    std::string id = "new-" + std::to_string(nextId_++);
    if (!ItemById(id)) return id;
  }
}

// --- Quitting ---------------------------------------------------------------------------------

bool OutlookHost::Quit() {
  if (!app_ || HasQuit()) return true;
  return session_->Quit();
}

bool OutlookHost::HasQuit() const {
  return app_ && app_->HasQuit();
}

void OutlookHost::OnQuit() {
  // What the add-in did while the windows closed and Outlook raised Quit.
  Report();
  out_.Line("Outlook has closed its windows and raised Quit; it shuts its add-ins down");
  Output::Nest nest(out_);
  for (auto& a : addIns_)
    if (a->host && a->host->Connected()) a->host->Shutdown();
}

bool OutlookHost::FinishQuit() {
  if (finished_ || !HasQuit()) return false;
  finished_ = true;
  for (auto& a : addIns_) {
    a->ribbons.clear();
    a->ribbonHost = nullptr;
    a->disconnected.Disconnect();
    a->host.reset();
    if (a->loaded) {
      a->loaded->Unload();
      out_.Line("the library of " + a->registration.progId + " is told it is unloaded");
    }
  }
  Report();
  return true;
}

std::vector<std::unique_ptr<AddInLibrary>> OutlookHost::Release() {
  std::vector<std::unique_ptr<AddInLibrary>> libraries;
  for (auto& a : addIns_) {
    a->ribbons.clear();
    a->disconnected.Disconnect();
    a->host.reset();
    a->panes.reset();
    a->entry.reset();
  }
  afterQuit_.Disconnect();
  session_.reset();
  app_.reset();
  for (auto& a : addIns_) {
    if (a->loaded) {
      a->loaded->Unload();
      libraries.push_back(std::move(a->loaded));
    }
  }
  addIns_.clear();
  return libraries;
}

}  // namespace qy::host
