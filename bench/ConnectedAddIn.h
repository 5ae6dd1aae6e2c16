// The add-in connected to an emulated Outlook for a benchmark, as Outlook
// connects it at start-up: its data in a folder of its own with an empty
// menus file (in the machine's folder for a machine kept in one, where its
// files may be written, else in the temporary folder), its task pane
// registered from Outlook 2007 on.
#pragma once

#include <filesystem>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "core/Process.h"
#include "platform/Machine.h"
#include "platform/office/AddInHost.h"
#include "platform/outlook/Application.h"

namespace qy::bench {

// The default folders of a sample store after its Inbox (Calendar to Junk
// E-mail), as the benchmarks' mailbox texts list them before "</Store>".
inline std::string OtherDefaultFolders() {
  std::string xml;
  for (const char* folder : {"Calendar", "Contacts", "Tasks", "Notes", "Journal", "Outbox", "Drafts"})
    xml += std::string("<Folder Name=\"") + folder + "\" Default=\"" + folder + "\"/>";
  return xml +
         "<Folder Name=\"Deleted Items\" Default=\"DeletedItems\"/><Folder Name=\"Sent Items\" Default=\"SentMail\"/>"
         "<Folder Name=\"Junk E-mail\" Default=\"Junk\"/>";
}

// A mailbox of one master category "Business" and one mail "m1" of it in
// the Inbox, shown in a main window (selected with bSelected).
inline std::string OneMailMailboxXml(bool bSelected) {
  return std::string(
             "<Mailbox><Categories><Category Name=\"Business\" Color=\"8\"/></Categories>"
             "<Store Name=\"Mailbox - Anna Lee\" Default=\"True\"><Folder Name=\"Inbox\" Default=\"Inbox\">"
             "<Item Id=\"m1\" Subject=\"Budget\" Categories=\"Business\"/></Folder>") +
         OtherDefaultFolders() + "</Store><Explorer Folder=\"Inbox\"" + (bSelected ? " Selection=\"m1\"" : "") +
         "/></Mailbox>";
}

// The root entry of a new menu document, as this version of the add-in
// saves it (so loading the document is no upgrade).
inline pugi::xml_node AppendMenuRoot(XmlDoc& doc) {
  pugi::xml_node root = doc.append_child("Node");
  root.append_attribute("Level").set_value(0);
  root.append_attribute("Priority").set_value(1);
  root.append_attribute("GroupString").set_value("#Group.Menu.Item#");
  root.append_attribute("Version").set_value(G().gsAppVersion.c_str());
  return root;
}

class ConnectedAddIn {
public:
  // Connects the add-in to `app` (loaded on `machine` as Outlook `version`);
  // `sName` names the temporary folder. Throws when the add-in does not start.
  ConnectedAddIn(platform::Machine& machine, const outlook::ApplicationPtr& app, int version, const std::string& sName);
  // Disconnects the add-in, clears its process state and removes the folder.
  ~ConnectedAddIn();
  ConnectedAddIn(const ConnectedAddIn&) = delete;
  ConnectedAddIn& operator=(const ConnectedAddIn&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }
  // Office's side of the connection (its ribbon from Office 2007 on).
  office::AddInHost& Host() const { return *host_; }

private:
  std::filesystem::path folder_;
  std::unique_ptr<office::AddInHost> host_;
};

}  // namespace qy::bench
