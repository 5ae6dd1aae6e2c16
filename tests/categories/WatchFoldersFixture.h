// What the tests of the watched folders share: a mailbox with folders to
// watch (below the Inbox and in a second store), Folders.xml written and read
// back as the add-in keeps it, and the folder entries as Outlook gives them.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Process.h"
#include "core/XmlFile.h"
#include "core/mFiles.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/Session.h"

namespace qy::test {

inline const char* kWatchMailbox = R"(<Mailbox>
  <Store Name="Mailbox - Anna Lee" Default="True">
    <Folder Name="Inbox" Default="Inbox">
      <Folder Name="Projects"/>
      <Folder Name="Customers"/>
    </Folder>
    <Folder Name="Calendar" Default="Calendar"/>
    <Folder Name="Tasks" Default="Tasks"/>
    <Folder Name="Sent Items" Default="SentMail"/>
    <Folder Name="Deleted Items" Default="DeletedItems"/>
    <Folder Name="Outbox" Default="Outbox"/>
    <Folder Name="Drafts" Default="Drafts"/>
  </Store>
  <Store Name="Archive Folders">
    <Folder Name="Inbox"/>
  </Store>
</Mailbox>)";

// One Folder element: its EntryID, StoreID and FolderPath; an attribute
// given as kNoAttribute is left out.
struct FolderAttributes {
  std::string sEntryID, sStoreID, sFolderPath;
};
inline const std::string kNoAttribute = "\x01";

inline const char* kProjects = "\\\\Mailbox - Anna Lee\\Inbox\\Projects";
inline const char* kCustomers = "\\\\Mailbox - Anna Lee\\Inbox\\Customers";
inline const char* kArchiveInbox = "\\\\Archive Folders\\Inbox";
// A folder of a store that is not open.
inline const FolderAttributes kClosedStoreFolder{"00000000AB", "00000000CD", "\\\\Old Mail\\Inbox"};

// The entry of a folder as Outlook gives it.
inline FolderAttributes EntryOf(const outlook::FolderPtr& folder) {
  return {folder->EntryID(), folder->StoreID(), folder->FolderPath()};
}

// Writes Folders.xml (root Version only when given) as the add-in writes it.
inline void WriteFoldersFile(const std::vector<FolderAttributes>& entries, const std::string& version = "1.0") {
  auto doc = std::make_shared<XmlDoc>();
  pugi::xml_node root = doc->append_child("Folders");
  if (!version.empty()) root.append_attribute("Version").set_value(version.c_str());
  for (const FolderAttributes& e : entries) {
    pugi::xml_node n = root.append_child("Folder");
    const std::pair<const char*, const std::string*> attributes[] = {
        {"EntryID", &e.sEntryID}, {"StoreID", &e.sStoreID}, {"FolderPath", &e.sFolderPath}};
    for (const auto& [name, value] : attributes) {
      if (*value != kNoAttribute) n.append_attribute(name).set_value(value->c_str());
    }
  }
  std::filesystem::path file = G().gsFoldersFileName;
  std::filesystem::create_directories(file.parent_path());
  mFiles::SaveIndentedDoc(doc, file, false, false);
}

// Folders.xml as written: the root's Version, then one line per element with
// its attribute names and values in file order ("EntryID=..|StoreID=..|...").
inline std::vector<std::string> FoldersFileLines() {
  XmlDoc doc;
  const std::string why = mFiles::ReadDataFile(doc, G().gsFoldersFileName);
  if (!why.empty()) return {"unreadable: " + why};
  const pugi::xml_node root = doc.document_element();
  std::vector<std::string> lines{std::string(root.name()) + " Version=" + root.attribute("Version").value()};
  for (const pugi::xml_node n : root.children()) {
    std::string line = n.name();
    for (const pugi::xml_attribute a : n.attributes()) line += std::string(" ") + a.name() + "=" + a.value();
    lines.push_back(line);
  }
  return lines;
}

inline std::string FileLine(const FolderAttributes& e) {
  return "Folder EntryID=" + e.sEntryID + " StoreID=" + e.sStoreID + " FolderPath=" + e.sFolderPath;
}

}  // namespace qy::test
