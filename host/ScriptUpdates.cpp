// The update check as the user meets it: "Check for Updates" picked from
// the add-in's toolbar (Outlook 2003 and 2007) or its ribbon (2010 and
// later); the check then runs as the script lets time pass (its windows
// answered by user lines given first, advance lines running inside their
// loops). `print updates` shows the check's windows the user saw and its
// state; what the machine starts (the Windows Installer on a verified
// package) shows after each step. And the setup's publisher key that the
// check verifies installer packages against.
#include <algorithm>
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
std::size_t SeenWindows(platform::Machine& machine) {
  const forms::User* user = forms::User::Of(machine);
  return user ? user->Windows().size() : 0;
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
  const bool toolbar = outlook_.Version() < 14;
  out_.Line(std::string("the user picks Check for Updates from the add-in's ") + (toolbar ? "toolbar" : "ribbon"));
  Output::Nest nest(out_);
  updatesSeenFrom_ = SeenWindows(outlook_.Machine());
  if (toolbar) {
    // The entry of the Tools menu in the toolbar's Categorize menu (the
    // toolbar's own Tools popup shows only where the root menus are off).
    ClickCommand({"click", "Derazozade.Updates"});
    return;
  }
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

void ScriptRunner::PrintUpdates() {
  // The windows of the check as they showed when they opened.
  if (const forms::User* user = forms::User::Of(outlook_.Machine())) {
    const auto& seen = user->Windows();
    for (std::size_t i = std::min(updatesSeenFrom_, seen.size()); i < seen.size(); ++i) {
      out_.Line(seen[i].answeredBy == "look" ? "then the user looked at it:" : "the user saw:");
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
  out_.Line("the update check:");
  out_.Lines(AddInRequest({"updates-state"}), "| ");
}

}  // namespace qy::host
