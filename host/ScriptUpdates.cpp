// The update check as the user meets it: "Check for Updates" picked from
// the add-in's toolbar (Outlook 2003 and 2007) or its ribbon (2010 and
// later), the check run with the clock until it ends, the update windows the
// user saw (answered by user lines given first), what the machine started
// (the Windows Installer on a verified package) and the check's state; and
// the setup's publisher key that the check verifies installer packages
// against.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/Installation.h"
#include "host/OutlookHost.h"
#include "host/Output.h"
#include "host/Script.h"
#include "host/ScriptSupport.h"
#include "platform/Machine.h"
#include "platform/Win32.h"
#include "platform/forms/User.h"
#include "platform/office/Ribbon.h"
#include "platform/win/Windows.h"

namespace qy::host {
namespace {

constexpr const char* kUsage = "updates check | publisher-key <file>";
// Where the setup keeps the publisher key of the installer packages.
constexpr const char* kPublisherKeyKey = "Software\\Tarnwick\\Quillory";
constexpr const char* kPublisherKeyValue = "PublisherKey";
// The longest a check runs before the command gives up on it (the connection
// bar gives up after 20 s; a download without a watchdog may last longer).
constexpr int kCheckSeconds = 300;

std::size_t SeenWindows(platform::Machine& machine) {
  const forms::User* user = forms::User::Of(machine);
  return user ? user->Windows().size() : 0;
}

bool CheckRuns(const std::string& state) {
  return state.starts_with("check: running");
}

}  // namespace

void ScriptRunner::UpdatesCommand(const std::vector<std::string>& w) {
  Want(w, 2, 3, kUsage);
  const std::string verb = Lower(w[1]);
  if (verb == "publisher-key") {
    Want(w, 3, 3, kUsage);
    std::ifstream in(w[2], std::ios::binary);
    if (!in) Fail("cannot read the key file " + w[2]);
    std::stringstream pem;
    pem << in.rdbuf();
    if (!WriteString(outlook_.Machine().registry(), platform::HKEY_LOCAL_MACHINE, kPublisherKeyKey, kPublisherKeyValue,
                     pem.str()))
      Fail("cannot write HKLM\\" + std::string(kPublisherKeyKey));
    out_.Line("the setup keeps the publisher key of " + w[2] + " in HKLM\\" + kPublisherKeyKey + "\\" +
              kPublisherKeyValue);
    return;
  }
  if (verb != "check" || w.size() != 2) Fail(std::string("usage: ") + kUsage);
  RequireRunning();
  platform::Machine& machine = outlook_.Machine();
  const bool toolbar = outlook_.Version() < 14;
  out_.Line(std::string("the user picks Check for Updates from the add-in's ") + (toolbar ? "toolbar" : "ribbon"));
  Output::Nest nest(out_);
  const std::size_t from = SeenWindows(machine);
  if (toolbar) {
    ClickCommand({"click", "Updates"});
  } else {
    // The ribbon's button tagged "Updates" in the active window.
    office::ObjectRef window = ActiveWindow();
    std::string id;
    for (const auto& a : outlook_.AddIns()) {
      const auto it = a->ribbons.find(window.Get().get());
      if (it == a->ribbons.end() || !it->second.ribbon) continue;
      for (const office::RibbonControlInfo& c : it->second.ribbon->Controls()) {
        if (c.type == "button" && c.tag == "Updates" && id.empty()) id = c.id;
      }
    }
    if (id.empty()) Fail("the ribbon of " + Describe(window) + " has no Check for Updates button");
    RibbonCommand({"ribbon", id});
  }
  // The check runs with the clock: its windows open and are answered inside
  // this wait, until it ends (or Outlook, closed for the installer, quits).
  std::string state;
  for (int second = 0; second < kCheckSeconds && !outlook_.HasQuit(); ++second) {
    state = AddInRequest({"updates-state"});
    if (!CheckRuns(state)) break;
    machine.windows().Advance(1000);
    outlook_.Turn();
  }
  const forms::User* user = forms::User::Of(machine);
  if (user) {
    const auto& seen = user->Windows();
    for (std::size_t i = from; i < seen.size(); ++i) {
      out_.Line("the user saw:");
      Output::Nest inner(out_);
      std::istringstream lines(seen[i].window.Describe());
      for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) out_.Line(line);
      }
    }
  }
  if (outlook_.HasQuit()) {
    out_.Line("Outlook has closed");
    return;
  }
  state = AddInRequest({"updates-state"});
  out_.Line(CheckRuns(state) ? "the check still runs after " + std::to_string(kCheckSeconds) + " s"
                             : "the check has ended");
}

void ScriptRunner::PrintUpdates() {
  out_.Line("the update check:");
  out_.Lines(AddInRequest({"updates-state"}), "| ");
}

}  // namespace qy::host
