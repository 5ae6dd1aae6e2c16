// Searching by categories whose names the system's code page cannot hold
// (Cyrillic, Japanese, Greek, marks of direction): the Search menu of Outlook
// 2007 and 2013 hands the name to the search box as it is, so the search
// lists the item with the category, and a box that is an ANSI window gets
// nothing and the user is told why.
#include <tuple>

#include "tests/host/HostFixture.h"

namespace qy::test {
namespace {

// The mailbox: one item for each category, one with none. The names are
// also in the master category list.
constexpr const char* kMailbox = R"(<?xml version="1.0" encoding="utf-8"?>
<Mailbox UILanguage="1033" UserName="Anna Lee" UserAddress="anna.lee@example.com">
  <Categories>
    <Category Name="Business" Color="8"/>
    <Category Name="Проект" Color="5"/>
    <Category Name="日本語" Color="2"/>
    <Category Name="Ελληνικά" Color="4"/>
    <Category Name="Team&#x200F;A" Color="1"/>
    <Category Name="Alpha&#x202E;Beta" Color="9"/>
  </Categories>
  <COMAddIns>
    <COMAddIn ProgId="TWQuillory.dsrAddIn" Description="Quillory Add-in for Outlook" Connect="True"/>
    <COMAddIn ProgId="Taglocity.Connect" Description="Taglocity 3.2" Connect="False"/>
  </COMAddIns>
  <Store Name="Mailbox - Anna Lee" FilePath="C:\Mail\anna.pst" Default="True">
    <Folder Name="Inbox" Default="Inbox">
      <Item Id="latin" Class="Mail" Subject="Latin" Categories="Business" ReceivedTime="2012-03-06 09:15:00"/>
      <Item Id="cyrillic" Class="Mail" Subject="Cyrillic" Categories="Проект" ReceivedTime="2012-03-06 09:16:00"/>
      <Item Id="japanese" Class="Mail" Subject="Japanese" Categories="日本語" ReceivedTime="2012-03-06 09:17:00"/>
      <Item Id="greek" Class="Mail" Subject="Greek" Categories="Ελληνικά" ReceivedTime="2012-03-06 09:18:00"/>
      <Item Id="rlm" Class="Mail" Subject="Right-to-left mark" Categories="Team&#x200F;A"
            ReceivedTime="2012-03-06 09:19:00"/>
      <Item Id="rlo" Class="Mail" Subject="Right-to-left override" Categories="Alpha&#x202E;Beta"
            ReceivedTime="2012-03-06 09:20:00"/>
      <Item Id="none" Class="Mail" Subject="No categories" ReceivedTime="2012-03-06 09:21:00"/>
    </Folder>
    <Folder Name="Taglocity Search"/>
    <Folder Name="Drafts" Default="Drafts"/>
    <Folder Name="Outbox" Default="Outbox"/>
    <Folder Name="Sent Items" Default="SentMail"/>
    <Folder Name="Deleted Items" Default="DeletedItems"/>
    <Folder Name="Calendar" Default="Calendar"/>
    <Folder Name="Contacts" Default="Contacts"/>
    <Folder Name="Junk E-mail" Default="Junk"/>
    <Folder Name="Tasks" Default="Tasks"/>
    <Folder Name="Notes" Default="Notes"/>
    <Folder Name="Journal" Default="Journal"/>
    <Folder Name="To-Do List" Default="ToDo" MinVersion="12"/>
  </Store>
  <Explorer Folder="Inbox"/>
</Mailbox>
)";

struct NameRow {
  const char* suffix;
  std::string name;
  std::string item;  // the id of the one item that has the category
};

const std::vector<NameRow>& Names() {
  static const std::vector<NameRow> rows = {
      {"Latin", "Business", "latin"},
      {"Cyrillic", "Проект", "cyrillic"},
      {"Japanese", "日本語", "japanese"},
      {"Greek", "Ελληνικά", "greek"},
      {"RightToLeftMark", "Team\u200FA", "rlm"},
      {"RightToLeftOverride", "Alpha\u202EBeta", "rlo"},
  };
  return rows;
}

const char* const kItems[] = {"latin", "cyrillic", "japanese", "greek", "rlm", "rlo", "none"};

class HostSearchNamesTest : public HostTest {
protected:
  fs::path MailboxFile() const { return folder_.path() / "mailbox.xml"; }
  fs::path MenusFile() const { return AddInFolder() / "Menus" / "Menus.xml"; }

  HostRun Run(std::int32_t version, const std::string& script) {
    return RunScript(version, script, {"--mailbox", MailboxFile().string()});
  }

  // The first start writes the menus file; its Categories popup then gets
  // the mailbox's names in place of the generated ones after Business.
  void SeedMenus(std::int32_t version) {
    WriteFile(MailboxFile(), kMailbox);
    ExpectCleanRun(Run(version, "quit\n"));
    pugi::xml_document menus;
    ASSERT_TRUE(menus.load_file(MenusFile().c_str())) << MenusFile();
    pugi::xml_node categories;
    for (pugi::xml_node node : menus.document_element().children())
      if (std::string(node.attribute("Caption").value()) == "&Categories") categories = node;
    ASSERT_TRUE(categories) << ReadFile(MenusFile());
    std::size_t next = 1;  // the rows after Business
    for (pugi::xml_node entry : categories.children()) {
      const std::string criteria = entry.attribute("Criteria").value();
      if (criteria.empty() || criteria == "#Group.Menu.Item#" || criteria == "Business") continue;
      if (next == Names().size()) break;
      entry.attribute("Caption").set_value(Names()[next].name.c_str());
      entry.attribute("Criteria").set_value(Names()[next].name.c_str());
      ++next;
    }
    ASSERT_EQ(next, Names().size()) << ReadFile(MenusFile());
    ASSERT_TRUE(menus.save_file(MenusFile().c_str(), "\t", pugi::format_default | pugi::format_write_bom,
                                pugi::encoding_utf16_le));
  }
};

class HostSearchNamesByVersionTest : public HostSearchNamesTest,
                                     public ::testing::WithParamInterface<std::tuple<std::int32_t, std::size_t>> {};

// The name picked from the Search menu is what the search box holds and what
// Instant Search looks for: the item with the category is listed, no other.
TEST_P(HostSearchNamesByVersionTest, TheSearchMenuSearchesTheNameAsItIs) {
  const auto [version, index] = GetParam();
  const NameRow& row = Names()[index];
  SeedMenus(version);
  const std::string pick = "query search Categories > " + row.name;
  const HostRun run = Run(version, "activate explorer 1\nadvance 3s\n" + pick + "\nprint list\npeer read outlook\n");
  ExpectCleanRun(run);
  const std::string query = "category:=\"" + row.name + "\"";
  EXPECT_THAT(Joined(Block(run.output, pick)), HasSubstr("the search in force \"" + query + "\"")) << run.output;
  EXPECT_THAT(Joined(Block(run.output, "peer read outlook")),
              HasSubstr("Outlook's Instant Search box holds \"" + query + "\""))
      << run.output;
  const std::vector<std::string> list = Block(run.output, "print list");
  ASSERT_FALSE(list.empty()) << run.output;
  EXPECT_THAT(list.front(), HasSubstr("lists 1 item(s)")) << run.output;
  const std::string listed = Joined(list);
  for (const char* item : kItems) {
    if (item == row.item)
      EXPECT_THAT(listed, HasSubstr(std::string("  ") + item + ": Mail")) << listed;
    else
      EXPECT_THAT(listed, Not(HasSubstr(std::string("  ") + item + ": Mail"))) << listed;
  }
}

INSTANTIATE_TEST_SUITE_P(Outlook, HostSearchNamesByVersionTest,
                         ::testing::Combine(::testing::Values(12, 15), ::testing::Range<std::size_t>(0, 6)),
                         [](const ::testing::TestParamInfo<std::tuple<std::int32_t, std::size_t>>& info) {
                           return "Outlook" + std::to_string(std::get<0>(info.param)) + "_" +
                                  Names()[std::get<1>(info.param)].suffix;
                         });

// Taglocity's search box as an ANSI window holds only the code page: a
// search by a name outside it is refused with the add-in's message and the
// box gets nothing; a Latin name still goes there.
TEST_F(HostSearchNamesTest, AnAnsiTaglocityBoxIsSentNoNameItCannotHold) {
  fs::create_directories(AddInFolder() / "Settings");
  WriteFile(AddInFolder() / "Settings" / "Settings.xml",
            Utf16("<?xml version=\"1.0\"?>\r\n<Settings Version=\"4.0\"><Section Name=\"Options\"><Properties>"
                  "<Property SearchEngineType=\"16\"/></Properties></Section></Settings>"));
  SeedMenus(12);
  const HostRun run = Run(12,
                          "dialog-user when messagebox \"Quillory Warning\" answer ok\n"
                          "peer install taglocity ansi\n"
                          "activate explorer 1\nadvance 3s\n"
                          "query search Categories > Проект\n"
                          "print peers\n"
                          "query search Categories > Business\n"
                          "print peers\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_THAT(run.output, Not(HasSubstr("error:"))) << run.output;
  const std::string refused = Joined(Block(run.output, "query search Categories > Проект"));
  EXPECT_THAT(refused, HasSubstr("in Taglocity Search:")) << refused;
  EXPECT_THAT(refused, HasSubstr("its search box takes only the characters of the system's code page")) << refused;
  EXPECT_THAT(refused, HasSubstr("Nothing was searched.")) << refused;
  EXPECT_THAT(Joined(Block(run.output, "print peers", 0)),
              HasSubstr("Taglocity search box of main window 1: shows \"Type your search keywords here\"\n"
                        "  texts set: none\n  searches run (Enter): none\n"))
      << run.output;
  // The box itself works: a name of the code page is searched there.
  EXPECT_THAT(Joined(Block(run.output, "print peers", 1)),
              HasSubstr("Taglocity search box of main window 1: shows \"category:=\"Business\"\"\n"
                        "  texts set: \"category:=\"Business\"\"\n"
                        "  searches run (Enter): \"category:=\"Business\"\"\n"))
      << run.output;
}

}  // namespace
}  // namespace qy::test
