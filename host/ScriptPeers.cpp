// The commands for the add-ins of other makers that show search boxes in
// Outlook: installing Taglocity (its pane in every main window) or Lookeen
// (its search window on Ctrl+Shift+L, with Lookeen 8 a pane too), a search
// the user types into one of their boxes, a look-alike window of another
// program, and what each box received.
#include <memory>
#include <string>
#include <vector>

#include "host/OutlookHost.h"
#include "host/Output.h"
#include "host/Script.h"
#include "host/ScriptSupport.h"
#include "platform/Machine.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/peers/Lookeen.h"
#include "platform/peers/Taglocity.h"
#include "platform/win/Windows.h"

namespace qy::host {

namespace {

constexpr const char* kPeerUsage =
    "peer install taglocity [noreset] | peer install lookeen [8] [pane] [noshortcut] | "
    "peer search taglocity|lookeen|lookeen-pane <text> | peer open|close lookeen | peer lookalike <caption> | "
    "peer addin-search <operator 1-4> <term> | peer addin-reset | peer addin-boxes";

// The process id of the other program that look-alike windows belong to.
constexpr std::uint32_t kLookAlikeProgram = 9100;

std::string Texts(const std::vector<std::string>& texts) {
  if (texts.empty()) return "none";
  std::string joined;
  for (const std::string& t : texts) joined += (joined.empty() ? "" : ", ") + Quoted(t);
  return joined;
}

}  // namespace

void ScriptRunner::PeerCommand(const std::vector<std::string>& w) {
  Want(w, 2, 10000, kPeerUsage);
  const std::string verb = Lower(w[1]);
  platform::Windows& win = outlook_.Machine().windows();
  if (verb == "install") {
    Want(w, 3, 6, kPeerUsage);
    const std::string which = Lower(w[2]);
    if (which == "taglocity") {
      if (peers_.taglocity) Fail("Taglocity is installed already");
      peers::Taglocity::Options options;
      for (std::size_t i = 3; i < w.size(); ++i) {
        if (Lower(w[i]) != "noreset") Fail("usage: " + std::string(kPeerUsage));
        options.resetButton = false;
      }
      peers_.taglocity = peers::Taglocity::Install(outlook_.App(), options);
      out_.Line("Taglocity 3 is installed: its pane shows in every main window" +
                std::string(options.resetButton ? "" : " (without its Reset button)"));
    } else if (which == "lookeen") {
      if (peers_.lookeen) Fail("Lookeen is installed already");
      peers::Lookeen::Options options;
      for (std::size_t i = 3; i < w.size(); ++i) {
        const std::string word = Lower(w[i]);
        if (word == "8")
          options.generation = 8;
        else if (word == "pane")
          options.pane = true;
        else if (word == "noshortcut")
          options.shortcut = false;
        else
          Fail("usage: " + std::string(kPeerUsage));
      }
      peers_.lookeen = peers::Lookeen::Install(outlook_.App(), options);
      out_.Line("Lookeen " + std::to_string(options.generation) + " is installed" +
                (options.shortcut ? ": Ctrl+Shift+L opens its search window" : ", without its shortcut") +
                (options.pane ? "; its pane shows in every main window" : ""));
    } else {
      Fail("usage: " + std::string(kPeerUsage));
    }
  } else if (verb == "search") {
    Want(w, 4, 10000, kPeerUsage);
    const std::string which = Lower(w[2]);
    const std::string text = Join(w, 3);
    const outlook::ExplorerPtr explorer = ActiveExplorer();
    platform::HWND box = 0;
    if (which == "taglocity") {
      if (!peers_.taglocity) Fail("Taglocity is not installed");
      peers_.taglocity->UserSearch(explorer, text);
      out_.Line("the user searches for " + Quoted(text) + " in Taglocity's pane");
      return;
    }
    if (!peers_.lookeen) Fail("Lookeen is not installed");
    box = which == "lookeen-pane" ? peers_.lookeen->PaneBox(explorer) : peers_.lookeen->SearchBox();
    if (which != "lookeen" && which != "lookeen-pane") Fail("usage: " + std::string(kPeerUsage));
    if (box == 0) Fail(which == "lookeen" ? "Lookeen's search window is closed" : "Lookeen shows no pane here");
    win.SetWindowText(box, text);
    win.SendMessage(box, platform::WM_KEYDOWN, platform::VK_RETURN, 0);
    win.SendMessage(box, platform::WM_KEYUP, platform::VK_RETURN, 0);
    out_.Line("the user searches for " + Quoted(text) + " in Lookeen's " + (which == "lookeen" ? "window" : "pane"));
  } else if (verb == "open" || verb == "close") {
    Want(w, 3, 3, kPeerUsage);
    if (Lower(w[2]) != "lookeen") Fail("usage: " + std::string(kPeerUsage));
    if (!peers_.lookeen) Fail("Lookeen is not installed");
    if (verb == "open") {
      peers_.lookeen->OpenSearchWindow();
      out_.Line("the user opens Lookeen's search window");
    } else {
      peers_.lookeen->CloseSearchWindow();
      out_.Line("the user closes Lookeen's search window");
    }
  } else if (verb == "addin-search") {
    // The add-in's Lookeen search from the active main window, as the
    // ribbon's search entries start it.
    Want(w, 4, 10000, kPeerUsage);
    long long index = 0;
    if (!ParseNumber(w[2], index) || index < 0 || index > 4) Fail("the operator is 1 (AND) to 4 (OR NOT), or 0");
    out_.Line("the user picks the search " + Quoted(Join(w, 3)) + " with operator " + w[2] +
              " in the add-in's ribbon (Lookeen)");
    Output::Nest nest(out_);
    out_.Line(AddInRequest({"lookeen-search", w[2], Join(w, 3)}));
  } else if (verb == "addin-reset") {
    out_.Line("the add-in resets Taglocity's search");
    AddInRequest({"taglocity-reset"});
  } else if (verb == "addin-boxes") {
    out_.Line("the add-in's wrapper of the active main window finds: " + AddInRequest({"peer-boxes"}));
  } else if (verb == "lookalike") {
    Want(w, 3, 10000, kPeerUsage);
    if (!win.IsProcessAlive(kLookAlikeProgram)) win.AddProcess(kLookAlikeProgram);
    auto got = std::make_shared<peers::Received>();
    peers_.lookAlikes.emplace_back(peers::Lookeen::PlantLookAlike(win, kLookAlikeProgram, Join(w, 2), got), got);
    out_.Line("another program (process " + std::to_string(kLookAlikeProgram) + ") shows a window " +
              Quoted(Join(w, 2)) + " that looks like Lookeen's search window");
  } else {
    Fail("usage: " + std::string(kPeerUsage));
  }
}

void ScriptRunner::PrintPeers() {
  platform::Windows& win = outlook_.Machine().windows();
  auto box = [&](const std::string& name, platform::HWND hwnd, const peers::Received& got) {
    out_.Line(name + ": " + (hwnd != 0 && win.IsWindow(hwnd) ? "shows " + Quoted(win.GetWindowText(hwnd)) : "closed"));
    Output::Nest nest(out_);
    out_.Line("texts set: " + Texts(got.texts));
    out_.Line("searches run (Enter): " + Texts(got.searches));
    if (got.clicks != 0) out_.Line("clicks: " + std::to_string(got.clicks));
  };
  if (!peers_.taglocity && !peers_.lookeen && peers_.lookAlikes.empty()) {
    out_.Line("no other add-in with a search box is installed");
    return;
  }
  int n = 0;
  for (const outlook::ExplorerPtr& explorer : outlook_.App()->Explorers()->List()) {
    ++n;
    if (peers_.taglocity) {
      if (const peers::Taglocity::Pane* pane = peers_.taglocity->PaneOf(explorer)) {
        box("Taglocity search box of main window " + std::to_string(n), pane->searchBox, *pane->box);
        if (pane->resetButton != 0)
          box("Taglocity Reset button of main window " + std::to_string(n), pane->resetButton, *pane->reset);
      }
    }
    if (peers_.lookeen) {
      if (const peers::Received* got = peers_.lookeen->PaneBoxReceived(explorer))
        box("Lookeen pane box of main window " + std::to_string(n), peers_.lookeen->PaneBox(explorer), *got);
    }
  }
  if (peers_.lookeen) {
    box("Lookeen search window's box", peers_.lookeen->SearchBox(), peers_.lookeen->SearchBoxReceived());
    out_.Line("Ctrl+Shift+L reached Lookeen " + std::to_string(peers_.lookeen->ShortcutsReceived()) + " time(s)");
  }
  for (const auto& [hwnd, got] : peers_.lookAlikes) box("look-alike window's box", hwnd, *got);
}

}  // namespace qy::host
