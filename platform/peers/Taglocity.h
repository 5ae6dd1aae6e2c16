// The Taglocity 3 add-in as it shows itself in Outlook's main windows: a task
// pane (an Add-in Express pane, "AdxTaskPane") holding Taglocity's "Outlook
// View" with a search bar whose edit box takes the user's search keywords,
// and on Outlook 2003 and 2007 a "Reset" button that clears the search.
//
// Window trees (all in Outlook's process: the add-in runs inside Outlook):
//   Outlook 2007 and older: main window > "rctrl_renwnd32" (Outlook's frame
//     of the view area that add-in regions dock into) > "AfxWndW" >
//     "AdxTaskPane" > "Outlook View" > pane root;
//   Outlook 2010 and later: main window > "AdxTaskPane" > "Outlook View" >
//     pane root.
//   pane root > a tag panel, the search bar and (2007 and older) "Reset";
//   search bar > "Go Find" button, box host > box frame > box panel > the
//     edit box, whose text is "Type your search keywords here" until something
//     is written into it.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/Events.h"
#include "platform/outlook/OutlookTypes.h"
#include "platform/peers/PeerWindows.h"
#include "platform/win/Types.h"

namespace qy::peers {

inline constexpr const char* kTaglocityCue = "Type your search keywords here";
inline constexpr const char* kTaglocitySearchFolder = "Taglocity Search";

class Taglocity {
public:
  struct Options {
    // The description Taglocity registers among Outlook's COM add-ins.
    std::string description = "Taglocity 3.2";
    // Outlook 2007 and older: the pane has its Reset button.
    bool resetButton = true;
    // Taglocity shows its searches in its search folder "Taglocity Search",
    // right below the root of the default store; with this set it makes the
    // folder when it is missing (its setup does that once).
    bool searchFolder = false;
    // A build whose search box is an ANSI window (its class registered with
    // RegisterClassA): the box holds only the characters of the system's
    // code page.
    bool ansiSearchBox = false;
  };
  // The pane of one main window.
  struct Pane {
    platform::HWND taskPane = 0;  // the "AdxTaskPane" window
    platform::HWND root = 0;
    platform::HWND searchBox = 0;
    platform::HWND resetButton = 0;  // 0 on Outlook 2010 and later, or without the button
    ReceivedPtr box = std::make_shared<Received>();
    ReceivedPtr reset = std::make_shared<Received>();
  };

  // Taglocity joins Outlook: its entry among the COM add-ins and its pane in
  // every main window open now and every one that opens later.
  static std::shared_ptr<Taglocity> Install(const outlook::ApplicationPtr& app, Options options);
  static std::shared_ptr<Taglocity> Install(const outlook::ApplicationPtr& app) { return Install(app, Options{}); }
  ~Taglocity();
  Taglocity(const Taglocity&) = delete;
  Taglocity& operator=(const Taglocity&) = delete;

  // The pane of the main window, or null when it has none.
  const Pane* PaneOf(const outlook::ExplorerPtr& explorer) const;
  // The text of the main window's search box ("" when it has none).
  std::string SearchText(const outlook::ExplorerPtr& explorer) const;
  // The user types text into the main window's search box and presses Enter.
  void UserSearch(const outlook::ExplorerPtr& explorer, const std::string& text);

private:
  Taglocity(const outlook::ApplicationPtr& app, Options options);
  void AddPane(const outlook::ExplorerPtr& explorer);
  std::weak_ptr<outlook::Application> app_;
  Options options_;
  platform::Connection newExplorer_;
  std::map<platform::HWND, Pane> panes_;  // by main window
};

}  // namespace qy::peers
