// The Business Contact Manager for Outlook, as another add-in inside
// Outlook's process that shows its own folders in Outlook's main windows.
//
// Installed into an Application, it registers its COM add-in and gives every
// main window (open now or later) a web view below the main window:
//   "Shell Embedding" > "Shell DocObject View" > "Internet Explorer_Server"
//   > a Windows Forms panel > its search box, an edit of the class
//   "WindowsForms10.EDIT.app.0.2bf8098_r11_ad1".
// The web view is shown while the window shows one of the contact manager's
// folders (those whose folder path begins with the given prefix, without
// regard to case); Outlook's item list and Instant Search box are hidden
// then. Everything lives in Outlook's process, as an in-process add-in's
// windows do.
//
// The search box keeps its text and records what reaches it: every text set
// (WM_SETTEXT or typed characters) and every Enter, which runs the contact
// manager's search for the text in the box.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Events.h"
#include "platform/outlook/OutlookTypes.h"
#include "platform/win/Types.h"

namespace qy::peers {

class ContactManager : public std::enable_shared_from_this<ContactManager> {
public:
  static constexpr const char* kProgId = "BusinessContactManager.Connect";
  static constexpr const char* kDescription = "Business Contact Manager for Outlook";
  static constexpr const char* kEditClass = "WindowsForms10.EDIT.app.0.2bf8098_r11_ad1";
  static constexpr const char* kDefaultFolderPrefix = "\\\\Business Contact Manager";

  // Installs the contact manager into Outlook (its COM add-in registered and
  // connected, its web view in every main window). Keep the object: the
  // windows stay as long as it lives.
  static std::shared_ptr<ContactManager> Install(const outlook::ApplicationPtr& app,
                                                 const std::string& folderPathPrefix = kDefaultFolderPrefix);
  ~ContactManager();
  ContactManager(const ContactManager&) = delete;
  ContactManager& operator=(const ContactManager&) = delete;

  // What reached one window's search box.
  struct Received {
    std::string what;  // "text" (a text was set) or "enter"
    std::string text;  // the box's text then
  };

  // The windows of a main window (0 when it has none).
  platform::HWND WebView(const outlook::ExplorerPtr& explorer) const;
  platform::HWND SearchBox(const outlook::ExplorerPtr& explorer) const;
  std::string SearchText(const outlook::ExplorerPtr& explorer) const;
  // Whether the main window shows the contact manager's web view now.
  bool Showing(const outlook::ExplorerPtr& explorer) const;
  const std::vector<Received>& ReceivedBy(const outlook::ExplorerPtr& explorer) const;
  // The searches the contact manager ran in that window (Enter), in order.
  std::vector<std::string> Searches(const outlook::ExplorerPtr& explorer) const;
  // Whether a folder path is one of the contact manager's folders.
  bool OwnsFolderPath(const std::string& folderPath) const;

private:
  struct Pane;
  ContactManager(const outlook::ApplicationPtr& app, std::string prefix);
  void Attach(const outlook::ExplorerPtr& explorer);
  void Follow(Pane& pane);
  Pane* Find(const outlook::ExplorerPtr& explorer) const;

  std::weak_ptr<outlook::Application> app_;
  std::string prefix_;
  std::vector<std::unique_ptr<Pane>> panes_;
  platform::Connection newExplorer_;
};

}  // namespace qy::peers
