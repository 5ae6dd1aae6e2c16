// The Lookeen desktop-search add-in as it shows itself in Outlook: its own
// search window, a top-level Windows Forms window that the shortcut
// Ctrl+Shift+L opens (Lookeen's option "Open Search Dialog on Shortcut"),
// and from Lookeen 8 on a search pane docked in every main window. Both hold
// a tool strip ("toolStrip1") whose first child is the search combo box;
// Enter in the box runs the search written there.
//
// Window trees (all in Outlook's process: the add-in runs inside Outlook):
//   search window, Lookeen 2010: "Lookeen 2010 - Search" > "toolStrip1" >
//     combo box;
//   search window, Lookeen 8: "Lookeen 8 - Search" > an untitled panel >
//     "toolStrip1" > combo box;
//   pane (Lookeen 8): main window > "AdxTaskPane" > "Lookeen 8 Search" >
//     "toolStrip1" > combo box.
// The shortcut is a system-wide hot key held by a hidden window of the add-in.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/Events.h"
#include "platform/outlook/OutlookTypes.h"
#include "platform/peers/PeerWindows.h"
#include "platform/win/Types.h"

namespace qy::peers {

class Lookeen {
public:
  struct Options {
    // 2010 or 8: the generation, which names the search window.
    int generation = 2010;
    // Lookeen 8: a search pane in every main window.
    bool pane = false;
    // The option "Open Search Dialog on Shortcut" set to Ctrl+Shift+L.
    bool shortcut = true;
    // The description Lookeen registers among Outlook's COM add-ins.
    std::string description = "Lookeen Desktop Search";
  };

  // Lookeen joins Outlook: its entry among the COM add-ins, its shortcut and,
  // with a pane, its pane in every main window open now and later.
  static std::shared_ptr<Lookeen> Install(const outlook::ApplicationPtr& app, Options options);
  static std::shared_ptr<Lookeen> Install(const outlook::ApplicationPtr& app) { return Install(app, Options{}); }
  ~Lookeen();
  Lookeen(const Lookeen&) = delete;
  Lookeen& operator=(const Lookeen&) = delete;

  // The search window: opened (made, shown, given the focus in its box) and
  // closed as the user or the shortcut does it.
  void OpenSearchWindow();
  void CloseSearchWindow();
  bool SearchWindowOpen() const;
  platform::HWND SearchWindow() const { return searchWindow_; }
  // The search window's combo box (0 while it is closed) and what it got;
  // the record lasts over closing and opening the window.
  platform::HWND SearchBox() const { return searchBox_; }
  const Received& SearchBoxReceived() const { return *searchLog_; }
  // How often the shortcut arrived.
  int ShortcutsReceived() const { return shortcuts_; }

  // The pane's combo box of a main window (0 when it has none) and what it got.
  platform::HWND PaneBox(const outlook::ExplorerPtr& explorer) const;
  const Received* PaneBoxReceived(const outlook::ExplorerPtr& explorer) const;

  // A window of another program that looks like Lookeen's search window
  // (caption, classes, tool strip and combo box), of the process pid;
  // answers its combo box, which records into log.
  static platform::HWND PlantLookAlike(platform::Windows& windows, std::uint32_t pid, const std::string& caption,
                                       const ReceivedPtr& log);

private:
  Lookeen(const outlook::ApplicationPtr& app, Options options);
  void AddPane(const outlook::ExplorerPtr& explorer);
  platform::Windows& Win() const;
  std::weak_ptr<outlook::Application> app_;
  Options options_;
  platform::Connection newExplorer_;
  platform::HWND hotKeyWindow_ = 0;
  platform::HWND searchWindow_ = 0;
  platform::HWND searchBox_ = 0;
  ReceivedPtr searchLog_ = std::make_shared<Received>();
  int shortcuts_ = 0;
  struct Pane {
    platform::HWND box = 0;
    ReceivedPtr log = std::make_shared<Received>();
  };
  std::map<platform::HWND, Pane> panes_;  // by main window
};

}  // namespace qy::peers
