// The mailbox fixture: both samples for every version, what a fixture may
// not say, and item templates.
#include <gmock/gmock.h>

#include <fstream>
#include <optional>
#include <set>

#include "tests/platform/TempFolder.h"
#include "tests/platform/outlook/OutlookFixture.h"

namespace qy::outlook::testing {
namespace {

using ::testing::HasSubstr;

class MailboxTest : public OutlookTest {};

// Every folder below the stores' top folders, depth first.
void Walk(const FolderPtr& folder, std::vector<FolderPtr>& out) {
  out.push_back(folder);
  auto folders = folder->Folders();
  for (std::int32_t i = 1; i <= folders->Count(); ++i) Walk(folders->Item(i), out);
}

TEST_F(MailboxTest, BothSamplesLoadForEveryVersion) {
  struct Sample {
    const char* file;
    std::int32_t categories, explorers, inspectors, stores;
  } samples[] = {{"small.xml", 3, 1, 0, 1}, {"sample.xml", 8, 2, 1, 2}};
  for (const auto& sample : samples) {
    for (const std::int32_t version : kVersions) {
      SCOPED_TRACE(std::string(sample.file) + " on " + std::to_string(version));
      auto& a = Load(sample.file, version);
      EXPECT_EQ(a.Version(), DefaultVersionText(version));
      auto ns = a.GetNamespace("MAPI");
      EXPECT_EQ(ns->Type(), "MAPI");
      EXPECT_EQ(ns->CurrentUser()->Name(), "Anna Lee");
      EXPECT_EQ(ns->GetDefaultFolder(olFolderInbox)->FolderPath(), "\\\\Mailbox - Anna Lee\\Inbox");
      EXPECT_EQ(ns->Folders()->Count(), sample.stores);
      if (version >= 12) {
        EXPECT_EQ(ns->GetDefaultFolder(olFolderToDo)->Name(), "To-Do List");
        EXPECT_EQ(ns->Categories()->Count(), sample.categories);
        EXPECT_EQ(ns->Stores()->Count(), sample.stores);
      } else {
        EXPECT_EQ(ErrorOf([&] { ns->GetDefaultFolder(olFolderToDo); }),
                  "-2147024809: Could not complete the operation. One or more parameter values are not valid.");
        EXPECT_EQ(ErrorOf([&] { ns->Categories(); }), "438: Object doesn't support this property or method");
      }
      EXPECT_EQ(a.Explorers()->Count(), sample.explorers);
      EXPECT_EQ(a.Inspectors()->Count(), sample.inspectors);
      auto explorer = a.ActiveExplorer();
      ASSERT_TRUE(explorer);
      EXPECT_EQ(explorer->CurrentFolder()->Name(), "Inbox");
      EXPECT_EQ(explorer->Selection()->Item(1)->Subject(), "Budget 2012");
      EXPECT_EQ(a.COMAddIns()->Item(1)->ProgId(), "TWQuillory.dsrAddIn");

      // Every item has a unique identifier that opens it again, and its
      // class exists in this version.
      std::vector<FolderPtr> folders;
      for (std::int32_t s = 1; s <= ns->Folders()->Count(); ++s) Walk(ns->Folders()->Item(s), folders);
      std::set<std::string> ids;
      std::int32_t items = 0;
      for (const auto& folder : folders) {
        EXPECT_TRUE(ids.insert(folder->EntryID()).second) << folder->FolderPath();
        auto list = folder->Items();
        for (std::int32_t i = 1; i <= list->Count(); ++i) {
          auto item = list->Item(i);
          ++items;
          EXPECT_TRUE(ids.insert(item->EntryID()).second);
          EXPECT_EQ(ns->GetItemFromID(item->EntryID(), folder->StoreID()), item);
          EXPECT_GE(version, FindItemClass(item->Class())->firstVersion);
          EXPECT_EQ(item->Parent(), folder);
          EXPECT_TRUE(item->Saved());
        }
      }
      EXPECT_GT(items, 5);
    }
  }
}

TEST_F(MailboxTest, IdentifiersAreTheSameAtEveryLoad) {
  Load("sample.xml", 14);
  const std::string budget = Fixture("budget")->EntryID();
  const std::string inbox = Folder("Inbox")->EntryID();
  const std::string store = Folder("Inbox")->StoreID();
  Load("sample.xml", 14);
  EXPECT_EQ(Fixture("budget")->EntryID(), budget);
  EXPECT_EQ(Folder("Inbox")->EntryID(), inbox);
  EXPECT_EQ(Folder("Inbox")->StoreID(), store);
  EXPECT_NE(Fixture("trip")->EntryID(), budget);
}

TEST_F(MailboxTest, WhatTheSampleSays) {
  Load("sample.xml", 12);
  // Categories are kept as written, with either separator.
  EXPECT_EQ(Fixture("invoice")->Categories(), "Invoices; Customers");
  EXPECT_EQ(Fixture("invoice")->FlagStatus(), olFlagMarked);
  EXPECT_EQ(Fixture("budget")->Attachments()->Item(1)->DisplayName(), "Budget.xls");
  EXPECT_EQ(Fixture("trip")->CC(), "Ben Ortiz");
  auto meeting = std::dynamic_pointer_cast<MeetingItem>(Fixture("meeting"));
  ASSERT_TRUE(meeting);
  auto appointment = meeting->GetAssociatedAppointment(false);
  EXPECT_TRUE(appointment->IsRecurring());
  EXPECT_EQ(appointment->RecurrenceState(), olApptMaster);
  EXPECT_EQ(Fixture("note")->Subject(), "Call the travel agent");
  EXPECT_EQ(Fixture("sent")->Sent(), true);
  EXPECT_EQ(Fixture("draft")->Sent(), false);
  auto inbox = Folder("Inbox");
  EXPECT_EQ(inbox->CurrentView()->Name(), "Messages");
  EXPECT_EQ(inbox->Views()->Count(), 3);
  EXPECT_THAT(inbox->Views()->Item("By Category")->XML(), HasSubstr("<autosizing>0"));
  EXPECT_EQ(Folder("Calendar")->CurrentView()->ViewType(), olCalendarView);
  EXPECT_EQ(app->Inspectors()->Item(1)->CurrentItem(), Fixture("trip"));
  auto calendarWindow = app->Explorers()->Item(2);
  EXPECT_EQ(calendarWindow->Left(), 80);
  EXPECT_EQ(calendarWindow->Width(), 1000);
  EXPECT_EQ(Folder("\\\\Archive Folders\\Inbox 2011")->Items()->Item(1)->Subject(), "Contract 2011");
}

TEST_F(MailboxTest, FixturesThatCannotBeAreRefused) {
  struct Case {
    const char* xml;
    std::int32_t version;
    const char* message;
  } cases[] = {
      {"<Box/>", 15, "the root element must be Mailbox"},
      {"<Mailbox><Shelf/></Mailbox>", 15, "unexpected element in Mailbox"},
      {"<Mailbox Colour=\"1\"/>", 15, "unknown attribute \"Colour\""},
      {"<Mailbox><Store Name=\"S\"><Folder Name=\"Inbox\" Default=\"Inbox\"><Item Foo=\"1\"/></Folder></Store>"
       "</Mailbox>",
       15, "unknown property \"Foo\""},
      {"<Mailbox><Store Name=\"S\"><Folder Name=\"Notes\" Default=\"Notes\"><Item UnRead=\"True\"/></Folder>"
       "</Store></Mailbox>",
       15, "the class Note has no property \"UnRead\""},
      {"<Mailbox><Store Name=\"S\"><Folder Name=\"Inbox\" Default=\"Inbox\"><Item ReceivedTime=\"07/03/2012\"/>"
       "</Folder></Store></Mailbox>",
       15, "\"ReceivedTime\" is no date"},
      {"<Mailbox><Store Name=\"S\"><Folder Name=\"To-Do\" Default=\"ToDo\"/></Store></Mailbox>", 11,
       "Outlook 11 has no default folder ToDo"},
      {"<Mailbox><Store Name=\"S\"><Folder Name=\"Inbox\" Default=\"Inbox\"><Item Class=\"Sharing\"/></Folder>"
       "</Store></Mailbox>",
       11, "the class Sharing does not exist in Outlook 11"},
      {"<Mailbox><Store Name=\"S\"><Folder Name=\"Inbox\" Default=\"Inbox\"><Item Id=\"a\"/><Item Id=\"a\"/>"
       "</Folder></Store></Mailbox>",
       15, "the Id must be unique"},
      {"<Mailbox><Store Name=\"S\"><Folder Name=\"Inbox\" Default=\"Inbox\"/><Folder Name=\"inbox\"/></Store>"
       "</Mailbox>",
       15, "a second folder of this name"},
      {"<Mailbox><Categories><Category Name=\"Red\"/><Category Name=\"RED\"/></Categories></Mailbox>", 15,
       "a second category of this name"},
      {"<Mailbox><Categories><Category Name=\"Red\" ShortcutKey=\"1\"/></Categories></Mailbox>", 15,
       "ShortcutKey must be 0 or 2 to 12"},
      {"<Mailbox><Categories><Category Name=\"Red\" ShortcutKey=\"13\"/></Categories></Mailbox>", 15,
       "ShortcutKey must be 0 or 2 to 12"},
      {"<Mailbox><Store Name=\"S\"><Folder Name=\"Inbox\" Default=\"Inbox\"><Item Id=\"a\"/></Folder>"
       "<Folder Name=\"Other\"/></Store><Explorer Folder=\"\\\\S\\Other\" Selection=\"a\"/></Mailbox>",
       15, "the item \"a\" is not in the explorer's folder"},
      {"<Mailbox><Store Name=\"S\"><Folder Name=\"Inbox\" Default=\"Inbox\"><View Name=\"V\">&lt;view</View>"
       "</Folder></Store></Mailbox>",
       15, "the view's XML is not well-formed"},
      {"<Mailbox><Explorer Folder=\"Inbox\"/></Mailbox>", 15, "no folder \"Inbox\""},
      {"<Mailbox>", 15, "Mailbox fixture"},
      {"<Mailbox/>", 13, "Outlook 13 is not emulated"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    try {
      LoadText(c.xml, c.version);
      ADD_FAILURE() << "loaded";
    } catch (const MailboxError& e) {
      EXPECT_THAT(std::string(e.what()), HasSubstr(c.message)) << e.what();
    }
  }
}

TEST_F(MailboxTest, VersionLimitsLeaveElementsOut) {
  const char* xml =
      "<Mailbox><Store Name=\"S\"><Folder Name=\"Inbox\" Default=\"Inbox\">"
      "<Item Id=\"old\" Subject=\"For 2003\" MaxVersion=\"11\"/>"
      "<Item Id=\"new\" Class=\"Mobile\" Subject=\"From 2007\" MinVersion=\"12\"/>"
      "</Folder></Store></Mailbox>";
  LoadText(xml, 11);
  EXPECT_TRUE(app->FixtureItem("old"));
  EXPECT_FALSE(app->FixtureItem("new"));
  LoadText(xml, 12);
  EXPECT_FALSE(app->FixtureItem("old"));
  EXPECT_EQ(app->FixtureItem("new")->Class(), olMobile);
}

TEST_F(MailboxTest, Outlook2003KeepsItsMasterListInTheRegistry) {
  auto masterList = [&](std::int32_t version) -> std::optional<std::string> {
    platform::Registry& reg = machine->registry();
    platform::HKEY key = 0;
    if (reg.RegOpenKeyEx(platform::HKEY_CURRENT_USER, MasterListKey(version), platform::KEY_QUERY_VALUE, &key) != 0)
      return std::nullopt;
    std::uint32_t type = 0, size = 64;
    std::string data(size, '\0');
    const long status =
        reg.RegQueryValueEx(key, "MasterList", &type, reinterpret_cast<std::uint8_t*>(data.data()), &size);
    reg.RegCloseKey(key);
    if (status != 0 || type != platform::REG_BINARY) return std::nullopt;
    return data.substr(0, size);
  };
  // Without the value Outlook offers its built-in list.
  LoadText("<Mailbox/>", 11);
  EXPECT_EQ(app->Ns()->MasterList2003(), DefaultMasterList2003());
  EXPECT_EQ(DefaultMasterList2003().size(), 20u);
  // The fixture's categories, names only, as Outlook 2003 stores them.
  LoadText("<Mailbox><Categories><Category Name=\"Bü\" Color=\"3\"/><Category Name=\"日\"/></Categories></Mailbox>",
           11);
  EXPECT_EQ(masterList(11), std::string("B\0\xFC\0;\0\xE5\x65;\0\0\0", 12));
  EXPECT_EQ(app->Ns()->MasterList2003(), (std::vector<std::string>{"Bü", "日"}));
  app->Ns()->SetMasterList2003({});
  EXPECT_EQ(masterList(11), std::string(2, '\0'));
  EXPECT_TRUE(app->Ns()->MasterList2003().empty());
  // Names are read trimmed.
  app->Ns()->SetMasterList2003({" A ", "B"});
  EXPECT_EQ(app->Ns()->MasterList2003(), (std::vector<std::string>{"A", "B"}));
  // Later versions keep their list in the mailbox.
  LoadText("<Mailbox><Categories><Category Name=\"Work\"/></Categories></Mailbox>", 15);
  EXPECT_EQ(masterList(15), std::nullopt);
}

// A fixture, an item template and a delivered item give their categories
// with commas on every machine; Outlook then shows them with the machine's
// list separator, and each name is found by a filter on it.
TEST_F(MailboxTest, CategoriesAreCommaSeparatedWhateverTheListSeparator) {
  for (const char* separator : {",", ";", "|"}) {
    SCOPED_TRACE(separator);
    auto config = machine->config();
    config.regional.listSeparator = separator;
    machine->SetConfig(config);
    const std::string joint = std::string(separator) + " ";
    Load("sample.xml", 15);
    EXPECT_EQ(Fixture("trip")->Categories(), "Travel" + joint + "Personal");
    // A ";" in the file belongs to the name on every machine.
    EXPECT_EQ(Fixture("invoice")->Categories(), "Invoices; Customers");
    EXPECT_EQ(Folder("Inbox")->Items()->Restrict("[Categories] = 'Personal'")->Count(), 1);
    auto delivered = session->Deliver(Folder("Inbox"), {{"Categories", std::string("Red, Blue")}}, olMail);
    EXPECT_EQ(delivered->Categories(), "Red" + joint + "Blue");
    auto made = ItemFromTemplateText(app, "<Item Subject=\"Welcome\" Categories=\"Red, Green\"/>");
    EXPECT_EQ(made->Categories(), "Red" + joint + "Green");
  }
}

TEST_F(MailboxTest, NoDocumentTypeOrEntityIsRead) {
  LoadText("<!DOCTYPE Mailbox [<!ENTITY who \"Mallory\">]><Mailbox UserName=\"&who;\"/>");
  EXPECT_NE(app->Session()->CurrentUser()->Name(), "Mallory");
}

TEST_F(MailboxTest, ItemsFromTemplates) {
  Load("small.xml", 11);
  platform::testing::TempFolder temp;
  const auto file = temp.path() / "Welcome.oft";
  {
    // UTF-16 with byte-order mark, as the add-in's own files are written.
    const std::string text = "<Item Class=\"Post\" Subject=\"Welcome\"><Body>Hello</Body></Item>";
    std::ofstream out(file, std::ios::binary);
    out << '\xFF' << '\xFE';
    for (char c : text) out << c << '\0';
  }
  auto inbox = Folder("Inbox");
  auto items = inbox->Items();
  Recorder rec;
  rec.On(items->events.ItemAdd, "ItemAdd");
  auto item = app->CreateItemFromTemplate(file.string(), inbox);
  EXPECT_EQ(item->Class(), olPost);
  EXPECT_EQ(item->Subject(), "Welcome");
  EXPECT_EQ(item->Parent(), inbox);
  EXPECT_FALSE(item->Saved());
  EXPECT_TRUE(rec.log.empty());
  std::static_pointer_cast<PostItem>(item)->Post();
  EXPECT_EQ(rec.log, std::vector<std::string>{"ItemAdd"});
  item->UnRead(true);
  EXPECT_TRUE(item->UnRead());
  EXPECT_EQ(item->SenderName(), "Anna Lee");

  const std::string missing = ErrorOf([&] { app->CreateItemFromTemplate((temp.path() / "none.oft").string()); });
  EXPECT_EQ(missing.find("-2147467259: Cannot open file: "), 0u) << missing;
}

}  // namespace
}  // namespace qy::outlook::testing
