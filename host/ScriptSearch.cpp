// The search boxes of a main window as the user types into them, the peer
// add-ins that bring boxes of their own, and the add-in's wrapper of the
// active main window. Each box and each peer is one row of its table below:
// a peer add-in joins by adding its rows.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/OutlookHost.h"
#include "host/Output.h"
#include "host/Script.h"
#include "host/ScriptSupport.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/peers/ContactManager.h"
#include "platform/win/Windows.h"

namespace qy::host {

namespace {

// A search box of a main window: its name in scripts and how it is found
// (0 when the window has none now).
struct SearchBoxKind {
  std::string_view name;
  std::string_view description;
  std::function<platform::HWND(ScriptRunner::PeerMap& peers, const outlook::ExplorerPtr& explorer)> find;
};

// A peer add-in that a script can install into the running Outlook.
struct PeerKind {
  std::string_view name;
  std::string_view description;
  std::function<std::shared_ptr<void>(const outlook::ApplicationPtr& app)> install;
};

std::shared_ptr<peers::ContactManager> ContactManagerOf(ScriptRunner::PeerMap& installed) {
  auto it = installed.find("contact-manager");
  return it == installed.end() ? nullptr : std::static_pointer_cast<peers::ContactManager>(it->second);
}

const std::vector<SearchBoxKind>& SearchBoxes() {
  static const std::vector<SearchBoxKind> kBoxes = {
      {"outlook", "Outlook's Instant Search box",
       [](ScriptRunner::PeerMap&, const outlook::ExplorerPtr& explorer) { return explorer->InstantSearchHwnd(); }},
      {"contact-manager", "the Business Contact Manager's search box",
       [](ScriptRunner::PeerMap& installed, const outlook::ExplorerPtr& explorer) -> platform::HWND {
         auto manager = ContactManagerOf(installed);
         return manager ? manager->SearchBox(explorer) : 0;
       }},
  };
  return kBoxes;
}

const std::vector<PeerKind>& PeerKinds() {
  static const std::vector<PeerKind> kPeers = {
      {"contact-manager", "the Business Contact Manager (its folders: the store \"Business Contact Manager\")",
       [](const outlook::ApplicationPtr& app) -> std::shared_ptr<void> { return peers::ContactManager::Install(app); }},
  };
  return kPeers;
}

const SearchBoxKind& BoxNamed(const std::string& name) {
  for (const auto& box : SearchBoxes())
    if (box.name == name) return box;
  std::string known;
  for (const auto& box : SearchBoxes()) known += (known.empty() ? "" : ", ") + std::string(box.name);
  Fail("no search box \"" + name + "\" (known: " + known + ")");
}

}  // namespace

void ScriptRunner::InstallCommand(const std::vector<std::string>& w) {
  Want(w, 2, 2, "install <peer>");
  for (const auto& kind : PeerKinds()) {
    if (kind.name != w[1]) continue;
    if (installedPeers_.count(w[1])) Fail(std::string(kind.name) + " is installed already");
    installedPeers_[w[1]] = kind.install(outlook_.App());
    out_.Line("installed " + std::string(kind.description));
    return;
  }
  std::string known;
  for (const auto& kind : PeerKinds()) known += (known.empty() ? "" : ", ") + std::string(kind.name);
  Fail("no peer add-in \"" + w[1] + "\" (known: " + known + ")");
}

void ScriptRunner::SearchCommand(const std::vector<std::string>& w) {
  const std::string usage = "search type|enter|read <box> [<text>]";
  Want(w, 3, 4, usage);
  auto explorer = ActiveExplorer();
  const SearchBoxKind& kind = BoxNamed(w[2]);
  const platform::HWND box = kind.find(installedPeers_, explorer);
  if (box == 0) Fail("the active main window has no " + std::string(kind.description));
  platform::Windows& win = outlook_.App()->Windows();
  if (w[1] == "type") {
    if (w.size() != 4) Fail("usage: " + usage);
    out_.Line("the user types \"" + w[3] + "\" into " + std::string(kind.description));
    win.SetFocus(box);
    win.SetWindowText(box, "");
    for (const char c : w[3]) win.SendMessage(box, platform::WM_CHAR, static_cast<unsigned char>(c), 0);
  } else if (w[1] == "enter") {
    out_.Line("the user presses Enter in " + std::string(kind.description));
    win.SetFocus(box);
    win.SendMessage(box, platform::WM_KEYDOWN, platform::VK_RETURN, 0);
  } else if (w[1] == "read") {
    out_.Line(std::string(kind.description) + " holds \"" + win.GetWindowText(box) + "\"" +
              (win.IsWindowVisible(box) ? "" : " (hidden)"));
  } else {
    Fail("usage: " + usage);
  }
  if (w[1] != "read" && explorer->HostActiveSearch().query.size() > 0)
    out_.Line("Outlook's search in force: \"" + explorer->HostActiveSearch().query + "\"");
}

void ScriptRunner::AddInSearchCommand(const std::vector<std::string>& w) {
  const std::string usage = "addin-search read|write [<text>]";
  Want(w, 2, 3, usage);
  if (w[1] == "read" && w.size() == 2) {
    out_.Line("the add-in reads the active main window's search box");
    Output::Nest nest(out_);
    out_.Line(AddInRequest({"search-read"}));
  } else if (w[1] == "write" && w.size() == 3) {
    out_.Line("the add-in writes \"" + w[2] + "\" into the active main window's search box");
    Output::Nest nest(out_);
    out_.Line(AddInRequest({"search-write", w[2]}));
  } else {
    Fail("usage: " + usage);
  }
}

void ScriptRunner::PrintWrapper() {
  out_.Line("the add-in's wrapper of the active main window:");
  Output::Nest nest(out_);
  out_.Lines(AddInRequest({"wrapper-state"}));
}

}  // namespace qy::host
