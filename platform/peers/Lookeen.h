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
//
// Lookeen for Outlook 2003 and 2007 also puts its toolbar "Axonic Lookeen"
// into every main window: an Office command bar whose combo box is the quick
// search box. Office makes the bar's window ("MsoCommandBar", in the dock
// window of its side, or a top-level window while it floats); the box's edit
// window ("RichEdit20W") lies in it and is made anew whenever Office makes
// the bar's window anew (Office tells its add-ins by the command bars'
// OnUpdate). The edit box behaves as a rich edit does: a text set puts the
// caret before the first character, End moves it behind the last, Backspace
// takes the character before it away, Enter runs the search for the text.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/Events.h"
#include "platform/office/CommandBars.h"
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
    // Outlook 2003 and 2007: the toolbar "Axonic Lookeen" in every main window.
    bool toolbar = false;
  };
  static constexpr const char* kToolbarName = "Axonic Lookeen";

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

  // The toolbar of a main window (nullptr: none), its edit box (made again
  // in the bar's window when Office made that anew; 0 while the bar has no
  // window) and what the box got; the record lasts over new windows.
  office::CommandBarPtr Toolbar(const outlook::ExplorerPtr& explorer) const;
  platform::HWND ToolbarBox(const outlook::ExplorerPtr& explorer);
  const Received* ToolbarBoxReceived(const outlook::ExplorerPtr& explorer) const;

  // A window of another program that looks like Lookeen's search window
  // (caption, classes, tool strip and combo box), of the process pid;
  // answers its combo box, which records into log.
  static platform::HWND PlantLookAlike(platform::Windows& windows, std::uint32_t pid, const std::string& caption,
                                       const ReceivedPtr& log);

private:
  Lookeen(const outlook::ApplicationPtr& app, Options options);
  void AddPane(const outlook::ExplorerPtr& explorer);
  void AddToolbar(const outlook::ExplorerPtr& explorer);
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
  struct Bar {
    office::CommandBarPtr bar;
    platform::HWND box = 0;
    ReceivedPtr log = std::make_shared<Received>();
    platform::Connection update;
  };
  std::map<platform::HWND, Bar> toolbars_;  // by main window
};

}  // namespace qy::peers
