// The mailbox fixture: an XML file that describes an Outlook profile (its
// stores, folders, items, views, master category list, installed COM
// add-ins and the windows open at start) and builds an Application from it
// for one Outlook version. The format is described in docs/ARCHITECTURE.md
// ("Mailbox fixture"); samples live in platform/outlook/mailboxes/.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/outlook/OutlookTypes.h"

namespace qy::platform {
class Machine;
}

namespace qy::outlook {

// A fixture that cannot be read or that describes something this Outlook
// version cannot have; the text names the element and what is wrong.
class MailboxError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The separator of the names in an item's Categories attribute of the
// fixture (and of an item template or a delivered item): always a comma,
// whatever the machine's list separator, so one file means the same on every
// machine.
inline constexpr const char* kFixtureCategorySeparator = ",";

// Builds Outlook (major version 11, 12, 14 or 15) with the mailbox of the
// fixture file or text. Elements whose MinVersion/MaxVersion leave out the
// version are skipped. The machine must outlive the application.
ApplicationPtr LoadMailbox(const std::filesystem::path& file, std::int32_t version, platform::Machine& machine);
ApplicationPtr LoadMailboxText(const std::string& xml, std::int32_t version, platform::Machine& machine);

// A new item (not saved) from the text of a template file: one Item element
// of the fixture's form, UTF-8 or UTF-16 with byte-order mark.
ItemPtr ItemFromTemplateText(const ApplicationPtr& app, const std::string& bytes);

// The fixture name of a default-folder constant ("Inbox" for olFolderInbox)
// and back (names and numbers are both taken; 0 when unknown).
const char* DefaultFolderName(std::int32_t folderType);
std::int32_t DefaultFolderType(const std::string& nameOrNumber);

}  // namespace qy::outlook
